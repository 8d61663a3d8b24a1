#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "deck_tool/make/dictd_dictionary.h"
#include "deck_tool/make/english_translations.h"
#include "deck_tool/make/translation_agreement.h"
#include "platform/iconv_converter.h"
#include "tests/deck_tool/deck_support.h"
#include "tests/deck_tool/gzip_support.h"

namespace vantro::deck {
namespace {

const std::filesystem::path kData =
    std::filesystem::path(VANTRO_SOURCE_DIR) / "tests/deck_tool/data";

TEST(DictdNumber, Base64Digits) {
  struct Case {
    const char* digits;
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {
      {"A", 0}, {"B", 1},   {"/", 63},   {"BA", 64}, {"Ix1b", 2301275},
      {"", {}}, {"A=", {}}, {"A B", {}}, {"-", {}},  {"AAAAAAAAAAA", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(dictd_number(c.digits), c.value) << c.digits;
}

TEST(InflateGzip, WholeStreamsOnly) {
  const std::string text = test::read_file(kData / "freedict_excerpt.dict");
  const std::string gz = test::gzip_of(text);
  EXPECT_EQ(inflate_gzip(gz, text.size()), text);
  // Two members one after the other, as gzip writes appended files, are both read.
  EXPECT_EQ(inflate_gzip(gz + test::gzip_of("more"), 1 << 20), text + "more");
  // A limit under the text's length: nothing, not the first part.
  EXPECT_FALSE(inflate_gzip(gz, text.size() - 1));
  // Cut anywhere, the stream is no text: its end and its check are missing.
  for (std::size_t size = 0; size < gz.size(); size += 97) {
    EXPECT_FALSE(inflate_gzip(std::string_view(gz).substr(0, size), 1 << 20)) << size;
  }
  EXPECT_FALSE(inflate_gzip(std::string_view(gz).substr(0, gz.size() - 1), 1 << 20));
  // A changed byte fails the check; plain text and bytes after the stream are none.
  std::string damaged = gz;
  damaged[gz.size() / 2] = static_cast<char>(damaged[gz.size() / 2] ^ 0x55);
  EXPECT_FALSE(inflate_gzip(damaged, 1 << 20));
  EXPECT_FALSE(inflate_gzip(text, 1 << 20));
  EXPECT_FALSE(inflate_gzip(gz + "x", 1 << 20));
}

TEST(DictdEntries, HeadwordsAskedForInTheirOwnCaseWhereThere) {
  const std::string text = "sky entry\nSky entry\nJapan entry\nother";
  const std::string index =
      "sky\tA\tJ\n"      // 0, 9
      "Sky\tK\tJ\n"      // 10, 9
      "Japan\tU\tL\n"    // 20, 11
      "night\tA\tZZZ\n"  // past the text
      "broken line\n"
      "soon\tA\n"
      "soon\tA\t!\n";
  const DictdEntries entries = dictd_entries(index, text, {"sky", "japan", "night", "soon"});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.at("sky"), (std::vector<std::string_view>{"sky entry"}));
  EXPECT_EQ(entries.at("japan"), (std::vector<std::string_view>{"Japan entry"}));
  EXPECT_TRUE(looks_like_dictd_index(index));
  EXPECT_TRUE(looks_like_dictd_index(test::read_file(kData / "freedict_excerpt.index")));
  EXPECT_FALSE(looks_like_dictd_index(text));
  EXPECT_FALSE(looks_like_dictd_index(""));
}

TEST(TranslationSenses, NumberedUnnumberedAndStrayNumbers) {
  const std::string text = test::read_file(kData / "freedict_excerpt.dict");
  const std::string index = test::read_file(kData / "freedict_excerpt.index");
  const DictdEntries entries = dictd_entries(index, text, {"night", "soon", "word"});
  using Senses = TranslationSenses;
  // "5. 夜 2." and " 3." are the source's lost senses: the numbers go, the word stays.
  EXPECT_EQ(translation_senses(entries.at("night").at(0)),
            (Senses{{"闇", "夜"}, {"一晩", "夜"}, {"一泊", "夜"}, {"日暮れ"}, {"夜"}}));
  // One sense, its translations on the second line without a number.
  EXPECT_EQ(translation_senses(entries.at("soon").at(0)), (Senses{{"もうすぐ", "近々", "すぐに"}}));
  ASSERT_EQ(entries.at("word").size(), 2u);
  EXPECT_EQ(entry_headword(entries.at("word")[0]), "Word");
  EXPECT_EQ(entry_headword(entries.at("word")[1]), "word");
  // Readings in parentheses go, commas inside them split nothing; affixes, English and empty
  // translations are no words.
  EXPECT_EQ(translation_senses("oppose <v>\n1. 反対 (はんたい, hantai), （…に）熱中する\nsense\n"
                               "2. -湖, 3P, , \n3. (お)義兄さん 2.\n"),
            (Senses{{"反対", "熱中する"}, {"義兄さん"}}));
  EXPECT_EQ(translation_senses("x <n>"), Senses{});
}

// The translations as EUC-JP, as the ranking compares them.
std::string euc(const std::string& utf8) {
  IconvConverter to_euc{"EUC-JP", "UTF-8"};
  return *to_euc.convert(utf8);
}

TEST(Agreement, SensesNamingAWordAndWhereFirst) {
  const TranslationSenses senses{{euc("闇"), euc("夜")},
                                 {euc("一晩"), euc("夜")},
                                 {euc("空腹な"), euc("すぐに"), euc("勉強する")}};
  struct Case {
    const char* headword;
    const char* written;
    int senses;
    std::size_t first;
  };
  const Case cases[] = {
      {"夜", "夜", 2, 1},
      {"闇", "闇", 1, 0},
      // な, に and する after the word name it; the kana it is written in does too.
      {"空腹", "空腹", 1, 2048},
      {"直ぐ", "すぐ", 1, 2049},
      {"勉強", "勉強", 1, 2050},
      {"夜間", "夜間", 0, Agreement::kNotNamed},
      // Only a whole translation names: 夜 is not 一晩's.
      {"晩", "晩", 0, Agreement::kNotNamed},
  };
  for (const Case& c : cases) {
    const Agreement a = agreement_of(senses, euc(c.headword), euc(c.written));
    EXPECT_EQ(a.senses, c.senses) << c.headword;
    EXPECT_EQ(a.first, c.first) << c.headword;
  }
}

TEST(Agreement, EntriesOfThePartOfSpeechOrNamedByAnEnding) {
  // "win" and "study" have a noun's entry and a verb's.
  const std::vector<TranslatedEntry> win{{"n", {{euc("勝利"), euc("勝ち")}}},
                                         {"v", {{euc("勝つ"), euc("勝利")}}}};
  const std::vector<TranslatedEntry> study{{"n", {{euc("学習"), euc("勉強")}}},
                                           {"v", {{euc("勉強"), euc("学ぶ")}, {euc("勉強する")}}}};
  struct Case {
    const std::vector<TranslatedEntry>* entries;
    const char* word;
    const char* part_of_speech;
    int senses;
    std::size_t first;
  };
  const Case cases[] = {
      {&win, "勝利", "n", 1, 0},
      {&win, "勝つ", "v", 1, 1024},
      {&win, "勝利", "v", 1, 1025},
      // The word has no entry of that part of speech: every entry counts.
      {&win, "勝利", "adj", 2, 0},
      {&win, "勝利", "", 2, 0},
      // する makes the noun the verb.
      {&study, "勉強", "n", 2, 1},
      {&study, "学習", "n", 1, 0},
      {&study, "学ぶ", "v", 1, 1025},
  };
  for (const Case& c : cases) {
    const Agreement a = agreement_of(*c.entries, euc(c.word), euc(c.word), c.part_of_speech);
    EXPECT_EQ(a.senses, c.senses) << c.word << " " << c.part_of_speech;
    EXPECT_EQ(a.first, c.first) << c.word << " " << c.part_of_speech;
  }
}

TEST(Translations, ProperNounsLeftOutBesideTheWord) {
  const std::string text = test::read_file(kData / "freedict_excerpt.dict");
  const std::string index = test::read_file(kData / "freedict_excerpt.index");
  const Translations translations = translations_of(dictd_entries(index, text, {"word"}));
  ASSERT_EQ(translations.at("word").size(), 1u);
  const TranslatedEntry& word = translations.at("word").front();
  EXPECT_EQ(word.part_of_speech, "n");
  ASSERT_EQ(word.senses.size(), 4u);
  EXPECT_EQ(word.senses[3], (std::vector<std::string>{euc("言葉"), euc("単語"), euc("語")}));
}

}  // namespace
}  // namespace vantro::deck
