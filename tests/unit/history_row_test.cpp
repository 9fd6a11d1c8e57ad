// Fields of the history as a spreadsheet meets them: a title or a name
// that a spreadsheet would run as a formula is written with an apostrophe
// in front, and reading the row back takes exactly that apostrophe off.
#include "history/history_file.hpp"
#include "history/history_row.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string formatted(const std::string& field) {
    char out[historyRowCapacity];
    int length = formatCsvField(out, field.data(), static_cast<int>(field.size()));
    return std::string(out, static_cast<std::size_t>(length));
}

// The row parseRow reads into.
ParsedRow parsed;

// The name of a row with this field as its name, as parseRow reads it.
std::string nameReadBack(const std::string& field) {
    std::string line = "3,Turn 3,1," + formatted(field) + ",1,10,500";
    EXPECT_TRUE(parseRow(parsed, line.data(), static_cast<int>(line.size()))) << line;
    return std::string(parsed.views[3].bytes, static_cast<std::size_t>(parsed.views[3].length));
}

struct FieldCase {
    const char* name;
    const char* written;
};

const FieldCase fieldCases[] = {
    {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
    {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
    {"-2+3", "'-2+3"},
    {"@SUM(1)", "'@SUM(1)"},
    {"\tTabbed", "'\tTabbed"},
    {"\rReturn", "'\rReturn"},
    {"'=Already guarded", "''=Already guarded"},
    {"''-Twice", "'''-Twice"},
    {"O'Neill Compact", "O'Neill Compact"},
    {"'Quoted'", "'Quoted'"},
    {"Vael, the First", "\"Vael, the First\""},
    {"Plain", "Plain"},
    {"", ""},
};

} // namespace

TEST(HistoryField, FormulaCharactersAreGuardedAndEveryNameReadsBackAsItWas) {
    for (const FieldCase& field : fieldCases) {
        EXPECT_EQ(formatted(field.name), field.written) << field.name;
        EXPECT_EQ(nameReadBack(field.name), field.name) << field.name;
    }
}

TEST(HistoryField, TheTitleIsGuardedAndReadBackToo) {
    std::string line = "2," + formatted("=Turn 2") + ",1,Vael,1,10,500";
    ASSERT_TRUE(parseRow(parsed, line.data(), static_cast<int>(line.size())));
    EXPECT_EQ(line, "2,'=Turn 2,1,Vael,1,10,500");
    EXPECT_EQ(std::string(parsed.views[1].bytes, static_cast<std::size_t>(parsed.views[1].length)),
              "=Turn 2");
}
