// Whom a run works as. A root run on a game that another user owns works
// as that user, as cron runs a user's crontab as that user: the kernel then
// decides what the run may read and write, and the path walk's rules stay
// as a second layer for shared folders.
#pragma once

#include "os/system.hpp"
#include "support/text.hpp"

#include <cstdint>

// What the owners of the configuration file and of the folder that holds
// it make of a run: it runs as it is (not root, or root's own game), as
// the game's owner, or not at all (two users other than root own them).
enum class RunUserChoice : std::uint8_t { asItIs, owner, twoOwners };
struct RunUser {
    RunUserChoice choice;
    std::uint32_t user;
};
RunUser chooseRunUser(std::uint32_t effective, std::uint32_t fileOwner, std::uint32_t folderOwner);

// The step of a switch that failed, and its errno value.
enum class SwitchFailure : std::uint8_t { none, noEntry, groups, groupIds, userIds, idsUnknown, idsLeft };
struct UserSwitch {
    SwitchFailure failure;
    int code;
    // The ids the process had after the switch, for the message.
    ProcessIds ids;
};
// Becomes the user: its groups from the user database, then its group
// ids, then its user ids, then a check that every id is the user's and
// its group's and none is root's.
UserSwitch becomeUser(std::uint32_t user);

// Before the run opens anything but its configuration: a root run whose
// configuration file (file, its handle's status) or the folder that holds
// it belongs to another user becomes that user, or stops with the reason.
void workAsOwnerOf(const Text& configPath, const FileStatus& file, const FileStatus& folder);
