#pragma once
// What an import or a check finds in a file: where, what, and whether it stops the deck.

#include <ostream>
#include <string>
#include <string_view>

namespace vantro::deck {

struct Problem {
  int line = 0;  // of the file, from 1; 0 for the file as a whole
  std::string text;
  // The deck is not written (an import) or not loaded (the drill programs); else a note of what
  // was changed or left out.
  bool refuses = false;
  friend bool operator==(const Problem&, const Problem&) = default;
};

// A problem that stops the deck.
inline Problem refusal(int line, std::string text) { return {line, std::move(text), true}; }

// "no cards" and why: the one refusal of a file that gives no card.
inline std::string no_cards(std::string_view why) { return "no cards" + std::string(why); }

// The problem as a line of the tool's messages: "NAME:LINE: TEXT", the text shown safely.
std::string problem_line(std::string_view name, const Problem& problem);

// For a test's failure message.
inline std::ostream& operator<<(std::ostream& out, const Problem& problem) {
  return out << problem.line << ": " << problem.text;
}

}  // namespace vantro::deck
