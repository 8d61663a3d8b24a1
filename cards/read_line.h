#pragma once
// The line reader every text file of the program is read with.

#include <cstdio>
#include <string>

namespace vantro {

// Reads one line into buffer (size bytes, at most size - 2 of text, NUL-terminated),
// keeping the two bytes of a Shift-JIS character together and dropping control characters.
// Returns the bytes stored + 1, or 0 at the end of the stream with nothing stored.
int read_line(char* buffer, int size, std::FILE* stream);

// Reads one physical line whole, however long, by the same rules, except that a line feed
// always ends the line (a lead byte before it is dropped), so lines are never cut or joined.
// False at the end of the stream with nothing read.
bool read_whole_line(std::FILE* stream, std::string& line);

}  // namespace vantro
