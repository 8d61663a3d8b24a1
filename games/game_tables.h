#pragma once
// What the games show and read differently in the two editions and the HP100 modes: the answer
// keys with their choice labels, and the forms of the challenge game's two opening screens.

#include <array>
#include <span>
#include <string_view>

namespace vantro {

// The five keys that pick choices 1 to 5, as read_key returns them (DEL is 256 + 0x53), and
// the formats of the five choice lines (UTF-8, each with one %s and a line feed).
struct AnswerLayout {
  std::array<int, 5> keys;
  std::array<std::string_view, 5> labels;
};

// The question range screen's first two options in one HP100 mode: their lines (UTF-8) and
// their keys as get_key returns them; kDelKey stands for DEL (0 and then 0x53).
struct RangeOptions {
  std::string_view first_line;
  std::string_view continue_line;
  int first_key;
  int continue_key;
};

inline constexpr int kDelKey = -1;

struct GameTables {
  // Indexed by HP100 mode; a mode beyond it uses entry 0.
  std::span<const AnswerLayout> answer_layouts;
  std::span<const RangeOptions> range_options;
  // The desktop's opening screens run over pages with the rules and take U to show them again;
  // the palmtop's are one page each.
  bool paged_screens = false;
};

}  // namespace vantro
