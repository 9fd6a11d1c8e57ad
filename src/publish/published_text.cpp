// Texts of the tables as the web page and the JSON document carry them.
#include "publish/published_text.hpp"

#include "support/code_page.hpp"

namespace {

// The length of the well-formed UTF-8 sequence that starts the bytes (a
// lead byte of 0x80 or more), or 0 for a malformed one: no overlong form,
// no surrogate, nothing past U+10FFFF.
int utf8SequenceLength(const char* bytes, int count) {
    auto at = [&](int i) {
        return static_cast<unsigned char>(bytes[i]);
    };
    unsigned char lead = at(0);
    // C0 and C1 could only start overlong forms, F5 upwards would pass U+10FFFF, and continuation
    // bytes cannot lead.
    int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || length > count) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Four lead bytes allow only part of the continuation range next: E0 80 would be overlong, and
    // ED A0 would begin a surrogate (U+D800). The second byte exists, as length is at least 2 and
    // within count.
    unsigned char second = at(1);
    bool overlongOrOutside = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                             (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F);
    return overlongOrOutside ? 0 : length;
}

// The bytes that stand as they are in each escaping: printable ASCII that
// the format does not reserve.
struct PlainBytes {
    bool json[256];
    bool html[256];
};

// Entries outside 32 to 126 stay false, so control bytes, DEL and bytes from 0x80 up end a plain
// run and are handled one by one.
constexpr PlainBytes makePlainBytes() {
    PlainBytes plain{};
    for (int c = 32; c < 127; ++c) {
        plain.json[c] = c != '"' && c != '\\';
        plain.html[c] = c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    }
    return plain;
}

constexpr PlainBytes plainBytes = makePlainBytes();

} // namespace

int plainRun(const char* bytes, int count, Escaping escaping) {
    const bool* plain = escaping == Escaping::json ? plainBytes.json : plainBytes.html;
    int i = 0;
    while (i < count && plain[static_cast<unsigned char>(bytes[i])]) {
        ++i;
    }
    return i;
}

// nullptr means there is no escape, not that the byte is plain: control bytes get it too, so both
// writers replace those with "?" themselves.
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

void writeConverted(TextFile& file, const char* bytes, int count, Escaping escaping) {
    for (int i = 0; i < count;) {
        int run = plainRun(bytes + i, count - i, escaping);
        writeBytes(file, bytes + i, run);
        i += run;
        // The run may have reached the end, and the read below would then go past it.
        if (i == count) {
            break;
        }
        unsigned char c = static_cast<unsigned char>(bytes[i++]);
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

// Bytes that stay as they are gather between plain and i, and go out in one write when a
// replacement is due or at the end. For "a<b" in HTML, the "<" at index 1 writes "a" and its
// escape, and plain becomes 2, which leaves "b" for the last write.
void writeEscapedUtf8(TextFile& file, const char* bytes, int count, Escaping escaping) {
    constexpr char replacement[] = "\xEF\xBF\xBD"; // U+FFFD
    int plain = 0;
    for (int i = 0; i < count;) {
        i += plainRun(bytes + i, count - i, escaping);
        if (i == count) {
            break;
        }
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        int length = c < 0x80 ? 1 : utf8SequenceLength(bytes + i, count - i);
        const char* form = c < 32 || c == 127 ? "?" : length == 0 ? replacement : escaped(c, escaping);
        if (form != nullptr) {
            writeBytes(file, bytes + plain, i - plain);
            writeLiteral(file, form);
        }
        // A malformed sequence uses up one byte, so the next is judged afresh: E2 followed by "A"
        // gives U+FFFD and keeps the "A".
        i += length == 0 ? 1 : length;
        if (form != nullptr) {
            plain = i;
        }
    }
    writeBytes(file, bytes + plain, count - plain);
}

void writeConvertedText(TextFile& file, const Text& text, Escaping escaping) {
    writeConverted(file, text.bytes, text.length, escaping);
}

void writeConvertedName(TextFile& file, const Text& name, Escaping escaping) {
    writeConverted(file, name.bytes, lengthWithoutTrailingBlanks(name), escaping);
}

// Multiplying first keeps the share from vanishing in whole-number division: 1 of 3 gives 100 / 3
// = 33, where dividing first would give 0.
std::int64_t shownPercent(std::int64_t value, std::int64_t total) {
    return total == 0 ? 0 : value * 100 / total;
}

void writeHexColor(TextFile& file, unsigned rgb) {
    char digits[7] = {'#'};
    formatHex(rgb, 6, digits + 1);
    writeBytes(file, digits, 7);
}
