#include "deck_tool/deck_export.h"

#include <string_view>
#include <vector>

#include "deck_tool/columns.h"
#include "deck_tool/item_bytes.h"
#include "deck_tool/item_text.h"
#include "deck_tool/review_time.h"
#include "deck_tool/table.h"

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
    case Column::skip:
      break;
  }
  return {};
}

}  // namespace

std::string export_deck(const HistoryReading& deck, Format format) {
  const char separator = format == Format::tsv ? '\t' : ',';
  const std::string_view line_end = format == Format::tsv ? "\n" : "\r\n";
  std::vector<Column> columns(exported_columns().begin(), exported_columns().end());
  std::vector<std::string> records;
  records.reserve(deck.texts.size());
  bool any_record = false;
  for (const TextRecord& text : deck.texts) {
    records.push_back(item_bytes_record(text));
    any_record = any_record || !records.back().empty();
  }
  if (any_record) columns.push_back(Column::item_bytes);
  std::vector<std::string> names;
  names.reserve(columns.size());
  for (const Column column : columns) names.emplace_back(column_name(column));

  std::string out;
  if (format == Format::tsv) {
    out += "#separator:tab\n#html:false\n#columns:";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += '\t';
      out += names[i];
    }
    out += '\n';
  } else {
    out += table_row(names, separator, line_end);
  }
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < deck.headers.size(); ++i) {
    fields.clear();
    for (const Column column : columns) {
      fields.push_back(cell(deck.headers[i], deck.texts[i], records[i], column));
    }
    out += table_row(fields, separator, line_end);
  }
  return out;
}

}  // namespace vantro::deck
