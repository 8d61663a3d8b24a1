#pragma once
// One run of the study drill over the open work files: card by card from the resume position
// until ESC while an answer is shown.

#include <cstdint>
#include <optional>

#include "cards/record_file.h"
#include "cards/records.h"

namespace vantro {

struct Context;

// How the user left a card.
enum class CardResult { end, next, previous };

enum class Phase { question, answer };

class Drill {
 public:
  // Opens the header work file for writing and the text work file for reading.
  Drill(Context& ctx, int n, bool j_direction);

  // Drills until ESC; then the resume position holds the position the drill stopped at.
  void run();

 private:
  void show_card();
  void question_phase();
  void automatic_question_phase();
  CardResult answer_phase();
  std::optional<CardResult> answer_key(int key);
  CardResult mastered();
  void mark();
  void pause(Phase phase);
  void leave_card(CardResult result);

  bool mouse() const;
  bool manual() const;
  bool interval_passed() const;
  void wait_buttons_released();

  Context& ctx_;
  int n_;
  bool j_direction_;
  RecordFile header_file_;
  RecordFile text_file_;
  // The current card, kept across cards as one buffer: a short read leaves it as it was.
  HeaderRecord header_;
  TextRecord text_;
  int position_ = 0;       // deck position of the card to show next
  int card_position_ = 0;  // where the shown card was read, and is written back
  std::uint16_t review_count_read_ = 0;
  std::uint8_t level_ = 0;
  bool level_set_ = false;
  bool mark_shown_ = false;
  std::int64_t phase_start_ = 0;
};

}  // namespace vantro
