#pragma once
// The score record: the whole 560 bytes of a score file, kept as raw little-endian bytes so
// that a file of either edition, or of the DOS programs, is read and written back unchanged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "run/context.h"

namespace vantro {

using ScoreRecord = std::array<char, kScoreRecordSize>;

inline constexpr int kScoreSlots = 16;
inline constexpr int kShownRanks = 6;  // slots 0 to 5 are ranks 1 to 6
inline constexpr int kHiddenSlot = 6;  // takes the entry pushed out of rank 6; never shown
inline constexpr std::size_t kNameLimit = 24;

// Where the fields lie in the record.
inline constexpr std::size_t kTitleAreaSize = 30;
inline constexpr std::size_t kEndOfTextMarkAt = 30;
inline constexpr std::size_t kScoresAt = 32;
inline constexpr std::size_t kNamesAt = 96;
inline constexpr std::size_t kNameSlotSize = 25;
inline constexpr std::size_t kTimesAt = 496;

// One slot of the three arrays.
struct ScoreEntry {
  std::int32_t score = 0;
  std::string name;        // CP932, at most kNameLimit bytes
  std::uint32_t time = 0;  // calendar seconds
  bool operator==(const ScoreEntry&) const = default;
};

// Slot `slot` (0..15). A name without its NUL is read to its 24th byte, as far as it can be
// without splitting a two-byte character.
ScoreEntry read_entry(const ScoreRecord& record, int slot);
// Writes slot `slot`: the name is cut to 24 bytes and the rest of its field zeroed.
void write_entry(ScoreRecord& record, int slot, const ScoreEntry& entry);

// The record of a score file made now: the warning and the end-of-text mark, slots 0 to 14
// with score 0, the dashes and `now`; every other byte zero.
ScoreRecord new_score_record(std::int64_t now);

// `text` cut to at most `limit` bytes, never between the two bytes of a character; a lead
// byte with nothing after it is dropped.
std::string cut_text(std::string_view text, std::size_t limit);

// Where a score falls in the table.
struct Placement {
  bool in_table = false;  // above rank 6
  int rank_slot = 0;      // the first slot of 0..5 whose score is not above the player's
  bool tie = false;       // that slot's score equals the player's
  // The slot the new entry takes: right behind the first equal score on a tie.
  int slot() const { return tie ? rank_slot + 1 : rank_slot; }
};

Placement place_score(const ScoreRecord& record, std::int32_t score);

// Puts `entry` into the slot of `placement` (which must be in the table); the entries from
// there to rank 6 move down one slot, rank 6 into the hidden slot.
void insert_entry(ScoreRecord& record, const Placement& placement, const ScoreEntry& entry);

}  // namespace vantro
