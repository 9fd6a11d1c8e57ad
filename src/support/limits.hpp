// Capacities of the program's fixed tables and texts.
#pragma once

inline constexpr int maxText = 255;     // bytes in any text value
inline constexpr int maxPlayers = 20;   // empires in the player table
inline constexpr int maxArguments = 30; // places in each argument list
