#pragma once
// The lines of the review log: one event a line, fields separated by tabs, and at the end of
// every line a check of its own bytes, so that a line cut short or garbled is never taken for a
// whole one. Text fields are views into the line read, or into the caller's strings.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantro {

inline constexpr std::string_view kReviewLogFormat = "vantro-review-log";
inline constexpr int kReviewLogVersion = 1;

// What a card's history line says of its study, before and after a change.
struct CardHistory {
  std::uint8_t level = 0;
  std::uint8_t marker = 0;
  std::uint16_t review_count = 0;
  std::uint32_t date_stamp = 0;
  friend bool operator==(const CardHistory&, const CardHistory&) = default;
};

// A hash of each of a card's three items, as the history file holds them (CP932 bytes).
struct CardFingerprint {
  std::array<std::uint64_t, 3> items{};
  friend bool operator==(const CardFingerprint&, const CardFingerprint&) = default;
};

enum class LogKind {
  header,     // the first line: the format, its version and the deck's identity
  card,       // a card's identity with its line and texts: new, moved or edited
  removed,    // a card the deck no longer has
  answer,     // a card answered in the drill or a game
  change,     // any other change to a card's history (its mark cleared from the menu)
  saved,      // the session's changes are in the history file
  discarded,  // the session was left with the break key: its changes were never saved
  elsewhere,  // the session's changes were saved in a deck beside this one
};

struct LogLine {
  LogKind kind = LogKind::answer;
  std::string_view deck;        // header: the deck's identity
  int version = 0;              // header
  std::uint32_t card = 0;       // card, removed, answer, change: the card's identity
  int line = 0;                 // card: its line in the history file, from 1
  CardFingerprint fingerprint;  // card
  std::string_view how;         // card: new, moved, edited
  std::string_view session;     // answer, change, saved, discarded, elsewhere
  std::uint32_t sequence = 0;   // answer, change: the change's number in its session, from 1
  std::string_view time;        // answer ... elsewhere: local time with its offset
  std::string_view where;       // answer, change: drill-J, drill-E, challenge, diagnosis ...
  std::string_view flip;        // answer: manual or timed in the drill, else "-"
  std::string_view result;      // answer: forward, back (drill); right, wrong, timeout (games)
  CardHistory before;           // answer, change
  CardHistory after;            // answer, change
  int seconds = -1;             // answer: seconds shown, or the answer time; -1 for none
  std::string_view file;        // elsewhere: the name of the deck saved beside
};

// The names of a kind's fields after the first (which names the kind), the check left out.
std::string_view log_kind_name(LogKind kind);
std::span<const std::string_view> log_columns(LogKind kind);

// The line with its check and its line feed.
std::string format_log_line(const LogLine& line);
// A line without its line feed; nothing when it is not a whole line of a known kind.
std::optional<LogLine> parse_log_line(std::string_view line);

// The line that ends a session (saved, discarded, elsewhere with the file the deck went into),
// at the local time `time` as the log writes it.
std::string session_end_line(LogKind kind, std::string_view session, std::string_view time,
                             std::string_view file = {});

}  // namespace vantro
