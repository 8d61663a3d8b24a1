#pragma once
// Which of a question screen's five answer lines shows the asked card's own item 3.

#include <optional>
#include <string>

#include "platform/screen/screen.h"
#include "tests/support/screen_text.h"

namespace vantro::test {

// The slot (0 to 4) of the line that shows "a" and the number of the question's "q", if any.
inline std::optional<int> answer_slot(const Screen& screen) {
  const std::string question = screen.row_text(5);
  const std::size_t at = question.find("【 q");
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + std::string("【 q").size();
  const std::string number = question.substr(from, question.find(' ', from) - from);
  for (int slot = 0; slot < 5; ++slot) {
    if (contains(screen.row_text(6 + slot), "【 a" + number + " 】")) return slot;
  }
  return std::nullopt;
}

}  // namespace vantro::test
