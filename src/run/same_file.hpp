// A run never writes over its own inputs: the files it writes are compared
// with the files it reads and with each other before they are opened.
#pragma once

#include "support/text.hpp"

// Identifies every file of the run, then returns the configured path of a
// file the index must not overwrite (the score listing, then the
// configuration file, named by configWord), or nullptr.
const Text* indexOverwrites(const Text& configWord);

// Likewise for the plain (or else the ANSI) report: the index, the
// listing, the configuration file, then the other report. Uses what
// indexOverwrites learnt.
const Text* reportOverwrites(bool plain);

// Likewise for the web page (or else the JSON document): the index, the
// listing, the configuration file, both reports, then the other one.
const Text* publishedOverwrites(bool html);

// Likewise for the history: every other file of the run.
const Text* historyOverwrites();
