#pragma once
// What the deck tool reads and writes, and how it tells of a problem: files by name, "-" for
// standard input or output, and every message on standard error after the program's name.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "card_format/history_rules.h"
#include "deck_tool/command/command_line.h"
#include "deck_tool/model/problem.h"

namespace vantro::deck {

// A name the drill programs find in any case (vantro.hst for VANTRO.HST) is the file they would
// load: the one of that name in any case that is there; any other path as it is.
std::string as_the_drill_finds(const std::string& path);

inline constexpr std::string_view kToolName = "vantro-deck";

class ToolIo {
 public:
  ToolIo(const ToolEnvironment& env, std::ostream& out, std::ostream& err)
      : env_(env), out_(out), err_(err) {}

  std::ostream& out() { return out_; }

  // "vantro-deck: TEXT", or "vantro-deck: FILE: TEXT", or "vantro-deck: FILE:LINE: TEXT"; the
  // outside text in each escaped.
  void error(std::string_view text);
  void error(const std::string& path, int line, std::string_view text);
  // A problem of the file `path`, on the error stream: "vantro-deck: PATH:LINE: TEXT".
  void problem(const std::string& path, const Problem& problem);

  // A file whole, or standard input for "-"; nothing when it cannot be had (the reason told).
  std::optional<std::string> read_input(const std::string& path, std::size_t limit);

  // A deck's bytes, from its file or from standard input for "-"; nothing when they cannot be
  // had (the reason told).
  std::optional<std::string> read_deck_bytes(const std::string& path);

  // A deck read as the drill programs load it; nothing when they would not load it (the
  // reasons told). What loading it would lose is told too.
  std::optional<HistoryReading> read_deck(const std::string& path);

  // Standard output for "-"; a device or a FIFO written as it is; any other name a new file,
  // written whole or not at all, replacing a file only when forced, and never while a drill
  // program has it loaded (its save would undo this write, or this write the drill's work).
  bool write_output(const std::string& path, std::string_view bytes, bool force);
  // The same for a deck, and its review log beside it, both under the deck's lock: `log` is
  // given the log's name and returns its bytes, or nothing for no log (the reason told). The log
  // is made before the deck is written and written after it, so that a deck that cannot be
  // written leaves deck and log as they were; a log that cannot be written takes back a deck
  // that was not there before, and leaves a deck written over beside the log it had (or none),
  // which matches its cards by their texts as after any edit of the deck.
  using LogMaker = std::function<std::optional<std::string>(const std::string& log_path)>;
  bool write_deck_with_log(const std::string& path, std::string_view bytes, bool force,
                           const LogMaker& log);
  // A file that cannot be locked (a file system without locks) is written over only when the
  // user says so.
  void allow_unlocked(bool allowed) { unlocked_ = allowed; }
  bool write_standard_output(std::string_view bytes);
  // Whether write_output would refuse `path` because a file has the name and `force` is not
  // given (told, as write_output tells it): asked before a command prints anything else.
  bool output_taken(const std::string& path, bool force);

  // Whether all that went to standard output has arrived; told when not, once.
  bool finish_standard_output();

  // The name as messages show it: "standard input" for "-", outside text escaped (shown_text.h).
  static std::string shown_name(const std::string& path);

 private:
  bool write_stream_file(const std::string& path, std::string_view bytes);
  bool write_locked(const std::string& given, std::string_view bytes, bool force,
                    const LogMaker* log);
  bool write_log(const std::string& deck_path, const std::string& log_path, std::string_view bytes,
                 bool new_deck);

  const ToolEnvironment& env_;
  std::ostream& out_;
  std::ostream& err_;
  bool told_of_standard_output_ = false;
  bool unlocked_ = false;
};

}  // namespace vantro::deck
