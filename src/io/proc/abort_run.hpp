// The one way a failed run ends: its message line and "Aborting..." on the
// console, one line on standard error saying what failed and why, no
// temporary file left, the alarm and exit status 1. Every module may call it.
#pragma once

#include "support/limits.hpp"
#include "support/text.hpp"

// What a failed file operation on path was: "path: " and the operating
// system's error text, or, for a malformed number, the line and the word.
// An empty path is named by what nameEmptyPath gave for it.
Text failureReason(const Text& path, int code);

// "path: rest" as one standard error line: a path too long for the line is
// shortened in its middle ("…"), so the line always ends with its reason.
Text joinReason(const Text& path, const Text& rest);
Text joinReason(const Text& path, const char* rest);
// The room a warning's "path: rest" has on its standard error line, after
// "stelvix: warning: ", for a line of at most 255 bytes.
inline constexpr int warningRoom = maxText - static_cast<int>(sizeof "stelvix: warning: " - 1);

// Writes "stelvix: warning: <path>: <rest>" on standard error, at most 255
// bytes: a path too long for it is shortened in its middle. The run goes on.
// Of the warnings about one input only the first 20 are written; the rest
// are counted, for finishWarningsAbout.
void warnAbout(const Text& path, const Text& rest);
// Once the input is read: writes "stelvix: warning: ... and N more warnings
// for <path>" when warnings were held back, and starts its count again.
void finishWarningsAbout(const Text& path);
// The same for every input (a stop, the end of the run).
void finishAllWarnings();

// What the messages call the empty path held in path (the object itself,
// such as a configuration field): "kyv.cfg: line 5 is empty".
void nameEmptyPath(const Text& path, const Text& description);

// No malformed number remembered, no path marked overlong or named: the
// failure services as a new run finds them.
void startFailureState();

// Writes lead, name and tail as one console line (the name exactly as
// configured or typed), then "Aborting...", writes "stelvix: " and the
// reason to standard error, removes the run's temporary files, sounds the
// alarm and ends the process with status 1.
[[noreturn]] void abortRun(const char* lead, const Text& name, const Text& tail, const Text& reason);
[[noreturn]] void abortRun(const char* lead, const Text& name, const char* tail, const Text& reason);

// Ends the run because path names a file it must not write over: the
// console line is lead, the path, ": same file as " and otherPath, ".".
[[noreturn]] void abortSameFile(const char* lead, const Text& path, const Text& otherPath);
