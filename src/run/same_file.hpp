// A run never writes over its own inputs: the files it writes are compared
// with the files it reads and with each other before they are opened.
#pragma once

#include "support/text.hpp"

// Identifies every file of the run (the configuration file is named by
// configWord), once the locks are taken: none of them changes before the
// commit, so what is learnt here holds for every check below.
void identifyRunFiles(const Text& configWord);

// The configured path of a file the index must not overwrite (the score
// listing, the configuration file, the history or its lock), or nullptr.
const Text* indexOverwrites();

// Likewise for the plain (or else the ANSI) report: the index, the
// listing, the configuration file, then the other report. Uses what
// indexOverwrites learnt.
const Text* reportOverwrites(bool plain);

// Likewise for the web page (or else the JSON document): the index, the
// listing, the configuration file, both reports, then the other one.
const Text* publishedOverwrites(bool html);

// Likewise for the history: every other file of the run. Asked before the
// history is read, so a history that names another file is never read as one.
const Text* historyOverwrites();
