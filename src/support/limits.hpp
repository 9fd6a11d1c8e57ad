// Capacities of the program's fixed tables and texts.
#pragma once

inline constexpr int maxText = 255;     // bytes in any text value
inline constexpr int maxPlayers = 20;   // empires in the player table
inline constexpr int maxArguments = 30; // places in each argument list
inline constexpr int maxRunFiles = 8;   // files a run writes or locks
inline constexpr int maxPathNames = 8;  // paths a run names: 4 lines, its file, 3 options
inline constexpr int maxPoints = 500;   // points of a chart's line
inline constexpr int maxTurnRows = 255; // rows of one turn a chart ranks
// How long a run waits for another run on the same index or history.
inline constexpr int lockWaitSeconds = 30;
