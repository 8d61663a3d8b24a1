// The package of a deck that has a review log: a row of Anki's review log for each answer, and
// notes known by the cards' identities, so that a corrected card stays its note and two decks
// that share a word keep it in both.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "deck_tool/anki/zip.h"
#include "platform/file_system.h"
#include "records/date_stamp.h"
#include "records/deck_lock.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"
#include "tests/deck_tool/review_log_fixture.h"

namespace vantro::deck::test {
namespace {

struct Decks {
  TempDir dir;
  PosixFileSystem files;
  std::string deck(std::string_view name) const { return (dir / std::string(name)).string(); }

  // The deck and its log written, then exported; the collection of the package.
  std::string exported(std::string_view name, const std::string& deck_bytes,
                       const std::string* log_bytes, std::string* err = nullptr) const {
    write_file(deck(name), deck_bytes);
    if (log_bytes != nullptr) write_file(deck(name) + ".log", *log_bytes);
    const std::string package = deck(name) + ".apkg";
    std::filesystem::remove(package);
    PosixFileSystem io_files;
    const Outcome out = run_tool(io_files, {"export", deck(name), "-o", package});
    EXPECT_EQ(out.status, 0) << out.err;
    if (err != nullptr) *err = out.err;
    const std::string bytes = read_file(package);
    ZipReader zip = ZipReader::from_memory(bytes);
    return zip.read("collection.anki2", 1 << 24);
  }
};

TEST(PackageReviewLog, EachLoggedAnswerIsARowOfAnkisReviewLog) {
  ScopedTimeZone zone("JST-9");
  Decks d;
  const std::string log = small_log();
  std::string err;
  Sql collection(d.exported("VANTRO1.HST", studied_deck(), &log, &err));
  EXPECT_EQ(err, "vantro-deck: " + d.deck("VANTRO1.HST") +
                     ": 1 card the review log does not know yet (not studied since it was "
                     "added): its note is known by the texts\n");
  // Ease by the result or the level; intervals of the levels after and before (none before
  // the first review); the time shown; learning 0, review 1, relearning 2.
  EXPECT_EQ(collection.query("SELECT n.sfld, r.id, r.ease, r.ivl, r.lastIvl, r.factor, r.time, "
                             "r.type FROM revlog r JOIN cards c ON c.id = r.cid "
                             "JOIN notes n ON n.id = c.nid WHERE n.sfld != 'egg' ORDER BY r.id"),
            "apple|1796086800000|4|3|0|2500|5000|0\n"
            "book|1796086860000|1|1|0|2500|9000|0\n"
            "cat|1796086920000|1|1|0|2500|7000|0\n"
            "dog|1796086980000|3|21|21|2500|3000|1\n"
            "apple|1796087100000|3|3|3|2500|2000|0\n"
            "book|1796173200000|4|7|1|2500|4000|1\n"
            "cat|1796173260000|3|1|1|2500|6000|1\n"
            "apple|1796259600000|4|7|3|2500|1000|1\n"
            "dog|1796432400000|2|7|21|2500|2000|1\n"
            "apple|1796864400000|1|1|7|2500|8000|1\n"
            "apple|1796864520000|1|1|1|2500|0|2\n"
            "dog|1797037200000|4|60|7|2500|4000|1\n");
  // A card without logged answers keeps its last review, as without a log.
  EXPECT_EQ(collection.query("SELECT r.ease, r.ivl, r.time, r.type, r.id / 1000 FROM revlog r "
                             "JOIN cards c ON c.id = r.cid JOIN notes n ON n.id = c.nid "
                             "WHERE n.sfld = 'egg'"),
            "3|3|0|1|" + std::to_string(calendar_time_of(324000)) + "\n");
  // The cards keep their own counts and schedule.
  EXPECT_EQ(collection.query("SELECT n.sfld, c.reps, c.ivl FROM cards c JOIN notes n ON "
                             "n.id = c.nid ORDER BY c.id"),
            "apple|6|1\nbook|3|7\ncat|3|1\ndog|6|60\negg|2|3\n");
}

std::string guids(Sql& collection) {
  return collection.query("SELECT sfld, guid FROM notes ORDER BY id");
}

TEST(PackageReviewLog, NotesAreKnownByTheCardsIdentities) {
  ScopedTimeZone zone("JST-9");
  Decks d;
  const std::string log1 = small_log("11111111111111111111111111111111");
  const std::string log2 = small_log("22222222222222222222222222222222");
  Sql first(d.exported("VANTRO1.HST", studied_deck(), &log1));
  Sql again(d.exported("VANTRO1.HST", studied_deck(), &log1));
  // The same deck exported again is the same notes.
  EXPECT_EQ(guids(first), guids(again));
  // Its English corrected on its line, apple is still its note; egg, which the log does not
  // know, is known by its texts, and stays its note while they stay.
  Sql corrected(d.exported("VANTRO1.HST", studied_deck("apples"), &log1));
  const std::string before = guids(first);
  const std::string after = guids(corrected);
  EXPECT_EQ(after.substr(after.find('|')), before.substr(before.find('|'))) << after;
  // Another deck of the same words, with a log of its own: other notes, every one.
  Sql other(d.exported("VANTRO2.HST", studied_deck(), &log2));
  EXPECT_EQ(other.query("SELECT count(*) FROM notes"), "5\n");
  const std::string theirs = other.query("SELECT guid FROM notes WHERE sfld != 'egg'");
  for (std::size_t at = 0; at < theirs.size(); at = theirs.find('\n', at) + 1) {
    const std::string guid = theirs.substr(at, theirs.find('\n', at) - at);
    EXPECT_EQ(before.find(guid), std::string::npos) << guid;
  }
  // Without a log, and with none begun (a drill has the deck loaded), each card is known by its
  // texts, as two decks of the same words are.
  write_file(d.deck("VANTRO3.HST"), studied_deck());
  std::optional<DeckLock> drill;
  int error = 0;
  ASSERT_EQ(DeckLock::take(d.files, d.deck("VANTRO3.HST"), drill, error), DeckLock::Result::taken);
  std::string told;
  Sql unlogged(d.exported("VANTRO3.HST", studied_deck(), nullptr, &told));
  EXPECT_NE(told.find("no review log beside the deck, and none could be begun (a drill program "
                      "has the deck loaded): each card goes with its last review only"),
            std::string::npos)
      << told;
  EXPECT_FALSE(std::filesystem::exists(d.deck("VANTRO3.HST.log")));
  EXPECT_EQ(unlogged.query("SELECT guid FROM notes WHERE sfld = 'egg'"),
            first.query("SELECT guid FROM notes WHERE sfld = 'egg'"));
  EXPECT_NE(unlogged.query("SELECT guid FROM notes WHERE sfld = 'apple'"),
            first.query("SELECT guid FROM notes WHERE sfld = 'apple'"));
  EXPECT_EQ(unlogged.query("SELECT count(*) FROM revlog"), "5\n");
}

}  // namespace
}  // namespace vantro::deck::test
