// The POSIX calls on the process's user, behind the seam (system_posix.cpp
// puts them in the table): who the run runs as, and a root run's switch to
// another user.
#pragma once

#include "os/system.hpp"

std::uint32_t realUserId();
int realTakeUserGroups(std::uint32_t user, std::uint32_t* group);
int realSetGroupIds(std::uint32_t group);
int realSetUserIds(std::uint32_t user);
int realProcessIds(ProcessIds* ids);
