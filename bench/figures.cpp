// The figures of how close the program runs to the floor, each beside its floor, in one run:
// key to screen in the drill beside a pseudo-terminal's echo; the instructions a key of the
// drill and the menus beside the pager's and the editor's, counted by callgrind; the passes over
// a deck of 5000 cards on the real terminal machine beside the same work in memory (with the
// frames each sends); the wake-ups of the screens that wait with their clock; and the start-up
// beside a program that only prints the same screen on the same shared C++ runtime, and beside
// the pager. Build with -DCMAKE_BUILD_TYPE=Release for the figures; the instructions need
// valgrind, less and vim.
//
//   build-rel/bench/bench_figures [latency] [instructions] [passes] [start-up] [wake-ups]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "bench/callgrind_run.h"
#include "bench/pass_floors.h"
#include "bench/proc_counters.h"
#include "bench/pty_echo.h"
#include "bench/sample_decks.h"
#include "bench/terminal_on_pty.h"
#include "cards/history_load.h"
#include "cards/ordering.h"
#include "cards/sort_deck.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/host/host_machine.h"
#include "records/work_files.h"
#include "run/context.h"
#include "tests/apps/program_screens.h"
#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro::bench {
namespace {

using Clock = std::chrono::steady_clock;
using test::beatable_score_file;
using test::deck_folder;
using test::kTitleMark;
using test::PtyProgram;
using test::to_challenge_question;
using test::to_diagnosis_question;
using test::to_drill;
using test::to_main_menu;
using test::to_name_entry;

constexpr int kDeckSize = 5000;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "bench_figures: %s\n", what);
  std::exit(1);
}

// One line of the table.
struct Row {
  std::string figure;
  std::string measured;
  std::string floor;
  std::string goal;
  bool met = false;
};

template <typename... Args>
std::string text(const char* format, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// The table, printed a line at a time as the figures come in.
class Table {
 public:
  Table() { print({"figure", "measured", "floor / peer", "goal", true}, "met"); }
  void add(const Row& row) {
    print(row, row.met ? "yes" : "NO");
    if (!row.met) ++missed_;
  }
  int missed() const { return missed_; }

 private:
  static void print(const Row& row, const char* met) {
    std::printf("%-46s %-38s %-18s %-20s %s\n", row.figure.c_str(), row.measured.c_str(),
                row.floor.c_str(), row.goal.c_str(), met);
    std::fflush(stdout);
  }
  int missed_ = 0;
};

// --- Key to screen.

// Whether `screen` shows `prefix` followed by `number` and no further digit.
bool shows_number(const std::string& screen, const std::string& prefix, int number) {
  const std::string wanted = prefix + std::to_string(number);
  for (std::size_t at = screen.find(wanted); at != std::string::npos;
       at = screen.find(wanted, at + 1)) {
    const std::size_t end = at + wanted.size();
    if (end == screen.size() || screen[end] < '0' || screen[end] > '9') return true;
  }
  return false;
}

struct KeyLatencies {
  std::vector<double> reveal;  // a key shows the answer
  std::vector<double> next;    // RET shows the next card
  std::vector<double> echo;    // the floor, taken between them
  // The program's own time on a CPU for each key of `reveal` and of `next`.
  std::vector<double> reveal_cpu;
  std::vector<double> next_cpu;
};

// The drill flipping by key over the first `cards` cards: from the key typed to the last
// output that completes the screen, in microseconds; before each key, when the program has
// slept as long as the echo process has, a round trip of the echo.
KeyLatencies drill_key_latencies(int cards) {
  PtyEcho echo;
  test::TempDir dir;
  deck_folder(dir, sample_history(kDeckSize));
  PtyProgram program(VANTRO_BINARY, dir.path());
  if (!to_main_menu(program, "\r") || !to_drill(program)) {
    std::fputs(program.screen_text().c_str(), stderr);
    fail("the drill did not show");
  }
  KeyLatencies latencies;
  for (int position = 0; position < cards; ++position) {
    latencies.echo.push_back(echo.round_trip());
    double cpu = run_micros_of(program.pid());
    program.type(" ");
    program.pump(5);  // reading at once, so the first output is timed as it comes
    if (!program.pump_until(
            [&] { return shows_number(program.screen_text(), "vocabulary word ", position); })) {
      fail("the answer did not show");
    }
    latencies.reveal.push_back(micros(program.last_output_at() - program.typed_at()));
    latencies.reveal_cpu.push_back(run_micros_of(program.pid()) - cpu);
    if (!program.wait_idle()) fail("the drill did not wait");
    latencies.echo.push_back(echo.round_trip());
    cpu = run_micros_of(program.pid());
    program.type("\r");
    program.pump(5);
    const std::string status = text("[No%5d /", position + 1);
    if (!program.pump_until(
            [&] { return program.screen_text().find(status) != std::string::npos; })) {
      std::fputs(program.screen_text().c_str(), stderr);
      fail("the next card did not show");
    }
    latencies.next.push_back(micros(program.last_output_at() - program.typed_at()));
    latencies.next_cpu.push_back(run_micros_of(program.pid()) - cpu);
    if (!program.wait_idle()) fail("the drill did not wait");
  }
  return latencies;
}

void key_to_screen(Table& rows) {
  const KeyLatencies drill = drill_key_latencies(200);
  const double echo = median(drill.echo);
  const double reveal = median(drill.reveal) - echo;
  const double next = median(drill.next) - echo;
  // The program's own time on a CPU tells its work from the waking and the terminal's.
  rows.add({"key to screen, drill reveal (p50 above floor)",
            text("%+.0f us (p50 %.0f, own CPU %.0f)", reveal, median(drill.reveal),
                 median(drill.reveal_cpu)),
            text("pty echo %.0f us", echo), "<= +40 us", reveal <= 40});
  rows.add(
      {"key to screen, drill next card",
       text("%+.0f us (p50 %.0f, own CPU %.0f)", next, median(drill.next), median(drill.next_cpu)),
       text("pty echo %.0f us", echo), "<= +60 us", next <= 60});
}

// --- Instructions per key, counted by callgrind over a fixed key script.

constexpr int kCountedKeys = 100;
// Where callgrind writes a part: at each read of input, and where the review log is written.
constexpr std::string_view kReadInput = "vantro::HostMachine::read_input()";
constexpr std::string_view kLogFlush = "vantro::ReviewLog::flush()";

// Instructions of the run of `binary` that `script` types, from the start to the end by `quit`.
long long total_instructions(const char* binary, const std::vector<std::string>& arguments,
                             const std::function<void(test::TempDir&)>& prepare,
                             const std::function<bool(CallgrindRun&)>& script,
                             std::string_view quit) {
  test::TempDir dir;
  prepare(dir);
  CallgrindRun run(VANTRO_VALGRIND, binary, arguments, dir.path());
  if (!script(run)) {
    std::fputs(run.program().screen_text().c_str(), stderr);
    fail("a key script under callgrind did not run through");
  }
  const std::vector<long long> dumps = run.finish(quit);
  if (dumps.size() != 1 || dumps[0] <= 0) fail("callgrind counted nothing");
  return dumps[0];
}

// The instructions of one `key`: the run typing it kCountedKeys times after `reach`, less the
// same run without it.
double instructions_per_key(const char* binary, const std::vector<std::string>& arguments,
                            const std::function<void(test::TempDir&)>& prepare,
                            const std::function<bool(CallgrindRun&)>& reach, std::string_view key,
                            std::string_view quit) {
  const long long without = total_instructions(binary, arguments, prepare, reach, quit);
  const long long with = total_instructions(
      binary, arguments, prepare,
      [&](CallgrindRun& run) {
        if (!reach(run)) return false;
        for (int i = 0; i < kCountedKeys; ++i) {
          if (!run.type(key)) return false;
        }
        return true;
      },
      quit);
  return static_cast<double>(with - without) / kCountedKeys;
}

// The pager and the editor on a text of 5000 lines.
void text_file(test::TempDir& dir) {
  std::string lines;
  for (int i = 1; i <= 5000; ++i)
    lines += "line " + std::to_string(i) + " of a text to page through\n";
  test::write_file(dir / "lines.txt", lines);
}

struct DrillKeys {
  std::vector<double> reveal;
  std::vector<double> next;
  std::vector<double> log;  // the review log's append after the next card's frame
};

// One key's work from its read to the next, and the part of it from the log's flush on.
struct KeyWork {
  long long key = 0;
  long long log = 0;
};

// The parts callgrind wrote, a key's in one. A part ends where callgrind wrote it: at a read of
// input, which begins the next key, or at a flush of the review log, which begins the key's log
// part.
std::vector<KeyWork> key_work(const std::vector<DumpedPart>& parts) {
  std::vector<KeyWork> keys;
  bool at_log = false;
  for (const DumpedPart& part : parts) {
    if (at_log) {
      keys.back().log += part.instructions;
    } else {
      keys.push_back({part.instructions, 0});
    }
    at_log = part.trigger.ends_with(kLogFlush);
  }
  return keys;
}

// The drill's keys counted one by one: callgrind writes what it counted each time the machine
// reads input, so each part holds one key's work, from its read to the frame that shows it; the
// review log's append after the frame is counted apart.
DrillKeys drill_instructions() {
  test::TempDir dir;
  deck_folder(dir, sample_history(kDeckSize));
  CallgrindRun run(VANTRO_VALGRIND, VANTRO_BINARY, {}, dir.path(),
                   {std::string(kReadInput), std::string(kLogFlush)});
  PtyProgram& program = run.program();
  // The keys to the drill: four to the main menu and five more.
  constexpr int kKeysToDrill = 9;
  if (!to_main_menu(program, "\r") || !to_drill(program) || !run.settle()) {
    std::fputs(program.screen_text().c_str(), stderr);
    fail("the drill did not show under callgrind");
  }
  for (int i = 0; i < kCountedKeys; ++i) {
    if (!run.type(" ") || !run.type("\r")) fail("the drill under callgrind did not take a key");
  }
  // Another card shown, ESC leaves the drill for the menus, where Ctrl-C ends the program.
  if (!run.type(" ") || !run.type("\x1b") || !program.wait_for_key_wait()) {
    fail("the drill under callgrind did not end");
  }
  const std::vector<KeyWork> keys = key_work(run.finish_parts("\x03"));
  // A part up to each read of input and the last from Ctrl-C to the end: the counted keys are
  // before the last three.
  constexpr std::size_t kAfter = 3;
  if (keys.size() < kKeysToDrill + 2 * kCountedKeys + kAfter + 1) {
    fail("callgrind did not write a part for each key of the drill");
  }
  DrillKeys drill;
  const std::size_t first = keys.size() - kAfter - 2 * kCountedKeys;
  for (int i = 0; i < kCountedKeys; ++i) {
    const KeyWork& reveal = keys[first + 2 * i];
    const KeyWork& next = keys[first + 2 * i + 1];
    if (reveal.log != 0 || next.log == 0) fail("the review log was not flushed after each card");
    drill.reveal.push_back(static_cast<double>(reveal.key));
    drill.next.push_back(static_cast<double>(next.key));
    drill.log.push_back(static_cast<double>(next.log));
  }
  return drill;
}

std::string kilo(double instructions) { return text("%.1f k", instructions / 1000); }

void instructions(Table& rows) {
  const auto settle = [](CallgrindRun& run) { return run.settle(); };
  const std::vector<std::string> vim_arguments = {"-u", "NONE", "-N",       "-n",
                                                  "-i", "NONE", "lines.txt"};
  const double line = instructions_per_key(VANTRO_LESS, {"lines.txt"}, text_file, settle, "j", "q");
  const double page = instructions_per_key(VANTRO_LESS, {"lines.txt"}, text_file, settle, " ", "q");
  const double vim_j =
      instructions_per_key(VANTRO_VIM, vim_arguments, text_file, settle, "j", ":q!\r");
  const auto menu_folder = [](test::TempDir& dir) { deck_folder(dir, sample_history(kDeckSize)); };
  const auto to_menu = [](CallgrindRun& run) {
    return to_main_menu(run.program(), "\r") && run.settle();
  };
  // Space goes from the main menu to the sub menu and back; an even count ends where it began.
  const double menu = instructions_per_key(VANTRO_BINARY, {}, menu_folder, to_menu, " ", "\x03");
  const DrillKeys drill = drill_instructions();
  const std::string peers = text("less j %s, vim j %s", kilo(line).c_str(), kilo(vim_j).c_str());
  rows.add({"instructions a key, drill reveal", kilo(median(drill.reveal)), peers,
            "<= less's next line", median(drill.reveal) <= line});
  rows.add({"instructions a key, drill next card", kilo(median(drill.next)), peers,
            "<= less's next line", median(drill.next) <= line});
  rows.add({"  of it after the frame: the review log", kilo(median(drill.log)), "", "counted apart",
            true});
  rows.add({"instructions a key, menu move", kilo(menu), text("less SPC %s", kilo(page).c_str()),
            "<= less's next page", menu <= page});
}

// --- The passes over the deck, on the real machine with a terminal on a pseudo-terminal.

// The median time of `repeats` runs of `pass`, in milliseconds.
double timed_ms(int repeats, const std::function<void()>& pass) {
  std::vector<double> samples;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    pass();
    samples.push_back(micros(Clock::now() - start) / 1000);
  }
  return median(samples);
}

struct PassFigure {
  const char* name;
  std::function<void(Context&)> pass;
  std::function<void(Records&)> floor;
};

void passes(Table& rows) {
  constexpr int kRepeats = 21;
  test::TempDir dir;
  test::write_file(dir / "VANTRO.HST", sample_history(kDeckSize));
  TerminalOnPty terminal;
  HostMachine machine(terminal.options());
  Context ctx(machine, desktop_edition(), dir.path());
  ctx.deck_files.history = "VANTRO.HST";

  // Each load lets the file of the one before go, as the program does when it leaves a deck.
  const auto load = [&] {
    ctx.history_lock.reset();
    if (load_history(ctx) != kDeckSize) fail("the deck did not load");
  };
  load();
  long frames = terminal.frames();
  load();
  const long load_frames = terminal.frames() - frames;
  const double load_ms = timed_ms(kRepeats, load);
  const std::string text_work = test::read_file(dir / "VANTRO1.$$$");
  const std::string header_work = test::read_file(dir / "VANTRO2.$$$");
  const std::filesystem::path floor_dir = dir / "floor";
  std::filesystem::create_directory(floor_dir);
  const double load_floor_ms = timed_ms(
      kRepeats * 5, [&] { load_floor(dir / "VANTRO.HST", floor_dir, text_work, header_work); });
  rows.add({"load of 5000 cards",
            text("%.1f ms, %.0fx floor, %ld writes", load_ms, load_ms / load_floor_ms, load_frames),
            text("%.2f ms", load_floor_ms), "<= 3x floor + 3 ms",
            load_ms <= 3 * load_floor_ms + 3});

  Records deck;
  if (!ctx.work->read_headers(deck).ok()) fail("the work files did not read");
  std::vector<std::uint16_t> table(deck.size());
  std::iota(table.begin(), table.end(), std::uint16_t{0});
  Random random;
  std::vector<PassFigure> figures;
  const char* sort_names[] = {"sort: oldest first", "sort: fewest reviews", "sort: lowest level",
                              "sort: marked first", "sort: level 6 last",   "sort: newest first"};
  for (int selector = 1; selector <= 6; ++selector) {
    figures.push_back({sort_names[selector - 1],
                       [selector](Context& c) { sort_deck(c, kDeckSize, selector); },
                       [selector](Records& r) { sort_floor(r, selector); }});
  }
  figures.push_back({"shuffle", [](Context& c) { shuffle_deck(c, kDeckSize); },
                     [&](Records& r) { shuffle_floor(r, table, random); }});
  figures.push_back({"restore registration order",
                     [](Context& c) { restore_registration_order(c, kDeckSize); },
                     [](Records& r) { restore_floor(r); }});
  for (const PassFigure& figure : figures) {
    frames = terminal.frames();
    figure.pass(ctx);
    const long pass_frames = terminal.frames() - frames;
    const double ms = timed_ms(kRepeats, [&] { figure.pass(ctx); });
    const double floor_ms = timed_ms(kRepeats * 5, [&] {
      Records records = deck;
      figure.floor(records);
      if (records.empty()) std::abort();
    });
    rows.add({text("%s at 5000", figure.name),
              text("%.2f ms, %.0fx floor, %ld writes", ms, ms / floor_ms, pass_frames),
              text("%.3f ms", floor_ms), "<= 3x floor + 1 ms", ms <= 3 * floor_ms + 1});
  }
}

// --- Wake-ups of the screens that wait.

struct Waiting {
  const char* screen;
  std::string interval;  // the flip interval chosen at start-up
  std::function<bool(PtyProgram&)> reach;
  // The floor and the goal: what the screen shows changing by itself, a second.
  double changes_per_second;
  const char* changes;
};

void wake_ups(Table& rows) {
  constexpr int kWindowMs = 6000;
  const Waiting screens[] = {
      {"drill, flipping by key", "\r", to_drill, 0, "0 a second (none)"},
      {"drill, flipping every 3 s", "3", to_drill, 1.0 / 3, "1 each 3 s (flips)"},
      {"challenge game question", "\r", to_challenge_question, 1, "1 a second (clock)"},
      {"diagnosis game question", "\r", to_diagnosis_question, 1, "1 a second (clock)"},
      {"name entry", "\r", to_name_entry, 0, "0 a second (none)"},
  };
  for (const Waiting& waiting : screens) {
    test::TempDir dir;
    deck_folder(dir, sample_history(50));
    beatable_score_file(dir);
    PtyProgram program(VANTRO_BINARY, dir.path());
    if (!to_main_menu(program, waiting.interval) || !waiting.reach(program)) {
      std::fputs(program.screen_text().c_str(), stderr);
      fail("a waiting screen did not show");
    }
    const long before = wake_ups_of(program.pid());
    const double cpu_before = cpu_seconds_of(program.pid());
    program.pump_for(kWindowMs);
    const double seconds = kWindowMs / 1000.0;
    const double per_second = static_cast<double>(wake_ups_of(program.pid()) - before) / seconds;
    const double cpu = (cpu_seconds_of(program.pid()) - cpu_before) / seconds * 100;
    // One wake-up in the window is the edge of a second the window cut.
    rows.add({text("wake-ups: %s", waiting.screen),
              text("%.2f a second, %.2f %% of a core", per_second, cpu), waiting.changes,
              text("<= %.2f a second", waiting.changes_per_second),
              per_second <= waiting.changes_per_second + 1 / seconds});
  }
}

// --- Start-up.

// A program started for its first screen: how it is started and when that screen is whole.
struct Starting {
  const char* binary;
  std::vector<std::string> arguments;
  std::function<void(test::TempDir&)> prepare;
  std::function<bool(PtyProgram&)> shown;
};

bool shows_title(PtyProgram& program) {
  return program.screen_text().find(kTitleMark) != std::string::npos &&
         program.output().ends_with("\033[?2026l");
}

// From the start of the program to the last output of its first full screen, in milliseconds;
// `first_output` receives what it wrote.
double start_up_ms(const Starting& starting, std::string* first_output = nullptr) {
  test::TempDir dir;
  starting.prepare(dir);
  test::PtyOptions options;
  options.arguments = starting.arguments;
  options.environment = {{"LESS", ""}, {"LESSHISTFILE", "-"}};
  const auto started = Clock::now();
  PtyProgram program(starting.binary, dir.path(), options);
  if (!program.pump_until([&] { return starting.shown(program); })) {
    fail("the first screen did not show");
  }
  if (first_output != nullptr) *first_output = program.output();
  return micros(program.last_output_at() - started) / 1000;
}

// The instructions from the start of the program to its first full screen, by callgrind: the
// floor is ended by SIGTERM once it has printed, the drill counted up to its first read of a key.
long long start_up_instructions(const Starting& starting, bool to_first_key) {
  test::TempDir dir;
  starting.prepare(dir);
  CallgrindRun run(VANTRO_VALGRIND, starting.binary, starting.arguments, dir.path(),
                   to_first_key ? std::vector<std::string>{std::string(kReadInput)}
                                : std::vector<std::string>{});
  if (!run.program().pump_until([&] { return starting.shown(run.program()); })) {
    fail("the first screen did not show under callgrind");
  }
  if (to_first_key) {
    if (!run.settle()) fail("the first screen did not wait for a key under callgrind");
    const std::vector<long long> dumps = run.finish("\x03");
    if (dumps.size() < 2) fail("callgrind wrote no part up to the first key");
    return dumps.front();
  }
  const std::vector<long long> dumps = run.end_by(SIGTERM);
  if (dumps.size() != 1) fail("callgrind counted nothing for the floor");
  return dumps.front();
}

void start_up(Table& rows) {
  constexpr int kRuns = 41;
  const auto plain = [](test::TempDir&) {};
  std::string screen;
  start_up_ms({VANTRO_BINARY, {}, plain, shows_title}, &screen);
  const auto with_screen = [&](test::TempDir& dir) { test::write_file(dir / "SCREEN", screen); };
  const auto printed = [&](PtyProgram& program) {
    return program.output().size() >= screen.size();
  };
  const Starting program{VANTRO_BINARY, {}, plain, shows_title};
  // The honest floor is a program that prints the same screen on the same shared C++ runtime:
  // the dynamic loader's relocations of that runtime are most of any such start.
  const Starting floors[] = {
      {VANTRO_PRINT_SCREEN_CXX, {}, with_screen, printed},
      {VANTRO_PRINT_SCREEN, {}, with_screen, printed},
      {VANTRO_LESS,
       {"lines.txt"},
       text_file,
       [](PtyProgram& p) { return p.row_text(25).find("lines.txt") != std::string::npos; }},
  };
  std::vector<double> program_ms;
  std::vector<std::vector<double>> floor_ms(std::size(floors));
  // Taken in turn, so that whatever else the machine does falls on all alike.
  for (int i = 0; i < kRuns; ++i) {
    program_ms.push_back(start_up_ms(program));
    for (std::size_t f = 0; f < std::size(floors); ++f)
      floor_ms[f].push_back(start_up_ms(floors[f]));
  }
  const double ms = median(program_ms);
  const double cxx_floor = median(floor_ms[0]);
  rows.add({"start-up to the first full screen",
            text("%.2f ms, %.2fx floor, %.2fx less", ms, ms / cxx_floor, ms / median(floor_ms[2])),
            text("%.2f ms (C %.2f)", cxx_floor, median(floor_ms[1])), "<= 1.1x floor",
            ms <= 1.1 * cxx_floor});
  const long long ours = start_up_instructions(program, true);
  const long long floor = start_up_instructions(floors[0], false);
  rows.add({"instructions to the first screen",
            text("%s (%s above the floor)", kilo(static_cast<double>(ours)).c_str(),
                 kilo(static_cast<double>(ours - floor)).c_str()),
            kilo(static_cast<double>(floor)), "<= 1.1x floor", ours <= floor + floor / 10});
}

}  // namespace
}  // namespace vantro::bench

// Every figure, or those of the parts named on the command line.
int main(int argc, char** argv) {
  using namespace vantro::bench;
  struct Part {
    const char* name;
    void (*measure)(Table&);
  };
  constexpr Part kParts[] = {
      {"latency", key_to_screen}, {"instructions", instructions}, {"passes", passes},
      {"start-up", start_up},     {"wake-ups", wake_ups},
  };
  const std::vector<std::string> named(argv + 1, argv + argc);
  Table table;
  for (const Part& part : kParts) {
    if (!named.empty() && std::find(named.begin(), named.end(), part.name) == named.end()) {
      continue;
    }
    std::fprintf(stderr, "(%s)\n", part.name);
    part.measure(table);
  }
  std::printf("%d of the goals not met\n", table.missed());
  return 0;
}
