// Whole files and parts of them, read as raw bytes: copied into a file
// being written, or fingerprinted.
#pragma once

#include "io/file/text_file.hpp"
#include "io/file/text_reading.hpp"
#include "support/text.hpp"

#include <cstdint>

// Copies count bytes of the file at path, from the byte at from on, into
// to, reading through source; false when the file cannot be read or holds
// fewer bytes, or to fails meanwhile (the copy stops there).
bool copyFileBytes(TextFile& source, const Text& path, long long from, long long count, TextFile& to);
// The same from a file the run holds open as handle (read through source,
// and left open).
bool copyHandleBytes(TextFile& source, int handle, long long from, long long count, TextFile& to);
// The fingerprint of the whole file at path, read through source, and its
// size: 0, or the failure that stopped the reading, EFBIG when limit is not
// negative and the file holds more bytes.
int fingerprintFile(TextFile& source, const Text& path, std::uint64_t& value, long long& size,
                    long long limit = -1);
// The same, the file then kept open in kept (unless it could not be read),
// to be read again through its handle (copyHandleBytes).
int fingerprintFileKept(TextFile& source, const Text& path, std::uint64_t& value, long long& size,
                        KeptFile& kept);
