#include "startup/flip_interval.h"

#include <string_view>

#include "console/shutdown.h"
#include "console/text.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kQuestion[] = {
    "        【  問題表示と解答表示の間隔を 1 ～ 9 より選択してください。】 \n",
    "                  (  1  )  問題表示の１秒後に解答を表示する。\n",
    "                  (  2  )  問題表示の２秒後に解答を表示する。\n",
    "                     |                    |\n",
    "                  (  9  )　問題表示の９秒後に解答を表示する。\n",
    "                  ( RET )  キーが押されて後に解答を表示する。\n",
    "                  ( ESC )  選択を中止して終了します。\n",
};

}  // namespace

bool ask_flip_interval(Context& ctx) {
  Console& console = ctx.console;
  console.clear_screen();
  console.print_banner();
  for (const std::string_view line : kQuestion) console.print(sjis(line));
  for (;;) {
    const int key = console.get_key();
    if (key >= '1' && key <= '9') {
      ctx.settings.flip_interval = key - '0';
      return true;
    }
    if (key == key::ret) {
      ctx.settings.flip_interval = 0;
      return true;
    }
    if (key == key::esc) return false;
  }
}

void flip_interval_screen(Context& ctx) {
  if (ask_flip_interval(ctx)) return;
  ctx.console.clear_screen();
  shutdown(ctx.console);
}

}  // namespace vantro
