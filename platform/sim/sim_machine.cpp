#include "platform/sim/sim_machine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/civil_date.h"
#include "platform/fixed_offset_time.h"

namespace vantro {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kMicrosPerDay = kSecondsPerDay * kMicrosPerSecond;
// The BIOS timer runs at 1193180 / 65536 ticks a second.
constexpr std::int64_t kTimerHertz = 1'193'180;
constexpr std::int64_t kTicksDivisor = 65'536;

std::int64_t to_micros(double seconds) { return std::llround(seconds * 1e6); }

double to_seconds(std::int64_t micros) { return static_cast<double>(micros) / 1e6; }

}  // namespace

SimMachine::SimMachine(SimOptions options) : options_(options) {}

// --- Script.

void SimMachine::type_at(double at_seconds, std::string_view bytes) {
  // Keys keep the order they were scripted in, as a keyboard buffer does.
  const double at = std::max(at_seconds, last_key_);
  for (const char c : bytes) script_.push_back({at, static_cast<std::uint8_t>(c)});
  last_key_ = at;
  last_scripted_ = std::max(last_scripted_, at);
}

void SimMachine::type(std::string_view bytes) { type_at(last_key_, bytes); }

void SimMachine::press(int code) { press_at(last_key_, code); }

void SimMachine::press_at(double at_seconds, int code) {
  if (code >= 256) {
    const char extended[2] = {'\0', static_cast<char>(code - 256)};
    type_at(at_seconds, std::string_view(extended, 2));
  } else {
    const char plain = static_cast<char>(code);
    type_at(at_seconds, std::string_view(&plain, 1));
  }
}

void SimMachine::set_buttons_at(double at_seconds, bool left, bool right) {
  const ButtonChange change{at_seconds, left, right};
  const auto after =
      std::upper_bound(buttons_.begin(), buttons_.end(), at_seconds,
                       [](double at, const ButtonChange& existing) { return at < existing.at; });
  buttons_.insert(after, change);
  last_scripted_ = std::max(last_scripted_, at_seconds);
}

void SimMachine::signal_at(double at_seconds, int signal) {
  const std::int64_t at = to_micros(at_seconds);
  if (!signal_ || at < signal_->at_micros) signal_ = Signal{at, signal};
  last_scripted_ = std::max(last_scripted_, at_seconds);
}

void SimMachine::set_mouse_driver(std::optional<std::uint16_t> reset_reply) {
  mouse_reply_ = reset_reply;
}

void SimMachine::set_drive(int drive, std::filesystem::path directory) {
  drives_[drive] = std::move(directory);
}

void SimMachine::set_free_space(std::optional<std::uint64_t> free_bytes) {
  options_.free_bytes = free_bytes;
}

// --- What a test reads.

double SimMachine::elapsed() const { return to_seconds(micros_); }

int SimMachine::bells() const { return screen_.bells(); }

const std::vector<SimMachine::Tone>& SimMachine::tones() const { return tones_; }

bool SimMachine::cursor_hidden_by_bios() const { return cursor_hidden_; }

std::optional<std::uint8_t> SimMachine::video_mode() const { return video_mode_; }

std::optional<std::uint8_t> SimMachine::background_colour() const { return background_colour_; }

bool SimMachine::mouse_reporting() const { return mouse_reporting_; }

const std::string& SimMachine::console_output() const { return output_; }

int SimMachine::console_writes() const { return writes_; }

const std::string& SimMachine::last_console_write() const { return last_write_; }

// --- Machine.

void SimMachine::console_write(std::string_view bytes) {
  output_.append(bytes);
  ++writes_;
  last_write_.assign(bytes);
  screen_.feed(bytes);
}

const Screen& SimMachine::screen() const { return screen_; }

void SimMachine::present() { presented_.push_back(output_.size()); }

void SimMachine::set_parting_message(std::string_view cp932) { parting_message_.assign(cp932); }

bool SimMachine::key_waiting() {
  tick();
  check_signal();
  last_wait_polled_ = true;
  if (sleep_) {
    // A real machine would still be asleep: this poll and the turn before it do not happen.
    plan_.restart();
    return false;
  }
  if (polling_ && typed_.empty()) {
    const std::optional<std::int64_t> wake = plan_.wake_at(calendar_micros(), next_tick_micros());
    if (!wake || *wake > calendar_micros()) sleep_ = wake;
  }
  plan_.restart();
  polling_ = typed_.empty();
  return !polling_;
}

void SimMachine::end_due_sleep() {
  if (!sleep_) return;
  const bool key = !typed_.empty();
  if (!key && (!*sleep_ || calendar_micros() < **sleep_)) return;
  if (!key) ++clock_wake_ups_;
  sleep_.reset();
}

void SimMachine::leave_loop() {
  polling_ = false;
  last_wait_polled_ = false;
  sleep_.reset();
  plan_.restart();
}

int SimMachine::read_key_byte() {
  check_signal();
  leave_loop();
  release_due_keys();
  ask_player();
  if (typed_.empty()) {
    // Nothing else happens while the program waits, so the clock jumps to the next key.
    if (!script_.empty()) {
      sleep_until(to_micros(script_.front().at));
    } else if (signal_) {
      sleep_until(signal_->at_micros);
    } else {
      out_of_input();
    }
  }
  const int byte = typed_.front();
  typed_.pop_front();
  return byte;
}

void SimMachine::flush_keys() {
  check_signal();
  leave_loop();
  release_due_keys();
  typed_.clear();
}

std::int64_t SimMachine::calendar_seconds() {
  plan_.calendar_read();
  tick();
  return options_.start_time + floor_div(micros_, kMicrosPerSecond);
}

LocalTime SimMachine::local_time(std::int64_t seconds) {
  return time_at_offset(seconds, options_.utc_offset_seconds);
}

TickReading SimMachine::read_tick_counter() {
  plan_.ticks_read();
  tick();
  const std::int64_t local_micros =
      (options_.start_time + options_.utc_offset_seconds) * kMicrosPerSecond + micros_;
  const std::int64_t day = floor_div(local_micros, kMicrosPerDay);
  const std::int64_t of_day = local_micros - day * kMicrosPerDay;
  TickReading reading;
  reading.ticks =
      static_cast<std::uint32_t>(of_day * kTimerHertz / (kTicksDivisor * kMicrosPerSecond));
  reading.midnight_passed = last_tick_day_ && day != *last_tick_day_;
  last_tick_day_ = day;
  return reading;
}

void SimMachine::idle() {
  tick();
  check_signal();
  // Right after a poll a real machine does not pause again; else this is a wait of its own.
  if (!last_wait_polled_) plan_.restart();
  last_wait_polled_ = false;
}

void SimMachine::change_due_at(std::int64_t calendar_second) {
  plan_.change_due_at(calendar_second);
}

void SimMachine::idle_until(std::int64_t calendar_second) {
  leave_loop();
  // Nothing happens while the program sleeps, so the clock jumps to the time it waits for.
  tick();
  check_signal();
  sleep_until((calendar_second - options_.start_time) * kMicrosPerSecond);
  if (micros_ > to_micros(last_scripted_ + options_.idle_limit_seconds)) out_of_input();
}

void SimMachine::set_cursor_shape(std::uint8_t start_line, std::uint8_t /*end_line*/) {
  cursor_hidden_ = (start_line & 0x20) != 0;
}

void SimMachine::set_video_mode(std::uint8_t mode) {
  video_mode_ = mode;
  screen_.reset();
}

void SimMachine::set_background_colour(std::uint8_t colour) {
  background_colour_ = colour;
  screen_.set_tint(tint_of_colour(colour));
}

std::uint16_t SimMachine::mouse_reset(MouseDriver /*driver*/) { return mouse_reply_.value_or(0); }

MouseRegisters SimMachine::mouse_button_state(MouseDriver driver) {
  // A loop that waits for the buttons to come up polls only this, so time passes here too.
  tick();
  check_signal();
  bool left = false;
  bool right = false;
  for (const ButtonChange& change : buttons_) {
    if (to_micros(change.at) > micros_) break;
    left = change.left;
    right = change.right;
  }
  MouseRegisters registers;
  if (driver == MouseDriver::ibm) {
    registers.bx = static_cast<std::uint16_t>((left ? 1 : 0) | (right ? 2 : 0));
  } else {
    registers.ax = left ? 0xFFFF : 0;
    registers.bx = right ? 0xFFFF : 0;
  }
  return registers;
}

void SimMachine::set_mouse_reporting(bool on) { mouse_reporting_ = on; }

void SimMachine::speaker_start(double hertz) {
  if (tone_start_) speaker_stop();
  tone_start_ = elapsed();
  tone_hertz_ = hertz;
}

void SimMachine::speaker_stop() {
  if (!tone_start_) return;
  tones_.push_back({tone_hertz_, *tone_start_, elapsed()});
  tone_start_.reset();
}

void SimMachine::speech_say(std::string_view cp932) {
  speech_.push_back({std::string(cp932), elapsed()});
}

void SimMachine::speech_stop() { speech_.push_back({"", elapsed()}); }

bool SimMachine::graphics_setup() {
  graphics_calls_.set_up = options_.graphics_room;
  return options_.graphics_room;
}

void SimMachine::graphics_screen(std::uint8_t mode, std::uint8_t sw, std::uint8_t active_page,
                                 std::uint8_t display_page) {
  graphics_calls_.screens.push_back({mode, sw, active_page, display_page});
}

void SimMachine::graphics_clear() {
  ++graphics_calls_.clears;
  planes_.clear();
}

std::optional<std::filesystem::path> SimMachine::drive_directory(int drive) {
  const auto found = drives_.find(drive);
  if (found == drives_.end()) return std::nullopt;
  return found->second;
}

std::optional<DiskSpace> SimMachine::disk_free_space(const std::filesystem::path& /*directory*/) {
  if (!options_.free_bytes) return std::nullopt;
  return DiskSpace{*options_.free_bytes};
}

// --- Private.

void SimMachine::tick() {
  micros_ += std::max<std::int64_t>(1, to_micros(options_.quantum_seconds));
  release_due_keys();
  ask_player();
  end_due_sleep();
  // Every loop polls, so a program waiting for a key the script never gives ends here.
  if (micros_ > to_micros(last_scripted_ + options_.idle_limit_seconds)) out_of_input();
}

void SimMachine::set_player(std::function<void(SimMachine&)> player) {
  player_ = std::move(player);
}

void SimMachine::ask_player() {
  if (!player_ || !typed_.empty() || !script_.empty()) return;
  player_(*this);
  release_due_keys();
}

void SimMachine::release_due_keys() {
  while (!script_.empty() && to_micros(script_.front().at) <= micros_) {
    typed_.push_back(script_.front().byte);
    script_.pop_front();
  }
}

void SimMachine::check_signal() const {
  if (signal_ && micros_ >= signal_->at_micros) throw EndingSignal{signal_->signal};
}

void SimMachine::sleep_until(std::int64_t micros) {
  if (signal_ && micros >= signal_->at_micros) micros = signal_->at_micros;
  micros_ = std::max(micros_, micros);
  release_due_keys();
  check_signal();
}

void SimMachine::out_of_input() const { throw SimOutOfInput{elapsed()}; }

std::int64_t SimMachine::calendar_micros() const {
  return options_.start_time * kMicrosPerSecond + micros_;
}

std::int64_t SimMachine::next_tick_micros() const {
  const std::int64_t local_micros =
      (options_.start_time + options_.utc_offset_seconds) * kMicrosPerSecond + micros_;
  const std::int64_t of_day = local_micros - floor_div(local_micros, kMicrosPerDay) * kMicrosPerDay;
  const std::int64_t ticks = of_day * kTimerHertz / (kTicksDivisor * kMicrosPerSecond);
  // The first microsecond at which the count reads one more.
  const std::int64_t next =
      ((ticks + 1) * kTicksDivisor * kMicrosPerSecond + kTimerHertz - 1) / kTimerHertz;
  return calendar_micros() + (next - of_day);
}

}  // namespace vantro
