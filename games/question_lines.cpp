#include "games/question_lines.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/text.h"
#include "games/choices.h"
#include "games/countdown.h"
#include "games/game_tables.h"
#include "records/records.h"
#include "study/centring_indent.h"

namespace vantro {

namespace {
constexpr int kQuestionRow = 5;
constexpr int kFirstChoiceRow = 6;
}  // namespace

int question_width(const TextRecord& own) {
  return static_cast<int>(item_text(own.item2).size() + item_text(own.item1).size() + 10);
}

void show_question(Console& console, const Choices& choices, const AnswerLayout& layout,
                   int seconds) {
  const TextRecord& own = choices.own;
  const std::string_view item1 = item_text(own.item1);
  const std::string_view item2 = item_text(own.item2);
  const int q = question_width(own);

  console.locate(kQuestionRow, 1);
  console.clear_to_eol();
  centring_indent(console, q);
  console.printf(sjis("【 %s 】"), std::string(item2).c_str());
  if (!item1.empty()) console.printf(sjis("[ %s ]"), std::string(item1).c_str());

  // Long choices are centred by their own width.
  const int longest = static_cast<int>(choices.longest);
  const int w = longest + 6 >= q / 2 + 40 ? longest + 6 : q;
  console.locate(kFirstChoiceRow, 1);
  for (std::size_t slot = 0; slot < 5; ++slot) {
    console.clear_to_eol();
    centring_indent(console, w);
    console.printf(sjis(layout.labels[slot]), choices.texts[slot].c_str());
  }
  draw_countdown(console, q, seconds);
}

}  // namespace vantro
