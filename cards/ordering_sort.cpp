#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cards/ordering.h"
#include "cards/ordering_passes.h"
#include "cards/progress_marks.h"
#include "cards/records.h"
#include "cards/sort_keys.h"
#include "console/text.h"
#include "startup/context.h"

namespace vantro {
namespace {

struct SortOrder {
  std::string_view heading;
  std::uint32_t (*key)(const HeaderRecord&);
  SortDirection direction;
};

// Indexed by selector - 1.
constexpr std::array<SortOrder, 6> kSortOrders = {{
    {"    *---  アクセス履歴時刻の古い順に整序中です。しばらくお待ち下さい。---*\n",
     [](const HeaderRecord& r) -> std::uint32_t { return r.date_stamp; }, SortDirection::ascending},
    {"    *----  アクセス回数の少ない順に整序中です。しばらくお待ち下さい。----*\n",
     [](const HeaderRecord& r) -> std::uint32_t { return r.review_count; },
     SortDirection::ascending},
    {"    *----  記憶したレベルの低い順に整序中です。しばらくお待ち下さい。----*\n",
     [](const HeaderRecord& r) -> std::uint32_t { return r.level; }, SortDirection::ascending},
    {"    *----  マークされたデータを上位移動中です。しばらくお待ち下さい。----*\n",
     [](const HeaderRecord& r) -> std::uint32_t { return r.marker; }, SortDirection::ascending},
    {"    *----  レベル６のデータを最下位移動中です。しばらくお待ち下さい。----*\n",
     [](const HeaderRecord& r) -> std::uint32_t { return r.level < 6 ? 1 : 2; },
     SortDirection::ascending},
    {"    *---   アクセス時刻の新しい順に整序中です。しばらくお待ち下さい。----*\n",
     [](const HeaderRecord& r) -> std::uint32_t { return r.date_stamp; },
     SortDirection::descending},
}};

constexpr int kSortSteps = 14;

}  // namespace

void sort_deck(Context& ctx, int n, int selector) {
  if (selector < 1 || selector > static_cast<int>(kSortOrders.size())) return;
  const SortOrder& order = kSortOrders[static_cast<std::size_t>(selector - 1)];
  n = deck_size(n);
  ctx.console.print(sjis(order.heading));

  ReorderFiles files(ctx);
  ctx.level_counts.fill(0);
  std::vector<std::uint32_t> keys(static_cast<std::size_t>(n));
  HeaderRecord record;
  {
    ProgressMarks marks(ctx.console, n, kSortSteps);
    for (int j = 0; j < n; ++j) {
      files.header().read_record(static_cast<std::uint32_t>(j), record);
      keys[static_cast<std::size_t>(j)] = order.key(record);
      marks.after(j);
      count_level(ctx.level_counts, record.level);
    }
  }
  const std::vector<std::uint16_t> targets = sort_keys(keys, order.direction);
  {
    ProgressMarks marks(ctx.console, n, kSortSteps);
    for (int j = 0; j < n; ++j) {
      files.header().read_record(static_cast<std::uint32_t>(j), record);
      files.scratch().write_record(targets[static_cast<std::size_t>(j)], record);
      marks.after(j);
    }
  }
  files.copy_back(n, "→", kSortSteps);
}

}  // namespace vantro
