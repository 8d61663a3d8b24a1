#include "cards/listing_lines.h"

#include <cstdio>
#include <string_view>

#include "console/text.h"

namespace vantro {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Appends a right-aligned decimal, wider when the value needs more digits.
void append_decimal(std::string& line, int value, int width) {
  char buffer[16];
  const int length = std::snprintf(buffer, sizeof buffer, "%*d", width, value);
  line.append(buffer, static_cast<std::size_t>(length));
}

// Appends a left-aligned text filled with blanks to `width` bytes.
void append_padded(std::string& line, std::string_view text, std::size_t width) {
  line.append(text);
  if (text.size() < width) line.append(width - text.size(), ' ');
}

std::string_view marker_column(const HeaderRecord& header) {
  return header.marker == kMarked ? "[*" : "[ ";
}

}  // namespace

const std::string& full_listing_card_heading() {
  return sjis(
      "[ 番号][                     項目３                        ][回数][L][学習月日]\r\n");
}

std::string full_listing_card_line(int position, const HeaderRecord& header, const TextRecord& text,
                                   const LocalTime& studied) {
  std::string line(marker_column(header));
  append_decimal(line, position, 4);
  line.append("][ ");
  append_padded(line, item_text(text.item3), 50);
  line.append("][");
  append_decimal(line, header.review_count, 4);
  line.append("][");
  append_decimal(line, header.level, 1);
  // Two-digit years run on past 1999 as 00, 01 ... so the column keeps its width.
  line.append("][");
  append_decimal(line, studied.year % 100, 2);
  line.append("/");
  append_decimal(line, studied.month, 2);
  line.append("/");
  append_decimal(line, studied.day, 2);
  line.append("]").append(kLineEnd);
  return line;
}

const std::string& full_listing_item_heading() {
  return sjis(
      "[       項目１                            項目２                        ][番号]\r\n");
}

std::string full_listing_item_line(int position, const TextRecord& text) {
  std::string line("[");
  append_padded(line, item_text(text.item1), 31);
  append_padded(line, item_text(text.item2), 40);
  line.append("][");
  append_decimal(line, position, 4);
  line.append("]").append(kLineEnd);
  return line;
}

std::string bilingual_listing_line(int position, const HeaderRecord& header,
                                   const TextRecord& text) {
  std::string line(marker_column(header));
  line.append("  ][");
  append_decimal(line, header.level, 1);
  line.append("][ ");
  append_padded(line, item_text(text.item2), 40);
  line.append("][ ");
  append_padded(line, item_text(text.item3), 50);
  line.append("][");
  append_decimal(line, position, 4);
  line.append("]").append(kLineEnd);
  return line;
}

}  // namespace vantro
