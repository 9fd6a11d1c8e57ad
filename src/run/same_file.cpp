// A run never writes over its own inputs.
#include "run/same_file.hpp"

#include "config/rank_config.hpp"
#include "io/file_identity.hpp"
#include "io/run_lock.hpp"
#include "run/arguments.hpp"

#include <cstddef>

namespace {

// The files of the run, identified once: none of them changes before the
// commit, so what is learnt at the index's check holds for the reports'.
enum RunPath {
    indexFile,
    listingFile,
    configFile,
    plainFile,
    ansiFile,
    htmlFile,
    jsonFile,
    historyFile,
    indexLockFile,
    historyLockFile,
    runPaths
};

FileIdentity identities[runPaths];
const Text* paths[runPaths];
// The lock files' paths as texts, for the message.
Text lockTexts[lockedFileKinds];

void identifyLock(RunPath which, LockedFile lock) {
    Text& text = lockTexts[static_cast<int>(lock)];
    text = textOf(lockPath(lock));
    paths[which] = &text;
    identities[which].comparable = false;
    if (text.length > 0) {
        identifyPath(identities[which], lockPath(lock));
    }
}

} // namespace

void identifyRunFiles(const Text& configWord) {
    paths[indexFile] = &rankConfig.indexPath;
    paths[listingFile] = &rankConfig.listingPath;
    paths[configFile] = &configWord;
    paths[plainFile] = &rankConfig.plainReportPath;
    paths[ansiFile] = &rankConfig.ansiReportPath;
    paths[htmlFile] = htmlAsked ? &htmlPath : nullptr;
    paths[jsonFile] = jsonAsked ? &jsonPath : nullptr;
    paths[historyFile] = historyAsked ? &historyPath : nullptr;
    for (int which = 0; which < indexLockFile; ++which) {
        identities[which].comparable = false;
        // An empty path names no file, so it is the same as none.
        if (paths[which] != nullptr && paths[which]->length > 0) {
            identifyFile(identities[which], *paths[which]);
        }
    }
    identifyLock(indexLockFile, LockedFile::index);
    identifyLock(historyLockFile, LockedFile::history);
}

namespace {

// The first of the candidates that names the same file as target.
template <std::size_t count>
const Text* firstSame(RunPath target, const RunPath (&candidates)[count]) {
    for (RunPath candidate : candidates) {
        if (sameFile(identities[target], identities[candidate])) {
            return paths[candidate];
        }
    }
    return nullptr;
}

} // namespace

const Text* indexOverwrites() {
    const RunPath candidates[] = {listingFile, configFile, historyFile, historyLockFile};
    return firstSame(indexFile, candidates);
}

const Text* publishedOverwrites(bool html) {
    const RunPath candidates[] = {indexFile,   listingFile,   configFile,
                                  plainFile,   ansiFile,      html ? jsonFile : htmlFile,
                                  historyFile, indexLockFile, historyLockFile};
    return firstSame(html ? htmlFile : jsonFile, candidates);
}

const Text* historyOverwrites() {
    const RunPath candidates[] = {indexFile, listingFile, configFile,    plainFile,      ansiFile,
                                  htmlFile,  jsonFile,    indexLockFile, historyLockFile};
    return firstSame(historyFile, candidates);
}

const Text* reportOverwrites(bool plain) {
    const RunPath candidates[] = {indexFile,   listingFile,   configFile,     plain ? ansiFile : plainFile,
                                  historyFile, indexLockFile, historyLockFile};
    return firstSame(plain ? plainFile : ansiFile, candidates);
}
