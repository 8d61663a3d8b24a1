#pragma once
// The menu lines both editions print; each edition's tables put them together with its own.

#include "console/text.h"

namespace vantro::menu_text {

inline constexpr Text kMainStarLine{
    " *******************　ルミナレクサス　電子暗記カードシステム *****************"};
inline constexpr Text kMainTitleWithHelp{
    "                          《 ＭＡＩＮ　ＭＥＮＵ 》  [ H ]キーでヘルプ表示"};
inline constexpr Text kMainTitle{"                          《 ＭＡＩＮ　ＭＥＮＵ 》  "};
inline constexpr Text kChallengeGame{
    "      【  [RET]  単語力選手権『ルミナレクサスチャレンジゲーム』実行。 】"};
inline constexpr Text kToSubMenu{
    "      【  [SPC]  ＳＵＢ ＭＥＮＵ ( 終了メニューを含む )を選択します。 】"};

// The six reorderings of the main menu, one set per key layout.
inline constexpr Text kReorderDigits[] = {
    {"      【  [ 0 ]  単語カードをシャッフルして、ランダムに並べ替えます。 】"},
    {"      【  [ 1 ]  [レベル６の完全記憶済]カードを最下位に並べ替えます。 】"},
    {"      【  [ 2 ]  [学習した時刻のふるい]カードを優先的に並べ替えます。 】"},
    {"      【  [ 3 ]  [学習した回数の少ない]カードを優先的に並べ替えます。 】"},
    {"      【  [ 4 ]  [記憶したレベルの低い]カードを優先的に並べ替えます。 】"},
    {"      【  [ 5 ]  (マーカーのつけられた)カードを優先的に並べ替えます。 】"},
};

inline constexpr Text kSubStarLine{
    " ********************　ルミナレクサス　電子暗記カードシステム ****************"};
inline constexpr Text kSubTitleWithHelp{
    "                            《   ＳＵＢ　ＭＥＮＵ  》 [ H ]キーでヘルプ表示"};
inline constexpr Text kSubTitle{"                            《   ＳＵＢ　ＭＥＮＵ  》 "};
inline constexpr Text kDiagnosisGame{
    "      【  [RET]  英単語の記憶量と記憶中枢の反応速度を診断するゲーム。 】"};
inline constexpr Text kStudyJ{
    "      【  [ J ]  ( 英単語 → 日本語 )に翻訳する連続学習を開始します。 】"};
inline constexpr Text kStudyE{
    "      【  [ E ]  ( 日本語 → 英単語 )に翻訳する連続学習を開始します。 】"};

// Exports, restore, flip interval (and, without a second page, clear markers) by digit.
inline constexpr Text kBilingualListingDigit{
    "      【  [ 0 ]  英単語と日本語訳を対照表にしてファイルに出力します。 】"};
inline constexpr Text kFullListingDigit{
    "      【  [ 1 ]  全項目と履歴の一覧を現在の配置順でﾌｧｲﾙに出力します。 】"};
inline constexpr Text kRestoreOrderDigit{
    "      【  [ 2 ]  ランダムに並べ替えた単語カードを元の順序に戻します。 】"};
inline constexpr Text kFlipIntervalDigit{
    "      【  [ 3 ]  問題と解答を表示するインターバルタイムを変更します。 】"};

inline constexpr Text kExitLine{
    "      【  [ESC]  履歴を[ %11s ]に保存してシステムを終了します。】"};
inline constexpr Text kBackToMainMenu{
    "      【  [SPC]  ＭＡＩＮ ＭＥＮＵ にもどります。                     】"};

}  // namespace vantro::menu_text
