// The program's name and version, shown in the banner, the table titles,
// the package and --version. CMake reads the version from this file.
#pragma once

#define STELVIX_VERSION "1.1"

inline constexpr char programName[] = "Stelvix";
inline constexpr char programVersion[] = STELVIX_VERSION;
// "Stelvix Version 1.1", as the banner and the table titles print it.
inline constexpr char programTitle[] = "Stelvix Version " STELVIX_VERSION;
#define STELVIX_COPYRIGHT "2026 The Stelvix developers"
inline constexpr char copyrightHolder[] = STELVIX_COPYRIGHT;
// What the banner prints after the title.
inline constexpr char copyrightNotice[] = "(c) " STELVIX_COPYRIGHT;
