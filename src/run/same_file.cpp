// A run never writes over its own inputs.
#include "run/same_file.hpp"

#include "config/rank_config.hpp"
#include "platform/file_identity.hpp"
#include "run/arguments.hpp"

namespace {

// The files of the run, identified once: none of them changes before the
// commit, so what is learnt at the index's check holds for the reports'.
enum RunPath { indexFile, listingFile, configFile, plainFile, ansiFile, htmlFile, jsonFile, historyFile, runPaths };

FileIdentity identities[runPaths];
const Text* paths[runPaths];

void identifyAll(const Text& configWord) {
    paths[indexFile] = &rankConfig.indexPath;
    paths[listingFile] = &rankConfig.listingPath;
    paths[configFile] = &configWord;
    paths[plainFile] = &rankConfig.plainReportPath;
    paths[ansiFile] = &rankConfig.ansiReportPath;
    paths[htmlFile] = htmlAsked ? &htmlPath : nullptr;
    paths[jsonFile] = jsonAsked ? &jsonPath : nullptr;
    paths[historyFile] = historyAsked ? &historyPath : nullptr;
    for (int which = 0; which < runPaths; ++which) {
        identities[which].comparable = false;
        if (paths[which] != nullptr) {
            identifyFile(identities[which], *paths[which]);
        }
    }
}

// The first of the candidates that names the same file as target.
const Text* firstSame(RunPath target, const RunPath* candidates, int count) {
    for (int i = 0; i < count; ++i) {
        if (sameFile(identities[target], identities[candidates[i]])) {
            return paths[candidates[i]];
        }
    }
    return nullptr;
}

} // namespace

const Text* indexOverwrites(const Text& configWord) {
    identifyAll(configWord);
    const RunPath candidates[] = {listingFile, configFile, historyFile};
    return firstSame(indexFile, candidates, 3);
}

const Text* publishedOverwrites(bool html) {
    const RunPath candidates[] = {indexFile, listingFile, configFile, plainFile, ansiFile,
                                  html ? jsonFile : htmlFile, historyFile};
    return firstSame(html ? htmlFile : jsonFile, candidates, 7);
}

const Text* historyOverwrites() {
    const RunPath candidates[] = {indexFile, listingFile, configFile, plainFile, ansiFile,
                                  htmlFile, jsonFile};
    return firstSame(historyFile, candidates, 7);
}

const Text* reportOverwrites(bool plain) {
    const RunPath candidates[] = {indexFile, listingFile, configFile, plain ? ansiFile : plainFile,
                                  historyFile};
    return firstSame(plain ? plainFile : ansiFile, candidates, 5);
}
