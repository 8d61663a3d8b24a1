/*
 * Converts between levels and days through one ascending table, clamping levels outside 1 to 6.
 */
#include "deck_tool/model/level_interval.h"

namespace vantro::deck {

namespace {

constexpr int kLevelIntervals[] = {1, 3, 7, 21, 60, 180};

}  // namespace

int interval_of_level(int level) {
  if (level < 1) level = 1;
  if (level > 6) level = 6;
  return kLevelIntervals[level - 1];
}

int level_of_interval(std::int64_t days) {
  int level = 1;
  for (int i = 0; i < 6; ++i) {
    // The last match wins: 20 days reaches 1, 3 and 7, so level 3.
    if (days >= kLevelIntervals[i]) level = i + 1;
  }
  return level;
}

}  // namespace vantro::deck
