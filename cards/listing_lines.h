#pragma once
// The lines of the two printable listings, one card at a time.

#include <string>

#include "platform/machine.h"
#include "records/records.h"

namespace vantro {

// The lines of the listings, CP932 bytes ended by CR LF. `position` is the deck position
// and `studied` the local time of the card's date stamp.
const std::string& full_listing_card_heading();
std::string full_listing_card_line(int position, const HeaderRecord& header, const TextRecord& text,
                                   const LocalTime& studied);
const std::string& full_listing_item_heading();
std::string full_listing_item_line(int position, const TextRecord& text);
std::string bilingual_listing_line(int position, const HeaderRecord& header,
                                   const TextRecord& text);

}  // namespace vantro
