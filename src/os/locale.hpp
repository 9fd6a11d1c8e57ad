// The character set of the locale.
#pragma once

#include <cstdint>

// Whether the locale's character set is UTF-8, as the first of LC_ALL,
// LC_CTYPE and LANG that is set names it.
bool localeUsesUtf8();

// How the C1 control characters, which a terminal may obey (0x9B starts a
// control sequence), appear in the bytes shown to the operator: as the raw
// bytes 0x80-0x9F where the locale's character set is not UTF-8, as the
// characters U+0080-U+009F (C2 80 to C2 9F) where it is, and not at all
// where the console shows every byte as a letter of its code page.
enum class C1Form : std::uint8_t { rawBytes, utf8, none };
C1Form c1FormOfLocale();
