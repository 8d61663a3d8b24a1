#pragma once
// The rank screen both games open with: ranks A to J (time limits 10 to 1 seconds), over two
// pages and a rules page with U to show them again on the desktop, or one page on the palmtop.
// Each game brings its own texts.

#include <optional>
#include <span>
#include <string_view>

namespace vantro {

struct Context;

// UTF-8 lines, each printed with a line feed after it.
struct RankScreenTexts {
  std::string_view title;
  std::string_view heading;
  std::span<const std::string_view> ranks;        // A to J, ten lines
  std::span<const std::string_view> after_ranks;  // the ESC line, and an empty line if any
  std::span<const std::string_view> rules;
  std::string_view prompt;  // before the choice on the desktop
};

// The time limit of the rank chosen; nothing on ESC (the screen then cleared).
std::optional<int> choose_rank(Context& ctx, const RankScreenTexts& texts);

}  // namespace vantro
