// The character set of the locale.
#pragma once

// Whether the locale's character set is UTF-8, as the first of LC_ALL,
// LC_CTYPE and LANG that is set names it.
bool localeUsesUtf8();
