#pragma once
// The key strings of the running terminal, read from its compiled terminfo description.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/terminal/key_table.h"

namespace vantro {

// A key string capability: its terminfo name, its position among the string capabilities of the
// compiled format, and the key it gives.
struct TerminfoKey {
  std::string_view name;
  int index;
  DosKey key;
};

// Every capability the program reads for keys.
std::span<const TerminfoKey> terminfo_key_capabilities();

// The string capabilities of a compiled terminfo entry (legacy or 32-bit format), by position.
class TerminfoStrings {
 public:
  // Nothing for a malformed entry; the view is of `compiled`, which must outlive it.
  static std::optional<TerminfoStrings> parse(std::string_view compiled);
  // The string at `index`; nothing when the entry lacks it or its offset leads nowhere.
  std::optional<std::string_view> at(int index) const;

 private:
  std::string_view offsets_;
  std::string_view table_;
};

// The key strings a compiled terminfo entry (legacy or 32-bit format) holds for the keys the
// program knows; only strings that start with ESC are kept. Nothing for a malformed entry.
std::vector<KeySequence> parse_terminfo_keys(std::string_view compiled);

// The folders searched for descriptions, in order: TERMINFO, ~/.terminfo, TERMINFO_DIRS and
// the system folders. Plain strings: this runs at every start, and a path splits itself up.
std::vector<std::string> terminfo_directories();

// The compiled description of `term` in `directories`; nothing for a name that could step out
// of them (a "/" or a leading ".") or when none is found.
std::optional<std::string> read_terminfo(std::string_view term,
                                         const std::vector<std::string>& directories);

// The key strings of the terminal TERM names; empty when it has no readable description.
std::vector<KeySequence> terminal_key_sequences();

}  // namespace vantro
