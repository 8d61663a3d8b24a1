#pragma once
// The user's terminal for as long as the program runs: raw mode, the alternate screen and
// mouse reporting, and the modes it found put back on every way out of the process. A hangup
// or a termination request is only noted here; the machine acts on it at its next wait.

#include <optional>
#include <string_view>

namespace vantro {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

class TerminalSession {
 public:
  // Takes over the terminal on `input_fd` / `output_fd`. Throws std::system_error when they
  // are not a terminal, std::logic_error when another session is open.
  TerminalSession(int input_fd, int output_fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Writes all of `bytes`; a terminal that has gone away takes nothing more.
  void write(std::string_view bytes);
  // The first SIGHUP or SIGTERM since the session opened, or 0.
  int ending_signal() const;
  // The terminal's input has ended: the terminal has gone, which counts as a hangup.
  void note_hangup();
  // SGR mouse reports of button presses and releases.
  void set_mouse_reporting(bool on);

  // True once after the terminal changed size or came back from a stop: draw it whole.
  bool take_redraw_request();
  std::optional<TerminalSize> size() const;

  int input_fd() const { return input_fd_; }
  // Readable when a signal wants the waiting program to look up (a resize, a hangup).
  int wake_fd() const;
  // Empties the wake pipe.
  void drain_wake();

 private:
  int input_fd_;
  int output_fd_;
};

}  // namespace vantro
