#pragma once
// A deck folder on the sim with its score file, and the score table run in it.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "games/score_record.h"
#include "games/score_table.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro::test {

// The sim's start, 2026-12-20 09:00 in Japan: the time of every entry a test makes.
inline constexpr std::int64_t kNow = 1797724800;

// A new score file's record with `entries` in slots 0, 1, ... (names given in UTF-8).
inline ScoreRecord record_of(std::initializer_list<ScoreEntry> entries) {
  ScoreRecord record = new_score_record(kNow);
  int slot = 0;
  for (ScoreEntry entry : entries) {
    entry.name = sjis(entry.name);
    write_entry(record, slot++, entry);
  }
  return record;
}

inline std::string bytes_of(const ScoreRecord& record) {
  return std::string(record.data(), record.size());
}

class ScoreScene {
 public:
  explicit ScoreScene(const Edition& edition = desktop_edition()) : ctx(sim, edition, dir.path()) {}

  void write_score_file(const ScoreRecord& record, std::string_view name = "VANTRO.SCO") {
    write_file(dir / name, bytes_of(record));
  }
  std::string score_file(std::string_view name = "VANTRO.SCO") const {
    return read_file(dir / name);
  }

  // The table for `score`; true when it returned, false when it waits for a key not scripted.
  bool table(std::int32_t score, std::int64_t time = kNow) {
    try {
      score_table(ctx, score, time);
      return true;
    } catch (const SimOutOfInput&) {
      return false;
    }
  }

  std::string screen() const { return sim.screen().dump(); }
  bool printed(std::string_view utf8) const {
    return sim.console_output().find(sjis(utf8)) != std::string::npos;
  }

  TempDir dir;
  SimMachine sim;
  Context ctx;
};

}  // namespace vantro::test
