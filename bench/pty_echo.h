#pragma once
// The floor of key-to-screen latency: a process on a pseudo-terminal in raw mode that writes
// back each byte it reads, timed from the key written on the master side to its echo read there.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace vantro::bench {

// Round trips of one byte, in microseconds.
inline std::vector<double> pty_echo_round_trips(int count) {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    char byte = 0;
    while (::read(slave, &byte, 1) == 1) {
      if (::write(slave, &byte, 1) != 1) break;
    }
    ::_exit(0);
  }
  ::close(slave);
  // The child is in raw mode once a byte comes back.
  std::vector<double> samples;
  for (int i = -1; i < count; ++i) {
    const auto typed = std::chrono::steady_clock::now();
    if (::write(master, "x", 1) != 1) std::abort();
    pollfd fd{master, POLLIN, 0};
    char byte = 0;
    if (::poll(&fd, 1, 5000) != 1 || ::read(master, &byte, 1) != 1) std::abort();
    const auto echoed = std::chrono::steady_clock::now();
    if (i >= 0) {
      samples.push_back(std::chrono::duration<double, std::micro>(echoed - typed).count());
    }
    // A pause between keys, as between a user's: the echo process goes back to sleep.
    ::poll(nullptr, 0, 2);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(master);
  return samples;
}

}  // namespace vantro::bench
