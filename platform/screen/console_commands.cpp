#include "platform/screen/console_commands.h"

namespace vantro {
namespace {

// A value the first parameter may take freely.
constexpr int kAnyValue = -2;

struct CommandForm {
  char marker;
  char final;
  int min_count;
  int max_count;
  int first_value;  // what the first parameter must be when given, or kAnyValue
  ConsoleCommand command;
};

constexpr CommandForm kCommandForms[] = {
    {0, 'J', 1, 1, 2, ConsoleCommand::clear_screen},
    {0, 'H', 0, 2, kAnyValue, ConsoleCommand::locate},
    {0, 'K', 0, 0, kAnyValue, ConsoleCommand::clear_to_eol},
    {0, 'm', 0, 1, 0, ConsoleCommand::attributes_off},
    {'>', 'h', 1, 1, 5, ConsoleCommand::cursor_off},
    {'>', 'l', 1, 1, 5, ConsoleCommand::cursor_on},
    {'>', 'h', 1, 1, 1, ConsoleCommand::function_keys_off},
    {'>', 'l', 1, 1, 1, ConsoleCommand::function_keys_on},
};

bool matches(const CommandForm& form, const EscapeSequence& sequence) {
  if (form.marker != sequence.marker || form.final != sequence.final) return false;
  if (sequence.count < form.min_count || sequence.count > form.max_count) return false;
  return sequence.count == 0 || form.first_value == kAnyValue ||
         sequence.parameters[0] == form.first_value;
}

}  // namespace

std::optional<ConsoleCommand> find_console_command(const EscapeSequence& sequence) {
  for (const CommandForm& form : kCommandForms) {
    if (matches(form, sequence)) return form.command;
  }
  return std::nullopt;
}

}  // namespace vantro
