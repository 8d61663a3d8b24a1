#include "card_format/history_line.h"

#include <algorithm>
#include <cstdio>

#include "platform/sjis.h"
#include "records/date_stamp.h"

namespace vantro {

namespace {

constexpr int kFieldCount = 7;

// The index of the next single-byte `wanted` from `at`, stepping over two-byte characters;
// line.size() when there is none.
std::size_t find_single_byte(std::string_view line, std::size_t at, char wanted) {
  while (at < line.size()) {
    if (line[at] == wanted) return at;
    at += is_sjis_lead_byte(line[at]) ? 2 : 1;
  }
  return line.size();
}

bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::uint32_t field_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10U + static_cast<std::uint32_t>(text[i] - '0');
  }
  return negative ? 0U - value : value;
}

ParsedLine parse_history_line(std::string_view line) {
  ParsedLine parsed;
  if (line.find_first_not_of(' ') == std::string_view::npos) return parsed;

  std::array<std::string_view, kFieldCount> field;
  std::size_t at = 0;
  for (int k = 0; k < kFieldCount; ++k) {
    const std::size_t open = find_single_byte(line, at, '[');
    if (open == line.size()) {
      parsed.kind = LineKind::malformed;
      return parsed;
    }
    const std::size_t close = find_single_byte(line, open + 1, ']');
    // Only the last field may run to the end of the line.
    if (close == line.size() && k != kFieldCount - 1) {
      parsed.kind = LineKind::malformed;
      return parsed;
    }
    const std::size_t end = close < line.size() ? close : line.size();
    field[k] = line.substr(open + 1, end - open - 1);
    at = close < line.size() ? close + 1 : line.size();
  }

  HistoryFields& f = parsed.fields;
  const auto marker = static_cast<std::uint8_t>(field_number(field[0]));
  f.marker = marker == kMarked ? kMarked : kNotMarked;
  const auto review_count = static_cast<std::uint16_t>(field_number(field[1]));
  f.review_count = review_count == 0 ? 1 : review_count;
  const auto level = static_cast<std::uint8_t>(field_number(field[2]));
  f.level = (level >= 1 && level <= 6) ? level : 1;
  // Read as a signed 32-bit count, so a negative stamp is raised like any old one.
  const auto stamp = static_cast<std::int32_t>(field_number(field[3]));
  f.date_stamp = stamp < static_cast<std::int32_t>(kEarliestDateStamp)
                     ? kEarliestDateStamp
                     : static_cast<std::uint32_t>(stamp);
  f.item1 = field[4];
  f.item2 = field[5];
  f.item3 = field[6];
  parsed.kind = LineKind::card;
  parsed.loses_text = clipped_length(f.item1, kItem1Limit) < f.item1.size() ||
                      clipped_length(f.item2, kItem2Limit) < f.item2.size() ||
                      clipped_length(f.item3, kItem3Limit) < f.item3.size() ||
                      line.find_first_not_of(' ', at) != std::string_view::npos;
  return parsed;
}

std::size_t clipped_length(std::string_view source, std::size_t limit) {
  std::size_t i = 0;
  while (i < limit && i < source.size() && source[i] != '\0') {
    if (is_sjis_lead_byte(source[i])) {
      if (i + 1 >= limit || i + 1 >= source.size() || source[i + 1] == '\0') break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

bool item_fits_line(std::string_view item, std::size_t limit) {
  if (item.size() > limit) return false;
  for (std::size_t i = 0; i < item.size();) {
    if (is_sjis_lead_byte(item[i])) {
      // A line feed or a CR after a lead byte ends the line as the reader takes it.
      if (i + 1 >= item.size() || item[i + 1] == '\n' || item[i + 1] == '\r') return false;
      i += 2;
    } else {
      if (static_cast<unsigned char>(item[i]) < 0x20 || item[i] == ']') return false;
      ++i;
    }
  }
  return true;
}

void clip_copy(std::string_view source, std::size_t limit, char* destination) {
  const std::size_t length = clipped_length(source, limit);
  source.copy(destination, length);
  destination[length] = '\0';
}

void fill_records(const HistoryFields& fields, std::uint16_t card_number, HeaderRecord& header,
                  TextRecord& text) {
  header.card_number = card_number;
  header.marker = fields.marker;
  header.review_count = fields.review_count;
  header.level = fields.level;
  header.date_stamp = fields.date_stamp;
  clip_copy(fields.item1, text.item1);
  clip_copy(fields.item2, text.item2);
  clip_copy(fields.item3, text.item3);
}

std::string format_history_line(const HeaderRecord& header, const TextRecord& text) {
  char status[64];
  std::snprintf(status, sizeof status, "M[%d]T[%3u]L[%1u]D[%5lu]", header.marker == kMarked ? 1 : 2,
                static_cast<unsigned>(header.review_count), static_cast<unsigned>(header.level),
                static_cast<unsigned long>(header.date_stamp));
  std::string line = status;
  for (std::string_view item :
       {item_text(text.item1), item_text(text.item2), item_text(text.item3)}) {
    line += '[';
    line += item;
    line += ']';
  }
  line += "\r\n";
  return line;
}

}  // namespace vantro
