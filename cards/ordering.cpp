#include "cards/ordering.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "card_format/permute.h"
#include "cards/ordering_passes.h"
#include "console/text.h"
#include "records/records.h"
#include "run/context.h"

namespace vantro {
namespace {

constexpr std::string_view kShuffleHeading =
    "    *-------  データをランダムに整序中です。しばらくお待ち下さい。-------*\n";
constexpr std::string_view kRestoreHeading =
    "    *-------  データ列を登録順に復元中です。しばらくお待ち下さい。-------*\n";
constexpr std::string_view kClearMarkersHeading =
    "    *-----  全データのマーカーを初期化中です。しばらくお待ち下さい。-----*\n";

constexpr std::string_view kArrow = "→";
constexpr std::string_view kCircle = "○";

void print_heading(Context& ctx, std::string_view heading) {
  ctx.console.print(sjis(heading));
  ctx.console.present();
}

}  // namespace

bool shuffle_deck(Context& ctx, int /*n*/) {
  print_heading(ctx, kShuffleHeading);
  std::optional<std::vector<HeaderRecord>> headers = read_for_reordering(ctx);
  if (!headers) return false;
  const int n = static_cast<int>(headers->size());
  ctx.random.seed(run_time_seed(ctx.machine.calendar_seconds(), ctx.settings.start_time));
  // The table carries over from the last shuffle, so each shuffle permutes the one before;
  // it changes only when the deck does.
  CardOrderTable table = ctx.card_order_table;
  std::span<std::uint16_t> order(table.data(), static_cast<std::size_t>(n));
  permute_randomly(order, ctx.random);

  std::vector<HeaderRecord> shuffled(headers->size());
  for (std::size_t j = 0; j < headers->size(); ++j) shuffled[order[j]] = (*headers)[j];
  mark_pass(ctx.console, n, 20, kArrow);
  mark_pass(ctx.console, n, 20, kArrow);
  if (!commit_reordering(ctx, shuffled)) return false;
  ctx.card_order_table = table;
  ctx.level_counts = count_levels(shuffled);
  return true;
}

bool restore_registration_order(Context& ctx, int /*n*/) {
  print_heading(ctx, kRestoreHeading);
  std::optional<std::vector<HeaderRecord>> headers = read_for_reordering(ctx);
  if (!headers) return false;
  const int n = static_cast<int>(headers->size());
  // A record naming a card the deck does not have is left where it stands; the save's check
  // then refuses the deck.
  std::vector<HeaderRecord> restored = *headers;
  for (const HeaderRecord& header : *headers) {
    if (header.card_number < restored.size()) restored[header.card_number] = header;
  }
  mark_pass(ctx.console, n, 20, kCircle);
  mark_pass(ctx.console, n, 20, kCircle);
  return commit_reordering(ctx, restored);
}

bool clear_markers(Context& ctx, int /*n*/) {
  print_heading(ctx, kClearMarkersHeading);
  std::optional<std::vector<HeaderRecord>> headers = read_for_reordering(ctx);
  if (!headers) return false;
  const std::vector<HeaderRecord> before = *headers;
  for (HeaderRecord& header : *headers) header.marker = kNotMarked;
  mark_pass(ctx.console, static_cast<int>(headers->size()), 40, kArrow);
  if (!commit_reordering(ctx, *headers)) return false;
  if (!ctx.review_log.active()) return true;
  // Recorded only: the changes go to the disk with the next answer or the save.
  std::optional<std::int64_t> now;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].marker == kNotMarked) continue;
    CardChange change;
    change.answer = false;
    change.before = before[i];
    change.after = (*headers)[i];
    change.where = "clear-marks";
    if (!now) now = ctx.machine.calendar_seconds();
    change.at = *now;
    ctx.review_log.record(change);
  }
  return true;
}

}  // namespace vantro
