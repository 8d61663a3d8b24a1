#pragma once
// A challenge game on the sim over a deck in fresh work files, played by a test player that
// reads the screen: it finds the card asked and the line of its own answer, and answers right,
// wrong, lets the time run out or leaves, question by question.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editions/desktop/desktop_edition.h"
#include "games/answer_keys.h"
#include "games/challenge_game.h"
#include "platform/screen/screen.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "run/edition.h"
#include "tests/games/answer_slot.h"
#include "tests/study/drill_scene.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_text.h"
#include "tests/support/work_deck.h"

namespace vantro::test {

// What the player does at a question: the right answer at once, or in the last second of the
// time limit (the rank read off the panel), a wrong key, nothing, or ESC.
enum class Move { right, late, wrong, wait, leave };

class ChallengeScene {
 public:
  explicit ChallengeScene(const Edition& edition = desktop_edition(), int cards = 10,
                          int hp100_mode = 0)
      : drill_(edition, quick_options(300)), sim(drill_.sim), ctx(drill_.ctx) {
    ctx.settings.hp100_mode = static_cast<std::int16_t>(hp100_mode);
    ctx.settings.start_time = sim.calendar_seconds();
    drill_.write_deck(plain_deck(cards));
    sim.set_player([this](SimMachine&) { play(); });
  }

  // The moves for questions 1, 2, ...; after the last one the player leaves with ESC.
  std::vector<Move> moves;
  // The name typed when the table asks for one (CP932), RET after it; nothing: ESC.
  std::optional<std::string> name;

  // Rank A to J by its letter, then the start: '1' from the first card, '2' from the resume
  // position, '\r' shuffled first. The desktop's pages take a key each.
  void run(char rank = 'a', char start = '1') {
    const bool paged = ctx.edition.games->paged_screens;
    sim.type(paged ? std::string("  ") + rank : std::string(1, rank));
    sim.type(paged ? std::string(" ") + start : std::string(1, start));
    challenge_game(ctx, drill_.n);
  }

  HeaderRecord header_at(int position) const { return deck_headers(ctx)[position]; }
  std::string row(int r) const { return sim.screen().row_text(r); }
  int printed(std::string_view utf8) const { return drill_.printed(utf8); }
  int questions_asked() const { return asked_; }
  // The screen as it stood when each question waited for its answer.
  std::vector<std::string> question_screens;

 private:
  void press(int key) { sim.press_at(sim.elapsed(), key); }

  void play() {
    // Nothing new on the screen since the last look: nothing new to do.
    if (sim.console_writes() == writes_seen_) return;
    writes_seen_ = sim.console_writes();
    const Screen& screen = sim.screen();
    if (contains(screen.row_text(6), "Hit any key !")) return press(' ');
    const std::string dump = screen.dump();
    if (contains(dump, "何かキーを押してください") || contains(dump, "何かキーを押して下さい")) {
      return press(' ');
    }
    if (contains(screen.row_text(10), "【 あなたの名前を登録します 】")) {
      if (!name) return press(key::esc);
      sim.type_at(sim.elapsed(), *name + "\r");
      return;
    }
    if (!contains(screen.row_text(11), "○") || answered_) {
      if (!contains(screen.row_text(11), "○")) answered_ = false;
      return;
    }
    // A question waits for its answer.
    answered_ = true;
    question_screens.push_back(screen.dump());
    const Move move = asked_ < static_cast<int>(moves.size()) ? moves[asked_] : Move::leave;
    ++asked_;
    if (move == Move::wait) return;
    if (move == Move::leave) return press(key::esc);
    const int slot = own_slot(screen);
    const AnswerLayout& layout = answer_layout(ctx);
    const int key_slot = move == Move::wrong ? (slot + 1) % 5 : slot;
    const int key = layout.keys[static_cast<std::size_t>(key_slot)];
    if (move == Move::late) {
      const std::string rank_row = screen.row_text(3);
      const std::size_t at = rank_row.find("【   ") + std::string("【   ").size();
      const int time_limit = 75 - rank_row[at];
      sim.press_at(sim.elapsed() + time_limit - 1, key);
      return;
    }
    press(key);
  }

  static int own_slot(const Screen& screen) { return answer_slot(screen).value_or(-1); }

  DrillScene drill_;

 public:
  SimMachine& sim;
  Context& ctx;

 private:
  int asked_ = 0;
  bool answered_ = false;
  int writes_seen_ = -1;
};

}  // namespace vantro::test
