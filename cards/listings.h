#pragma once
// The two printable listings of the deck, in the current deck order.

namespace vantro {

struct Context;

// Each writes its listing file of the deck; a file that cannot be written is reported and the
// caller's menu comes back.
void export_full_listing(Context& ctx, int n);
void export_bilingual_listing(Context& ctx, int n);

}  // namespace vantro
