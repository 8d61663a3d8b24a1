#pragma once
// Rows 5 to 11 of a game's question, the same in both games: the card asked, its five choices
// and the countdown.

namespace vantro {

class Console;
struct AnswerLayout;
struct Choices;
struct TextRecord;

// The byte width a question is centred by: item 2 and item 1 with their brackets, which count
// even when item 1 is empty (unlike the drill).
int question_width(const TextRecord& own);

// Shows the question, the choices labelled as `layout` says, and a countdown of `seconds`,
// leaving the cursor on its first mark.
void show_question(Console& console, const Choices& choices, const AnswerLayout& layout,
                   int seconds);

}  // namespace vantro
