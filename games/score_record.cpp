#include "games/score_record.h"

#include <algorithm>
#include <cstring>

#include "console/text.h"
#include "platform/sjis.h"

namespace vantro {

namespace {

// The warning fills the title area exactly; the end-of-text mark right after it stops a
// listing of the file (DOS "type") there, before the binary fields.
constexpr std::string_view kWarning = "[警告]成績表は修正できません！";
constexpr char kEndOfTextMark = 0x1A;
constexpr std::string_view kNoName = "－－－－－－－－－－－";
constexpr int kNewFileSlots = 15;  // slot 15 of a new file is left as zeros

std::size_t score_at(int slot) { return kScoresAt + 4 * static_cast<std::size_t>(slot); }
std::size_t name_at(int slot) { return kNamesAt + kNameSlotSize * static_cast<std::size_t>(slot); }
std::size_t time_at(int slot) { return kTimesAt + 4 * static_cast<std::size_t>(slot); }

std::uint32_t get_u32(const ScoreRecord& record, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[at + i])) << (8 * i);
  }
  return value;
}

void put_u32(ScoreRecord& record, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

std::int32_t score_of(const ScoreRecord& record, int slot) {
  return static_cast<std::int32_t>(get_u32(record, score_at(slot)));
}

}  // namespace

std::string cut_text(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t size = is_sjis_lead_byte(text[end]) ? 2 : 1;
    if (end + size > text.size() || end + size > limit) break;
    end += size;
  }
  return std::string(text.substr(0, end));
}

ScoreEntry read_entry(const ScoreRecord& record, int slot) {
  const char* field = record.data() + name_at(slot);
  const std::size_t length =
      static_cast<std::size_t>(std::find(field, field + kNameSlotSize, '\0') - field);
  return {score_of(record, slot), cut_text(std::string_view(field, length), kNameLimit),
          get_u32(record, time_at(slot))};
}

void write_entry(ScoreRecord& record, int slot, const ScoreEntry& entry) {
  put_u32(record, score_at(slot), static_cast<std::uint32_t>(entry.score));
  const std::string name = cut_text(entry.name, kNameLimit);
  char* field = record.data() + name_at(slot);
  std::fill(field, field + kNameSlotSize, '\0');
  std::copy(name.begin(), name.end(), field);
  put_u32(record, time_at(slot), entry.time);
}

ScoreRecord new_score_record(std::int64_t now) {
  ScoreRecord record{};
  const std::string& warning = sjis(kWarning);
  std::copy_n(warning.begin(), std::min(warning.size(), kTitleAreaSize), record.begin());
  record[kEndOfTextMarkAt] = kEndOfTextMark;
  const ScoreEntry empty{0, sjis(kNoName), static_cast<std::uint32_t>(now)};
  for (int slot = 0; slot < kNewFileSlots; ++slot) write_entry(record, slot, empty);
  return record;
}

Placement place_score(const ScoreRecord& record, std::int32_t score) {
  Placement placement;
  if (score <= score_of(record, kShownRanks - 1)) return placement;
  placement.in_table = true;
  // Rank 6 is not above the score, so the search always stops within the table.
  while (score_of(record, placement.rank_slot) > score) ++placement.rank_slot;
  placement.tie = score_of(record, placement.rank_slot) == score;
  return placement;
}

void insert_entry(ScoreRecord& record, const Placement& placement, const ScoreEntry& entry) {
  if (!placement.in_table) return;
  const int slot = placement.slot();
  for (int k = kShownRanks - 1; k >= slot; --k) write_entry(record, k + 1, read_entry(record, k));
  write_entry(record, slot, entry);
}

}  // namespace vantro
