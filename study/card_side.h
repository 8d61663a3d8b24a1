#pragma once
// The two sides of a card as the drill shows them, centred on the current row.

namespace vantro {

class Console;
struct TextRecord;

// Item 2 in 【 】 with item 1 beside it in [ ] (left out when item 1 is empty).
void show_item2_side(Console& console, const TextRecord& text);
// Item 3 in 【 】.
void show_item3_side(Console& console, const TextRecord& text);

}  // namespace vantro
