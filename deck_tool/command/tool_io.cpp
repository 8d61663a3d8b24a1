#include "deck_tool/command/tool_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "deck_tool/model/bounded_bytes.h"
#include "deck_tool/model/history_check.h"
#include "deck_tool/model/shown_text.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "records/deck_lock.h"
#include "records/review_log.h"

namespace vantro::deck {

std::string ToolIo::shown_name(const std::string& path) {
  return path == "-" ? std::string("standard input") : shown(path);
}

void ToolIo::error(std::string_view text) { err_ << kToolName << ": " << shown(text) << "\n"; }

void ToolIo::error(const std::string& path, int line, std::string_view text) {
  problem(path, {line, std::string(text)});
}

void ToolIo::problem(const std::string& path, const Problem& problem) {
  err_ << kToolName << ": " << problem_line(shown_name(path), problem) << "\n";
}

std::optional<std::string> ToolIo::read_input(const std::string& path, std::size_t limit) {
  if (path == "-") {
    if (env_.input == nullptr) {
      error("no standard input to read");
      return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    bool within = true;
    while (within && env_.input->read(buffer, sizeof buffer).gcount() > 0) {
      within = append_within(bytes, buffer, static_cast<std::size_t>(env_.input->gcount()), limit);
    }
    if (env_.input->bad()) {
      error(path, 0, "cannot be read");
      return std::nullopt;
    }
    if (!within) {
      error(path, 0, "larger than " + std::to_string(limit / 1024) + " K bytes");
      return std::nullopt;
    }
    return bytes;
  }
  DataFile file = read_data_file(env_.files, path, limit);
  if (file.status == DataFile::Status::too_large) {
    error(path, 0, "larger than " + std::to_string(limit / 1024) + " K bytes");
    return std::nullopt;
  }
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    error(path, 0, *problem);
    return std::nullopt;
  }
  return std::move(file.bytes);
}

std::optional<std::string> ToolIo::read_deck_bytes(const std::string& path) {
  if (path == "-") return read_input(path, kHistoryFileLimit);
  DataFile file = read_data_file(env_.files, path, kHistoryFileLimit);
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    error(path, 0, *problem);
    return std::nullopt;
  }
  return std::move(file.bytes);
}

std::optional<HistoryReading> ToolIo::read_deck(const std::string& path) {
  const std::optional<std::string> bytes = read_deck_bytes(path);
  if (!bytes) return std::nullopt;
  HistoryReading reading = read_history(*bytes, HistoryScan::until_refused);
  bool refused = false;
  bool loses = false;
  for (const Problem& message : describe_history(*bytes, reading)) {
    problem(path, message);
    refused = refused || message.refuses;
    loses = loses || !message.refuses;
  }
  if (refused) {
    error(shown_name(path) + " is no deck the drill programs load");
    return std::nullopt;
  }
  if (loses) {
    error(shown_name(path) + " is read as the drill programs load it, without the text above");
  }
  return reading;
}

bool ToolIo::write_standard_output(std::string_view bytes) {
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return finish_standard_output();
}

bool ToolIo::finish_standard_output() {
  if (out_) {
    errno = 0;
    out_.flush();
    if (out_) return true;
  }
  // The stream keeps no reason of its own; the failed write left it in errno.
  const int failure = errno;
  if (!told_of_standard_output_) {
    error(std::string("standard output cannot be written") +
          (failure != 0 ? std::string(": ") + std::strerror(failure) : std::string()));
  }
  told_of_standard_output_ = true;
  return false;
}

bool ToolIo::write_stream_file(const std::string& path, std::string_view bytes) {
  errno = 0;
  std::ofstream stream(path, std::ios::binary | std::ios::app);
  if (stream) stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (stream) stream.flush();
  const int failure = errno;
  if (!stream) {
    error(path, 0,
          std::string("cannot be written: ") + (failure != 0 ? std::strerror(failure) : "error"));
    return false;
  }
  return true;
}

// A name the drill programs find in any case (vantro.hst for VANTRO.HST) is the file they would
// load: the one of that name in any case that is there, so that the tool never writes a deck
// beside the one a drill holds, which the drill would never load.
std::string as_the_drill_finds(const std::string& path) {
  const std::filesystem::path given(path);
  const std::string name = given.filename().string();
  if (!is_fixed_deck_name(name)) return path;
  const std::filesystem::path found = resolve_fixed_name(given.parent_path(), name);
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(found, ec))) return path;
  return found.string();
}

bool ToolIo::output_taken(const std::string& given, bool force) {
  if (given == "-" || force) return false;
  const std::string path = as_the_drill_finds(given);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return false;
  error(path, 0, "exists; --force replaces it");
  return true;
}

bool ToolIo::write_output(const std::string& given, std::string_view bytes, bool force) {
  return write_locked(given, bytes, force, nullptr);
}

bool ToolIo::write_deck_with_log(const std::string& given, std::string_view bytes, bool force,
                                 const LogMaker& log) {
  return write_locked(given, bytes, force, &log);
}

bool ToolIo::write_log(const std::string& deck_path, const std::string& log_path,
                       std::string_view bytes, bool new_deck) {
  struct stat st {};
  // As private as the deck, and always the owner's to append to.
  const mode_t mode = ::stat(deck_path.c_str(), &st) == 0 ? ((st.st_mode & 0666) | 0600) : 0644;
  const int failure = write_file_atomically(env_.files, log_path, bytes, Replace::existing, mode);
  if (file_written(failure)) return true;
  // A deck that was not there goes with its log: nothing is lost by taking it back.
  if (new_deck && env_.files.unlink(deck_path) == 0) {
    error(deck_path, 0,
          std::string("its review log cannot be written (") + std::strerror(failure) +
              "); nothing written");
    return false;
  }
  error(deck_path, 0,
        std::string("written, but its review log could not be (") + std::strerror(failure) +
            "): the answers imported are not in it, and the log beside it is as it was");
  return false;
}

bool ToolIo::write_locked(const std::string& given, std::string_view bytes, bool force,
                          const LogMaker* log) {
  if (given == "-") return write_standard_output(bytes);
  const std::string path = as_the_drill_finds(given);
  struct stat st {};
  // A terminal, /dev/null or a pipe is written to, not replaced.
  if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    return write_stream_file(path, bytes);
  }
  // What a tool killed while writing this file left beside it.
  remove_stale_temporaries_of(env_.files, path);
  // The lock is held until the file is written.
  std::optional<DeckLock> lock;
  int open_error = 0;
  const DeckLock::Result locked = DeckLock::take(env_.files, path, lock, open_error);
  if (locked == DeckLock::Result::busy) {
    error(path, 0, "a drill program (vantro or vantro-palm) has this deck loaded; nothing written");
    return false;
  }
  // Without the lock nothing keeps a drill off the file while it is replaced.
  if (locked == DeckLock::Result::unusable && !unlocked_) {
    error(path, 0,
          std::string("cannot be locked here (") + std::strerror(open_error) +
              "), so a drill program could have it loaded; nothing written (--unlocked writes it "
              "all the same)");
    return false;
  }
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  if (!force && existed) {
    error(path, 0, "exists; --force replaces it");
    return false;
  }
  // Made while the lock keeps a drill from appending to the log.
  std::optional<std::string> log_bytes;
  const std::string log_path = ReviewLog::path_beside(path).string();
  if (log != nullptr) log_bytes = (*log)(log_path);
  // The name can still be taken while the file is written; the last step then keeps it.
  const Replace replace = force ? Replace::existing : Replace::never;
  const int failure = write_file_atomically(env_.files, path, bytes, replace);
  if (file_written(failure) && log_bytes && !write_log(path, log_path, *log_bytes, !existed)) {
    return false;
  }
  if (failure == kNotSynced) {
    error(path, 0, "written, but its folder could not be synced: a power cut may yet undo it");
    return true;
  }
  if (failure != 0) {
    if (failure == EEXIST && !force) {
      error(path, 0, "exists; --force replaces it");
    } else {
      error(path, 0, std::string("cannot be written: ") + std::strerror(failure));
    }
    return false;
  }
  return true;
}

}  // namespace vantro::deck
