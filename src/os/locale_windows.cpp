// The character set of the console, as Windows names it.
#include "os/locale.hpp"

#include <windows.h>

bool localeUsesUtf8() {
    return GetConsoleOutputCP() == CP_UTF8;
}

// A console of a code page shows every byte as one of its letters; one of
// UTF-8 takes U+0080-U+009F for controls.
C1Form c1FormOfLocale() {
    return localeUsesUtf8() ? C1Form::utf8 : C1Form::none;
}
