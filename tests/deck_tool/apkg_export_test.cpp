// The package a deck is exported as, read with SQLite as Anki reads it: one note a card, its
// progress as Anki schedules it, its mark and level as tags; and a card changed in Anki comes
// back as Anki has it while the cards left alone come back byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/anki/package_export.h"
#include "deck_tool/anki/package_file.h"
#include "deck_tool/anki/package_import.h"
#include "deck_tool/anki/schedule.h"
#include "deck_tool/anki/zip.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::cp932;
using test::kNow;
using test::ScopedTimeZone;
using test::Sql;

// A reviewed card at level 3, a card never reviewed whose line says level 4 and five reviews,
// and a marked card at level 6 with an HTML character in its English.
const std::string kDeck = cp932(
    "M[2]T[  7]L[3]D[315000][（名）][能力][ability]\r\n"
    "M[2]T[  5]L[4]D[ 8000][][新しい][new]\r\n"
    "M[1]T[ 12]L[6]D[315030][][黒と白][black & <white>]\r\n");

std::string exported(const std::string& deck = kDeck) {
  return export_package(read_history(deck, HistoryScan::every_line), "英単語", kNow);
}

std::string collection_of(const std::string& package) {
  ZipReader zip = ZipReader::from_memory(package);
  EXPECT_EQ(zip.names(), (std::vector<std::string>{"collection.anki2", "media"}));
  EXPECT_EQ(zip.read("media", 100), "{}");
  return zip.read("collection.anki2", 1 << 24);
}

TEST(PackageExport, EachCardIsANoteWithItsProgressAsAnkiSchedulesIt) {
  ScopedTimeZone zone("JST-9");
  Sql collection(collection_of(exported()));
  // Day 0 is the local day of the earliest review, 2025-12-08 in Japan, from 04:00 when a day
  // begins.
  EXPECT_EQ(collection.query("SELECT ver, crt FROM col"), "11|1765134000\n");
  EXPECT_EQ(collection.query("SELECT value ->> 'name' FROM col, json_each(col.decks) "
                             "ORDER BY value ->> 'id'"),
            "Default\n英単語\n");
  EXPECT_EQ(collection.query("SELECT m.value ->> 'name', f.value ->> 'name' FROM col, "
                             "json_each(col.models) m, json_each(m.value -> 'flds') f "
                             "ORDER BY f.value ->> 'ord'"),
            "vantro|English\nvantro|Japanese\nvantro|Note\nvantro|vantro-deck\n");
  // Fields English, Japanese, Note and the hidden one; mark and level as tags.
  EXPECT_EQ(
      collection.query("SELECT replace(flds, char(31), ' / '), tags FROM notes ORDER BY id"),
      "ability / 能力 / （名） / v1 4d5b325d545b2020375d4c5b335d445b3331353030305d5b816996bc"
      "816a5d5b945c97cd5d5b6162696c6974795d| vantro::level-3 \n"
      "new / 新しい /  / v1 4d5b325d545b2020355d4c5b345d445b20383030305d5b5d5b905682b582a25d"
      "5b6e65775d| vantro::level-4 \n"
      "black &amp; &lt;white&gt; / 黒と白 /  / v1 4d5b315d545b2031325d4c5b365d445b333135303330"
      "5d5b5d5b8d9582c694925d5b626c61636b2026203c77686974653e5d| marked vantro::level-6 \n");
  // A review card is due its level's interval after its last review, counted from day 0; a
  // card never reviewed is new.
  EXPECT_EQ(collection.query("SELECT type, queue, due, ivl, reps FROM cards ORDER BY id"),
            "2|2|7|7|7\n"
            "0|0|2|0|0\n"
            "2|2|181|180|12\n");
  // The last review in the log, within its hour.
  EXPECT_EQ(collection.query("SELECT id / 3600000 * 3600, ease, ivl, type FROM revlog ORDER BY id"),
            "1765152000|3|7|1\n"
            "1765260000|3|180|1\n");
  EXPECT_EQ(collection.query("SELECT sfld, csum FROM notes ORDER BY id"),
            "ability|138263230\nnew|3265703999\nblack & <white>|491293093\n");
}

// Every column of every row the export writes, by name: a value bound to the wrong column (the
// last interval and the ease factor swapped, say) fails here.
TEST(PackageExport, EveryColumnOfEveryTableHoldsWhatItsNameSays) {
  ScopedTimeZone zone("JST-9");
  Sql collection(collection_of(exported()));
  const std::string now_ms = std::to_string(kNow * 1000);
  EXPECT_EQ(
      collection.query("SELECT id, crt, mod, scm, ver, dty, usn, ls, json_type(conf), "
                       "json_type(models), json_type(decks), json_type(dconf), "
                       "json_type(tags) FROM col"),
      "1|1765134000|" + now_ms + "|" + now_ms + "|11|0|0|0|object|object|object|object|object\n");
  const std::string first = std::to_string(kNow * 1000 - 3);
  EXPECT_EQ(collection.query(("SELECT id - " + first +
                              ", length(guid), mid, mod, usn, sfld, csum, flags, data FROM notes "
                              "ORDER BY id")
                                 .c_str()),
            "0|16|1735689600000|" + std::to_string(kNow) + "|0|ability|138263230|0|\n" +
                "1|16|1735689600000|" + std::to_string(kNow) + "|0|new|3265703999|0|\n" +
                "2|16|1735689600000|" + std::to_string(kNow) + "|0|black & <white>|491293093|0|\n");
  EXPECT_EQ(collection.query(("SELECT id - " + first + ", nid - " + first +
                              ", did > 1, ord, mod, usn, type, queue, due, ivl, factor, reps, "
                              "lapses, left, odue, odid, flags, data FROM cards ORDER BY id")
                                 .c_str()),
            "0|0|1|0|" + std::to_string(kNow) + "|0|2|2|7|7|2500|7|0|0|0|0|0|\n" + "1|1|1|0|" +
                std::to_string(kNow) + "|0|0|0|2|0|0|0|0|0|0|0|0|\n" + "2|2|1|0|" +
                std::to_string(kNow) + "|0|2|2|181|180|2500|12|0|0|0|0|0|\n");
  EXPECT_EQ(collection.query(("SELECT cid - " + first +
                              ", usn, ease, ivl, lastIvl, factor, time, type FROM revlog "
                              "ORDER BY id")
                                 .c_str()),
            "0|0|3|7|3|2500|0|1\n"
            "2|0|3|180|60|2500|0|1\n");
  EXPECT_EQ(collection.query("SELECT count(*) FROM graves"), "0\n");
}

TEST(PackageExport, LevelsAndIntervalsReadBackAsEachOther) {
  for (int level = 1; level <= 6; ++level) {
    EXPECT_EQ(level_of_interval(interval_of_level(level)), level);
    EXPECT_EQ(level_of_interval(interval_of_level(level) - 1), std::max(level - 1, 1));
  }
  EXPECT_EQ(level_of_interval(0), 1);
  EXPECT_EQ(level_of_interval(-600), 1);  // Anki's learning steps, in seconds
  EXPECT_EQ(level_of_interval(36500), 6);
}

// Changes the package's collection as a learner would in Anki, and packs it again.
std::string changed_in_anki(const std::string& package, const char* sql) {
  Sql collection(collection_of(package));
  collection.script(sql);
  return test::zip_of({{"collection.anki2", collection.bytes()}, {"media", "{}"}});
}

PackageImport imported(const std::string& package) {
  return import_package(read_package_bytes(package), {});
}

TEST(PackageExport, ACardChangedInAnkiComesBackAsAnkiHasItAndTheOthersAsTheyWere) {
  ScopedTimeZone zone("JST-9");
  const std::string package = exported();
  ASSERT_EQ(imported(package).deck, kDeck);

  // The first card's Japanese edited, the second reviewed for the first time a day after
  // day 0 with a 3-day interval, the third unmarked.
  const std::string changed = changed_in_anki(package, R"(
    UPDATE notes SET flds = replace(flds, '能力', '才能') WHERE sfld = 'ability';
    UPDATE cards SET type = 2, queue = 2, ivl = 3, due = 4, reps = 1
      WHERE nid = (SELECT id FROM notes WHERE sfld = 'new');
    INSERT INTO revlog SELECT 1765267200123, id, 0, 3, 3, 0, 2500, 8000, 0 FROM cards
      WHERE nid = (SELECT id FROM notes WHERE sfld = 'new');
    UPDATE notes SET tags = ' vantro::level-6 ' WHERE tags LIKE '%marked%';
  )");
  EXPECT_EQ(imported(changed).deck,
            cp932("M[2]T[  7]L[3]D[315000][（名）][才能][ability]\r\n"
                  "M[2]T[  1]L[2]D[315032][][新しい][new]\r\n"
                  "M[2]T[ 12]L[6]D[315030][][黒と白][black & <white>]\r\n"));

  // Once Anki forgets a card it is new again, whatever its line said.
  const std::string forgotten = changed_in_anki(package, R"(
    UPDATE cards SET type = 0, queue = 0, ivl = 0, due = 1, reps = 0 WHERE ivl = 7;
    DELETE FROM revlog WHERE ivl = 7;
  )");
  const std::string deck = imported(forgotten).deck;
  EXPECT_EQ(deck.substr(0, deck.find('\n') + 1),
            cp932("M[2]T[  1]L[1]D[ 8000][（名）][能力][ability]\r\n"));
}

TEST(PackageExport, ADeckTypedByHandComesBackAsTheDrillProgramsWouldSaveIt) {
  ScopedTimeZone zone("JST-9");
  const std::string typed =
      cp932("M[]T[]L[]D[][][りんご][apple] extra\nM[1]T[3]L[9]D[-1][a][b][c]");
  EXPECT_EQ(
      imported(exported(typed)).deck,
      cp932("M[2]T[  1]L[1]D[ 8000][][りんご][apple]\r\nM[1]T[  3]L[1]D[ 8000][a][b][c]\r\n"));
}

}  // namespace
}  // namespace vantro::deck
