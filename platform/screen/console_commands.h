#pragma once
// The escape sequences the console interprets, and which one a parsed sequence is.

#include <cstdint>
#include <optional>

#include "platform/screen/stream_parser.h"

namespace vantro {

enum class ConsoleCommand : std::uint8_t {
  clear_screen,       // "\033[2J": erase and home
  locate,             // "\033[row;colH"
  clear_to_eol,       // "\033[K"
  attributes_off,     // "\033[0m", "\033[m"
  cursor_off,         // "\033[>5h"
  cursor_on,          // "\033[>5l"
  function_keys_off,  // "\033[>1h"
  function_keys_on,   // "\033[>1l"
};

// The command a sequence asks for; nothing when the console does not know it.
std::optional<ConsoleCommand> find_console_command(const EscapeSequence& sequence);

}  // namespace vantro
