#pragma once
// The machine the console runs on: what the old program took from DOS and the BIOS.
// Two implementations exist: the host (a real POSIX terminal) and the sim (tests).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vantro {

class FileSystem;
class GraphicsPlanes;
class Screen;

// A hangup or a termination request (SIGHUP, SIGTERM). The waits of a machine throw it once
// such a signal has come, and again at every later wait: the program acts on it where it
// waits for the user, never in the middle of a pass over the deck or a save.
struct EndingSignal {
  int signal = 0;
};

// Calendar time broken down into local time, as the C library's localtime gives it.
struct LocalTime {
  int year = 1990;  // full year
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
};

// One reading of the BIOS time-of-day service.
struct TickReading {
  std::uint32_t ticks = 0;       // ticks since local midnight
  bool midnight_passed = false;  // midnight has passed since the previous reading
};

// The two mouse driver families, which answer the same calls differently.
enum class MouseDriver { ibm, pc98 };

// Registers returned by a mouse driver call.
struct MouseRegisters {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
};

// Free space of a disk as the DOS service reports it.
struct DiskSpace {
  std::uint64_t free_bytes = 0;
};

class Machine {
 public:
  virtual ~Machine() = default;

  // --- Console output: the DOS byte stream (escape sequences and Shift-JIS text).
  virtual void console_write(std::string_view bytes) = 0;
  // The screen model the console bytes are fed into.
  virtual const Screen& screen() const = 0;
  // What has been written so far reaches the user's screen now, not at the next wait: long
  // passes over the deck show their heading and progress marks as they print them.
  virtual void present() = 0;
  // A message for the user (CP932) that must outlive the screen: shown once the terminal has
  // been given back, as the program ends.
  virtual void set_parting_message(std::string_view cp932) = 0;

  // --- Keyboard, as DOS codes: an extended key arrives as 0 followed by its scan code.
  // True when a key byte is waiting. The first poll of a loop returns at once; the polls that
  // follow may sleep until a key comes or until what the loop has read since the last wait
  // can change: the next second of the calendar clock, the next tick, the second the screen
  // said its change is due. A loop that reads no clock sleeps until a key.
  virtual bool key_waiting() = 0;
  // Waits for the next key byte and returns it (0..255).
  virtual int read_key_byte() = 0;
  // Discards every key typed ahead.
  virtual void flush_keys() = 0;

  // --- Clocks.
  // Calendar time in whole seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t calendar_seconds() = 0;
  // The local-time conversion of a calendar time.
  virtual LocalTime local_time(std::int64_t seconds) = 0;
  // The BIOS tick counter (about 18.2 ticks a second since local midnight).
  virtual TickReading read_tick_counter() = 0;
  // Called by every busy-wait loop on each turn; a real machine may sleep briefly here.
  virtual void idle() = 0;
  // A screen that polls says when it next changes by itself: at calendar second
  // `calendar_second`, not before. Until the next wait, the machine may sleep through the
  // seconds before it (a screen that shows no clock and waits for its own moment).
  virtual void change_due_at(std::int64_t calendar_second) = 0;
  // Returns once the calendar clock reads `calendar_second` or later; keys typed meanwhile
  // are kept. A real machine sleeps instead of polling.
  virtual void idle_until(std::int64_t calendar_second) = 0;

  // --- BIOS video (IBM type).
  // Cursor shape: bit 5 of `start_line` set hides the cursor.
  virtual void set_cursor_shape(std::uint8_t start_line, std::uint8_t end_line) = 0;
  // Video mode set; clears the screen.
  virtual void set_video_mode(std::uint8_t mode) = 0;
  // Background and border colour.
  virtual void set_background_colour(std::uint8_t colour) = 0;

  // --- Mouse driver (INT 33h functions 0 and 3) and mouse reporting.
  virtual std::uint16_t mouse_reset(MouseDriver driver) = 0;
  virtual MouseRegisters mouse_button_state(MouseDriver driver) = 0;
  // Mouse reporting is switched on only while the program uses the mouse.
  virtual void set_mouse_reporting(bool on) = 0;

  // --- PC speaker: a square wave of `hertz` from start until stop.
  virtual void speaker_start(double hertz) = 0;
  virtual void speaker_stop() = 0;

  // --- Speech: a card's English item read aloud beside the program; neither call waits, and
  // a tone always wins over a word. Nothing is heard when speech is off or cannot be had.
  // Whether the user has asked for speech: when not, there is nothing to say a word to.
  virtual bool speech_on() const = 0;
  // Starts saying `cp932`, cutting short a word still being said.
  virtual void speech_say(std::string_view cp932) = 0;
  // Silences the word being said, or about to be.
  virtual void speech_stop() = 0;

  // --- PC-98 graphics: the graphics BIOS and the VRAM planes behind the text.
  // Takes the graphics BIOS's work area; false when the machine has no room for it.
  virtual bool graphics_setup() = 0;
  // The screen call (mode, switch, active page, display page), then a view port of the whole
  // 640 x 400 dots.
  virtual void graphics_screen(std::uint8_t mode, std::uint8_t sw, std::uint8_t active_page,
                               std::uint8_t display_page) = 0;
  // Clears the graphics screen.
  virtual void graphics_clear() = 0;
  virtual GraphicsPlanes& graphics_planes() = 0;

  // --- Disks.
  // The directory behind drive letter 1..8 (A..H); nothing when the drive does not exist.
  virtual std::optional<std::filesystem::path> drive_directory(int drive) = 0;
  // Free space of the disk holding `directory`; nothing when it cannot be measured.
  virtual std::optional<DiskSpace> disk_free_space(const std::filesystem::path& directory) = 0;
  // The file operations every data file and work file of the program goes through.
  virtual FileSystem& files() = 0;
};

}  // namespace vantro
