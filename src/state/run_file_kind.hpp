// The kinds of the run's files: its inputs, its outputs and its locks.
#pragma once

#include <cstdint>

// In the order the same-file checks ask them.
enum class RunFileKind : std::uint8_t {
    index,
    listing,
    config,
    plainReport,
    ansiReport,
    page,
    document,
    history,
    indexLock,
    historyLock,
    undo,
    // The site's folder.
    site,
    // The chat posts: Markdown, a Discord and a Slack webhook body.
    post,
    discord,
    slack,
};
inline constexpr int runFileKinds = static_cast<int>(RunFileKind::slack) + 1;
