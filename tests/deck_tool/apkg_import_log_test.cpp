// The import of a package writes Anki's answers into a review log beside the deck: a deck of
// ours studied in Anki and imported back counts each answer once, and a log that cannot be
// written leaves the new deck beside the log it had.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "deck_tool/anki/zip.h"
#include "deck_tool/log/deck_log.h"
#include "platform/file_system.h"
#include "records/review_log_line.h"
#include "records/review_log_reading.h"
#include "tests/deck_tool/anki_fixture.h"
#include "tests/deck_tool/deck_support.h"
#include "tests/deck_tool/review_log_fixture.h"

namespace vantro::deck::test {
namespace {

// 2026-12-15 10:00 in Japan, after every answer of small_log().
constexpr std::int64_t kStudiedInAnki = 1797296400;

struct Dir {
  TempDir dir;
  PosixFileSystem files;
  std::string path(std::string_view name) const { return (dir / std::string(name)).string(); }

  // small_log()'s deck exported, then studied in Anki: apple twice, egg once.
  std::string studied_package() {
    write_file(path("VANTRO1.HST"), studied_deck());
    write_file(path("VANTRO1.HST.log"), small_log());
    EXPECT_EQ(run_tool(files, {"export", path("VANTRO1.HST"), "-o", path("out.apkg")}).status, 0);
    const std::string exported = read_file(path("out.apkg"));
    ZipReader zip = ZipReader::from_memory(exported);
    Sql collection(zip.read("collection.anki2", 1 << 24));
    const std::string at = std::to_string(kStudiedInAnki * 1000);
    // Apple Good a second in and Again a minute in, egg Good five seconds in.
    const std::string sql =
        "INSERT INTO revlog SELECT " + at +
        " + CASE n.sfld WHEN 'apple' THEN 1000 ELSE 5000 END, " +
        "c.id, -1, 3, 3, 1, 2500, 6000, 1 FROM cards c JOIN notes n ON n.id = c.nid " +
        "WHERE n.sfld IN ('apple', 'egg');" + "INSERT INTO revlog SELECT " + at +
        " + 60000, c.id, -1, 1, 1, 3, 2500, 4000, 1 FROM cards c JOIN notes n ON n.id = c.nid " +
        "WHERE n.sfld = 'apple';";
    collection.script(sql.c_str());
    const std::string package = path("studied.apkg");
    write_file(package, zip_of({{"collection.anki2", collection.bytes()}}));
    return package;
  }

  DeckLog log_of(std::string_view deck) const {
    const HistoryReading reading = read_history(read_file(path(deck)), HistoryScan::every_line);
    return deck_log_of(read_file(path(std::string(deck) + ".log")), reading.texts);
  }
};

// Each answer of the log, as "english-line:time:result".
std::string answers_of(const DeckLog& log) {
  std::string out;
  for (const LoggedAnswer& a : log.answers) {
    out += std::to_string(a.index.value_or(99) + 1) + ":" + std::to_string(a.time) + ":" +
           a.result + " ";
  }
  return out;
}

TEST(PackageImportLog, AnswersComeBackOnceWhereverTheDeckGoes) {
  ScopedTimeZone zone("JST-9");
  Dir d;
  const std::string package = d.studied_package();
  ASSERT_EQ(d.log_of("VANTRO1.HST").answers.size(), 12U);
  const std::string anki = "1:" + std::to_string(kStudiedInAnki + 1) +
                           ":good 5:" + std::to_string(kStudiedInAnki + 5) +
                           ":good 1:" + std::to_string(kStudiedInAnki + 60) + ":again ";

  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string summary;
  };
  const Case cases[] = {
      // Our own export imported back over its deck: its answers stay, Anki's three are added.
      {"VANTRO1.HST", {"--force"}, "3 answers from Anki's review log, 12 already logged"},
      // Into a new deck: every answer Anki holds, each once, the last review of egg that our
      // export wrote in place of answers left out.
      {"VANTRO2.HST", {}, "15 answers from Anki's review log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"import", package, "-o", d.path(c.name)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome out = run_tool(d.files, args);
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_NE(out.out.find(".log: " + c.summary + "\n"), std::string::npos) << out.out;
    const DeckLog log = d.log_of(c.name);
    ASSERT_TRUE(log.found);
    EXPECT_EQ(log.answers.size(), 15U) << answers_of(log);
    for (const auto& id : log.identities) EXPECT_TRUE(id.has_value());
    // Nothing left open for a load to bring back a second time.
    EXPECT_TRUE(
        read_review_log(read_file(d.path(std::string(c.name) + ".log"))).open_sessions.size() <=
        (std::string(c.name) == "VANTRO1.HST" ? 1U : 0U));
  }
  // Over the deck's own log its lines stay as they were, the new ones after them.
  EXPECT_TRUE(read_file(d.path("VANTRO1.HST.log")).starts_with(small_log()));
  EXPECT_NE(answers_of(d.log_of("VANTRO1.HST")).find(anki), std::string::npos);

  // Imported again, nothing is new.
  const Outcome again =
      run_tool(d.files, {"import", package, "-o", d.path("VANTRO1.HST"), "--force"});
  EXPECT_NE(again.out.find("0 answers from Anki's review log, 15 already logged"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(d.log_of("VANTRO1.HST").answers.size(), 15U);
}

TEST(PackageImportLog, APackageFromElsewhereGetsANewLogOfItsAnswers) {
  ScopedTimeZone zone("JST-9");
  Dir d;
  CollectionRows rows;
  rows.created = 1735657200;
  rows.notetypes = {{1, "Basic", {"Front", "Back"}}};
  rows.decks = {{1, "Default"}, {2, "Words"}};
  rows.notes = {{1, 1, "", {"apple", "りんご"}}, {2, 1, "", {"book", "本"}}};
  rows.cards = {{.id = 101,
                 .note = 1,
                 .deck = 2,
                 .type = 2,
                 .queue = 2,
                 .due = 700,
                 .interval = 4,
                 .reps = 2},
                {.id = 102, .note = 2, .deck = 2}};
  rows.revlog = {
      {kStudiedInAnki * 1000, rows.cards[0].id, 1, -600, 0},
      {kStudiedInAnki * 1000 + 86400000, rows.cards[0].id, 4, 4, 1},
      {kStudiedInAnki * 1000 + 1, rows.cards[1].id, 0, 9, 4}};  // a reschedule, no answer
  write_file(d.path("other.apkg"), zip_of({{"collection.anki2", collection_file(rows)}}));
  const Outcome out = run_tool(d.files, {"import", d.path("other.apkg"), "-o", d.path("NEW.HST")});
  ASSERT_EQ(out.status, 0) << out.err;
  const DeckLog log = d.log_of("NEW.HST");
  ASSERT_TRUE(log.found);
  EXPECT_EQ(log.deck.size(), 32U);
  ASSERT_EQ(log.answers.size(), 2U);
  EXPECT_EQ(log.answers[0].result, "again");
  EXPECT_EQ(log.answers[0].after.level, 1);
  EXPECT_EQ(log.answers[1].result, "easy");
  EXPECT_EQ(log.answers[1].before.level, 1);
  EXPECT_GT(log.answers[1].after.level, 1);

  // To standard output, no log is written anywhere.
  const Outcome piped = run_tool(d.files, {"import", d.path("other.apkg"), "-o", "-"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out.find(".log"), std::string::npos);
}

// Fails the n-th write or sync of a file made with `mark` in its name, and counts them.
class FailingWrites : public PosixFileSystem {
 public:
  FailingWrites(std::string suffix, int fail_at) : suffix_(std::move(suffix)), fail_at_(fail_at) {}
  int open(const std::filesystem::path& path, int flags, mode_t mode) override {
    const int fd = PosixFileSystem::open(path, flags, mode);
    if (fd >= 0)
      watched_[fd] = (flags & O_CREAT) != 0 && path.string().find(suffix_) != std::string::npos;
    return fd;
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t at) override {
    if (fail(fd)) return -1;
    return PosixFileSystem::pwrite(fd, buffer, size, at);
  }
  int fsync(int fd) override { return fail(fd) ? -1 : PosixFileSystem::fsync(fd); }
  int steps = 0;

 private:
  bool fail(int fd) {
    if (!watched_[fd]) return false;
    if (++steps != fail_at_) return false;
    errno = ENOSPC;
    return true;
  }
  std::string suffix_;
  int fail_at_;
  std::map<int, bool> watched_;
};

TEST(PackageImportLog, AFailedWriteAtEveryStepLeavesDeckAndLogAgreeing) {
  ScopedTimeZone zone("JST-9");
  Dir d;
  const std::string package = d.studied_package();
  const std::string old_deck = read_file(d.path("VANTRO1.HST"));
  const std::string old_log = read_file(d.path("VANTRO1.HST.log"));
  FailingWrites count(".tmp", 0);
  ASSERT_EQ(run_tool(count, {"import", package, "-o", d.path("COUNT.HST")}).status, 0);
  ASSERT_GT(count.steps, 3);
  // The deck's temporary file, then the log's.
  for (const char* suffix : {"VANTRO1.HST.tmp", "VANTRO1.HST.log.tmp"}) {
    for (int step = 1; step <= count.steps / 2; ++step) {
      SCOPED_TRACE(std::string(suffix) + " step " + std::to_string(step));
      write_file(d.path("VANTRO1.HST"), old_deck);
      write_file(d.path("VANTRO1.HST.log"), old_log);
      FailingWrites failing(suffix, step);
      const Outcome out =
          run_tool(failing, {"import", package, "-o", d.path("VANTRO1.HST"), "--force"});
      EXPECT_EQ(out.status, 1) << out.err;
      // The old log with its deck, or with the new deck and told; never the new log with the
      // old deck, nor a temporary file left behind.
      EXPECT_EQ(read_file(d.path("VANTRO1.HST.log")), old_log);
      const bool deck_written = read_file(d.path("VANTRO1.HST")) != old_deck;
      EXPECT_EQ(deck_written, suffix != std::string("VANTRO1.HST.tmp"));
      EXPECT_EQ(out.err.find("written, but its review log could not be") != std::string::npos,
                deck_written)
          << out.err;
      for (const auto& entry : std::filesystem::directory_iterator(d.dir.path())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
      }
    }
  }
}

TEST(PackageImportLog, ANewDeckWhoseLogFailsIsNotWrittenEither) {
  ScopedTimeZone zone("JST-9");
  Dir d;
  const std::string package = d.studied_package();
  FailingWrites failing(".log.tmp", 1);
  const Outcome out = run_tool(failing, {"import", package, "-o", d.path("FRESH.HST")});
  EXPECT_EQ(out.status, 1);
  EXPECT_TRUE(
      out.err.ends_with("its review log cannot be written (No space left on device); "
                        "nothing written\n"))
      << out.err;
  EXPECT_FALSE(std::filesystem::exists(d.path("FRESH.HST")));
  EXPECT_FALSE(std::filesystem::exists(d.path("FRESH.HST.log")));
}

TEST(PackageImportLog, AFileInTheLogsPlaceThatIsNoLogIsLeftAlone) {
  ScopedTimeZone zone("JST-9");
  Dir d;
  const std::string package = d.studied_package();
  write_file(d.path("OTHER.HST.log"), "my notes\n");
  const Outcome out = run_tool(d.files, {"import", package, "-o", d.path("OTHER.HST")});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.err.find("OTHER.HST.log: is no review log: left as it is"), std::string::npos);
  EXPECT_EQ(read_file(d.path("OTHER.HST.log")), "my notes\n");
}

// The notes' guids of the package the deck exports.
std::string exported_guids(FileSystem& files, Dir& d, std::string* err = nullptr) {
  std::filesystem::remove(d.path("out.apkg"));
  const Outcome out = run_tool(files, {"export", d.path("VANTRO1.HST"), "-o", d.path("out.apkg")});
  EXPECT_EQ(out.status, 0) << out.err;
  if (err != nullptr) *err = out.err;
  const std::string bytes = read_file(d.path("out.apkg"));
  ZipReader zip = ZipReader::from_memory(bytes);
  return Sql(zip.read("collection.anki2", 1 << 24)).query("SELECT guid FROM notes ORDER BY id");
}

TEST(PackageExportLog, AnExportBeginsTheLogOfADeckThatHasNone) {
  ScopedTimeZone zone("JST-9");
  Dir d;
  write_file(d.path("VANTRO1.HST"), studied_deck());
  std::string err;
  const std::string first = exported_guids(d.files, d, &err);
  EXPECT_EQ(err, "");
  const ReviewLogReading log = read_review_log(read_file(d.path("VANTRO1.HST.log")));
  EXPECT_TRUE(log.ours);
  EXPECT_EQ(log.cards.size(), 5U);
  EXPECT_EQ(log.answers, 0U);
  EXPECT_TRUE(log.open_sessions.empty());
  // The log begun is the one the next export reads: the same notes.
  const std::string log_bytes = read_file(d.path("VANTRO1.HST.log"));
  EXPECT_EQ(exported_guids(d.files, d), first);
  EXPECT_EQ(read_file(d.path("VANTRO1.HST.log")), log_bytes);
}

TEST(PackageExportLog, ALogThatCannotBeBegunLeavesTheGuidsToTheTexts) {
  ScopedTimeZone zone("JST-9");
  Dir d;
  write_file(d.path("VANTRO1.HST"), studied_deck());
  FailingWrites count(".log.tmp", 0);
  const std::string by_identity = exported_guids(count, d);
  std::filesystem::remove(d.path("VANTRO1.HST.log"));
  ASSERT_GT(count.steps, 1);
  std::string by_texts;
  for (int step = 1; step <= count.steps; ++step) {
    SCOPED_TRACE(step);
    FailingWrites failing(".log.tmp", step);
    std::string err;
    const std::string guids = exported_guids(failing, d, &err);
    EXPECT_NE(err.find("no review log beside the deck, and none could be begun (the log cannot "
                       "be written (No space left on device))"),
              std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(d.path("VANTRO1.HST.log")));
    EXPECT_NE(guids, by_identity);
    if (by_texts.empty()) by_texts = guids;
    EXPECT_EQ(guids, by_texts);
  }
}

}  // namespace
}  // namespace vantro::deck::test
