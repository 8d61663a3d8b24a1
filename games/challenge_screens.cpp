#include "games/challenge_screens.h"

#include <optional>
#include <string_view>

#include "cards/ordering.h"
#include "console/console.h"
#include "console/text.h"
#include "games/answer_keys.h"
#include "games/game_tables.h"
#include "games/rank_screen.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr std::string_view kTitle =
    " *********************　ルミナレクサス チャレンジゲーム　**********************\n";
constexpr std::string_view kNextPage = "+++++++++++ 次を表示します。[RET]を押して下さい。\n";

constexpr std::string_view kRankTitle =
    " *********************　ルミナレクサス チャレンジゲーム　**********************";
constexpr std::string_view kRankHeading =
    "          【  レベル（制限時間）を A ～ J より選択してください。】 ";
constexpr std::string_view kRanks[] = {
    "     ( ﾗﾝｸ Ａ ) 制限時間１０秒 正解すると  １０点、間違うと ﾍﾟﾅﾙﾃｨｰ １０",
    "     ( ﾗﾝｸ Ｂ ) 制限時間  ９秒 正解すると  ２０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ９",
    "     ( ﾗﾝｸ Ｃ ) 制限時間  ８秒 正解すると  ３０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ８",
    "     ( ﾗﾝｸ Ｄ ) 制限時間  ７秒 正解すると  ４０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ７",
    "     ( ﾗﾝｸ Ｅ ) 制限時間  ６秒 正解すると  ５０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ６",
    "     ( ﾗﾝｸ Ｆ ) 制限時間  ５秒 正解すると  ６０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ５",
    "     ( ﾗﾝｸ Ｇ ) 制限時間  ４秒 正解すると  ７０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ４",
    "     ( ﾗﾝｸ Ｈ ) 制限時間  ３秒 正解すると  ８０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ３",
    "     ( ﾗﾝｸ Ｉ ) 制限時間  ２秒 正解すると  ９０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ２",
    "     ( ﾗﾝｸ Ｊ ) 制限時間  １秒 正解すると１００点、間違うと ﾍﾟﾅﾙﾃｨｰ   １",
};
constexpr std::string_view kAfterRanks[] = {
    "     (   ESC   ) 選択を中止してメインメニューに戻ります。",
    "",
};
constexpr std::string_view kRankRules[] = {
    "  　　    　　  　　　　　  【  ゲームのルール　】 ",
    "   　     １．５つの選択枝から制限時間内に正しい訳語を１つ選びます。",
    "    　    ２．時間内に解答できないと０点で、ペナルティーは１０です。",
    "    　    ３．ペナルティーの合計が１００になるとゲームオーバーです。",
    " 　    　 ４．ゲームが開始後３分経過すると難易度が１ランク上がります。",
    "              (例 A→B,B→C,) ４分以降は１分ごとに１ランク上がります。",
    " 　       ５．ランクがＪに達して１問正解するとランクはもとに戻ります。",
};
constexpr std::string_view kRankPrompt =
    "+++++++ [A-J]or[ESC]を入力して下さい。[U]を押すと前の画面を表示します。";

constexpr RankScreenTexts kRankTexts{kRankTitle,  kRankHeading, kRanks,
                                     kAfterRanks, kRankRules,   kRankPrompt};

constexpr std::string_view kRangeHeading =
    "              【  問題の出題範囲を次の中より選択してください。】 \n";
constexpr std::string_view kShuffleLine =
    "            ( RET ) 問題の配置をランダムに並べ替えてから出題する。\n";
constexpr std::string_view kRangeEscLine =
    "            ( ESC ) 選択を中止してメインメニューに戻ります。\n";
constexpr std::string_view kRangeRules[] = {
    " 　　     ６．ゲーム中に S キーを押すことでサウンドを ON/OFFできます。\n",
    "   　 　  ７．連続して正解すると前回の得点がボーナス加算され、スコアは\n",
    "   　 　      指数関数的に増大します。間違うとボーナスは０になります。\n",
    "     　   ８．正解できなかった単語には自動的に＊マークが付きますから、\n",
    "     　       ゲーム終了後、マークされた単語を優先的に復習しましょう。\n",
};
constexpr std::string_view kRangeRulesHeading =
    "  　　    　 　  　　　　　【  ゲームのルール　】 \n";
constexpr std::string_view kRangePrompt =
    "+++++++ [1-2],[RET],or[ESC]を入力して下さい。[U]で前の画面を表示します。\n";

constexpr int kReprintKey = 'u';

constexpr int lower_case(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

void print_lines(Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) console.print(sjis(line));
}

// A key of the range screen as one of its choices. Where DEL is one, it arrives as 0 and then
// 0x53, and a 0 before any other code is passed over with it; elsewhere the scan code after a
// 0 is read as a key of its own.
int range_key(Console& console, const RangeOptions& options) {
  const int c = console.get_key();
  if (c != 0 || options.first_key != kDelKey) return c;
  return console.get_key() == key::del_scan ? kDelKey : 0;
}

enum class RangeChoice { start, cancelled, other };

RangeChoice take_range_key(Context& ctx, int n, const RangeOptions& options, int key) {
  if (key == options.first_key) {
    ctx.settings.resume_position = 0;
    return RangeChoice::start;
  }
  if (key == options.continue_key) return RangeChoice::start;
  if (key == key::ret) {
    shuffle_deck(ctx, n);
    ctx.settings.resume_position = 0;
    return RangeChoice::start;
  }
  if (key == key::esc) return RangeChoice::cancelled;
  return RangeChoice::other;
}

void print_range_options(Context& ctx, const RangeOptions& options) {
  Console& console = ctx.console;
  console.print(sjis(kTitle));
  console.print(sjis(kRangeHeading));
  console.print(sjis(options.first_line));
  console.print(sjis(options.continue_line));
  console.print(sjis(kShuffleLine));
  console.print(sjis(kRangeEscLine));
  console.print("\n");
}

}  // namespace

bool challenge_rank_screen(Context& ctx) {
  const std::optional<int> limit = choose_rank(ctx, kRankTexts);
  if (limit) ctx.time_limit = static_cast<std::int16_t>(*limit);
  return limit.has_value();
}

bool question_range_screen(Context& ctx, int n) {
  Console& console = ctx.console;
  const RangeOptions& options = range_options(ctx);
  for (;;) {
    print_range_options(ctx, options);
    if (ctx.edition.games->paged_screens) {
      console.print(sjis(kNextPage));
      console.get_key();
      console.print(sjis(kRangeRulesHeading));
      console.print("\n");
      print_lines(console, kRangeRules);
      console.print(sjis(kRangePrompt));
      const int key = console.get_key();
      if (lower_case(key) == kReprintKey) continue;
      console.unget_key(key);
    }
    // Keys that are no choice are read over without showing the screen again.
    for (;;) {
      const RangeChoice choice = take_range_key(ctx, n, options, range_key(console, options));
      if (choice != RangeChoice::other) return choice == RangeChoice::start;
    }
  }
}

}  // namespace vantro
