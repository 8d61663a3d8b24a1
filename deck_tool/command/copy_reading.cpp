/*
 * Reads one copy of a deck for a merge, the deck first and then its log, and joins the two into a
 * DeckCopy. A log named in CopyFiles is used as it is; otherwise log_of_copy looks for one, and an
 * ambiguous search ends the read. A log that cannot be read gives no copy, while a deck for which
 * none is found goes on with an empty CopyLog.
 */
#include "deck_tool/command/copy_reading.h"

#include <cstring>
#include <filesystem>

#include "deck_tool/merge/conflict_names.h"
#include "platform/files.h"
#include "records/review_log.h"

namespace vantro::deck {

namespace {

// Far more than ten years of study; the drill refuses a larger log too.
constexpr std::size_t kLogLimit = std::size_t{1} << 30;

// Looks at the link itself, not its target, so a dangling link counts as present: the read then
// fails with a message instead of the search going on to another log.
bool present(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string log_of_copy(const std::string& deck, std::string& problem) {
  const std::filesystem::path beside = ReviewLog::path_beside(deck);
  if (present(beside)) return beside.string();
  const std::filesystem::path path(deck);
  const std::filesystem::path folder = path.parent_path();
  const std::string name = path.filename().string();
  std::vector<std::string> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    // Each name in the folder is tried as the file this deck is a conflict copy of; where one
    // fits, its log's conflict copies count only if their maker is the same.
    const std::string original = it->path().filename().string();
    const auto maker = conflict_copy_maker(name, original);
    if (!maker) continue;
    for (const ConflictCopy& log : conflict_copies_of(folder / (original + ".log"))) {
      if (log.maker == *maker) found.push_back(log.path.string());
    }
  }
  if (found.size() == 1) return found.front();
  if (found.size() > 1) {
    problem = "several conflict copies of a review log could be this copy's (" + found[0] + ", " +
              found[1] + (found.size() > 2 ? " ..." : "") +
              "): name its own with --a-log or --b-log";
  }
  return {};
}

std::optional<DeckCopy> read_deck_copy(FileSystem& files, const CopyFiles& copy, ToolIo& io) {
  std::optional<HistoryReading> deck = io.read_deck(copy.deck);
  if (!deck) return std::nullopt;
  std::string problem;
  const std::string log_path = copy.log.empty() ? log_of_copy(copy.deck, problem) : copy.log;
  if (!problem.empty()) {
    io.error(copy.deck, 0, problem + "; nothing written");
    return std::nullopt;
  }
  CopyLog log;
  if (!log_path.empty()) {
    const DataFile file = read_data_file(files, log_path, kLogLimit);
    if (file.status != DataFile::Status::ok) {
      const std::string why = file.status == DataFile::Status::missing     ? "there is none"
                              : file.status == DataFile::Status::too_large ? "too large"
                              : file.error > 0 ? std::strerror(file.error)
                                               : "no regular file";
      io.error(log_path, 0, "the review log cannot be read (" + why + "); nothing written");
      return std::nullopt;
    }
    log = read_copy_log(file.bytes);
    // An empty file or a torn header passes as a log with nothing found; other bytes without a log
    // are refused.
    if (!log.found && !file.bytes.empty() && !log.reading.torn_header) {
      io.error(log_path, 0, "is no review log; nothing written");
      return std::nullopt;
    }
    log.path = log_path;
  }
  return make_copy(copy.name, std::move(*deck), std::move(log));
}

}  // namespace vantro::deck
