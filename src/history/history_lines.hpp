// The lines of a CSV file as any CSV reader takes them: ended by CR LF, LF
// or CR, the last one perhaps without its end. The file is read as a
// stream, one block at a time; a line that lies across two blocks is put
// together in a buffer of its own.
#pragma once

#include "io/file/text_file.hpp"

#include <cstdint>

enum class LineEnd : std::uint8_t { crLf, other, none };

// Takes one line (without its end); false to stop the reading there.
using LineTaker = bool (*)(const char* bytes, int length, LineEnd end, void* context);

enum class LinesRead : std::uint8_t { whole, refused, tooLong };

// Hands every line of the file, from where it stands, to take, up to the
// end of the file, a line take refuses, or a line longer than capacity.
// A read failure ends the reading and stays on the file.
LinesRead readCsvLines(TextFile& file, int capacity, LineTaker take, void* context);
