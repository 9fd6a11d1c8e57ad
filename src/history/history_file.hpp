// The history: a CSV file (RFC 4180, UTF-8, CR LF, a header row) with one
// row per empire per turn, in turn order, that every run adds its turn to.
// It is read as a stream, never whole, so its size is bounded by nothing
// but the disk.
#pragma once

#include "io/text_file.hpp"
#include "roster/index_trailer.hpp"
#include "support/fingerprint.hpp"
#include "support/text.hpp"

#include <cstdint>

inline constexpr char historyHeader[] = "turn,title,id,name,alive,planets,production";

// A decoded field: a title or name of up to 255 bytes of code page 437 is
// at most 765 bytes of UTF-8.
inline constexpr int historyFieldCapacity = 800;

struct HistoryField {
    int length;
    char bytes[historyFieldCapacity];
};

struct HistoryRow {
    int turn;
    HistoryField title;
    int id;
    HistoryField name;
    bool alive;
    std::int32_t planets;
    std::int32_t production;
};

// What the history holds, as loadHistory found it.
struct HistorySummary {
    bool exists;
    // The number of the last turn in the file, 0 for none.
    int lastTurn;
    // The fingerprint of the last turn's title.
    std::uint64_t lastTitleFingerprint;
    // Where the last turn's first row starts, and the file's size, as this
    // program writes the file.
    long long lastTurnStart;
    long long size;
    // Whether the file is byte for byte as this program writes it (CR LF,
    // no byte order mark, quotes only where needed); a file that a
    // spreadsheet or an editor saved is rewritten so.
    bool canonical;
    // The fingerprints of the file's bytes before the last turn, and of all.
    Fingerprint beforeLastTurn;
    Fingerprint whole;
};

extern HistorySummary historySummary;

// Reads the whole history at path and checks that this program wrote it
// (unless historyCache vouches for it); ends the run with "Error in
// reading <path>" and the line at fault when not. A missing file is an
// empty history.
void loadHistory(const Text& path);

// Calls visit for each row of the history at path that lies before the
// byte offset end. False when the file cannot be read as loadHistory read it.
bool visitHistory(const Text& path, long long end, void (*visit)(const HistoryRow& row, void* context),
                  void* context);

// Copies the first count bytes of the history at path into file.
bool copyHistory(const Text& path, long long count, TextFile& file);
// Writes the history at path, up to count bytes of its form as this program
// writes it, into file: copied when the file has that form already, else
// the header and the rows written anew.
bool keepHistory(const Text& path, long long count, TextFile& file);

// The fingerprint of a title as the history holds it.
std::uint64_t titleFingerprint(const char* bytes, int length);

// The longest row: a turn, two fields of up to 800 bytes (quotes doubled,
// quoted, an apostrophe in front), the id, alive, two numbers, the commas
// and the line end.
inline constexpr int historyRowCapacity = 2 * (2 * historyFieldCapacity + 3) + 64;
