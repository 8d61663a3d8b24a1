#include "console/console.h"

#include <charconv>
#include <string>

#include "console/program_exit.h"
#include "console/settings.h"
#include "console/text.h"

namespace vantro {

namespace {

constexpr int kCtrlC = 3;

// The banner's second line names the program and its version.
constexpr std::string_view kBannerLine1 =
    " *******************　ルミナレクサス　電子暗記カードシステム *****************";
constexpr std::string_view kBannerLine2 =
    "  記憶力増進トレーニングチューター　Vantro " VANTRO_VERSION;

}  // namespace

Console::Console(Machine& machine, const Settings& settings)
    : machine_(machine), settings_(settings) {}

void Console::print(std::string_view bytes) { machine_.console_write(bytes); }

void Console::clear_screen() { print("\033[2J"); }

void Console::cursor_home() { print("\033[1;1H"); }

void Console::clear_to_eol() { print("\033[K"); }

void Console::locate(int row, int column) {
  // The whole sequence goes out in one print, made without taking memory.
  char sequence[32] = "\033[";
  char* at = std::to_chars(sequence + 2, sequence + 15, row).ptr;
  *at++ = ';';
  at = std::to_chars(at, sequence + 30, column).ptr;
  *at++ = 'H';
  print(std::string_view(sequence, static_cast<std::size_t>(at - sequence)));
}

void Console::clear_message_lines() {
  locate(12, 1);
  clear_to_eol();
  locate(11, 1);
  clear_to_eol();
}

void Console::print_banner() {
  print(sjis(kBannerLine1));
  print("\n");
  print(sjis(kBannerLine2));
  print("\n");
}

void Console::hide_cursor() {
  if (settings_.ibm_video_flag) {
    machine_.set_cursor_shape(0x20, 0x00);
  } else if (settings_.pc98_console_flag) {
    print("\033[>5h");
  }
}

void Console::show_cursor() {
  if (settings_.ibm_video_flag) {
    machine_.set_cursor_shape(0x0D, 0x0E);
  } else if (settings_.pc98_console_flag) {
    print("\033[>5l");
  }
}

int Console::get_key() {
  if (pushed_back_) {
    const int c = *pushed_back_;
    pushed_back_.reset();
    return c;
  }
  const int c = machine_.read_key_byte();
  if (c == kCtrlC) throw ProgramExit{kBreakExitStatus};
  return c;
}

void Console::unget_key(int c) {
  if (!pushed_back_) pushed_back_ = static_cast<std::uint8_t>(c & 0xFF);
}

int Console::read_key() {
  const int c = machine_.read_key_byte();
  if (c != 0) return c;
  return key::extended + machine_.read_key_byte();
}

int Console::key_waiting() { return machine_.key_waiting() ? 255 : 0; }

void Console::flush_keys() { machine_.flush_keys(); }

void Console::wait_seconds(int n) {
  const std::int64_t start = machine_.calendar_seconds();
  machine_.idle_until(start + static_cast<std::int16_t>(n) + 1);
}

}  // namespace vantro
