/*
 * Turns delimited text into header settings and rows of fields, and writes fields back out as
 * text. The header pass comes first and yields the offset and line number at which the rows begin;
 * handing both on to the row reader keeps its line numbers counted from the top of the whole text.
 * Where no header settles the separator, a guess is made by running that same row reader over the
 * start of the body with one candidate after another. The writing side quotes what the row reader
 * would otherwise split or skip. No state is kept between calls.
 */
#include "deck_tool/delimited/table.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "deck_tool/model/ascii_text.h"

namespace vantro::deck {

namespace {

// The end of the line that starts at `at` (the index of its CR or LF, or the text's end), and
// where the next line starts.
std::size_t line_end(std::string_view text, std::size_t at, std::size_t& next) {
  std::size_t end = at;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  next = end;
  if (next < text.size()) {
    // CR LF is one line end, so it is stepped over whole; stopping between the two would show the
    // LF as an extra empty line and put the line count off.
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

// A header line without the separators a spreadsheet padded it with (the one it pads with is
// kept in `padding`); a value of one separator character names the separator, and stays.
std::string_view without_padding(std::string_view line, std::optional<char>& padding) {
  const std::size_t colon = line.find(':');
  const std::size_t value = colon == std::string_view::npos ? 0 : colon + 1;
  // At least one character after the colon survives: "#html:true,,," becomes "#html:true", while
  // "#separator:,,,," shrinks only to "#separator:,".
  while (line.size() > value + 1) {
    const char last = line.back();
    if (last != '\t' && last != ',' && last != ';') break;
    padding = last;
    line.remove_suffix(1);
  }
  return line;
}

// A column number of a header, from 1; 0 for none.
int column_number(std::string_view value) {
  const std::string_view digits = trimmed(value);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The number must fill the whole value, so "3x", an empty value and one too large for an int all
  // give 0, the same as no column.
  if (error != std::errc() || end != digits.data() + digits.size() || number < 1) return 0;
  return number;
}

}  // namespace

TableHeaders read_table_headers(std::string_view text) {
  TableHeaders headers;
  std::size_t at = 0;
  // Moves `at` and `body_line` on together, so that at the end they describe the same place in the
  // text.
  const auto next_line = [&](std::string_view& line) {
    std::size_t next = 0;
    line = text.substr(at, line_end(text, at, next) - at);
    line = without_padding(line, headers.padding);
    at = next;
    ++headers.body_line;
  };
  // Looked for only at the very start of the text; further down, a line like this is an ordinary
  // row.
  if (text.starts_with("tags:")) {
    std::string_view line;
    next_line(line);
    headers.tags = std::string(line.substr(5));
  }
  while (at < text.size() && text[at] == '#') {
    std::string_view line;
    next_line(line);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(1, colon - 1));
    // Left untrimmed, because the value may itself be a tab: "#separator:" followed by one.
    const std::string_view value = line.substr(colon + 1);
    if (equal_ignoring_case(key, "separator")) headers.separator = std::string(value);
    if (equal_ignoring_case(key, "columns")) headers.columns = std::string(value);
    if (equal_ignoring_case(key, "tags")) headers.tags = std::string(value);
    if (equal_ignoring_case(key, "html")) {
      // Another value leaves `html` as it was, so unset stays distinct from false.
      if (equal_ignoring_case(trimmed(value), "true")) headers.html = true;
      if (equal_ignoring_case(trimmed(value), "false")) headers.html = false;
    }
    if (equal_ignoring_case(key, "notetype") || equal_ignoring_case(key, "deck")) {
      headers.names_a_note_type = true;
    }
    // When a key is repeated the last line wins, even if its value is no valid number and sets the
    // column back to 0.
    for (const auto& [name, column] : {std::pair{"guid column", &headers.guid_column},
                                       std::pair{"notetype column", &headers.notetype_column},
                                       std::pair{"deck column", &headers.deck_column},
                                       std::pair{"tags column", &headers.tags_column}}) {
      if (equal_ignoring_case(key, name)) *column = column_number(value);
    }
  }
  headers.body = at;
  return headers;
}

char detect_separator(std::string_view body) {
  static constexpr char kCandidates[] = {'\t', ',', ';', '|'};
  // The first rows tell, and a large file is not read four times over.
  constexpr std::size_t kLookedAt = std::size_t{64} * 1024;
  constexpr std::size_t kRowsLookedAt = 50;
  const bool cut = body.size() > kLookedAt;
  const std::string_view start = body.substr(0, kLookedAt);
  for (const char separator : kCandidates) {
    // An error in the reading is not looked at: rows finished before it still count, and a quoted
    // field cut off at the limit is expected.
    TableReading reading = read_table_rows(start, separator);
    // The last row of a cut text may be cut short.
    if (cut && reading.rows.size() > 1) reading.rows.pop_back();
    if (reading.rows.empty()) break;
    // For the rows "a,b;c" and "d;e", tab gives one field and is passed over, comma gives 2 and
    // then 1, and semicolon gives 2 and 2, so semicolon is chosen.
    const std::size_t fields = reading.rows.front().fields.size();
    bool same = fields > 1;
    for (std::size_t r = 1; same && r < reading.rows.size() && r < kRowsLookedAt; ++r) {
      same = reading.rows[r].fields.size() == fields;
    }
    if (same) return separator;
  }
  // The fallback searches the raw line, quotes and all, and goes by the order of the candidates,
  // not by which stands first in the line.
  const std::string_view first = body.substr(0, body.find_first_of("\r\n"));
  for (const char separator : kCandidates) {
    if (first.find(separator) != std::string_view::npos) return separator;
  }
  return '\t';
}

std::optional<char> separator_named(std::string_view value) {
  struct Name {
    std::string_view name;
    char separator;
  };
  // Words and bare characters share one table, so "comma" and "," give the same result.
  static constexpr Name kNames[] = {
      {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'},
      {"\t", '\t'},  {",", ','},     {";", ';'},         {"|", '|'},
  };
  for (const Name& name : kNames) {
    if (equal_ignoring_case(value, name.name)) return name.separator;
  }
  return std::nullopt;
}

TableReading read_table_rows(std::string_view text, char separator, int first_line, int most_rows) {
  TableReading reading;
  int line = first_line;
  std::size_t at = 0;
  // Counts only rows with some text in them. Rows of bare separators are still returned, so `rows`
  // can grow longer than `most_rows`.
  int filled = 0;
  while (at < text.size() && filled < most_rows) {
    // A line with nothing on it is no row, and neither is a comment.
    if (skip_line_end(text, at)) {
      ++line;
      continue;
    }
    // Tested only at the start of a row and before any unquoting, so a first field written as "#1"
    // in quotes is data, not a comment.
    if (text[at] == '#') {
      std::size_t next = 0;
      line_end(text, at, next);
      at = next;
      reading.comments.push_back(line++);
      continue;
    }
    TableRow row;
    // Taken before the fields are read, since line breaks inside quotes move `line` on.
    row.line = line;
    // One field each time round. A separator always promises another field, so "a," gives two, the
    // second empty, even at the end of the text.
    for (;;) {
      std::string field;
      // A quote opens a quoted field only as its first character; in a"b it is plain text.
      if (at < text.size() && text[at] == '"') {
        // Kept for the error: by the time the text runs out, `line` may be far below the quote
        // that was never closed.
        const int opened = line;
        ++at;
        for (;;) {
          if (at >= text.size()) {
            reading.error = refusal(opened, "a quoted field has no closing quote");
            return reading;
          }
          const char c = text[at++];
          if (c == '"') {
            // Two quotes in a row stand for one and the field goes on; a single one closes it.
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
          reading.error = refusal(line, "text after the closing quote of a field");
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
    // The last row may end with the text instead of a line break.
    if (skip_line_end(text, at)) ++line;
    if (std::any_of(row.fields.begin(), row.fields.end(),
                    [](const std::string& f) { return !trimmed(f).empty(); })) {
      ++filled;
    }
    reading.rows.push_back(std::move(row));
  }
  return reading;
}

std::string table_field(std::string_view text, char separator, bool first_in_row) {
  // The "#" case matters only for a row's first field, where read_table_rows would take the whole
  // line for a comment.
  const bool quoted =
      text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
      (first_in_row && text.starts_with('#'));
  if (!quoted) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    // Doubles each quote inside: say "hi" is written as "say ""hi""".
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
  // Added as given, so the caller picks the line end style; with no fields the result is the line
  // end alone.
  out += line_end_text;
  return out;
}

}  // namespace vantro::deck
