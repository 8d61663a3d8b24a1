#include "platform/host/terminal/renderer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/host/terminal/cell_glyph.h"

namespace vantro {
namespace {

constexpr std::string_view kHideCursor = "\033[?25l";
constexpr std::string_view kShowCursor = "\033[?25h";
// Erase two cells without moving the cursor: both halves of a character of unknown width.
constexpr std::string_view kEraseTwoCells = "\033[2X";
constexpr std::string_view kEraseLine = "\033[K";
constexpr std::string_view kEraseScreen = "\033[2J";
constexpr std::string_view kBeginSynchronized = "\033[?2026h";
constexpr std::string_view kEndSynchronized = "\033[?2026l";
// Unchanged cells rewritten rather than jumped over: a cursor move costs six bytes or more.
constexpr int kLongestBridge = 4;
// Changed blank cells at the end of a row worth an erase instead of spaces.
constexpr int kShortestErase = 3;

struct TintSequence {
  Tint tint;
  std::string_view sgr;
};

// A tint is a dark colour of the 256-colour cube (as the sparse dots over black average out,
// and themes redefine only the first 16 colours) with its own white text, so it reads on light
// and dark themes alike; the 16-colour codes before it, and the cube's 135-of-255 levels that
// map back to blue, red and magenta, keep the tint on terminals of 16 colours.
constexpr TintSequence kTintSequences[] = {
    {Tint::none, "\033[0m"},
    {Tint::blue, "\033[97;44;38;5;231;48;5;18m"},
    {Tint::red, "\033[97;41;38;5;231;48;5;88m"},
    {Tint::magenta, "\033[97;45;38;5;231;48;5;90m"},
};

bool is_blank(const Cell& cell) { return cell == Cell{}; }

static_assert(std::has_unique_object_representations_v<Cell>, "rows compare as bytes");

// Whether row `row` is the same in both grids: most rows of a frame are.
bool same_row(const Grid& a, const Grid& b, int row) {
  return std::memcmp(&a.at(row, 1), &b.at(row, 1), sizeof(Cell) * kScreenColumns) == 0;
}

// The grid of a terminal just cleared, its cursor at home: made once, not on every frame.
const Grid& blank_grid() {
  static const Grid blank;
  return blank;
}

bool all_blank(const Grid& grid) {
  return std::memcmp(grid.cells.data(), blank_grid().cells.data(), sizeof grid.cells) == 0;
}

// Two cells side by side as one word: rows are scanned two cells a step.
std::uint64_t two_cells(const Cell* cells) {
  std::uint64_t word = 0;
  std::memcpy(&word, cells, sizeof word);
  return word;
}

static_assert(kScreenColumns % 2 == 0, "a row is a whole number of cell pairs");
// Both halves alike, whichever is the first cell.
constexpr std::uint64_t kTwoBlanks = [] {
  const auto blank = std::bit_cast<std::uint32_t>(Cell{});
  return (std::uint64_t{blank} << 32) | blank;
}();

// The first column from which the row is blank to its end (81 when its last cell is not).
int blank_tail(const Grid& grid, int row) {
  const Cell* cells = &grid.at(row, 1);
  int end = kScreenColumns;  // cells [end, 80) are blank, 0-based
  while (end >= 2 && two_cells(cells + end - 2) == kTwoBlanks) end -= 2;
  while (end >= 1 && is_blank(cells[end - 1])) --end;
  return end + 1;
}

// Writes `n`, a row or a column, in decimal at `at`; the end of what it wrote.
char* put_number(char* at, int n) {
  if (n < 0 || n >= 100) return std::to_chars(at, at + 5, n).ptr;
  if (n >= 10) *at++ = static_cast<char>('0' + n / 10);
  *at++ = static_cast<char>('0' + n % 10);
  return at;
}

// Emits characters of `wanted` while tracking where the terminal's cursor and attributes are.
// The bytes gather in a buffer of its own and reach `out` a few hundred at a time: a frame is
// hundreds of small pieces, and each append to a string costs more than the piece.
class Painter {
 public:
  Painter(std::string& out, const Grid& wanted, int row, int column)
      : out_(out), wanted_(wanted), row_(row), column_(column) {}
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  ~Painter() { flush(); }

  void move_to(int row, int column) {
    if (row_ == row && column_ == column) return;
    if (row_ == row && column_ < column && bridge(column)) return;
    char* at = room(kLongestMove);
    *at++ = '\033';
    *at++ = '[';
    at = put_number(at, row);
    *at++ = ';';
    at = put_number(at, column);
    *at++ = 'H';
    used_ = static_cast<std::size_t>(at - buffer_);
    row_ = row;
    column_ = column;
  }

  void paint(int row, int column) {
    const Cell& cell = wanted_.at(row, column);
    if (cell.kind == CellKind::single && cell.first >= 0x20 && cell.first < 0x7F) {
      // Printable ASCII, most of any screen: one byte, one column, on every terminal.
      move_to(row, column);
      set_tint(cell.tint);
      put(static_cast<char>(cell.first));
      if (++column_ > kScreenColumns) forget_position();
      return;
    }
    const Glyph glyph = cell_glyph(cell, column < kScreenColumns);
    move_to(row, column);
    set_tint(cell.tint);
    if (!glyph.width_certain) put(kEraseTwoCells);
    put(glyph.utf8);
    column_ += glyph.columns;
    // After an uncertain width, or in the last column with its deferred wrap, the terminal's
    // cursor is not known: the next move is always written out.
    if (!glyph.width_certain || column_ > kScreenColumns) forget_position();
  }

  // Blanks the row from `column` to its end.
  void erase_line(int row, int column) {
    move_to(row, column);
    set_tint(Tint::none);
    put(kEraseLine);
  }

  // Blanks the whole screen; the cursor stays where it is.
  void erase_screen() {
    set_tint(Tint::none);
    put(kEraseScreen);
  }

  void set_tint(Tint tint) {
    if (tint == tint_) return;
    put(tint_sequence(tint));
    tint_ = tint;
  }

  // Hands what is gathered to `out`.
  void flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  // "ESC [ row ; column H" with numbers of up to five digits each.
  static constexpr std::size_t kLongestMove = 14;
  // Larger than any one piece a frame is made of (a glyph, a sequence, a cursor move).
  static constexpr std::size_t kBufferBytes = 512;

  // Room for `bytes` more at the end of the buffer, flushed first when it has too little.
  char* room(std::size_t bytes) {
    if (kBufferBytes - used_ < bytes) flush();
    return buffer_ + used_;
  }

  void put(char byte) {
    *room(1) = byte;
    ++used_;
  }

  void put(std::string_view bytes) {
    if (bytes.size() > kBufferBytes) {
      flush();
      out_.append(bytes);
      return;
    }
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    used_ += bytes.size();
  }

  // Instead of a cursor move over a few unchanged cells, writes those cells again.
  bool bridge(int column) {
    if (column - column_ > kLongestBridge) return false;
    for (int c = column_; c < column; ++c) {
      const Cell& cell = wanted_.at(row_, c);
      if (cell.kind != CellKind::single || cell.tint != tint_ || cell.first < 0x20 ||
          cell.first >= 0x7F) {
        return false;
      }
    }
    for (int c = column_; c < column; ++c) put(static_cast<char>(wanted_.at(row_, c).first));
    column_ = column;
    return true;
  }

  void forget_position() { row_ = 0; }

  std::string& out_;
  const Grid& wanted_;
  int row_;  // 0: unknown
  int column_;
  Tint tint_ = Tint::none;
  char buffer_[kBufferBytes];
  std::size_t used_ = 0;
};

// The first and the last column where row `row` differs between the grids (which it does).
std::pair<int, int> changed_span(const Grid& a, const Grid& b, int row) {
  const Cell* x = &a.at(row, 1);
  const Cell* y = &b.at(row, 1);
  int first = 0;  // 0-based
  while (first + 2 <= kScreenColumns && two_cells(x + first) == two_cells(y + first)) first += 2;
  while (x[first] == y[first]) ++first;
  int end = kScreenColumns;  // cells [end, 80) are the same
  while (end >= 2 && two_cells(x + end - 2) == two_cells(y + end - 2)) end -= 2;
  while (x[end - 1] == y[end - 1]) --end;
  return {first + 1, end};
}

// Paints the characters of row `row` that differ; the cells outside the changed span are the
// same in both and are not looked at again.
void paint_row_changes(Painter& painter, const Grid& before, const Grid& wanted, int row) {
  const auto [first, last] = changed_span(before, wanted, row);
  const int tail = blank_tail(wanted, row);
  // From the start of the character that holds the first changed cell.
  int column = first > 1 && wanted.at(row, first).kind == CellKind::trail ? first - 1 : first;
  // 0-based views of the row, looked at a cell or a character at a time.
  const Cell* was = &before.at(row, 1);
  const Cell* is = &wanted.at(row, 1);
  while (column < tail && column <= last) {
    const int k = column - 1;
    const bool wide = is[k].kind == CellKind::lead && column < kScreenColumns;
    if (!(was[k] == is[k]) || (wide && !(was[k + 1] == is[k + 1]))) painter.paint(row, column);
    column += wide ? 2 : 1;
  }
  // The blank end of the row: erased in one go when more than a few cells changed there.
  int first_changed = 0;
  int last_changed = 0;
  for (int c = std::max(tail, first); c <= last; ++c) {
    if (before.at(row, c) == wanted.at(row, c)) continue;
    if (first_changed == 0) first_changed = c;
    last_changed = c;
  }
  if (first_changed == 0) return;
  if (last_changed - first_changed >= kShortestErase) {
    painter.erase_line(row, first_changed);
    return;
  }
  for (int c = first_changed; c <= last_changed; ++c) {
    if (!(before.at(row, c) == wanted.at(row, c))) painter.paint(row, c);
  }
}

constexpr std::uint32_t kEveryRow = (std::uint32_t{1} << kScreenRows) - 1;

// Paints every character of `wanted` that differs from `shown`, then puts the cursor in place;
// gives the rows that may differ between the two.
std::uint32_t paint_changes(std::string& out, const Grid& shown, const Grid& wanted) {
  Painter painter(out, wanted, shown.cursor_row, shown.cursor_column);
  const Grid* before = &shown;
  std::uint32_t changed = 0;
  if (all_blank(wanted) && !all_blank(shown)) {
    painter.erase_screen();
    before = &blank_grid();
    changed = kEveryRow;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    if (same_row(*before, wanted, row)) continue;
    changed |= std::uint32_t{1} << (row - 1);
    paint_row_changes(painter, *before, wanted, row);
  }
  painter.set_tint(Tint::none);
  painter.move_to(wanted.cursor_row, wanted.cursor_column);
  painter.flush();
  return changed;
}

std::uint32_t append_update(std::string& out, const Grid& shown, const Grid& wanted) {
  if (shown.cursor_visible && !wanted.cursor_visible) out += kHideCursor;
  const std::uint32_t changed = paint_changes(out, shown, wanted);
  if (!shown.cursor_visible && wanted.cursor_visible) out += kShowCursor;
  return changed;
}

}  // namespace

std::string_view tint_sequence(Tint tint) {
  for (const TintSequence& entry : kTintSequences) {
    if (entry.tint == tint) return entry.sgr;
  }
  return kTintSequences[0].sgr;
}

std::string render_update(const Grid& shown, const Grid& wanted) {
  std::string out;
  append_update(out, shown, wanted);
  return out;
}

std::uint32_t synchronized_update_into(std::string& out, const Grid& shown, const Grid& wanted) {
  out.assign(kBeginSynchronized);
  const std::uint32_t changed = append_update(out, shown, wanted);
  if (out.size() == kBeginSynchronized.size()) {
    out.clear();
  } else {
    out += kEndSynchronized;
  }
  return changed;
}

// The cells and the cursor are all a grid holds.
static_assert(sizeof(Grid) == sizeof(Grid::cells) + 3 * sizeof(int));

void catch_up(Grid& shown, const Grid& wanted, std::uint32_t rows) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if ((rows & (std::uint32_t{1} << (row - 1))) == 0) continue;
    std::memcpy(&shown.at(row, 1), &wanted.at(row, 1), sizeof(Cell) * kScreenColumns);
  }
  shown.cursor_row = wanted.cursor_row;
  shown.cursor_column = wanted.cursor_column;
  shown.cursor_visible = wanted.cursor_visible;
}

std::string render_full(const Grid& wanted) {
  std::string out = "\033[0m";
  out += kHideCursor;
  out += "\033[H";
  out += kEraseScreen;
  // A terminal just cleared holds the blank grid with its cursor at home.
  paint_changes(out, blank_grid(), wanted);
  if (wanted.cursor_visible) out += kShowCursor;
  return out;
}

std::string synchronized_update(std::string_view frame) {
  if (frame.empty()) return {};
  std::string out(kBeginSynchronized);
  out += frame;
  out += kEndSynchronized;
  return out;
}

}  // namespace vantro
