#pragma once
// The floor of key-to-screen latency: a process on a pseudo-terminal in raw mode that writes
// back each byte it reads, timed from the key written on the master side to its echo read there.
// The slave is in raw mode before the first byte is written: a byte typed before that would be
// echoed by the line discipline as well as by the child, and the one left over would wait in
// the master, so that every later round trip timed a read of a byte already there.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vantro::bench {

class PtyEcho {
 public:
  PtyEcho() {
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
    termios raw{};
    if (::tcgetattr(slave, &raw) != 0) std::abort();
    ::cfmakeraw(&raw);
    if (::tcsetattr(slave, TCSANOW, &raw) != 0) std::abort();
    child_ = ::fork();
    if (child_ == 0) {
      ::close(master_);
      char byte = 0;
      while (::read(slave, &byte, 1) == 1) {
        if (::write(slave, &byte, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(slave);
    round_trip();  // the child is reading once a byte comes back
  }
  ~PtyEcho() {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    ::close(master_);
  }
  PtyEcho(const PtyEcho&) = delete;
  PtyEcho& operator=(const PtyEcho&) = delete;

  // One byte there and back, in microseconds; ends the benchmark when a byte is already waiting,
  // since the figure would then time nothing.
  double round_trip() {
    pollfd waiting{master_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 0) {
      std::fputs("pty echo: a byte was waiting before the key was typed\n", stderr);
      std::abort();
    }
    const auto typed = std::chrono::steady_clock::now();
    if (::write(master_, "x", 1) != 1) std::abort();
    pollfd fd{master_, POLLIN, 0};
    char byte = 0;
    if (::poll(&fd, 1, 5000) != 1 || ::read(master_, &byte, 1) != 1) std::abort();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - typed)
        .count();
  }

 private:
  int master_ = -1;
  pid_t child_ = -1;
};

}  // namespace vantro::bench
