// Whom a run works as: root works as the owner of another user's game.
#include "io/proc/run_user.hpp"

#include "io/file/error_line.hpp"
#include "io/proc/abort_run.hpp"

#include <cerrno>

namespace {

// The process's ids are the user's and the group's, and none is root's.
bool idsAre(const ProcessIds& ids, std::uint32_t user, std::uint32_t group) {
    for (int i = 0; i < 3; ++i) {
        // Real, effective and saved ids must all match, because a root id left in one of them
        // could be taken up again. Zero is refused even when it is the expected value: an owner
        // whose group is 0 fails here.
        if (ids.users[i] != user || ids.groups[i] != group || ids.users[i] == 0 || ids.groups[i] == 0) {
            return false;
        }
    }
    return true;
}

bool anyRootId(const ProcessIds& ids) {
    for (int i = 0; i < 3; ++i) {
        if (ids.users[i] == 0 || ids.groups[i] == 0) {
            return true;
        }
    }
    return false;
}

void appendIds(Text& text, const char* label, const std::uint32_t (&ids)[3]) {
    appendLiteral(text, label);
    for (std::uint32_t id : ids) {
        appendChar(text, ' ');
        appendNumber(text, id, 0);
    }
}

// Why the switch failed, after "cannot work as its owner, uid N".
void appendSwitchFailure(Text& rest, const UserSwitch& done) {
    switch (done.failure) {
    case SwitchFailure::none:
    case SwitchFailure::noEntry:
        // Nothing to add: workAsOwnerOf words the missing entry itself.
        return;
    case SwitchFailure::groups:
        appendLiteral(rest, " (initgroups)");
        break;
    case SwitchFailure::groupIds:
        appendLiteral(rest, " (setgid)");
        break;
    case SwitchFailure::userIds:
        appendLiteral(rest, " (setuid)");
        break;
    case SwitchFailure::idsUnknown:
        appendLiteral(rest, " (getresuid)");
        break;
    case SwitchFailure::idsLeft:
        // No call failed here, so the ids stand in place of an error text: users 1000, 0, 1000
        // give "an id of root remains (uids 1000 0 1000, gids ...".
        appendLiteral(rest,
                      anyRootId(done.ids) ? ": an id of root remains (" : ": the ids are not its own (");
        appendIds(rest, "uids", done.ids.users);
        appendIds(rest, ", gids", done.ids.groups);
        appendChar(rest, ')');
        return;
    }
    appendLiteral(rest, ": ");
    appendLiteral(rest, failureText(done.code));
}

[[noreturn]] void stopRun(const Text& configPath, const Text& rest) {
    abortRun("Cannot run as the owner of ", configPath, ".", joinReason(configPath, rest));
}

} // namespace

RunUser chooseRunUser(std::uint32_t effective, std::uint32_t fileOwner, std::uint32_t folderOwner) {
    if (effective != 0 || (fileOwner == 0 && folderOwner == 0)) {
        return {RunUserChoice::asItIs, effective};
    }
    if (fileOwner != 0 && folderOwner != 0 && fileOwner != folderOwner) {
        // workAsOwnerOf stops on this choice before it reads the user.
        return {RunUserChoice::twoOwners, 0};
    }
    // At least one owner is not root here, and two such owners are equal. A file of uid 0 in a
    // folder of uid 1000 gives 1000.
    return {RunUserChoice::owner, fileOwner != 0 ? fileOwner : folderOwner};
}

UserSwitch becomeUser(std::uint32_t user) {
    UserSwitch done = {SwitchFailure::none, 0, {}};
    std::uint32_t group = 0;
    // The order matters: groups and group id are set while the process is still root, since giving
    // up the user id also gives up the right to change them. The ids are then read back, so
    // success rests on what the process has and not on return values alone.
    if (systemCalls.takeUserGroups(user, &group) != 0) {
        done.failure = errno == ENOENT ? SwitchFailure::noEntry : SwitchFailure::groups;
    } else if (systemCalls.setGroupIds(group) != 0) {
        done.failure = SwitchFailure::groupIds;
    } else if (systemCalls.setUserIds(user) != 0) {
        done.failure = SwitchFailure::userIds;
    } else if (systemCalls.processIds(&done.ids) != 0) {
        done.failure = SwitchFailure::idsUnknown;
    } else if (!idsAre(done.ids, user, group)) {
        done.failure = SwitchFailure::idsLeft;
    }
    // errno tells something only when a call failed; idsLeft comes from a comparison, so its code
    // is 0.
    bool called = done.failure != SwitchFailure::none && done.failure != SwitchFailure::idsLeft;
    done.code = called ? errno : 0;
    return done;
}

void workAsOwnerOf(const Text& configPath, const FileStatus& file, const FileStatus& folder) {
    RunUser chosen = chooseRunUser(systemCalls.userId(), file.owner, folder.owner);
    if (chosen.choice == RunUserChoice::asItIs) {
        return;
    }
    Text rest;
    clearText(rest);
    if (chosen.choice == RunUserChoice::twoOwners) {
        appendLiteral(rest, "the file belongs to uid ");
        appendNumber(rest, file.owner, 0);
        appendLiteral(rest, " and its folder to uid ");
        appendNumber(rest, folder.owner, 0);
        appendLiteral(rest, ": a root run works as the game's one owner");
        stopRun(configPath, rest);
    }
    UserSwitch done = becomeUser(chosen.user);
    if (done.failure == SwitchFailure::none) {
        return;
    }
    bool unknown = done.failure == SwitchFailure::noEntry;
    appendLiteral(rest, unknown ? "its owner, uid " : "cannot work as its owner, uid ");
    appendNumber(rest, chosen.user, 0);
    appendLiteral(rest, unknown ? ", is not in the user database" : "");
    appendSwitchFailure(rest, done);
    // A failed switch never lets the run go on: the groups may have changed already while the user
    // id has not.
    stopRun(configPath, rest);
}
