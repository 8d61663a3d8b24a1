#include "platform/host/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "platform/host/terminal/parting_message.h"

namespace vantro {
namespace {

constexpr int kFailureStatus = 1;
// A process ended by a signal it handled reports 128 + the signal, as a shell does.
constexpr int kSignalStatusBase = 128;

// Through fwrite, as the program's other messages go: one C library function fewer to bind.
void put_error(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

void report(std::string_view program_name, const std::string& message) {
  put_error(std::string(program_name) + ": " + message + "\n");
}

}  // namespace

int run_on_terminal(std::string_view program_name, const HostOptions& options,
                    const std::function<int(Machine&)>& program) {
  if (::isatty(options.input_fd) == 0 || ::isatty(options.output_fd) == 0) {
    report(program_name, "needs a terminal: run it with standard input and output on a terminal");
    return kFailureStatus;
  }
  std::optional<std::string> failure;
  int status = kFailureStatus;
  std::optional<HostMachine> machine;
  try {
    machine.emplace(options);
    status = program(*machine);
  } catch (const EndingSignal& ending) {
    status = kSignalStatusBase + ending.signal;
  } catch (const std::bad_alloc&) {
    failure = "out of memory";
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unexpected error";
  }
  const std::string parting = machine ? parting_text(machine->parting_message()) : "";
  const std::string speech = machine ? machine->speech_note() : "";
  // Nothing goes to stderr before the terminal is given back: it shares the user's screen.
  machine.reset();
  put_error(parting);
  if (!speech.empty()) report(program_name, speech);
  if (failure) {
    report(program_name, *failure);
    return kFailureStatus;
  }
  return status;
}

}  // namespace vantro
