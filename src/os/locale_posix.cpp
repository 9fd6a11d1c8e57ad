// The character set of the locale, as a POSIX system names it.
#include "os/locale.hpp"

#include <cstdlib>

namespace {

// Whether the value names UTF-8, in any case, with or without the dash.
bool containsUtf8(const char* value) {
    for (const char* at = value; *at != '\0'; ++at) {
        const char* name = "utf8";
        const char* probe = at;
        while (*name != '\0' && *probe != '\0') {
            char c = *probe;
            if (c == '-') {
                ++probe;
                continue;
            }
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c != *name) {
                break;
            }
            ++name;
            ++probe;
        }
        if (*name == '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

bool localeUsesUtf8() {
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return containsUtf8(value);
        }
    }
    return false;
}

C1Form c1FormOfLocale() {
    return localeUsesUtf8() ? C1Form::utf8 : C1Form::rawBytes;
}
