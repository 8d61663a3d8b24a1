#include "platform/host/host_machine.h"

#include <poll.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/fixed_offset_time.h"
#include "platform/host/terminal/renderer.h"
#include "platform/host/terminal/size_notice.h"
#include "platform/host/terminal/terminfo_keys.h"

namespace vantro {
namespace {

// The pause of one turn of a busy-wait loop that reads no clock.
constexpr int kIdleMs = 2;
// The longest sleep a poll's plan gives, so that a calendar clock set forward is noticed.
constexpr int kLongestPlannedSleepMs = 60'000;
// The longest single sleep of idle_until: the clock is read again at least this often, so a
// clock set back or forward is noticed.
constexpr int kLongestSleepMs = 1000;
// Each of the two buttons is asked about once in a turn of a busy loop.
constexpr int kButtonQueriesPerTurn = 2;
constexpr std::uint8_t kCursorOffBit = 0x20;
constexpr std::size_t kReadChunk = 4096;
constexpr int kReadsPerService = 16;

KeyTable terminal_key_table() {
  KeyTable table;
  table.add(terminal_key_sequences());
  return table;
}

// Terminals that speak the xterm mouse protocol; the linux console and "dumb" do not.
bool mouse_capable_terminal() {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  const std::string_view name = term;
  return !name.empty() && name != "dumb" && !name.starts_with("linux");
}

timespec realtime_now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

LocalTime local_time_of(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (::localtime_r(&time, &parts) == nullptr) return LocalTime{};
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// Local time is Japan's unless the user names another zone; true when it is Japan's so.
bool default_time_zone() {
  const bool japan = std::getenv("TZ") == nullptr;
  if (japan) ::setenv("TZ", "JST-9", 1);
  ::tzset();
  return japan;
}

// The offset of "JST-9", which has no summer time: nine hours ahead of UTC at every instant.
constexpr std::int64_t kJapanOffset = std::int64_t{9} * 3600;
// Within some thirty thousand years of now, as every clock and date stamp is.
constexpr std::int64_t kFixedOffsetRange = std::int64_t{1} << 40;

}  // namespace

HostMachine::HostMachine(const HostOptions& options)
    : session_(options.input_fd, options.output_fd),
      decoder_(terminal_key_table()),
      files_([this] {
        if (present_held_) render();
      }),
      mouse_terminal_(mouse_capable_terminal()),
      last_pass_(std::chrono::steady_clock::now()),
      frame_interval_(options.frame_interval) {
  japan_time_ = default_time_zone();
  if (options.speak) speech_.emplace(speaker_, options.voice);
}

HostMachine::~HostMachine() {
  speaker_.stop();
  render();
}

void HostMachine::console_write(std::string_view bytes) {
  screen_.feed(bytes);
  dirty_ = true;
}

bool HostMachine::key_waiting() {
  begin_wait();
  // The first poll of a loop only looks; the next sleeps as long as nothing the loop read
  // since can change, woken early by input.
  const int timeout = polling_ ? planned_timeout() : 0;
  plan_.restart();
  if (decoder_.has_key()) return true;
  service(expiry_timeout(timeout));
  slept_ = std::chrono::steady_clock::now();
  polling_ = !decoder_.has_key();
  return !polling_;
}

int HostMachine::read_key_byte() {
  begin_wait();
  leave_loop();
  while (!decoder_.has_key()) service(expiry_timeout(-1));
  return decoder_.next_key();
}

// Dropping the keys typed ahead shows nothing: the screen drawn around it goes out as one
// frame at the wait that follows.
void HostMachine::flush_keys() {
  throw_if_ending();
  end_turn();
  leave_loop();
  take_input(0);
  decoder_.flush();
}

std::int64_t HostMachine::calendar_seconds() {
  plan_.calendar_read();
  return static_cast<std::int64_t>(realtime_now().tv_sec);
}

LocalTime HostMachine::local_time(std::int64_t seconds) {
  // Japan time is worked out without the C library's zone rules: each card's date asks for it.
  if (japan_time_ && seconds > -kFixedOffsetRange && seconds < kFixedOffsetRange) {
    return time_at_offset(seconds, kJapanOffset);
  }
  return local_time_of(seconds);
}

TickReading HostMachine::read_tick_counter() {
  plan_.ticks_read();
  const timespec now = realtime_now();
  return ticks_.read(local_time(now.tv_sec), static_cast<double>(now.tv_nsec) / 1e9);
}

void HostMachine::idle() {
  begin_wait();
  // A turn of a busy loop that has just slept in key_waiting needs no second pause: every
  // wake-up costs more than the work of a turn.
  if (std::chrono::steady_clock::now() - slept_ < std::chrono::milliseconds(1)) return;
  // A loop that reads a clock sleeps until it moves on; one that reads none pauses briefly.
  const int planned = planned_timeout();
  plan_.restart();
  service(expiry_timeout(planned >= 0 ? planned : kIdleMs));
}

void HostMachine::change_due_at(std::int64_t calendar_second) {
  plan_.change_due_at(calendar_second);
}

// A pass that asks for its progress to be shown again and again gets a frame at most once a
// display interval; what it asked for last goes out at the next file operation or wait. The
// first frame after input answers a key and goes out at once: the wait would send it anyway.
void HostMachine::present() {
  const auto now = std::chrono::steady_clock::now();
  if (!last_frame_ || input_since_frame_ || now - *last_frame_ >= frame_interval_) {
    render();
  } else {
    present_held_ = true;
  }
}

void HostMachine::set_parting_message(std::string_view cp932) { parting_message_.assign(cp932); }

void HostMachine::idle_until(std::int64_t calendar_second) {
  begin_wait();
  leave_loop();
  // One sleep to the start of the second waited for, woken early only by input, a resize or
  // the end of an escape sequence; at least one look at the input even when it has come.
  for (;;) {
    const timespec now = realtime_now();
    const std::int64_t seconds_left = calendar_second - static_cast<std::int64_t>(now.tv_sec);
    if (seconds_left <= 0) break;
    const int to_next_second = static_cast<int>((999'999'999 - now.tv_nsec) / 1'000'000) + 1;
    service(expiry_timeout(seconds_left > 1 ? kLongestSleepMs : to_next_second));
  }
  service(0);
}

void HostMachine::set_cursor_shape(std::uint8_t start_line, std::uint8_t /*end_line*/) {
  bios_cursor_hidden_ = (start_line & kCursorOffBit) != 0;
  dirty_ = true;
}

void HostMachine::set_video_mode(std::uint8_t /*mode*/) {
  screen_.reset();
  dirty_ = true;
}

void HostMachine::set_background_colour(std::uint8_t colour) {
  screen_.set_tint(tint_of_colour(colour));
  dirty_ = true;
}

std::uint16_t HostMachine::mouse_reset(MouseDriver /*driver*/) { return mouse_terminal_ ? 3 : 0; }

MouseRegisters HostMachine::mouse_button_state(MouseDriver driver) {
  throw_if_ending();
  // A click whose press and release came in one read is seen by both queries of the turn,
  // whichever button each asks about; a loop of nothing but queries still sees it end.
  if (button_queries_ >= kButtonQueriesPerTurn) end_turn();
  service(0);
  const MouseButtons reported = decoder_.report();
  turn_buttons_.left = turn_buttons_.left || reported.left;
  turn_buttons_.right = turn_buttons_.right || reported.right;
  ++button_queries_;
  const MouseButtons buttons = turn_buttons_;
  MouseRegisters registers;
  if (driver == MouseDriver::ibm) {
    registers.bx = static_cast<std::uint16_t>((buttons.left ? 1 : 0) | (buttons.right ? 2 : 0));
  } else {
    registers.ax = buttons.left ? 0xFFFF : 0;
    registers.bx = buttons.right ? 0xFFFF : 0;
  }
  return registers;
}

void HostMachine::set_mouse_reporting(bool on) {
  session_.set_mouse_reporting(on);
  if (!on) {
    decoder_.release_buttons();
    end_turn();
  }
}

void HostMachine::speaker_start(double hertz) { speaker_.start(hertz); }

void HostMachine::speaker_stop() { speaker_.stop(); }

void HostMachine::speech_say(std::string_view cp932) {
  if (speech_) speech_->say(cp932);
}

void HostMachine::speech_stop() {
  if (speech_) speech_->stop();
}

// The terminal has no graphics screen of its own: the planes show as cell backgrounds.
void HostMachine::graphics_screen(std::uint8_t /*mode*/, std::uint8_t /*sw*/,
                                  std::uint8_t /*active_page*/, std::uint8_t /*display_page*/) {}

void HostMachine::graphics_clear() { planes_.clear(); }

GraphicsPlanes& HostMachine::graphics_planes() { return planes_; }

std::optional<std::filesystem::path> HostMachine::drive_directory(int drive) {
  if (drive < 1 || drive > 8) return std::nullopt;
  const std::string variable = std::string("VANTRO_DRIVE_") + static_cast<char>('A' + drive - 1);
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::error_code error;
  std::filesystem::path directory(value);
  if (!std::filesystem::is_directory(directory, error)) return std::nullopt;
  return directory;
}

std::optional<DiskSpace> HostMachine::disk_free_space(const std::filesystem::path& directory) {
  struct statvfs fs {};
  if (::statvfs(directory.c_str(), &fs) != 0) return std::nullopt;
  const std::uint64_t block = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  return DiskSpace{std::uint64_t{fs.f_bavail} * block};
}

void HostMachine::throw_if_ending() const {
  if (const int signal = session_.ending_signal(); signal != 0) throw EndingSignal{signal};
}

void HostMachine::end_turn() {
  turn_buttons_ = {};
  button_queries_ = 0;
}

void HostMachine::begin_wait() {
  throw_if_ending();
  end_turn();
  render();
}

void HostMachine::leave_loop() {
  polling_ = false;
  plan_.restart();
}

int HostMachine::expiry_timeout(int timeout_ms) const {
  const std::optional<double> expiry = decoder_.ms_until_expiry();
  if (!expiry) return timeout_ms;
  const int expiry_ms = static_cast<int>(std::ceil(*expiry));
  return timeout_ms < 0 ? expiry_ms : std::min(timeout_ms, expiry_ms);
}

int HostMachine::planned_timeout() const {
  const timespec now = realtime_now();
  const std::int64_t now_micros = std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
  // The ticks count from local midnight: the local time is worked out only for a screen that
  // read them.
  std::int64_t next_tick = now_micros;
  if (plan_.ticks_were_read()) {
    const LocalTime local = local_time_of(now.tv_sec);
    const double of_day = local.hour * 3600.0 + local.minute * 60.0 + local.second +
                          static_cast<double>(now.tv_nsec) / 1e9;
    next_tick += static_cast<std::int64_t>(std::ceil(seconds_to_next_tick(of_day) * 1e6));
  }
  const std::optional<std::int64_t> wake = plan_.wake_at(now_micros, next_tick);
  if (!wake) return -1;
  const std::int64_t left = *wake - now_micros;
  if (left <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>((left + 999) / 1000, kLongestPlannedSleepMs));
}

void HostMachine::service(int timeout_ms) {
  render();
  take_input(timeout_ms);
}

void HostMachine::take_input(int timeout_ms) {
  pollfd fds[2] = {{session_.input_fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeout_ms);
  pass_time();
  if (ready > 0) {
    if ((fds[1].revents & POLLIN) != 0) session_.drain_wake();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) read_input();
  }
  throw_if_ending();
}

void HostMachine::read_input() {
  char buffer[kReadChunk];
  for (int i = 0; i < kReadsPerService; ++i) {
    const ssize_t got = ::read(session_.input_fd(), buffer, sizeof buffer);
    // A stop in the background interrupted the read, and what it would have read may be gone
    // to the shell: the program waits in poll(2) again rather than in a read that may never end.
    if (got < 0 && errno == EINTR) return;
    if (got == 0 || (got < 0 && errno != EAGAIN)) {
      // The terminal has gone: end as a hangup does, and never poll it again.
      session_.note_hangup();
      return;
    }
    if (got < 0) return;
    input_since_frame_ = true;
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    // A read that did not fill the buffer took all there was: no second look at the terminal.
    if (static_cast<std::size_t>(got) < sizeof buffer) return;
    pollfd more{session_.input_fd(), POLLIN, 0};
    if (::poll(&more, 1, 0) <= 0) return;
  }
}

void HostMachine::pass_time() {
  const auto now = std::chrono::steady_clock::now();
  decoder_.elapse(std::chrono::duration<double, std::milli>(now - last_pass_).count());
  last_pass_ = now;
}

const Grid& HostMachine::wanted_grid() {
  const Grid& grid = screen_.grid();
  const bool cursor_shown = grid.cursor_visible && !bios_cursor_hidden_;
  if (planes_.tinted_cells().empty() && cursor_shown == grid.cursor_visible) return grid;
  if (spare_) {
    *spare_ = grid;
  } else {
    spare_ = std::make_unique<Grid>(grid);
  }
  add_graphics_tint(*spare_, planes_);
  spare_->cursor_visible = cursor_shown;
  return *spare_;
}

void HostMachine::now_shown(const Grid& wanted) {
  if (&wanted == spare_.get()) {
    std::swap(shown_, spare_);
  } else if (shown_) {
    *shown_ = wanted;
  } else {
    shown_ = std::make_unique<Grid>(wanted);
  }
}

void HostMachine::render() {
  present_held_ = false;
  if (session_.take_redraw_request()) display_ = Display::stale;
  if (screen_.bells() > bells_rung_) {
    session_.write(std::string(static_cast<std::size_t>(screen_.bells() - bells_rung_), '\a'));
    bells_rung_ = screen_.bells();
  }
  // A full frame shows the planes as they are too, so the next frame owes them nothing.
  if (planes_.generation() != planes_shown_) {
    planes_shown_ = planes_.generation();
    dirty_ = true;
  }
  if (display_ == Display::stale) {
    const std::optional<TerminalSize> size = session_.size();
    if (!screen_fits(size)) {
      // Ask once; a terminal that obeys reports its new size, and the notice goes.
      if (!resize_asked_) session_.write(kResizeRequest);
      resize_asked_ = true;
      session_.write(size_notice(*size));
      display_ = Display::notice;
      return;
    }
    const Grid& wanted = wanted_grid();
    session_.write(synchronized_update(render_full(wanted)));
    now_shown(wanted);
    last_frame_ = std::chrono::steady_clock::now();
    input_since_frame_ = false;
    display_ = Display::screen;
    dirty_ = false;
    return;
  }
  if (display_ == Display::notice || !dirty_) return;
  const Grid& wanted = wanted_grid();
  const std::uint32_t changed = synchronized_update_into(frame_, *shown_, wanted);
  if (!frame_.empty()) {
    session_.write(frame_);
    last_frame_ = std::chrono::steady_clock::now();
    input_since_frame_ = false;
  }
  if (&wanted == spare_.get()) {
    now_shown(wanted);
  } else {
    catch_up(*shown_, wanted, changed);
  }
  dirty_ = false;
}

}  // namespace vantro
