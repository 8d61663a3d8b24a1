#include "deck_tool/table.h"

#include <algorithm>

#include "deck_tool/ascii_text.h"

namespace vantro::deck {

namespace {

// The end of the line that starts at `at` (the index of its CR or LF, or the text's end), and
// where the next line starts.
std::size_t line_end(std::string_view text, std::size_t at, std::size_t& next) {
  std::size_t end = at;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  next = end;
  if (next < text.size()) {
    next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
  }
  return end;
}

// Steps over the line end at `at`, if there is one; true when there was.
bool skip_line_end(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return false;
  if (text[at] == '\r') {
    ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    return true;
  }
  if (text[at] == '\n') {
    ++at;
    return true;
  }
  return false;
}

}  // namespace

TableHeaders read_table_headers(std::string_view text) {
  TableHeaders headers;
  std::size_t at = 0;
  while (at < text.size() && text[at] == '#') {
    std::size_t next = 0;
    const std::string_view line = text.substr(at, line_end(text, at, next) - at);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view key = line.substr(1, colon - 1);
      const std::string_view value = line.substr(colon + 1);
      if (equal_ignoring_case(key, "separator")) headers.separator = std::string(value);
      if (equal_ignoring_case(key, "columns")) headers.columns = std::string(value);
    }
    at = next;
    ++headers.body_line;
  }
  headers.body = at;
  return headers;
}

std::optional<char> separator_named(std::string_view value) {
  struct Name {
    std::string_view name;
    char separator;
  };
  static constexpr Name kNames[] = {
      {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'},
      {"\t", '\t'},  {",", ','},     {";", ';'},         {"|", '|'},
  };
  for (const Name& name : kNames) {
    if (equal_ignoring_case(value, name.name)) return name.separator;
  }
  return std::nullopt;
}

TableReading read_table_rows(std::string_view text, char separator, int first_line) {
  TableReading reading;
  int line = first_line;
  std::size_t at = 0;
  while (at < text.size()) {
    // A line with nothing on it is no row.
    if (skip_line_end(text, at)) {
      ++line;
      continue;
    }
    TableRow row;
    row.line = line;
    for (;;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        const int opened = line;
        ++at;
        for (;;) {
          if (at >= text.size()) {
            reading.error = TableError{opened, "a quoted field has no closing quote"};
            return reading;
          }
          const char c = text[at++];
          if (c == '"') {
            if (at < text.size() && text[at] == '"') {
              field += '"';
              ++at;
              continue;
            }
            break;
          }
          // Line breaks inside quotes belong to the field; only the count of lines moves.
          if (c == '\n' || (c == '\r' && (at >= text.size() || text[at] != '\n'))) ++line;
          field += c;
        }
        if (at < text.size() && text[at] != separator && text[at] != '\n' && text[at] != '\r') {
          reading.error = TableError{line, "text after the closing quote of a field"};
          return reading;
        }
      } else {
        while (at < text.size() && text[at] != separator && text[at] != '\n' && text[at] != '\r') {
          field += text[at++];
        }
      }
      row.fields.push_back(std::move(field));
      if (at < text.size() && text[at] == separator) {
        ++at;
        continue;
      }
      break;
    }
    if (skip_line_end(text, at)) ++line;
    reading.rows.push_back(std::move(row));
  }
  return reading;
}

std::string table_field(std::string_view text, char separator, bool first_in_row) {
  const bool quoted =
      text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
      (first_in_row && text.starts_with('#'));
  if (!quoted) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string table_row(const std::vector<std::string>& fields, char separator,
                      std::string_view line_end_text) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    out += table_field(fields[i], separator, i == 0);
  }
  out += line_end_text;
  return out;
}

}  // namespace vantro::deck
