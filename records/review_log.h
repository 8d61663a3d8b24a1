#pragma once
// The review log of the loaded deck, beside its history file: every answer and every other
// change to a card's history, appended as it is made by the program that holds the deck lock,
// so that a session that never reaches its save is brought back at the next load. A deck
// without a log gets one with its first answer; until then nothing is written.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "records/answer_recovery.h"
#include "records/held_file.h"
#include "records/records.h"
#include "records/review_log_reading.h"

namespace vantro {

// One change to a card's history, as the screen that made it saw it.
struct CardChange {
  HeaderRecord before;
  HeaderRecord after;
  bool answer = true;       // an answer of the drill or a game; else another change
  std::string_view where;   // drill-J, drill-E, challenge, diagnosis, clear-marks
  std::string_view flip;    // manual or timed in the drill
  std::string_view result;  // forward, back; right, wrong, timeout
  int seconds = -1;         // seconds shown, or the answer time
  std::int64_t at = 0;      // the calendar second it was made
};

// What the load found in the log.
struct ReviewLogOpening {
  Recovery recovery;
  bool torn = false;  // its last line was cut short, and is left out
  int unusable = 0;   // the errno (or kNotReviewLog) of a log that cannot be used this session
};

// What of the session the log lacks when its save is done: the deck holds it all the same.
struct LogShortfall {
  int changes = 0;        // changes recorded that never reached the disk
  bool end_line = false;  // the line that marks the session saved never reached it
  int error = 0;          // the errno (or kNotRegularFile ...) of the last write that failed
  std::string log_name;   // the log's file name
  bool any() const { return changes > 0 || end_line; }
};

// A file with the log's name that is no review log of ours: it is left alone.
inline constexpr int kNotReviewLog = -100;

class ReviewLog {
  // A change recorded and not yet written as a line of the log.
  struct Recorded {
    CardChange change;  // its texts are those below
    std::uint32_t card = 0;
    std::uint32_t sequence = 0;
    std::string where;
    std::string flip;
    std::string result;
  };

 public:
  ReviewLog() = default;  // no deck loaded: nothing is recorded

  // The log's name beside the history file (where a symbolic link leads), found in any case.
  static std::filesystem::path path_beside(const std::filesystem::path& history);

  // Reads the log beside `history`, gives the deck's cards their identities and brings back
  // into `headers` what sessions that ended without their save left; writes nothing.
  static ReviewLog open(Machine& machine, const std::filesystem::path& history,
                        const std::vector<TextRecord>& texts, std::vector<HeaderRecord>& headers,
                        ReviewLogOpening& found);

  bool active() const { return machine_ != nullptr; }
  bool pending() const { return !pending_.empty() || !recorded_.empty(); }
  const std::filesystem::path& path() const { return path_; }

  // Kept in memory until the next flush, and made a line only then: no key waits for the disk
  // or for the line's formatting.
  void record(const CardChange& change);
  // Appends what is recorded and flushes it to the disk; false when that failed (it is tried
  // again at the next flush).
  bool flush();
  // The session's changes, and those it brought back, are in the history file now.
  void saved();
  // What the log still lacks; after saved() or saved_elsewhere(), what the user must be told.
  LogShortfall shortfall() const {
    return {unwritten_, end_unwritten_, error_, path_.filename().string()};
  }
  // The user left with the break key: the session's changes are never brought back.
  void discarded();
  // The session's deck went into `beside_history`: its log gets the changes, marked saved,
  // and this log says where they went.
  void saved_elsewhere(const std::filesystem::path& beside_history);

 private:
  void identify_cards(const std::vector<TextRecord>& texts, const ReviewLogReading& reading);
  std::string end_line(LogKind kind, std::string_view session, std::string_view file = {});
  std::string local_time_of(std::int64_t seconds);
  // The recorded changes become lines at the end of `pending_`.
  void write_recorded();
  bool append(bool with_identities);
  int write_pending(bool with_identities);
  int open_file();
  int check_held_file();
  void drop_new_file();

  Machine* machine_ = nullptr;
  std::filesystem::path path_;
  mode_t mode_ = 0644;
  std::string deck_;
  std::string session_;
  std::vector<std::uint32_t> ids_;    // card identities by card number
  std::vector<std::string> adopted_;  // sessions brought back at the load
  std::string preamble_;              // what goes before the first change: header and cards
  std::vector<Recorded> recorded_;    // recorded, not yet lines
  std::string pending_;               // lines not yet on the disk
  bool exists_ = false;               // the file holds its first line
  bool check_end_ = false;            // the file may end in the middle of a line
  bool changed_ = false;              // the session recorded a change
  std::uint32_t sequence_ = 0;
  int unwritten_ = 0;           // changes recorded and not yet on the disk
  bool end_unwritten_ = false;  // the session's end line failed
  bool on_disk_ = false;        // some of the session's changes are in the file
  int error_ = 0;               // why the last append failed
  std::optional<HeldFile> file_;
};

}  // namespace vantro
