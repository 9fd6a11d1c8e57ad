// Code page 437, the character set of the reports, as UTF-8.
#pragma once

// Writes the UTF-8 form of one code page 437 byte into out (1 to 3 bytes)
// and returns its length. Bytes below 128 stay as they are.
int cp437ToUtf8(unsigned char c, char (&out)[3]);
