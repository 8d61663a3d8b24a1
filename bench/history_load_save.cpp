// Loading and saving a history file of 1000 and 5000 cards on the work files, each beside
// its floor: the same bytes read and written in one piece, with no records in between.

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cards/history_load.h"
#include "cards/history_save.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "records/records.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

void put(const std::filesystem::path& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  if (sync) ::fsync(fd);
  ::close(fd);
}

// A deck as the program writes it: Japanese meanings (CP932) and an English word per card.
std::string sample_history(int n) {
  std::string file;
  for (int c = 0; c < n; ++c) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "M[%d]T[%3d]L[%d]D[%5d][\x96\xbc\x8e\x8c %d][\x8e\xab\x8f\x91\x82\xcc\x88\xd3"
                  "\x96\xa1 %d][vocabulary word %d]\r\n",
                  c % 5 == 0 ? 1 : 2, c % 13 + 1, c % 6 + 1, 300000 + c % 97, c, c, c);
    file += line;
  }
  return file;
}

struct Deck {
  explicit Deck(int n_in) : n(n_in), ctx(sim, desktop_edition(), folder.path()) {
    ctx.deck_files.history = "VANTRO.HST";
    history = sample_history(n);
    put(folder.path() / "VANTRO.HST", history, false);
    if (load_history(ctx) != n) std::abort();
    text_work = test::read_file(folder.path() / "VANTRO1.$$$");
    header_work = test::read_file(folder.path() / "VANTRO2.$$$");
  }
  // A save ends the deck: the next one needs it loaded again.
  void reload() {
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
  for (auto _ : state) benchmark::DoNotOptimize(load_history(deck.ctx));
  per_card(state, n);
}

// The floor of a load: read the history file, write the work files' bytes in one piece each.
void BM_LoadFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Deck deck(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(test::read_file(deck.folder.path() / "VANTRO.HST"));
    put(deck.folder.path() / "VANTRO1.$$$", deck.text_work, false);
    put(deck.folder.path() / "VANTRO2.$$$", deck.header_work, false);
  }
  per_card(state, n);
}

void BM_SaveHistory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Deck deck(n);
  for (auto _ : state) {
    state.PauseTiming();
    deck.reload();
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
    put(deck.folder.path() / "VANTRO.HST", deck.history, true);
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
