#pragma once
// A built program running in a pseudo-terminal, its screen read through libvterm: the test
// plays the user at a real terminal.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/apps/utf8_feed.h"

namespace vantro::test {

struct ProgramEnd {
  std::optional<int> status;  // exited with this status
  std::optional<int> signal;  // or was ended by this signal
  double cpu_seconds = 0;     // user and system time of the whole run
};

// How the program is started, beyond its binary and directory.
struct PtyOptions {
  int rows = 25;
  int columns = 80;
  const char* term = "xterm-256color";
  std::optional<rlim_t> file_size_limit;  // RLIMIT_FSIZE in bytes, as `ulimit -f` sets it
  std::vector<int> ignored_signals;       // ignored when the program starts, as nohup does
  // False: the pseudo-terminal is not the program's controlling terminal, so closing it sends
  // no SIGHUP and the program sees only the end of its input.
  bool controlling_terminal = true;
  std::vector<std::string> arguments;                            // after the program's name
  std::vector<std::pair<std::string, std::string>> environment;  // set for the program
};

class PtyProgram {
 public:
  PtyProgram(const std::string& binary, const std::filesystem::path& directory, int rows = 25,
             int columns = 80, const char* term = "xterm-256color")
      : PtyProgram(binary, directory, PtyOptions{rows, columns, term, {}, {}, true, {}, {}}) {}

  PtyProgram(const std::string& binary, const std::filesystem::path& directory,
             const PtyOptions& options)
      : vterm_(vterm_new(options.rows, options.columns)), feed_(vterm_) {
    const int rows = options.rows;
    const int columns = options.columns;
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    ::tcgetattr(slave_, &modes_before_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      if (options.controlling_terminal) ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, 0);
      ::dup2(slave_, 1);
      ::dup2(slave_, 2);
      ::close(master_);
      ::close(slave_);
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      if (options.file_size_limit) {
        const rlimit file_size{*options.file_size_limit, *options.file_size_limit};
        ::setrlimit(RLIMIT_FSIZE, &file_size);
      }
      for (const int signal : options.ignored_signals) ::signal(signal, SIG_IGN);
      if (::chdir(directory.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", options.term, 1);
      // In the sanitizer build the leak check at exit stops every thread and scans the heap;
      // on two cores held by other work it has outlasted the 30 s the tests give a program to
      // end. Leaks are the unit tests' to find, which run the same code on the test machine.
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
      for (const auto& [name, value] : options.environment)
        ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (const std::string& argument : options.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
  }

  ~PtyProgram() {
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
    vterm_free(vterm_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }

  void type(std::string_view bytes) {
    read_before_typing_ = bytes_read();
    typed_at_ = std::chrono::steady_clock::now();
    if (::write(master_, bytes.data(), bytes.size()) < 0) std::abort();
  }

  // The terminal goes away, as when its window is closed: the program's input ends, and it is
  // sent SIGHUP when this is its controlling terminal.
  void hang_up() {
    pump(0);
    ::close(master_);
    master_ = -1;
  }

  // Reads what the program writes until it has been quiet for `ms` milliseconds.
  void pump(int ms) {
    if (master_ < 0) {
      ::poll(nullptr, 0, ms);
      return;
    }
    char buffer[8192];
    pollfd fd{master_, POLLIN, 0};
    while (::poll(&fd, 1, ms) > 0) {
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return;
      last_output_at_ = std::chrono::steady_clock::now();
      output_.append(buffer, static_cast<std::size_t>(got));
      feed_.write(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
  }

  // Reads what the program writes for `ms` milliseconds: a window to measure over, for the
  // benchmarks; a test waits for what the screen shows instead.
  void pump_for(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) pump(10);
  }

  // Reads the output until `done` holds; false when it does not within `seconds`. The
  // deadline is for a program that never gets there, not a measure of how soon it does.
  template <typename Done>
  bool pump_until(Done done, double seconds = kDeadlineSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      pump(5);
    }
    return true;
  }

  // Reads the output until `text` shows on the screen; false when it does not within `seconds`.
  bool wait_for(std::string_view text, double seconds = kDeadlineSeconds) {
    return pump_until([&] { return screen_text().find(text) != std::string::npos; }, seconds);
  }

  // Waits until the program sleeps in poll(2), where it waits for a key or for time to pass.
  // A screen that drops the keys typed ahead does so before it first sleeps, so once the
  // screen shows what a key is for and the program sleeps, that key is the one it reads.
  bool wait_idle(double seconds = kDeadlineSeconds) {
    if (!can_see_waits()) {
      pump(200);  // this system hides where a process sleeps: a quiet moment must do
      return true;
    }
    return pump_until([this] { return asleep_in_poll(); }, seconds);
  }

  // Waits until the program has read what was last typed and sleeps again: it has done what
  // the key asked, even when the screen shows nothing new. Only for a key typed while the
  // program waited (see `wait_idle`), so that what it read since can only be that key.
  bool wait_taken(double seconds = kDeadlineSeconds) {
    if (!can_see_waits()) {
      pump(200);
      return true;
    }
    return pump_until([this] { return bytes_read() > read_before_typing_ && asleep_in_poll(); },
                      seconds);
  }

  // Waits until the program sleeps in poll(2) for input alone, with no timeout: a menu or a
  // prompt waits for its key. A timed sleep is a notice's pause, a screen's clock or a slow
  // terminal taking the output, after which a screen may still drop the keys typed ahead; the
  // drill, which always waits with its clock, needs `wait_idle`.
  bool wait_for_key_wait(double seconds = kDeadlineSeconds) {
    if (!can_see_waits()) return wait_idle(seconds);
    return pump_until([this] { return waiting_for_a_key(); }, seconds);
  }

  // Waits for the screen to show `text`, then for the program to wait for a key; then types
  // `bytes`. For the menus and prompts, not for the drill.
  bool answer(std::string_view text, std::string_view bytes) {
    if (!wait_for(text) || !wait_for_key_wait()) return false;
    type(bytes);
    return true;
  }

  std::string row_text(int row) const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    VTermRect rect{row - 1, row, 0, columns};
    std::string text(static_cast<std::size_t>(columns) * 4 + 8, '\0');
    text.resize(vterm_screen_get_text(screen_, text.data(), text.size(), rect));
    return text;
  }

  std::string screen_text() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    std::string text;
    for (int row = 1; row <= rows; ++row) text += row_text(row) + "\n";
    return text;
  }

  // Resizes the terminal; the kernel tells the program with SIGWINCH.
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
    vterm_set_size(vterm_, rows, columns);
  }

  // Waits for the program to end (reading its output meanwhile); nothing after `seconds`.
  std::optional<ProgramEnd> wait_end(double seconds = kDeadlineSeconds) {
    std::optional<ProgramEnd> end;
    pump_until(
        [&] {
          int status = 0;
          rusage usage{};
          if (::wait4(pid_, &status, WNOHANG, &usage) != pid_) return false;
          ended_ = true;
          pump(20);
          end.emplace();
          if (WIFEXITED(status)) end->status = WEXITSTATUS(status);
          if (WIFSIGNALED(status)) end->signal = WTERMSIG(status);
          end->cpu_seconds =
              static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
          return true;
        },
        seconds);
    return end;
  }

  // Whether the program has been stopped by a signal since this was last asked; it tells once.
  bool stopped() {
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status);
  }

  // The terminal modes now equal those the terminal had before the program started.
  bool modes_restored() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    const termios& was = modes_before_;
    return now.c_iflag == was.c_iflag && now.c_oflag == was.c_oflag && now.c_cflag == was.c_cflag &&
           now.c_lflag == was.c_lflag &&
           std::equal(std::begin(now.c_cc), std::end(now.c_cc), was.c_cc);
  }

  // Whether the terminal is in raw mode now (the program has taken it over).
  bool raw_mode() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return (now.c_lflag & (ICANON | ECHO | ISIG)) == 0;
  }

  const std::string& output() const { return output_; }

  // For the benchmarks: when the last key was typed, and when the last output came in.
  std::chrono::steady_clock::time_point typed_at() const { return typed_at_; }
  std::chrono::steady_clock::time_point last_output_at() const { return last_output_at_; }

 private:
  static constexpr double kDeadlineSeconds = 30;

  std::string proc_file(const char* name) const {
    const std::string path = "/proc/" + std::to_string(pid_) + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return {};
    char buffer[512] = {};
    const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    return std::string(buffer, got);
  }

  // Whether /proc tells where this program sleeps; read once, while it runs.
  bool can_see_waits() {
    if (!can_see_waits_) {
      const std::string path = "/proc/" + std::to_string(pid_) + "/wchan";
      can_see_waits_ = ::access(path.c_str(), R_OK) == 0;
    }
    return *can_see_waits_;
  }

  // Bytes the program has read so far, from the terminal and from files.
  long bytes_read() const {
    const std::string io = proc_file("io");
    constexpr std::string_view kField = "rchar:";
    const std::size_t at = io.find(kField);
    return at == std::string::npos ? 0 : std::strtol(io.c_str() + at + kField.size(), nullptr, 10);
  }

  // The kernel names the function a sleeping task waits in, and "0" for a running one; a poll
  // with no timeout never sleeps.
  bool asleep_in_poll() const {
    const std::string wchan = proc_file("wchan");
    return wchan.find("poll") != std::string::npos || wchan.find("select") != std::string::npos;
  }

  // The system call the program sleeps in, from /proc: "7 fds nfds timeout ..." for poll(2),
  // "271 fds nfds timespec ..." for ppoll(2); no timeout is -1 or a null timespec.
  bool waiting_for_a_key() const {
    const std::string call = proc_file("syscall");
    char timeout[32] = {};
    long number = -1;
    if (std::sscanf(call.c_str(), "%ld %*s %*s %31s", &number, timeout) != 2) return false;
    const std::string_view t = timeout;
    if (number == 7) return t == "0xffffffff" || t == "0xffffffffffffffff";
    if (number == 271) return t == "0x0";
    return false;
  }

  VTerm* vterm_;
  Utf8Feed feed_;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios modes_before_{};
  std::string output_;
  std::optional<bool> can_see_waits_;
  long read_before_typing_ = 0;
  std::chrono::steady_clock::time_point typed_at_;
  std::chrono::steady_clock::time_point last_output_at_;
};

}  // namespace vantro::test
