#pragma once
// The test machine: keys scripted at virtual times, a virtual clock that moves on by a small
// quantum at every poll, the same screen model as the host, recorded tones. Deterministic.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_planes.h"
#include "platform/machine.h"
#include "platform/screen/screen.h"
#include "platform/sim/sim_files.h"
#include "platform/wake_plan.h"

namespace vantro {

// Thrown when the program waits for input the script no longer provides: a scenario test
// runs the program until it stops here and then reads the screen.
struct SimOutOfInput {
  double at_seconds = 0;  // virtual time since start
};

struct SimOptions {
  std::int64_t start_time = 1797724800;  // 2026-12-20 00:00 UTC = 09:00 in Japan
  int utc_offset_seconds = 9 * 3600;     // local time of the sim: Japan, no daylight saving
  double quantum_seconds = 0.001;        // virtual time that passes at every poll
  double idle_limit_seconds = 3600;      // polling this long past the last key ends the run
  std::optional<std::uint64_t> free_bytes = 1ULL << 34;  // free space of every disk
  bool graphics_room = true;                             // the graphics BIOS gets its work area
};

class SimMachine : public Machine {
 public:
  struct Tone {
    double hertz = 0;
    double start = 0;  // virtual seconds since start
    double end = 0;
  };

  // What the program asked to be said: a word, or silence when `text` is empty.
  struct SpeechAsk {
    std::string text;  // CP932, as the program gave it
    double at = 0;     // virtual seconds since start
  };

  explicit SimMachine(SimOptions options = {});

  // --- Script. Keys are DOS codes: 0..255 as bytes, 256 + scan code for an extended key.
  // Bytes available from virtual time `at_seconds` on (at once when that has passed).
  void type_at(double at_seconds, std::string_view bytes);
  // Bytes available as soon as the keys scripted before them are.
  void type(std::string_view bytes);
  // One key code (an extended key becomes 0 and its scan code).
  void press(int code);
  void press_at(double at_seconds, int code);
  // A hangup or termination request `signal` from virtual time `at_seconds` on: every wait
  // from then on throws EndingSignal, as the host's do. The earliest signal scripted counts.
  void signal_at(double at_seconds, int signal);
  // Mouse buttons held from `at_seconds` on.
  void set_buttons_at(double at_seconds, bool left, bool right);
  // Whether a mouse driver answers (and which value function 0 returns).
  void set_mouse_driver(std::optional<std::uint16_t> reset_reply);
  // Drive letter 1..8 maps to `directory`.
  void set_drive(int drive, std::filesystem::path directory);
  void set_free_space(std::optional<std::uint64_t> free_bytes);
  // A player that looks at the screen and types, as a user would: called whenever the program
  // polls or waits with no key typed or scripted ahead. It may type keys (type_at with the
  // current time, elapsed()) or do nothing.
  void set_player(std::function<void(SimMachine&)> player);

  // --- What a test reads.
  double elapsed() const;  // virtual seconds since start
  int bells() const;
  const std::vector<Tone>& tones() const;
  const std::vector<SpeechAsk>& speech() const { return speech_; }
  bool cursor_hidden_by_bios() const;
  std::optional<std::uint8_t> video_mode() const;
  std::optional<std::uint8_t> background_colour() const;
  bool mouse_reporting() const;
  // Every byte the program sent to the console.
  const std::string& console_output() const;
  // How many console writes there were, and the bytes of the last one.
  int console_writes() const;
  const std::string& last_console_write() const;
  // How much of console_output() had been written each time the program asked for its
  // output to be shown at once.
  const std::vector<std::size_t>& presented() const { return presented_; }
  // The message the program left for the user as it ended (CP932), if any.
  const std::string& parting_message() const { return parting_message_; }
  // How often a real machine would have woken from the sleeps of the program's polling loops
  // with no key to read: once each time what a loop reads could next change (WakePlan). The
  // virtual clock still moves by its quantum at every poll; this counts what the host does.
  int clock_wake_ups() const { return clock_wake_ups_; }
  // What the program asked of the graphics BIOS: the set-up, each screen call, the clears.
  struct GraphicsCalls {
    bool set_up = false;
    std::vector<std::array<std::uint8_t, 4>> screens;  // mode, switch, active, display page
    int clears = 0;
  };
  const GraphicsCalls& graphics_calls() const { return graphics_calls_; }
  // The file operations, where a test arms its faults.
  SimFiles& sim_files() { return files_; }

  // --- Machine.
  void console_write(std::string_view bytes) override;
  const Screen& screen() const override;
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
  // The test machine hears every word asked for.
  bool speech_on() const override { return true; }
  void speech_say(std::string_view cp932) override;
  void speech_stop() override;
  bool graphics_setup() override;
  void graphics_screen(std::uint8_t mode, std::uint8_t sw, std::uint8_t active_page,
                       std::uint8_t display_page) override;
  void graphics_clear() override;
  GraphicsPlanes& graphics_planes() override { return planes_; }
  std::optional<std::filesystem::path> drive_directory(int drive) override;
  std::optional<DiskSpace> disk_free_space(const std::filesystem::path& directory) override;
  FileSystem& files() override { return files_; }

 private:
  struct ScriptedByte {
    double at = 0;
    std::uint8_t byte = 0;
  };
  struct ButtonChange {
    double at = 0;
    bool left = false;
    bool right = false;
  };
  struct Signal {
    std::int64_t at_micros = 0;
    int signal = 0;
  };

  void tick();  // one poll: the virtual clock moves on by a quantum
  void release_due_keys();
  // Every wait: throws EndingSignal once the virtual clock has reached the scripted signal.
  void check_signal() const;
  // The clock moves on to `micros` while the program sleeps, but stops at a signal on the way.
  void sleep_until(std::int64_t micros);
  [[noreturn]] void out_of_input() const;
  // The calendar clock and its next tick, in microseconds.
  std::int64_t calendar_micros() const;
  std::int64_t next_tick_micros() const;
  // The sleep a real machine would be in ends at a key or at its moment, which counts as a
  // wake-up by the clock.
  void end_due_sleep();
  void leave_loop();

  SimOptions options_;
  std::int64_t micros_ = 0;  // virtual time since start
  std::deque<ScriptedByte> script_;
  std::deque<std::uint8_t> typed_;  // keys that have arrived and wait to be read
  double last_key_ = 0;             // time of the last scripted key
  double last_scripted_ = 0;        // time of the last scripted key or button change
  std::vector<ButtonChange> buttons_;
  std::optional<Signal> signal_;
  std::function<void(SimMachine&)> player_;
  // Lets the player type when nothing is typed or scripted.
  void ask_player();
  std::optional<std::uint16_t> mouse_reply_;
  std::map<int, std::filesystem::path> drives_;
  Screen screen_;
  std::string output_;
  int writes_ = 0;
  std::string last_write_;
  std::vector<Tone> tones_;
  std::optional<double> tone_start_;
  double tone_hertz_ = 0;
  std::vector<SpeechAsk> speech_;
  bool cursor_hidden_ = false;
  std::optional<std::uint8_t> video_mode_;
  std::optional<std::uint8_t> background_colour_;
  bool mouse_reporting_ = false;
  std::optional<std::int64_t> last_tick_day_;  // local day of the previous tick reading
  std::vector<std::size_t> presented_;
  std::string parting_message_;
  SimFiles files_;
  GraphicsPlanes planes_;
  GraphicsCalls graphics_calls_;
  // The sleeps of polling loops as a real machine has them.
  WakePlan plan_;         // what the program has read since the last wait
  bool polling_ = false;  // the last wait was a poll that found no key
  bool last_wait_polled_ = false;
  // The sleep a real machine would be in: until this moment, or (nothing) until input.
  std::optional<std::optional<std::int64_t>> sleep_;
  int clock_wake_ups_ = 0;
};

}  // namespace vantro
