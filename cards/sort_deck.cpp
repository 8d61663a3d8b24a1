#include "cards/sort_deck.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "card_format/sort_keys.h"
#include "cards/ordering_passes.h"
#include "console/text.h"
#include "records/records.h"
#include "run/context.h"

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

bool sort_deck(Context& ctx, int /*n*/, int selector) {
  if (selector < 1 || selector > static_cast<int>(kSortOrders.size())) return false;
  const SortOrder& order = kSortOrders[static_cast<std::size_t>(selector - 1)];
  ctx.console.print(sjis(order.heading));
  ctx.console.present();

  const std::optional<std::vector<HeaderRecord>> headers = read_for_reordering(ctx);
  if (!headers) return false;
  const int n = static_cast<int>(headers->size());
  std::vector<std::uint32_t> keys(headers->size());
  for (std::size_t j = 0; j < keys.size(); ++j) keys[j] = order.key((*headers)[j]);
  mark_pass(ctx.console, n, kSortSteps);

  const std::vector<std::uint16_t> targets = sort_keys(keys, order.direction);
  std::vector<HeaderRecord> sorted(headers->size());
  for (std::size_t j = 0; j < headers->size(); ++j) sorted[targets[j]] = (*headers)[j];
  mark_pass(ctx.console, n, kSortSteps);
  mark_pass(ctx.console, n, kSortSteps);
  if (!commit_reordering(ctx, sorted)) return false;
  ctx.level_counts = count_levels(sorted);
  return true;
}

}  // namespace vantro
