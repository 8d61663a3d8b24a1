#include "games/countdown.h"

#include "console/console.h"
#include "console/text.h"
#include "study/centring_indent.h"

namespace vantro {

namespace {
constexpr int kCountdownRow = 11;
}  // namespace

void draw_countdown(Console& console, int q, int seconds) {
  console.locate(kCountdownRow, 1);
  console.clear_to_eol();
  centring_indent(console, q);
  for (int s = 0; s < seconds; ++s) console.print(sjis("○"));
  console.locate(kCountdownRow, 1);
  centring_indent(console, q);
}

void erase_countdown_mark(Console& console) { console.print(sjis("　")); }

}  // namespace vantro
