// The lines the program writes to standard error, and the texts of failures.
#include "io/file/error_line.hpp"

#include "io/path/paths.hpp"
#include "os/locale.hpp"
#include "os/process.hpp"
#include "os/system.hpp"

#include <cstring>
#include <initializer_list>

namespace {

// Builds diagnostics in fixed stack buffers and sends them to standard error. A warning is
// assembled from its pieces, with the failure code turned into words, and then handed to the line
// writer, which adds the program's prefix, masks control bytes and makes the one system write.
// Text too long for a buffer is cut rather than refused. Player text meant for a line built
// elsewhere is masked separately, because its C1 controls depend on the locale.
constexpr int errorHandle = 2;

} // namespace

const char* failureText(int code) {
    switch (code) {
    case foreignLinkFailure:
        return "a link that belongs to another user in a shared folder";
    case foreignFileFailure:
        return "a file that belongs to another user in a shared folder";
    case notRegularFailure:
        return "not a regular file";
    case unsafePathFailure:
        return "another user's link or folder on the way leads to a file of a different owner";
    case openFolderFailure:
        return "a folder every user may write, without the sticky bit";
    case changedFileFailure:
        return "the file changed while it was opened";
    case utf16TextFailure:
        return "UTF-16 text: save it as plain text";
    case sameRunFileFailure:
        return "one of the run's other files";
    case foreignOwnerFailure:
        return "a file that belongs to another user";
    default:
        return errorText(code);
    }
}

void writeErrorLine(const char* bytes, int count) {
    char line[3 * 256];
    std::size_t length = 0;
    auto add = [&](const char* piece, std::size_t size) {
        std::size_t room = sizeof line - 1 - length;
        size = size < room ? size : room;
        std::memcpy(line + length, piece, size);
        length += size;
    };
    add("stelvix: ", 9);
    // Only the caller's bytes, from here on, are masked.
    std::size_t start = length;
    add(bytes, static_cast<std::size_t>(count));
    // Names and titles come from players: no control byte of theirs reaches
    // the operator's terminal, as in the tables.
    for (std::size_t i = start; i < length; ++i) {
        // Without the unsigned cast, bytes from 0x80 up could count as negative and turn into "?",
        // breaking UTF-8 names.
        unsigned char c = static_cast<unsigned char>(line[i]);
        line[i] = c < 32 || c == 127 ? '?' : line[i];
    }
    // Added after the masking, which would turn a line feed into "?".
    add(errorLineEnd, sizeof errorLineEnd - 1);
    (void)systemCalls.write(errorHandle, line, length);
}

void warnOnStandardError(const char* what, const char* path, int code) {
    char message[3 * 256];
    std::size_t length = 0;
    for (const char* piece : {"warning: ", what, path, ": ", failureText(code)}) {
        std::size_t size = std::strlen(piece);
        std::size_t room = sizeof message - length;
        size = size < room ? size : room;
        std::memcpy(message + length, piece, size);
        length += size;
    }
    writeErrorLine(message, static_cast<int>(length));
}

void appendPlayerText(Text& line, const char* bytes, int count) {
    C1Form form = c1FormOfLocale();
    for (int i = 0; i < count; ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        bool c1 = form == C1Form::rawBytes && c >= 0x80 && c <= 0x9F;
        if (form == C1Form::utf8 && c == 0xC2 && i + 1 < count) {
            auto next = static_cast<unsigned char>(bytes[i + 1]);
            c1 = next >= 0x80 && next <= 0x9F;
            // Steps over the second byte, so the pair gives one "?": C2 85 becomes "?", while C2
            // A9 passes unchanged, one byte per round.
            i += c1 ? 1 : 0;
        }
        appendChar(line, c < 32 || c == 127 || c1 ? '?' : bytes[i]);
    }
}
