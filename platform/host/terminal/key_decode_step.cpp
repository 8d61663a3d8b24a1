#include "platform/host/terminal/key_decode_step.h"

#include <cstdint>

#include "platform/cp932.h"

namespace vantro {
namespace {

constexpr char kEsc = '\033';
// A control sequence longer than this is noise, not a key.
constexpr std::size_t kLongestSequence = 64;

DecodeStep complete(std::size_t length, std::string keys = {}) {
  return DecodeStep{DecodeStatus::complete, length, std::move(keys), std::nullopt};
}
DecodeStep invalid(std::size_t length) {
  return DecodeStep{DecodeStatus::invalid, length, {}, std::nullopt};
}
DecodeStep partial() { return DecodeStep{}; }
DecodeStep key(std::size_t length, const std::optional<DosKey>& dos_key) {
  return complete(length, dos_key ? dos_key->bytes() : std::string());
}
DecodeStep mouse(std::size_t length, MouseEvent event) {
  DecodeStep step = complete(length);
  step.mouse = event;
  return step;
}
// An incomplete sequence: wait for more, or once it has expired take ESC alone as the ESC key.
DecodeStep unfinished(bool expired) {
  return expired ? complete(1, std::string(1, kEsc)) : partial();
}

std::uint8_t byte_at(std::string_view input, std::size_t i) {
  return static_cast<std::uint8_t>(input[i]);
}

bool in_range(std::uint8_t c, std::uint8_t low, std::uint8_t high) { return c >= low && c <= high; }

// The numbers of a parameter string "1;5" or "<0;10;3" (a leading private marker skipped).
struct Numbers {
  int values[3] = {-1, -1, -1};  // -1: missing
  int count = 0;
};

Numbers numbers_of(std::string_view parameters) {
  Numbers numbers;
  if (!parameters.empty() && in_range(static_cast<std::uint8_t>(parameters[0]), '<', '?')) {
    parameters.remove_prefix(1);
  }
  int value = -1;
  for (const char c : parameters) {
    if (c >= '0' && c <= '9') {
      value = value < 0 ? c - '0' : (value > 99999 ? value : value * 10 + (c - '0'));
    } else if (c == ';') {
      if (numbers.count < 3) numbers.values[numbers.count] = value;
      ++numbers.count;
      value = -1;
    }
  }
  if (numbers.count < 3) numbers.values[numbers.count] = value;
  ++numbers.count;
  return numbers;
}

bool only_digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// The X10 form of a button code: low two bits are the button, 3 a release of whichever it was.
MouseEvent x10_event(int code) {
  if ((code & 64) != 0) return MouseEvent{};  // wheel
  switch (code & 3) {
    case 0:
      return MouseEvent{MouseEvent::Button::left, true};
    case 1:
      return MouseEvent{MouseEvent::Button::middle, true};
    case 2:
      return MouseEvent{MouseEvent::Button::right, true};
    default:
      return MouseEvent{MouseEvent::Button::all, false};
  }
}

// The SGR form "ESC [ < b ; x ; y M" (press) or "... m" (release) names the button both times.
MouseEvent sgr_event(int code, bool pressed) {
  static constexpr MouseEvent::Button kButtons[] = {
      MouseEvent::Button::left, MouseEvent::Button::middle, MouseEvent::Button::right,
      MouseEvent::Button::none};
  if ((code & 64) != 0) return MouseEvent{};  // wheel
  return MouseEvent{kButtons[code & 3], pressed};
}

DecodeStep dispatch_csi(std::string_view parameters, char final, std::size_t length) {
  const Numbers numbers = numbers_of(parameters);
  const bool private_marker =
      !parameters.empty() && in_range(static_cast<std::uint8_t>(parameters[0]), '<', '?');
  if (private_marker) {
    if (parameters[0] == '<' && (final == 'M' || final == 'm') && numbers.count == 3 &&
        numbers.values[0] >= 0) {
      return mouse(length, sgr_event(numbers.values[0], final == 'M'));
    }
    return complete(length);  // a report or a key of no interest
  }
  if (final == '~' || final == '^' || final == '@' || final == '$') {
    return key(length, tilde_key(numbers.values[0]));
  }
  if (final == 'M' && numbers.count == 3 && numbers.values[0] >= 32) {
    return mouse(length, x10_event(numbers.values[0] - 32));  // urxvt's decimal form
  }
  return key(length, final_key(final, false));
}

// "ESC [" parameters, intermediates, final byte.
DecodeStep decode_csi(std::string_view input, bool expired) {
  if (input.size() >= 3 && input[2] == 'M') {
    // The X10 mouse report carries three raw bytes after "ESC [ M".
    if (input.size() < 6) return unfinished(expired);
    return mouse(6, x10_event(byte_at(input, 3) - 32));
  }
  std::size_t i = 2;
  while (i < input.size() && in_range(byte_at(input, i), 0x30, 0x3F)) ++i;
  const std::string_view parameters = input.substr(2, i - 2);
  while (i < input.size() && in_range(byte_at(input, i), 0x20, 0x2F)) {
    // rxvt ends its shifted editing keys in "$", which is otherwise an intermediate byte.
    if (input[i] == '$' && i == 2 + parameters.size() && only_digits(parameters)) {
      return dispatch_csi(parameters, '$', i + 1);
    }
    ++i;
  }
  if (i >= kLongestSequence) return invalid(i);
  if (i == input.size()) return unfinished(expired);
  if (!in_range(byte_at(input, i), 0x40, 0x7E)) return invalid(i);
  return dispatch_csi(parameters, input[i], i + 1);
}

// "ESC O" with an optional modifier and one final byte.
DecodeStep decode_ss3(std::string_view input, bool expired) {
  std::size_t i = 2;
  while (i < input.size() && i < kLongestSequence &&
         (in_range(byte_at(input, i), '0', '9') || input[i] == ';')) {
    ++i;
  }
  if (i >= kLongestSequence) return invalid(i);
  if (i == input.size()) return unfinished(expired);
  if (!in_range(byte_at(input, i), 0x40, 0x7E)) return invalid(i);
  return key(i + 1, final_key(input[i], true));
}

DecodeStep decode_escape(std::string_view input, const KeyTable& table, bool expired) {
  const TableMatch match = table.match(input);
  if (match.longest && !(match.more_possible && !expired)) {
    return key(match.longest->bytes.size(), match.longest->key);
  }
  // A proper prefix of a known string is unfinished, even where the generic rules would
  // already call it complete ("ESC [ [" of the linux console).
  if (match.more_possible) return unfinished(expired);
  if (input.size() == 1) return unfinished(expired);
  const std::uint8_t next = byte_at(input, 1);
  if (next == '[') return decode_csi(input, expired);
  if (next == 'O') return decode_ss3(input, expired);
  // ESC with a printable character is Alt and that key, which DOS screens ignore.
  if (in_range(next, 0x20, 0x7E)) return complete(2);
  return complete(1, std::string(1, kEsc));
}

// How many bytes a UTF-8 sequence starting with `lead` has; 0 when it cannot start one.
std::size_t utf8_length(std::uint8_t lead) {
  if (in_range(lead, 0xC2, 0xDF)) return 2;
  if (in_range(lead, 0xE0, 0xEF)) return 3;
  if (in_range(lead, 0xF0, 0xF4)) return 4;
  return 0;
}

// The range of the second byte, which rules out overlong forms, surrogates and beyond U+10FFFF.
bool valid_second(std::uint8_t lead, std::uint8_t second) {
  switch (lead) {
    case 0xE0:
      return in_range(second, 0xA0, 0xBF);
    case 0xED:
      return in_range(second, 0x80, 0x9F);
    case 0xF0:
      return in_range(second, 0x90, 0xBF);
    case 0xF4:
      return in_range(second, 0x80, 0x8F);
    default:
      return in_range(second, 0x80, 0xBF);
  }
}

DecodeStep decode_utf8(std::string_view input, bool expired) {
  const std::uint8_t lead = byte_at(input, 0);
  const std::size_t length = utf8_length(lead);
  if (length == 0) return invalid(1);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == input.size()) return expired ? invalid(1) : partial();
    const std::uint8_t c = byte_at(input, i);
    if (i == 1 ? !valid_second(lead, c) : !in_range(c, 0x80, 0xBF)) return invalid(1);
  }
  // A character Shift-JIS cannot hold is typed in vain.
  std::optional<std::string> sjis = utf8_to_cp932(input.substr(0, length));
  return complete(length, sjis.value_or(std::string()));
}

}  // namespace

DecodeStep decode_step(std::string_view input, const KeyTable& table, bool expired) {
  if (input.empty()) return partial();
  const std::uint8_t c = byte_at(input, 0);
  if (c == static_cast<std::uint8_t>(kEsc)) return decode_escape(input, table, expired);
  if (c == 0) return complete(1);           // a lone 0 would read as the start of an extended key
  if (c == 0x7F) return complete(1, "\b");  // the Backspace key of most terminals
  if (c < 0x80) return complete(1, std::string(1, static_cast<char>(c)));
  return decode_utf8(input, expired);
}

}  // namespace vantro
