#pragma once

#include <string_view>

namespace vantro {

// The line a card-store screen prints before it waits for the user to read what it says.
inline constexpr std::string_view kConfirmPrompt =
    "    *--------         確認したら、何かキーを押して下さい。        -------*";

}  // namespace vantro
