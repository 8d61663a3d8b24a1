#include "platform/host/terminal/size_notice.h"

#include <string_view>

#include "platform/screen/grid.h"

namespace vantro {
namespace {

struct NoticeLine {
  std::string_view utf8;
  int columns;  // as the terminal shows it
};

// Short lines, so that they still fit a very small window.
constexpr NoticeLine kNotice[] = {
    {"画面を 80x25 以上に", 19},
    {"広げてください", 14},
    {"Needs 80x25", 11},
};

// Cursor to column 1 of `row`.
std::string line_start(int row) {
  std::string out = "\033[";
  out += std::to_string(row);
  out += ";1H";
  return out;
}

}  // namespace

bool screen_fits(const std::optional<TerminalSize>& size) {
  return !size || (size->rows >= kScreenRows && size->columns >= kScreenColumns);
}

std::string size_notice(TerminalSize size) {
  std::string out = "\033[0m\033[?25l\033[H\033[2J";
  int row = 1;
  for (const NoticeLine& line : kNotice) {
    if (row > size.rows || line.columns > size.columns) continue;
    out += line_start(row);
    out += line.utf8;
    ++row;
  }
  std::string now = "(";
  now += std::to_string(size.columns);
  now += 'x';
  now += std::to_string(size.rows);
  now += ')';
  if (row <= size.rows && static_cast<int>(now.size()) <= size.columns) {
    out += line_start(row);
    out += now;
  }
  return out;
}

}  // namespace vantro
