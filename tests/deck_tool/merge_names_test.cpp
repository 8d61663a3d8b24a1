// The names of the other copies of a file: a drill's save beside a changed history file, and the
// conflict copies of the usual file-sync programs.

#include <gtest/gtest.h>

#include <string>

#include "deck_tool/merge/conflict_names.h"

namespace vantro::deck {
namespace {

// Checks what conflict_copy_maker answers for a file name set beside the name of the original: the
// maker of the copy, or nothing where the name is not taken for a copy. One table holds the names
// with the answers expected, and one test walks through it.
struct NameCase {
  const char* name;
  const char* original;
  const char* maker;  // nullptr: no copy
};

// Accepted names stand beside near misses that differ in one detail: a time of three digits
// instead of four, a date of seven instead of eight, or .log after a stamp that matches without
// it.
const NameCase kNames[] = {
    {"VANTRO.HST.20261221-0935", "VANTRO.HST", "a save of vantro beside a changed file"},
    {"VANTRO.HST.20261221-0935-2", "VANTRO.HST", "a save of vantro beside a changed file"},
    {"VANTRO.HST.20261221-0935.2", "VANTRO.HST", "a save of vantro beside a changed file"},
    {"VANTRO.HST.20261221-093", "VANTRO.HST", nullptr},
    {"VANTRO.HST.20261221-0935.log", "VANTRO.HST", nullptr},
    {"VANTRO.sync-conflict-20261221-093512-ABCDEFG.HST", "VANTRO.HST", "Syncthing"},
    {"VANTRO.HST.sync-conflict-20261221-093512-ABCDEFG.log", "VANTRO.HST.log", "Syncthing"},
    {"VANTRO.sync-conflict-2026122-093512-ABCDEFG.HST", "VANTRO.HST", nullptr},
    {"VANTRO (Taro's conflicted copy 2026-12-21).HST", "VANTRO.HST",
     "Dropbox, Nextcloud or ownCloud"},
    {"VANTRO (conflicted copy 2026-12-21 093512).HST", "VANTRO.HST",
     "Dropbox, Nextcloud or ownCloud"},
    {"VANTRO_conflict-20261221-093512.HST", "VANTRO.HST", "ownCloud"},
    {"VANTRO (1).HST", "VANTRO.HST", "Google Drive"},
    {"VANTRO (copy).HST", "VANTRO.HST", nullptr},
    {"VANTRO-DESKTOP-AB12.HST", "VANTRO.HST", "OneDrive"},
    {"VANTRO-old.HST", "VANTRO.HST", nullptr},
    {"VANTRO.HST", "VANTRO.HST", nullptr},
    {"VANTRO1.HST", "VANTRO.HST", nullptr},
    {"VANTRO.HST.log", "VANTRO.HST", nullptr},
    {"VANTRO.HST.tmp1234-5", "VANTRO.HST", nullptr},
};

TEST(ConflictNames, EachMakersCopyIsKnownAndNoOtherFile) {
  for (const NameCase& c : kNames) {
    const auto maker = conflict_copy_maker(c.name, c.original);
    if (c.maker == nullptr) {
      EXPECT_FALSE(maker) << c.name;
    } else {
      // ASSERT, since the next line dereferences the result; a failure here ends the test and
      // leaves the later rows untried.
      ASSERT_TRUE(maker) << c.name;
      EXPECT_EQ(*maker, c.maker) << c.name;
    }
  }
}

}  // namespace
}  // namespace vantro::deck
