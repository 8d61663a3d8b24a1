#pragma once
// A one-line editor for Shift-JIS text, used for the name of a new high score.

#include <string>
#include <string_view>

namespace vantro {

class Console;

inline constexpr int kNameEntered = 2;    // ended with RET: the buffer holds the text
inline constexpr int kNameAbandoned = 0;  // ended with ESC: the buffer is empty

// Edits a text of at most `limit` bytes whose first byte stands at `row`, `column`, starting
// from `initial_text` (not printed). Two-byte characters are kept whole: one that does not fit
// is dropped. Returns kNameEntered or kNameAbandoned.
int name_editor(Console& console, int limit, std::string& buffer, int column, int row,
                std::string_view initial_text);

}  // namespace vantro
