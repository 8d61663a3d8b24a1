#include "cards/listings.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "cards/failure_report.h"
#include "cards/listing_lines.h"
#include "cards/progress_marks.h"
#include "console/text.h"
#include "platform/files.h"
#include "records/date_stamp.h"
#include "records/work_files.h"
#include "run/card_tables.h"
#include "run/context.h"

namespace vantro {
namespace {

constexpr std::string_view kFullHeading =
    "    *-------  全項目の定型書式ファイル[ %s ]を生成中です。 -------*\n";
constexpr std::string_view kBilingualHeading =
    "    *------- 対訳型の定型書式ファイル[ %s ]を生成中です。-------*\n";
constexpr std::string_view kCannotWrite = "    【  ファイル %s に書き込めませんでした。 】";

struct Card {
  HeaderRecord header;
  TextRecord text;
};

// The deck in its current order, read through the two work files; a pass with marks.
// Nothing when they could not be read: the user has been told, and no listing is written.
std::optional<std::vector<Card>> read_deck(Context& ctx, int steps) {
  if (!ctx.work) return std::nullopt;
  std::vector<HeaderRecord> headers;
  std::vector<TextRecord> texts;
  for (const FileStatus& status : {ctx.work->read_headers(headers), ctx.work->read_texts(texts)}) {
    if (!status.ok()) {
      report_failure(ctx.console, work_file_failure_lines(status));
      return std::nullopt;
    }
  }
  const int n = static_cast<int>(headers.size());
  std::vector<Card> deck(headers.size());
  ProgressMarks marks(ctx.console, n, steps);
  for (std::size_t j = 0; j < headers.size(); ++j) {
    deck[j].header = headers[j];
    // A record naming no card of the deck lists an empty card rather than another's text.
    if (headers[j].card_number < texts.size()) deck[j].text = texts[headers[j].card_number];
    marks.after(static_cast<int>(j));
  }
  return deck;
}

// Replaces the listing file; the user is told when it cannot be written, so that a stale
// or missing listing is never mistaken for a fresh one.
void write_listing(Context& ctx, const std::string& name, const std::string& bytes) {
  const int error =
      write_file_atomically(ctx.machine.files(), resolve_fixed_name(ctx.current_dir, name), bytes);
  if (file_written(error)) return;
  report_failure(ctx.console, {format_text(sjis(kCannotWrite), name.c_str()), reason_line(error)});
}

}  // namespace

void export_full_listing(Context& ctx, int /*n*/) {
  const std::string& name = ctx.deck_files.full_listing;
  ctx.console.printf(sjis(kFullHeading), name.c_str());
  ctx.console.present();
  const std::optional<std::vector<Card>> read = read_deck(ctx, 20);
  if (!read) return;
  const std::vector<Card>& deck = *read;
  const int n = static_cast<int>(deck.size());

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

void export_bilingual_listing(Context& ctx, int /*n*/) {
  const std::string& name = ctx.deck_files.bilingual_listing;
  ctx.console.printf(sjis(kBilingualHeading), name.c_str());
  ctx.console.present();
  const std::optional<std::vector<Card>> read = read_deck(ctx, 40);
  if (!read) return;
  const std::vector<Card>& deck = *read;
  const int n = static_cast<int>(deck.size());

  std::string listing;
  for (int i = 0; i < n; ++i) {
    const Card& card = deck[static_cast<std::size_t>(i)];
    listing += bilingual_listing_line(i, card.header, card.text);
  }
  write_listing(ctx, name, listing);
}

}  // namespace vantro
