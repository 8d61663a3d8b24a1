#include "deck_tool/log/log_start.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "platform/files.h"
#include "records/card_identity.h"
#include "records/deck_lock.h"
#include "records/log_identities.h"
#include "records/review_log.h"
#include "records/review_log_line.h"

namespace vantro::deck {

namespace {

constexpr int kDeckIdentityDigits = 32;

std::vector<CardFingerprint> fingerprints_of(const std::vector<TextRecord>& texts) {
  std::vector<CardFingerprint> out;
  out.reserve(texts.size());
  for (const TextRecord& text : texts) out.push_back(fingerprint_of(text));
  return out;
}

// Whether the file holds the cards read before the lock was taken.
bool unchanged(FileSystem& files, const std::string& deck_path, const HistoryReading& deck) {
  const DataFile file = read_data_file(files, deck_path, kHistoryFileLimit);
  if (file.status != DataFile::Status::ok) return false;
  const HistoryReading now = read_history(file.bytes, HistoryScan::until_refused);
  return fingerprints_of(now.texts) == fingerprints_of(deck.texts);
}

}  // namespace

DeckLog start_deck_log(FileSystem& files, const std::string& deck_path, const HistoryReading& deck,
                       std::string& problem) {
  std::optional<DeckLock> lock;
  int error = 0;
  const DeckLock::Result locked = DeckLock::take(files, deck_path, lock, error);
  if (locked == DeckLock::Result::busy) {
    problem = "a drill program has the deck loaded";
    return {};
  }
  if (locked != DeckLock::Result::taken) {
    problem = std::string("the deck cannot be locked (") + std::strerror(error) + ")";
    return {};
  }
  if (!unchanged(files, deck_path, deck)) {
    problem = "the deck changed while it was read";
    return {};
  }
  const std::vector<CardFingerprint> fingerprints = fingerprints_of(deck.texts);
  LogLine header;
  header.kind = LogKind::header;
  header.version = kReviewLogVersion;
  const std::string identity = random_log_identity(kDeckIdentityDigits);
  header.deck = identity;
  const std::string bytes =
      format_log_line(header) + identity_lines(match_deck({}, fingerprints, 1), fingerprints);
  struct stat st {};
  // As private as the deck, and always the owner's to append to.
  const mode_t mode = ::stat(deck_path.c_str(), &st) == 0 ? ((st.st_mode & 0666) | 0600) : 0644;
  const int failure =
      write_file_atomically(files, ReviewLog::path_beside(deck_path), bytes, Replace::never, mode);
  if (!file_written(failure)) {
    problem = std::string("the log cannot be written (") + std::strerror(failure) + ")";
    return {};
  }
  return deck_log_of(bytes, deck.texts);
}

}  // namespace vantro::deck
