#include "records/review_log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/civil_date.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "records/card_identity.h"
#include "records/log_identities.h"
#include "records/review_log_reading.h"

namespace vantro {

namespace {

// Far more than ten years of study (about 70 MB); a larger file is refused, not read.
constexpr std::size_t kReviewLogLimit = std::size_t{1} << 30;

mode_t mode_of(const std::filesystem::path& history) {
  struct stat st {};
  // As private as the deck, and always the owner's to append to, a read-only deck's too.
  if (::stat(history.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return (st.st_mode & 0666) | 0600;
  return 0644;
}

std::filesystem::path real_history(const std::filesystem::path& history) {
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(history, ec);
  return ec ? history : real;
}

void sync_folder(FileSystem& fs, const std::filesystem::path& folder) {
  const int fd = fs.open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  fs.fsync(fd);
  fs.close(fd);
}

}  // namespace

std::filesystem::path ReviewLog::path_beside(const std::filesystem::path& history) {
  const std::filesystem::path real = real_history(history);
  const std::string name = real.filename().string() + ".log";
  std::filesystem::path found = resolve_fixed_name(real.parent_path(), name);
  // A new log is named after its history file as it is spelt, with a plain ".log".
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(found, ec))) {
    found = real.parent_path() / name;
  }
  return found;
}

ReviewLog ReviewLog::open(Machine& machine, const std::filesystem::path& history,
                          const std::vector<TextRecord>& texts, std::vector<HeaderRecord>& headers,
                          ReviewLogOpening& found) {
  ReviewLog log;
  log.path_ = path_beside(history);
  const DataFile file = read_data_file(machine.files(), log.path_, kReviewLogLimit);
  ReviewLogReading reading;
  if (file.status == DataFile::Status::too_large) {
    found.unusable = EFBIG;
    return log;
  }
  if (file.status == DataFile::Status::unreadable) {
    found.unusable = file.error;
    return log;
  }
  bool exists = file.status == DataFile::Status::ok && !file.bytes.empty();
  if (exists) {
    reading = read_review_log(file.bytes);
    // A log whose beginning was cut short is begun again after what is there.
    if (reading.torn_header) exists = false;
    if (!reading.ours && !reading.torn_header) {
      found.unusable = kNotReviewLog;
      return log;
    }
  }

  log.machine_ = &machine;
  log.mode_ = mode_of(real_history(history));
  log.exists_ = exists;
  log.check_end_ = !reading.ends_line;
  log.deck_ = exists ? reading.deck : random_log_identity(32);
  log.session_ = random_log_identity(16);
  if (!exists) {
    LogLine header;
    header.kind = LogKind::header;
    header.version = kReviewLogVersion;
    header.deck = log.deck_;
    log.preamble_ = format_log_line(header);
  }

  log.identify_cards(texts, reading);
  found.torn = reading.torn;
  found.recovery = recover_answers(reading.open_sessions, log.ids_, headers);
  for (const OpenSession& session : reading.open_sessions) log.adopted_.push_back(session.id);
  return log;
}

// Each card of the deck gets its identity; what changed since the log last saw the deck goes
// before the first change written.
void ReviewLog::identify_cards(const std::vector<TextRecord>& texts,
                               const ReviewLogReading& reading) {
  std::vector<CardFingerprint> deck;
  deck.reserve(texts.size());
  for (const TextRecord& text : texts) deck.push_back(fingerprint_of(text));
  const DeckMatching matching = match_deck(reading.cards, deck, reading.next_card);
  for (const CardMatch& match : matching.cards) ids_.push_back(match.id);
  preamble_ += identity_lines(matching, deck);
}

std::string ReviewLog::local_time_of(std::int64_t seconds) {
  const LocalTime t = machine_->local_time(seconds);
  const std::int64_t local = day_number({t.year, t.month, t.day}) * 86400 +
                             std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second;
  const std::int64_t offset_minutes = (local - seconds) / 60;
  const std::int64_t size = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, offset_minutes < 0 ? '-' : '+',
                static_cast<int>(size / 60), static_cast<int>(size % 60));
  return text;
}

void ReviewLog::record(const CardChange& change) {
  if (!active() || change.after.card_number >= ids_.size()) return;
  Recorded& kept = recorded_.emplace_back();
  kept.change = change;
  kept.card = ids_[change.after.card_number];
  kept.sequence = ++sequence_;
  kept.where = change.where;
  kept.flip = change.flip;
  kept.result = change.result;
  kept.change.where = kept.change.flip = kept.change.result = {};
  changed_ = true;
  ++unwritten_;
}

void ReviewLog::write_recorded() {
  for (const Recorded& kept : recorded_) {
    const CardChange& change = kept.change;
    const std::string time = local_time_of(change.at);
    LogLine line;
    line.kind = change.answer ? LogKind::answer : LogKind::change;
    line.session = session_;
    line.sequence = kept.sequence;
    line.time = time;
    line.card = kept.card;
    line.where = kept.where;
    line.flip = kept.flip;
    line.result = kept.result;
    line.before = history_of(change.before);
    line.after = history_of(change.after);
    line.seconds = change.seconds;
    pending_ += format_log_line(line);
  }
  recorded_.clear();
}

int ReviewLog::open_file() {
  FileSystem& fs = machine_->files();
  // Never through a link someone has put in the log's place; read as well, for its last byte.
  const int fd =
      fs.open(path_, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode_);
  if (fd < 0) return errno;
  file_.emplace(fs, fd);
  struct stat st {};
  int error = 0;
  if (fs.fstat(fd, st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  }
  if (error != 0) file_.reset();
  return error;
}

// Appends into a file that someone has removed or put something else in the place of would be
// lost without a word: the log's name must still lead to the file held.
int ReviewLog::check_held_file() {
  struct stat named {};
  struct stat held {};
  if (::lstat(path_.c_str(), &named) != 0) return errno;
  if (machine_->files().fstat(file_->fd(), held) != 0) return errno;
  if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) return 0;
  return S_ISDIR(named.st_mode) ? EISDIR : kFileChanged;
}

// A log this session began and could not write whole goes, so that the next try begins it anew.
void ReviewLog::drop_new_file() {
  file_.reset();
  machine_->files().unlink(path_);
}

bool ReviewLog::flush() { return append(false); }

bool ReviewLog::append(bool with_identities) {
  if (!active()) return true;
  write_recorded();
  error_ = write_pending(with_identities);
  if (error_ != 0) return false;
  unwritten_ = 0;
  if (changed_) on_disk_ = true;
  return true;
}

// 0 once what is pending is on the disk, else the errno of the step that failed.
int ReviewLog::write_pending(bool with_identities) {
  if (pending_.empty() && !(with_identities && exists_ && !preamble_.empty())) return 0;
  if (!file_) {
    if (const int error = open_file(); error != 0) return error;
  } else if (const int error = check_held_file(); error != 0) {
    return error;
  }
  FileSystem& fs = machine_->files();
  char last = '\n';
  if (check_end_) {
    // What a failed append left of a line ends here, so that the next line stands whole.
    struct stat st {};
    if (fs.fstat(file_->fd(), st) != 0) return errno;
    if (st.st_size > 0) {
      if (const int error = read_exactly(fs, file_->fd(), &last, 1, st.st_size - 1); error != 0) {
        return error;
      }
    }
  }
  std::string bytes(last == '\n' ? 0 : 1, '\n');
  bytes += preamble_;
  bytes += pending_;
  int error = write_exactly(fs, file_->fd(), bytes.data(), bytes.size(), 0);
  if (error == 0 && fs.fsync(file_->fd()) != 0) error = errno;
  if (error != 0) {
    if (exists_) {
      check_end_ = true;
    } else {
      drop_new_file();
    }
    return error;
  }
  if (!exists_) sync_folder(fs, path_.parent_path());
  exists_ = true;
  check_end_ = false;
  preamble_.clear();
  pending_.clear();
  return 0;
}

std::string ReviewLog::end_line(LogKind kind, std::string_view session, std::string_view file) {
  return session_end_line(kind, session, local_time_of(machine_->calendar_seconds()), file);
}

void ReviewLog::saved() {
  if (!active()) return;
  write_recorded();
  if (changed_) pending_ += end_line(LogKind::saved, session_);
  for (const std::string& session : adopted_) pending_ += end_line(LogKind::saved, session);
  // Without a line of the session on the disk, a missing end line leaves nothing open.
  const bool ends = on_disk_ || !adopted_.empty();
  // A log that is there learns of cards edited, moved or removed even when none was studied.
  if (!append(true) && ends) end_unwritten_ = true;
}

void ReviewLog::discarded() {
  if (!active() || !changed_) return;
  write_recorded();
  pending_ += end_line(LogKind::discarded, session_);
  flush();
}

void ReviewLog::saved_elsewhere(const std::filesystem::path& beside_history) {
  if (!active() || (!changed_ && adopted_.empty())) return;
  flush();
  FileSystem& fs = machine_->files();
  std::string bytes;
  int beside_error = 0;
  if (exists_) {
    const DataFile file = read_data_file(fs, path_, kReviewLogLimit);
    if (file.status != DataFile::Status::ok) beside_error = file.error != 0 ? file.error : EIO;
    bytes = file.bytes.substr(0, file.bytes.rfind('\n') + 1);
  }
  bytes += preamble_ + pending_;
  if (changed_) bytes += end_line(LogKind::saved, session_);
  for (const std::string& session : adopted_) bytes += end_line(LogKind::saved, session);
  // The deck beside gets the log only whole; this log says where the changes went either way,
  // so that its next load never applies them a second time.
  if (beside_error == 0) {
    beside_error =
        write_file_atomically(fs, beside_history.string() + ".log", bytes, Replace::never, mode_);
  }
  const std::string name = beside_history.filename().string();
  if (changed_) pending_ += end_line(LogKind::elsewhere, session_, name);
  for (const std::string& session : adopted_) {
    pending_ += end_line(LogKind::elsewhere, session, name);
  }
  const bool moved = flush();
  if (!file_written(beside_error)) {
    // The deck beside has none of the session's changes in a log of its own.
    unwritten_ = static_cast<int>(sequence_);
    error_ = beside_error;
  } else {
    unwritten_ = 0;
  }
  if (!moved && (on_disk_ || !adopted_.empty())) end_unwritten_ = true;
}

}  // namespace vantro
