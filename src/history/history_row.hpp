// One row of the history as a line of CSV: split into its seven fields,
// quoted or not, and its numbers checked; and fields written as RFC 4180
// wants them.
#pragma once

#include "io/file/text_file.hpp"
#include "support/limits.hpp"

#include <cstdint>

inline constexpr char historyHeader[] = "turn,title,id,name,alive,planets,production";

// A decoded field, of at most historyFieldCapacity bytes.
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

// A field where it lies: in the line, or in a decoded copy.
struct FieldView {
    const char* bytes;
    int length;
};

// A row as parseRow read it: its numbers, views of all seven fields (into
// the line, or into decoded when the line had quotes), and the field it
// was refused at (0 to 6), or -1 when the line did not split into seven
// fields.
struct ParsedRow {
    HistoryRow row;
    FieldView views[historyFields];
    int fault;
    HistoryField decoded[historyFields];
};

// The header's field names, in their order.
extern const char* const historyFieldNames[historyFields];

// Turns a line (without its CR LF) into the row's numbers; the title and
// the name stay views. False when it is not a row of a history.
bool parseRow(ParsedRow& parsed, const char* bytes, int length);
// Whether a line (without its end) is the header, its fields quoted or not.
bool parseHeader(ParsedRow& parsed, const char* bytes, int length);

// One row as this program writes it, with its CR LF, into out (at least
// historyRowCapacity bytes); returns its length.
int formatHistoryRow(char* out, int turn, FieldView title, int id, FieldView name, bool alive,
                     std::int32_t planets, std::int32_t production);

void copyView(HistoryField& field, FieldView view);

// Takes off the apostrophe that formatCsvField writes before a title or a
// name that a spreadsheet would run as a formula.
void removeFormulaGuard(FieldView& field);

// Formats one field as RFC 4180 wants it (quoted when it holds a comma or
// a quote, quotes doubled) into out; returns its length. A field that
// begins with "=", "+", "-", "@", a tab or a CR (after any apostrophes) is
// written with an apostrophe in front, so a spreadsheet shows it as text
// instead of running it; the reader takes exactly that apostrophe off.
int formatCsvField(char* out, const char* bytes, int length);

// The fingerprint of a title as the history holds it.
std::uint64_t titleFingerprint(const char* bytes, int length);
