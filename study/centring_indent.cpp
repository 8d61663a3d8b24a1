#include "study/centring_indent.h"

#include <string>
#include <string_view>

#include "console/console.h"

namespace vantro {

void centring_indent(Console& console, int w) {
  // Enough for any indent of an 80-column line, printed from one place on every card.
  static constexpr std::string_view kBlanks = "                                       ";
  const int blanks = (78 - w) / 2;
  if (blanks <= 0) return;
  const auto count = static_cast<std::size_t>(blanks);
  if (count <= kBlanks.size()) {
    console.print(kBlanks.substr(0, count));
  } else {
    console.print(std::string(count, ' '));
  }
}

}  // namespace vantro
