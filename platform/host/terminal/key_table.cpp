#include "platform/host/terminal/key_table.h"

#include <cstddef>
#include <iterator>

namespace vantro {
namespace {

constexpr DosKey extended(std::uint8_t scan_code) { return DosKey{scan_code, true}; }
constexpr DosKey plain(char c) { return DosKey{static_cast<std::uint8_t>(c), false}; }

struct NumberedKey {
  int number;
  DosKey key;
};

// "ESC [ n ~": the VT220 editing keypad and function keys (rxvt: 7 and 8 for Home and End).
constexpr NumberedKey kTildeKeys[] = {
    {1, extended(scan::home)}, {2, extended(scan::insert)},  {3, extended(scan::del)},
    {4, extended(scan::end)},  {5, extended(scan::page_up)}, {6, extended(scan::page_down)},
    {7, extended(scan::home)}, {8, extended(scan::end)},     {11, extended(scan::f1)},
    {12, extended(scan::f2)},  {13, extended(scan::f3)},     {14, extended(scan::f4)},
    {15, extended(scan::f5)},  {17, extended(scan::f6)},     {18, extended(scan::f7)},
    {19, extended(scan::f8)},  {20, extended(scan::f9)},     {21, extended(scan::f10)},
};

struct FinalKey {
  char final;
  DosKey key;
};

// Cursor keys and F1-F4 by their last byte, in both the CSI and the SS3 form.
constexpr FinalKey kFinalKeys[] = {
    {'A', extended(scan::up)},   {'B', extended(scan::down)}, {'C', extended(scan::right)},
    {'D', extended(scan::left)}, {'H', extended(scan::home)}, {'F', extended(scan::end)},
    {'P', extended(scan::f1)},   {'Q', extended(scan::f2)},   {'R', extended(scan::f3)},
    {'S', extended(scan::f4)},
};

// The numeric keypad in application mode (SS3 only): the palmtop layouts live on it.
constexpr FinalKey kKeypadKeys[] = {
    {'p', plain('0')}, {'q', plain('1')},  {'r', plain('2')}, {'s', plain('3')}, {'t', plain('4')},
    {'u', plain('5')}, {'v', plain('6')},  {'w', plain('7')}, {'x', plain('8')}, {'y', plain('9')},
    {'n', plain('.')}, {'M', plain('\r')}, {'j', plain('*')}, {'k', plain('+')}, {'l', plain(',')},
    {'m', plain('-')}, {'o', plain('/')},  {'X', plain('=')},
};

// About as many keys as a terminal's entry describes (xterm's has some twenty).
constexpr std::size_t kTerminalKeysExpected = 32;

struct FixedString {
  std::string_view bytes;
  DosKey key;
};

// Strings the generic CSI and SS3 rules would misread: the linux console's F1-F5.
constexpr FixedString kFixedStrings[] = {
    {"\033[[A", extended(scan::f1)}, {"\033[[B", extended(scan::f2)},
    {"\033[[C", extended(scan::f3)}, {"\033[[D", extended(scan::f4)},
    {"\033[[E", extended(scan::f5)},
};

}  // namespace

std::string DosKey::bytes() const {
  if (extended) return std::string{'\0', static_cast<char>(code)};
  return std::string(1, static_cast<char>(code));
}

KeyTable::KeyTable() {
  // Room for a terminal's own keys as well: the table is made once, at the start.
  sequences_.reserve(std::size(kFixedStrings) + kTerminalKeysExpected);
  for (const FixedString& entry : kFixedStrings) {
    sequences_.push_back(KeySequence{std::string(entry.bytes), entry.key});
  }
}

void KeyTable::add(std::vector<KeySequence> sequences) {
  sequences_.reserve(sequences_.size() + sequences.size());
  for (KeySequence& sequence : sequences) {
    if (!sequence.bytes.empty()) sequences_.push_back(std::move(sequence));
  }
}

TableMatch KeyTable::match(std::string_view input) const {
  TableMatch result;
  for (const KeySequence& sequence : sequences_) {
    const std::string_view bytes = sequence.bytes;
    if (input.starts_with(bytes)) {
      if (!result.longest || result.longest->bytes.size() < bytes.size()) result.longest = sequence;
    } else if (bytes.starts_with(input)) {
      result.more_possible = true;
    }
  }
  return result;
}

std::optional<DosKey> tilde_key(int number) {
  for (const NumberedKey& entry : kTildeKeys) {
    if (entry.number == number) return entry.key;
  }
  return std::nullopt;
}

std::optional<DosKey> final_key(char final, bool ss3) {
  for (const FinalKey& entry : kFinalKeys) {
    if (entry.final == final) return entry.key;
  }
  if (ss3) {
    for (const FinalKey& entry : kKeypadKeys) {
      if (entry.final == final) return entry.key;
    }
  }
  return std::nullopt;
}

}  // namespace vantro
