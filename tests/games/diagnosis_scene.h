#pragma once
// A diagnosis game on the sim over a deck in fresh work files, played by a test player that
// reads the screen: it finds the card asked and the line of its own answer, and answers right
// or wrong a given number of seconds after the question appeared, picks a given line, lets the
// time run out, pauses, or leaves; it records the result pages and turns them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editions/desktop/desktop_edition.h"
#include "games/answer_keys.h"
#include "games/diagnosis_game.h"
#include "platform/screen/screen.h"
#include "platform/sim/sim_machine.h"
#include "records/records.h"
#include "run/context.h"
#include "run/edition.h"
#include "tests/games/answer_slot.h"
#include "tests/study/drill_scene.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_text.h"
#include "tests/support/work_deck.h"

namespace vantro::test {

// What the player does at one question.
struct DiagnosisMove {
  enum class Kind { right, wrong, pick, wait, pause, leave };
  Kind kind = Kind::leave;
  int seconds = 0;  // right, wrong, pick: after the question appeared; pause: after R
  int slot = 0;     // pick: the line pressed, 0..4
};

inline DiagnosisMove right_after(int seconds) { return {DiagnosisMove::Kind::right, seconds}; }
inline DiagnosisMove wrong_after(int seconds) { return {DiagnosisMove::Kind::wrong, seconds}; }
inline DiagnosisMove pick(int slot) { return {DiagnosisMove::Kind::pick, 0, slot}; }
inline DiagnosisMove time_out() { return {DiagnosisMove::Kind::wait}; }
// P a second in, the right key during the pause (which must do nothing), R twenty seconds in,
// and the right answer `seconds` after R.
inline DiagnosisMove pause_then_right(int seconds) { return {DiagnosisMove::Kind::pause, seconds}; }
inline DiagnosisMove leave() { return {DiagnosisMove::Kind::leave}; }

// Seconds into the question at which the pause move presses P and R.
inline constexpr int kPauseAt = 1;
inline constexpr int kResumeAt = 20;

class DiagnosisScene {
 public:
  // `order` gives the card number at each deck position; empty: registration order.
  explicit DiagnosisScene(const Edition& edition = desktop_edition(),
                          std::vector<DeckCard> cards = plain_deck(10), int hp100_mode = 0,
                          std::vector<int> order = {})
      : drill_(edition, quick_options(300)), sim(drill_.sim), ctx(drill_.ctx) {
    ctx.settings.hp100_mode = static_cast<std::int16_t>(hp100_mode);
    ctx.settings.start_time = sim.calendar_seconds();
    install(cards, order);
    sim.set_player([this](SimMachine&) { play(); });
  }

  // The moves for questions 1, 2, ...; after the last one the player leaves with ESC.
  std::vector<DiagnosisMove> moves;
  // Called as question `index` (0, 1, ...) appears, before its move.
  std::function<void(int index)> on_question;

  // Rank A to J by its letter; the desktop's two pages take a key each first.
  void run(char rank = 'a') {
    sim.type(ctx.edition.games->paged_screens ? std::string("  ") + rank : std::string(1, rank));
    diagnosis_game(ctx, n);
  }

  HeaderRecord header_at(int position) const { return deck_headers(ctx)[position]; }
  std::string row(int r) const { return sim.screen().row_text(r); }
  int printed(std::string_view utf8) const { return drill_.printed(utf8); }
  int questions_asked() const { return asked_; }

  // The screen as it stood when each question waited for its answer.
  std::vector<std::string> question_screens;
  // Row 11 as the answer came after a pause.
  std::string countdown_after_pause;
  // The screens that waited for a key after the questions: the result (and, on the desktop,
  // the notice), and a failure report.
  std::vector<std::string> result_screens;
  std::vector<std::string> report_screens;

  int n = 0;

 private:
  void install(const std::vector<DeckCard>& cards, std::vector<int> order) {
    if (order.empty()) {
      for (std::size_t i = 0; i < cards.size(); ++i) order.push_back(static_cast<int>(i));
    }
    std::vector<TextRecord> texts;
    for (const DeckCard& card : cards) {
      TextRecord& record = texts.emplace_back();
      set_item(record.item1, card.item1);
      set_item(record.item2, card.item2);
      set_item(record.item3, card.item3);
    }
    std::vector<HeaderRecord> headers;
    for (int card : order) headers.push_back(DrillScene::original(cards, card));
    install_deck(ctx, texts, headers);
    n = static_cast<int>(cards.size());
  }

  template <std::size_t N>
  static void set_item(std::array<char, N>& item, std::string_view text) {
    item.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), item.begin());
  }

  // Presses `key` in the middle of the second `seconds` after `second`, so that the game's
  // whole-second clock reads exactly `seconds` at the press.
  void press_after(double second, int seconds, int key) {
    sim.press_at(second + seconds + 0.5, key);
  }

  void play() {
    // The answer after a pause, with the countdown as it stands then.
    if (answer_after_pause_at_ && sim.elapsed() >= *answer_after_pause_at_) {
      answer_after_pause_at_.reset();
      countdown_after_pause = sim.screen().row_text(11);
      return press(own_key(sim.screen(), 0));
    }
    // Nothing new on the screen since the last look: nothing new to do.
    if (sim.console_writes() == writes_seen_) return;
    writes_seen_ = sim.console_writes();
    const Screen& screen = sim.screen();
    const std::string dump = screen.dump();
    if (contains(dump, "何かキーを押して下さい")) {
      report_screens.push_back(dump);
      return press(' ');
    }
    if (contains(dump, "お疲れさまでした。") || contains(dump, "[RET]を押してください。")) {
      result_screens.push_back(dump);
      return press(' ');
    }
    // The countdown drawn again after R: the paused question goes on.
    if (resuming_ && sim.elapsed() >= resume_at_ && contains(screen.row_text(11), "○")) {
      resuming_ = false;
      answer_after_pause_at_ = std::floor(sim.elapsed()) + resume_seconds_ + 0.5;
      return;
    }
    if (!contains(screen.row_text(11), "○") || answered_) {
      if (!contains(screen.row_text(11), "○")) answered_ = false;
      return;
    }
    // A question waits for its answer; it appeared just after a whole second.
    answered_ = true;
    const double second = std::floor(sim.elapsed());
    EXPECT_LT(sim.elapsed() - second, 0.5) << "a question came late in its second";
    question_screens.push_back(dump);
    const DiagnosisMove move =
        asked_ < static_cast<int>(moves.size()) ? moves[asked_] : DiagnosisMove{};
    if (on_question) on_question(asked_);
    ++asked_;
    const AnswerLayout& layout = answer_layout(ctx);
    switch (move.kind) {
      case DiagnosisMove::Kind::wait:
        return;
      case DiagnosisMove::Kind::leave:
        return press(key::esc);
      case DiagnosisMove::Kind::right:
        return press_after(second, move.seconds, own_key(screen, 0));
      case DiagnosisMove::Kind::wrong:
        return press_after(second, move.seconds, own_key(screen, 1));
      case DiagnosisMove::Kind::pick:
        return press_after(second, 0, layout.keys[static_cast<std::size_t>(move.slot)]);
      case DiagnosisMove::Kind::pause:
        press_after(second, kPauseAt, 'p');
        press_after(second, kPauseAt + 1, own_key(screen, 0));
        press_after(second, kResumeAt, 'r');
        resuming_ = true;
        resume_at_ = second + kResumeAt + 0.5;
        resume_seconds_ = move.seconds;
        return;
    }
  }

  void press(int key) { sim.press_at(sim.elapsed(), key); }

  // The key of the line showing the asked card's own item 3, or of the line `after` it.
  int own_key(const Screen& screen, int after) const {
    const int slot = (own_slot(screen) + after) % 5;
    return answer_layout(ctx).keys[static_cast<std::size_t>(slot)];
  }

  static int own_slot(const Screen& screen) {
    const std::optional<int> slot = answer_slot(screen);
    if (!slot) ADD_FAILURE() << "no line shows the answer\n" << screen.dump();
    return slot.value_or(0);
  }

  DrillScene drill_;

 public:
  SimMachine& sim;
  Context& ctx;

 private:
  int asked_ = 0;
  bool answered_ = false;
  bool resuming_ = false;
  double resume_at_ = 0;
  std::optional<double> answer_after_pause_at_;
  int resume_seconds_ = 0;
  int writes_seen_ = -1;
};

}  // namespace vantro::test
