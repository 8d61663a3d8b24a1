#pragma once
// The body of each program's main(): the program run on the user's terminal.

#include <functional>
#include <string_view>

#include "platform/host/host_machine.h"
#include "platform/machine.h"

namespace vantro {

// Runs `program` on a HostMachine made with `options` and returns its status; an EndingSignal
// that escapes it ends with 128 + the signal. Once the terminal has been restored, the program's
// parting message goes to stderr, and then why nothing was spoken when speech failed. Without a
// terminal, or when the program fails, a message goes to stderr too and the status is 1.
int run_on_terminal(std::string_view program_name, const HostOptions& options,
                    const std::function<int(Machine&)>& program);

}  // namespace vantro
