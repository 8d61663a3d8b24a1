#pragma once
// The DOS-level screen and keyboard operations every screen uses.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/text.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"
#include "platform/sjis.h"

namespace vantro {

struct Settings;

// Key codes as get_key and read_key return them.
namespace key {
inline constexpr int bs = 8;
inline constexpr int tab = 9;
inline constexpr int ret = 13;
inline constexpr int esc = 27;
inline constexpr int space = 32;
inline constexpr int extended = 256;  // read_key: 256 + scan code
inline constexpr int del_scan = scan::del;
inline constexpr int del = extended + del_scan;  // read_key result for DEL
}  // namespace key

class Console {
 public:
  Console(Machine& machine, const Settings& settings);

  // --- Output. Every print reaches the machine at once.
  void print(std::string_view bytes);
  // printf-style formatting over CP932 bytes: widths count bytes, as the old screens do.
  template <typename... Args>
  void printf(const std::string& format, Args... args) {
    print(format_text(format, args...));
  }

  // What has been printed reaches the user's screen now (long passes show their progress).
  void present() { machine_.present(); }

  void clear_screen();
  void cursor_home();
  void clear_to_eol();
  void locate(int row, int column);
  void clear_message_lines();
  void print_banner();
  void hide_cursor();
  void show_cursor();

  // --- Keyboard.
  // Waits for a key (0 then the scan code for an extended key); Ctrl-C ends the program.
  int get_key();
  // Pushes one key back for the next get_key, unless one is already waiting there.
  void unget_key(int c);
  // Waits for a key without the break check; an extended key is 256 + scan code.
  int read_key();
  // 255 when a key is waiting, else 0.
  int key_waiting();
  void flush_keys();

  // --- Time: more than n and at most n + 1 seconds of the calendar clock.
  void wait_seconds(int n);

  Machine& machine() { return machine_; }
  const Settings& settings() const { return settings_; }

 private:
  Machine& machine_;
  const Settings& settings_;
  std::optional<std::uint8_t> pushed_back_;
};

}  // namespace vantro
