#include "deck_tool/tables/table_cards.h"

#include <algorithm>

#include "deck_tool/delimited/table.h"
#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/html_text.h"
#include "deck_tool/model/item_bytes.h"
#include "deck_tool/tables/anki_notes.h"
#include "deck_tool/tables/table_export.h"

namespace vantro::deck {

namespace {

struct Layout {
  std::vector<Column> columns;
  bool first_row_is_header = false;
};

std::optional<char> table_separator(const TableHeaders& headers, std::string_view body,
                                    const ImportOptions& options, TableCards& out) {
  if (options.format) return *options.format == Format::csv ? ',' : '\t';
  // A spreadsheet that saved the text in another kind kept the old "#separator:" line.
  if (headers.padding) return headers.padding;
  if (headers.separator) {
    const std::optional<char> named = separator_named(trimmed(*headers.separator));
    if (!named) {
      out.error =
          refusal(0, "#separator:" + *headers.separator + " names no separator this tool reads");
    }
    return named;
  }
  return detect_separator(body);
}

std::optional<Layout> table_layout(const TableHeaders& headers, const TableReading& table,
                                   char separator, bool anki, const ImportOptions& options,
                                   TableCards& out) {
  Layout layout;
  layout.first_row_is_header = !table.rows.empty() && is_header_row(table.rows.front().fields);
  if (options.columns) {
    layout.columns = *options.columns;
    return layout;
  }
  std::vector<std::string> names;
  int line = 0;
  if (headers.columns) {
    const TableReading named = read_table_rows(*headers.columns, separator);
    if (!named.rows.empty()) names = named.rows.front().fields;
    line = headers.body_line - 1;
    layout.first_row_is_header = false;
  } else if (anki) {
    std::size_t width = 0;
    for (const TableRow& row : table.rows) width = std::max(width, row.fields.size());
    layout.columns = anki_columns(headers, width);
    layout.first_row_is_header = false;
    return layout;
  } else if (layout.first_row_is_header) {
    names = table.rows.front().fields;
    line = table.rows.front().line;
  } else {
    for (const Column column : exported_columns()) names.emplace_back(column_name(column));
  }
  ColumnsReading reading = columns_from_names(names);
  if (reading.error) {
    out.error = refusal(line, std::move(reading.error->text));
    return std::nullopt;
  }
  layout.columns = std::move(reading.columns);
  // Anki's headers give columns their roles whatever "#columns:" calls them.
  if (anki) {
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
      const auto number = static_cast<int>(i + 1);
      if (number == headers.tags_column) layout.columns[i] = Column::tags;
      if (number == headers.guid_column || number == headers.notetype_column ||
          number == headers.deck_column) {
        layout.columns[i] = Column::skip;
      }
    }
  }
  return layout;
}

// The plain text of a cell that holds HTML, with the record of its bytes taken out of it.
std::string text_of_html(std::string html, CardCells& card) {
  if (std::optional<std::string> record = take_item_bytes_comment(html)) {
    card.item_bytes = std::move(record);
  }
  return html_to_text(html);
}

CardCells card_of(const TableRow& row, const std::vector<Column>& columns, bool html,
                  const TableHeaders& headers, const ImportOptions& options) {
  CardCells card;
  card.line = row.line;
  card.columns = columns.size();
  card.fields = std::min(row.fields.size(), columns.size());
  for (std::size_t i = columns.size(); i < row.fields.size(); ++i) {
    if (!trimmed(row.fields[i]).empty()) card.fields = row.fields.size();
  }
  const bool has_note = std::find(columns.begin(), columns.end(), Column::note) != columns.end();
  if (headers.tags) card.tags = split_tags(*headers.tags);
  for (std::size_t i = 0; i < columns.size() && i < row.fields.size(); ++i) {
    const std::string field(options.formula_guard ? formula_unguarded(row.fields[i])
                                                  : std::string_view(row.fields[i]));
    switch (columns[i]) {
      case Column::english:
        card.english = html ? text_of_html(field, card) : field;
        break;
      case Column::japanese:
        if (html && !has_note) {
          // The back of a note: the Japanese, and after a line break its note.
          const std::vector<std::string> lines = html_lines(field);
          card.japanese = text_of_html(lines.front(), card);
          std::string note;
          for (std::size_t l = 1; l < lines.size(); ++l) {
            const std::string text = text_of_html(lines[l], card);
            if (!note.empty() && !text.empty()) note += ' ';
            note += text;
          }
          card.note = note;
        } else {
          card.japanese = html ? text_of_html(field, card) : field;
        }
        break;
      case Column::note:
        card.note = html ? text_of_html(field, card) : field;
        break;
      case Column::level:
        card.level = field;
        break;
      case Column::reviews:
        card.reviews = field;
        break;
      case Column::last_review:
        card.last_review = field;
        break;
      case Column::marked:
        card.marked = field;
        break;
      case Column::item_bytes:
        card.item_bytes = field;
        break;
      case Column::tags:
        for (std::string& tag : split_tags(field)) card.tags.push_back(std::move(tag));
        break;
      case Column::skip:
        break;
    }
  }
  return card;
}

}  // namespace

TableCards table_cards(std::string_view text, const ImportOptions& options) {
  TableCards out;
  const TableHeaders headers = read_table_headers(text);
  const std::string_view body = text.substr(headers.body);
  const std::optional<char> separator = table_separator(headers, body, options, out);
  if (!separator) return out;
  const TableReading table = read_table_rows(body, *separator, headers.body_line);
  if (table.error) {
    out.error = table.error;
    return out;
  }
  // Anki's notes with none of its columns still say whether they are HTML, and name no
  // columns, where an export of this tool names them.
  const bool plain_anki_notes = headers.html && !headers.columns && !table.rows.empty() &&
                                !is_header_row(table.rows.front().fields);
  const bool anki = options.source == Source::anki || names_anki_notes(headers) || plain_anki_notes;
  const std::optional<Layout> layout = table_layout(headers, table, *separator, anki, options, out);
  if (!layout) return out;
  const bool html = headers.html.value_or(anki);
  out.comments = table.comments;
  for (std::size_t r = layout->first_row_is_header ? 1 : 0; r < table.rows.size(); ++r) {
    const TableRow& row = table.rows[r];
    if (std::all_of(row.fields.begin(), row.fields.end(),
                    [](const std::string& f) { return trimmed(f).empty(); })) {
      continue;
    }
    out.cards.push_back(card_of(row, layout->columns, html, headers, options));
  }
  return out;
}

}  // namespace vantro::deck
