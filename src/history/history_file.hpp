// The history: a CSV file (RFC 4180, UTF-8, CR LF, a header row) with one
// row per empire per turn, in turn order, that every run adds its turn to.
// It is read as a stream, never held whole, so its size is bounded by
// nothing but the disk.
#pragma once

#include "history/history_row.hpp"
#include "history/history_summary.hpp"
#include "io/file/text_file.hpp"
#include "io/file/text_reading.hpp"
#include "support/text.hpp"

#include <cstdint>

// The history file as the run read it stays open from its reading to the
// commit (a KeptFile): each later reading of the history (its copy into
// the new file, the undo record's rows) goes through the same handle, so
// the file the run checked is the file it copies, and it is opened once.
// What each row of the history is handed to, with the caller's context.
using RowVisit = void (*)(const HistoryRow& row, void* context);

// Reads the whole history at path once, through the run's input file, into
// its summary, and keeps the file open in kept. Unless writtenLine (the
// index trailer's history line) vouches for the file, it is checked row by
// row; when visit is given, every row is checked and handed to it. Ends
// the run with "Error in reading <path>" and the line at fault when the
// file is no history this program wrote. A missing file is an empty
// history, and nothing is kept.
HistorySummary loadHistory(const Text& path, const Text& writtenLine, RowVisit visit, void* context,
                           KeptFile& kept);

// Reads the kept history again from its start, handing visit each row
// that lies before the byte offset end; false when it cannot be read as
// loadHistory read it.
bool revisitHistory(const KeptFile& kept, long long end, RowVisit visit, void* context);
// Copies count bytes of the kept history, from the byte at from on, into
// file; false when they cannot be read or file fails meanwhile.
bool copyKeptHistory(const KeptFile& kept, long long from, long long count, TextFile& file);
// Writes the kept history, up to count bytes of its form as this program
// writes it, into file: copied when the file has that form already (the
// summary says so), else the header and the rows written anew.
bool keepHistory(const KeptFile& kept, const HistorySummary& summary, long long count, TextFile& file);
