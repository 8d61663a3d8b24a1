#pragma once
// The real machine: the user's terminal (screen model rendered to it, keys decoded from it),
// the system clock, the sound card as the speaker and for speech, and the file system's free
// space. The screen reaches the terminal at every wait for input or time, so what the program
// prints between two waits arrives as one frame; present() shows a pass's progress at most
// once a display interval, and what it held back goes out before the next file operation or
// wait. A loop that polls sleeps until a key or until what it reads can change (WakePlan).
// Once a hangup or a termination request has come (or the terminal's input has ended), every
// wait throws EndingSignal.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics_planes.h"
#include "platform/host/presenting_file_system.h"
#include "platform/host/sound/speaker.h"
#include "platform/host/speech/espeak_synthesiser.h"
#include "platform/host/speech/speech.h"
#include "platform/host/terminal/key_decoder.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/host/tick_counter.h"
#include "platform/machine.h"
#include "platform/screen/screen.h"
#include "platform/wake_plan.h"

namespace vantro {

struct HostOptions {
  int input_fd = STDIN_FILENO;
  int output_fd = STDOUT_FILENO;
  bool speak = false;                 // cards' English items are said aloud
  std::string voice = kDefaultVoice;  // in this eSpeak NG voice
  // The least time between two frames that present() asks for: a display's refresh.
  std::chrono::microseconds frame_interval = std::chrono::microseconds(16'667);
};

class HostMachine : public Machine {
 public:
  // Takes over the terminal; throws std::system_error when the descriptors are no terminal.
  explicit HostMachine(const HostOptions& options = {});
  ~HostMachine() override;

  void console_write(std::string_view bytes) override;
  const Screen& screen() const override { return screen_; }
  void present() override;
  void set_parting_message(std::string_view cp932) override;
  bool key_waiting() override;
  int read_key_byte() override;
  void flush_keys() override;
  std::int64_t calendar_seconds() override;
  LocalTime local_time(std::int64_t seconds) override;
  TickReading read_tick_counter() override;
  void idle() override;
  void change_due_at(std::int64_t calendar_second) override;
  void idle_until(std::int64_t calendar_second) override;
  void set_cursor_shape(std::uint8_t start_line, std::uint8_t end_line) override;
  void set_video_mode(std::uint8_t mode) override;
  void set_background_colour(std::uint8_t colour) override;
  std::uint16_t mouse_reset(MouseDriver driver) override;
  MouseRegisters mouse_button_state(MouseDriver driver) override;
  void set_mouse_reporting(bool on) override;
  void speaker_start(double hertz) override;
  void speaker_stop() override;
  bool speech_on() const override { return speech_.has_value(); }
  void speech_say(std::string_view cp932) override;
  void speech_stop() override;
  bool graphics_setup() override { return true; }
  void graphics_screen(std::uint8_t mode, std::uint8_t sw, std::uint8_t active_page,
                       std::uint8_t display_page) override;
  void graphics_clear() override;
  GraphicsPlanes& graphics_planes() override;
  std::optional<std::filesystem::path> drive_directory(int drive) override;
  std::optional<DiskSpace> disk_free_space(const std::filesystem::path& directory) override;
  FileSystem& files() override { return files_; }

  // The message set for the user as the program ends (CP932), if any.
  const std::string& parting_message() const { return parting_message_; }
  // Why nothing was spoken, when speech was asked for and could not be had; else empty.
  std::string speech_note() const { return speech_ ? speech_->note() : ""; }

 private:
  // What the terminal shows: nothing known, the too-small notice, or the grid `shown_`.
  enum class Display { stale, notice, screen };

  // Renders, waits up to `timeout_ms` (-1: until input) for input, and decodes what came;
  // throws EndingSignal when a hangup or termination request has come.
  void service(int timeout_ms);
  // The same without rendering.
  void take_input(int timeout_ms);
  void throw_if_ending() const;
  // The start of every wait but a button query: a turn of a busy loop ends here.
  void begin_wait();
  void end_turn();
  // A wait that is no poll of a loop: the next key_waiting is the first of its loop.
  void leave_loop();
  // `timeout_ms` (-1: none), shortened to when an incomplete escape sequence expires.
  int expiry_timeout(int timeout_ms) const;
  // How long the plan lets a poll sleep, in milliseconds (-1: until input).
  int planned_timeout() const;
  void render();
  // What the terminal should show: the screen's grid itself, or `spare_` made from it.
  const Grid& wanted_grid();
  // `shown_` becomes `wanted`, a grid wanted_grid() gave.
  void now_shown(const Grid& wanted);
  void read_input();
  void pass_time();

  TerminalSession session_;
  Screen screen_;
  KeyDecoder decoder_;
  Speaker speaker_;
  std::optional<Speech> speech_;  // goes before the speaker it plays through
  TickCounter ticks_;
  PresentingFileSystem files_;
  // The planes change only through graphics_planes(), so every hand-out may be a change.
  GraphicsPlanes planes_;
  std::uint64_t planes_shown_ = 0;  // generation of the planes the terminal shows
  // Two grids the frames take turns with, so that a frame copies the screen once. Each is made
  // as a copy when first wanted: the first full frame makes `shown_`, the first tinted one
  // `spare_`, and no start blanks a grid only to write over it.
  std::unique_ptr<Grid> shown_;
  std::string frame_;        // the bytes of the last frame, its memory kept for the next
  bool japan_time_ = false;  // local time is the default zone's, Japan time
  std::unique_ptr<Grid> spare_;
  Display display_ = Display::stale;
  bool dirty_ = true;
  bool resize_asked_ = false;
  bool bios_cursor_hidden_ = false;
  bool mouse_terminal_ = false;
  int bells_rung_ = 0;
  MouseButtons turn_buttons_;  // what the button queries of this turn have reported
  int button_queries_ = 0;
  std::string parting_message_;
  std::chrono::steady_clock::time_point last_pass_;
  std::chrono::steady_clock::time_point slept_;  // when key_waiting last slept
  WakePlan plan_;                                // what the program has read since the last wait
  bool polling_ = false;                         // the last wait was a poll that found no key
  std::chrono::microseconds frame_interval_;
  std::optional<std::chrono::steady_clock::time_point> last_frame_;
  bool present_held_ = false;       // present() was asked for and is held back
  bool input_since_frame_ = false;  // the terminal sent input after the last frame
};

}  // namespace vantro
