#include "deck_tool/anki/package_export.h"

#include <nettle/sha1.h>

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "deck_tool/anki/schedule.h"
#include "deck_tool/anki/schema.h"
#include "deck_tool/anki/zip.h"
#include "deck_tool/log/answer_grades.h"
#include "deck_tool/model/card_note.h"
#include "deck_tool/sqlite/database.h"
#include "platform/fnv1a.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

using Json = nlohmann::json;

constexpr int kSchemaVersion = 11;
// The same note type in every package, so that Anki takes a second import as the same kind of
// note.
constexpr std::int64_t kNotetypeId = 1735689600000;
constexpr std::int64_t kDefaultDeckId = 1;
constexpr std::int64_t kDeckConfigId = 1;
constexpr int kEase = 2500;  // Anki's starting ease factor, in thousandths
constexpr int kAnswerGood = 3;
// The kinds of Anki's review log entries.
constexpr int kLearningEntry = 0;
constexpr int kReviewEntry = 1;
constexpr int kRelearningEntry = 2;

enum CardType { kNewCard = 0, kReviewCard = 2 };

// Anki's checksum of a note: the first 32 bits of the SHA-1 of its sort field's plain text.
std::int64_t field_checksum(std::string_view text) {
  sha1_ctx context;
  sha1_init(&context);
  sha1_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  std::array<std::uint8_t, SHA1_DIGEST_SIZE> digest{};
  sha1_digest(&context, digest.size(), digest.data());
  return (std::int64_t{digest[0]} << 24) | (std::int64_t{digest[1]} << 16) |
         (std::int64_t{digest[2]} << 8) | std::int64_t{digest[3]};
}

std::string hex64(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return out;
}

bool reviewed(const HeaderRecord& header) { return header.date_stamp > kEarliestDateStamp; }

Json deck_json(std::int64_t id, std::string_view name, std::int64_t now) {
  return {{"id", id},
          {"mod", now},
          {"name", name},
          {"usn", 0},
          {"lrnToday", {0, 0}},
          {"revToday", {0, 0}},
          {"newToday", {0, 0}},
          {"timeToday", {0, 0}},
          {"collapsed", false},
          {"browserCollapsed", false},
          {"desc", ""},
          {"dyn", 0},
          {"conf", kDeckConfigId},
          {"extendNew", 0},
          {"extendRev", 0}};
}

Json field_json(std::string_view name, int ord) {
  return {{"name", name},    {"ord", ord}, {"sticky", false},       {"rtl", false},
          {"font", "Arial"}, {"size", 20}, {"media", Json::array()}};
}

Json notetype_json(std::int64_t deck_id, std::int64_t now) {
  Json fields = Json::array();
  int ord = 0;
  for (const std::string_view name : {kEnglishField, kJapaneseField, kNoteField, kCardDataField}) {
    fields.push_back(field_json(name, ord++));
  }
  // The English asked; the Japanese and the note answered. A card without English asks its
  // Japanese, so that Anki never takes it for an empty card.
  const std::string question = "{{English}}{{^English}}{{Japanese}}{{/English}}";
  const std::string answer =
      "{{FrontSide}}\n\n<hr id=answer>\n\n<div class=japanese>{{Japanese}}</div>\n"
      "{{#Note}}<div class=note>{{Note}}</div>{{/Note}}";
  const Json templates = Json::array({{{"name", "English to Japanese"},
                                       {"ord", 0},
                                       {"qfmt", question},
                                       {"afmt", answer},
                                       {"bqfmt", ""},
                                       {"bafmt", ""},
                                       {"did", nullptr},
                                       {"bfont", ""},
                                       {"bsize", 0}}});
  return {{"id", kNotetypeId},
          {"name", "vantro"},
          {"type", 0},
          {"mod", now},
          {"usn", 0},
          {"sortf", 0},
          {"did", deck_id},
          {"tmpls", templates},
          {"flds", fields},
          {"css",
           ".card {\n  font-family: sans-serif;\n  font-size: 28px;\n  text-align: center;\n}\n"
           ".note {\n  font-size: 20px;\n  color: gray;\n}\n"},
          {"latexPre", ""},
          {"latexPost", ""},
          {"latexsvg", false},
          {"req", Json::array({Json::array({0, "any", Json::array({0, 1})})})},
          {"tags", Json::array()},
          {"vers", Json::array()}};
}

Json deck_config_json(std::int64_t now) {
  return {
      {"id", kDeckConfigId},
      {"mod", now},
      {"name", "Default"},
      {"usn", 0},
      {"maxTaken", 60},
      {"autoplay", true},
      {"timer", 0},
      {"replayq", true},
      {"dyn", false},
      {"new",
       {{"bury", false},
        {"delays", {1.0, 10.0}},
        {"initialFactor", kEase},
        {"ints", {1, 4, 0}},
        {"order", 1},
        {"perDay", 20}}},
      {"rev",
       {{"bury", false},
        {"ease4", 1.3},
        {"ivlFct", 1.0},
        {"maxIvl", 36500},
        {"perDay", 200},
        {"hardFactor", 1.2}}},
      {"lapse",
       {{"delays", {10.0}}, {"leechAction", 1}, {"leechFails", 8}, {"minInt", 1}, {"mult", 0.0}}}};
}

// A name that is no UTF-8 text gets U+FFFD where its bytes are wrong rather than no package.
std::string json_text(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Anki keeps a note's tags between spaces.
std::string tags_of(const HeaderRecord& header) { return " " + card_tags(header) + " "; }

int entry_kind(ReviewKind kind) {
  switch (kind) {
    case ReviewKind::learning:
      return kLearningEntry;
    case ReviewKind::review:
      return kReviewEntry;
    case ReviewKind::relearning:
      return kRelearningEntry;
  }
  return kReviewEntry;
}

// The guid of a card's note: from the deck's identity and the card's in the log when it has
// one, else from its texts (the same texts once more in the deck counted apart).
class NoteGuids {
 public:
  explicit NoteGuids(const DeckLog* log) : log_(log) {}
  std::string of(std::size_t line, const TextRecord& text) {
    if (log_ != nullptr && line < log_->identities.size() && log_->identities[line]) {
      const std::string card = "\x1f" + std::to_string(*log_->identities[line]);
      return hex64(fnv1a(card, fnv1a(log_->deck)));
    }
    std::uint64_t identity = fnv1a(item_text(text.item1));
    identity = fnv1a(std::string_view("\x1f"), fnv1a(item_text(text.item2), identity));
    identity = fnv1a(item_text(text.item3), identity);
    const int repeat = seen_[identity]++;
    return hex64(fnv1a(std::to_string(repeat), identity));
  }

 private:
  const DeckLog* log_;
  std::map<std::uint64_t, int> seen_;  // how often each card's text came before
};

// Rows of Anki's review log, each id (its millisecond) its own.
class ReviewRows {
 public:
  explicit ReviewRows(sqlite::Database& db)
      : row_(db,
             "INSERT INTO revlog (id, cid, usn, ease, ivl, lastIvl, factor, time, type) "
             "VALUES (:id, :cid, 0, :ease, :ivl, :lastIvl, :factor, :time, :type)") {}
  void add(std::int64_t id, std::int64_t card, int ease, int interval, int last_interval,
           std::int64_t milliseconds, int kind) {
    while (!used_.insert(id).second) ++id;
    row_.bind(":id", id)
        .bind(":cid", card)
        .bind(":ease", ease)
        .bind(":ivl", interval)
        .bind(":lastIvl", last_interval)
        .bind(":factor", kEase)
        .bind(":time", milliseconds)
        .bind(":type", kind)
        .run();
  }

 private:
  sqlite::Statement row_;
  std::set<std::int64_t> used_;
};

// The deck's logged answers by the card's line: each answer's index, its millisecond and kind.
struct CardAnswers {
  std::vector<std::vector<std::size_t>> of_line;
  std::vector<std::int64_t> milliseconds;
  std::vector<ReviewKind> kinds;
};

CardAnswers card_answers(const DeckLog* log, std::size_t count) {
  CardAnswers out;
  out.of_line.resize(count);
  if (log == nullptr) return out;
  out.milliseconds = answer_milliseconds(log->answers);
  out.kinds = review_kinds(log->answers);
  for (std::size_t k = 0; k < log->answers.size(); ++k) {
    const std::optional<std::size_t> line = log->answers[k].index;
    if (line && *line < count) out.of_line[*line].push_back(k);
  }
  return out;
}

// The interval in Anki of a level a card had; none before its first review.
int interval_before(const CardHistory& before) {
  return before.date_stamp > kEarliestDateStamp ? interval_of_level(before.level) : 0;
}

// A card's note: its items as the HTML of its fields, and the hidden field of its line.
void insert_note(sqlite::Statement& row, std::int64_t id, const std::string& guid, std::int64_t now,
                 const HeaderRecord& header, const TextRecord& text) {
  const std::string english = item_field(item_text(text.item3));
  const std::string fields = english + '\x1f' + item_field(item_text(text.item2)) + '\x1f' +
                             item_field(item_text(text.item1)) + '\x1f' + card_data(header, text);
  const std::string sort_text = field_text(english);
  row.bind(":id", id)
      .bind(":guid", guid)
      .bind(":mid", kNotetypeId)
      .bind(":mod", now)
      .bind(":tags", tags_of(header))
      .bind(":flds", fields)
      .bind(":sfld", sort_text)
      .bind(":csum", field_checksum(sort_text))
      .run();
}

// The entries of Anki's review log for the card of line `line` (note and card `id`): each
// logged answer, or without any its last review only.
void add_reviews(ReviewRows& rows, const CardAnswers& answers, const DeckLog* log, std::size_t line,
                 std::int64_t id, const HeaderRecord& header) {
  for (const std::size_t k : answers.of_line[line]) {
    const LoggedAnswer& answer = log->answers[k];
    const std::int64_t shown = answer.seconds < 0 ? 0 : std::int64_t{answer.seconds} * 1000;
    rows.add(answers.milliseconds[k], id, static_cast<int>(answer_rating(answer)),
             interval_of_level(answer.after.level), interval_before(answer.before), shown,
             entry_kind(answers.kinds[k]));
  }
  if (!answers.of_line[line].empty()) return;
  // Its id is its millisecond: within the hour the deck keeps, one for each card.
  const int interval = interval_of_level(header.level);
  const int last_interval = header.level > 1 ? interval_of_level(header.level - 1) : 0;
  rows.add(calendar_time_of(header.date_stamp) * 1000 + static_cast<std::int64_t>(line), id,
           kAnswerGood, interval, last_interval, 0, kReviewEntry);
}

// The collection's one row: its days, its configuration, note type, decks and tags.
void insert_collection_row(sqlite::Database& db, const CollectionDays& days, std::int64_t now,
                           std::int64_t deck_id, std::string_view deck_name, std::size_t count,
                           const Json& tags) {
  const std::int64_t now_ms = now * 1000;
  const Json config = {{"activeDecks", Json::array({deck_id})},
                       {"curDeck", deck_id},
                       {"curModel", kNotetypeId},
                       {"nextPos", count + 1},
                       {"newSpread", 0},
                       {"collapseTime", 1200},
                       {"timeLim", 0},
                       {"estTimes", true},
                       {"dueCounts", true},
                       {"sortType", "noteFld"},
                       {"sortBackwards", false},
                       {"addToCur", true},
                       {"dayLearnFirst", false},
                       {"schedVer", 2},
                       {"sched2021", true},
                       // Days counted by local dates from crt's, as a collection made today
                       // counts them; without these Anki counts 24-hour steps from crt, and
                       // summer time moves some cards a day.
                       {"rollover", kRolloverHour},
                       {"creationOffset", days.creation_offset},
                       {"localOffset", minutes_west_at(now)}};
  const Json models = {{std::to_string(kNotetypeId), notetype_json(deck_id, now)}};
  const Json decks = {{std::to_string(kDefaultDeckId), deck_json(kDefaultDeckId, "Default", now)},
                      {std::to_string(deck_id), deck_json(deck_id, deck_name, now)}};
  const Json deck_configs = {{std::to_string(kDeckConfigId), deck_config_json(now)}};
  sqlite::Statement col(db,
                        "INSERT INTO col (id, crt, mod, scm, ver, dty, usn, ls, conf, models, "
                        "decks, dconf, tags) VALUES (1, :crt, :mod, :scm, :ver, 0, 0, 0, :conf, "
                        ":models, :decks, :dconf, :tags)");
  col.bind(":crt", days.created)
      .bind(":mod", now_ms)
      .bind(":scm", now_ms)
      .bind(":ver", kSchemaVersion)
      .bind(":conf", json_text(config))
      .bind(":models", json_text(models))
      .bind(":decks", json_text(decks))
      .bind(":dconf", json_text(deck_configs))
      .bind(":tags", json_text(tags))
      .run();
}

}  // namespace

std::string export_package(const HistoryReading& deck, std::string_view deck_name, std::int64_t now,
                           const DeckLog* log) {
  const std::size_t count = deck.headers.size();
  // Day 0 is the day of the earliest review, so that every due day counts forward from it.
  std::int64_t earliest = now;
  for (const HeaderRecord& header : deck.headers) {
    if (reviewed(header)) earliest = std::min(earliest, calendar_time_of(header.date_stamp));
  }
  const CollectionDays days = collection_days_from(earliest);
  const std::int64_t now_ms = now * 1000;
  const std::int64_t deck_id = static_cast<std::int64_t>(fnv1a(deck_name) % (1ULL << 52)) + 2;

  sqlite::Database db = sqlite::Database::empty();
  db.execute(kSchema11);
  db.execute("BEGIN");

  // Every column named, and every value bound by its column's name.
  sqlite::Statement note_row(
      db,
      "INSERT INTO notes (id, guid, mid, mod, usn, tags, flds, sfld, csum, flags, data) "
      "VALUES (:id, :guid, :mid, :mod, 0, :tags, :flds, :sfld, :csum, 0, '')");
  sqlite::Statement card_row(
      db,
      "INSERT INTO cards (id, nid, did, ord, mod, usn, type, queue, due, ivl, factor, reps, "
      "lapses, left, odue, odid, flags, data) VALUES (:id, :nid, :did, 0, :mod, 0, :type, :queue, "
      ":due, :ivl, :factor, :reps, 0, 0, 0, 0, 0, '')");
  ReviewRows review_rows(db);
  NoteGuids guids(log);
  const CardAnswers answers = card_answers(log, count);
  Json tags = Json::object();
  for (std::size_t i = 0; i < count; ++i) {
    const HeaderRecord& header = deck.headers[i];
    const TextRecord& text = deck.texts[i];
    // Ids are milliseconds of creation, each its own, in the deck's order.
    const std::int64_t id =
        now_ms - static_cast<std::int64_t>(count) + static_cast<std::int64_t>(i);
    // The same card exported again gets the same guid, so that Anki updates the note instead
    // of adding it twice.
    insert_note(note_row, id, guids.of(i, text), now, header, text);
    if (header.marker == kMarked) tags[std::string(kMarkedTag)] = 0;
    tags[std::string(kLevelTagPrefix) + std::to_string(header.level)] = 0;

    card_row.bind(":id", id).bind(":nid", id).bind(":did", deck_id).bind(":mod", now);
    if (!reviewed(header)) {
      // New cards are shown in the deck's order.
      card_row.bind(":type", kNewCard)
          .bind(":queue", kNewCard)
          .bind(":due", static_cast<std::int64_t>(i) + 1)
          .bind(":ivl", 0)
          .bind(":factor", 0)
          .bind(":reps", 0)
          .run();
      continue;
    }
    const int interval = interval_of_level(header.level);
    const std::int64_t review_time = calendar_time_of(header.date_stamp);
    card_row.bind(":type", kReviewCard)
        .bind(":queue", kReviewCard)
        .bind(":due", due_day(days, review_time, interval))
        .bind(":ivl", interval)
        .bind(":factor", kEase)
        .bind(":reps", header.review_count)
        .run();
    add_reviews(review_rows, answers, log, i, id, header);
  }

  insert_collection_row(db, days, now, deck_id, deck_name, count, tags);
  db.execute("COMMIT");

  const std::string collection = db.serialize();
  const ZipEntry entries[] = {{"collection.anki2", collection}, {"media", "{}"}};
  return write_zip(entries, now);
}

}  // namespace vantro::deck
