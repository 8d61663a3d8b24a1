// The score record's bytes, the ranking of a score and the insertion of an entry.
#include "games/score_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "console/text.h"

namespace vantro {
namespace {

constexpr std::int64_t kNow = 1797724800;

std::string bytes_of(const ScoreRecord& record) { return {record.data(), record.size()}; }

std::string le32(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

TEST(ScoreRecord, ANewFileHoldsTheWarningFifteenDashedEntriesAndZerosElsewhere) {
  const std::uint32_t now = 1797724800U;
  const std::string bytes = bytes_of(new_score_record(now));
  ASSERT_EQ(bytes.size(), 560U);

  std::string expected;
  expected += sjis("[警告]成績表は修正できません！");  // 30 bytes: the whole title area
  expected += '\x1A';
  expected += '\0';
  for (int slot = 0; slot < 16; ++slot) expected += le32(0);
  const std::string dashes = sjis("－－－－－－－－－－－");
  ASSERT_EQ(dashes.size(), 22U);
  for (int slot = 0; slot < 15; ++slot) expected += dashes + std::string(3, '\0');
  expected += std::string(25, '\0');
  for (int slot = 0; slot < 15; ++slot) expected += le32(now);
  expected += le32(0);
  EXPECT_EQ(bytes, expected);
}

TEST(ScoreRecord, FieldsAreLittleEndianScoresSignedAndTimesUnsigned) {
  ScoreRecord record{};
  write_entry(record, 3, {-2, "ab", 0xF0000000U});
  write_entry(record, 15, {INT32_MAX, std::string(24, 'z'), 7});
  const std::string bytes = bytes_of(record);
  EXPECT_EQ(bytes.substr(32 + 12, 4), "\xFE\xFF\xFF\xFF");
  EXPECT_EQ(bytes.substr(96 + 75, 25), std::string("ab") + std::string(23, '\0'));
  EXPECT_EQ(bytes.substr(496 + 12, 4), std::string("\0\0\0\xF0", 4));
  EXPECT_EQ(bytes.substr(32 + 60, 4), "\xFF\xFF\xFF\x7F");
  EXPECT_EQ(bytes.substr(96 + 375, 25), std::string(24, 'z') + '\0');
  EXPECT_EQ(read_entry(record, 3), (ScoreEntry{-2, "ab", 0xF0000000U}));
  EXPECT_EQ(read_entry(record, 15), (ScoreEntry{INT32_MAX, std::string(24, 'z'), 7}));
}

TEST(ScoreRecord, NamesAreCutTo24BytesWithoutSplittingACharacter) {
  const std::string yama = sjis("山");
  struct Case {
    std::string name;
    std::string stored;
  };
  const Case cases[] = {
      {"", ""},
      {std::string(24, 'a'), std::string(24, 'a')},
      {std::string(25, 'a'), std::string(24, 'a')},
      {std::string(22, 'a') + yama, std::string(22, 'a') + yama},
      {std::string(23, 'a') + yama, std::string(23, 'a')},
      {std::string(24, '\xB1'), std::string(24, '\xB1')},  // half-width katakana: one byte each
      {"ab\x81", "ab"},                                    // a lead byte without its partner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cut_text(c.name, kNameLimit), c.stored) << c.name;
    ScoreRecord record{};
    write_entry(record, 0, {1, c.name, 1});
    EXPECT_EQ(read_entry(record, 0).name, c.stored) << c.name;
  }
}

TEST(ScoreRecord, ANameWithoutItsNulIsReadOnlyWithinItsField) {
  const std::string yama = sjis("山");
  struct Case {
    std::string field;  // all 25 bytes, no NUL
    std::string read;
  };
  const Case cases[] = {
      {std::string(25, 'x'), std::string(24, 'x')},
      {std::string(23, 'x') + yama, std::string(23, 'x')},
      {std::string(22, 'x') + yama + "y", std::string(22, 'x') + yama},
  };
  for (const Case& c : cases) {
    ScoreRecord record{};
    for (char& b : record) b = 'Q';
    for (std::size_t i = 0; i < 25; ++i) record[96 + 25 * 2 + i] = c.field[i];
    EXPECT_EQ(read_entry(record, 2).name, c.read);
  }
}

ScoreRecord scores_of(std::vector<std::int32_t> scores) {
  ScoreRecord record = new_score_record(kNow);
  for (std::size_t k = 0; k < scores.size(); ++k) {
    write_entry(record, static_cast<int>(k),
                {scores[k], std::string(1, static_cast<char>('A' + k)),
                 static_cast<std::uint32_t>(100 + k)});
  }
  return record;
}

TEST(ScorePlacement, RanksAboveTheSixthEntryAndTiesGoBehindTheFirstEqual) {
  const std::vector<std::int32_t> table = {90, 80, 70, 60, 50, 40};
  struct Case {
    std::vector<std::int32_t> scores;
    std::int32_t score;
    bool in_table;
    int rank_slot;
    bool tie;
    int slot;
  };
  const Case cases[] = {
      {{}, 0, false, 0, false, 0},  // a new file: 0 is not above rank 6's 0
      {{}, -5, false, 0, false, 0},
      {{}, 10, true, 0, false, 0},
      {{}, INT32_MAX, true, 0, false, 0},
      {table, 100, true, 0, false, 0},
      {table, 70, true, 2, true, 3},  // a tie at rank 3 goes in at rank 4
      {table, 65, true, 3, false, 3},
      {table, 41, true, 5, false, 5},
      {table, 40, false, 0, false, 0},  // equal to rank 6: not recorded
      {table, 39, false, 0, false, 0},
      {{90, 70, 70, 60, 50, 40}, 70, true, 1, true, 2},  // ahead of the second equal score
      {{-1, -2, -3, -4, -5, -6}, -3, true, 2, true, 3},
      {{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
       INT32_MIN,
       false,
       0,
       false,
       0},
  };
  for (const Case& c : cases) {
    const Placement placement = place_score(scores_of(c.scores), c.score);
    EXPECT_EQ(placement.in_table, c.in_table) << c.score;
    if (!c.in_table) continue;
    EXPECT_EQ(placement.rank_slot, c.rank_slot) << c.score;
    EXPECT_EQ(placement.tie, c.tie) << c.score;
    EXPECT_EQ(placement.slot(), c.slot) << c.score;
  }
}

TEST(ScoreInsertion, MovesTheEntriesBelowDownAndRankSixIntoTheHiddenSlot) {
  struct Case {
    std::vector<std::int32_t> scores;
    std::int32_t score;
    std::string names;  // slots 0 to 7 afterwards; N is the new entry, - a dash name
  };
  const Case cases[] = {
      {{}, 10, "N-------"},  // the dash entries of a new file move down below it
      {{90, 80, 70, 60, 50, 40}, 100, "NABCDEF-"},
      {{90, 80, 70, 60, 50, 40}, 70, "ABCNDEF-"},
      {{90, 80, 70, 60, 50, 40}, 41, "ABCDENF-"},
      {{90, 70, 70, 60, 50, 40}, 70, "ABNCDEF-"},
  };
  const std::string dashes = sjis("－－－－－－－－－－－");
  for (const Case& c : cases) {
    ScoreRecord record = scores_of(c.scores);
    const ScoreRecord before = record;
    const ScoreEntry entry{c.score, "N", 777};
    insert_entry(record, place_score(record, c.score), entry);
    std::string names;
    for (int slot = 0; slot < 8; ++slot) {
      const std::string name = read_entry(record, slot).name;
      names += name == dashes ? "-" : name;
    }
    EXPECT_EQ(names, c.names) << c.score;
    // Each entry moves whole, score, name and time together.
    for (int slot = 0; slot < 7; ++slot) {
      const ScoreEntry now = read_entry(record, slot);
      if (now.name == "N") {
        EXPECT_EQ(now, entry);
        continue;
      }
      bool found = false;
      for (int old = 0; old < 7; ++old) found = found || read_entry(before, old) == now;
      EXPECT_TRUE(found) << c.score << " slot " << slot;
    }
    // Beyond the hidden slot, and outside the slots, nothing changes.
    EXPECT_EQ(bytes_of(record).substr(0, 32), bytes_of(before).substr(0, 32));
    for (int slot = 7; slot < 16; ++slot) {
      EXPECT_EQ(read_entry(record, slot), read_entry(before, slot)) << slot;
    }
  }
}

TEST(ScoreInsertion, AScoreOutOfTheTableChangesNothing) {
  ScoreRecord record = scores_of({90, 80, 70, 60, 50, 40});
  const ScoreRecord before = record;
  insert_entry(record, place_score(record, 40), {40, "N", 1});
  EXPECT_EQ(record, before);
}

}  // namespace
}  // namespace vantro
