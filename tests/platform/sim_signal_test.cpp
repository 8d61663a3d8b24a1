#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

#include "platform/sim/sim_machine.h"

namespace vantro {
namespace {

constexpr std::int64_t kStart = 1000;

SimOptions at_start() {
  SimOptions options;
  options.start_time = kStart;
  options.quantum_seconds = 0.25;
  return options;
}

// The signal `wait` throws, or nothing when it returns.
std::optional<int> signal_thrown(const std::function<void()>& wait) {
  try {
    wait();
  } catch (const EndingSignal& ending) {
    return ending.signal;
  }
  return std::nullopt;
}

TEST(SimSignal, EveryWaitThrowsFromTheSignalsTimeOnAndNothingElseDoes) {
  struct Wait {
    const char* name;
    std::function<void(SimMachine&)> call;
  };
  const Wait waits[] = {
      {"key_waiting", [](SimMachine& sim) { sim.key_waiting(); }},
      {"read_key_byte", [](SimMachine& sim) { sim.read_key_byte(); }},
      {"idle", [](SimMachine& sim) { sim.idle(); }},
      {"idle_until", [](SimMachine& sim) { sim.idle_until(kStart); }},
      {"flush_keys", [](SimMachine& sim) { sim.flush_keys(); }},
      {"mouse_button_state", [](SimMachine& sim) { sim.mouse_button_state(MouseDriver::ibm); }},
  };
  for (const Wait& wait : waits) {
    SimMachine sim(at_start());
    sim.type_at(0.0, "abc");  // keys waiting do not hold the signal back
    sim.signal_at(1.0, SIGTERM);
    while (sim.elapsed() < 0.75) sim.idle();
    // Not waits: they pass the signal's time without throwing.
    sim.console_write("text");
    sim.present();
    EXPECT_EQ(sim.calendar_seconds(), kStart + 1);
    sim.read_tick_counter();
    sim.local_time(kStart);
    EXPECT_DOUBLE_EQ(sim.elapsed(), 1.25);
    for (int time = 0; time < 2; ++time) {
      EXPECT_EQ(signal_thrown([&] { wait.call(sim); }), SIGTERM) << wait.name << " " << time;
    }
  }
}

TEST(SimSignal, PollingWaitsThrowAtTheFirstPollThatReachesTheSignal) {
  SimMachine sim(at_start());
  sim.signal_at(1.0, SIGHUP);
  EXPECT_EQ(signal_thrown([&] {
              for (;;) sim.idle();
            }),
            SIGHUP);
  EXPECT_DOUBLE_EQ(sim.elapsed(), 1.0);
}

TEST(SimSignal, SleepingWaitsStopAtTheSignal) {
  struct Case {
    const char* name;
    double key_at;  // a key scripted for later, or none (< 0)
    std::function<void(SimMachine&)> wait;
    std::optional<int> thrown;
    double elapsed;
  };
  const Case cases[] = {
      {"key after the signal", 5.0, [](SimMachine& sim) { sim.read_key_byte(); }, SIGTERM, 3.0},
      {"key at the signal", 3.0, [](SimMachine& sim) { sim.read_key_byte(); }, SIGTERM, 3.0},
      {"key before the signal", 2.0, [](SimMachine& sim) { sim.read_key_byte(); }, std::nullopt,
       2.0},
      {"no key left", -1, [](SimMachine& sim) { sim.read_key_byte(); }, SIGTERM, 3.0},
      {"sleep past the signal", -1, [](SimMachine& sim) { sim.idle_until(kStart + 10); }, SIGTERM,
       3.0},
      {"sleep ending before it", -1, [](SimMachine& sim) { sim.idle_until(kStart + 2); },
       std::nullopt, 2.0},
  };
  for (const Case& c : cases) {
    SimMachine sim(at_start());
    if (c.key_at >= 0) sim.type_at(c.key_at, "k");
    sim.signal_at(3.0, SIGTERM);
    EXPECT_EQ(signal_thrown([&] { c.wait(sim); }), c.thrown) << c.name;
    EXPECT_DOUBLE_EQ(sim.elapsed(), c.elapsed) << c.name;
  }
}

TEST(SimSignal, TheEarliestSignalCountsWhateverOrderItWasScriptedIn) {
  SimMachine sim(at_start());
  sim.signal_at(4.0, SIGHUP);
  sim.signal_at(2.0, SIGTERM);
  sim.signal_at(3.0, SIGHUP);
  EXPECT_EQ(signal_thrown([&] { sim.idle_until(kStart + 60); }), SIGTERM);
  EXPECT_DOUBLE_EQ(sim.elapsed(), 2.0);
}

// A program that waits for the user with no keys left meets the signal, not the idle limit.
TEST(SimSignal, ASignalBeyondTheIdleLimitIsStillReached) {
  SimOptions options = at_start();
  options.idle_limit_seconds = 1;
  SimMachine sim(options);
  sim.signal_at(30.0, SIGHUP);
  EXPECT_EQ(signal_thrown([&] {
              for (;;) sim.key_waiting();
            }),
            SIGHUP);
  EXPECT_DOUBLE_EQ(sim.elapsed(), 30.0);
}

}  // namespace
}  // namespace vantro
