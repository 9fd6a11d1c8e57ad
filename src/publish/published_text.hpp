// Texts of the tables as the web page and the JSON document carry them:
// code page 437 converted to UTF-8, control bytes shown as "?" as in the
// tables, and the characters the format reserves escaped.
#pragma once

#include "io/file/text_file.hpp"
#include "support/text.hpp"

#include <cstdint>

enum class Escaping : std::uint8_t { json, html };

// The escaped form of a byte, or nullptr when it stands as it is.
const char* escaped(unsigned char c, Escaping escaping);
// The length of the run of bytes at the start that stand as they are, in
// code page 437 and in UTF-8 alike: printable ASCII the format does not
// reserve.
int plainRun(const char* bytes, int count, Escaping escaping);

void writeConverted(TextFile& file, const char* bytes, int count, Escaping escaping);
void writeConvertedText(TextFile& file, const Text& text, Escaping escaping);
// Text that should be UTF-8 already (the history's, which anyone may have
// edited), with the escapes added, its control bytes shown as "?" and each
// byte that is no part of well-formed UTF-8 as U+FFFD.
void writeEscapedUtf8(TextFile& file, const char* bytes, int count, Escaping escaping);
// A name without its trailing blanks.
void writeConvertedName(TextFile& file, const Text& name, Escaping escaping);

// A colour as "#rrggbb".
void writeHexColor(TextFile& file, unsigned rgb);

// The share the tables show: value * 100 / total, 0 for a zero total.
std::int64_t shownPercent(std::int64_t value, std::int64_t total);
