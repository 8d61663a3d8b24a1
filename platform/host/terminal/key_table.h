#pragma once
// The key strings terminals send for the keys the program knows, and the DOS codes they give.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scan_codes.h"

namespace vantro {

// A DOS key: a plain byte, or an extended key (0 followed by its scan code).
struct DosKey {
  std::uint8_t code = 0;
  bool extended = false;

  // The bytes the keyboard service hands out for it.
  std::string bytes() const;
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

struct KeySequence {
  std::string bytes;
  DosKey key;
};

// How a table of fixed key strings sees the start of the input.
struct TableMatch {
  std::optional<KeySequence> longest;  // the longest entry the input starts with
  bool more_possible = false;          // the input is a proper prefix of some longer entry
};

class KeyTable {
 public:
  // The fixed strings of the xterm, VT, linux console and rxvt families.
  KeyTable();
  // Adds strings (those of the running terminal's description); the built-in ones stay.
  void add(std::vector<KeySequence> sequences);
  TableMatch match(std::string_view input) const;

 private:
  std::vector<KeySequence> sequences_;
};

// The key of "ESC [ <number> ~" (and rxvt's "$", "^", "@" endings), by its first number.
std::optional<DosKey> tilde_key(int number);
// The key of a CSI or SS3 sequence ending in `final` ("ESC [ A", "ESC [ 1 ; 5 A", "ESC O P").
std::optional<DosKey> final_key(char final, bool ss3);

}  // namespace vantro
