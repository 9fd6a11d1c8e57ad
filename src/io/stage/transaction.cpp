// The run as one transaction over every file it writes: the one table of
// its staged files and their folders.
#include "io/stage/transaction.hpp"

#include "io/path/paths.hpp"
#include "io/path/safe_path.hpp"
#include "io/stage/temporary_files.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// The buffers of the run's own files, kept apart from the table so that a
// new run does not clear them; the site's files have one of their own.
TextFile stagedTexts[maxRunFiles + 1];

// The transaction in force, for the end of the process and the signal
// handler, which can reach nothing else.
Transaction* inForce = nullptr;

void closeHandle(int& handle) {
    if (handle >= 0) {
        systemCalls.close(handle);
        handle = -1;
    }
}

bool isRunFile(const StagedEntry& entry) {
    return entry.tier < firstSiteTier || entry.tier >= durableTier;
}

void resetEntry(StagedEntry& entry, TextFile& file, int tier) {
    entry.temporaryLive = 0;
    entry.file = &file;
    entry.names = 0;
    entry.heldHandle = -1;
    entry.folder = -1;
    entry.tier = static_cast<std::uint8_t>(tier);
    entry.bits = 0;
    entry.existed = false;
    entry.inPlace = false;
    entry.folderRefused = false;
    entry.renamed = false;
    entry.renameMode = RenameMode::replace;
    entry.change = SiteChange::write;
    entry.kept = -1;
    entry.temporaryName[0] = '\0';
}

// Two folders are one when their identities are, or, where the system
// gives folders none (Windows), when their paths are.
bool sameFolder(const StagedFolder& folder, const FileStatus& status, const char* path, std::size_t length) {
    if (folder.status.inode != 0 || status.inode != 0) {
        return folder.status.device == status.device && folder.status.inode == status.inode;
    }
    return std::strlen(folder.path) == length && std::memcmp(folder.path, path, length) == 0;
}

// The path a run's file was begun with, as the table keeps it after its
// name: a length byte and the bytes.
const char* configuredBytes(const Transaction& transaction, const StagedEntry& entry, int& length) {
    const char* at = transaction.names + entry.names + nameCapacity + 1;
    length = static_cast<unsigned char>(at[0]);
    return at + 1;
}

// A device or a FIFO is written in place: opened without following a link
// and without waiting (a FIFO with no reader fails at once instead of
// holding the run and its lock), and only if it is still what the walk
// saw. A check run writes nothing there.
void openInPlace(const Transaction& transaction, TextFile& file, const WalkedPath& walked) {
    if (transaction.checking) {
        file.mode = FileMode::writing;
        file.discard = true;
        return;
    }
    int fd = -1;
    int code = openWalked(walked, O_WRONLY, fd);
    if (code != 0) {
        failTextFile(file, code);
        return;
    }
    file.handle = fd;
    file.mode = FileMode::writing;
}

// Why a private file may not be staged over what the walk found, or 0.
int privateTargetFailure(const WalkedPath& walked) {
    if (!walked.exists || walked.status.kind == FileKind::folder) {
        return 0;
    }
    if (walked.status.kind != FileKind::regular) {
        return notRegularFailure;
    }
    if (trustedOwner(walked.status.owner)) {
        return 0;
    }
    return isSharedFolder(walked.folderStatus) ? foreignFileFailure : foreignOwnerFailure;
}

// A new entry for one of the run's own files, with room in the names for
// its name and its path as configured. The run begins a fixed handful of
// files; one more than the table holds gets the spare entry, failed, and
// is never committed.
int newRunFile(Transaction& transaction, const Text& path, bool durable, bool& full) {
    full = transaction.runFiles == maxRunFiles || transaction.count == maxStagedFiles ||
           transaction.namesUsed + runFileNames > stagedNamesCapacity - runFileNames;
    int number = full ? maxStagedFiles : transaction.count++;
    TextFile& file = stagedTexts[full ? maxRunFiles : transaction.runFiles++];
    resetTextFile(file);
    StagedEntry& entry = transaction.files[number];
    resetEntry(entry, file, durable ? durableTier : ordinaryTier);
    // The spare's names lie past those in use, which it never takes.
    entry.names = full ? stagedNamesCapacity - runFileNames : transaction.namesUsed;
    transaction.namesUsed += full ? 0 : runFileNames;
    char* names = transaction.names + entry.names;
    names[0] = '\0';
    names[nameCapacity + 1] = static_cast<char>(path.length);
    std::memcpy(names + nameCapacity + 2, path.bytes, static_cast<std::size_t>(path.length));
    return number;
}

// Walks the run's file to its folder; 0, or the failure.
int walkRunFile(Transaction& transaction, int number, const Text& path, bool privately, WalkedPath& walked) {
    char target[pathCapacity];
    int code = path.length == 0 ? ENOENT : 0; // "" names no file, as opening it finds none
    if (code == 0 && !toPath(path, target)) {
        code = errno;
    }
    if (code == 0) {
        code = walkPath(target, walked);
    }
    if (code == 0 && openToAll(walked.folderStatus)) {
        code = openFolderFailure;
    }
    if (code == 0 && privately) {
        code = privateTargetFailure(walked);
    }
    int folder = code == 0 ? stagedFolderOf(transaction, walked, target, folderLength(target), false) : -1;
    if (code == 0 && folder < 0) {
        code = errno;
    }
    StagedEntry& entry = transaction.files[number];
    entry.folder = static_cast<std::int8_t>(folder);
    if (code == 0) {
        std::memcpy(transaction.names + entry.names, walked.name, std::strlen(walked.name) + 1);
    }
    return code;
}

// Stages the file; a private one with at most the bits widest.
int beginFile(Transaction& transaction, const Text& path, bool durable, bool privately, unsigned widest) {
    bool full = false;
    int number = newRunFile(transaction, path, durable, full);
    StagedEntry& entry = transaction.files[number];
    WalkedPath walked;
    walked.folder = -1;
    int code = full ? EMFILE : walkRunFile(transaction, number, path, privately, walked);
    if (code != 0) {
        closeWalkedPath(walked);
        entry.folderRefused = isFolderRefusal(code);
        failTextFile(*entry.file, code);
        return number;
    }
    entry.existed = walked.exists;
    StagedFolder& folder = transaction.folders[entry.folder];
    if (walked.exists && walked.status.kind == FileKind::folder) {
        failTextFile(*entry.file, EISDIR);
    } else if (walked.exists && walked.status.kind != FileKind::regular) {
        entry.inPlace = true;
        openInPlace(transaction, *entry.file, walked);
    } else {
        if (!transaction.checking && !folder.cleaned) {
            folder.cleaned = true;
            removeStaleTemporaries(folder.handle, false);
        }
        openTemporary(transaction, number, walked.status, widest);
    }
    return number;
}

void startSite(Transaction& transaction) {
    StagedSite& site = transaction.site;
    site.transaction = &transaction;
    site.begun = false;
    site.folder = -1;
    site.stagedFolder = -1;
    site.count = 0;
    site.current = -1;
}

} // namespace

void startTransaction(Transaction& transaction, bool checking) {
    transaction.count = 0;
    transaction.runFiles = 0;
    transaction.folderCount = 0;
    transaction.namesUsed = 0;
    transaction.checking = checking;
    startSite(transaction);
    forgetRandomNames();
    inForce = &transaction;
}

void leaveTransaction(Transaction& transaction) {
    if (inForce == &transaction) {
        abandonStagedFiles();
        inForce = nullptr;
    }
}

int stagedFolderOf(Transaction& transaction, WalkedPath& walked, const char* path, std::size_t length,
                   bool ofSite) {
    for (int i = 0; i < transaction.folderCount; ++i) {
        if (transaction.folders[i].ofSite == ofSite &&
            sameFolder(transaction.folders[i], walked.folderStatus, path, length)) {
            closeWalkedPath(walked); // the table's handle serves
            walked.folder = transaction.folders[i].handle;
            return i;
        }
    }
    // A site's folder is named as the option gave it, its files after a "/".
    std::size_t room = length + (ofSite ? 1 : 0);
    if (transaction.folderCount == maxStagedFolders || room >= sizeof transaction.folders[0].path) {
        errno = transaction.folderCount == maxStagedFolders ? EMFILE : ENAMETOOLONG;
        return -1;
    }
    StagedFolder& folder = transaction.folders[transaction.folderCount];
    folder.handle = walked.folder;
    folder.status = walked.folderStatus;
    folder.ofSite = ofSite;
    folder.cleaned = false;
    std::memcpy(folder.path, path, length);
    if (ofSite) {
        folder.path[length] = '/';
    }
    folder.path[room] = '\0';
    return transaction.folderCount++;
}

int stageFileIn(Transaction& transaction, int folder, const char* name, int tier, TextFile& file) {
    std::size_t length = std::strlen(name);
    if (transaction.count == maxStagedFiles ||
        transaction.namesUsed + static_cast<int>(length) + 1 > stagedNamesCapacity - runFileNames) {
        errno = EMFILE;
        return -1;
    }
    int number = transaction.count++;
    StagedEntry& entry = transaction.files[number];
    resetEntry(entry, file, tier);
    entry.folder = static_cast<std::int8_t>(folder);
    entry.names = transaction.namesUsed;
    std::memcpy(transaction.names + entry.names, name, length + 1);
    transaction.namesUsed += static_cast<int>(length) + 1;
    return number;
}

const char* stagedName(const Transaction& transaction, int number) {
    return transaction.names + transaction.files[number].names;
}

void openTemporary(Transaction& transaction, int number, const FileStatus& old, unsigned widest) {
    StagedEntry& entry = transaction.files[number];
    const StagedFolder& folder = transaction.folders[entry.folder];
    TextFile& file = *entry.file;
    entry.temporaryLive = 1;
    file.handle = createTemporary(folder.handle, folder.ofSite, entry.temporaryName);
    if (file.handle < 0) {
        entry.temporaryLive = 0;
        entry.folderRefused = isFolderRefusal(errno);
        failTextFile(file, errno);
        return;
    }
    file.mode = FileMode::writing;
    // Made 0600 and given its bits only then, so no one can open it between.
    entry.bits = static_cast<std::uint16_t>(temporaryBits(entry.existed, old, widest));
    if (systemCalls.changeMode(file.handle, entry.bits) != 0) {
        failTextFile(file, errno);
    }
}

int beginStagedFile(Transaction& transaction, const Text& path, bool durable) {
    return beginFile(transaction, path, durable, false, 0777);
}

int beginPrivateStagedFile(Transaction& transaction, const Text& path, bool durable, int like) {
    constexpr unsigned ownerOnly = 0600;
    unsigned widest = like >= 0 && like < transaction.count ? transaction.files[like].bits : ownerOnly;
    return beginFile(transaction, path, durable, true, widest);
}

int stagedFileNumber(const Transaction& transaction, const Text& path) {
    for (int i = 0; i < transaction.count; ++i) {
        int length = 0;
        const StagedEntry& entry = transaction.files[i];
        const char* bytes = isRunFile(entry) ? configuredBytes(transaction, entry, length) : nullptr;
        if (bytes != nullptr && length == path.length &&
            std::memcmp(bytes, path.bytes, static_cast<std::size_t>(length)) == 0) {
            return i;
        }
    }
    return -1;
}

TextFile& stagedFile(Transaction& transaction, int number) {
    return *transaction.files[number].file;
}

Text stagedFilePath(const Transaction& transaction, int number) {
    const StagedEntry& entry = transaction.files[number];
    Text path{};
    if (isRunFile(entry)) {
        int length = 0;
        const char* bytes = configuredBytes(transaction, entry, length);
        std::memcpy(path.bytes, bytes, static_cast<std::size_t>(length));
        path.length = length;
        return path;
    }
    path = transaction.site.configuredPath;
    appendLiteral(path, "/");
    appendLiteral(path, stagedName(transaction, number));
    return path;
}

bool stagedFileFolderRefused(const Transaction& transaction, int number, char (&folder)[pathCapacity]) {
    const StagedEntry& entry = transaction.files[number];
    if (!isRunFile(entry) || !entry.folderRefused) {
        return false;
    }
    char target[pathCapacity];
    if (entry.folder >= 0) {
        const char* prefix = transaction.folders[entry.folder].path;
        joinPath(target, prefix, std::strlen(prefix), stagedName(transaction, number));
    } else if (!toPath(stagedFilePath(transaction, number), target)) {
        target[0] = '\0';
    }
    absoluteFolderOf(target, folder);
    return true;
}

bool finishStagedFile(Transaction& transaction, int number) {
    StagedEntry& entry = transaction.files[number];
    TextFile& file = *entry.file;
    if (file.mode == FileMode::closed) {
        return false; // nothing was created
    }
    flushTextFile(file);
    bool synced = entry.tier == durableTier || transaction.checking;
    if (synced && !entry.inPlace && file.failure == 0 && systemCalls.sync(file.handle) != 0) {
        failTextFile(file, errno);
    }
    // A temporary of the run's own stays open, its lock held through its
    // handle, until the commit, which closes it as it closes a file here.
    bool locked =
        !entry.inPlace && !file.discard && entry.folder >= 0 && !transaction.folders[entry.folder].ofSite;
    if (locked && file.failure == 0) {
        entry.heldHandle = file.handle;
        forgetHandle(file);
        return true;
    }
    closeTextFile(file);
    return file.failure == 0;
}

void abandonStagedFiles() {
    if (inForce == nullptr) {
        return;
    }
    Transaction& transaction = *inForce;
    for (int i = 0; i < transaction.count; ++i) {
        StagedEntry& entry = transaction.files[i];
        TextFile& file = *entry.file;
        if (file.mode != FileMode::closed) {
            if (file.handle >= 0) {
                systemCalls.close(file.handle);
            }
            forgetHandle(file);
        }
        if (entry.temporaryLive != 0) {
            systemCalls.unlinkAt(transaction.folders[entry.folder].handle, entry.temporaryName);
            entry.temporaryLive = 0;
        }
        closeHandle(entry.heldHandle);
    }
    for (int i = 0; i < transaction.folderCount; ++i) {
        closeHandle(transaction.folders[i].handle);
    }
    closeCurrentFolderHandle();
    transaction.count = 0;
    transaction.runFiles = 0;
    transaction.folderCount = 0;
    transaction.namesUsed = 0;
    startSite(transaction);
}

void removeTemporariesNow() {
    if (inForce == nullptr) {
        return;
    }
    for (const StagedEntry& entry : inForce->files) {
        if (entry.temporaryLive != 0) {
            systemCalls.unlinkAt(inForce->folders[entry.folder].handle, entry.temporaryName);
        }
    }
}
