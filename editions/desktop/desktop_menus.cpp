#include "editions/desktop/desktop_menus.h"

#include "menus/menu_tables.h"
#include "menus/menu_texts.h"

namespace vantro {

namespace {

using namespace menu_text;
using enum MenuAction;

constexpr Text kMainLines[] = {
    kMainStarLine,     kMainTitleWithHelp, kChallengeGame,    kReorderDigits[0], kReorderDigits[1],
    kReorderDigits[2], kReorderDigits[3],  kReorderDigits[4], kReorderDigits[5], kToSubMenu,
};

constexpr MenuKey kMainKeys[] = {
    {key::ret, challenge_game},
    {key::space, sub_menu},
    {'h', help},
    {'0', shuffle, true},
    {'1', sort_level6_last},
    {'2', sort_oldest_first, true},
    {'3', sort_fewest_reviews, true},
    {'4', sort_lowest_level, true},
    {'5', sort_marked_first, true},
};

constexpr Text kSubHeading[] = {kSubStarLine, kSubTitleWithHelp};

constexpr Text kSubFirstPage[] = {
    kDiagnosisGame,         kStudyJ,           kStudyE,
    kBilingualListingDigit, kFullListingDigit, kRestoreOrderDigit,
    kFlipIntervalDigit,
};

constexpr Text kSubSecondPage[] = {
    {"      【  [ 4 ]  現在の履歴を保存し新たなデータファイルを選択します。 】"},
    {"      【  [ 5 ]  マーカーがつけられたデータからマーカーを削除します。 】"},
    {"      【  [ 6 ]  学習した時刻の[新しい]カードを優先的に並べ替えます。 】"},
    {""},
};

constexpr Text kSubClosing[] = {
    kBackToMainMenu,
    {"+++++++ 指定の文字を入力して下さい。[U]を押すともう一度前の画面を表示します。"},
};

constexpr MenuKey kSubKeys[] = {
    {key::ret, diagnosis_game},
    {'j', study_j_direction},
    {'e', study_e_direction},
    {'0', bilingual_listing},
    {'1', full_listing},
    {'2', restore_order, true},
    {'3', flip_interval},
    {'4', choose_another_file},
    {'5', clear_markers},
    {'6', sort_newest_first, true},
    {key::esc, save_and_leave},
    {key::space, back_to_main_menu},
    {'h', help},
};

constexpr MenuLayout kDigits{
    .main_menu_lines = kMainLines,
    .main_menu_keys = kMainKeys,
    .sub_menu_heading = kSubHeading,
    .sub_menu_first_page = kSubFirstPage,
    .sub_menu_more_prompt = {"+++++++ 次を表示します。[RET]を押してください。"},
    .sub_menu_second_page = kSubSecondPage,
    .sub_menu_exit_line = kExitLine,
    .sub_menu_closing = kSubClosing,
    .sub_menu_keys = kSubKeys,
    .extended_keys = ExtendedKeys::ignored,
};

constexpr MenuTables kTables{.layout_by_mode = {&kDigits, &kDigits, &kDigits}};

}  // namespace

const MenuTables& desktop_menus() { return kTables; }

}  // namespace vantro
