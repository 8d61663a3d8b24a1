// Loading and saving a history file of 1000 and 5000 cards on the work files, each beside
// its floor: the same bytes read and written in one piece, with no records in between.

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/pass_floors.h"
#include "bench/sample_decks.h"
#include "cards/history_load.h"
#include "cards/history_save.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "records/records.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using bench::put_file;
using bench::sample_history;

struct Deck {
  explicit Deck(int n_in) : n(n_in), ctx(sim, desktop_edition(), folder.path()) {
    ctx.deck_files.history = "VANTRO.HST";
    history = sample_history(n);
    put_file(folder.path() / "VANTRO.HST", history, false);
    load();
    text_work = test::read_file(folder.path() / "VANTRO1.$$$");
    header_work = test::read_file(folder.path() / "VANTRO2.$$$");
  }
  // The deck loaded again, its file let go first as the program does when it leaves a deck (a
  // save ends the deck, and a copy holding the file's lock would find it in use).
  void load() {
    ctx.history_lock.reset();
    if (load_history(ctx) != n) std::abort();
  }

  int n;
  test::TempDir folder;
  SimMachine sim;
  Context ctx;
  std::string history, text_work, header_work;
};

void per_card(benchmark::State& state, int n) {
  state.counters["per_card"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadHistory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Deck deck(n);
  for (auto _ : state) deck.load();
  per_card(state, n);
}

// The floor of a load: read the history file, write the work files' bytes in one piece each.
void BM_LoadFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Deck deck(n);
  for (auto _ : state) {
    bench::load_floor(deck.folder.path() / "VANTRO.HST", deck.folder.path(), deck.text_work,
                      deck.header_work);
  }
  per_card(state, n);
}

void BM_SaveHistory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Deck deck(n);
  for (auto _ : state) {
    state.PauseTiming();
    deck.load();
    state.ResumeTiming();
    if (save_history(deck.ctx, n) != SaveOutcome::saved) std::abort();
  }
  if (test::read_file(deck.folder.path() / "VANTRO.HST") != deck.history) std::abort();
  per_card(state, n);
}

// The floor of a save: read the work files, write and sync the history file's bytes.
void BM_SaveFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Deck deck(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(test::read_file(deck.folder.path() / "VANTRO1.$$$"));
    benchmark::DoNotOptimize(test::read_file(deck.folder.path() / "VANTRO2.$$$"));
    put_file(deck.folder.path() / "VANTRO.HST", deck.history, true);
  }
  per_card(state, n);
}

BENCHMARK(BM_LoadHistory)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFloor)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveHistory)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveFloor)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vantro

BENCHMARK_MAIN();
