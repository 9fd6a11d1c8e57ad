// The site's undo set.
#include "io/stage/site_undo.hpp"

#include "io/path/paths.hpp"
#include "io/stage/staged_site.hpp"
#include "io/stage/transaction.hpp"
#include "support/fingerprint.hpp"
#include "support/text.hpp"

#include <cerrno>
#include <cstring>

namespace {

constexpr char recordTag[] = "Stelvix site undo 1";
constexpr char keptPrefix[] = ".stelvix-kept-";
constexpr int keptPrefixLength = static_cast<int>(sizeof keptPrefix - 1);

// The record's lines, each ended by a LF.
struct Lines {
    const char* bytes;
    int length;
    int at;
};

bool nextLine(Lines& lines, const char*& line, int& length) {
    const void* end = lines.at < lines.length ? std::memchr(lines.bytes + lines.at, '\n',
                                                            static_cast<std::size_t>(lines.length - lines.at))
                                              : nullptr;
    if (end == nullptr) {
        return false;
    }
    line = lines.bytes + lines.at;
    length = static_cast<int>(static_cast<const char*>(end) - line);
    lines.at += length + 1;
    return true;
}

// Whether the line is head and a fingerprint; value then holds it.
bool fingerprintLine(const char* line, int length, const char* head, std::uint64_t& value) {
    auto size = static_cast<int>(std::strlen(head));
    return length == size + fingerprintDigits &&
           std::memcmp(line, head, static_cast<std::size_t>(size)) == 0 &&
           parseFingerprint(line + size, fingerprintDigits, value);
}

// The record's head: its tag, then "index <fingerprint>" and "kept a",
// or "spent <fingerprint>". False for neither.
struct RecordHead {
    bool spent;
    std::uint64_t index;
    char letter;
};

bool readHead(Lines& lines, RecordHead& head) {
    const char* line = nullptr;
    int length = 0;
    auto tag = static_cast<int>(sizeof recordTag - 1);
    if (!nextLine(lines, line, length) || length != tag ||
        std::memcmp(line, recordTag, sizeof recordTag - 1) != 0 || !nextLine(lines, line, length)) {
        return false;
    }
    head = RecordHead{false, 0, '\0'};
    if (fingerprintLine(line, length, "spent ", head.index)) {
        head.spent = true;
        return true;
    }
    if (!fingerprintLine(line, length, "index ", head.index) || !nextLine(lines, line, length)) {
        return false;
    }
    bool kept = length == 6 && std::memcmp(line, "kept ", 5) == 0 && (line[5] == 'a' || line[5] == 'b');
    head.letter = kept ? line[5] : '\0';
    return kept;
}

} // namespace

void keptFileName(char (&name)[temporaryCapacity], char letter, int number) {
    Text text = textOf(keptPrefix);
    appendChar(text, letter);
    appendChar(text, '-');
    appendNumber(text, number, 0);
    std::memcpy(name, text.bytes, static_cast<std::size_t>(text.length));
    name[text.length] = '\0';
}

namespace {

void findHeldUndoSet(StagedSite& site) {
    site.heldLetter = '\0';
    site.keeping = false;
    int length = 0;
    const char* bytes = readSiteFile(site, siteUndoName, length);
    Lines lines{bytes, length, 0};
    RecordHead head{};
    if (bytes != nullptr && readHead(lines, head)) {
        site.heldLetter = head.letter;
    }
    site.keptLetter = site.heldLetter == 'a' ? 'b' : 'a';
}

// A kept file of no set in force.
bool staleKeptFile(const StagedSite& site, const char* name) {
    return sameStringStart(name, keptPrefix, keptPrefixLength) &&
           (site.heldLetter == '\0' || name[keptPrefixLength] != site.heldLetter ||
            name[keptPrefixLength + 1] != '-');
}

// Whether the table's file is the site's.
bool ofSite(const Transaction& transaction, int number) {
    return transaction.files[number].folder == transaction.site.stagedFolder;
}

// Removes the entry when it is a kept file of no set in force, the user's
// own (by its status).
void removeIfStaleKeptFile(const StagedSite& site, const char* name) {
    FileStatus status;
    if (staleKeptFile(site, name) && systemCalls.statusAt(site.folder, name, &status) == 0 &&
        status.kind == FileKind::regular && status.owner == systemCalls.userId()) {
        systemCalls.unlinkAt(site.folder, name);
    }
}

// Notes a kept file of the set in force that the scan met, by its number;
// a name of that set that is not one the commit gives leaves the set
// unlisted, for a scan to remove.
void noteHeldKeptFile(StagedSite& site, const char* name) {
    if (!sameStringStart(name, keptPrefix, keptPrefixLength) || site.heldLetter == '\0' ||
        name[keptPrefixLength] != site.heldLetter || name[keptPrefixLength + 1] != '-') {
        return;
    }
    std::uint64_t number = 0;
    const char* digits = name + keptPrefixLength + 2;
    auto length = static_cast<int>(std::strlen(digits));
    if (length == 0 || (digits[0] == '0' && length > 1) || !parseDigits(digits, length, 4, number) ||
        number >= static_cast<std::uint64_t>(maxStagedFiles)) {
        site.heldListed = false;
        return;
    }
    site.heldKept[number / 8] = static_cast<std::uint8_t>(site.heldKept[number / 8] | (1U << (number % 8)));
}

void removeStaleKeptFiles(const StagedSite& site) {
    int scan = openFolderHandle(site.folder, ".", 0);
    const char* name;
    EntryKind kind;
    while (scan >= 0 && (name = systemCalls.nextFolderEntry(scan, &kind)) != nullptr) {
        removeIfStaleKeptFile(site, name);
    }
    if (scan >= 0) {
        systemCalls.close(scan);
    }
}

// The one scan of the folder as it opens: once a run under the site's
// lock, the site temporaries a killed run of the user left and the user's
// kept files of no set in force go; the pages of turns are gathered into
// pages, when given.
void scanSiteFolder(StagedSite& site, SiteTurnPages* pages) {
    site.heldListed = site.removesLeftovers;
    std::memset(site.heldKept, 0, sizeof site.heldKept);
    if (!site.removesLeftovers && pages == nullptr) {
        return;
    }
    int scan = openFolderHandle(site.folder, ".", 0);
    const char* name;
    EntryKind kind;
    while (scan >= 0 && (name = systemCalls.nextFolderEntry(scan, &kind)) != nullptr) {
        if (site.removesLeftovers) {
            removeIfStaleTemporary(site.folder, name, true);
            removeIfStaleKeptFile(site, name);
            noteHeldKeptFile(site, name);
        }
        if (pages != nullptr) {
            noteFolderTurnPage(site, *pages, name, kind);
        }
    }
    if (scan >= 0) {
        systemCalls.close(scan);
    }
}

} // namespace

bool beginSiteWithUndoSet(StagedSite& site, const Text& folder, bool locked, const FileIdentity* guarded,
                          int guardedCount, SiteTurnPages* pages) {
    if (!beginStagedSite(site, folder, locked, guarded, guardedCount)) {
        return false;
    }
    findHeldUndoSet(site);
    scanSiteFolder(site, pages);
    return true;
}

bool stageSiteUndoSet(StagedSite& site, std::uint64_t indexWritten) {
    TextFile& file = beginSiteFile(site, siteUndoName, siteTiers - 1);
    writeLiteral(file, recordTag);
    writeLiteral(file, "\nindex ");
    writeFingerprint(file, indexWritten);
    writeLiteral(file, "\nkept ");
    writeBytes(file, &site.keptLetter, 1);
    writeLiteral(file, "\n");
    const Transaction& transaction = *site.transaction;
    for (int i = 0; i < transaction.count; ++i) {
        const StagedEntry& entry = transaction.files[i];
        const char* name = stagedName(transaction, i);
        if (!ofSite(transaction, i) || sameString(name, siteUndoName)) {
            continue;
        }
        writeNumber(file, entry.tier - firstSiteTier);
        writeLiteral(file, " ");
        if (entry.existed) {
            writeNumber(file, i);
        } else {
            writeLiteral(file, "-");
        }
        writeLiteral(file, " ");
        writeLiteral(file, name);
        writeLiteral(file, "\n");
    }
    site.keeping = finishSiteFile(site);
    return site.keeping;
}

void keepSiteUndoSet(Transaction& transaction) {
    StagedSite& site = transaction.site;
    if (!site.begun || !site.keeping) {
        return;
    }
    for (int i = 0; i < transaction.count; ++i) {
        StagedEntry& entry = transaction.files[i];
        // The record before goes with the rest of the commit's old files.
        if (!ofSite(transaction, i) || entry.change != SiteChange::write || !entry.renamed ||
            entry.renameMode != RenameMode::exchange || entry.temporaryLive == 0 ||
            sameString(stagedName(transaction, i), siteUndoName)) {
            continue;
        }
        char name[temporaryCapacity];
        keptFileName(name, site.keptLetter, i);
        if (systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, name, RenameMode::replace) ==
            0) {
            entry.temporaryLive = 0;
        }
    }
    // The set before is no one's now: the record in place names this one.
    char before = site.heldLetter;
    site.heldLetter = site.keptLetter;
    if (!site.heldListed) {
        removeStaleKeptFiles(site);
        return;
    }
    for (int number = 0; number < maxStagedFiles; ++number) {
        if ((site.heldKept[number / 8] & (1U << (number % 8))) != 0) {
            char name[temporaryCapacity];
            keptFileName(name, before, number);
            removeIfStaleKeptFile(site, name);
        }
    }
}

namespace {

// A file the set names: a name of the site's own (letters, digits, ".",
// "-" and "_", beginning with a letter or a digit), or its record of times.
bool siteFileName(const char* name, int length) {
    if (length == 14 && std::memcmp(name, ".stelvix-times", 14) == 0) {
        return true;
    }
    if (length == 0 || length >= siteNameCapacity) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        char c = name[i];
        bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && (i == 0 || (c != '.' && c != '-' && c != '_'))) {
            return false;
        }
    }
    return true;
}

// One line of the set, "3 17 turns.html" or "1 - turn-9.html": its tier,
// its kept file's number (-1 for a file the run added) and its name.
bool readEntryLine(const char* line, int length, int& tier, int& kept, char (&name)[siteNameCapacity]) {
    if (length < 5 || line[0] < '0' || line[0] >= '0' + siteTiers || line[1] != ' ') {
        return false;
    }
    tier = line[0] - '0';
    const char* blank =
        static_cast<const char*>(std::memchr(line + 2, ' ', static_cast<std::size_t>(length - 2)));
    if (blank == nullptr) {
        return false;
    }
    auto digits = static_cast<int>(blank - (line + 2));
    std::uint64_t number = 0;
    bool added = digits == 1 && line[2] == '-';
    if (!added && (!parseDigits(line + 2, digits, 5, number) || number >= maxStagedFiles)) {
        return false;
    }
    kept = added ? -1 : static_cast<int>(number);
    auto nameLength = static_cast<int>(line + length - (blank + 1));
    if (!siteFileName(blank + 1, nameLength)) {
        return false;
    }
    std::memcpy(name, blank + 1, static_cast<std::size_t>(nameLength));
    name[nameLength] = '\0';
    return true;
}

// The buffer of the files --undo stages without writing them.
TextFile unwritten;

// Stages the restore (or the removal) of one file of the set, in the
// tiers' reverse order; false when its kept file is not the user's own
// regular file, or the file is now a folder.
bool stageEntry(StagedSite& site, int tier, int kept, const char (&name)[siteNameCapacity]) {
    FileStatus status{};
    bool exists = systemCalls.statusAt(site.folder, name, &status) == 0;
    if (exists && status.kind == FileKind::folder) {
        return false;
    }
    if (kept >= 0) {
        char keptFile[temporaryCapacity];
        keptFileName(keptFile, site.heldLetter, kept);
        FileStatus old{};
        if (systemCalls.statusAt(site.folder, keptFile, &old) != 0 || old.kind != FileKind::regular ||
            old.owner != systemCalls.userId()) {
            return false;
        }
    } else if (!exists) {
        return true; // gone already
    }
    Transaction& transaction = *site.transaction;
    int number = site.count < maxSiteFiles ? stageFileIn(transaction, site.stagedFolder, name,
                                                         firstSiteTier + siteTiers - 1 - tier, unwritten)
                                           : -1;
    if (number < 0) {
        return false;
    }
    ++site.count;
    StagedEntry& entry = transaction.files[number];
    entry.existed = exists;
    entry.change = kept >= 0 ? SiteChange::restore : SiteChange::remove;
    entry.kept = static_cast<std::int16_t>(kept);
    if (!newTemporaryName(entry.temporaryName, true)) {
        noteSiteFailure(site, name, errno);
    }
    return true;
}

} // namespace

SiteRestore stageSiteRestore(StagedSite& site, std::uint64_t indexWritten) {
    int length = 0;
    const char* bytes = readSiteFile(site, siteUndoName, length);
    Lines lines{bytes, length, 0};
    RecordHead head{};
    if (bytes == nullptr || !readHead(lines, head) || head.index != indexWritten) {
        return SiteRestore::notKept;
    }
    if (head.spent) {
        return SiteRestore::done;
    }
    const char* line = nullptr;
    int lineLength = 0;
    bool whole = true;
    while (whole && nextLine(lines, line, lineLength)) {
        int tier = 0;
        int kept = -1;
        char name[siteNameCapacity];
        whole = readEntryLine(line, lineLength, tier, kept, name) && stagedSiteFile(site, name) < 0 &&
                stageEntry(site, tier, kept, name);
    }
    // What was staged is only staged: nothing of it is committed.
    if (!whole || lines.at != length) {
        return SiteRestore::notKept;
    }
    // The spent record, last: the set is put back once.
    TextFile& file = beginSiteFile(site, siteUndoName, siteTiers - 1);
    writeLiteral(file, recordTag);
    writeLiteral(file, "\nspent ");
    writeFingerprint(file, indexWritten);
    writeLiteral(file, "\n");
    return finishSiteFile(site) ? SiteRestore::staged : SiteRestore::failed;
}
