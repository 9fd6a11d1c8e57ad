// Shared by the fuzz targets: a scratch folder for the fuzzed files and the
// in-process harness that turns the program's exit into a return.
#pragma once

#include "config/rank_config.hpp"
#include "harness.hpp"
#include "io/stage/transaction.hpp"
#include "roster/roster.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

// One folder for the whole fuzzing process, entered once.
const ScratchFolder& fuzzFolder();

// What the module targets read and fill, kept as a run keeps it.
struct FuzzRun {
    RankConfig rankConfig;
    Roster roster;
    Transaction transaction;
};
FuzzRun& fuzzRun();

// Gives every loaded empire its previous values as current ones, so that a
// save writes back exactly what was loaded.
void makePreviousValuesCurrent(PlayerTable& playerTable);

// Calls abort when a property does not hold, so the fuzzer reports it.
inline void require(bool property) {
    if (!property) {
        std::abort();
    }
}

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
