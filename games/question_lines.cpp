#include "games/question_lines.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/sound_effects.h"
#include "console/speech.h"
#include "console/text.h"
#include "games/choices.h"
#include "games/countdown.h"
#include "games/game_tables.h"
#include "records/records.h"
#include "run/context.h"
#include "study/centring_indent.h"

namespace vantro {

namespace {
constexpr int kQuestionRow = 5;
constexpr int kFirstChoiceRow = 6;
constexpr int kCountdownRow = 11;
constexpr int kCorrectRow = 12;

constexpr std::string_view kCorrect = "＜＜　正解! ＞＞";

// The pauses after an answer, on the BIOS tick counter of the IBM type, and in whole seconds
// of the calendar clock on the others.
constexpr double kPauseAfterCorrectMs = 500;
constexpr double kPauseAfterMissMs = 2000;
constexpr int kPauseAfterCorrectSeconds = 1;
constexpr int kPauseAfterMissSeconds = 2;

void clear_row(Console& console, int row) {
  console.locate(row, 1);
  console.clear_to_eol();
}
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

void show_answer(Context& ctx, const std::array<std::uint16_t, 5>& permutation, int q, bool correct,
                 PauseFrom from, std::string_view english) {
  Console& console = ctx.console;
  for (int entry = 4; entry >= 1; --entry) {
    clear_row(console, permutation[static_cast<std::size_t>(entry)] + kFirstChoiceRow);
  }
  clear_row(console, kCountdownRow);
  // The answer has been given, so the word neither gives it away nor eats into the time limit.
  say_english(console, english);

  std::int64_t mark = ctx.machine.calendar_seconds();
  if (correct) {
    clear_row(console, kCorrectRow);
    centring_indent(console, q);
    console.print(sjis(kCorrect));
    console.wait_seconds(1);
  }
  if (ctx.settings.ibm_video_flag) {
    tick_wait(console, correct ? kPauseAfterCorrectMs : kPauseAfterMissMs);
  } else {
    if (from == PauseFrom::notice) mark = ctx.machine.calendar_seconds();
    ctx.machine.idle_until(mark + (correct ? kPauseAfterCorrectSeconds : kPauseAfterMissSeconds));
  }

  clear_row(console, permutation[0] + kFirstChoiceRow);
  if (correct) clear_row(console, kCorrectRow);
  stop_saying(console);
}

}  // namespace vantro
