#include "startup/mouse_option.h"

#include <string_view>

#include "console/mouse.h"
#include "console/shutdown.h"
#include "console/sound_effects.h"
#include "console/text.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kQuestion[] = {
    "          【  マウスを使用することもできます。使用しますか？ 】 \n",
    "                        (  M  ) マウスを使用します。\n",
    "                        ( RET ) 使用しません。\n",
    "\n",
};

constexpr std::string_view kNote[] = {
    "      ※ VANTRO.EXE では、メニューの選択にマウスは使用しません。\n",
    "      ※ 手動でめくる学習（ Ｊ または Ｅ で開始 ）では、\n",
    "         左ボタンがスペースキーの代わりに、\n",
    "         右ボタンがリターンキーの代わりになります。\n",
    "         キーボードから離れた楽な姿勢で学習できます。\n",
    "         画面にマウスカーソルは表示されません。\n",
    "      ※ 自動でめくる学習ではリターンキーは意味を持たないため、\n",
    "         右ボタンはバックキーの代わりになり、\n",
    "         １枚前のカードに戻ります。\n",
};

constexpr std::string_view kMouseReady =
    "\n       　<<<<<<<<<<<<<<<<  マウスが使用可能になりました。>>>>>>>>>>>>>>\n";
constexpr std::string_view kEnding =
    "　　     <<<<<<<<<<< 　終了します。 何かキーを押して下さい。  >>>>>>>>>\n";

// True when the user asks for the mouse (M), false for RET; every other key is ignored.
bool wants_mouse(Console& console) {
  for (;;) {
    const int key = console.get_key();
    if (key == 'M' || key == 'm') return true;
    if (key == key::ret) return false;
  }
}

}  // namespace

void mouse_option_screen(Context& ctx) {
  Console& console = ctx.console;
  console.print_banner();
  for (const std::string_view line : kQuestion) console.print(sjis(line));
  for (const std::string_view line : kNote) console.print(sjis(line));

  if (!wants_mouse(console)) return;
  if (!mouse_present(ctx.console)) {
    console.print(sjis(kEnding));
    console.get_key();
    shutdown(ctx.console);
  }
  ctx.settings.mouse_flag = true;
  ctx.machine.set_mouse_reporting(true);
  console.print(sjis(kMouseReady));
  fanfare(ctx.console);
  console.wait_seconds(1);
}

}  // namespace vantro
