#pragma once
// One line of a history file: the seven bracketed fields of a card, read and written.
// M[marker]T[review count]L[level]D[date stamp][item 1][item 2][item 3]

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/records.h"

namespace vantro {

inline constexpr std::size_t kItem1Limit = 30;
inline constexpr std::size_t kItem2Limit = 40;
inline constexpr std::size_t kItem3Limit = 50;

// The fields of a card line, the status fields already corrected; the items are views
// into the line, not yet clipped.
struct HistoryFields {
  std::uint8_t marker = kNotMarked;
  std::uint16_t review_count = 1;
  std::uint8_t level = 1;
  std::uint32_t date_stamp = 8000;
  std::string_view item1;
  std::string_view item2;
  std::string_view item3;
};

enum class LineKind {
  blank,      // nothing but spaces: skipped
  card,       // seven fields found
  malformed,  // not blank, and fewer than seven fields
};

struct ParsedLine {
  LineKind kind = LineKind::blank;
  HistoryFields fields;
  // A card whose line holds text the format cannot keep: an item longer than its field, or
  // more than spaces after the seventh "]" (a second card on the same line, say).
  bool loses_text = false;
};

// Finds the seven fields (stepping over two-byte characters, so their second byte never
// opens or closes a field) and reads the four numbers. The last field may lack its "]".
ParsedLine parse_history_line(std::string_view line);

// The number in a status field as the C library's conversion reads it (blanks, a sign,
// digits up to the first non-digit), wrapped to 32 bits.
std::uint32_t field_number(std::string_view text);

// Copies at most `limit` bytes of `source` (up to a NUL, if any) and a terminator into
// destination, which holds limit + 1 bytes. A two-byte character is copied whole or not
// at all, so a lead byte whose second byte would not fit, or is missing, is left out.
void clip_copy(std::string_view source, std::size_t limit, char* destination);
// How many bytes of `source` clip_copy keeps.
std::size_t clipped_length(std::string_view source, std::size_t limit);

template <std::size_t N>
void clip_copy(std::string_view source, std::array<char, N>& destination) {
  destination.fill('\0');
  clip_copy(source, N - 1, destination.data());
}

// True when `item` comes back unchanged from a history file it is saved in: at most `limit`
// bytes, and neither a byte that ends a field or a line or is dropped (a single-byte "]" or
// control byte), nor a lead byte without its second byte (or with a line end, LF or CR, for
// one).
bool item_fits_line(std::string_view item, std::size_t limit);

// The two records of card `card_number` from its fields, the items clipped to their limits.
void fill_records(const HistoryFields& fields, std::uint16_t card_number, HeaderRecord& header,
                  TextRecord& text);

// The line a card is saved as, with its CR LF.
std::string format_history_line(const HeaderRecord& header, const TextRecord& text);

}  // namespace vantro
