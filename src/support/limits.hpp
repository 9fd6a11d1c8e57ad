// Capacities of the program's fixed tables and texts.
#pragma once

inline constexpr int maxText = 255;     // bytes in any text value
inline constexpr int maxPlayers = 20;   // empires in the player table
inline constexpr int maxArguments = 30; // places in each argument list
inline constexpr int maxRunFiles = 8;   // files a run writes or locks
inline constexpr int maxPathNames = 8;  // paths a run names: 4 lines, its file, 3 options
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
