// The score file on disk: read over the record as found, made when missing, replaced whole;
// every file operation failed in turn never loses what the file held, and the user is told.
#include "games/score_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "platform/files.h"
#include "tests/games/score_scene.h"

namespace vantro::test {
namespace {

// A record every byte of which tells where it came from.
ScoreRecord patterned(char fill) {
  ScoreRecord record{};
  for (std::size_t i = 0; i < record.size(); ++i) {
    record[i] = static_cast<char>(fill + static_cast<char>(i % 7));
  }
  return record;
}

// Short and long files alike: the record is their first 560 bytes, and what follows is kept
// for the write-back, up to a file too large to be a score file with something appended.
TEST(ScoreFile, IsReadOverTheRecordAsFoundAndTheRestKeepsWhatItHeld) {
  const std::string file = bytes_of(patterned('a'));
  struct Case {
    std::size_t size;
    int refusal;
    std::size_t tail;
  };
  const Case cases[] = {{0, 0, 0},
                        {1, 0, 0},
                        {100, 0, 0},
                        {559, 0, 0},
                        {560, 0, 0},
                        {561, 0, 1},
                        {kScoreFileLimit, 0, kScoreFileLimit - 560},
                        {kScoreFileLimit + 1, kFileWrongSize, 0}};
  for (const Case& c : cases) {
    ScoreScene scene;
    std::string bytes = file;
    bytes.resize(c.size, 'z');
    write_file(scene.dir / "VANTRO.SCO", bytes);
    scene.ctx.score_record = patterned('A');

    const ScoreFileRead found = read_score_file(scene.ctx);
    EXPECT_TRUE(found.exists) << c.size;
    EXPECT_EQ(found.refusal, c.refusal) << c.size;
    EXPECT_EQ(found.tail, std::string(c.tail, 'z')) << c.size;
    const std::size_t used = std::min<std::size_t>(c.size, 560);
    EXPECT_EQ(bytes_of(scene.ctx.score_record),
              file.substr(0, used) + bytes_of(patterned('A')).substr(used))
        << c.size;
  }
}

TEST(ScoreFile, WhatIsNoRegularFileOrIsMissingLeavesTheRecordAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    bool exists;
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, false},
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       true},
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       true},
  };
  for (const Case& c : cases) {
    ScoreScene scene;
    c.make(scene.dir / "VANTRO.SCO");
    scene.ctx.score_record = patterned('A');
    const ScoreFileRead found = read_score_file(scene.ctx);
    EXPECT_EQ(found.exists, c.exists) << c.what;
    EXPECT_EQ(found.refusal != 0, c.exists) << c.what;
    EXPECT_EQ(scene.ctx.score_record, patterned('A')) << c.what;
  }
}

TEST(ScoreFile, TheNameIsFoundInAnyCase) {
  ScoreScene scene;
  scene.ctx.deck_files.score = "VANTRO3.SCO";
  scene.write_score_file(record_of({{77, "x", kNow}}), "vantro3.sco");
  read_score_record(scene.ctx);
  EXPECT_EQ(high_score(scene.ctx), 77);
}

TEST(EnsureScoreFile, MakesTheNewFileWhenNoneExistsAndKeepsAnExistingOne) {
  ScoreScene scene;
  ASSERT_TRUE(ensure_score_file(scene.ctx));
  const std::string made = scene.score_file();
  // The sim's clock has moved on by a few polls, not a second.
  EXPECT_EQ(made, bytes_of(new_score_record(kNow)));
  EXPECT_EQ(bytes_of(scene.ctx.score_record), made);
  EXPECT_EQ(high_score(scene.ctx), 0);

  ScoreScene kept;
  const ScoreRecord old = record_of({{12, "x", 5}});
  kept.write_score_file(old);
  ASSERT_TRUE(ensure_score_file(kept.ctx));
  EXPECT_EQ(kept.score_file(), bytes_of(old));
  EXPECT_EQ(high_score(kept.ctx), 12);
}

TEST(EnsureScoreFile, AFileThatCannotBeUsedIsLeftAloneAndTheUserIsTold) {
  ScoreScene folder;
  std::filesystem::create_directory(folder.dir / "VANTRO.SCO");
  folder.sim.type(" ");
  EXPECT_FALSE(ensure_score_file(folder.ctx));
  EXPECT_TRUE(folder.printed("成績ファイル VANTRO.SCO は使えません。"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.dir / "VANTRO.SCO"));

  ScoreScene large;
  std::string bytes = bytes_of(patterned('a'));
  bytes.resize(kScoreFileLimit + 1, 'z');
  write_file(large.dir / "VANTRO.SCO", bytes);
  large.sim.type(" ");
  EXPECT_FALSE(ensure_score_file(large.ctx));
  EXPECT_TRUE(large.printed("ファイルの大きさが正しくありません"));
  EXPECT_EQ(large.score_file(), bytes);
}

// Runs `step` in a fresh scene with its k-th file operation failing, for k = 1, 2, ... until
// the step makes fewer than k; `check` sees each run with the operation that failed.
int fail_each_operation(int error, bool short_transfer,
                        const std::function<void(ScoreScene&)>& prepare,
                        const std::function<void(ScoreScene&)>& step,
                        const std::function<void(ScoreScene&, const std::string&)>& check) {
  for (int k = 1;; ++k) {
    ScoreScene scene;
    prepare(scene);
    scene.sim.sim_files().fail_operation(k, error, short_transfer);
    step(scene);
    if (!scene.sim.sim_files().fault_hit()) return k - 1;
    check(scene, scene.sim.sim_files().log().at(static_cast<std::size_t>(k - 1)));
    if (::testing::Test::HasFatalFailure()) return k;
  }
}

struct Fault {
  int error;
  bool short_transfer;
};
const Fault kFaults[] = {{ENOSPC, false}, {EIO, false}, {EIO, true}, {EDQUOT, true}};

bool only_the_score_file(const ScoreScene& scene) {
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scene.dir.path())) {
    ++entries;
  }
  return entries == (std::filesystem::exists(scene.dir / "VANTRO.SCO") ? 1 : 0);
}

// A file with bytes after its record too: they are written back with it or kept with it.
TEST(ScoreFileFaults, ARecordingThatFailsLeavesTheOldFileByteForByteAndSaysSo) {
  const ScoreRecord old = record_of({{90, "A", kNow}, {80, "B", kNow}, {70, "C", kNow}});
  ScoreRecord recorded = old;
  insert_entry(recorded, place_score(recorded, 85), {85, "me", static_cast<std::uint32_t>(kNow)});
  for (const std::string tail : {"", "\x1a\r\nappended"}) {
    for (const Fault& fault : kFaults) {
      int kept = 0;
      const int operations = fail_each_operation(
          fault.error, fault.short_transfer,
          [&](ScoreScene& scene) {
            write_file(scene.dir / "VANTRO.SCO", bytes_of(old) + tail);
            read_score_record(scene.ctx);  // as the game does before it starts
            scene.sim.type("me\r");
            scene.sim.type_at(10, " ");  // the key for the message or the second showing
          },
          [](ScoreScene& scene) { ASSERT_TRUE(scene.table(85)); },
          [&](ScoreScene& scene, const std::string& failed) {
            EXPECT_TRUE(only_the_score_file(scene)) << failed;
            if (scene.score_file() == bytes_of(recorded) + tail) {
              // The operation that failed did not matter (the title list, the folder's sync).
              EXPECT_TRUE(scene.printed("あなたの成績は記録されました")) << failed;
              return;
            }
            ++kept;
            EXPECT_EQ(scene.score_file(), bytes_of(old) + tail) << failed;
            EXPECT_EQ(scene.ctx.score_record, old) << failed;
            EXPECT_TRUE(
                scene.printed("成績ファイルは元のままです。この回の成績は記録されませんでした。"))
                << failed;
            EXPECT_FALSE(scene.printed("あなたの成績は記録されました")) << failed;
          });
      EXPECT_GE(operations, 10);
      EXPECT_GE(kept, 6);
    }
  }
}

TEST(ScoreFileFaults, AFailedCreationLeavesNoFileOrAWholeOneAndSaysSo) {
  for (const Fault& fault : kFaults) {
    int refused = 0;
    const int operations = fail_each_operation(
        fault.error, fault.short_transfer, [](ScoreScene& scene) { scene.sim.type(" "); },
        [](ScoreScene& scene) {
          const bool made = ensure_score_file(scene.ctx);
          EXPECT_EQ(made, std::filesystem::exists(scene.dir / "VANTRO.SCO"));
        },
        [&](ScoreScene& scene, const std::string& failed) {
          EXPECT_TRUE(only_the_score_file(scene)) << failed;
          if (scene.printed("成績ファイル VANTRO.SCO は使えません。")) {
            // Whether a file is there cannot be told: none is made, the record is as it was.
            ++refused;
            EXPECT_EQ(scene.ctx.score_record, ScoreRecord{}) << failed;
            return;
          }
          // The game goes on with a new table either way.
          EXPECT_EQ(scene.ctx.score_record, new_score_record(kNow)) << failed;
          if (std::filesystem::exists(scene.dir / "VANTRO.SCO")) {
            EXPECT_EQ(scene.score_file(), bytes_of(new_score_record(kNow))) << failed;
            return;
          }
          ++refused;
          EXPECT_TRUE(scene.printed("成績ファイル VANTRO.SCO を作れませんでした。")) << failed;
        });
    EXPECT_GE(operations, 6);
    EXPECT_GE(refused, 4);
  }
}

TEST(ScoreTableFile, AFileThatIsNoScoreFileIsShownButNeverReplaced) {
  std::string longer = bytes_of(record_of({{90, "A", kNow}}));
  longer.resize(kScoreFileLimit + 1, 'z');
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"too large", [&](const std::filesystem::path& p) { write_file(p, longer); }},
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    ScoreScene scene;
    c.make(scene.dir / "VANTRO.SCO");
    scene.sim.type("me\r");
    scene.sim.type_at(10, " ");
    ASSERT_TRUE(scene.table(95)) << c.what;
    EXPECT_TRUE(scene.printed("成績ファイル VANTRO.SCO は使えません。")) << c.what;
    EXPECT_TRUE(scene.printed("成績ファイルは元のままです。")) << c.what;
    if (std::string(c.what) == "fifo") {
      EXPECT_TRUE(std::filesystem::is_fifo(scene.dir / "VANTRO.SCO"));
    } else {
      EXPECT_EQ(scene.score_file(), longer);
    }
    EXPECT_TRUE(only_the_score_file(scene)) << c.what;
  }
}

}  // namespace
}  // namespace vantro::test
