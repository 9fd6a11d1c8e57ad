// The walks a run keeps: once it holds its locks, no file it names changes
// under it before the commit, so each path is walked and looked up once,
// and its later openings (the same-file check, the reading, the staging)
// take what that walk found. The configuration's walk, which comes before
// the locks, is kept from the start: the walk that tells a "/path" word is
// a file is the one it is read through.
#pragma once

#include "io/path/walked_path.hpp"
#include "os/path_rules.hpp"

// From now on, every walk that succeeds is kept for the rest of the run.
void keepWalks();
// Forgets the kept walks and keeps no more: the state of a new run.
void startKeptWalks();

// The kept walk of the path as asked: true, with the path rewritten as it
// resolved and walked a copy (its folder handle its own), or false when
// there is none.
bool takeKeptWalk(char (&path)[pathCapacity], WalkedPath& walked);
// Keeps the walk of the path as asked, which resolved to resolved.
void keepWalk(const char* asked, const char* resolved, const WalkedPath& walked);
// The same before keepWalks too, for the configuration's walk; a path
// kept already stays as it was.
void keepEarlyWalk(const char* asked, const char* resolved, const WalkedPath& walked);
