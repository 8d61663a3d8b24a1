#include "deck_tool/tables/table_export.h"

#include <string_view>
#include <vector>

#include "deck_tool/delimited/table.h"
#include "deck_tool/model/columns.h"
#include "deck_tool/model/item_bytes.h"
#include "deck_tool/model/item_text.h"
#include "deck_tool/model/review_time.h"

namespace vantro::deck {

namespace {

std::string cell(const HeaderRecord& header, const TextRecord& text, const std::string& record,
                 Column column) {
  switch (column) {
    case Column::english:
      return item_to_utf8(item_text(text.item3));
    case Column::japanese:
      return item_to_utf8(item_text(text.item2));
    case Column::note:
      return item_to_utf8(item_text(text.item1));
    case Column::level:
      return std::to_string(header.level);
    case Column::reviews:
      return std::to_string(header.review_count);
    case Column::last_review:
      return format_review_time(header.date_stamp);
    case Column::marked:
      return header.marker == kMarked ? "yes" : "no";
    case Column::item_bytes:
      return record;
    case Column::tags:
    case Column::skip:
      break;
  }
  return {};
}

// What spreadsheets take for the start of a formula.
bool is_formula_start(char c) { return c == '=' || c == '+' || c == '-' || c == '@'; }

// A cell the guard has written: "'" before a formula's start or before another "'".
bool is_guarded_start(std::string_view cell) {
  return cell.size() > 1 && cell[0] == '\'' && (is_formula_start(cell[1]) || cell[1] == '\'');
}

}  // namespace

std::vector<std::vector<std::string>> deck_table(const HistoryReading& deck) {
  std::vector<Column> columns(exported_columns().begin(), exported_columns().end());
  std::vector<std::string> records;
  records.reserve(deck.texts.size());
  bool any_record = false;
  for (const TextRecord& text : deck.texts) {
    records.push_back(item_bytes_record(text));
    any_record = any_record || !records.back().empty();
  }
  if (any_record) columns.push_back(Column::item_bytes);
  std::vector<std::vector<std::string>> table;
  table.reserve(deck.headers.size() + 1);
  std::vector<std::string>& names = table.emplace_back();
  for (const Column column : columns) names.emplace_back(column_name(column));
  for (std::size_t i = 0; i < deck.headers.size(); ++i) {
    std::vector<std::string>& row = table.emplace_back();
    row.reserve(columns.size());
    for (const Column column : columns) {
      row.push_back(cell(deck.headers[i], deck.texts[i], records[i], column));
    }
  }
  return table;
}

std::string export_deck(const HistoryReading& deck, Format format, bool formula_guard) {
  const char separator = format == Format::tsv ? '\t' : ',';
  const std::string_view line_end = format == Format::tsv ? "\n" : "\r\n";
  std::vector<std::vector<std::string>> table = deck_table(deck);
  std::string out;
  if (format == Format::tsv) {
    out += "#separator:tab\n#html:false\n#columns:";
    for (std::size_t i = 0; i < table.front().size(); ++i) {
      if (i > 0) out += '\t';
      out += table.front()[i];
    }
    out += '\n';
  } else {
    out += table_row(table.front(), separator, line_end);
  }
  for (std::size_t r = 1; r < table.size(); ++r) {
    if (formula_guard) {
      for (std::string& field : table[r]) field = formula_guarded(field);
    }
    out += table_row(table[r], separator, line_end);
  }
  return out;
}

std::string formula_guarded(std::string_view cell) {
  return is_guarded_start(cell) || (cell.size() > 0 && is_formula_start(cell[0]))
             ? "'" + std::string(cell)
             : std::string(cell);
}

std::string_view formula_unguarded(std::string_view cell) {
  return is_guarded_start(cell) ? cell.substr(1) : cell;
}

}  // namespace vantro::deck
