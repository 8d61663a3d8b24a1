#pragma once
// The two printable listings of the deck, in the current deck order.

namespace vantro {

struct Context;

void export_full_listing(Context& ctx, int n);
void export_bilingual_listing(Context& ctx, int n);

}  // namespace vantro
