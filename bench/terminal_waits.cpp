// What the built program costs while it waits, on a real terminal and a real clock: its share
// of a core while a screen waits for a key or the drill polls the clock, and how often it wakes
// while notices wait. Each is one window of seconds; the figures are the counters.
//
//   build/bench/bench_terminal_waits

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

using test::PtyProgram;

constexpr char kTitleMark[] = "ルミナレクサス";

// CPU seconds (user and system) the running process `pid` has used so far.
double cpu_seconds_of(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return 0;
  char buffer[1024] = {};
  const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  std::string_view stat(buffer, got);
  // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
  stat.remove_prefix(stat.rfind(')') + 2);
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start < stat.size()) {
    const std::size_t end = stat.find(' ', start);
    fields.emplace_back(stat.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (fields.size() < 13) return 0;
  const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Times the running process `pid` has slept and been woken so far (its voluntary context
// switches, summed over its threads).
long wake_ups_of(pid_t pid) {
  long total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::FILE* file = std::fopen((task.path() / "status").c_str(), "r");
    if (file == nullptr) continue;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
      const std::string_view text = line;
      constexpr std::string_view kField = "voluntary_ctxt_switches:";
      if (text.starts_with(kField)) total += std::strtol(line + kField.size(), nullptr, 10);
    }
    std::fclose(file);
  }
  return total;
}

// A folder with the generic DOS machine chosen, so that start-up asks nothing machine-specific.
void generic_machine(const test::TempDir& dir) {
  test::write_file(dir / "VANTRO.SYS", "3\r\n0\r\n");
}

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
    generic_machine(dir);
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
    generic_machine(dir);
    test::write_file(dir / "VANTRO.HST",
                     "M[]T[]L[]D[][a][b][apple]\r\nM[]T[]L[]D[][c][d][dog]\r\n");
    PtyProgram program(VANTRO_BINARY, dir.path());
    // Title, work files here, flip every 9 s, file 0, sub menu, its second page, J, the two
    // pages of instructions.
    const bool reached =
        program.answer(kTitleMark, "\r") && program.answer("作業用ファイルのドライブ", "\r") &&
        program.answer("間隔", "9") && program.answer("読み込むデータファイル", "0") &&
        program.answer("ＭＡＩＮ　ＭＥＮＵ", " ") && program.answer("ＳＵＢ　ＭＥＮＵ", "\r") &&
        program.answer("[ESC]", "j") && program.answer("操作解説", "\r") &&
        program.answer("学習を開始します", "\r") && program.wait_for("[No    0 /");
    if (!reached) {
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

}  // namespace
}  // namespace vantro

BENCHMARK_MAIN();
