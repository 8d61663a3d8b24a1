#pragma once
// One run of the study drill over the open work files: card by card from the resume position
// until ESC while an answer is shown.

#include <cstdint>
#include <optional>

#include "records/records.h"

namespace vantro {

struct Context;
struct FileStatus;

// How the user left a card.
enum class CardResult { end, next, previous };

enum class Phase { question, answer };

class Drill {
 public:
  Drill(Context& ctx, int n, bool j_direction);

  // Drills until ESC, or until a work file fails (the user is told); then the resume
  // position holds the position the drill stopped at.
  void run();

 private:
  // False when the card could not be read or written back: the user has been told.
  bool show_card();
  bool write_back();
  void log_answer(CardResult result, std::int64_t now);
  void flush_log();
  void report(const FileStatus& status);
  void question_phase();
  void automatic_question_phase();
  CardResult answer_phase();
  std::optional<CardResult> answer_key(int key);
  CardResult mastered();
  void mark();
  void pause(Phase phase);
  bool leave_card(CardResult result);

  bool mouse() const;
  bool manual() const;
  bool interval_passed() const;
  void flip_due() const;
  void wait_buttons_released();

  Context& ctx_;
  int n_;
  bool j_direction_;
  // The current card, kept across cards as one buffer: a short read leaves it as it was.
  HeaderRecord header_;
  HeaderRecord header_read_;  // the card as it was shown, for the review log
  TextRecord text_;
  int position_ = 0;       // deck position of the card to show next
  int card_position_ = 0;  // where the shown card was read, and is written back
  std::uint16_t review_count_read_ = 0;
  std::uint8_t level_ = 0;
  bool level_set_ = false;
  bool mark_shown_ = false;
  std::int64_t phase_start_ = 0;
  std::int64_t shown_at_ = 0;  // when the question phase began
};

}  // namespace vantro
