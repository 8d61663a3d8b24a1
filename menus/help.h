#pragma once
// The help screens: a fixed guide of screens shown one after another, each filled from the top
// down in blocks with a key wait after each block.

#include <span>

#include "console/text.h"

namespace vantro {

struct Context;

// One screen of the guide. Every block but the last ends in the continuation prompt, the last
// one in the closing prompt; each prompt waits for a key.
struct HelpScreen {
  Text star_line;
  Text section_title;  // printed, with its own leading blanks, under the star line
  std::span<const std::span<const Text>> blocks;
};

struct HelpText {
  std::span<const HelpScreen> screens;
};

inline constexpr Text kHelpContinuePrompt{"+++++++++++ 次を表示します。[RET]を押して下さい。"};
inline constexpr Text kHelpClosingPrompt{"　　　　　　　　　　　　　<　何かキーを押して下さい。>"};

// Shows every screen of the edition's help in order and returns after the last key; an
// edition without help returns at once.
void show_help(Context& ctx);

}  // namespace vantro
