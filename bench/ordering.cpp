// The reorderings and listings on the work files, each beside the same reordering of an
// array of header records in memory (the floor), at 1000 and 5000 cards.

#include "cards/ordering.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "bench/pass_floors.h"
#include "bench/sample_decks.h"
#include "card_format/permute.h"
#include "cards/listing_lines.h"
#include "cards/listings.h"
#include "cards/sort_deck.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "records/records.h"
#include "run/context.h"
#include "tests/support/scenario.h"
#include "tests/support/work_deck.h"

namespace vantro {
namespace {

using bench::Records;
using bench::sample_deck;
using bench::sample_texts;

struct Bench {
  explicit Bench(int n_in)
      : n(n_in), deck(sample_deck(n_in)), ctx(sim, desktop_edition(), folder.path()) {
    test::install_deck(ctx, sample_texts(n), deck);
    reset();
  }
  // Puts the scrambled deck back into the header work file.
  void reset() {
    if (!ctx.work->replace_headers(deck).ok()) std::abort();
    std::iota(ctx.card_order_table.begin(), ctx.card_order_table.end(), std::uint16_t{0});
  }

  int n;
  std::vector<HeaderRecord> deck;
  test::TempDir folder;
  SimMachine sim;
  Context ctx;
};

template <typename Operation>
void on_work_files(benchmark::State& state, Operation operation) {
  Bench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
    operation(bench.ctx, bench.n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Operation>
void in_memory(benchmark::State& state, Operation operation) {
  const auto deck = sample_deck(static_cast<int>(state.range(0)));
  const std::vector<TextRecord> texts = sample_texts(static_cast<int>(deck.size()));
  for (auto _ : state) {
    auto records = deck;
    operation(records, texts);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

using Texts = std::vector<TextRecord>;

// --- On the work files.

void BM_Shuffle(benchmark::State& s) { on_work_files(s, shuffle_deck); }
void BM_Restore(benchmark::State& s) { on_work_files(s, restore_registration_order); }
void BM_ClearMarkers(benchmark::State& s) { on_work_files(s, clear_markers); }
void BM_FullListing(benchmark::State& s) { on_work_files(s, export_full_listing); }
void BM_BilingualListing(benchmark::State& s) { on_work_files(s, export_bilingual_listing); }
void BM_Sort(benchmark::State& s) {
  const int selector = static_cast<int>(s.range(1));
  on_work_files(s, [selector](Context& ctx, int n) { sort_deck(ctx, n, selector); });
}

// --- The floor: the same reordering of an array of header records.

void BM_ShuffleInMemory(benchmark::State& s) {
  std::vector<std::uint16_t> table(static_cast<std::size_t>(s.range(0)));
  std::iota(table.begin(), table.end(), std::uint16_t{0});
  Random random;
  in_memory(s,
            [&](Records& records, const Texts&) { bench::shuffle_floor(records, table, random); });
}
void BM_RestoreInMemory(benchmark::State& s) {
  in_memory(s, [](Records& records, const Texts&) { bench::restore_floor(records); });
}
void BM_ClearMarkersInMemory(benchmark::State& s) {
  in_memory(s, [](Records& records, const Texts&) { bench::clear_markers_floor(records); });
}
void BM_SortInMemory(benchmark::State& s) {
  const int selector = static_cast<int>(s.range(1));
  in_memory(s,
            [selector](Records& records, const Texts&) { bench::sort_floor(records, selector); });
}
void BM_FullListingInMemory(benchmark::State& s) {
  in_memory(s, [](Records& records, const Texts& texts) {
    std::string listing = full_listing_card_heading();
    const LocalTime date{2026, 12, 20};
    for (std::size_t j = 0; j < records.size(); ++j) {
      listing += full_listing_card_line(static_cast<int>(j), records[j],
                                        texts[records[j].card_number], date);
    }
    listing += "\r\n" + full_listing_item_heading();
    for (std::size_t j = 0; j < records.size(); ++j) {
      listing += full_listing_item_line(static_cast<int>(j), texts[records[j].card_number]);
    }
    benchmark::DoNotOptimize(listing.data());
  });
}
void BM_BilingualListingInMemory(benchmark::State& s) {
  in_memory(s, [](Records& records, const Texts& texts) {
    std::string listing;
    for (std::size_t j = 0; j < records.size(); ++j) {
      listing +=
          bilingual_listing_line(static_cast<int>(j), records[j], texts[records[j].card_number]);
    }
    benchmark::DoNotOptimize(listing.data());
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
}
void SortSizes(benchmark::internal::Benchmark* b) {
  for (int selector = 1; selector <= 6; ++selector) {
    b->Args({1000, selector})->Args({5000, selector});
  }
  b->ArgNames({"n", "selector"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Shuffle)->Apply(Sizes);
BENCHMARK(BM_ShuffleInMemory)->Apply(Sizes);
BENCHMARK(BM_Sort)->Apply(SortSizes);
BENCHMARK(BM_SortInMemory)->Apply(SortSizes);
BENCHMARK(BM_Restore)->Apply(Sizes);
BENCHMARK(BM_RestoreInMemory)->Apply(Sizes);
BENCHMARK(BM_ClearMarkers)->Apply(Sizes);
BENCHMARK(BM_ClearMarkersInMemory)->Apply(Sizes);
BENCHMARK(BM_FullListing)->Apply(Sizes);
BENCHMARK(BM_FullListingInMemory)->Apply(Sizes);
BENCHMARK(BM_BilingualListing)->Apply(Sizes);
BENCHMARK(BM_BilingualListingInMemory)->Apply(Sizes);

}  // namespace
}  // namespace vantro

BENCHMARK_MAIN();
