/*
 * Turns each card's Anki answers into lines of the deck's own review log, after the bytes already
 * there or after a new header. The old log's cards are first matched to the deck's lines, because
 * the duplicate check and the new lines both go by card ids. The states before and after each
 * answer are then reckoned from Anki's intervals and the card's header, and answers the log holds
 * are only counted. A saved line closes the bytes when anything was added.
 */
#include "deck_tool/anki/imported_log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <set>
#include <utility>

#include "deck_tool/anki/schedule.h"
#include "deck_tool/log/deck_log.h"
#include "deck_tool/log/log_time.h"
#include "platform/civil_date.h"
#include "records/card_identity.h"
#include "records/date_stamp.h"
#include "records/log_identities.h"
#include "records/review_log_reading.h"

namespace vantro::deck {

namespace {

constexpr int kDeckIdentityDigits = 32;
constexpr int kSessionDigits = 16;
// Longer than anyone looks at a card; Anki caps its own answer times lower still.
constexpr std::int64_t kLongestShown = 3600;

// The clamp keeps the index within the four names, whatever ease comes in.
std::string_view ease_name(std::int64_t ease) {
  static constexpr std::array<std::string_view, 4> kNames = {"again", "hard", "good", "easy"};
  return kNames[static_cast<std::size_t>(std::clamp<std::int64_t>(ease, 1, 4) - 1)];
}

// Negative intervals are the seconds of a learning step and 0 is no interval; both count as level
// 1.
std::uint8_t level_after(std::int64_t interval) {
  return static_cast<std::uint8_t>(interval > 0 ? level_of_interval(interval) : 1);
}

// The card's history before and after each answer, as far as Anki's review log tells it: the
// level from the interval, one review more each time, the last ending where the line is.
struct AnswerLine {
  LogLine line;
  // Put into the line only just before it is formatted, when this struct no longer moves.
  std::string time;
  std::int64_t second = 0;
};

std::vector<AnswerLine> answer_lines(const std::vector<AnkiAnswer>& answers,
                                     const HeaderRecord& header) {
  std::vector<AnswerLine> out;
  const auto count = static_cast<std::int64_t>(answers.size());
  std::uint32_t stamp = kEarliestDateStamp;
  for (std::int64_t k = 0; k < count; ++k) {
    const AnkiAnswer& answer = answers[static_cast<std::size_t>(k)];
    const std::int64_t second = floor_div(answer.id, 1000);
    // Counted back from the header's total: with 5 reviews and 3 answers they become reviews 3, 4
    // and 5. More answers than reviews stay at 1 until the count catches up.
    const auto reviews = std::max<std::int64_t>(header.review_count - (count - 1 - k), 1);
    AnswerLine a;
    a.time = local_log_time(second);
    a.second = second;
    LogLine& line = a.line;
    line.kind = LogKind::answer;
    line.where = "anki";
    line.flip = "-";
    line.result = ease_name(answer.ease);
    line.before = {level_after(answer.last_interval), header.marker,
                   static_cast<std::uint16_t>(std::min<std::int64_t>(reviews - 1, 65535)), stamp};
    // Moved on only after `before` has taken the previous answer's stamp; the first answer starts
    // from the earliest stamp.
    stamp = std::max(date_stamp_at(second), kEarliestDateStamp);
    line.after = {level_after(answer.interval), header.marker,
                  static_cast<std::uint16_t>(std::min<std::int64_t>(reviews, 65535)), stamp};
    // Rounded to the nearest second: 1499 ms gives 1, 1500 gives 2. A negative duration becomes
    // -1.
    line.seconds = answer.duration < 0
                       ? -1
                       : static_cast<int>(std::min((answer.duration + 500) / 1000, kLongestShown));
    out.push_back(std::move(a));
  }
  return out;
}

using AnswerKeys = std::set<std::pair<std::uint32_t, std::int64_t>>;

// The answers the log holds, by card and second.
AnswerKeys known_answers(std::string_view existing, const HistoryReading& deck) {
  AnswerKeys out;
  for (const LoggedAnswer& answer : deck_log_of(existing, deck.texts).answers) {
    out.emplace(answer.card, answer.time);
  }
  return out;
}

}  // namespace

std::optional<ImportedLog> imported_log(std::string_view existing, const HistoryReading& deck,
                                        const std::vector<std::vector<AnkiAnswer>>& answers,
                                        std::int64_t now) {
  ReviewLogReading reading;
  if (!existing.empty()) {
    reading = read_review_log(existing);
    if (!reading.ours && !reading.torn_header) {
      ImportedLog foreign;
      foreign.foreign = true;
      return foreign;
    }
  }
  // A log whose first line was cut short holds nothing: it is begun anew.
  const bool kept = reading.ours;
  ImportedLog log;
  if (kept) {
    log.bytes = existing;
    // Ends a last line that was cut short, so that the next one isn't joined to it.
    if (!reading.ends_line) log.bytes += '\n';
  } else {
    LogLine header;
    header.kind = LogKind::header;
    header.version = kReviewLogVersion;
    const std::string identity = random_log_identity(kDeckIdentityDigits);
    header.deck = identity;
    log.bytes = format_log_line(header);
  }
  std::vector<CardFingerprint> fingerprints;
  fingerprints.reserve(deck.texts.size());
  for (const TextRecord& text : deck.texts) fingerprints.push_back(fingerprint_of(text));
  const DeckMatching matching = match_deck(reading.cards, fingerprints, reading.next_card);
  // Identity lines go ahead of the answers that refer to their ids.
  log.bytes += identity_lines(matching, fingerprints);

  const AnswerKeys known = kept ? known_answers(existing, deck) : AnswerKeys();
  const std::string session = random_log_identity(kSessionDigits);
  std::uint32_t sequence = 0;
  // Line i means the same card in the headers, the answers and the matching, so the three must
  // keep the deck's order.
  for (std::size_t i = 0; i < deck.headers.size() && i < answers.size(); ++i) {
    const std::uint32_t card = matching.cards[i].id;
    for (AnswerLine& a : answer_lines(answers[i], deck.headers[i])) {
      if (known.contains({card, a.second})) {
        ++log.known;
        continue;
      }
      a.line.card = card;
      a.line.session = session;
      // Skipped answers take no number: the added ones run from 1 without gaps across all cards of
      // this session.
      a.line.sequence = ++sequence;
      a.line.time = a.time;
      log.bytes += format_log_line(a.line);
      ++log.added;
    }
  }
  // An existing log is returned even with no answer added, as it may have gained identity lines.
  if (!kept && log.added == 0) return std::nullopt;
  // The deck written holds what these answers made of its cards.
  if (log.added > 0) {
    const std::string time = local_log_time(now);
    LogLine saved;
    saved.kind = LogKind::saved;
    saved.session = session;
    saved.time = time;
    log.bytes += format_log_line(saved);
  }
  return log;
}

}  // namespace vantro::deck
