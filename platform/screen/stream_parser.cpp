#include "platform/screen/stream_parser.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/sjis.h"

namespace vantro {
namespace {

// The bytes the grammar tells apart; together they cover all 256 values.
enum class ByteClass : std::uint8_t {
  control,      // 0x00-0x1F but ESC, and 0x7F
  escape,       // 0x1B
  digit,        // 0-9
  semicolon,    // ;
  greater,      // >
  bracket,      // [
  final,        // 0x40-0x7E but [: ends a sequence, and can be a trail byte
  other_ascii,  // the rest of 0x20-0x3F
  lead,         // a Shift-JIS lead byte, which can also be a trail byte
  high_trail,   // 0x80, 0xA0-0xDF, 0xFC: one cell alone, or a trail byte
  high_other,   // 0xFD-0xFF
};
constexpr int kByteClasses = 11;

constexpr ByteClass classify(int b) {
  if (b == 0x1B) return ByteClass::escape;
  if (b < 0x20 || b == 0x7F) return ByteClass::control;
  if (b >= '0' && b <= '9') return ByteClass::digit;
  if (b == ';') return ByteClass::semicolon;
  if (b == '>') return ByteClass::greater;
  if (b == '[') return ByteClass::bracket;
  if (b >= 0x40 && b <= 0x7E) return ByteClass::final;
  if (b < 0x80) return ByteClass::other_ascii;
  if (is_sjis_lead_byte(b)) return ByteClass::lead;
  if (b <= 0xFC) return ByteClass::high_trail;
  return ByteClass::high_other;
}

constexpr std::array<ByteClass, 256> kClassOf = [] {
  std::array<ByteClass, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = classify(b);
  return table;
}();

enum class Action : std::uint8_t {
  print,       // the byte is one cell
  hold_lead,   // keep the lead byte until its trail arrives
  print_pair,  // the byte completes the held lead byte
  lone_lead,   // the held lead byte is a cell alone; the byte starts afresh
  control,     // a control byte
  start,       // ESC begins a sequence
  collect,     // [ of the sequence
  mark,        // > of a private sequence
  digit,       // a digit of the current parameter
  separate,    // ; begins the next parameter
  dispatch,    // the final byte
  abort,       // not a sequence: what came so far is text; the byte starts afresh
};

using State = StreamParser::State;

struct Transition {
  Action action;
  State next;
};

constexpr Transition kPrint{Action::print, State::ground};
constexpr Transition kHold{Action::hold_lead, State::lead};
constexpr Transition kPair{Action::print_pair, State::ground};
constexpr Transition kLone{Action::lone_lead, State::ground};
constexpr Transition kCtrl{Action::control, State::ground};
constexpr Transition kStart{Action::start, State::escape};
constexpr Transition kBrack{Action::collect, State::csi_entry};
constexpr Transition kMark{Action::mark, State::csi_marker};
constexpr Transition kDigit{Action::digit, State::csi_parameter};
constexpr Transition kSep{Action::separate, State::csi_parameter};
constexpr Transition kFinal{Action::dispatch, State::ground};
constexpr Transition kAbort{Action::abort, State::ground};

// One row per state, one column per byte class in the order of ByteClass.
// clang-format off
constexpr Transition kTransitions[][kByteClasses] = {
    //   control escape  digit   ;       >       [       final   other   lead    trail   high
    /* ground */
    {kCtrl,  kStart, kPrint, kPrint, kPrint, kPrint, kPrint, kPrint, kHold,  kPrint, kPrint},
    /* lead: a trail byte is 0x40-0x7E or 0x80-0xFC */
    {kLone,  kLone,  kLone,  kLone,  kLone,  kPair,  kPair,  kLone,  kPair,  kPair,  kLone},
    /* escape */
    {kAbort, kAbort, kAbort, kAbort, kAbort, kBrack, kAbort, kAbort, kAbort, kAbort, kAbort},
    /* csi_entry */
    {kAbort, kAbort, kDigit, kSep,   kMark,  kAbort, kFinal, kAbort, kAbort, kAbort, kAbort},
    /* csi_marker */
    {kAbort, kAbort, kDigit, kSep,   kAbort, kAbort, kFinal, kAbort, kAbort, kAbort, kAbort},
    /* csi_parameter */
    {kAbort, kAbort, kDigit, kSep,   kAbort, kAbort, kFinal, kAbort, kAbort, kAbort, kAbort},
};
// clang-format on

// True for the actions that take a byte into the sequence being collected.
constexpr bool is_sequence_byte(Action action) {
  switch (action) {
    case Action::collect:
    case Action::mark:
    case Action::digit:
    case Action::separate:
    case Action::dispatch:
      return true;
    default:
      return false;
  }
}

// Parameters beyond any screen size are all the same once clamped; this keeps them in range.
constexpr int kParameterCeiling = 9999;

// The length of the run of printable ASCII at the start of `bytes`: in the ground state each of
// them is a cell of its own, whatever its class.
std::size_t printable_run(std::string_view bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t length = 0;
  // Eight bytes at a time: a byte below 0x20 borrows into its top bit when 0x20 is taken
  // away, one of 0x7F or more has it set once 1 is added (or already); a carry or borrow only
  // runs on from such a byte, so the lowest flagged byte is the first that is no text.
  while (length + 8 <= bytes.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + length, 8);
    const std::uint64_t flagged = (word | (word - 0x20 * kOnes) | (word + kOnes)) & kHighBits;
    if (flagged != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return length + static_cast<std::size_t>(std::countr_zero(flagged) / 8);
      }
      break;
    }
    length += 8;
  }
  while (length < bytes.size() && bytes[length] >= 0x20 && bytes[length] < 0x7F) ++length;
  return length;
}

// Whether `lead` and `trail` make a two-byte character, as the ground and lead states take them.
// Per byte: 1 for a lead byte, 2 for a byte that completes a lead byte, 3 for both.
constexpr std::uint8_t kLeadByte = 1;
constexpr std::uint8_t kTrailByte = 2;
constexpr std::array<std::uint8_t, 256> kPairRoles = [] {
  std::array<std::uint8_t, 256> roles{};
  for (int b = 0; b < 256; ++b) {
    const ByteClass c = kClassOf[static_cast<std::size_t>(b)];
    if (c == ByteClass::lead) roles[static_cast<std::size_t>(b)] |= kLeadByte;
    if (kTransitions[static_cast<int>(State::lead)][static_cast<int>(c)].action ==
        Action::print_pair) {
      roles[static_cast<std::size_t>(b)] |= kTrailByte;
    }
  }
  return roles;
}();

bool pairs(char lead, char trail) {
  return (kPairRoles[static_cast<std::uint8_t>(lead)] & kLeadByte) != 0 &&
         (kPairRoles[static_cast<std::uint8_t>(trail)] & kTrailByte) != 0;
}

// The length of the run of two-byte characters at the start of `bytes`, in bytes.
std::size_t pair_run(std::string_view bytes) {
  std::size_t length = 0;
  while (length + 2 <= bytes.size() && pairs(bytes[length], bytes[length + 1])) length += 2;
  return length;
}

// The length of the whole sequence at the start of `bytes`, which begins with ESC, and the
// sequence in `sequence`; 0 when it is not whole here or not a plain one (too long, too many
// parameters, broken), which the state machine then takes byte by byte as it does any other.
std::size_t whole_sequence(std::string_view bytes, std::size_t longest, EscapeSequence& sequence) {
  const std::size_t end = std::min(bytes.size(), longest);
  if (end < 3 || bytes[1] != '[') return 0;
  std::size_t at = 2;
  if (bytes[at] == '>') {
    sequence.marker = '>';
    ++at;
  }
  for (; at < end; ++at) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    if (byte >= '0' && byte <= '9') {
      if (sequence.count == 0) sequence.count = 1;
      int& parameter = sequence.parameters[static_cast<std::size_t>(sequence.count - 1)];
      parameter = std::min(std::max(parameter, 0) * 10 + (byte - '0'), kParameterCeiling);
    } else if (byte == ';') {
      if (sequence.count == 0) sequence.count = 1;
      if (sequence.count == kMaxParameters) return 0;
      ++sequence.count;
    } else if (kClassOf[byte] == ByteClass::final) {
      sequence.final = static_cast<char>(byte);
      return at + 1;
    } else {
      return 0;
    }
  }
  return 0;
}

}  // namespace

void StreamParser::feed(std::string_view bytes, StreamListener& listener) {
  while (!bytes.empty()) {
    if (state_ == State::ground) {
      if (const std::size_t run = printable_run(bytes); run > 0) {
        listener.print_text(bytes.substr(0, run));
        bytes.remove_prefix(run);
        continue;
      }
      if (const std::size_t run = pair_run(bytes); run > 0) {
        listener.print_pairs(bytes.substr(0, run));
        bytes.remove_prefix(run);
        continue;
      }
      if (bytes.front() == '\033' && sequence_whole(bytes, listener)) continue;
    }
    consume(static_cast<std::uint8_t>(bytes.front()), listener);
    bytes.remove_prefix(1);
  }
}

bool StreamParser::sequence_whole(std::string_view& bytes, StreamListener& listener) {
  EscapeSequence sequence;
  const std::size_t length = whole_sequence(bytes, kMaxSequenceBytes, sequence);
  if (length == 0) return false;
  if (!listener.dispatch(sequence)) {
    for (std::size_t i = 0; i < length; ++i) listener.print(static_cast<std::uint8_t>(bytes[i]));
  }
  bytes.remove_prefix(length);
  return true;
}

void StreamParser::consume(std::uint8_t byte, StreamListener& listener) {
  const Transition& transition =
      kTransitions[static_cast<int>(state_)][static_cast<int>(kClassOf[byte])];
  const bool sequence_byte = is_sequence_byte(transition.action);
  if (sequence_byte && raw_length_ == kMaxSequenceBytes) {
    flush_as_text(listener);
    consume(byte, listener);
    return;
  }
  if (sequence_byte) raw_[raw_length_++] = byte;
  state_ = transition.next;

  switch (transition.action) {
    case Action::print:
      listener.print(byte);
      break;
    case Action::hold_lead:
      lead_ = byte;
      break;
    case Action::print_pair:
      listener.print_pair(lead_, byte);
      break;
    case Action::lone_lead:
      listener.print(lead_);
      consume(byte, listener);
      break;
    case Action::control:
      listener.control(byte);
      break;
    case Action::start:
      sequence_ = EscapeSequence{};
      raw_[0] = byte;
      raw_length_ = 1;
      break;
    case Action::collect:
      break;
    case Action::mark:
      sequence_.marker = static_cast<char>(byte);
      break;
    case Action::digit: {
      if (sequence_.count == 0) sequence_.count = 1;
      int& parameter = sequence_.parameters[static_cast<std::size_t>(sequence_.count - 1)];
      parameter = std::min(std::max(parameter, 0) * 10 + (byte - '0'), kParameterCeiling);
      break;
    }
    case Action::separate:
      if (sequence_.count == 0) sequence_.count = 1;
      if (sequence_.count == kMaxParameters) {
        // No sequence of the console takes more parameters.
        --raw_length_;
        flush_as_text(listener);
        consume(byte, listener);
        break;
      }
      ++sequence_.count;
      break;
    case Action::dispatch:
      sequence_.final = static_cast<char>(byte);
      if (!listener.dispatch(sequence_)) flush_as_text(listener);
      raw_length_ = 0;
      break;
    case Action::abort:
      flush_as_text(listener);
      consume(byte, listener);
      break;
  }
}

void StreamParser::flush_as_text(StreamListener& listener) {
  const int length = raw_length_;
  raw_length_ = 0;
  state_ = State::ground;
  for (int i = 0; i < length; ++i) listener.print(raw_[static_cast<std::size_t>(i)]);
}

}  // namespace vantro
