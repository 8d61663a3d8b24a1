#include "games/diagnosis_screens.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/text.h"
#include "games/diagnosis_rules.h"
#include "games/game_tables.h"
#include "games/rank_screen.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr std::string_view kRankTitle =
    " ************************ 　英単語力　自己診断ゲーム　*************************";
constexpr std::string_view kRankHeading =
    "          【  レベル（制限時間）を A ～ J より選択してください。】 ";
constexpr std::string_view kRanks[] = {
    "     ( ﾗﾝｸ Ａ ) 持ち点 １０００点、制限時間１０秒、間違うと 減点 ５０点",
    "     ( ﾗﾝｸ Ｂ ) 持ち点 　９００点、制限時間  ９秒、間違うと 減点 ４５点",
    "     ( ﾗﾝｸ Ｃ ) 持ち点 　８００点、制限時間  ８秒、間違うと 減点 ４０点",
    "     ( ﾗﾝｸ Ｄ ) 持ち点 　７００点、制限時間  ７秒、間違うと 減点 ３５点",
    "     ( ﾗﾝｸ Ｅ ) 持ち点 　６００点、制限時間  ６秒、間違うと 減点 ３０点",
    "     ( ﾗﾝｸ Ｆ ) 持ち点 　５００点、制限時間  ５秒、間違うと 減点 ２５点",
    "     ( ﾗﾝｸ Ｇ ) 持ち点 　４００点、制限時間  ４秒、間違うと 減点 ２０点",
    "     ( ﾗﾝｸ Ｈ ) 持ち点 　３００点、制限時間  ３秒、間違うと 減点 １５点",
    "     ( ﾗﾝｸ Ｉ ) 持ち点   ２００点、制限時間  ２秒、間違うと 減点 １０点",
    "     ( ﾗﾝｸ Ｊ ) 持ち点   １００点、制限時間  １秒、間違うと 減点   ５点",
};
constexpr std::string_view kAfterRanks[] = {
    "     (   ESC   ) 選択を中止してメインメニューに戻ります。",
};
constexpr std::string_view kRules[] = {
    "  　　    　　  　　　　　  【  ゲームのルール　】 ",
    "   　    １． 時間内に５者択一で正解を選び、正答率と判断速度を競います。",
    "    　   ２． 時間内に解答できないと間違えた場合の半分減点されます。",
    "    　   ３． 持ち点が０点以下になるか、データが一巡すると終了します。",
    " 　　    ４． [S]---サウンドを ON/OFF、[P] ---停止、[R]---再開します。",
    "    　   ５． [ESC]キー を押してテストを中途で終了することもできます。",
    "    　      　その場合は終了時の成績に基づいて診断・判定が出されます。",
};
constexpr std::string_view kRankPrompt =
    "+++++++ [A-J]or[ESC]を入力して下さい。[U]を押すと前の画面を表示します。";

constexpr RankScreenTexts kRankTexts{kRankTitle,  kRankHeading, kRanks,
                                     kAfterRanks, kRules,       kRankPrompt};

constexpr std::string_view kResultHeading =
    "          <<<<<<<<<<<<<<<<<<<   単語力の診断結果   >>>>>>>>>>>>>>>>>\n";
constexpr std::string_view kAskedLine =
    "【 出題問題の総数  %4d 題 】    【     正解率  %5.1f ％    】";
constexpr std::string_view kCorrectLine =
    "【 正解した単語数  %4d 語 】　　【 ３秒内の正解数 %4d 語  】";
constexpr std::string_view kWrongLine =
    "【 間違えた単語数  %4d 語 】    【 ３秒内の正解率 %5.1f ％ 】";
constexpr std::string_view kWithheldLine = "【 保留した単語数  %4d 語 】    【 判定 %s 】 ";
constexpr std::string_view kNextPage = "\n+++++++++++ 次を表示します。[RET]を押してください。\n";
constexpr std::string_view kNotice[] = {
    " 　( 注意 ）正解しなかった単語カードにはすべて、マーカーが付加されています。\n",
    " 　         正解しても所用時間に応じてカードの記憶レベルが変更されています。\n",
    " 　         ２秒内--<6>,３秒--<5>,４秒--<4>,５秒--<3>,６秒--<2>,７秒過--<1> \n",
    " 　         記憶レベルやマーカーの有無を基準に並べ替えて再度挑戦して下さい。\n",
};
constexpr std::string_view kGoodbye =
    "             お疲れさまでした。任意のキーを押すとメニューに戻ります。";

constexpr int kHeadingRow = 5;
constexpr int kFirstResultRow = 6;
constexpr int kLastClearedRow = 11;
constexpr int kResultColumn = 10;

}  // namespace

std::optional<int> diagnosis_rank_screen(Context& ctx) { return choose_rank(ctx, kRankTexts); }

void show_diagnosis_result(Context& ctx, const DiagnosisCounts& counts) {
  Console& console = ctx.console;
  console.locate(kHeadingRow, 1);
  console.clear_to_eol();
  console.print(sjis(kResultHeading));
  for (int row = kFirstResultRow; row <= kLastClearedRow; ++row) {
    console.locate(row, 1);
    console.clear_to_eol();
  }
  const double correct_rate = rate(counts.correct, counts.asked);
  const double fast_rate = rate(counts.fast, counts.asked);
  const std::string verdict = sjis(diagnosis_verdict(counts));
  console.locate(kFirstResultRow, kResultColumn);
  console.printf(sjis(kAskedLine), counts.asked, correct_rate);
  console.locate(kFirstResultRow + 1, kResultColumn);
  console.printf(sjis(kCorrectLine), counts.correct, counts.fast);
  console.locate(kFirstResultRow + 2, kResultColumn);
  console.printf(sjis(kWrongLine), counts.wrong(), fast_rate);
  console.locate(kFirstResultRow + 3, kResultColumn);
  console.printf(sjis(kWithheldLine), counts.withheld, verdict.c_str());
  // The palmtop says goodbye right behind the verdict; the desktop first turns the page to a
  // notice on what the game left on the cards.
  if (ctx.edition.games->paged_screens) {
    console.print(sjis(kNextPage));
    console.get_key();
    console.locate(kFirstResultRow, 1);
    for (std::string_view line : kNotice) console.print(sjis(line));
  }
  console.print(sjis(kGoodbye));
  console.get_key();
}

}  // namespace vantro
