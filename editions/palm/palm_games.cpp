#include "editions/palm/palm_games.h"

#include "console/console.h"
#include "games/game_tables.h"

namespace vantro {

namespace {

constexpr AnswerLayout kDigits = {
    {'1', '2', '3', '4', '5'},
    {"１【 %s 】\n", "２【 %s 】\n", "３【 %s 】\n", "４【 %s 】\n", "５【 %s 】\n"}};
constexpr AnswerLayout kKeypadSet1 = {
    {'7', '4', '1', '0', '.'},
    {"７【 %s 】\n", "４【 %s 】\n", "１【 %s 】\n", "０【 %s 】\n", "．【 %s 】\n"}};
constexpr AnswerLayout kKeypadSet2 = {
    {key::del, '7', '4', '1', '0'},
    {"DEL【 %s 】\n", "７ 【 %s 】\n", "４ 【 %s 】\n", "１ 【 %s 】\n", "０ 【 %s 】\n"}};

// Indexed by HP100 mode: generic, 1-1, 1-2, 2-1, 2-2; the first figure picks the key set.
constexpr AnswerLayout kAnswerLayouts[] = {kDigits, kKeypadSet1, kKeypadSet1, kKeypadSet2,
                                           kKeypadSet2};

constexpr RangeOptions kDigitRange = {
    "            (  1  ) 現在の配置のままで、前回の第１問から出題する。\n",
    "            (  2  ) 現在の配置のままで、前回のつづきから出題する。\n", '1', '2'};
constexpr RangeOptions kLayoutARange = {
    "            (  7  ) 現在の配置のままで、前回の第１問から出題する。\n",
    "            (  4  ) 現在の配置のままで、前回のつづきから出題する。\n", '7', '4'};
constexpr RangeOptions kLayoutBRange = {
    "            ( DEL ) 現在の配置のままで、前回の第１問から出題する。\n",
    "            (  7  ) 現在の配置のままで、前回のつづきから出題する。\n", kDelKey, '7'};

// Indexed by HP100 mode; the second figure picks the menu layout.
constexpr RangeOptions kRangeOptions[] = {kDigitRange, kDigitRange, kLayoutARange, kDigitRange,
                                          kLayoutBRange};

constexpr GameTables kTables{
    .answer_layouts = kAnswerLayouts,
    .range_options = kRangeOptions,
    .paged_screens = false,
};

}  // namespace

const GameTables& palm_game_tables() { return kTables; }

}  // namespace vantro
