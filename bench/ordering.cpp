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

// A deck of n cards in a scrambled order with many equal keys, as a user's deck has.
std::vector<HeaderRecord> sample_deck(int n) {
  std::vector<HeaderRecord> deck;
  for (int p = 0; p < n; ++p) {
    const auto c = static_cast<std::uint16_t>((p * 7919) % n);
    deck.push_back(HeaderRecord{
        c, 300000U + static_cast<std::uint32_t>(c % 97), static_cast<std::uint16_t>(c % 13 + 1),
        static_cast<std::uint8_t>(c % 6 + 1), c % 5 == 0 ? kMarked : kNotMarked});
  }
  return deck;
}

TextRecord sample_text(int c) {
  TextRecord text;
  const std::string words[] = {"item one " + std::to_string(c), "item two " + std::to_string(c),
                               "the third item, the English word " + std::to_string(c)};
  std::copy(words[0].begin(), words[0].end(), text.item1.begin());
  std::copy(words[1].begin(), words[1].end(), text.item2.begin());
  std::copy(words[2].begin(), words[2].end(), text.item3.begin());
  return text;
}

struct Bench {
  explicit Bench(int n_in)
      : n(n_in), deck(sample_deck(n_in)), ctx(sim, desktop_edition(), folder.path()) {
    std::vector<TextRecord> texts;
    for (int c = 0; c < n; ++c) texts.push_back(sample_text(c));
    test::install_deck(ctx, texts, deck);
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
  std::vector<TextRecord> texts;
  for (int c = 0; c < static_cast<int>(deck.size()); ++c) texts.push_back(sample_text(c));
  for (auto _ : state) {
    auto records = deck;
    operation(records, texts);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

using Records = std::vector<HeaderRecord>;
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
  in_memory(s, [&](Records& records, const Texts&) {
    permute_randomly(table, random);
    Records moved(records.size());
    for (std::size_t j = 0; j < records.size(); ++j) moved[table[j]] = records[j];
    records.swap(moved);
  });
}
void BM_RestoreInMemory(benchmark::State& s) {
  in_memory(s, [](Records& records, const Texts&) {
    Records moved(records.size());
    for (const auto& r : records) moved[r.card_number] = r;
    records.swap(moved);
  });
}
void BM_ClearMarkersInMemory(benchmark::State& s) {
  in_memory(s, [](Records& records, const Texts&) {
    for (auto& r : records) r.marker = kNotMarked;
  });
}
void BM_SortInMemory(benchmark::State& s) {
  const int selector = static_cast<int>(s.range(1));
  auto key = [selector](const HeaderRecord& r) -> std::uint32_t {
    switch (selector) {
      case 2:
        return r.review_count;
      case 3:
        return r.level;
      case 4:
        return r.marker;
      case 5:
        return r.level < 6 ? 1 : 2;
      default:
        return r.date_stamp;
    }
  };
  in_memory(s, [&](Records& records, const Texts&) {
    std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
      return selector == 6 ? key(a) > key(b) : key(a) < key(b);
    });
  });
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
