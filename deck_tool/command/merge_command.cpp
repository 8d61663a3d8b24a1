/*
 * Joins two copies of one deck, and their review logs, into one deck and one log. run_merge
 * settles the output's name, refuses to replace an unrelated deck or log without --force, takes
 * the locks, reads both copies and has merge_decks join them; report and write_merged then tell
 * and store the result. The order matters: the locks come before the reading and are held until
 * run_merge returns, so the copies merged are the ones replaced. Refusals and the report go
 * through io.error, the closing line to io.out().
 */
#include "deck_tool/command/merge_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "deck_tool/command/copy_reading.h"
#include "deck_tool/merge/deck_merge.h"
#include "deck_tool/merge/pair_write.h"
#include "deck_tool/model/counted.h"
#include "platform/files.h"
#include "records/deck_lock.h"
#include "records/records.h"
#include "records/review_log.h"

namespace vantro::deck {

namespace {

constexpr int kProblem = 1;

// Looks at the name itself, not at what a link leads to, so a symbolic link whose target is gone
// still counts as there. An error in looking counts as not there.
bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// False when a file is missing or cannot be looked at, since equivalent then sets ec. An output
// not written yet is therefore neither copy.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// The file a name stands for: where a symbolic link leads, so that the link stays.
std::filesystem::path real_path(const std::string& path) {
  // canonical fails for a file that is not there yet, and the path is then used as given.
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(path, ec);
  return ec ? std::filesystem::path(path) : real;
}

// Takes the lock of each deck the merge writes, so that no drill program saves over the merge
// nor the merge over a drill's session.
bool lock_deck(FileSystem& files, const std::string& path, bool unlocked,
               std::optional<DeckLock>& lock, ToolIo& io) {
  int error = 0;
  switch (DeckLock::take(files, path, lock, error)) {
    case DeckLock::Result::taken:
      return true;
    case DeckLock::Result::busy:
      io.error(path, 0,
               "a drill program (vantro or vantro-palm) has this deck loaded; nothing written");
      return false;
    case DeckLock::Result::unusable:
      // --unlocked lets through only a deck that cannot be locked; a busy one is refused all the
      // same.
      if (unlocked) return true;
      io.error(path, 0,
               std::string("cannot be locked here (") + std::strerror(error) +
                   "), so a drill program could have it loaded; nothing written (--unlocked "
                   "merges it all the same)");
      return false;
    case DeckLock::Result::cannot_open:
      if (error == ENOENT) return true;  // told when it is read
      io.error(path, 0, std::string("cannot be opened: ") + std::strerror(error));
      return false;
  }
  // Each result listed above returns by itself; a value outside them is refused here.
  return false;
}

// The merged log is A's (B's where A has none) with the other's answers: the lines of the log it
// is made from stay, the other's lines that no reading takes in are not carried over.
void tell_damaged(const DeckCopy& copy, bool base, ToolIo& io) {
  const int damaged = copy.log.reading.damaged;
  if (!copy.log.found || damaged == 0) return;
  io.error(copy.log.path, 0,
           counted(damaged, "damaged line") +
               (base ? (damaged == 1 ? ", kept in the merged log as it is"
                                     : ", kept in the merged log as they are")
                     : ", left out of the merged log"));
}

void report(const MergeArguments& args, const MergeResult& result, const DeckCopy& a,
            const DeckCopy& b, ToolIo& io) {
  // One call at most has something to say as the base: A when it has a log, else B. With no log in
  // either copy both return at once.
  tell_damaged(a, a.log.found, io);
  tell_damaged(b, !a.log.found, io);
  const MergeCounts& c = result.counts;
  io.error(a.name + " (" + args.a + ") and " + b.name + " (" + args.b +
           "): " + counted(c.cards, "card") + " merged");
  io.error("  in both: " + std::to_string(c.in_both) + " (history from " + a.name + ": " +
           std::to_string(c.history_from_a) + ", from " + b.name + ": " +
           std::to_string(c.history_from_b) + "; texts changed in " + b.name +
           " only: " + std::to_string(c.texts_from_b) + ")");
  io.error("  only in " + a.name + ": " + std::to_string(c.only_a) + ", only in " + b.name + ": " +
           std::to_string(c.only_b) +
           "; removed in one, not studied since in the other: " + std::to_string(c.removed));
  io.error("  answers: " + std::to_string(c.answers_a) + " from " + a.name + "'s log, " +
           std::to_string(c.answers_b) + " more from " + b.name + "'s, " +
           std::to_string(c.answers_both) + " in both");
  if (c.larger_count > 0) {
    io.error("  " + counted(c.larger_count, "card") +
             " with the larger of two review counts: without a log on both sides their answers "
             "cannot be counted once");
  }
  if (a.brought_back + b.brought_back > 0) {
    io.error("  " + counted(a.brought_back + b.brought_back, "card") +
             " given what a session that never saved left in its log");
  }
  for (const std::string& conflict : result.conflicts) io.error(conflict);
}

// True only when writing would change no byte, and only for an output that is A: B or a third file
// is always written. A deck or log that cannot be read counts as changed. Where the merge made no
// log, there must be none beside A either.
bool unchanged(const std::string& output, const std::string& a, const MergeResult& result,
               FileSystem& files) {
  if (!same_file(output, a)) return false;
  const DataFile deck = read_data_file(files, a, kHistoryFileLimit);
  if (deck.status != DataFile::Status::ok || deck.bytes != result.deck) return false;
  const DataFile log = read_data_file(files, ReviewLog::path_beside(a), std::size_t{1} << 30);
  if (!result.log) return log.status == DataFile::Status::missing;
  return log.status == DataFile::Status::ok && log.bytes == *result.log;
}

std::filesystem::path log_of_output(const std::string& output) {
  return ReviewLog::path_beside(real_path(output));
}

int write_merged(const MergeArguments& a, const MergeResult& result, const ToolEnvironment& env,
                 ToolIo& io) {
  // Deck and log are both placed by the resolved path, so an output that is a link gets its log
  // beside the file it leads to.
  const std::filesystem::path target = real_path(a.output);
  const std::filesystem::path log_path = log_of_output(a.output);
  remove_stale_temporaries_of(env.files, target);
  remove_stale_temporaries_of(env.files, log_path);
  const PairWrite written =
      write_deck_and_log(env.files, target, result.deck, log_path, result.log, exists(a.output));
  // This case must come before the general one: the files are in place, so it only warns and the
  // command still returns 0.
  if (written.error == kNotSynced) {
    io.error(a.output, 0,
             "written, but its folder could not be synced: a power cut may yet undo it");
  } else if (written.error != 0) {
    // Only a positive error is an errno that strerror can name.
    const std::string why = written.error > 0 ? std::strerror(written.error) : "no regular file";
    io.error(written.file.string(), 0,
             "cannot be written (" + why + "); nothing written, both copies are as they were");
    return kProblem;
  }
  io.out() << ToolIo::shown_name(a.output) << ": " << counted(result.counts.cards, "card");
  if (result.log) {
    // answers_both is left out of the sum, as those answers are already among A's. With 120 from
    // A, 30 more from B and 100 in both, the line says 150.
    io.out() << ", " << counted(result.counts.answers_a + result.counts.answers_b, "answer")
             << " in its review log";
  }
  io.out() << "\n";
  return 0;
}

}  // namespace

// run_merge does not call this, so the caller has to, before it. The first problem found is the
// one told.
std::string merge_usage_problem(const MergeArguments& a) {
  if (a.a.empty() || a.b.empty()) return "merge needs the two copies of the deck";
  if (a.output.empty()) return "merge needs the deck to write (-o DECK.HST)";
  if (a.a == "-" || a.b == "-" || a.output == "-") {
    return "merge reads and writes files beside their logs, not standard input or output";
  }
  return {};
}

int run_merge(const MergeArguments& given, const ToolEnvironment& env, ToolIo& io) {
  // The deck written is the one a drill would load, whatever the case it is named in.
  MergeArguments a = given;
  a.output = as_the_drill_finds(given.output);
  // The same deck given twice is still merged when the two log arguments differ, since the logs
  // may then hold different answers.
  if (same_file(a.a, a.b) && a.a_log == a.b_log) {
    io.error(a.b, 0, "is the same file as " + a.a + ": nothing to merge");
    return kProblem;
  }
  // Writing over A or B needs no --force, because the merge takes in what that copy holds. Only a
  // third file is guarded by the tests below.
  const bool into_a = same_file(a.output, a.a);
  const bool into_b = same_file(a.output, a.b);
  if (!into_a && !into_b && !a.force && exists(a.output)) {
    io.error(a.output, 0, "exists; --force replaces it");
    return kProblem;
  }
  // A log without its deck may be all that is left of one, or no log at all: the merged deck's
  // log would take its place.
  if (const std::string log = log_of_output(a.output).string();
      !into_a && !into_b && !a.force && exists(log)) {
    io.error(log, 0, "exists; --force replaces it");
    return kProblem;
  }
  // The locks are held until the merged deck is written.
  std::optional<DeckLock> lock_a;
  std::optional<DeckLock> lock_out;
  if (!lock_deck(env.files, a.a, a.unlocked, lock_a, io)) return kProblem;
  // When the output is A, lock_a covers it already and the deck is not locked a second time. When
  // it is B, this is the lock B gets.
  if (!into_a && exists(a.output) && !lock_deck(env.files, a.output, a.unlocked, lock_out, io)) {
    return kProblem;
  }
  const std::optional<DeckCopy> copy_a = read_deck_copy(env.files, {a.a, a.a_log, "A"}, io);
  if (!copy_a) return kProblem;
  const std::optional<DeckCopy> copy_b = read_deck_copy(env.files, {a.b, a.b_log, "B"}, io);
  if (!copy_b) return kProblem;
  const MergeResult result = merge_decks(*copy_a, *copy_b, env.now);
  // Two copies that each fit can be too large together: under a limit of 1000, two decks of 600
  // cards with 100 in both could give 1100. This is tested before the report and the write, so
  // nothing has been touched yet.
  if (result.counts.cards > kMaxCards) {
    io.error("the merged deck would hold " + std::to_string(result.counts.cards) +
             " cards, more than the " + std::to_string(kMaxCards) +
             " a deck holds; nothing written");
    return kProblem;
  }
  report(a, result, *copy_a, *copy_b, io);
  // Tested after the report, so the counts are told even when no file is written.
  if (unchanged(a.output, a.a, result, env.files)) {
    io.out() << ToolIo::shown_name(a.output) << ": has every card and answer of "
             << ToolIo::shown_name(a.b) << " already; nothing to change\n";
    return 0;
  }
  return write_merged(a, result, env, io);
}

}  // namespace vantro::deck
