#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "card_format/history_rules.h"
#include "deck_tool/command/make_command.h"
#include "deck_tool/make/deck_make.h"
#include "deck_tool/make/dictd_dictionary.h"
#include "deck_tool/make/edict_dictionary.h"
#include "deck_tool/make/named_entries.h"
#include "deck_tool/make/plain_forms.h"
#include "deck_tool/make/sense_rank.h"
#include "deck_tool/make/word_frequency.h"
#include "deck_tool/make/word_list.h"
#include "deck_tool/model/deck_builder.h"
#include "deck_tool/model/item_text.h"
#include "platform/file_system.h"
#include "platform/iconv_converter.h"
#include "tests/deck_tool/deck_support.h"
#include "tests/deck_tool/gzip_support.h"

namespace vantro::deck {
namespace {

using test::cp932;
using test::read_file;
using test::TempDir;
using test::write_file;
const auto card = test::card_line;
const std::string kNew = test::kNewCard;

const std::filesystem::path kData =
    std::filesystem::path(VANTRO_SOURCE_DIR) / "tests/deck_tool/data";
const std::string kExcerpt = (kData / "edict_excerpt.edict").string();
constexpr const char* kSystemDictionary = "/usr/share/edict/edict";

TEST(GlossKey, TakesOffTagsToExplanationAndCase) {
  struct Case {
    const char* gloss;
    const char* key;
    bool verb_form;
  };
  const Case cases[] = {
      {"(n) (1) book", "book", false},
      {"(v5r,vi) (2) to run (of a vehicle)", "run", true},
      {"(n) (2) (uk) (See 本) Book  Shelf", "book shelf", false},
      {"to shoot (through; e.g. of pain)", "shoot", true},
      {"(too) soon", "soon", false},        // an explanation in front, which the match is told of
      {"(not) much", "(not) much", false},  // but not one that turns the word round,
      {"(not) ever", "never", false},       // unless English has a word for the two
      {"book (etc.) written in kana", "book (etc.) written in kana", false},
      {"to", "to", false},
  };
  for (const Case& c : cases) {
    bool verb_form = false;
    EXPECT_EQ(gloss_key(c.gloss, &verb_form), c.key) << c.gloss;
    EXPECT_EQ(verb_form, c.verb_form) << c.gloss;
  }
}

TEST(EdictLine, SensesTagsAndHeadwordTags) {
  const std::optional<EdictEntry> entry = parse_edict_line(
      "\xCB\xDC [\xA4\xDB\xA4\xF3] /(n) (1) book/volume/(pref) (2) this/(suf,ctr) (3) counter/(P)/",
      7);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->headword, "\xCB\xDC");
  EXPECT_EQ(entry->reading, "\xA4\xDB\xA4\xF3");
  EXPECT_TRUE(entry->common);
  ASSERT_EQ(entry->senses.size(), 3u);
  EXPECT_EQ(entry->senses[0].glosses, (std::vector<std::string_view>{"book", "volume"}));
  EXPECT_EQ(entry->senses[1].tags, (std::vector<std::string_view>{"pref"}));
  EXPECT_EQ(entry->senses[2].tags, (std::vector<std::string_view>{"suf", "ctr"}));

  const std::optional<EdictEntry> irregular = parse_edict_line("X [Y] /(iK) (adj-i) (uk) high/", 1);
  ASSERT_TRUE(irregular);
  EXPECT_EQ(irregular->headword_tags, (std::vector<std::string_view>{"iK"}));
  EXPECT_EQ(irregular->senses[0].tags, (std::vector<std::string_view>{"adj-i", "uk"}));

  for (const char* no_entry : {"", "word", "X [Y /gloss/", "X notaslash", "X /(n)/"}) {
    EXPECT_FALSE(parse_edict_line(no_entry, 1)) << no_entry;
  }
}

TEST(PlainForms, EndingsAndIrregulars) {
  struct Case {
    const char* word;
    const char* first;  // the likeliest plain form
  };
  const Case cases[] = {
      {"studies", "study"}, {"boxes", "box"},   {"books", "book"},     {"knives", "knif"},
      {"stopped", "stop"},  {"loved", "love"},  {"walked", "walk"},    {"used", "use"},
      {"running", "run"},   {"making", "make"}, {"opening", "opene"},  {"quickly", "quick"},
      {"happily", "happy"}, {"went", "go"},     {"children", "child"}, {"studied", "study"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> forms = plain_forms(c.word);
    ASSERT_FALSE(forms.empty()) << c.word;
    EXPECT_EQ(forms.front(), c.first) << c.word;
  }
  // The next forms are there for when the first is no word.
  const std::vector<std::string> opening = plain_forms("opening");
  EXPECT_NE(std::find(opening.begin(), opening.end(), "open"), opening.end());
  const std::vector<std::string> knives = plain_forms("knives");
  EXPECT_NE(std::find(knives.begin(), knives.end(), "knife"), knives.end());
  for (const char* plain : {"book", "is", "s", "ly", "bus"}) {
    const std::vector<std::string> forms = plain_forms(plain);
    EXPECT_EQ(std::find(forms.begin(), forms.end(), plain), forms.end()) << plain;
  }
}

TEST(WordList, LinesCommentsAndMarkers) {
  const std::vector<ListedWord> words =
      read_word_list("# school words\r\n\r\n  book \r\naccept (v)\nkind (ADJ)\nrun (fast)\n\t#x\n");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].english, "book");
  EXPECT_EQ(words[0].line, 3);
  EXPECT_EQ(words[1].english, "accept");
  EXPECT_EQ(words[1].word_class, WordClass::verb);
  EXPECT_EQ(words[2].word_class, WordClass::adjective);
  EXPECT_EQ(words[3].english, "run (fast)");  // no marker: the English as given
  EXPECT_FALSE(words[3].word_class);
}

TEST(WordList, WordsOfATextInOrderWithoutFunctionWordsNamesOrContractions) {
  const std::vector<ListedWord> words = words_of_text(
      "The Cat sat on the mat, and Tom's cat didn\xE2\x80\x99t sleep; it watched \xE2\x80\x9C"
      "birds\xE2\x80\x9D near Tokyo.\nCats and caf\xC3\xA9 x2 a I.");
  std::vector<std::string> english;
  for (const ListedWord& w : words) english.push_back(w.english);
  // "Tom" and "Tokyo" stand capitalised only inside sentences; "Cat" starts one.
  EXPECT_EQ(english,
            (std::vector<std::string>{"cat", "sat", "mat", "sleep", "watched", "birds", "cats"}));
  EXPECT_EQ(words.back().line, 2);
}

// The dictionary excerpt kept as a fixture, read as the command reads it.
class Excerpt : public ::testing::Test {
 protected:
  std::optional<MadeCard> make(const std::string& english, bool reading = false,
                               const WordCosts* costs = nullptr, bool translated = false) {
    const std::vector<ListedWord> words = read_word_list(english);
    std::unordered_set<std::string> keys;
    for (std::string& key : lookup_keys(words.at(0))) keys.insert(std::move(key));
    GlossIndex index = find_glosses(dictionary_, keys);
    Translations translations;
    if (translated) {
      translations =
          translations_of(dictd_entries(read_file(kData / "freedict_excerpt.index"),
                                        read_file(kData / "freedict_excerpt.dict"), keys));
      add_named_entries(dictionary_, translations, index);
    }
    const CompoundCounts compounds = count_compounds(dictionary_, index);
    return make_card(words.at(0), index, {compounds, costs, &translations}, reading, euc_);
  }
  std::string dictionary_ = read_file(kExcerpt);
  EucText euc_;
};

TEST_F(Excerpt, RankingGivesWhatATeacherWrites) {
  struct Case {
    const char* english;
    const char* note;
    const char* japanese;
  };
  const Case cases[] = {
      // Common and first before the many later glosses; the shorter of the common headwords.
      {"book", "（名）", "本、冊子、書籍"},
      // An exact gloss before one that explains itself ("to run (a business)").
      {"run", "（動）", "走る、駆ける"},
      // Usually written in kana: its kana.
      {"apple", "（名）", "りんご"},
      // A colloquial sense after a plain one.
      {"friend", "（名）", "友達"},
      // A na-adjective takes な; a suru-noun used as a verb takes する.
      {"able", "（形）", "有能な"},
      // 勉強 is part of more headwords than 勉学; 学ぶ explains itself ("to study (in depth)").
      {"study (v)", "（動）", "勉強する、勉学する"},
      {"study (n)", "（名）", "勉強、勉学"},
      {"to study", "（動）", "勉強する、勉学する"},
      // A part of another match read the same is its stem: 答 of 答え.
      {"answer (n)", "（名）", "答え"},
      {"answer (v)", "（動）", "答える"},
      // Said of no part of speech, the verb before the noun that is its stem.
      {"answer", "（動）", "答える"},
      // The verb before the noun of its stem (押し); before a noun made of another verb too (救い
      // of 救う), and the loanword プッシュ last.
      {"push", "（動）", "押す"},
      {"help", "（動）", "手伝う"},
      // A gloss explained in front ("(public) park") is still the word, and the native word goes
      // before the loanword パーク.
      {"park", "（名）", "公園"},
      // A true adjective before a noun that takes な.
      {"warm", "（形）", "暖かい、温暖な"},
      // A noun by 和平 beside it: 平和, though an adjective too, is the noun.
      {"peace", "（名）", "平和、和平"},
      // A verb is no syllable of its compounds: 会う stays before 出会う.
      {"meet", "（動）", "会う"},
      // "to arrive at" is the verb; 来る has "to arrive" third.
      {"arrive", "（動）", "着く"},
      // "to get tired" is the verb of a participle; "to get dark" goes after the adjective.
      {"tired", "（動）", "疲れる"},
      {"dark", "（形）", "暗い"},
      // An adverb without "-ly": the adverb before the noun 一緒 that has it first.
      {"together", "（副）", "一緒に"},
      // "(not) ever" is never; 絶対に has it third.
      {"never", "（副）", "決して"},
      // A linguist's term before the plain words that have it later.
      {"word", "（名）", "単語"},
      // Honorific ご本 never stands beside 本; polite お金 comes after 金.
      {"money", "（名）", "金"},
      // Slang and obscure only: still the word, as nothing else matches.
      {"cop", "（名）", "コップ"},
      // An -ly word: the adverb its adjective makes (速く of 速い, "quick") before one that has it
      // as its first gloss (さっと).
      {"quickly", "（副）", "速く、早く"},
      // Plain forms, where the word itself has no entry; the card is of the plain form.
      {"dogs", "（名）", "犬"},
      {"ran", "（動）", "走る、駆ける"},
  };
  for (const Case& c : cases) {
    const std::optional<MadeCard> made = make(c.english);
    ASSERT_TRUE(made) << c.english;
    EXPECT_EQ(made->japanese, c.japanese) << c.english;
    EXPECT_EQ(made->note, c.note) << c.english;
  }
  EXPECT_EQ(make("dogs")->english, "dog");
  EXPECT_EQ(make("study (v)")->english, "study");
  EXPECT_EQ(make("to study")->english, "to study");
  EXPECT_FALSE(make("xyzzy"));
}

TEST_F(Excerpt, TranslationsAgreeingComeFirst) {
  struct Case {
    const char* english;
    const char* without;
    const char* with;
  };
  const Case cases[] = {
      // 夜 is named in every sense but one; 夜間, which has "night" first, in none.
      {"night", "夜間", "夜、夜間"},
      // 駅 has "station" only in "railway station": found by its headword, it is the first of
      // those named once (停留所 has "station" as a later gloss); 牧場 is named in none.
      {"station", "牧場、停留所", "駅"},
      // 言葉 is named in four senses, 単語 in one; the capitalised entry, "the Word of God",
      // names no 言 for the word.
      {"word", "単語", "言葉、単語"},
      // Translations of a word without an entry of them change nothing.
      {"book", "本、冊子、書籍", "本、冊子、書籍"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(make(c.english)->japanese, c.without) << c.english;
    EXPECT_EQ(make(c.english, false, nullptr, true)->japanese, c.with) << c.english;
  }
}

// Rows of frequency data in the analyser dictionary's CSV format (the costs made up), as EUC-JP.
std::string frequency_rows(const std::string& utf8) {
  IconvConverter to_euc("EUC-JP", "UTF-8");
  return to_euc.convert(utf8).value();
}

TEST(WordCosts, OwnFormsByReadingAndRowsNotOfTheFormat) {
  const std::string csv = frequency_rows(
      "知る,1,1,7185,動詞,自立,*,*,五段・ラ行,基本形,知る,シル,シル\n"
      "知っ,1,1,5000,動詞,自立,*,*,五段・ラ行,連用タ接続,知る,シッ,シッ\n"
      "空,2,2,7439,名詞,一般,*,*,*,*,空,ソラ,ソラ\r\n"
      "空,2,2,8558,名詞,一般,*,*,*,*,空,カラ,カラ\n"
      "空,3,3,7000,名詞,副詞可能,*,*,*,*,空,ソラ,ソラ\n"
      "ドア,2,2,3652,名詞,一般,*,*,*,*,ドア,ドア,ドア\n"
      "犬,2,2,5000,名詞,一般,*,*,*,*,犬,イヌ,イヌ\n"
      "母,2,2,12x,名詞,一般,*,*,*,*,母,ハハ,ハハ\n"
      "父,2,2,6154,名詞\n"
      "\n");
  const std::string euc_text = frequency_rows("知る 知っ 空 ドア 母 父");
  std::unordered_set<std::string_view> wanted;
  for (std::size_t at = 0; at < euc_text.size();) {
    const std::size_t space = std::min(euc_text.find(' ', at), euc_text.size());
    wanted.insert(std::string_view(euc_text).substr(at, space - at));
    at = space + 1;
  }
  WordCosts costs;
  EXPECT_TRUE(costs.empty());
  costs.add_csv(csv, wanted);
  struct Case {
    const char* headword;
    const char* reading;
    std::optional<int> cost;
  };
  const Case cases[] = {
      {"知る", "しる", 7185},          // the reading in hiragana, as the dictionary has it
      {"知る", "シル", 7185},          // or in katakana
      {"知っ", "しっ", std::nullopt},  // a conjugated form is no word of its own
      {"空", "そら", 7000},            // the lowest of the rows read so
      {"空", "から", 8558},            // a reading of its own
      {"空", "くう", std::nullopt},   {"ドア", "", 3652},  // kana, no reading
      {"犬", "いぬ", std::nullopt},                        // not asked for
      {"母", "はは", std::nullopt},                        // a cost that is no number
      {"父", "ちち", std::nullopt},                        // too few fields
  };
  for (const Case& c : cases) {
    EXPECT_EQ(costs.cost(frequency_rows(c.headword), frequency_rows(c.reading)), c.cost)
        << c.headword << " " << c.reading;
  }
  EXPECT_EQ(katakana_of(frequency_rows("かあさんA漢")), frequency_rows("カアサンA漢"));
}

TEST_F(Excerpt, FrequencyDataJudgesPoliteWordsAndStems) {
  WordCosts costs;
  std::unordered_set<std::string_view> wanted;
  const std::string csv = frequency_rows(
      "母,2,2,6200,名詞,一般,*,*,*,*,母,ハハ,ハハ\n"
      "母親,2,2,5501,名詞,一般,*,*,*,*,母親,ハハオヤ,ハハオヤ\n"
      "母さん,2,2,6839,名詞,一般,*,*,*,*,母さん,カアサン,カアサン\n"
      "お母さん,2,2,6009,名詞,一般,*,*,*,*,お母さん,オカアサン,オカアサン\n"
      "寝,2,2,9698,名詞,一般,*,*,*,*,寝,ネ,ネ\n"
      "金,2,2,5500,名詞,一般,*,*,*,*,金,カネ,カネ\n"
      "お金,2,2,4000,名詞,一般,*,*,*,*,お金,オカネ,オカネ\n");
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = csv.find('\n', at);
    wanted.insert(std::string_view(csv).substr(at, csv.find(',', at) - at));
    at = end + 1;
  }
  costs.add_csv(csv, wanted);
  struct Case {
    const char* english;
    const char* without_data;
    const char* with_data;
  };
  const Case cases[] = {
      // Humble 母 is the everyday word; nor is it a mere syllable of 母親.
      {"mother", "母さん、母親", "母、母さん、母親"},
      // Without the data the verb 寝る stands before 寝 [ね], its stem; with it, 寝 is seldom a
      // word alone and no noun of a verb the word is given.
      {"sleep", "寝る、眠る", "睡眠、眠り"},
      // Polite お金 stands beside 金 where it is everyday too, and 金 is no part of it;
      // honorific ご本, not in the data, still never beside 本.
      {"money", "金", "金、お金"},
      {"book", "本、冊子、書籍", "本、冊子、書籍"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(make(c.english)->japanese, c.without_data) << c.english;
    EXPECT_EQ(make(c.english, false, &costs)->japanese, c.with_data) << c.english;
  }
  // Data that has none of the words leaves the ranking as it is without.
  const WordCosts unrelated;
  EXPECT_EQ(make("mother", false, &unrelated)->japanese, "母さん、母親");
}

TEST_F(Excerpt, ReadingInPlaceOfThePartOfSpeech) {
  EXPECT_EQ(make("book", true)->note, "ほん");
  EXPECT_EQ(make("apple", true)->note, "りんご");
  EXPECT_EQ(make("study (v)", true)->note, "べんきょうする");
}

TEST_F(Excerpt, JapaneseNeverCutAndWithinItsField) {
  // Three long words do not fit in 40 bytes: fewer words, none clipped.
  const std::string dictionary =
      "\xA1\xA1 /EDICT header/\n" +
      std::string(
          "\xA4\xA2\xA4\xA2\xA4\xA2\xA4\xA2\xA4\xA2\xA4\xA2\xA4\xA2\xA4\xA2 /(n) long/(P)/\n") +
      "\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4 /(n) long/(P)/\n" +
      "\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6\xA4\xA6 "
      "/(n) long/(P)/\n";
  const GlossIndex index = find_glosses(dictionary, {"long"});
  const std::optional<MadeCard> made =
      make_card(read_word_list("long").at(0), index, {CompoundCounts{}}, false, euc_);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->japanese, "ああああああああ、いいいいいいいい");
  EXPECT_LE(cp932(made->japanese).size(), 40u);
}

TEST(MadeDeck, NewCardsAndRefusedItems) {
  const MadeDeck made = made_deck({{"（名）", "本", "book", 1},
                                   {"（名）", "カフェ", "caf\xC3\xA9", 2},
                                   {"", "x", std::string(51, 'e'), 3},
                                   {"（動）", "走る", "run", 4}});
  EXPECT_EQ(made.deck, card(kNew, "（名）", "本", "book") +
                           card("M[2]T[  1]L[1]D[ 8000]", "（動）", "走る", "run"));
  EXPECT_EQ(made.cards, 2);
  ASSERT_EQ(made.refused.size(), 2u);
  EXPECT_EQ(made.refused[0].first, 2);
  EXPECT_NE(made.refused[0].second.find("U+00E9"), std::string::npos) << made.refused[0].second;
  EXPECT_EQ(made.refused[1].first, 3);
  EXPECT_FALSE(deck_refusal(made.deck));
}

// The command on a folder of its own.
class MakeCommand : public ::testing::Test {
 protected:
  // Ranked without the frequency data and the translations, whether they are installed here or
  // not, unless a test names them.
  test::Outcome make(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), "make");
    for (const char* option : {"--frequency", "--translations"}) {
      if (std::find(arguments.begin(), arguments.end(), option) == arguments.end()) {
        arguments.insert(arguments.end(), {option, at("none")});
      }
    }
    return test::run_tool(files_, arguments, input);
  }
  // The excerpt of the English-Japanese dictionary as it is installed: its text compressed.
  std::string translations() {
    write_file(dir_ / "fd.index", read_file(kData / "freedict_excerpt.index"));
    write_file(dir_ / "fd.dict.dz", test::gzip_of(read_file(kData / "freedict_excerpt.dict")));
    return at("fd");
  }
  std::string at(const char* name) const { return (dir_ / name).string(); }
  PosixFileSystem files_;
  TempDir dir_;
};

TEST_F(MakeCommand, WritesTheDeckAndTellsTheWordsNotFound) {
  write_file(dir_ / "words.txt", "# my words\nbook\napple\nxyzzy\ndogs\nbook\n");
  const test::Outcome o = make({at("words.txt"), "-o", at("D.HST"), "--dictionary", kExcerpt});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(read_file(dir_ / "D.HST"), card(kNew, "（名）", "本、冊子、書籍", "book") +
                                           card(kNew, "（名）", "りんご", "apple") +
                                           card(kNew, "（名）", "犬", "dog"));
  EXPECT_NE(o.err.find("words.txt:4: \"xyzzy\": not in the dictionary"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("1 of 4 words left out"), std::string::npos) << o.err;
  EXPECT_NE(o.out.find("D.HST: 3 cards"), std::string::npos);
  const HistoryReading reading = read_history(read_file(dir_ / "D.HST"), HistoryScan::every_line);
  EXPECT_TRUE(reading.findings.empty());

  // The deck exists now: it is replaced only when forced.
  const test::Outcome again = make({at("words.txt"), "-o", at("D.HST"), "--dictionary", kExcerpt});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(make({at("words.txt"), "-o", at("D.HST"), "--dictionary", kExcerpt, "--force"}).status,
            0);
}

// The summary once said "1 cards" of a deck of one card.
TEST_F(MakeCommand, TellsADeckOfOneCardInTheSingular) {
  const test::Outcome file =
      make({"-", "-o", at("D.HST"), "--dictionary", kExcerpt}, "apple\nxyzzy\n");
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_NE(file.out.find("D.HST: 1 card\n"), std::string::npos) << file.out;
  const test::Outcome piped = make({"-", "-o", "-", "--dictionary", kExcerpt}, "apple\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.err.find("standard output: 1 card\n"), std::string::npos) << piped.err;
}

TEST_F(MakeCommand, SkipLeavesOutTheWordsOfOtherDecks) {
  write_file(dir_ / "OLD.HST", card(kNew, "", "本", "Book") + card(kNew, "", "x", "dog"));
  const test::Outcome o =
      make({"-", "-o", at("D.HST"), "--dictionary", kExcerpt, "--skip", at("OLD.HST"), "--reading"},
           "book\nrun\ndogs\napple\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(read_file(dir_ / "D.HST"),
            card(kNew, "はしる", "走る、駆ける", "run") + card(kNew, "りんご", "りんご", "apple"));
  // Every word known already: nothing to write.
  const test::Outcome none =
      make({"-", "-o", at("E.HST"), "--dictionary", kExcerpt, "--skip", at("OLD.HST")}, "book\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "E.HST"));
  // A deck to skip that is not there stops the command.
  EXPECT_EQ(
      make({"-", "-o", at("F.HST"), "--dictionary", kExcerpt, "--skip", at("NO.HST")}, "book\n")
          .status,
      1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "F.HST"));
}

TEST_F(MakeCommand, FromText) {
  write_file(dir_ / "text.txt", "The dog ran quickly to the book. Dogs run; water, water!\n");
  const test::Outcome o =
      make({"--from-text", at("text.txt"), "-o", at("D.HST"), "--dictionary", kExcerpt});
  EXPECT_EQ(o.status, 0) << o.err;
  // "ran" stands as "run" where it first comes; "quickly" as the adjective "quick".
  EXPECT_EQ(read_file(dir_ / "D.HST"), card(kNew, "（名）", "犬", "dog") +
                                           card(kNew, "（動）", "走る、駆ける", "run") +
                                           card(kNew, "（形）", "速い", "quick") +
                                           card(kNew, "（名）", "本、冊子、書籍", "book") +
                                           card(kNew, "（名）", "水、水分", "water"));
  // A frequency folder named that holds no data is told of; the deck is made without it.
  EXPECT_NE(o.err.find(at("none") + ": holds no frequency data"), std::string::npos) << o.err;
}

TEST_F(MakeCommand, TranslationsRankTheJapaneseOrAreToldOfAndLeftOut) {
  write_file(dir_ / "words.txt", "night\nstation\nbook\n");
  const std::string base = translations();
  const std::vector<std::string> words{at("words.txt"), "-o",           at("D.HST"),
                                       "--force",       "--dictionary", kExcerpt};
  const auto with = [&](const std::string& translations) {
    std::vector<std::string> arguments = words;
    arguments.insert(arguments.end(), {"--translations", translations});
    return make(arguments);
  };
  const std::string ranked = card(kNew, "（名）", "夜、夜間", "night") +
                             card(kNew, "（名）", "駅", "station") +
                             card(kNew, "（名）", "本、冊子、書籍", "book");
  const std::string unranked = card(kNew, "（名）", "夜間", "night") +
                               card(kNew, "（名）", "牧場、停留所", "station") +
                               card(kNew, "（名）", "本、冊子、書籍", "book");
  // Either file's name names the dictionary, or the two without their endings.
  for (const std::string& name : {base, base + ".index", base + ".dict.dz"}) {
    const test::Outcome o = with(name);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err.find("translations"), std::string::npos) << o.err;
    EXPECT_EQ(read_file(dir_ / "D.HST"), ranked) << name;
  }
  // Damaged, cut short, or not there: told, and the deck made without them.
  const std::string gz = read_file(dir_ / "fd.dict.dz");
  write_file(dir_ / "cut.index", read_file(dir_ / "fd.index"));
  write_file(dir_ / "cut.dict.dz", gz.substr(0, gz.size() / 2));
  write_file(dir_ / "plain.index", read_file(dir_ / "fd.index"));
  write_file(dir_ / "plain.dict.dz", read_file(kData / "freedict_excerpt.dict"));
  write_file(dir_ / "half.index", read_file(dir_ / "fd.index"));
  write_file(dir_ / "text.index", read_file(kData / "freedict_excerpt.dict"));
  write_file(dir_ / "text.dict.dz", gz);
  std::filesystem::create_directory(dir_ / "dir.index");
  struct Case {
    const char* name;
    std::string told;
  };
  const Case cases[] = {
      {"cut", "cut.dict.dz: is no dictzip (gzip) file, or a damaged one"},
      {"plain", "plain.dict.dz: is no dictzip (gzip) file, or a damaged one"},
      {"half", "half.dict.dz: no such file"},
      // The text where the index should be.
      {"text", "text.index: is no index of a dictionary in dictd's format"},
      {"dir", "dir.index: "},
      {"none", "none.index: no such file"},
  };
  for (const Case& c : cases) {
    const test::Outcome o = with(at(c.name));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find(c.told), std::string::npos) << c.name << ": " << o.err;
    EXPECT_NE(o.err.find("the Japanese is ranked without them"), std::string::npos) << o.err;
    EXPECT_EQ(read_file(dir_ / "D.HST"), unranked) << c.name;
  }
}

TEST_F(MakeCommand, Failures) {
  write_file(dir_ / "words.txt", "xyzzy\n");
  write_file(dir_ / "empty.txt", "# nothing\n\n");
  write_file(dir_ / "not.edict", "hello\nworld\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{at("words.txt"), "-o", at("D.HST"), "--dictionary", kExcerpt}, 1, "no card made"},
      {{at("empty.txt"), "-o", at("D.HST"), "--dictionary", kExcerpt}, 1, "holds no word"},
      {{at("words.txt"), "-o", at("D.HST"), "--dictionary", at("none")}, 1, "none: no such file"},
      {{at("words.txt"), "-o", at("D.HST"), "--dictionary", at("not.edict")},
       1,
       "no dictionary in EDICT's format"},
      {{at("words.txt"), "--dictionary", kExcerpt}, 2, "-o DECK.HST"},
      {{"-o", at("D.HST")}, 2, "a list of words"},
      {{at("words.txt"), "--from-text", at("words.txt"), "-o", at("D.HST")}, 2, "not both"},
  };
  for (const Case& c : cases) {
    const test::Outcome o = make(c.arguments);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "D.HST"));
}

TEST_F(MakeCommand, NoDictionaryNamesThePackage) {
  MakeArguments a;
  a.words = "-";
  a.output = at("D.HST");
  a.default_dictionary = at("edict");
  std::istringstream in("book\n");
  std::ostringstream out;
  std::ostringstream err;
  const ToolEnvironment env{files_, test::kNow, false, nullptr, nullptr, nullptr, &in};
  ToolIo io(env, out, err);
  EXPECT_EQ(run_make(a, env, io), 1);
  EXPECT_EQ(err.str(), "vantro-deck: no dictionary at " + at("edict") +
                           ": install the package edict (or name one with --dictionary FILE)\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "D.HST"));
}

// The words a school dictionary gives, from a list of tests/deck_tool/data.
struct SchoolWord {
  std::string english;
  std::vector<std::string> accepted;
};

std::vector<SchoolWord> school_words(const char* list) {
  std::ifstream in(kData / list);
  std::vector<SchoolWord> words;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    SchoolWord word{line.substr(0, tab), {}};
    std::istringstream answers(line.substr(tab + 1));
    for (std::string answer; answers >> answer;) word.accepted.push_back(answer);
    words.push_back(std::move(word));
  }
  return words;
}

// The lists the share of right first words is measured on: the one the ranking was tuned on,
// and one kept apart from the tuning.
constexpr const char* kTunedList = "make_words.tsv";
constexpr const char* kHeldOutList = "make_words_held_out.tsv";

// The deck of a list on the system dictionary: how many of its words have an accepted first
// Japanese word, and the others.
struct Share {
  int right = 0;
  std::string wrong;
};

class SchoolWords : public MakeCommand {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kSystemDictionary)) {
      GTEST_SKIP() << kSystemDictionary << " is missing: the Debian package edict is not installed";
    }
  }
  Share share(const char* list, std::vector<std::string> options = {}) {
    const std::vector<SchoolWord> words = school_words(list);
    EXPECT_EQ(words.size(), 100u) << list;
    std::string text;
    for (const SchoolWord& word : words) text += word.english + "\n";
    options.insert(options.begin(), {"-", "-o", at("D.HST"), "--force"});
    const test::Outcome o = make(options, text);
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string deck = read_file(dir_ / "D.HST");
    EXPECT_FALSE(deck_refusal(deck));
    const HistoryReading reading = read_history(deck, HistoryScan::every_line);
    Share out;
    if (reading.texts.size() != words.size()) {
      ADD_FAILURE() << list << ": " << reading.texts.size() << " cards";
      return out;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string japanese = item_to_utf8(item_text(reading.texts[i].item2));
      EXPECT_EQ(item_to_utf8(item_text(reading.texts[i].item3)), words[i].english);
      const std::string first = japanese.substr(0, japanese.find("、"));
      const auto& accepted = words[i].accepted;
      if (std::find(accepted.begin(), accepted.end(), first) != accepted.end()) {
        ++out.right;
      } else {
        out.wrong += " " + words[i].english + "=" + japanese;
      }
    }
    return out;
  }
};

// What the ranking reaches now on each list; a change to it must not make either worse.
TEST_F(SchoolWords, WithoutTheFrequencyData) {
  const Share tuned = share(kTunedList);
  EXPECT_GE(tuned.right, 91) << "wrong:" << tuned.wrong;
  const Share held_out = share(kHeldOutList);
  EXPECT_GE(held_out.right, 85) << "wrong:" << held_out.wrong;
  RecordProperty("tuned", tuned.right);
  RecordProperty("held_out", held_out.right);
}

TEST_F(SchoolWords, WithTheFrequencyData) {
  if (!std::filesystem::exists(std::filesystem::path(kDefaultFrequencyData) / "Noun.csv")) {
    GTEST_SKIP() << kDefaultFrequencyData
                 << " has no Noun.csv: the Debian package mecab-ipadic is not installed";
  }
  const std::vector<std::string> with{"--frequency", std::string(kDefaultFrequencyData)};
  const Share tuned = share(kTunedList, with);
  EXPECT_GE(tuned.right, 93) << "wrong:" << tuned.wrong;
  const Share held_out = share(kHeldOutList, with);
  EXPECT_GE(held_out.right, 85) << "wrong:" << held_out.wrong;
  RecordProperty("tuned", tuned.right);
  RecordProperty("held_out", held_out.right);
}

// The English-Japanese dictionary's translations, with and without the frequency data.
class SchoolWordsTranslated : public SchoolWords {
 protected:
  void SetUp() override {
    SchoolWords::SetUp();
    if (IsSkipped()) return;
    if (!std::filesystem::exists(std::string(kDefaultTranslations) + ".index")) {
      GTEST_SKIP() << kDefaultTranslations
                   << ".index is missing: the Debian package dict-freedict-eng-jpn is not "
                      "installed";
    }
  }
  const std::vector<std::string> translations_{"--translations", std::string(kDefaultTranslations)};
};

TEST_F(SchoolWordsTranslated, WithoutTheFrequencyData) {
  const Share tuned = share(kTunedList, translations_);
  EXPECT_GE(tuned.right, 96) << "wrong:" << tuned.wrong;
  const Share held_out = share(kHeldOutList, translations_);
  EXPECT_GE(held_out.right, 96) << "wrong:" << held_out.wrong;
  RecordProperty("tuned", tuned.right);
  RecordProperty("held_out", held_out.right);
}

// Forms of a verb on the system dictionary: "went" glosses only the honorific いらした, and the
// plain form's everyday word teaches better; a past in -ed takes its verb ("worked" 働く, not
// the noun 仕事), where the verb is a common word ("rained" stays 雨, not ばらつく).
TEST_F(SchoolWordsTranslated, FormsOfAVerbTakeThePlainFormsEverydayWord) {
  struct Case {
    const char* form;
    const char* japanese;  // the first word
    const char* english;   // the card's
  };
  const Case cases[] = {
      {"went", "行く", "go"}, {"worked", "働く", "work"}, {"rained", "雨", "rain"}};
  std::string list;
  for (const Case& c : cases) list += std::string(c.form) + "\n";
  std::vector<std::string> options = translations_;
  options.insert(options.begin(), {"-", "-o", at("D.HST")});
  const test::Outcome o = make(options, list);
  ASSERT_EQ(o.status, 0) << o.err;
  const HistoryReading reading = read_history(read_file(dir_ / "D.HST"), HistoryScan::every_line);
  ASSERT_EQ(reading.texts.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string japanese = item_to_utf8(item_text(reading.texts[i].item2));
    EXPECT_EQ(japanese.substr(0, japanese.find("、")), cases[i].japanese) << cases[i].form;
    EXPECT_EQ(item_to_utf8(item_text(reading.texts[i].item3)), cases[i].english) << cases[i].form;
  }
}

TEST_F(SchoolWordsTranslated, WithTheFrequencyData) {
  if (!std::filesystem::exists(std::filesystem::path(kDefaultFrequencyData) / "Noun.csv")) {
    GTEST_SKIP() << kDefaultFrequencyData
                 << " has no Noun.csv: the Debian package mecab-ipadic is not installed";
  }
  std::vector<std::string> with = translations_;
  with.insert(with.end(), {"--frequency", std::string(kDefaultFrequencyData)});
  const Share tuned = share(kTunedList, with);
  EXPECT_GE(tuned.right, 96) << "wrong:" << tuned.wrong;
  const Share held_out = share(kHeldOutList, with);
  EXPECT_GE(held_out.right, 96) << "wrong:" << held_out.wrong;
  RecordProperty("tuned", tuned.right);
  RecordProperty("held_out", held_out.right);
}

TEST_F(MakeCommand, FromTextAndSkipOnTheSystemDictionary) {
  if (!std::filesystem::exists(kSystemDictionary)) {
    GTEST_SKIP() << kSystemDictionary << " is missing: the Debian package edict is not installed";
  }
  write_file(dir_ / "OLD.HST", card(kNew, "", "犬", "dog"));
  write_file(dir_ / "text.txt",
             "My dog and I walked to the library. The books there were old, and the dog "
             "slept under a table while I studied. It rained heavily.\n");
  const test::Outcome o =
      make({"--from-text", at("text.txt"), "-o", at("D.HST"), "--skip", at("OLD.HST")});
  ASSERT_EQ(o.status, 0) << o.err;
  const HistoryReading reading = read_history(read_file(dir_ / "D.HST"), HistoryScan::every_line);
  EXPECT_TRUE(reading.findings.empty());
  std::vector<std::string> english;
  for (const TextRecord& text : reading.texts)
    english.push_back(item_to_utf8(item_text(text.item3)));
  EXPECT_EQ(english, (std::vector<std::string>{"walk", "library", "book", "old", "sleep", "table",
                                               "study", "rain", "heavy"}));
  // The plain form of "heavily" is the adjective, not the adverbs "heavy" may be glossed as.
  EXPECT_EQ(item_to_utf8(item_text(reading.texts.back().item2)).substr(0, 6), "重い");
}

}  // namespace
}  // namespace vantro::deck
