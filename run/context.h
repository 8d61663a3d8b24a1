#pragma once
// Everything one run of the program owns, passed by reference to every screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "card_format/random.h"
#include "console/console.h"
#include "console/settings.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "records/deck_lock.h"
#include "records/review_log.h"
#include "records/work_files.h"
#include "records/work_lock.h"
#include "run/card_tables.h"

namespace vantro {

struct Edition;

inline constexpr std::size_t kScoreRecordSize = 560;

struct Context {
  Context(Machine& machine_in, const Edition& edition_in, std::filesystem::path current_dir_in)
      : machine(machine_in),
        edition(edition_in),
        current_dir(std::move(current_dir_in)),
        console(machine_in, settings) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // A fixed file name resolved against the current directory.
  std::filesystem::path path_of(const std::filesystem::path& name) const {
    return name.is_absolute() ? name : current_dir / name;
  }

  Machine& machine;
  const Edition& edition;
  std::filesystem::path current_dir;  // every fixed name is resolved here; never chdir
  Settings settings;
  Console console;
  DeckFileNames deck_files;
  WorkFileNames work_files;
  std::optional<WorkLock> work_lock;  // taken once the work drive is chosen
  std::optional<WorkFiles> work;      // the work files of the loaded deck, if one is loaded
  // The history file of the loaded deck, held locked until the deck is saved, and what it was
  // when it was loaded: the save writes over nothing another program has written since.
  std::optional<DeckLock> history_lock;
  FileIdentity history_identity;
  // Every change to the loaded deck's cards, appended beside its history file as it is made.
  ReviewLog review_log;
  // Where the save of the loaded deck put it when its history file had changed behind it.
  std::optional<std::string> saved_beside;
  // What the review log lacks of the session the last save wrote into the deck.
  std::optional<LogShortfall> log_shortfall;
  // The last save wrote the history file, but its folder could not be synced: a power cut may
  // yet undo it.
  bool saved_not_synced = false;
  CardOrderTable card_order_table{};
  LevelCounts level_counts{};
  Random random;
  // The challenge game's score record, kept for the whole run: a short score file is read over
  // it and leaves the rest as it was.
  std::array<char, kScoreRecordSize> score_record{};
  // The challenge game's time limit (its rank), kept from one game to the next.
  std::int16_t time_limit = 10;
};

}  // namespace vantro
