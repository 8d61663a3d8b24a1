#include "platform/screen/screen.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/screen/console_commands.h"
#include "platform/screen/grid_model.h"
#include "platform/screen/stream_parser.h"

namespace vantro {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr int kTabStop = 8;

// A parameter as the cursor sequence reads it: missing or 0 is 1, beyond the screen its edge.
int position(int parameter, int limit) { return std::clamp(parameter, 1, limit); }

void append_cell_text(std::string& out, const Cell& cell) {
  if (cell.kind == CellKind::trail) return;
  if (cell.kind == CellKind::single && cell.first >= 0x20 && cell.first < 0x7F) {
    out += static_cast<char>(cell.first);
    return;
  }
  // Control bytes decode in CP932 but show nothing a test could read.
  if (cell.kind == CellKind::single && (cell.first < 0x20 || cell.first == 0x7F)) {
    out += kReplacement;
    return;
  }
  const char bytes[2] = {static_cast<char>(cell.first), static_cast<char>(cell.second)};
  const std::optional<std::string> utf8 =
      cp932_char_to_utf8(std::string_view(bytes, cell.kind == CellKind::lead ? 2 : 1));
  out += utf8 ? *utf8 : kReplacement;
}

}  // namespace

struct Screen::State final : StreamListener {
  Grid grid;
  StreamParser parser;
  int bells = 0;
  bool function_key_line = true;

  void print(std::uint8_t byte) override { write_single(grid, byte); }
  void print_text(std::string_view bytes) override { write_singles(grid, bytes); }
  void print_pair(std::uint8_t lead, std::uint8_t trail) override { write_pair(grid, lead, trail); }
  void print_pairs(std::string_view pairs) override { write_pairs(grid, pairs); }

  void control(std::uint8_t byte) override {
    switch (byte) {
      case '\n':  // DOS text output: a line feed starts the next line at column 1
        new_line(grid);
        break;
      case '\r':
        grid.cursor_column = 1;
        break;
      case '\a':
        ++bells;
        break;
      case '\b':
        grid.cursor_column = std::max(grid.cursor_column - 1, 1);
        break;
      case '\t':  // DOS expands a tab into blanks up to the next stop
        do {
          write_single(grid, ' ');
        } while ((grid.cursor_column - 1) % kTabStop != 0);
        break;
      default:  // a byte the console does not act on shows as a cell of its own
        write_single(grid, byte);
        break;
    }
  }

  bool dispatch(const EscapeSequence& sequence) override {
    const std::optional<ConsoleCommand> command = find_console_command(sequence);
    if (!command) return false;
    switch (*command) {
      case ConsoleCommand::clear_screen:
        erase_screen(grid);
        grid.cursor_row = 1;
        grid.cursor_column = 1;
        break;
      case ConsoleCommand::locate:
        grid.cursor_row = position(sequence.parameters[0], kScreenRows);
        grid.cursor_column = position(sequence.parameters[1], kScreenColumns);
        break;
      case ConsoleCommand::clear_to_eol:
        erase_to_end_of_line(grid);
        break;
      case ConsoleCommand::attributes_off:
        break;
      case ConsoleCommand::cursor_off:
        grid.cursor_visible = false;
        break;
      case ConsoleCommand::cursor_on:
        grid.cursor_visible = true;
        break;
      case ConsoleCommand::function_keys_off:
        function_key_line = false;
        break;
      case ConsoleCommand::function_keys_on:
        function_key_line = true;
        break;
    }
    return true;
  }
};

Screen::Screen() : state_(std::make_unique<State>()) {}
Screen::~Screen() = default;

void Screen::feed(std::string_view bytes) { state_->parser.feed(bytes, *state_); }

const Grid& Screen::grid() const { return state_->grid; }
int Screen::bells() const { return state_->bells; }
bool Screen::function_key_line() const { return state_->function_key_line; }

void Screen::reset() {
  // A mode set blanks the screen, homes and shows the cursor and drops the background colour.
  state_->grid = Grid{};
}

void Screen::set_tint(Tint tint) {
  for (Cell& cell : state_->grid.cells) cell.tint = tint;
}

std::string Screen::row_text(int row) const {
  std::string text;
  if (row < 1 || row > kScreenRows) return text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    append_cell_text(text, state_->grid.at(row, column));
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Screen::dump() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += row_text(row);
    text += '\n';
  }
  return text;
}

}  // namespace vantro
