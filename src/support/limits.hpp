// Capacities of the program's fixed tables and texts.
#pragma once

inline constexpr int maxText = 255;     // bytes in any text value
inline constexpr int maxPlayers = 20;   // empires in the player table
inline constexpr int maxArguments = 30; // places in each argument list
// Files a run stages: the index and its undo record, the two reports, the
// page, the JSON document, the three chat posts and the history.
inline constexpr int maxRunFiles = 10;
inline constexpr int maxPathNames = 12; // paths a run names: 4 lines, its file, 7 options
inline constexpr int maxPoints = 500;   // points of a chart's line
inline constexpr int maxTurnRows = 255; // rows of one turn a chart ranks
// Bytes of a player index at most (twenty empires need under 2 KB), so
// that its undo record, which keeps the old index and the rows of one
// replaced history turn, each of that bound, and a short header, stays
// small too.
inline constexpr long long maxIndexBytes = 64 * 1024;
inline constexpr long long maxUndoRecordBytes = 2 * maxIndexBytes + 1024;
// How long a run waits for another run on the same index or history.
inline constexpr int lockWaitSeconds = 30;
