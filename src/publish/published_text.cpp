// Texts of the tables as the web page and the JSON document carry them.
#include "publish/published_text.hpp"

#include "support/code_page.hpp"

namespace {

// The escaped form of a byte, or nullptr when it stands as it is.
const char* escaped(unsigned char c, Escaping escaping) {
    switch (escaping) {
    case Escaping::json:
        return c == '"' ? "\\\"" : c == '\\' ? "\\\\" : nullptr;
    case Escaping::html:
        return c == '&'    ? "&amp;"
               : c == '<'  ? "&lt;"
               : c == '>'  ? "&gt;"
               : c == '"'  ? "&quot;"
               : c == '\'' ? "&#39;"
                           : nullptr;
    }
    return nullptr;
}

} // namespace

void writeConverted(TextFile& file, const char* bytes, int count, Escaping escaping) {
    for (int i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 32 || c == 127) {
            writeBytes(file, "?", 1);
        } else if (const char* form = escaped(c, escaping)) {
            writeLiteral(file, form);
        } else {
            char utf8[3];
            writeBytes(file, utf8, cp437ToUtf8(c, utf8));
        }
    }
}

void writeEscapedUtf8(TextFile& file, const char* bytes, int count, Escaping escaping) {
    int plain = 0;
    for (int i = 0; i < count; ++i) {
        if (const char* form = escaped(static_cast<unsigned char>(bytes[i]), escaping)) {
            writeBytes(file, bytes + plain, i - plain);
            writeLiteral(file, form);
            plain = i + 1;
        }
    }
    writeBytes(file, bytes + plain, count - plain);
}

void writeConvertedText(TextFile& file, const Text& text, Escaping escaping) {
    writeConverted(file, text.bytes, text.length, escaping);
}

void writeConvertedName(TextFile& file, const Text& name, Escaping escaping) {
    int length = name.length;
    while (length > 0 && name.bytes[length - 1] == ' ') {
        --length;
    }
    writeConverted(file, name.bytes, length, escaping);
}

std::int64_t shownPercent(std::int64_t value, std::int64_t total) {
    return total == 0 ? 0 : value * 100 / total;
}

void writeHexColor(TextFile& file, unsigned rgb) {
    char digits[7] = {'#'};
    formatHex(rgb, 6, digits + 1);
    writeBytes(file, digits, 7);
}
