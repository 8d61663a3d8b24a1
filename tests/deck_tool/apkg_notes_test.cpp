// Notes as real Anki decks hold them: sounds and pictures in place of text, the Japanese on
// either side of a Front/Back note, a deck exported with its subdecks. Each package is imported
// as the command line imports it, and the deck and the messages are compared whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "deck_tool/model/card_note.h"
#include "deck_tool/model/html_text.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::CollectionRows;
using test::cp932;
using test::kNewCard;

// A Basic note type (fields named for their side) in one deck, a new card a note.
CollectionRows basic_deck(const std::vector<std::vector<std::string>>& notes) {
  CollectionRows rows;
  rows.created = 1735657200;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}, {2, "Words"}};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // Ids count from 1: notes[0] becomes note 1 with card 101, notes[1] note 2 with card 102.
    // with_null_fields picks a note by this id, so "id = 2" means the second note of the list.
    const auto id = static_cast<std::int64_t>(i + 1);
    rows.notes.push_back({id, 1, "", notes[i]});
    // The card names no scheduling, so the import must give it the kNewCard header that deck_of
    // writes. Deck 1 stays without cards, which lets the import take "Words" without being told a
    // deck.
    rows.cards.push_back({.id = 100 + id, .note = id, .deck = 2});
  }
  return rows;
}

// Notes spread over decks by name: {deck, English, Japanese}.
CollectionRows deck_tree(const std::vector<std::vector<std::string>>& cards) {
  CollectionRows rows;
  rows.created = 1735657200;
  rows.notetypes = {{1, "Basic", {"English", "Japanese"}}};
  rows.decks = {{1, "Default"}};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto id = static_cast<std::int64_t>(i + 1);
    // 0 means not found yet; the fixture's deck ids start at 1.
    std::int64_t deck = 0;
    for (const test::DeckRow& row : rows.decks) {
      // Names are compared exactly, so "Verbs" and "verbs::Regular" become separate rows, and
      // joining them into one tree is left to the import.
      if (row.name == cards[i][0]) deck = row.id;
    }
    if (deck == 0) {
      // One row is added per new name, so the row count plus one is a free id: after "Default"
      // (1), "Verbs" gets 2 and "Verbs::Irregular" 3. A card of "Default" finds the row already
      // there.
      deck = static_cast<std::int64_t>(rows.decks.size()) + 1;
      rows.decks.push_back({deck, cards[i][0]});
    }
    rows.notes.push_back({id, 1, "", {cards[i][1], cards[i][2]}});
    rows.cards.push_back({.id = 100 + id, .note = id, .deck = deck});
  }
  return rows;
}

// Takes the three bracketed items of a card line in the deck's order, note, Japanese, English, so
// a note {"apple", "りんご"} is expected as "[][りんご][apple]". The header goes in front before the
// line is converted to CP932.
std::string deck_of(const std::vector<std::string>& items) {
  std::string deck;
  for (const std::string& line : items) deck += cp932(kNewCard + line) + "\r\n";
  return deck;
}

// The hidden field of a new card as the export writes it.
std::string hidden(const std::string& item1, const std::string& item2, const std::string& item3) {
  // These are the values of a card never studied: the imports of new cards expect the same T[1],
  // L[1] and D[8000].
  HeaderRecord header;
  header.marker = kNotMarked;
  header.review_count = 1;
  header.level = 1;
  header.date_stamp = 8000;
  TextRecord text;
  // The copies write into the room the record already has and do not grow it, so an item must fit
  // its array. They copy bytes as they come: Japanese has to be passed in CP932 already.
  std::copy(item1.begin(), item1.end(), text.item1.begin());
  std::copy(item2.begin(), item2.end(), text.item2.begin());
  std::copy(item3.begin(), item3.end(), text.item3.begin());
  return card_data(header, text);
}

// A deck exported by this tool: a card that left it blank, one blanked in Anki since.
CollectionRows exported_deck() {
  CollectionRows rows = deck_tree({{"Words", "", ""}, {"Words", "", ""}, {"Words", "cat", "猫"}});
  // The fourth field carries the card as it was exported. The first two notes are given four
  // values to match; the third keeps the two from deck_tree, and so has no hidden data and imports
  // as an ordinary note.
  rows.notetypes = {{1, "vantro", {"English", "Japanese", "Note", "vantro-deck"}}};
  // The hidden card was blank on both sides too, so the blank fields are no loss and the card
  // comes back, down to the single space of its third item: "[memo][][ ]".
  rows.notes[0].fields = {"", "", "memo", hidden("memo", "", " ")};
  // The hidden card still holds 犬 while the visible fields are empty, so the text was removed
  // after the export and the note is left out.
  rows.notes[1].fields = {"", "", "", hidden("", cp932("犬"), "")};
  return rows;
}

// Notes whose fields read as NULL, as a column a collection's schema computes can give: the
// notes table of another writer, without Anki's NOT NULL.
CollectionRows with_null_fields(CollectionRows rows, const char* which) {
  // The rows move to a table without the constraint first, because setting flds to NULL in Anki's
  // own table would fail. SELECT * copies by position, so the columns must stand in the order of
  // notes. The argument is the WHERE condition itself: "id = 2" empties one note, "1" all of them.
  rows.after = std::string(R"(
CREATE TABLE computed (id integer PRIMARY KEY, guid text, mid integer, mod integer, usn integer,
  tags text, flds text, sfld integer, csum integer, flags integer, data text);
INSERT INTO computed SELECT * FROM notes;
UPDATE computed SET flds = NULL WHERE )") +
               which + R"(;
DROP TABLE notes;
ALTER TABLE computed RENAME TO notes;
)";
  return rows;
}

// One package and what its import must give. A refused package has status 1 and an empty deck, and
// the test then checks that no deck file exists.
struct Case {
  const char* name;
  CollectionRows rows;
  int status = 0;
  std::string deck;  // as written, or nothing
  std::string told;  // standard error, each line after "vantro-deck: PACKAGE: "
};

std::vector<Case> cases() {
  // A field with a media tag and no text. It is reported differently from a blank one: beside
  // "apple" it counts as a card of one side, while the "<div><br></div>" beside "cat" gives the
  // same empty item without a message.
  const std::string picture = "<img src=\"apple.jpg\">";
  return {
      {"a note of only a sound is left out",
       basic_deck({{"apple", "りんご"}, {"[sound:dog.mp3]", ""}}), 0,
       deck_of({"[][りんご][apple]"}),
       "0 media files left out, and 1 sound reference dropped from the fields: a deck holds "
       "text only\n"
       "1 note with neither English nor Japanese text left out (1 held only sounds or "
       "pictures)\n"},
      {"a picture in place of the answer leaves a card of one side",
       basic_deck({{"apple", picture}, {"dog", "犬"}, {"cat", "<div><br></div>"}}), 0,
       deck_of({"[][][apple]", "[][犬][dog]", "[][][cat]"}),
       "1 card has only one side: the other side's field held only sounds or pictures\n"},
      {"both sides media, and both sides blank",
       basic_deck({{"<audio src=\"a.mp3\"></audio>", "<video src=\"b.mp4\"></video>"},
                   {" ", "&nbsp;"},
                   {"sea", "海"}}),
       0, deck_of({"[][海][sea]"}),
       "2 notes with neither English nor Japanese text left out (1 held only sounds or "
       "pictures)\n"},
      {"a note whose Japanese is on the front is turned round",
       basic_deck({{"apple", "りんご"}, {"犬", "dog"}, {"cat", "猫"}, {"走る", picture}}), 0,
       deck_of({"[][りんご][apple]", "[][犬][dog]", "[][猫][cat]", "[][走る][]"}),
       "1 card has only one side: the other side's field held only sounds or pictures\n"
       "2 cards turned round: the Japanese is in the field where the other notes of the type "
       "hold the English\n"},
      {"fields named for their language keep their place",
       deck_tree({{"Words", "犬", "dog"}, {"Words", "cat", "猫"}}), 0,
       deck_of({"[][dog][犬]", "[][猫][cat]"}), ""},
      {"a card exported blank comes back, one blanked in Anki is left out", exported_deck(), 0,
       deck_of({"[memo][][ ]", "[][猫][cat]"}),
       "1 note with neither English nor Japanese text left out\n"},
      {"a deck with its subdecks is taken whole",
       deck_tree({{"Verbs", "run", "走る"},
                  {"Verbs::Irregular", "go", "行く"},
                  {"verbs::Regular", "walk", "歩く"}}),
       0, deck_of({"[][走る][run]", "[][行く][go]", "[][歩く][walk]"}), ""},
      {"subdecks without their parent's cards are taken whole",
       deck_tree({{"Verbs::Irregular", "go", "行く"}, {"Verbs::Regular", "walk", "歩く"}}), 0,
       deck_of({"[][行く][go]", "[][歩く][walk]"}), ""},
      {"subdecks beside another tree still ask for one",
       deck_tree({{"Verbs", "run", "走る"},
                  {"Verbs::Irregular", "go", "行く"},
                  {"Default", "dog", "犬"}}),
       1, "",
       "the package holds 3 decks; --deck NAME says which to import:\n"
       "  \"Default\": 1 card\n"
       "  \"Verbs\": 1 card\n"
       "  \"Verbs::Irregular\": 1 card\n"},
      // Regression: fields that read as NULL made a blank card, imported with status 0.
      {"a note whose fields read as NULL is left out as such",
       with_null_fields(basic_deck({{"apple", "りんご"}, {"dog", "犬"}}), "id = 2"), 0,
       deck_of({"[][りんご][apple]"}),
       "1 note left out: the collection does not hold the fields (they read as NULL)\n"},
      {"a package of only such notes is refused",
       with_null_fields(basic_deck({{"apple", "りんご"}}), "1"), 1, "",
       "no cards: the collection does not hold the fields of the deck's notes (they read as "
       "NULL)\n"},
      {"a package of blank notes is refused",
       basic_deck({{"", ""}, {"[sound:a.mp3]", picture}, {"<br>", ""}}), 1, "",
       "no cards: none of the deck's 3 notes has English or Japanese text (1 held only sounds "
       "or pictures)\n"},
  };
}

TEST(PackageNotes, MediaBlankNotesSidesAndSubdecksImportAsTheCommandLineTells) {
  for (const Case& c : cases()) {
    test::TempDir dir;
    PosixFileSystem files;
    const std::string package = (dir / "words.apkg").string();
    const std::string deck = (dir / "WORDS.HST").string();
    test::write_file(package, test::zip_of({{"collection.anki2", test::collection_file(c.rows)}}));
    // Neither --deck nor --fields is given, so the choice of deck and the sides of a note come
    // from the package alone.
    const test::Outcome outcome = test::run_tool(files, {"import", package, "-o", deck});
    EXPECT_EQ(outcome.status, c.status) << c.name << "\n" << outcome.err;
    std::string told;
    // The temporary path differs from run to run, so it is cut off before the messages are
    // compared. Lines without this prefix are not compared.
    const std::string prefix = "vantro-deck: " + package + ": ";
    std::istringstream err(outcome.err);
    for (std::string line; std::getline(err, line);) {
      if (line.starts_with(prefix)) told += line.substr(prefix.size()) + "\n";
    }
    EXPECT_EQ(told, c.told) << c.name;
    if (c.status == 0) {
      EXPECT_EQ(test::read_file(deck), c.deck) << c.name;
    } else {
      // A refused import must not leave an empty or partial deck behind.
      EXPECT_FALSE(std::filesystem::exists(deck)) << c.name;
    }
  }
}

TEST(PackageNotes, MediaIsToldFromTextByItsTags) {
  const struct {
    const char* html;
    // The tags count in either case, with or without quotes, and after other text. Escaped
    // brackets, a "<" followed by a space, a comment, a closing tag and a longer name such as
    // "imgs" are no media.
    bool media;
  } html_cases[] = {
      {"<img src=\"a.jpg\">", true},
      {"<IMG SRC=a.jpg />", true},
      {"x<br><audio controls><source src=a.ogg></audio>", true},
      {"<video src=b.mp4></video>", true},
      {"<svg viewBox=\"0 0 1 1\"></svg>", true},
      {"<b>img</b> &lt;img&gt;", false},
      {"a < img b", false},
      {"<!-- <img src=a.jpg> -->text", false},
      {"</img><imgs>", false},
      {"", false},
  };
  for (const auto& c : html_cases) EXPECT_EQ(html_holds_media(c.html), c.media) << c.html;
}

TEST(PackageNotes, CheckWarnsOfACardWithNeitherEnglishNorJapanese) {
  test::TempDir dir;
  PosixFileSystem files;
  const std::string deck = (dir / "deck.hst").string();
  test::write_file(deck,
                   "M[1]T[1]L[1]D[9000][a][b][c]\r\nM[1]T[1]L[1]D[9000][note][][]\r\n"
                   "M[1]T[1]L[1]D[9000][][  ][ ]\r\nM[1]T[1]L[1]D[9000][a][b][c][d]\r\n"
                   "M[1]T[1]L[1]D[9000][][x][]\r\n");
  const test::Outcome check = test::run_tool(files, {"check", deck});
  EXPECT_EQ(check.status, 1);
  const std::string blank =
      "a card with neither English nor Japanese (items 2 and 3 are empty): the drill shows it "
      "with nothing to answer\n";
  EXPECT_EQ(check.out, deck + ":2: " + blank + deck + ":3: " + blank + deck +
                           ":4: text after the seventh \"]\" is dropped (a second card on the "
                           "line?)\n");
  // The drill programs load such a deck, and so do the other commands, without the warning.
  const test::Outcome stats = test::run_tool(files, {"stats", deck});
  EXPECT_EQ(stats.status, 0) << stats.err;
  EXPECT_EQ(stats.err.find("neither"), std::string::npos) << stats.err;
}

}  // namespace
}  // namespace vantro::deck
