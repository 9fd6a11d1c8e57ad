// Whole files and parts of them, as raw bytes.
#include "io/file/file_copy.hpp"

#include "io/file/text_reading.hpp"
#include "support/fingerprint.hpp"

#include <cerrno>

namespace {

// Copies count bytes of source from where it stands, after skipping from
// bytes, into to; the copy stops once either file has failed.
bool copyBytes(TextFile& source, long long from, long long count, TextFile& to) {
    const char* bytes = nullptr;
    int got = 0;
    // The order matters: no further block is read once count is used up or the target has failed.
    while (count > 0 && to.failure == 0 && (got = nextRawBytes(source, bytes)) > 0) {
        // The start may lie several blocks in: with from 10 and blocks of 4 bytes, the skips are
        // 4, 4 and 2, and the third block gives the first 2 bytes.
        int skip = from < got ? static_cast<int>(from) : got;
        from -= skip;
        int take = got - skip < count ? got - skip : static_cast<int>(count);
        writeBytes(to, bytes + skip, take);
        count -= take;
    }
    // A source that ends early leaves count above 0. Success means the target accepted the bytes;
    // some may still wait in its buffer.
    return count == 0 && source.failure == 0 && to.failure == 0;
}

} // namespace

bool copyFileBytes(TextFile& source, const Text& path, long long from, long long count, TextFile& to) {
    openForReading(source, path);
    if (source.failure != 0) {
        return false;
    }
    bool whole = copyBytes(source, from, count, to);
    closeTextFile(source);
    return whole;
}

bool copyHandleBytes(TextFile& source, int handle, long long from, long long count, TextFile& to) {
    // The seek already reaches from, hence the 0 below. A failed seek stays on source and makes
    // the copy return false.
    attachForReading(source, handle, from);
    bool whole = copyBytes(source, 0, count, to);
    // Closing here would take the handle from the caller, who still owns it.
    detachHandle(source);
    return whole;
}

namespace {

// Fingerprints the file source has open, to its end or past limit.
int fingerprintOpenFile(TextFile& source, std::uint64_t& value, long long& size, long long limit) {
    Fingerprint print;
    startFingerprint(print);
    size = 0;
    const char* bytes = nullptr;
    int got = 0;
    while ((got = nextRawBytes(source, bytes)) > 0) {
        feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::size_t>(got));
        size += got;
        // Tested after a whole block is counted, so size can pass limit by more than one byte:
        // limit 100 and a first block of 250 give size 250 and EFBIG. Exactly 100 bytes pass.
        if (limit >= 0 && size > limit) {
            break;
        }
    }
    value = fingerprintValue(print);
    return limit >= 0 && size > limit ? EFBIG : source.failure;
}

} // namespace

int fingerprintFile(TextFile& source, const Text& path, std::uint64_t& value, long long& size,
                    long long limit) {
    openForReading(source, path);
    if (source.failure != 0) {
        // Here value and size keep what the caller had in them.
        return source.failure;
    }
    int code = fingerprintOpenFile(source, value, size, limit);
    closeTextFile(source);
    return code;
}

int fingerprintFileKept(TextFile& source, const Text& path, std::uint64_t& value, long long& size,
                        KeptFile& kept) {
    openForReading(source, path);
    if (source.failure != 0) {
        return source.failure;
    }
    int code = fingerprintOpenFile(source, value, size, -1);
    if (code != 0) {
        closeTextFile(source);
        return code;
    }
    // Hands the handle over to kept, closing any file kept before; on the failures above, kept is
    // left untouched.
    keepFileOpen(source, kept);
    return 0;
}
