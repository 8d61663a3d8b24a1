#include "platform/host/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>

namespace vantro {
namespace {

constexpr char kEnter[] = "\033[?1049h";
// Mouse reporting off, attributes off, cursor shown, main screen back.
constexpr char kLeave[] = "\033[?1000l\033[?1006l\033[0m\033[?25h\033[?1049l";
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1000l\033[?1006l";

// A break from outside: the terminal is restored and the status is 128 + signal at once.
constexpr int kBreakSignals[] = {SIGINT};
// A hangup or a termination request: noted, and acted on where the program next waits, so
// that it can save the user's work first.
constexpr int kDeferredSignals[] = {SIGTERM, SIGHUP};
// Signals of a fault: the terminal is restored and the signal's own action follows (a core).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                 SIGABRT, SIGQUIT, SIGSYS, SIGTRAP};
// The other signals whose default action ends the process; the real-time signals join them.
// The terminal is restored and the signal's own action follows, unless the signal was ignored
// when the session opened, as its starter asked.
constexpr int kFatalSignals[] = {SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE,   SIGXCPU,
                                 SIGVTALRM, SIGPROF, SIGIO,   SIGSTKFLT, SIGPWR};
// A write past the file size limit fails with EFBIG instead, and the program reports it.
constexpr int kIgnoredSignals[] = {SIGXFSZ};
// The stops: a request (SIGTSTP), and a read or a change of the terminal's modes from the
// background (SIGTTIN, SIGTTOU). Each gives the terminal back before the program stops.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kOtherSignals[] = {SIGWINCH, SIGCONT};

// What the signal handlers need. A handler can reach nothing but process-wide state, so this
// is the one such state of the program; it is set while a session is open.
struct SignalState {
  int input_fd = -1;
  int output_fd = -1;
  termios saved{};
  termios raw{};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t mouse_on = 0;
  volatile sig_atomic_t redraw = 0;
  volatile sig_atomic_t given_back = 0;  // handed back to the shell for a stop
  volatile sig_atomic_t ending = 0;      // the deferred signal that came first, or 0
  volatile sig_atomic_t gone = 0;        // the terminal has hung up: nothing more is written
  int wake_read = -1;
  int wake_write = -1;
  std::array<struct sigaction, NSIG> previous{};
  stack_t previous_stack{};
  std::terminate_handler previous_terminate = nullptr;
  // Room to run a handler when the fault was a stack overflow.
  alignas(16) std::array<char, std::size_t{64} * 1024> alternate_stack{};
};

// Initialised by the compiler: it lies in zeroed memory the program never clears at start-up,
// and a handler finds it whole whenever it runs.
constinit SignalState signal_state;

SignalState& state() { return signal_state; }

// Async-signal-safe. A terminal that has hung up takes nothing more, so that no later write
// waits on it or retries it.
void write_all(int fd, const char* bytes, std::size_t length) {
  SignalState& s = state();
  while (length > 0 && s.gone == 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // A slow terminal is waited for; one that has hung up is not.
        pollfd out{fd, POLLOUT, 0};
        const int ready = ::poll(&out, 1, 100);
        if (ready < 0 ? errno == EINTR : (out.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0) {
          continue;
        }
      }
      s.gone = 1;
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: only write(2) and tcsetattr(3).
void leave_terminal() {
  SignalState& s = state();
  write_all(s.output_fd, kLeave, sizeof kLeave - 1);
  ::tcsetattr(s.input_fd, TCSANOW, &s.saved);
}

void enter_terminal() {
  SignalState& s = state();
  ::tcsetattr(s.input_fd, TCSANOW, &s.raw);
  write_all(s.output_fd, kEnter, sizeof kEnter - 1);
  if (s.mouse_on != 0) write_all(s.output_fd, kMouseOn, sizeof kMouseOn - 1);
}

void wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(state().wake_write, &byte, 1);
}

// Sets `handler` for `signal`; the handler it had goes to `previous` when asked for.
void install(int signal, void (*handler)(int), int flags, struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal, &action, previous);
}

void note_ending(int signal) {
  if (state().ending == 0) state().ending = signal;
}

void on_deferred_signal(int signal) {
  const int saved_errno = errno;
  note_ending(signal);
  wake();
  errno = saved_errno;
}

void on_break_signal(int signal) {
  if (state().active != 0) {
    state().active = 0;
    leave_terminal();
  }
  ::_exit(128 + signal);
}

void on_crash_signal(int signal) {
  if (state().active != 0) {
    state().active = 0;
    leave_terminal();
  }
  install(signal, SIG_DFL, 0);
  ::raise(signal);  // delivered with the default action as the handler returns
}

// The runtime reports an unhandled error on stderr, which shares the terminal: the terminal is
// put back first, so the report stays on the user's screen instead of vanishing with ours.
[[noreturn]] void on_terminate() {
  if (state().active != 0) {
    state().active = 0;
    leave_terminal();
  }
  if (state().previous_terminate != nullptr) state().previous_terminate();
  std::abort();
}

// Takes the terminal over again after a stop, or after a stop that never happened; not while
// the program runs in the background, where the shell has the terminal (the next read there
// stops it again, and the continue in the foreground takes it back).
void take_back() {
  if (state().active == 0 || state().given_back == 0) return;
  if (::tcgetpgrp(state().input_fd) != ::getpgrp()) return;
  state().given_back = 0;
  enter_terminal();
  state().redraw = 1;
  wake();
}

void on_stop_signal(int signal);

void install_stop_handler(int signal, struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  for (const int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
  // No SA_RESTART: a read of the terminal that a stop interrupted must not start again once
  // the program goes on, for the shell may have taken what it was waiting for; the program
  // waits in poll(2) again instead, where it redraws the screen.
  action.sa_flags = 0;
  ::sigaction(signal, &action, previous);
}

// Runs with all three stop signals blocked, so that giving the terminal back from the
// background (a change of its modes, a write) is not itself stopped by SIGTTOU.
void on_stop_signal(int signal) {
  const int saved_errno = errno;
  if (state().active != 0 && state().given_back == 0) {
    state().given_back = 1;
    leave_terminal();
  }
  install(signal, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  // The process stops here until SIGCONT; in an orphaned process group the stop is dropped.
  ::raise(signal);
  install_stop_handler(signal);
  take_back();
  errno = saved_errno;
}

void on_continue_signal(int /*signal*/) {
  const int saved_errno = errno;
  // Also after a stop this program did not see (SIGSTOP), a shell may have reset the modes.
  if (state().active != 0) state().given_back = 1;
  take_back();
  errno = saved_errno;
}

void on_resize_signal(int /*signal*/) {
  const int saved_errno = errno;
  state().redraw = 1;
  wake();
  errno = saved_errno;
}

termios raw_mode(termios mode) {
  mode.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG off: Ctrl-C arrives as byte 3, and the console decides what a break does.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

template <std::size_t N>
void save_and_install(const int (&signals)[N], void (*handler)(int), int flags) {
  // One call a signal: a start installs some thirty of them.
  for (const int signal : signals) {
    install(signal, handler, flags, &state().previous[static_cast<std::size_t>(signal)]);
  }
}

// Like save_and_install, but a signal found ignored is ignored again at once. The caller holds
// every signal back meanwhile (HeldSignals), so that none meets the handler in between.
void install_unless_ignored(int signal, void (*handler)(int), int flags) {
  struct sigaction& previous = state().previous[static_cast<std::size_t>(signal)];
  install(signal, handler, flags, &previous);
  const bool ignored = (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN;
  if (ignored) ::sigaction(signal, &previous, nullptr);
}

template <std::size_t N>
void save_and_install_unless_ignored(const int (&signals)[N], void (*handler)(int), int flags) {
  for (const int signal : signals) install_unless_ignored(signal, handler, flags);
}

// The real-time signals, whose numbers the C library decides at run time.
void save_and_install_real_time(void (*handler)(int), int flags) {
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    install_unless_ignored(signal, handler, flags);
  }
}

// Every signal held back for its lifetime: one that arrives meanwhile is delivered afterwards,
// to the handler then set (or dropped, if it is then ignored).
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_{};
};

void put_back_real_time() {
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    ::sigaction(signal, &state().previous[static_cast<std::size_t>(signal)], nullptr);
  }
}

template <std::size_t N>
void put_back(const int (&signals)[N]) {
  for (const int signal : signals) {
    ::sigaction(signal, &state().previous[static_cast<std::size_t>(signal)], nullptr);
  }
}

}  // namespace

TerminalSession::TerminalSession(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd) {
  SignalState& s = state();
  if (s.active != 0) throw std::logic_error("a terminal session is already open");
  if (::isatty(input_fd) == 0 || ::isatty(output_fd) == 0) {
    throw std::system_error(ENOTTY, std::generic_category(), "standard input and output");
  }
  termios saved{};
  if (::tcgetattr(input_fd, &saved) != 0) {
    throw std::system_error(errno, std::generic_category(), "reading the terminal modes");
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "creating the wake pipe");
  }
  s.input_fd = input_fd;
  s.output_fd = output_fd;
  s.saved = saved;
  s.raw = raw_mode(saved);
  s.mouse_on = 0;
  s.redraw = 0;
  s.given_back = 0;
  s.ending = 0;
  s.gone = 0;
  s.wake_read = pipe_fds[0];
  s.wake_write = pipe_fds[1];

  stack_t stack{};
  stack.ss_sp = s.alternate_stack.data();
  stack.ss_size = s.alternate_stack.size();
  ::sigaltstack(&stack, &s.previous_stack);
  save_and_install(kBreakSignals, on_break_signal, 0);
  save_and_install(kDeferredSignals, on_deferred_signal, SA_RESTART);
  save_and_install(kCrashSignals, on_crash_signal, SA_ONSTACK);
  {
    // One call a signal for the forty and more of these.
    const HeldSignals held;
    save_and_install_unless_ignored(kFatalSignals, on_crash_signal, SA_ONSTACK);
    save_and_install_real_time(on_crash_signal, SA_ONSTACK);
  }
  save_and_install(kIgnoredSignals, SIG_IGN, 0);
  install(SIGWINCH, on_resize_signal, SA_RESTART, &s.previous[SIGWINCH]);
  for (const int signal : kStopSignals) {
    install_stop_handler(signal, &s.previous[static_cast<std::size_t>(signal)]);
  }
  ::sigaction(SIGCONT, nullptr, &s.previous[SIGCONT]);
  install(SIGCONT, on_continue_signal, SA_RESTART);
  s.previous_terminate = std::set_terminate(on_terminate);

  s.active = 1;
  enter_terminal();
}

TerminalSession::~TerminalSession() {
  SignalState& s = state();
  if (s.active != 0) {
    s.active = 0;
    write_all(s.output_fd, kLeave, sizeof kLeave - 1);
    // TCSAFLUSH: keys and mouse reports still unread do not spill into the shell.
    ::tcsetattr(s.input_fd, TCSAFLUSH, &s.saved);
  }
  put_back(kBreakSignals);
  put_back(kDeferredSignals);
  put_back(kCrashSignals);
  put_back(kFatalSignals);
  put_back_real_time();
  put_back(kIgnoredSignals);
  put_back(kStopSignals);
  put_back(kOtherSignals);
  std::set_terminate(s.previous_terminate);
  ::sigaltstack(&s.previous_stack, nullptr);
  ::close(s.wake_read);
  ::close(s.wake_write);
  s.wake_read = -1;
  s.wake_write = -1;
}

void TerminalSession::write(std::string_view bytes) {
  write_all(output_fd_, bytes.data(), bytes.size());
}

void TerminalSession::set_mouse_reporting(bool on) {
  state().mouse_on = on ? 1 : 0;
  if (on) {
    write(kMouseOn);
  } else {
    write(kMouseOff);
  }
}

bool TerminalSession::take_redraw_request() {
  if (state().redraw == 0) return false;
  state().redraw = 0;
  return true;
}

std::optional<TerminalSize> TerminalSession::size() const {
  winsize window{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{window.ws_row, window.ws_col};
}

int TerminalSession::ending_signal() const { return state().ending; }

void TerminalSession::note_hangup() {
  state().gone = 1;
  note_ending(SIGHUP);
}

int TerminalSession::wake_fd() const { return state().wake_read; }

void TerminalSession::drain_wake() {
  char buffer[64];
  while (::read(state().wake_read, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace vantro
