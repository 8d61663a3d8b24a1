#pragma once
// Splits the console byte stream into text, control bytes and escape sequences.

#include <array>
#include <cstdint>
#include <string_view>

namespace vantro {

// A parameter left empty, as in "\033[;5H".
inline constexpr int kMissingParameter = -1;
// The most parameters any console sequence takes.
inline constexpr int kMaxParameters = 2;

// One "ESC [ (>) parameters final" sequence as it arrived.
struct EscapeSequence {
  char marker = 0;  // '>' for the PC-98 private sequences, else 0
  char final = 0;
  int count = 0;  // parameters given; "\033[;5H" has two, the first missing
  std::array<int, kMaxParameters> parameters{kMissingParameter, kMissingParameter};
};

// What the parser finds in the stream.
class StreamListener {
 public:
  // One byte for one cell: text, or a byte that could not be interpreted.
  virtual void print(std::uint8_t byte) = 0;
  // A run of printable ASCII bytes, one cell each: what most of the stream is.
  virtual void print_text(std::string_view bytes) {
    for (const char c : bytes) print(static_cast<std::uint8_t>(c));
  }
  // A two-byte Shift-JIS character.
  virtual void print_pair(std::uint8_t lead, std::uint8_t trail) = 0;
  // A run of two-byte Shift-JIS characters, lead and trail byte after byte: Japanese text.
  virtual void print_pairs(std::string_view pairs) {
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      print_pair(static_cast<std::uint8_t>(pairs[i]), static_cast<std::uint8_t>(pairs[i + 1]));
    }
  }
  // A control byte other than ESC.
  virtual void control(std::uint8_t byte) = 0;
  // A complete sequence; false when it is not one the console knows, so it shows as text.
  virtual bool dispatch(const EscapeSequence& sequence) = 0;

 protected:
  ~StreamListener() = default;
};

// A table-driven state machine; it keeps a started sequence or lead byte across feed() calls.
class StreamParser {
 public:
  enum class State : std::uint8_t { ground, lead, escape, csi_entry, csi_marker, csi_parameter };

  void feed(std::string_view bytes, StreamListener& listener);

 private:
  // Longer sequences are not the console's and show as text.
  static constexpr int kMaxSequenceBytes = 16;

  void consume(std::uint8_t byte, StreamListener& listener);
  // Takes the sequence at the start of `bytes` in one step when it is whole there, as consume
  // would byte by byte; false, with `bytes` untouched, when it is not.
  bool sequence_whole(std::string_view& bytes, StreamListener& listener);
  void flush_as_text(StreamListener& listener);

  State state_ = State::ground;
  std::uint8_t lead_ = 0;
  EscapeSequence sequence_;
  std::array<std::uint8_t, kMaxSequenceBytes> raw_{};
  int raw_length_ = 0;
};

}  // namespace vantro
