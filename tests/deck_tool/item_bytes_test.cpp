#include "deck_tool/model/item_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/command/text_import.h"
#include "deck_tool/tables/table_export.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::cp932;

// ≒ of NEC row 13 (its twin 0x81E0) and 纊 of the NEC-selected IBM extensions (twin 0xFA5C).
const std::string kNecEqual = "\x87\x90";
const std::string kNecKanji = "\xED\x40";

TEST(ItemBytes, TheRecordNamesTheItemsWhoseTextGivesOtherBytes) {
  EXPECT_EQ(item_bytes_record(CardItems{"", cp932("りんご"), "apple"}), "");
  EXPECT_EQ(item_bytes_record(CardItems{kNecEqual, cp932("の") + kNecKanji, "x"}),
            "note=8790;Japanese=82CCED40");
  EXPECT_EQ(item_bytes_record(CardItems{"", "", "a" + kNecEqual}), "English=618790");

  struct Case {
    const char* record;
    bool read;
    RecordedBytes bytes;
  };
  const std::vector<Case> cases = {
      {"", true, {}},
      {"note=8790;Japanese=82CCED40", true, {kNecEqual, cp932("の") + kNecKanji, std::nullopt}},
      {" english = 61ed40 ; ", true, {std::nullopt, std::nullopt, "a" + kNecKanji}},
      {"Japanese=", true, {std::nullopt, "", std::nullopt}},
      {"Japanese=8790;Japanese=8790", false, {}},
      {"tags=8790", false, {}},
      {"Japanese=879", false, {}},
      {"Japanese=87G0", false, {}},
      {"8790", false, {}},
  };
  for (const Case& c : cases) {
    const std::optional<RecordedBytes> read = read_item_bytes_record(c.record);
    ASSERT_EQ(read.has_value(), c.read) << c.record;
    if (read) {
      EXPECT_EQ(*read, c.bytes) << c.record;
    }
  }
}

TEST(ItemBytes, ACellTakesTheRecordedBytesOnlyWhileItsTextIsTheirs) {
  const std::string recorded = cp932("の") + kNecKanji;
  struct Case {
    const char* name;
    std::string cell;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"the text as exported", "の纊", recorded},
      {"an edited text keeps the standard form", "の纊だ", cp932("の纊だ")},
      {"a text the bytes do not make", "纊", "\xFA\x5C"},
  };
  for (const Case& c : cases) {
    const ItemConversion item = cell_to_item(c.cell, recorded, false);
    EXPECT_TRUE(item.problems.empty()) << c.name;
    EXPECT_EQ(item.bytes, c.bytes) << c.name;
  }
  // Programs that store text in NFC turn 﨟 (0xFA9C) into 塚, whose own code is 0x92CB, and
  // the Angstrom sign (0x81F0) into Å, which has no code: both still come back.
  EXPECT_EQ(cell_to_item("塚", std::string("\xFA\x9C"), false).bytes, "\xFA\x9C");
  EXPECT_EQ(cell_to_item("塚", std::nullopt, false).bytes, "\x92\xCB");
  EXPECT_EQ(item_bytes_record(CardItems{"", "\xFA\x9C", ""}), "Japanese=FA9C");
  EXPECT_EQ(cell_to_item("\u00C5", std::nullopt, false).bytes, "\x81\xF0");
  EXPECT_EQ(item_bytes_record(CardItems{"", "\x81\xF0", ""}), "");
  // What the text cannot hold is still refused, whatever the record says.
  EXPECT_EQ(cell_to_item("a]", std::string("a]"), false).problems.size(), 1U);
}

TEST(ItemBytes, AnExportEditedElsewhereComesBackAsEditedAndTheRestByteForByte) {
  test::ScopedTimeZone zone("JST-9");
  const std::string deck = "M[2]T[  3]L[2]D[300000][" + kNecEqual + "][" + cp932("の") + kNecKanji +
                           "][equal]\r\n" + "M[1]T[  1]L[1]D[ 8000][][" + kNecKanji +
                           "][kanji]\r\n";
  const HistoryReading loaded = read_history(deck, HistoryScan::every_line);
  ASSERT_TRUE(loaded.findings.empty());
  for (const Format format : {Format::tsv, Format::csv}) {
    std::string text = export_deck(loaded, format);
    ASSERT_NE(text.find("Shift-JIS"), std::string::npos);
    EXPECT_EQ(import_deck(text, {}).deck, deck);
    // The first card's Japanese changed in a spreadsheet: it comes back as the text says, its
    // kanji in the standard form, while its note and the second card keep their bytes.
    const std::size_t at = text.find("の纊");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("の纊").size(), "の纊だ");
    EXPECT_EQ(import_deck(text, {}).deck,
              "M[2]T[  3]L[2]D[300000][" + kNecEqual + "][" + cp932("の纊だ") + "][equal]\r\n" +
                  "M[1]T[  1]L[1]D[ 8000][][" + kNecKanji + "][kanji]\r\n");
  }
}

TEST(ItemBytes, ARecordThatIsNoneIsAnErrorOfItsLine) {
  const ImportResult result = import_deck("English\tJapanese\tShift-JIS\nx\ty\tJapanese=8\n", {});
  ASSERT_EQ(result.errors.size(), 1U);
  EXPECT_EQ(result.errors[0].line, 2);
  EXPECT_EQ(result.errors[0].text,
            "Shift-JIS \"Japanese=8\" is no record of the items' bytes (such as "
            "Japanese=8790ED40)");
}

}  // namespace
}  // namespace vantro::deck
