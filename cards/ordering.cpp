#include "cards/ordering.h"

#include <cstdint>
#include <span>

#include "cards/ordering_passes.h"
#include "cards/permute.h"
#include "cards/progress_marks.h"
#include "cards/records.h"
#include "console/text.h"
#include "startup/context.h"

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

}  // namespace

void shuffle_deck(Context& ctx, int n) {
  n = deck_size(n);
  ctx.console.print(sjis(kShuffleHeading));
  ctx.random.seed(run_time_seed(ctx.machine.calendar_seconds(), ctx.settings.start_time));
  // The table carries over from the last shuffle, so each shuffle permutes the one before.
  std::span<std::uint16_t> order(ctx.card_order_table.data(), static_cast<std::size_t>(n));
  permute_randomly(order, ctx.random);

  ReorderFiles files(ctx);
  ctx.level_counts.fill(0);
  ProgressMarks marks(ctx.console, n, 20, kArrow);
  HeaderRecord record;
  for (int j = 0; j < n; ++j) {
    files.header().read_record(static_cast<std::uint32_t>(j), record);
    files.scratch().write_record(order[static_cast<std::size_t>(j)], record);
    marks.after(j);
    count_level(ctx.level_counts, record.level);
  }
  files.copy_back(n, kArrow, 20);
}

void restore_registration_order(Context& ctx, int n) {
  n = deck_size(n);
  ctx.console.print(sjis(kRestoreHeading));
  ReorderFiles files(ctx);
  ProgressMarks marks(ctx.console, n, 20, kCircle);
  HeaderRecord record;
  for (int j = 0; j < n; ++j) {
    files.header().read_record(static_cast<std::uint32_t>(j), record);
    files.scratch().write_record(record.card_number, record);
    marks.after(j);
  }
  files.copy_back(n, kCircle, 20);
}

void clear_markers(Context& ctx, int n) {
  n = deck_size(n);
  ctx.console.print(sjis(kClearMarkersHeading));
  RecordFile header = RecordFile::open(ctx, ctx.work_files.header, kHeaderRecordSize, 'w');
  ProgressMarks marks(ctx.console, n, 40, kArrow);
  HeaderRecord record;
  for (int j = 0; j < n; ++j) {
    header.read_record(static_cast<std::uint32_t>(j), record);
    record.marker = kNotMarked;
    header.write_record(static_cast<std::uint32_t>(j), record);
    marks.after(j);
  }
}

}  // namespace vantro
