// What the built program costs while it waits, on a real terminal and a real clock: its share
// of a core while a screen waits for a key or the drill polls the clock, how often it wakes
// while notices wait, and what a spoken word costs. Each is one window of seconds; the figures
// are the counters.
//
//   build/bench/bench_terminal_waits

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/proc_counters.h"
#include "tests/apps/program_screens.h"
#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::deck_folder;
using test::kTitleMark;
using test::PtyProgram;

using bench::cpu_seconds_of;
using bench::wake_ups_of;

// Reads the program's output for `ms` milliseconds and reports the share of one core it took.
void measure_cpu(benchmark::State& state, PtyProgram& program, int ms) {
  const double before = cpu_seconds_of(program.pid());
  program.pump_for(ms);
  const double window = cpu_seconds_of(program.pid()) - before;
  state.SetIterationTime(ms / 1000.0);
  state.counters["cpu_percent"] = window / (ms / 1000.0) * 100;
}

// The share of one core the program takes while the title screen waits for a key.
void BM_CpuWhileWaitingForAKey(benchmark::State& state) {
  const int ms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    test::TempDir dir;
    PtyProgram program(VANTRO_BINARY, dir.path());
    if (!program.wait_for(kTitleMark)) {
      state.SkipWithError("the title screen did not show");
      break;
    }
    measure_cpu(state, program, ms);
    program.type("\033");
    program.wait_end();
  }
}
BENCHMARK(BM_CpuWhileWaitingForAKey)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// How often the program wakes while three notices wait their second or two: the drive question
// says so for each key of a drive that does not exist, then waits for a key in one sleep.
void BM_WakeUpsWhileNoticesWait(benchmark::State& state) {
  const int ms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    test::TempDir dir;
    deck_folder(dir, "");
    PtyProgram program(VANTRO_BINARY, dir.path());
    if (!program.answer(kTitleMark, "\r") || !program.wait_for("作業用ファイルのドライブ") ||
        !program.wait_idle()) {
      state.SkipWithError("the drive question did not show");
      break;
    }
    const long before = wake_ups_of(program.pid());
    program.type("bbb");
    program.pump_for(ms);
    const long wake_ups = wake_ups_of(program.pid()) - before;
    state.SetIterationTime(ms / 1000.0);
    state.counters["wake_ups"] = static_cast<double>(wake_ups);
    state.counters["per_notice"] = static_cast<double>(wake_ups) / 3.0;
    program.type("\033");
    program.wait_end();
  }
}
BENCHMARK(BM_WakeUpsWhileNoticesWait)
    ->Arg(7000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The same share for a screen that polls the keyboard and the clock: the study drill flipping
// cards every nine seconds.
void BM_CpuWhileTheDrillPolls(benchmark::State& state) {
  const int ms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    test::TempDir dir;
    deck_folder(dir, "M[]T[]L[]D[][a][b][apple]\r\nM[]T[]L[]D[][c][d][dog]\r\n");
    PtyProgram program(VANTRO_BINARY, dir.path());
    if (!test::to_main_menu(program, "9") || !test::to_drill(program)) {
      state.SkipWithError("the drill did not show");
      break;
    }
    measure_cpu(state, program, ms);
  }
}
BENCHMARK(BM_CpuWhileTheDrillPolls)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The samples written so far to the raw file `path` of ALSA's file device.
std::vector<std::int16_t> samples_in(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

double dbfs(double level) { return 20 * std::log10(std::max(level, 1.0) / 32768); }

// When the first sample other than silence reaches the raw file `path`, polled while the
// program's output is read; nothing within `ms` of `from`.
std::optional<std::chrono::steady_clock::time_point> first_sound(
    PtyProgram& program, const std::filesystem::path& path, std::size_t from_sample,
    std::chrono::steady_clock::time_point from, int ms) {
  while (std::chrono::steady_clock::now() - from < std::chrono::milliseconds(ms)) {
    program.pump(1);
    const std::vector<std::int16_t> all = samples_in(path);
    if (all.size() > from_sample && std::any_of(all.begin() + static_cast<long>(from_sample),
                                                all.end(), [](auto s) { return s != 0; })) {
      return std::chrono::steady_clock::now();
    }
  }
  return std::nullopt;
}

// A word said in the drill with --speak, ALSA's default device a raw file: the delay from the
// key that reveals "international relations" to the word's first sample in the file, for the
// first card (which opens the device) and the next; the share of a core over the `ms` after
// the second key (the word, and the stream's silence after it); the word's length and loudness
// as written.
void BM_SpokenWord(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr double kRate = 48000;
  const int ms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    test::TempDir dir;
    deck_folder(dir,
                "M[]T[]L[]D[][a][b][international relations]\r\n"
                "M[]T[]L[]D[][c][d][international relations]\r\n");
    const std::filesystem::path sound = dir / "sound.raw";
    test::write_file(dir / "asound.conf",
                     "pcm.!default { type file; slave.pcm { type null }; "
                     "file \"" +
                         sound.string() + "\"; format \"raw\" }\n");
    test::PtyOptions options;
    options.arguments = {"--speak"};
    options.environment = {{"ALSA_CONFIG_PATH", (dir / "asound.conf").string()}};
    PtyProgram program(VANTRO_BINARY, dir.path(), options);
    if (!test::to_main_menu(program, "\r") || !test::to_drill(program)) {
      state.SkipWithError("the drill did not show");
      break;
    }
    const Clock::time_point first_key = Clock::now();
    program.type("x");
    const auto opened = first_sound(program, sound, 0, first_key, ms);
    // The second card once the first word has been said and the program waits again.
    program.pump_for(2000);
    program.type("\r");
    if (!opened || !program.wait_for("[No    1 /") || !program.wait_idle()) {
      state.SkipWithError("no word reached the file");
      break;
    }
    const std::size_t before = samples_in(sound).size();
    const double cpu_before = cpu_seconds_of(program.pid());
    const Clock::time_point key = Clock::now();
    program.type("x");
    const auto said = first_sound(program, sound, before, key, ms);
    program.pump_for(
        ms -
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - key).count()));
    const double cpu = cpu_seconds_of(program.pid()) - cpu_before;
    if (!said) {
      state.SkipWithError("the second word did not reach the file");
      break;
    }
    std::vector<std::int16_t> all = samples_in(sound);
    all.erase(all.begin(), all.begin() + static_cast<long>(before));
    const auto first = std::find_if(all.begin(), all.end(), [](auto s) { return s != 0; });
    const auto last = std::find_if(all.rbegin(), all.rend(), [](auto s) { return s != 0; }).base();
    double sum = 0;
    int peak = 0;
    for (auto it = first; it != last; ++it) {
      sum += static_cast<double>(*it) * *it;
      peak = std::max(peak, std::abs(int{*it}));
    }
    const double frames = static_cast<double>(last - first);
    state.SetIterationTime(ms / 1000.0);
    state.counters["first_key_to_sample_ms"] =
        std::chrono::duration<double, std::milli>(*opened - first_key).count();
    state.counters["key_to_sample_ms"] =
        std::chrono::duration<double, std::milli>(*said - key).count();
    state.counters["cpu_percent"] = cpu / (ms / 1000.0) * 100;
    state.counters["word_seconds"] = frames / kRate;
    state.counters["rms_dbfs"] = dbfs(std::sqrt(sum / std::max(frames, 1.0)));
    state.counters["peak_dbfs"] = dbfs(peak);
  }
}
BENCHMARK(BM_SpokenWord)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vantro

BENCHMARK_MAIN();
