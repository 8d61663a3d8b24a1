#include "deck_tool/deck_import.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "card_format/read_line.h"
#include "deck_tool/ascii_text.h"
#include "deck_tool/item_bytes.h"
#include "deck_tool/item_text.h"
#include "deck_tool/review_time.h"
#include "deck_tool/table.h"
#include "platform/utf8.h"
#include "records/date_stamp.h"
#include "records/records.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A separator from the first line: a tab makes TSV, else a comma CSV, else one column of TSV.
char detect_separator(std::string_view body) {
  const std::string_view first = body.substr(0, body.find_first_of("\r\n"));
  if (first.find('\t') != std::string_view::npos) return '\t';
  if (first.find(',') != std::string_view::npos) return ',';
  return '\t';
}

std::optional<unsigned long> whole_number(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> marker_from(std::string_view text) {
  static constexpr std::string_view kMarkedWords[] = {"yes", "y", "true", "1", "x", "*", "marked"};
  static constexpr std::string_view kUnmarkedWords[] = {"", "no", "n", "false", "0", "2"};
  const std::string word = ascii_lowered(trimmed(text));
  for (const std::string_view w : kMarkedWords) {
    if (word == w) return kMarked;
  }
  for (const std::string_view w : kUnmarkedWords) {
    if (word == w) return kNotMarked;
  }
  return std::nullopt;
}

std::size_t limit_of(Column column) {
  switch (column) {
    case Column::english:
      return kItem3Limit;
    case Column::japanese:
      return kItem2Limit;
    default:
      return kItem1Limit;
  }
}

// Why a character is refused, and what --replace would put in its place.
std::string refusal_reason(const CellProblem& problem) {
  switch (problem.kind) {
    case CellProblem::Kind::no_cp932_form:
      return ", which has no Shift-JIS (CP932) form (--replace puts ？ in its place)";
    case CellProblem::Kind::not_shift_jis:
      return ", which is no Shift-JIS character (--replace puts ？ in its place)";
    case CellProblem::Kind::control:
      return problem.character == "\t" || problem.character == "\n" || problem.character == "\r"
                 ? ", which a card cannot hold (--replace puts a space in its place)"
                 : ", which a card cannot hold (--replace puts ？ in its place)";
    case CellProblem::Kind::bracket:
      return ", which ends an item in a deck line (--replace puts ］ in its place)";
  }
  return {};
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class RowReader {
 public:
  RowReader(const ImportOptions& options, bool utf8, ImportResult& result)
      : options_(options), utf8_(utf8), result_(result) {}

  // The card of a row into the two records; false when the row is wrong (its errors listed).
  bool read(const TableRow& row, const std::vector<Column>& columns, HeaderRecord& header,
            TextRecord& text) {
    line_ = row.line;
    const std::size_t errors_before = result_.errors.size();
    for (std::size_t i = columns.size(); i < row.fields.size(); ++i) {
      if (!trimmed(row.fields[i]).empty()) {
        error("the row has " + std::to_string(row.fields.size()) + " fields, more than the " +
              std::to_string(columns.size()) + " columns");
        break;
      }
    }
    header.marker = kNotMarked;
    header.review_count = 1;
    header.level = 1;
    header.date_stamp = kEarliestDateStamp;
    recorded_ = {};
    for (std::size_t i = 0; i < columns.size() && i < row.fields.size(); ++i) {
      if (columns[i] == Column::item_bytes) item_bytes(row.fields[i]);
    }
    std::string items[3];
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string_view field = i < row.fields.size() ? row.fields[i] : std::string_view();
      switch (columns[i]) {
        case Column::english:
          items[2] = item(field, Column::english, recorded_[2]);
          break;
        case Column::japanese:
          items[1] = item(field, Column::japanese, recorded_[1]);
          break;
        case Column::note:
          items[0] = item(field, Column::note, recorded_[0]);
          break;
        case Column::level:
          level(field, header);
          break;
        case Column::reviews:
          reviews(field, header);
          break;
        case Column::last_review:
          last_review(field, header);
          break;
        case Column::marked:
          marked(field, header);
          break;
        case Column::item_bytes:
        case Column::skip:
          break;
      }
    }
    if (result_.errors.size() != errors_before) return false;
    clip_copy(items[0], text.item1);
    clip_copy(items[1], text.item2);
    clip_copy(items[2], text.item3);
    return true;
  }

  void error(std::string text) { result_.errors.push_back({line_, std::move(text)}); }

 private:
  void note(std::string text) { result_.notes.push_back({line_, std::move(text)}); }

  // A Shift-JIS file holds the items' own bytes, so only a UTF-8 one takes those recorded.
  void item_bytes(std::string_view field) {
    const std::optional<RecordedBytes> recorded = read_item_bytes_record(field);
    if (!recorded) {
      error(std::string(column_name(Column::item_bytes)) + " " + quoted(field) +
            " is no record of the items' bytes (such as Japanese=8790ED40)");
      return;
    }
    if (utf8_) recorded_ = *recorded;
  }

  std::string item(std::string_view field, Column column,
                   const std::optional<std::string>& recorded) {
    ItemReading reading = read_item(field, column, utf8_, options_, recorded);
    for (std::string& text : reading.errors) error(std::move(text));
    for (std::string& text : reading.notes) note(std::move(text));
    return std::move(reading.bytes);
  }

  void level(std::string_view field, HeaderRecord& header) {
    const std::string_view text = trimmed(field);
    if (text.empty()) return;
    const std::optional<unsigned long> value = whole_number(text);
    if (!value || *value < 1 || *value > 6) {
      error("level " + quoted(field) + " is not 1 to 6");
      return;
    }
    header.level = static_cast<std::uint8_t>(*value);
  }

  void reviews(std::string_view field, HeaderRecord& header) {
    const std::string_view text = trimmed(field);
    if (text.empty()) return;
    const std::optional<unsigned long> value = whole_number(text);
    if (!value || *value > UINT16_MAX) {
      error("reviews " + quoted(field) + " is not a count from 0 to 65535");
      return;
    }
    // A card never reviewed counts one, as the drill programs read it.
    header.review_count = static_cast<std::uint16_t>(*value == 0 ? 1 : *value);
  }

  void last_review(std::string_view field, HeaderRecord& header) {
    const std::optional<std::uint32_t> stamp = parse_review_time(field);
    if (!stamp) {
      error("last review " + quoted(field) +
            " is no date and time (2025-03-04T15:00+09:00, 2025-03-04 15:00 or 2025-03-04)");
      return;
    }
    header.date_stamp = *stamp;
  }

  void marked(std::string_view field, HeaderRecord& header) {
    const std::optional<std::uint8_t> marker = marker_from(field);
    if (!marker) {
      error("marked " + quoted(field) + " is neither yes nor no");
      return;
    }
    header.marker = *marker;
  }

  const ImportOptions& options_;
  bool utf8_;
  ImportResult& result_;
  int line_ = 0;
  RecordedBytes recorded_;
};

// The columns of the table, and whether its first row names them.
bool table_columns(const TableHeaders& headers, const TableReading& table, char separator,
                   const ImportOptions& options, std::vector<Column>& columns,
                   bool& first_row_is_header, ImportResult& result) {
  first_row_is_header = !table.rows.empty() && is_header_row(table.rows.front().fields);
  if (options.columns) {
    columns = *options.columns;
    return true;
  }
  std::vector<std::string> names;
  int line = 0;
  if (headers.columns) {
    const TableReading named = read_table_rows(*headers.columns, separator);
    if (!named.rows.empty()) names = named.rows.front().fields;
    line = headers.body_line - 1;
    first_row_is_header = false;
  } else if (first_row_is_header) {
    names = table.rows.front().fields;
    line = table.rows.front().line;
  } else {
    for (const Column column : exported_columns()) names.emplace_back(column_name(column));
  }
  ColumnsReading reading = columns_from_names(names);
  if (!reading.error.empty()) {
    result.errors.push_back({line, std::move(reading.error)});
    return false;
  }
  columns = std::move(reading.columns);
  return true;
}

}  // namespace

ItemReading read_item(std::string_view text, Column column, bool utf8, const ImportOptions& options,
                      const std::optional<std::string>& recorded) {
  ItemReading out;
  const std::string_view name = column_name(column);
  ItemConversion converted = utf8 ? cell_to_item(text, recorded, options.replace)
                                  : sjis_to_item(text, options.replace);
  for (const CellProblem& problem : converted.problems) {
    if (options.replace) {
      out.notes.push_back(std::string(name) + ": " + describe(problem) + " replaced");
    } else {
      out.errors.push_back(std::string(name) + " holds " + describe(problem) +
                           refusal_reason(problem));
    }
  }
  const std::size_t limit = limit_of(column);
  if (converted.bytes.size() > limit) {
    const std::size_t size = converted.bytes.size();
    if (options.clip) {
      converted.bytes.resize(clipped_length(converted.bytes, limit));
      out.notes.push_back(std::string(name) + " clipped from " + std::to_string(size) + " to " +
                          std::to_string(converted.bytes.size()) + " bytes");
    } else {
      out.errors.push_back(std::string(name) + " is " + std::to_string(size) +
                           " bytes in Shift-JIS, longer than its field of " +
                           std::to_string(limit) + " (--clip clips it)");
    }
  }
  out.bytes = std::move(converted.bytes);
  return out;
}

bool line_reads_back(const std::string& line, const HeaderRecord& header, const TextRecord& text) {
  std::size_t at = 0;
  std::string physical;
  if (!read_whole_line(line, at, physical) || at != line.size()) return false;
  const ParsedLine parsed = parse_history_line(physical);
  if (parsed.kind != LineKind::card || parsed.loses_text) return false;
  HeaderRecord read_header;
  TextRecord read_text;
  fill_records(parsed.fields, header.card_number, read_header, read_text);
  return read_header == header && item_text(read_text.item1) == item_text(text.item1) &&
         item_text(read_text.item2) == item_text(text.item2) &&
         item_text(read_text.item3) == item_text(text.item3);
}

std::optional<std::string> deck_refusal(std::string_view deck) {
  // The whole file by the load's own rules: a deck of a few odd characters can be Shift-JIS
  // that also reads as well-formed UTF-8, which the drill programs refuse.
  const HistoryReading loaded = read_history(deck, HistoryScan::every_line);
  if (loaded.findings.empty()) return std::nullopt;
  return loaded.findings.front().kind == HistoryFinding::Kind::utf8
             ? "the deck's Shift-JIS text would also read as UTF-8, and the drill programs "
               "would refuse it (a word of kana or kanji makes it plain Shift-JIS)"
             : "the deck would not load as it is written";
}

ImportResult import_deck(std::string_view input, const ImportOptions& options) {
  ImportResult result;
  const bool bom = input.starts_with(kByteOrderMark);
  const bool utf8 = bom || is_utf8_text(input);
  const std::string_view text = bom ? input.substr(kByteOrderMark.size()) : input;

  const TableHeaders headers = read_table_headers(text);
  const std::string_view body = text.substr(headers.body);
  char separator;
  if (options.format) {
    separator = *options.format == Format::tsv ? '\t' : ',';
  } else if (headers.separator) {
    const std::optional<char> named = separator_named(*headers.separator);
    if (!named) {
      result.errors.push_back(
          {0, "#separator:" + *headers.separator + " names no separator this tool reads"});
      return result;
    }
    separator = *named;
  } else {
    separator = detect_separator(body);
  }

  const TableReading table = read_table_rows(body, separator, headers.body_line);
  if (table.error) {
    result.errors.push_back({table.error->line, table.error->message});
    return result;
  }
  std::vector<Column> columns;
  bool skip_first = false;
  if (!table_columns(headers, table, separator, options, columns, skip_first, result)) {
    return result;
  }

  RowReader reader(options, utf8, result);
  std::string deck;
  int cards = 0;
  for (std::size_t r = skip_first ? 1 : 0; r < table.rows.size(); ++r) {
    const TableRow& row = table.rows[r];
    if (std::all_of(row.fields.begin(), row.fields.end(),
                    [](const std::string& f) { return trimmed(f).empty(); })) {
      continue;
    }
    if (cards == kMaxCards) {
      result.errors.push_back({row.line, "card " + std::to_string(kMaxCards + 1) +
                                             ": a deck holds at most " + std::to_string(kMaxCards) +
                                             " cards"});
      break;
    }
    HeaderRecord header;
    header.card_number = static_cast<std::uint16_t>(cards++);
    TextRecord record;
    if (!reader.read(row, columns, header, record)) continue;
    const std::string line = format_history_line(header, record);
    if (!line_reads_back(line, header, record)) {
      reader.error("the card's text holds bytes that a deck line cannot keep");
      continue;
    }
    deck += line;
  }
  if (result.errors.empty() && cards == 0) {
    result.errors.push_back({0, "no cards: the drill programs load no empty deck"});
  }
  if (result.errors.empty()) {
    if (std::optional<std::string> refusal = deck_refusal(deck)) {
      result.errors.push_back({0, std::move(*refusal)});
    }
  }
  if (result.errors.empty()) {
    result.deck = std::move(deck);
    result.cards = cards;
  }
  return result;
}

}  // namespace vantro::deck
