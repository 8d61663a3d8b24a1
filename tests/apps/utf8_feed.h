#pragma once
// What the pseudo-terminal gives, handed to libvterm in whole UTF-8 characters.
//
// A read of the pseudo-terminal ends wherever the kernel's buffer did, in the middle of a
// character too, more often the busier the machine. libvterm 0.1 (Debian's) decodes the text of
// each write on its own: a character cut between two writes shows as U+FFFD, and the half it
// keeps puts another U+FFFD before the next text it is given, shifting that text by a column.
// The program's frames are whole; only their reading was cut.

#include <vterm.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vantro::test {

// The length of `bytes` up to the end of its last whole UTF-8 character: the first bytes of a
// character whose last ones have not come yet are left out.
inline std::size_t whole_utf8_length(std::string_view bytes) {
  const std::size_t size = bytes.size();
  // A character is at most four bytes: its lead byte is among the last four.
  for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

class Utf8Feed {
 public:
  explicit Utf8Feed(VTerm* vterm) : vterm_(vterm) {}

  void write(std::string_view bytes) {
    pending_.append(bytes);
    const std::size_t whole = whole_utf8_length(pending_);
    if (whole > 0) vterm_input_write(vterm_, pending_.data(), whole);
    pending_.erase(0, whole);
  }

 private:
  VTerm* vterm_;
  std::string pending_;
};

}  // namespace vantro::test
