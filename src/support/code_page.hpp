// Code page 437, the character set of the reports, as UTF-8.
#pragma once

// Writes the UTF-8 form of one code page 437 byte into out (1 to 3 bytes)
// and returns its length. Bytes below 128 stay as they are.
int cp437ToUtf8(unsigned char c, char (&out)[3]);

// The Unicode code point of one code page 437 byte; bytes below 128 are
// their own.
unsigned cp437CodePoint(unsigned char c);

// Converts code page 437 text to UTF-8 as the published files show it:
// control bytes (below 32, and 127) as "?". Writes at most capacity bytes,
// whole characters only, and returns how many.
int toShownUtf8(const char* bytes, int count, char* out, int capacity);

// The other way: UTF-8 as the published files show it back to code page
// 437, each character that the code page lacks (or a broken sequence) as
// "?". Writes at most capacity bytes and returns how many.
int fromShownUtf8(const char* bytes, int count, char* out, int capacity);
