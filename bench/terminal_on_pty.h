#pragma once
// A pseudo-terminal for the real machine run inside the benchmark: the machine writes to its
// slave side, a thread reads the master side as a terminal would and counts the frames.

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/host/host_machine.h"

namespace vantro::bench {

class TerminalOnPty {
 public:
  TerminalOnPty() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    reader_ = std::thread([this] { read_all(); });
  }
  ~TerminalOnPty() {
    stop_ = true;
    reader_.join();
    ::close(master_);
    ::close(slave_);
  }
  TerminalOnPty(const TerminalOnPty&) = delete;
  TerminalOnPty& operator=(const TerminalOnPty&) = delete;

  HostOptions options() const { return HostOptions{slave_, slave_}; }

  // Frames the machine has sent so far (each is one synchronized update), once everything it
  // wrote has been read.
  long frames() {
    const long wanted = ++marks_sent_;
    if (::write(slave_, kMark.data(), kMark.size()) != static_cast<ssize_t>(kMark.size())) {
      std::abort();
    }
    while (marks_seen_.load() < wanted) std::this_thread::yield();
    return frames_.load();
  }

 private:
  static constexpr std::string_view kFrameStart = "\033[?2026h";
  static constexpr std::string_view kMark = "<frames-read-to-here>";

  // Occurrences of `what` in `text` that end past `old`, the part already counted.
  static long occurrences(std::string_view text, std::string_view what, std::size_t old) {
    long count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1)) {
      if (at + what.size() > old) ++count;
    }
    return count;
  }

  void read_all() {
    std::string tail;
    char buffer[65536];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 10) <= 0) continue;
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) continue;
      const std::size_t old = tail.size();
      tail.append(buffer, static_cast<std::size_t>(got));
      frames_ += occurrences(tail, kFrameStart, old);
      marks_seen_ += occurrences(tail, kMark, old);
      // Keep only what may be the start of a sequence cut by the read.
      const std::size_t keep = std::max(kFrameStart.size(), kMark.size()) - 1;
      if (tail.size() > keep) tail.erase(0, tail.size() - keep);
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_ = false;
  std::atomic<long> frames_ = 0;
  std::atomic<long> marks_seen_ = 0;
  long marks_sent_ = 0;
  std::thread reader_;
};

}  // namespace vantro::bench
