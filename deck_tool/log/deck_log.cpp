#include "deck_tool/log/deck_log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

#include "deck_tool/model/level_interval.h"
#include "platform/civil_date.h"
#include "platform/files.h"
#include "records/card_identity.h"
#include "records/review_log.h"
#include "records/review_log_reading.h"

namespace vantro::deck {

namespace {

// Far more than ten years of study; the drill refuses a larger log too.
constexpr std::size_t kLogLimit = std::size_t{1} << 30;

bool read_digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  const char* begin = text.data() + at;
  const auto [end, error] = std::from_chars(begin, begin + count, value);
  return error == std::errc{} && end == begin + count;
}

bool is_game(std::string_view where) { return where == "challenge" || where == "diagnosis"; }

// A line that was written twice (an append tried again) is one answer.
struct SeenKey {
  std::string session;
  std::uint32_t sequence;
  friend auto operator<=>(const SeenKey&, const SeenKey&) = default;
};

}  // namespace

std::optional<LogTime> parse_log_time(std::string_view text, int rollover_hour) {
  // 2026-12-20T23:00:00+09:00
  if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
    return std::nullopt;
  }
  CivilDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int offset_hours = 0;
  int offset_minutes = 0;
  if (!read_digits(text, 0, 4, date.year) || !read_digits(text, 5, 2, date.month) ||
      !read_digits(text, 8, 2, date.day) || !read_digits(text, 11, 2, hour) ||
      !read_digits(text, 14, 2, minute) || !read_digits(text, 17, 2, second) ||
      !read_digits(text, 20, 2, offset_hours) || !read_digits(text, 23, 2, offset_minutes)) {
    return std::nullopt;
  }
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || hour > 23 ||
      minute > 59 || second > 60 || offset_hours > 23 || offset_minutes > 59) {
    return std::nullopt;
  }
  const std::int64_t local =
      day_number(date) * 86400 + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
  const std::int64_t offset = (std::int64_t{offset_hours} * 60 + offset_minutes) * 60;
  LogTime time;
  time.utc = local - (text[19] == '-' ? -offset : offset);
  time.local_day = floor_div(local - std::int64_t{rollover_hour} * 3600, 86400);
  time.date = day_number(date);
  return time;
}

DeckLog deck_log_of(std::string_view bytes, const std::vector<TextRecord>& texts) {
  DeckLog log;
  const ReviewLogReading reading = read_review_log(bytes);
  if (!reading.ours) return log;
  log.found = true;
  log.deck = reading.deck;
  log.torn = reading.torn;
  log.damaged = reading.damaged;

  std::vector<CardFingerprint> fingerprints;
  fingerprints.reserve(texts.size());
  for (const TextRecord& text : texts) fingerprints.push_back(fingerprint_of(text));
  const DeckMatching matching = match_deck(reading.cards, fingerprints, reading.next_card);
  std::unordered_map<std::uint32_t, std::size_t> index_of;
  log.identities.resize(texts.size());
  for (std::size_t i = 0; i < matching.cards.size(); ++i) {
    // A card the log has not seen yet has no identity until a drill program gives it one.
    if (matching.cards[i].kind == CardMatchKind::added) continue;
    log.identities[i] = matching.cards[i].id;
    index_of.emplace(matching.cards[i].id, i);
  }

  // Which sessions' answers are not this deck's: left with the break key, or saved beside.
  std::set<std::string, std::less<>> elsewhere;
  std::vector<std::pair<std::string, LoggedAnswer>> answers;
  std::set<SeenKey> seen;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) break;
    const std::optional<LogLine> line = parse_log_line(bytes.substr(at, end - at));
    at = end + 1;
    if (!line) continue;
    if (line->kind == LogKind::discarded || line->kind == LogKind::elsewhere) {
      elsewhere.emplace(line->session);
      continue;
    }
    if (line->kind != LogKind::answer) continue;
    if (!seen.insert({std::string(line->session), line->sequence}).second) continue;
    const std::optional<LogTime> time = parse_log_time(line->time, kRolloverHour);
    if (!time) continue;
    LoggedAnswer answer;
    answer.card = line->card;
    if (const auto found = index_of.find(line->card); found != index_of.end()) {
      answer.index = found->second;
    }
    answer.time = time->utc;
    answer.local_day = time->local_day;
    answer.date = time->date;
    answer.game = is_game(line->where);
    answer.result = line->result;
    answer.before = line->before;
    answer.after = line->after;
    answer.seconds = line->seconds;
    answers.emplace_back(std::string(line->session), std::move(answer));
  }
  for (auto& [session, answer] : answers) {
    if (!elsewhere.contains(session)) log.answers.push_back(std::move(answer));
  }
  std::stable_sort(log.answers.begin(), log.answers.end(),
                   [](const LoggedAnswer& a, const LoggedAnswer& b) { return a.time < b.time; });
  return log;
}

DeckLog read_deck_log(FileSystem& files, const std::string& deck_path,
                      const std::vector<TextRecord>& texts, std::string& problem) {
  if (deck_path == "-") return {};
  const DataFile file = read_data_file(files, ReviewLog::path_beside(deck_path), kLogLimit);
  switch (file.status) {
    case DataFile::Status::missing:
      return {};
    case DataFile::Status::too_large:
      problem = "its review log is too large to read";
      return {};
    case DataFile::Status::unreadable:
      problem = std::string("its review log cannot be read (") +
                (file.error > 0 ? std::strerror(file.error) : "no regular file") + ")";
      return {};
    case DataFile::Status::ok:
      break;
  }
  DeckLog log = deck_log_of(file.bytes, texts);
  if (!log.found && !file.bytes.empty()) problem = "the file in its review log's place is none";
  return log;
}

}  // namespace vantro::deck
