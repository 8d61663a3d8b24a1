#include "editions/palm/palm_menus.h"

#include "menus/menu_tables.h"
#include "menus/menu_texts.h"

namespace vantro {

namespace {

using namespace menu_text;
using enum MenuAction;

constexpr Text kSubHeading[] = {kSubTitle};
constexpr Text kSubClosing[] = {kBackToMainMenu};

// --- Digits (HP100 modes 0, 1, 3).

constexpr Text kMainLinesDigits[] = {
    kMainStarLine,     kMainTitle,        kChallengeGame,    kReorderDigits[0], kReorderDigits[1],
    kReorderDigits[2], kReorderDigits[3], kReorderDigits[4], kReorderDigits[5], kToSubMenu,
};

constexpr MenuKey kMainKeysDigits[] = {
    {key::ret, challenge_game},     {key::space, sub_menu},
    {'0', shuffle, true},           {'1', sort_level6_last},
    {'2', sort_oldest_first, true}, {'3', sort_fewest_reviews, true},
    {'4', sort_lowest_level, true}, {'5', sort_marked_first, true},
};

constexpr Text kSubLinesDigits[] = {
    kDiagnosisGame,
    kStudyJ,
    kStudyE,
    kBilingualListingDigit,
    kFullListingDigit,
    kRestoreOrderDigit,
    kFlipIntervalDigit,
    {"      【  [ 4 ]  マーカーがつけられたデータからマーカーを削除します。 】"},
};

constexpr MenuKey kSubKeysDigits[] = {
    {key::ret, diagnosis_game}, {'j', study_j_direction},
    {'e', study_e_direction},   {'0', bilingual_listing},
    {'1', full_listing},        {'2', restore_order, true},
    {'3', flip_interval},       {'4', clear_markers},
    {key::esc, save_and_leave}, {key::space, back_to_main_menu},
};

// --- Keypad layout A (HP100 mode 1-2): 7, 4, 1, 0, full stop and 3.

constexpr Text kMainLinesA[] = {
    kMainStarLine,
    kMainTitle,
    kChallengeGame,
    {"      【  [ 7 ]  単語カードをシャッフルして、ランダムに並べ替えます。 】"},
    {"      【  [ 4 ]  [レベル６の完全記憶済]カードを最下位に並べ替えます。 】"},
    {"      【  [ 1 ]  [学習した時刻のふるい]カードを優先的に並べ替えます。 】"},
    {"      【  [ 0 ]  [学習した回数の少ない]カードを優先的に並べ替えます。 】"},
    {"      【  [ . ]  [記憶したレベルの低い]カードを優先的に並べ替えます。 】"},
    {"      【  [ 3 ]  (マーカーのつけられた)カードを優先的に並べ替えます。 】"},
    kToSubMenu,
};

constexpr MenuKey kMainKeysA[] = {
    {key::ret, challenge_game},
    {key::space, sub_menu},
    {'7', shuffle},
    {'4', sort_level6_last},
    {'1', sort_oldest_first, true},
    {'0', sort_fewest_reviews, true},
    {'.', sort_lowest_level, true},
    {'3', sort_marked_first, true},
};

constexpr Text kSubLinesA[] = {
    kDiagnosisGame,
    kStudyJ,
    kStudyE,
    {"      【  [ 7 ]  英単語と日本語訳を対照表にしてファイルに出力します。 】"},
    {"      【  [ 4 ]  全項目と履歴の一覧を現在の配置順でﾌｧｲﾙに出力します。 】"},
    {"      【  [ 1 ]  ランダムに並べ替えた単語カードを元の順序に戻します。 】"},
    {"      【  [ 0 ]  問題と解答を表示するインターバルタイムを変更します。 】"},
    {"      【  [ . ]  マーカーがつけられたデータからマーカーを削除します。 】"},
};

constexpr MenuKey kSubKeysA[] = {
    {key::ret, diagnosis_game}, {'j', study_j_direction},
    {'e', study_e_direction},   {'7', bilingual_listing},
    {'4', full_listing},        {'1', restore_order, true},
    {'0', flip_interval},       {'.', clear_markers},
    {key::esc, save_and_leave}, {key::space, back_to_main_menu},
};

// --- Keypad layout B (HP100 mode 2-2): DEL, 7, 4, 1, 0 and full stop.

constexpr Text kMainLinesB[] = {
    kMainStarLine,
    kMainTitle,
    kChallengeGame,
    {"      【  [DEL]  単語カードをシャッフルして、ランダムに並べ替えます。 】"},
    {"      【  [ 7 ]  [レベル６の完全記憶済]カードを最下位に並べ替えます。 】"},
    {"      【  [ 4 ]  [学習した時刻のふるい]カードを優先的に並べ替えます。 】"},
    {"      【  [ 1 ]  [学習した回数の少ない]カードを優先的に並べ替えます。 】"},
    {"      【  [ 0 ]  [記憶したレベルの低い]カードを優先的に並べ替えます。 】"},
    {"      【  [ . ]  (マーカーのつけられた)カードを優先的に並べ替えます。 】"},
    kToSubMenu,
};

constexpr MenuKey kMainKeysB[] = {
    {key::ret, challenge_game}, {key::space, sub_menu},         {kMenuDelKey, shuffle, true},
    {'7', sort_level6_last},    {'4', sort_oldest_first},       {'1', sort_fewest_reviews, true},
    {'0', sort_lowest_level},   {'.', sort_marked_first, true},
};

constexpr Text kSubLinesB[] = {
    kDiagnosisGame,
    kStudyJ,
    kStudyE,
    {"      【  [DEL]  英単語と日本語訳を対照表にしてファイルに出力します。 】"},
    {"      【  [ 7 ]  全項目と履歴の一覧を現在の配置順でﾌｧｲﾙに出力します。 】"},
    {"      【  [ 4 ]  ランダムに並べ替えた単語カードを元の順序に戻します。 】"},
    {"      【  [ 1 ]  問題と解答を表示するインターバルタイムを変更します。 】"},
    {"      【  [ 0 ]  マーカーがつけられたデータからマーカーを削除します。 】"},
};

constexpr MenuKey kSubKeysB[] = {
    {key::ret, diagnosis_game}, {'j', study_j_direction},
    {'e', study_e_direction},   {kMenuDelKey, bilingual_listing},
    {'7', full_listing},        {'4', restore_order},
    {'1', flip_interval},       {'0', clear_markers},
    {key::esc, save_and_leave}, {key::space, back_to_main_menu},
};

constexpr MenuLayout layout(std::span<const Text> main_lines, std::span<const MenuKey> main_keys,
                            std::span<const Text> sub_lines, std::span<const MenuKey> sub_keys,
                            ExtendedKeys extended_keys) {
  return {
      .main_menu_lines = main_lines,
      .main_menu_keys = main_keys,
      .sub_menu_heading = kSubHeading,
      .sub_menu_first_page = sub_lines,
      .sub_menu_more_prompt = {},
      .sub_menu_second_page = {},
      .sub_menu_exit_line = kExitLine,
      .sub_menu_closing = kSubClosing,
      .sub_menu_keys = sub_keys,
      .extended_keys = extended_keys,
  };
}

constexpr MenuLayout kDigits = layout(kMainLinesDigits, kMainKeysDigits, kSubLinesDigits,
                                      kSubKeysDigits, ExtendedKeys::ignored);
constexpr MenuLayout kLayoutA =
    layout(kMainLinesA, kMainKeysA, kSubLinesA, kSubKeysA, ExtendedKeys::ignored);
constexpr MenuLayout kLayoutB =
    layout(kMainLinesB, kMainKeysB, kSubLinesB, kSubKeysB, ExtendedKeys::del_key);

constexpr MenuTables kTables{
    .layout_by_mode = {&kDigits, &kDigits, &kLayoutA, &kDigits, &kLayoutB}};

}  // namespace

const MenuTables& palm_menus() { return kTables; }

}  // namespace vantro
