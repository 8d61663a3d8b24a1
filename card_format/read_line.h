#pragma once
// The line reader every text file of the program is read with.

#include <cstdio>
#include <string>
#include <string_view>

namespace vantro {

// Bytes read into memory, as the stream read_line reads from.
class MemoryStream {
 public:
  explicit MemoryStream(std::string_view bytes);
  ~MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  std::FILE* get() const { return stream_; }

 private:
  std::string bytes_;
  std::FILE* stream_ = nullptr;
};

// Reads one line into buffer (size bytes, at most size - 2 of text, NUL-terminated),
// keeping the two bytes of a Shift-JIS character together and dropping control characters.
// CR LF reads as one line feed, as in a file read in text mode.
// Returns the bytes stored + 1, or 0 at the end of the stream with nothing stored.
int read_line(char* buffer, int size, std::FILE* stream);

// Reads the physical line of `bytes` that starts at `at` whole, however long, by the same
// rules, except that a line feed always ends the line (a lead byte before it is dropped), and
// so do CR LF and a CR that no line feed follows (a lead byte before either is dropped too):
// lines are never cut or joined, and a file reads the same with either ending. `at` moves past the
// line. False at the end of the bytes with nothing read.
bool read_whole_line(std::string_view bytes, std::size_t& at, std::string& line);

}  // namespace vantro
