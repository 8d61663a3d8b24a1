#include "editions/desktop/desktop_games.h"

#include "console/console.h"
#include "games/game_tables.h"

namespace vantro {

namespace {

constexpr std::array<std::string_view, 5> kDigitLabels = {
    "１【 %s 】\n", "２【 %s 】\n", "３【 %s 】\n", "４【 %s 】\n", "５【 %s 】\n"};

// Indexed by HP100 mode: the digits, keypad set 1 and keypad set 2.
constexpr AnswerLayout kAnswerLayouts[] = {
    {{'1', '2', '3', '4', '5'}, kDigitLabels},
    {{'7', '4', '1', '0', '.'}, kDigitLabels},
    {{key::del, '7', '4', '1', '0'}, kDigitLabels},
};

constexpr RangeOptions kRangeOptions[] = {
    {"            (  1  ) 現在の配置のままで、前回の第１問から出題する。\n",
     "            (  2  ) 現在の配置のままで、前回のつづきから出題する。\n", '1', '2'},
};

constexpr GameTables kTables{
    .answer_layouts = kAnswerLayouts,
    .range_options = kRangeOptions,
    .paged_screens = true,
};

}  // namespace

const GameTables& desktop_game_tables() { return kTables; }

}  // namespace vantro
