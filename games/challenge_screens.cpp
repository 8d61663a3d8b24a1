#include "games/challenge_screens.h"

#include <optional>
#include <string_view>

#include "cards/ordering.h"
#include "console/console.h"
#include "console/text.h"
#include "games/answer_keys.h"
#include "games/game_tables.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr std::string_view kTitle =
    " *********************　ルミナレクサス チャレンジゲーム　**********************\n";
constexpr std::string_view kNextPage = "+++++++++++ 次を表示します。[RET]を押して下さい。\n";

constexpr std::string_view kRankHeading =
    "          【  レベル（制限時間）を A ～ J より選択してください。】 \n";
constexpr std::string_view kRanksAToF[] = {
    "     ( ﾗﾝｸ Ａ ) 制限時間１０秒 正解すると  １０点、間違うと ﾍﾟﾅﾙﾃｨｰ １０\n",
    "     ( ﾗﾝｸ Ｂ ) 制限時間  ９秒 正解すると  ２０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ９\n",
    "     ( ﾗﾝｸ Ｃ ) 制限時間  ８秒 正解すると  ３０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ８\n",
    "     ( ﾗﾝｸ Ｄ ) 制限時間  ７秒 正解すると  ４０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ７\n",
    "     ( ﾗﾝｸ Ｅ ) 制限時間  ６秒 正解すると  ５０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ６\n",
    "     ( ﾗﾝｸ Ｆ ) 制限時間  ５秒 正解すると  ６０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ５\n",
};
constexpr std::string_view kRanksGToJ[] = {
    "     ( ﾗﾝｸ Ｇ ) 制限時間  ４秒 正解すると  ７０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ４\n",
    "     ( ﾗﾝｸ Ｈ ) 制限時間  ３秒 正解すると  ８０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ３\n",
    "     ( ﾗﾝｸ Ｉ ) 制限時間  ２秒 正解すると  ９０点、間違うと ﾍﾟﾅﾙﾃｨｰ   ２\n",
    "     ( ﾗﾝｸ Ｊ ) 制限時間  １秒 正解すると１００点、間違うと ﾍﾟﾅﾙﾃｨｰ   １\n",
};
constexpr std::string_view kRankEscLine =
    "     (   ESC   ) 選択を中止してメインメニューに戻ります。\n";
constexpr std::string_view kRankRules[] = {
    "  　　    　　  　　　　　  【  ゲームのルール　】 \n",
    "   　     １．５つの選択枝から制限時間内に正しい訳語を１つ選びます。\n",
    "    　    ２．時間内に解答できないと０点で、ペナルティーは１０です。\n",
    "    　    ３．ペナルティーの合計が１００になるとゲームオーバーです。\n",
    " 　    　 ４．ゲームが開始後３分経過すると難易度が１ランク上がります。\n",
    "              (例 A→B,B→C,) ４分以降は１分ごとに１ランク上がります。\n",
    " 　       ５．ランクがＪに達して１問正解するとランクはもとに戻ります。\n",
};
constexpr std::string_view kRankPrompt =
    "+++++++ [A-J]or[ESC]を入力して下さい。[U]を押すと前の画面を表示します。\n";
constexpr std::string_view kEllipsisLine = "                            :\n";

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

// A to J (either case) as a time limit: A = 10 .. J = 1.
std::optional<int> time_limit_of(int key) {
  const int c = lower_case(key);
  if (c >= 'a' && c <= 'j') return 107 - c;
  return std::nullopt;
}

enum class RankChoice { chosen, cancelled, again };

// The key that ends the rank screen; ESC clears the screen.
RankChoice take_rank_key(Context& ctx, int key) {
  if (const std::optional<int> limit = time_limit_of(key)) {
    ctx.time_limit = static_cast<std::int16_t>(*limit);
    return RankChoice::chosen;
  }
  if (key == key::esc) {
    ctx.console.clear_screen();
    return RankChoice::cancelled;
  }
  return RankChoice::again;
}

// Two pages of ranks, the rules, and U to show them all again below.
RankChoice paged_rank_screen(Context& ctx) {
  Console& console = ctx.console;
  console.print(sjis(kTitle));
  console.print(sjis(kRankHeading));
  print_lines(console, kRanksAToF);
  console.print(sjis(kNextPage));
  console.get_whole_key();
  print_lines(console, kRanksGToJ);
  console.print(sjis(kRankEscLine));
  console.print("\n");
  console.print(sjis(kNextPage));
  console.get_whole_key();
  print_lines(console, kRankRules);
  console.print(sjis(kRankPrompt));
  const int key = console.get_whole_key();
  // An extended key (read whole, as 0) is no choice either.
  if (key == 0 || lower_case(key) == kReprintKey) return RankChoice::again;
  // Any other key is put back and read again as the choice.
  console.unget_key(key);
  return take_rank_key(ctx, console.get_whole_key());
}

// The palmtop's one page: A, B, a gap, I, J.
RankChoice single_rank_screen(Context& ctx) {
  Console& console = ctx.console;
  console.print(sjis(kTitle));
  console.print(sjis(kRankHeading));
  console.print(sjis(kRanksAToF[0]));
  console.print(sjis(kRanksAToF[1]));
  console.print(sjis(kEllipsisLine));
  console.print(sjis(kEllipsisLine));
  console.print(sjis(kRanksGToJ[2]));
  console.print(sjis(kRanksGToJ[3]));
  console.print(sjis(kRankEscLine));
  console.print("\n");
  return take_rank_key(ctx, console.get_whole_key());
}

// A key of the range screen as one of its choices: DEL arrives as 0 and then 0x53.
int range_key(Console& console) {
  const int c = console.get_key();
  if (c != 0) return c;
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
  for (;;) {
    const RankChoice choice =
        ctx.edition.games->paged_screens ? paged_rank_screen(ctx) : single_rank_screen(ctx);
    if (choice != RankChoice::again) return choice == RankChoice::chosen;
  }
}

bool question_range_screen(Context& ctx, int n) {
  Console& console = ctx.console;
  const RangeOptions& options = range_options(ctx);
  for (;;) {
    print_range_options(ctx, options);
    if (ctx.edition.games->paged_screens) {
      console.print(sjis(kNextPage));
      console.get_whole_key();
      console.print(sjis(kRangeRulesHeading));
      console.print("\n");
      print_lines(console, kRangeRules);
      console.print(sjis(kRangePrompt));
      const int key = console.get_whole_key();
      if (lower_case(key) == kReprintKey) continue;
      if (key != 0) console.unget_key(key);
    }
    // Keys that are no choice are read over without showing the screen again.
    for (;;) {
      const RangeChoice choice = take_range_key(ctx, n, options, range_key(console));
      if (choice != RangeChoice::other) return choice == RangeChoice::start;
    }
  }
}

}  // namespace vantro
