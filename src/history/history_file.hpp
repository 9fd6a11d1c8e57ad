// The history: a CSV file (RFC 4180, UTF-8, CR LF, a header row) with one
// row per empire per turn, in turn order, that every run adds its turn to.
// It is read as a stream, never whole, so its size is bounded by nothing
// but the disk.
#pragma once

#include "history/history_row.hpp"
#include "history/history_summary.hpp"
#include "io/text_file.hpp"
#include "support/text.hpp"

#include <cstdint>

// Reads the whole history at path into its summary and checks that this
// program wrote it, unless writtenLine (the index trailer's history line)
// vouches for it; ends the run with "Error in reading <path>" and the line
// at fault when not. A missing file is an empty history.
HistorySummary loadHistory(const Text& path, const Text& writtenLine);

// Calls visit for each row of the history at path that lies before the
// byte offset end. False when the file cannot be read as loadHistory read it.
bool visitHistory(const Text& path, long long end, void (*visit)(const HistoryRow& row, void* context),
                  void* context);

// Copies the first count bytes of the history at path into file.
bool copyHistory(const Text& path, long long count, TextFile& file);
// Writes the history at path, up to count bytes of its form as this program
// writes it, into file: copied when the file has that form already (the
// summary says so), else the header and the rows written anew.
bool keepHistory(const Text& path, const HistorySummary& summary, long long count, TextFile& file);
