// One row of the history as a line of CSV.
#include "history/history_row.hpp"

#include "support/copy.hpp"
#include "support/fingerprint.hpp"

#include <cstring>

namespace {

// A field where it lies: in the line, or in a decoded copy.

bool parseInteger(FieldView field, long long low, long long high, std::int32_t& value) {
    // The widest number allowed, -2147483648, has 11 characters. Longer fields are refused first,
    // so the sum below stays far inside a long long until the range check.
    if (field.length == 0 || field.length > 11) {
        return false;
    }
    bool negative = field.bytes[0] == '-';
    int at = negative ? 1 : 0;
    if (at == field.length) {
        return false;
    }
    long long magnitude = 0;
    for (; at < field.length; ++at) {
        char c = field.bytes[at];
        // A plus sign, a blank or a decimal point is refused here, while leading zeros pass: "007"
        // gives 7.
        if (c < '0' || c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
    }
    long long number = negative ? -magnitude : magnitude;
    if (number < low || number > high) {
        return false;
    }
    // The value is stored on success alone; a refused field leaves the caller's number as it was.
    value = static_cast<std::int32_t>(number);
    return true;
}

// A spreadsheet runs a cell that begins with one of these as a formula.
bool startsFormula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Whether the text is apostrophes (perhaps none) and then a formula's
// first character: such a field is written with one apostrophe more.
bool needsGuard(const char* bytes, int length) {
    int at = 0;
    while (at < length && bytes[at] == '\'') {
        ++at;
    }
    // "=A1" and "''=A1" need a guard, "'A1" does not. Looking past leading apostrophes keeps the
    // guard reversible: a title that really begins "'=" is written "''=" and loses one apostrophe
    // when read.
    return at < length && startsFormula(bytes[at]);
}

// A field in quotes: the quotes off, doubled quotes made single; false
// when it is not well formed.
bool setQuotedField(HistoryField& field, const char* bytes, int length) {
    if (length < 2 || bytes[length - 1] != '"') {
        return false;
    }
    field.length = 0;
    for (int at = 1; at < length - 1; ++at) {
        // Between the outer quotes a quote must come as a pair. The ++at steps onto the second
        // one, so the pair is stored once: "a""b" becomes a"b. A lone quote refuses the field.
        if (bytes[at] == '"' && (at + 1 >= length - 1 || bytes[++at] != '"')) {
            return false;
        }
        if (field.length == historyFieldCapacity) {
            return false;
        }
        field.bytes[field.length++] = bytes[at];
    }
    return true;
}

// Splits a line (without its CR LF) into the seven fields.
bool splitLine(const char* bytes, int length, HistoryField* const (&fields)[historyFields]) {
    int field = 0;
    int at = 0;
    for (;;) {
        // An eighth field is refused before fields is indexed past its end.
        if (field == historyFields) {
            return false;
        }
        int end = at;
        if (at < length && bytes[at] == '"') {
            ++end;
            // A quote closes the field when a comma or the line's end follows it. Other quotes are
            // skipped in twos, so in "a"",b" the comma after the pair stays part of the field.
            while (end < length && !(bytes[end] == '"' && (end + 1 == length || bytes[end + 1] == ','))) {
                end += bytes[end] == '"' ? 2 : 1;
            }
            ++end;
            // Without a closing quote the scan stops at or past length, and the ++end above then
            // puts it beyond length. This test must come before setQuotedField reads the bytes.
            if (end > length || !setQuotedField(*fields[field], bytes + at, end - at)) {
                return false;
            }
        } else {
            const void* comma = std::memchr(bytes + at, ',', static_cast<std::size_t>(length - at));
            end = comma == nullptr ? length : static_cast<int>(static_cast<const char*>(comma) - bytes);
            if (std::memchr(bytes + at, '"', static_cast<std::size_t>(end - at)) != nullptr ||
                end - at > historyFieldCapacity) {
                return false;
            }
            copyBytes(fields[field]->bytes, bytes + at, end - at);
            fields[field]->length = end - at;
        }
        ++field;
        // A line that ends in a comma does not stop here: end is at the comma, at becomes length,
        // and one more pass takes the empty last field.
        if (end == length) {
            return field == historyFields;
        }
        at = end + 1;
    }
}

// Finds the seven fields of a line: where they lie in it when it has no
// quote (the usual line), else decoded by the full rules.
bool splitRow(ParsedRow& parsed, const char* bytes, int length) {
    FieldView* views = parsed.views;
    // Quotes need decoding into the row's own buffers. Without them nothing is copied, and the
    // views point into the caller's line, so they last no longer than its bytes.
    if (std::memchr(bytes, '"', static_cast<std::size_t>(length)) != nullptr) {
        HistoryField* decoded = parsed.decoded;
        HistoryField* const decodedFields[historyFields] = {
            &decoded[0], &decoded[1], &decoded[2], &decoded[3], &decoded[4], &decoded[5], &decoded[6]};
        if (!splitLine(bytes, length, decodedFields)) {
            return false;
        }
        for (int field = 0; field < historyFields; ++field) {
            views[field] = {decoded[field].bytes, decoded[field].length};
        }
        return true;
    }
    int start = 0;
    for (int field = 0; field < historyFields; ++field) {
        const void* comma = std::memchr(bytes + start, ',', static_cast<std::size_t>(length - start));
        int end = comma == nullptr ? length : static_cast<int>(static_cast<const char*>(comma) - bytes);
        // The first six fields must end at a comma and the seventh must have none after it, which
        // refuses both too few and too many fields.
        if ((comma == nullptr) != (field == historyFields - 1) || end - start > historyFieldCapacity) {
            return false;
        }
        views[field] = {bytes + start, end - start};
        start = end + 1;
    }
    return true;
}

} // namespace

// Keeps a field beyond the life of its line. The length is not checked here: the view must fit
// historyFieldCapacity, as the views splitRow makes do.
void copyView(HistoryField& field, FieldView view) {
    copyBytes(field.bytes, view.bytes, view.length);
    field.length = view.length;
}

const char* const historyFieldNames[historyFields] = {"turn",  "title",   "id",        "name",
                                                      "alive", "planets", "production"};

// Turns a line into a row's numbers; the title and the name stay views.
bool parseRow(ParsedRow& parsed, const char* bytes, int length) {
    parsed.fault = -1;
    if (!splitRow(parsed, bytes, length)) {
        return false;
    }
    FieldView* views = parsed.views;
    HistoryRow& row = parsed.row;
    // The two text fields lose their guard; the numbers are left alone, since a leading minus is
    // part of their value.
    removeFormulaGuard(views[1]);
    removeFormulaGuard(views[3]);
    std::int32_t turn = 0;
    std::int32_t id = 0;
    std::int32_t alive = 0;
    constexpr long long low = -2147483648LL;
    constexpr long long high = 2147483647LL;
    // The fields are checked from left to right and the first bad one ends the chain, so later
    // numbers are not read. An id of "300" gives fault 2, even when planets is bad too.
    parsed.fault = !parseInteger(views[0], 1, 1000000000, turn)         ? 0
                   : !parseInteger(views[2], 0, 255, id)                ? 2
                   : !parseInteger(views[4], 0, 1, alive)               ? 4
                   : !parseInteger(views[5], low, high, row.planets)    ? 5
                   : !parseInteger(views[6], low, high, row.production) ? 6
                                                                        : -1;
    row.turn = turn;
    row.id = id;
    row.alive = alive == 1;
    return parsed.fault < 0;
}

bool parseHeader(ParsedRow& parsed, const char* bytes, int length) {
    if (!splitRow(parsed, bytes, length)) {
        return false;
    }
    const FieldView* views = parsed.views;
    for (int field = 0; field < historyFields; ++field) {
        std::size_t size = std::strlen(historyFieldNames[field]);
        // The lengths are compared first, so memcmp stays inside the view and a longer name with
        // the same beginning does not match.
        if (static_cast<std::size_t>(views[field].length) != size ||
            std::memcmp(views[field].bytes, historyFieldNames[field], size) != 0) {
            return false;
        }
    }
    return true;
}

namespace {

int appendDigits(char* out, std::int64_t value) {
    char digits[decimalCapacity];
    // The digits stand at the end of the buffer, from start on, so the tail is what gets copied.
    int start = formatDecimal(value, digits);
    std::memcpy(out, digits + start, static_cast<std::size_t>(decimalCapacity - start));
    return decimalCapacity - start;
}

} // namespace

// Nothing here checks the room in out. Turn 3, title T, id 7, name N, alive, 5 planets and
// production -2 give "3,T,7,N,1,5,-2" and CR LF.
int formatHistoryRow(char* out, int turn, FieldView title, int id, FieldView name, bool alive,
                     std::int32_t planets, std::int32_t production) {
    int at = appendDigits(out, turn);
    out[at++] = ',';
    at += formatCsvField(out + at, title.bytes, title.length);
    out[at++] = ',';
    at += appendDigits(out + at, id);
    out[at++] = ',';
    at += formatCsvField(out + at, name.bytes, name.length);
    std::memcpy(out + at, alive ? ",1," : ",0,", 3);
    at += 3;
    at += appendDigits(out + at, planets);
    out[at++] = ',';
    at += appendDigits(out + at, production);
    out[at++] = '\r';
    out[at++] = '\n';
    return at;
}

// The apostrophe that formatCsvField put before a formula's character.
void removeFormulaGuard(FieldView& field) {
    // The bytes after the apostrophe must themselves need a guard, so "'=A" becomes "=A" while
    // "'A" keeps its own apostrophe. The view moves; the bytes stay unchanged.
    if (field.length > 1 && field.bytes[0] == '\'' && needsGuard(field.bytes + 1, field.length - 1)) {
        ++field.bytes;
        --field.length;
    }
}

int formatCsvField(char* out, const char* bytes, int length) {
    bool quote = std::memchr(bytes, ',', static_cast<std::size_t>(length)) != nullptr ||
                 std::memchr(bytes, '"', static_cast<std::size_t>(length)) != nullptr;
    int at = 0;
    if (quote) {
        out[at++] = '"';
    }
    // The guard goes inside the quotes, where the reader finds it after decoding: -5,"x" is
    // written "'-5,""x""". With every byte doubled, a field takes 2 * length + 3 bytes.
    if (needsGuard(bytes, length)) {
        out[at++] = '\'';
    }
    for (int i = 0; i < length; ++i) {
        out[at++] = bytes[i];
        if (bytes[i] == '"') {
            out[at++] = '"'; // the quote doubled
        }
    }
    if (quote) {
        out[at++] = '"';
    }
    return at;
}

// Pass the title without CSV quotes or guard, as settleHistoryTurn does; any other form gives
// another value and the same turn would look new.
std::uint64_t titleFingerprint(const char* bytes, int length) {
    Fingerprint print;
    startFingerprint(print);
    feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::size_t>(length));
    return fingerprintValue(print);
}
