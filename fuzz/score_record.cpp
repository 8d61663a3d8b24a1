// Reads arbitrary bytes as a score record (a short input over zeros, as a short file is read
// over the record) and ranks, inserts and shows scores against it: every placement lies within
// the table, each entry moves whole, names stay within their field, and a shown row holds no
// control byte but its line feed.

#include "games/score_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "games/score_lines.h"
#include "platform/screen/screen.h"
#include "platform/sjis.h"

namespace {

using vantro::ScoreEntry;
using vantro::ScoreRecord;

void check_name(const std::string& name) {
  if (name.size() > vantro::kNameLimit) std::abort();
  if (name.find('\0') != std::string::npos) std::abort();
  // Never the first half of a character without the second.
  std::size_t at = 0;
  while (at < name.size()) at += vantro::is_sjis_lead_byte(name[at]) ? 2 : 1;
  if (at != name.size()) std::abort();
}

vantro::LocalTime when(std::uint32_t seconds) {
  const std::time_t t = seconds;
  std::tm tm{};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void check_insertion(const ScoreRecord& record, std::int32_t score) {
  const vantro::Placement placement = vantro::place_score(record, score);
  const ScoreEntry rank6 = vantro::read_entry(record, vantro::kShownRanks - 1);
  if (!placement.in_table) {
    if (score > rank6.score) std::abort();
    return;
  }
  if (score <= rank6.score) std::abort();
  const int slot = placement.slot();
  if (placement.rank_slot < 0 || slot < 0 || slot >= vantro::kShownRanks) std::abort();

  ScoreRecord after = record;
  const ScoreEntry entry{score, std::string(30, '\x88'), 12345};
  vantro::insert_entry(after, placement, entry);
  const ScoreEntry put = vantro::read_entry(after, slot);
  if (put.score != score || put.time != entry.time || put.name != std::string(24, '\x88')) {
    std::abort();
  }
  for (int k = 0; k < vantro::kScoreSlots; ++k) {
    const ScoreEntry now = vantro::read_entry(after, k);
    check_name(now.name);
    if (k == slot) continue;
    // Above the new entry and beyond the hidden slot nothing moves; between, one slot down.
    const int from = (k > slot && k <= vantro::kHiddenSlot) ? k - 1 : k;
    if (!(now == vantro::read_entry(record, from))) std::abort();
  }
  if (!std::equal(after.begin(), after.begin() + vantro::kScoresAt, record.begin())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScoreRecord record{};
  std::copy_n(data, std::min(size, record.size()), record.begin());

  std::vector<std::int32_t> scores = {INT32_MIN, -1, 0, 1, INT32_MAX};
  std::string shown = vantro::score_table_heading(" NO TITLE ");
  for (int k = 0; k < vantro::kScoreSlots; ++k) {
    const ScoreEntry entry = vantro::read_entry(record, k);
    check_name(entry.name);
    if (k > vantro::kHiddenSlot) continue;
    scores.push_back(entry.score);
    if (entry.score > INT32_MIN) scores.push_back(entry.score - 1);
    if (entry.score < INT32_MAX) scores.push_back(entry.score + 1);
    if (k >= vantro::kShownRanks) continue;
    const std::string row = vantro::score_row(k, entry, when(entry.time));
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      const auto byte = static_cast<unsigned char>(row[i]);
      if (byte < 0x20 || byte == 0x7F) std::abort();
    }
    if (row.empty() || row.back() != '\n') std::abort();
    shown += row;
  }
  std::sort(scores.begin(), scores.end());
  scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
  for (const std::int32_t score : scores) {
    check_insertion(record, score);
    const std::string line = vantro::player_line(score, vantro::place_score(record, score));
    if (line.find_first_of("\033\r") != std::string::npos || line.back() != '\n') std::abort();
  }
  // The whole table as the screen shows it, with the player's line below.
  shown += vantro::player_line(scores.back(), vantro::place_score(record, scores.back()));
  vantro::Screen screen;
  screen.feed(shown);
  return 0;
}
