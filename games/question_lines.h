#pragma once
// Rows 5 to 12 of a game's question, the same in both games: the card asked, its five choices
// and the countdown, and after the answer what is left of them and the notice of a correct one.

#include <array>
#include <cstdint>
#include <string_view>

namespace vantro {

class Console;
struct AnswerLayout;
struct Choices;
struct Context;
struct TextRecord;

// The byte width a question is centred by: item 2 and item 1 with their brackets, which count
// even when item 1 is empty (unlike the drill).
int question_width(const TextRecord& own);

// Shows the question, the choices labelled as `layout` says, and a countdown of `seconds`,
// leaving the cursor on its first mark.
void show_question(Console& console, const Choices& choices, const AnswerLayout& layout,
                   int seconds);

// What the pause after an answer counts from on a machine that keeps time by the calendar
// clock: the answer (the challenge game), or the end of the second the notice of a correct
// answer shows (the diagnosis game), which makes its pause after a correct answer a second
// longer. The IBM type pauses by its tick counter after the notice in both.
enum class PauseFrom { answer, notice };

// After an answer: the wrong choices and the countdown go, the correct choice `english` is
// said while it stays, a correct answer is told for a second under them, the pause follows
// (shorter after a correct answer), and then the correct choice, its word and the notice go as
// well, leaving the question. `permutation` is the question's: the choice in slot
// permutation[0] is the correct one; q is the question's width.
void show_answer(Context& ctx, const std::array<std::uint16_t, 5>& permutation, int q, bool correct,
                 PauseFrom from, std::string_view english);

}  // namespace vantro
