#pragma once
// The console as the DOS machines had it: interprets the program's byte stream
// (the escape sequences it sends and Shift-JIS text) into an 80 x 25 grid.

#include <memory>
#include <string>
#include <string_view>

#include "platform/screen/grid.h"

namespace vantro {

class Screen {
 public:
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Interprets console bytes. Never fails: what it cannot interpret shows as text.
  void feed(std::string_view bytes);

  const Grid& grid() const;
  // How many BEL characters have been rung.
  int bells() const;
  // "\033[>1h" hides the PC-98 function-key line, "\033[>1l" shows it.
  bool function_key_line() const;

  // Clears the screen as a BIOS video mode set does.
  void reset();
  // Sets the background tint of every cell (IBM background colour, PC-98 dots).
  void set_tint(Tint tint);

  // Row `row` (1-based) as UTF-8, trailing blanks removed: for tests and diagnostics.
  std::string row_text(int row) const;
  // All 25 rows, each ended by '\n'.
  std::string dump() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vantro
