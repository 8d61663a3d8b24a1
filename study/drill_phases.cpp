#include <array>

#include "console/console.h"
#include "console/mouse.h"
#include "console/text.h"
#include "run/context.h"
#include "study/drill.h"
#include "study/interval_rules.h"

namespace vantro {

namespace {

enum class AnswerAction { grade, mastered, next, previous, mark, end, pause };

struct AnswerKey {
  int key;
  AnswerAction action;
};

// What each key does while the answer is shown; + - * are the interval keys, all else is
// ignored.
constexpr std::array kAnswerKeys{
    AnswerKey{'1', AnswerAction::grade},           AnswerKey{'2', AnswerAction::grade},
    AnswerKey{'3', AnswerAction::grade},           AnswerKey{'4', AnswerAction::grade},
    AnswerKey{'5', AnswerAction::grade},           AnswerKey{'6', AnswerAction::grade},
    AnswerKey{key::space, AnswerAction::mastered}, AnswerKey{key::ret, AnswerAction::next},
    AnswerKey{key::bs, AnswerAction::previous},    AnswerKey{key::tab, AnswerAction::mark},
    AnswerKey{key::esc, AnswerAction::end},        AnswerKey{'P', AnswerAction::pause},
    AnswerKey{'p', AnswerAction::pause},
};

constexpr std::string_view kMastered =
    "                  完全に暗記済み（ LEVEL 6 ）として処理します!             ";
constexpr std::string_view kMarkedNotice = "                            <<<<  Marked ! >>>>\n";

}  // namespace

// Only the desktop edition's mouse option sets the flag.
bool Drill::mouse() const { return ctx_.settings.mouse_flag; }

bool Drill::manual() const { return ctx_.settings.flip_interval <= 0; }

bool Drill::interval_passed() const {
  return ctx_.machine.calendar_seconds() - phase_start_ >= ctx_.settings.flip_interval;
}

// The drill shows no clock: until the flip is due nothing on its screen changes by itself.
void Drill::flip_due() const {
  ctx_.machine.change_due_at(phase_start_ + ctx_.settings.flip_interval);
}

void Drill::wait_buttons_released() {
  if (!mouse()) return;
  while (left_button_down(ctx_.console)) ctx_.machine.idle();
  while (right_button_down(ctx_.console)) ctx_.machine.idle();
}

void Drill::question_phase() {
  // The J direction starts its clock before the buttons are released, the E direction after.
  if (j_direction_) {
    phase_start_ = ctx_.machine.calendar_seconds();
    wait_buttons_released();
  } else {
    wait_buttons_released();
    phase_start_ = ctx_.machine.calendar_seconds();
  }
  shown_at_ = phase_start_;
  if (!manual()) {
    automatic_question_phase();
    return;
  }
  // Flipping by key: any key reveals the answer; the answer phase discards it unread.
  ctx_.console.flush_keys();
  while (!ctx_.console.key_waiting()) {
    if (mouse() && (right_button_down(ctx_.console) || left_button_down(ctx_.console))) return;
    ctx_.machine.idle();
  }
}

void Drill::automatic_question_phase() {
  for (;;) {
    if (interval_passed()) return;
    flip_due();
    const bool key_came = ctx_.console.key_waiting() != 0;
    if (key_came) {
      const int key = ctx_.console.read_key();
      if (key == key::esc || key == key::bs || key == key::space) return;
      if (key == 'P' || key == 'p') {
        pause(Phase::question);
      } else {
        apply_interval_key(ctx_, key);
      }
    }
    if (mouse() && (left_button_down(ctx_.console) || right_button_down(ctx_.console))) return;
    if (!key_came) ctx_.machine.idle();
  }
}

CardResult Drill::answer_phase() {
  phase_start_ = ctx_.machine.calendar_seconds();
  ctx_.console.flush_keys();
  // In automatic mode a button still held from the question acts at once.
  if (manual()) wait_buttons_released();
  for (;;) {
    if (!manual()) {
      if (interval_passed()) return CardResult::next;
      flip_due();
    }
    if (mouse()) {
      if (right_button_down(ctx_.console))
        return manual() ? CardResult::next : CardResult::previous;
      if (left_button_down(ctx_.console)) return mastered();
    }
    if (!ctx_.console.key_waiting()) {
      ctx_.machine.idle();
      continue;
    }
    if (const std::optional<CardResult> result = answer_key(ctx_.console.read_key())) {
      return *result;
    }
  }
}

std::optional<CardResult> Drill::answer_key(int key) {
  for (const AnswerKey& entry : kAnswerKeys) {
    if (entry.key != key) continue;
    switch (entry.action) {
      case AnswerAction::grade:
        level_ = static_cast<std::uint8_t>(key - '0');
        level_set_ = true;
        return CardResult::next;
      case AnswerAction::mastered:
        return mastered();
      case AnswerAction::next:
        return CardResult::next;
      case AnswerAction::previous:
        return CardResult::previous;
      case AnswerAction::mark:
        mark();
        return std::nullopt;
      case AnswerAction::end:
        return CardResult::end;
      case AnswerAction::pause:
        pause(Phase::answer);
        return std::nullopt;
    }
  }
  apply_interval_key(ctx_, key);
  return std::nullopt;
}

CardResult Drill::mastered() {
  level_ = 6;
  ctx_.console.locate(7, 1);
  ctx_.console.clear_to_eol();
  ctx_.console.print(sjis(kMastered));
  ctx_.console.wait_seconds(1);
  return CardResult::next;
}

void Drill::mark() {
  header_.marker = kMarked;
  if (!mark_shown_) {
    ctx_.console.locate(9, 1);
    ctx_.console.print(sjis(kMarkedNotice));
  }
  mark_shown_ = true;
  ctx_.console.wait_seconds(1);
  ctx_.console.locate(9, 1);
  ctx_.console.clear_to_eol();
}

}  // namespace vantro
