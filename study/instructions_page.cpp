#include "study/instructions_page.h"

#include <cstdint>
#include <string_view>

#include "console/text.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kTitle =
    "*********************　ルミナレクサス 自動学習　操作解説  *********************\n";

constexpr std::string_view kManualWithMouse =
    " 　<<<<<  現在、手動モードが選択されています。マウスが使用できます。 >>>>>\n";
constexpr std::string_view kManual =
    " 　   　　　　　<<<<<  現在、手動モードが選択されています。 >>>>>\n";
constexpr std::string_view kManualKeys[] = {
    " ○問題が表示され、何か(任意の）キーが押されるまで解答は表示されません。\n",
    " ○問題と解答が表示された後、[RET]キーで次問題、[BS]キーなら前問題に進みます。\n",
};
constexpr std::string_view kManualRightButton =
    "   [RET]キーを押す代わりに、マウスの右ボタンで代用することもできます。\n";
constexpr std::string_view kManualToAutomatic[] = {
    " ○[+]キーを押すと、この操作が自動化されて２秒間隔で問題と解答が交互にでます。\n",
    "   その後は、[+]キーと[-]キーで表示間隔を縮めたり延ばしたりすることができます。\n",
};

constexpr std::string_view kAutomaticWithMouse =
    " 　<<<<<  現在、自動モードが選択されています。 マウスが使用できます。>>>>>\n";
constexpr std::string_view kAutomatic =
    " 　   　　　　　<<<<<  現在、自動モードが選択されています。 >>>>>\n";
constexpr std::string_view kAutomaticTiming =
    " ○問題が表示後 %ld 秒経過すると解答が表示され更に %d 秒経つと次に進みます。\n";
constexpr std::string_view kAutomaticKeys[] = {
    " ○学習中に[+]キーと[-]キーで表示間隔を縮めたり延ばしたりすることができます。\n",
    " ○[*]キーを押すと、この自動操作を手動に切り替えることができます。手動状態では\n",
    " 　問題が表示されると、何か(任意の）キーが押されるまで解答は表示されません。\n",
    " ○[+]キーを押すと再び自動化され等間隔(初期値２秒)で問題と解答が交互にでます。\n",
    " ○問題と解答が表示された状態で [BS]キーを押すと一つ前の問題に戻れます。\n",
};
constexpr std::string_view kAutomaticRightButton =
    "   [BS]キーを押す代わりに、マウスの右ボタンで代用することもできます。\n";

constexpr std::string_view kNextPage = "+++++++++++ 次を表示します。[RET]を押して下さい。\n";

constexpr std::string_view kGradingKeys[] = {
    "\n",
    " ○問題と解答が表示された状態で [TAB]キーを押すとデータにマークが付けられます。\n",
    " ○問題と解答が表示された状態で [1]～[6]のいずれかのキーを押すとその問題を征服\n",
    "   した程度がランクとして記録されます。未熟(１)から完全(６)の評価で選択します。\n",
};
constexpr std::string_view kSpaceWithMouse =
    "   [６]キーを押す代わりに[SPACE]キーまたは、マウスの左ボタンで代用できます。\n";
constexpr std::string_view kSpace = "   [６]キーを押す代わりに[SPACE]キーで代用できます。\n";
constexpr std::string_view kClosing[] = {
    " ○学習中に[ P ]キーを押すとプログラムの進行が一時停止し、[ R ]で再開します。\n",
    " ○学習を終了したい場合は、[ ESC ]キーを押してください。\n",
    "  　　　　     　　　　　　　　　　　<　何かキーを押すと、学習を開始します。>",
};

template <std::size_t N>
void print_lines(Console& console, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) console.print(sjis(line));
}

void print_manual_part(Console& console, bool mouse) {
  console.print(sjis(mouse ? kManualWithMouse : kManual));
  print_lines(console, kManualKeys);
  if (mouse) console.print(sjis(kManualRightButton));
  print_lines(console, kManualToAutomatic);
}

void print_automatic_part(Console& console, bool mouse, std::int32_t interval) {
  console.print(sjis(mouse ? kAutomaticWithMouse : kAutomatic));
  console.printf(sjis(kAutomaticTiming), static_cast<long>(interval), static_cast<int>(interval));
  print_lines(console, kAutomaticKeys);
  if (mouse) console.print(sjis(kAutomaticRightButton));
}

}  // namespace

void show_instructions_page(Context& ctx) {
  Console& console = ctx.console;
  const bool mouse = ctx.settings.mouse_flag;
  console.print(sjis(kTitle));
  if (ctx.settings.flip_interval <= 0) {
    print_manual_part(console, mouse);
  } else {
    print_automatic_part(console, mouse, ctx.settings.flip_interval);
  }
  console.print(sjis(kNextPage));
  console.get_key();

  print_lines(console, kGradingKeys);
  console.print(sjis(mouse ? kSpaceWithMouse : kSpace));
  print_lines(console, kClosing);
  console.get_key();
}

}  // namespace vantro
