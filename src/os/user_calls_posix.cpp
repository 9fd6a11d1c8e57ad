// The POSIX calls on the process's user.
#include "os/user_calls_posix.hpp"

#include "support/limits.hpp"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The effective user, asked once and again after a switch. (A plain
// variable: a guarded local static would bring in the C++ runtime.)
long long userIdSeen = -1;

// One entry of the user database: its texts.
char entryTexts[userEntryCapacity];

} // namespace

std::uint32_t realUserId() {
    if (userIdSeen < 0) {
        userIdSeen = static_cast<long long>(::geteuid());
    }
    return static_cast<std::uint32_t>(userIdSeen);
}

int realTakeUserGroups(std::uint32_t user, std::uint32_t* group) {
    passwd entry{};
    passwd* found = nullptr;
    int code = ::getpwuid_r(static_cast<uid_t>(user), &entry, entryTexts, sizeof entryTexts, &found);
    if (code != 0 || found == nullptr) {
        errno = code != 0 ? code : ENOENT;
        return -1;
    }
    *group = static_cast<std::uint32_t>(entry.pw_gid);
    return ::initgroups(entry.pw_name, entry.pw_gid);
}

int realSetGroupIds(std::uint32_t group) {
    return ::setgid(static_cast<gid_t>(group));
}

int realSetUserIds(std::uint32_t user) {
    int result = ::setuid(static_cast<uid_t>(user));
    userIdSeen = -1;
    return result;
}

int realProcessIds(ProcessIds* ids) {
    uid_t users[3];
    gid_t groups[3];
    if (::getresuid(&users[0], &users[1], &users[2]) != 0 ||
        ::getresgid(&groups[0], &groups[1], &groups[2]) != 0) {
        return -1;
    }
    for (int i = 0; i < 3; ++i) {
        ids->users[i] = static_cast<std::uint32_t>(users[i]);
        ids->groups[i] = static_cast<std::uint32_t>(groups[i]);
    }
    return 0;
}
