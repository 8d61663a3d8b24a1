#include "cards/listings.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "cards/card_store.h"
#include "cards/confirm_prompt.h"
#include "cards/date_stamp.h"
#include "cards/progress_marks.h"
#include "cards/record_file.h"
#include "console/text.h"
#include "platform/files.h"
#include "startup/context.h"

namespace vantro {
namespace {

constexpr std::string_view kFullHeading =
    "    *-------  全項目の定型書式ファイル[ %s ]を生成中です。 -------*\n";
constexpr std::string_view kBilingualHeading =
    "    *------- 対訳型の定型書式ファイル[ %s ]を生成中です。-------*\n";
constexpr std::string_view kCannotWrite = "    【  ファイル %s に書き込めませんでした：%s  】\n";

struct Card {
  HeaderRecord header;
  TextRecord text;
};

// The deck in its current order, read through the two work files; a pass with marks.
std::vector<Card> read_deck(Context& ctx, int n, int steps) {
  RecordFile text_file = RecordFile::open(ctx, ctx.work_files.text, kTextRecordSize, 'r');
  RecordFile header_file = RecordFile::open(ctx, ctx.work_files.header, kHeaderRecordSize, 'r');
  std::vector<Card> deck(static_cast<std::size_t>(n));
  ProgressMarks marks(ctx.console, n, steps);
  for (int j = 0; j < n; ++j) {
    Card& card = deck[static_cast<std::size_t>(j)];
    header_file.read_record(static_cast<std::uint32_t>(j), card.header);
    text_file.read_record(card.header.card_number, card.text);
    marks.after(j);
  }
  return deck;
}

// Replaces the listing file; the user is told when it cannot be written, so that a stale
// or missing listing is never mistaken for a fresh one.
void write_listing(Context& ctx, const std::string& name, const std::string& bytes) {
  const std::string reason =
      write_file_atomically(resolve_fixed_name(ctx.current_dir, name), bytes);
  if (reason.empty()) return;
  ctx.console.print("\n");
  ctx.console.clear_to_eol();
  ctx.console.printf(sjis(kCannotWrite), name.c_str(), reason.c_str());
  ctx.console.clear_to_eol();
  ctx.console.print(sjis(kConfirmPrompt));
  ctx.console.get_key();
}

}  // namespace

void export_full_listing(Context& ctx, int n) {
  n = std::clamp(n, 0, kMaxCards);
  const std::string& name = ctx.deck_files.full_listing;
  ctx.console.printf(sjis(kFullHeading), name.c_str());
  const std::vector<Card> deck = read_deck(ctx, n, 20);

  std::string listing = full_listing_card_heading();
  for (int j = 0; j < n; ++j) {
    const Card& card = deck[static_cast<std::size_t>(j)];
    const LocalTime studied = ctx.machine.local_time(calendar_time_of(card.header.date_stamp));
    listing += full_listing_card_line(j, card.header, card.text, studied);
  }
  listing += "\r\n";
  listing += full_listing_item_heading();
  ProgressMarks marks(ctx.console, n, 20);
  for (int j = 0; j < n; ++j) {
    listing += full_listing_item_line(j, deck[static_cast<std::size_t>(j)].text);
    marks.after(j);
  }
  write_listing(ctx, name, listing);
}

void export_bilingual_listing(Context& ctx, int n) {
  n = std::clamp(n, 0, kMaxCards);
  const std::string& name = ctx.deck_files.bilingual_listing;
  ctx.console.printf(sjis(kBilingualHeading), name.c_str());
  const std::vector<Card> deck = read_deck(ctx, n, 40);

  std::string listing;
  for (int i = 0; i < n; ++i) {
    const Card& card = deck[static_cast<std::size_t>(i)];
    listing += bilingual_listing_line(i, card.header, card.text);
  }
  write_listing(ctx, name, listing);
}

}  // namespace vantro
