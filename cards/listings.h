#pragma once
// The two printable listings of the deck, in the current deck order.

#include <string>

#include "platform/machine.h"
#include "records/records.h"

namespace vantro {

struct Context;

// Each writes its listing file of the deck; a file that cannot be written is reported and the
// caller's menu comes back.
void export_full_listing(Context& ctx, int n);
void export_bilingual_listing(Context& ctx, int n);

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
