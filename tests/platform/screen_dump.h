#pragma once
// Helpers for tests that compare whole screens of the screen model.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/cp932.h"
#include "platform/screen/grid.h"
#include "platform/screen/screen.h"

namespace vantro::test {

// The dump of a screen whose listed rows (1-based) hold the given UTF-8 texts, all else blank.
inline std::string screen_with(std::initializer_list<std::pair<int, std::string_view>> rows) {
  std::string lines[kScreenRows];
  for (const auto& [row, text] : rows) lines[row - 1] = text;
  std::string dump;
  for (const std::string& line : lines) dump += line + '\n';
  return dump;
}

// CP932 bytes of a UTF-8 text, as the program sends it.
inline std::string sj(std::string_view utf8) {
  const auto bytes = utf8_to_cp932(utf8);
  if (!bytes) throw std::invalid_argument("no CP932 form");
  return *bytes;
}

// The whole screen after a fresh console has been sent `bytes`.
inline std::string dump_of(std::string_view bytes) {
  Screen screen;
  screen.feed(bytes);
  return screen.dump();
}

inline std::pair<int, int> cursor_of(const Screen& screen) {
  return {screen.grid().cursor_row, screen.grid().cursor_column};
}

}  // namespace vantro::test
