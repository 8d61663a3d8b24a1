#include "platform/temporary_on_signal.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace vantro {

namespace {

// What the handler reads: only a fixed buffer and a flag, set in that order, so that a signal
// at any moment sees a whole name or none.
char held_path[PATH_MAX];
volatile sig_atomic_t held = 0;

void on_ending_signal(int signal) {
  if (held != 0) ::unlink(held_path);
  // The handler was reset as it ran: raised again once it returns, the signal ends the program.
  ::raise(signal);
}

}  // namespace

void hold_temporary(const std::filesystem::path& path) {
  held = 0;
  const std::string& name = path.native();
  // A name too long to keep is simply not removed, as before.
  if (name.size() >= sizeof held_path) return;
  std::memcpy(held_path, name.c_str(), name.size() + 1);
  held = 1;
}

void release_temporary() { held = 0; }

void remove_temporary_on_signals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace vantro
