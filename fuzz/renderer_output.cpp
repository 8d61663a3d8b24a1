// Feeds arbitrary console bytes to the screen model, takes frames of it (with background tints
// cell by cell, as the graphics planes give them), and renders them, whole and as updates from
// the frame before. What reaches the terminal is only the renderer's own sequences and valid
// UTF-8 text without control, bidirectional or invisible formatting characters, and both
// kinds of terminal (ambiguous characters one column wide or two) then show the frame.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/terminal/cell_glyph.h"
#include "platform/host/terminal/renderer.h"
#include "platform/screen/screen.h"

namespace {

using vantro::Grid;

constexpr int kMostFrames = 6;

// Characters that would move, hide or reorder text on the terminal: C0 and C1 controls, the
// bidirectional controls and marks, the zero-width and line-breaking format characters,
// combining marks (which join the cell before), private use, and the non-characters.
bool forbidden(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0x0300 && c <= 0x036F) || (c >= 0x3099 && c <= 0x309A) ||
         (c >= 0xE000 && c <= 0xF8FF) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFF8) ||
         c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF);
}

// The length of the well-formed UTF-8 character at `at` (shortest form, no surrogates, up to
// U+10FFFF) and its code point; 0 when there is none.
__attribute__((no_sanitize("coverage"))) std::size_t utf8_character(std::string_view bytes,
                                                                    std::size_t at,
                                                                    char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1FU, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0FU, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07U, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0U) != 0x80U) return 0;
    code = (code << 6) | (byte(i) & 0x3FU);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool number_in(std::string_view digits, int low, int high) {
  if (digits.empty() || digits.size() > 3 || digits.front() == '0') return false;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

constexpr vantro::Tint kTints[] = {vantro::Tint::none, vantro::Tint::blue, vantro::Tint::red,
                                   vantro::Tint::magenta};

// The tint whose attributes a sequence (after its "ESC [") selects, if any.
std::optional<vantro::Tint> tint_of_sequence(std::string_view body) {
  for (const vantro::Tint tint : kTints) {
    if (body == vantro::tint_sequence(tint).substr(2)) return tint;
  }
  return std::nullopt;
}

// The control sequences the renderer writes: the attributes of each tint (none: attributes
// off), cursor hide and show, erase two cells, erase to end of line, erase screen, cursor home
// and cursor to a cell of the 80 x 25 screen.
bool own_sequence(std::string_view body) {
  static constexpr std::string_view kFixed[] = {"?25l", "?25h", "2X", "K", "2J", "H"};
  for (const std::string_view fixed : kFixed) {
    if (body == fixed) return true;
  }
  if (tint_of_sequence(body)) return true;
  if (body.empty() || body.back() != 'H') return false;
  const std::size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos) return false;
  return number_in(body.substr(0, semicolon), 1, vantro::kScreenRows) &&
         number_in(body.substr(semicolon + 1, body.size() - semicolon - 2), 1,
                   vantro::kScreenColumns);
}

__attribute__((no_sanitize("coverage"))) void check_bytes(std::string_view out) {
  std::size_t at = 0;
  while (at < out.size()) {
    if (out[at] == '\033') {
      if (at + 1 >= out.size() || out[at + 1] != '[') std::abort();
      std::size_t end = at + 2;
      while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
      if (end == out.size()) std::abort();
      if (!own_sequence(out.substr(at + 2, end + 1 - (at + 2)))) std::abort();
      at = end + 1;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = utf8_character(out, at, code);
    if (length == 0 || forbidden(code)) std::abort();
    at += length;
  }
}

// A terminal as xterm-compatible ones behave for the renderer's sequences, with East Asian
// Ambiguous characters one column wide or two. Fed only bytes check_bytes has passed.
class Terminal {
 public:
  explicit Terminal(bool ambiguous_wide) : ambiguous_wide_(ambiguous_wide) {}

  __attribute__((no_sanitize("coverage"))) void feed(std::string_view out) {
    std::size_t at = 0;
    while (at < out.size()) {
      if (out[at] == '\033') {
        std::size_t end = at + 2;
        while (out[end] < 0x40 || out[end] > 0x7E) ++end;
        sequence(out.substr(at + 2, end - at - 1));
        at = end + 1;
        continue;
      }
      char32_t code = 0;
      at += utf8_character(out, at, code);
      put(code);
    }
  }

  // Whether the terminal shows `wanted`, whose characters are `codes`: each at its grid
  // column over its cell's background, blanks in the cells a character leaves free, the
  // cursor in place. The second cell of a double-width character shows the background of
  // its first: one glyph has one.
  __attribute__((no_sanitize("coverage"))) bool shows(const Grid& wanted,
                                                      const std::vector<char32_t>& codes) const {
    for (std::size_t k = 0; k < cells_.size(); ++k) {
      const vantro::Cell& cell = wanted.cells[k];
      const Cell& shown = cells_[k];
      if (cell.kind == vantro::CellKind::trail) {
        if (!shown.right_half && shown.code != ' ') return false;
        continue;
      }
      if (shown.right_half || shown.code != codes[k]) return false;
      if (shown.background != cell.tint) return false;
    }
    return !wrapped_ && row_ == wanted.cursor_row && column_ == wanted.cursor_column &&
           cursor_visible_ == wanted.cursor_visible;
  }

 private:
  struct Cell {
    char32_t code = ' ';
    bool right_half = false;  // the second column of a two-column character
    vantro::Tint background = vantro::Tint::none;
  };

  Cell& cell(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * vantro::kScreenColumns + column - 1)];
  }

  void sequence(std::string_view body) {
    const char final = body.back();
    if (final == 'H') {
      const std::size_t semicolon = body.find(';');
      row_ = semicolon == std::string_view::npos ? 1 : number(body.substr(0, semicolon));
      column_ = semicolon == std::string_view::npos ? 1 : number(body.substr(semicolon + 1));
      pending_wrap_ = false;
    } else if (body == "2J") {
      for (Cell& c : cells_) c = Cell{' ', false, background_};
    } else if (final == 'K') {
      for (int c = column_; c <= vantro::kScreenColumns; ++c) blank(row_, c);
    } else if (final == 'X') {
      for (int c = column_; c < column_ + 2 && c <= vantro::kScreenColumns; ++c) blank(row_, c);
    } else if (final == 'm') {
      background_ = tint_of_sequence(body).value_or(vantro::Tint::none);
    } else if (body == "?25h" || body == "?25l") {
      cursor_visible_ = final == 'h';
    }
  }

  static int number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
    }
    return value;
  }

  int width_of(char32_t code) const {
    if (code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F)) return 1;
    if (vantro::always_wide(code)) return 2;
    return ambiguous_wide_ ? 2 : 1;
  }

  // Overwriting either half of a two-column character blanks the whole of it, as xterm does.
  void blank(int row, int column) {
    Cell& target = cell(row, column);
    if (target.right_half && column > 1) cell(row, column - 1) = Cell{' ', false, background_};
    if (!target.right_half && column < vantro::kScreenColumns && cell(row, column + 1).right_half) {
      cell(row, column + 1) = Cell{' ', false, background_};
    }
    target = Cell{' ', false, background_};
  }

  void put(char32_t code) {
    const int width = width_of(code);
    // The renderer never lets the terminal wrap a line.
    if (pending_wrap_ || column_ + width - 1 > vantro::kScreenColumns) {
      wrapped_ = true;
      return;
    }
    for (int c = column_; c < column_ + width; ++c) blank(row_, c);
    cell(row_, column_) = Cell{code, false, background_};
    if (width == 2) cell(row_, column_ + 1) = Cell{' ', true, background_};
    column_ += width;
    if (column_ > vantro::kScreenColumns) {
      column_ = vantro::kScreenColumns;
      pending_wrap_ = true;
    }
  }

  bool ambiguous_wide_;
  std::array<Cell, vantro::kScreenRows * vantro::kScreenColumns> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool pending_wrap_ = false;
  bool cursor_visible_ = true;
  bool wrapped_ = false;
  vantro::Tint background_ = vantro::Tint::none;
};

struct Terminals {
  Terminal narrow{false};
  Terminal wide{true};

  void show(const std::string& out, const Grid& wanted) {
    check_bytes(out);
    std::vector<char32_t> codes(wanted.cells.size(), ' ');
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const int column = static_cast<int>(k % vantro::kScreenColumns) + 1;
      const vantro::Cell& cell = wanted.cells[k];
      if (cell.kind == vantro::CellKind::trail) continue;
      if (cell.kind == vantro::CellKind::single && cell.first >= 0x20 && cell.first < 0x7F) {
        codes[k] = cell.first;  // ASCII shows as itself
        continue;
      }
      const std::string glyph(vantro::cell_glyph(cell, column < vantro::kScreenColumns).utf8);
      if (utf8_character(glyph, 0, codes[k]) != glyph.size()) std::abort();
    }
    for (Terminal* terminal : {&narrow, &wide}) {
      terminal->feed(out);
      if (!terminal->shows(wanted, codes)) std::abort();
    }
  }
};

// The screen's grid as the display shows it: some cells tinted by graphics dots behind them,
// the cursor perhaps hidden by the BIOS.
Grid frame_of(const vantro::Screen& screen, FuzzedDataProvider& input) {
  Grid grid = screen.grid();
  const int tinted = input.ConsumeIntegralInRange(0, 8);
  for (int k = 0; k < tinted; ++k) {
    const auto cell = input.ConsumeIntegralInRange<std::size_t>(0, grid.cells.size() - 1);
    const int run = input.ConsumeIntegralInRange(1, 80);
    const auto tint = static_cast<vantro::Tint>(input.ConsumeIntegralInRange(0, 3));
    for (std::size_t c = cell; c < grid.cells.size() && c < cell + static_cast<std::size_t>(run);
         ++c) {
      grid.cells[c].tint = tint;
    }
  }
  if (input.ConsumeBool()) grid.cursor_visible = false;
  return grid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  vantro::Screen screen;
  std::vector<Grid> frames;
  while (input.remaining_bytes() > 0 && frames.size() + 1 < kMostFrames) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0:
        screen.set_tint(static_cast<vantro::Tint>(input.ConsumeIntegralInRange(0, 3)));
        break;
      case 1:
        screen.reset();
        break;
      case 2:
        frames.push_back(frame_of(screen, input));
        break;
      default:
        screen.feed(input.ConsumeRandomLengthString(256));
        break;
    }
  }
  frames.push_back(screen.grid());

  Terminals terminals;
  // Whatever the terminal showed before.
  const std::string before =
      "\033[3;7Hleft over" + std::string(vantro::tint_sequence(vantro::Tint::red));
  terminals.narrow.feed(before);
  terminals.wide.feed(before);
  terminals.show(vantro::render_full(frames.front()), frames.front());
  for (std::size_t k = 1; k < frames.size(); ++k) {
    terminals.show(vantro::render_update(frames[k - 1], frames[k]), frames[k]);
  }
  // A redraw over what the updates left.
  terminals.show(vantro::render_full(frames.back()), frames.back());
  return 0;
}
