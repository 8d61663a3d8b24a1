// Loads arbitrary bytes as a history file and checks that every card it accepts is saved
// as a line that loads back as the same card.

#include "card_format/history_line.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "card_format/read_line.h"
#include "platform/sjis.h"

namespace {

template <std::size_t N>
void check_item(const std::array<char, N>& item) {
  const std::string_view text = vantro::item_text(item);
  if (text.size() >= N) std::abort();
  // The save's check of a deck accepts every item a load makes.
  if (!vantro::item_fits_line(text, N - 1)) std::abort();
  // No lead byte without its second byte at the end of an item.
  std::size_t i = 0;
  while (i < text.size()) i += vantro::is_sjis_lead_byte(text[i]) ? 2 : 1;
  if (i != text.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string line;
  for (std::size_t at = 0; vantro::read_whole_line(bytes, at, line);) {
    const vantro::ParsedLine parsed = vantro::parse_history_line(line);
    if (parsed.kind != vantro::LineKind::card) continue;
    vantro::HeaderRecord header;
    vantro::TextRecord text;
    vantro::fill_records(parsed.fields, 0, header, text);
    if (header.marker != 1 && header.marker != 2) std::abort();
    if (header.level < 1 || header.level > 6 || header.review_count == 0) std::abort();
    if (header.date_stamp < 8000 || header.date_stamp > 0x7FFFFFFFU) std::abort();
    check_item(text.item1);
    check_item(text.item2);
    check_item(text.item3);
    // A line the load does not warn about keeps every item whole.
    if (!parsed.loses_text && (vantro::item_text(text.item1) != parsed.fields.item1 ||
                               vantro::item_text(text.item2) != parsed.fields.item2 ||
                               vantro::item_text(text.item3) != parsed.fields.item3)) {
      std::abort();
    }

    std::string saved = vantro::format_history_line(header, text);
    std::string reread;
    std::size_t again = 0;
    if (!vantro::read_whole_line(saved, again, reread)) std::abort();
    std::string rest;
    if (vantro::read_whole_line(saved, again, rest)) std::abort();  // one card, one line
    const vantro::ParsedLine back = vantro::parse_history_line(reread);
    if (back.kind != vantro::LineKind::card) std::abort();
    vantro::HeaderRecord header2;
    vantro::TextRecord text2;
    vantro::fill_records(back.fields, 0, header2, text2);
    if (!(header2 == header)) std::abort();
    if (vantro::format_history_line(header2, text2) != saved) std::abort();
  }
  return 0;
}
