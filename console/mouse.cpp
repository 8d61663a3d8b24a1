#include "console/mouse.h"

#include <span>

#include "console/console.h"
#include "console/settings.h"
#include "console/text.h"

namespace vantro {

namespace {

constexpr Text kNoMouse[] = {
    {"\n         【 <<<<<<<  マウスが使用できる環境ではありません。>>>>>>> 】\n"},
    {"                  マウスドライバーが常駐していないようです。\n\n"},
};

constexpr Text kIbmDriverAdvice[] = {
    {"              IBM 純正マウスドライバーが常駐していないようです。\n"},
    {"              MOUSE.COM（ 日本語ＤＯＳ用 ）を起動してください。\n"},
    {"              IBM DOS J4.01 INSTALLﾃﾞｨｽｸ の ETC <DIR>にあります。\n"},
    {"              <<< PC-DOS用 MOUSE.COMとの混同に注意して下さい >>> \n\n"},
};

constexpr Text kPc98DriverAdvice[] = {
    {"　ＭＳ－ＤＯＳにおいてマウスを使用するには専用マウスドライバーが必要です。\n"},
    {"　ＤＯＳのシステムディスクにあるMOUSE.SYSを起動ドライブのルートにコピーし、\n"},
    {"　CONFIG.SYS の中に、DEVICE=MOUSE.SYS の１行を追加してから再起動して下さい。\n\n"},
};

// The two driver families answer function 0 and function 3 differently.
MouseDriver driver_of(const Settings& settings) {
  return settings.pc98_console_flag ? MouseDriver::pc98 : MouseDriver::ibm;
}

void print_all(Console& console, std::span<const Text> lines) {
  for (const Text& line : lines) console.print(sjis(line));
}

}  // namespace

bool mouse_present(Console& console) {
  const std::uint16_t ax = console.machine().mouse_reset(driver_of(console.settings()));
  const bool absent = (console.settings().ibm_video_flag && ax != 3) ||
                      (console.settings().pc98_console_flag && ax == 0);
  if (!absent) return true;
  console.clear_screen();
  print_all(console, kNoMouse);
  if (console.settings().ibm_video_flag) print_all(console, kIbmDriverAdvice);
  if (console.settings().pc98_console_flag) print_all(console, kPc98DriverAdvice);
  return false;
}

bool left_button_down(Console& console) {
  const MouseRegisters state = console.machine().mouse_button_state(driver_of(console.settings()));
  // The IBM driver reports both buttons in BX, so both held counts as neither.
  if (console.settings().ibm_video_flag) return state.bx == 1;
  if (console.settings().pc98_console_flag) return state.ax != 0;
  return false;
}

bool right_button_down(Console& console) {
  const MouseRegisters state = console.machine().mouse_button_state(driver_of(console.settings()));
  if (console.settings().ibm_video_flag) return state.bx == 2;
  if (console.settings().pc98_console_flag) return state.bx != 0;
  return false;
}

}  // namespace vantro
