#include "platform/host/host_machine.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "cards/history_load.h"
#include "editions/desktop/desktop_edition.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A pseudo-terminal: the machine runs on its slave side, the test plays the user on the master.
class Pty {
 public:
  explicit Pty(int rows = 25, int columns = 80) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
  }
  ~Pty() {
    ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  HostOptions options() const { return HostOptions{slave_, slave_}; }
  int slave() const { return slave_; }

  void type(std::string_view bytes) const {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      std::abort();
    }
  }
  // Everything the machine has written to the terminal since the last call. A mark written
  // after it on the same side comes through behind it, so the read ends there rather than at a
  // quiet moment, which a busy machine may put anywhere.
  std::string output() const {
    static constexpr std::string_view kMark = "<output-read-to-here>";
    std::string out;
    char buffer[4096];
    pollfd fd{master_, POLLIN, 0};
    // The machine may have left the terminal non-blocking and full: read until the mark fits.
    while (::write(slave_, kMark.data(), kMark.size()) != static_cast<ssize_t>(kMark.size())) {
      if (errno != EAGAIN || ::poll(&fd, 1, kDeadlineMs) <= 0) std::abort();
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got > 0) out.append(buffer, static_cast<std::size_t>(got));
    }
    while (!out.ends_with(kMark) && ::poll(&fd, 1, kDeadlineMs) > 0) {
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    if (!out.ends_with(kMark)) return out + "(the mark never came)";
    out.resize(out.size() - kMark.size());
    return out;
  }
  void resize(int rows, int columns) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  // The terminal goes away: its window closed, the connection dropped.
  void hang_up() {
    ::close(master_);
    master_ = -1;
  }
  // Waits until the typed bytes have reached the slave side.
  void settle() const {
    pollfd fd{slave_, POLLIN, 0};
    ::poll(&fd, 1, kDeadlineMs);
  }

 private:
  // Far longer than a pseudo-terminal takes on the busiest machine.
  static constexpr int kDeadlineMs = 30000;

  int master_ = -1;
  int slave_ = -1;
};

// The machine on `pty` with present() showing at once, not paced to the display.
HostOptions unpaced(const Pty& pty) {
  HostOptions options = pty.options();
  options.frame_interval = {};
  return options;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

TEST(HostMachine, OutputIsRenderedWhenTheProgramNextPolls) {
  Pty pty;
  HostMachine machine(pty.options());
  EXPECT_EQ(pty.output(), "\033[?1049h");
  machine.console_write("\033[3;5Hhello");
  EXPECT_EQ(pty.output(), "");
  EXPECT_FALSE(machine.key_waiting());
  const std::string first = pty.output();
  EXPECT_NE(first.find("\033[2J"), std::string::npos);  // the first frame is whole
  EXPECT_NE(first.find("\033[3;5Hhello"), std::string::npos);
  machine.console_write("\033[3;6HE");
  machine.console_write("\a");
  machine.idle();
  EXPECT_EQ(pty.output(), "\a\033[?2026h\033[3;6HE\033[?2026l");  // the cursor ends after the E
}

// Regression: reading the clock rendered, so a screen drawn by several prints reached the
// terminal in pieces; and a burst of bells rang once.
TEST(HostMachine, WhatIsPrintedBetweenWaitsReachesTheTerminalAsOneFrame) {
  Pty pty;
  HostMachine machine(unpaced(pty));
  machine.idle();
  pty.output();
  machine.console_write("\033[2;1Hfirst");
  machine.calendar_seconds();
  machine.read_tick_counter();
  machine.console_write("\a\a\033[3;1Hsecond\a");
  machine.calendar_seconds();
  EXPECT_EQ(pty.output(), "");
  machine.present();
  const std::string frame = pty.output();
  EXPECT_TRUE(frame.starts_with("\a\a\a")) << testing::PrintToString(frame);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), '\a'), 3);
  EXPECT_LT(frame.find("first"), frame.find("second"));
  machine.idle();
  EXPECT_EQ(pty.output(), "");  // nothing changed since
}

// Regression: dropping the keys typed ahead drew a frame of its own, so a new card reached the
// terminal twice, half drawn and then whole.
TEST(HostMachine, DroppingTypedAheadKeysDrawsNoFrameOfItsOwn) {
  Pty pty;
  HostMachine machine(pty.options());
  machine.idle();
  pty.output();
  machine.console_write("\033[2;1Hfirst");
  machine.flush_keys();
  EXPECT_EQ(pty.output(), "");
  machine.console_write("\033[3;1Hsecond");
  EXPECT_FALSE(machine.key_waiting());
  EXPECT_EQ(pty.output(), "\033[?2026h\033[2;1Hfirst\033[3;1Hsecond\033[?2026l");
}

// A pass that asks for its progress to be shown at every mark gets a frame at most once a
// display interval (here an hour, so none), and what it asked for last goes out before its
// next file operation or wait.
TEST(HostMachine, PresentIsPacedAndWhatItHeldBackGoesOutBeforeAFileOperationOrAWait) {
  Pty pty;
  HostOptions options = pty.options();
  options.frame_interval = std::chrono::hours(1);
  HostMachine machine(options);
  machine.console_write("a");
  machine.present();  // the first frame goes out at once
  EXPECT_NE(pty.output().find('a'), std::string::npos);
  for (int mark = 0; mark < 100; ++mark) {
    machine.console_write("b");
    machine.present();
  }
  EXPECT_EQ(pty.output(), "");
  struct stat st {};
  machine.files().fstat(-1, st);
  const std::string held = pty.output();
  EXPECT_EQ(std::count(held.begin(), held.end(), 'b'), 100);
  machine.files().fstat(-1, st);
  EXPECT_EQ(pty.output(), "") << "nothing held, nothing drawn";
  machine.console_write("c");
  machine.present();
  EXPECT_EQ(pty.output(), "");
  machine.idle();
  EXPECT_NE(pty.output().find('c'), std::string::npos);
}

// The drill shows its next card and then writes the answer to the log: the frame that answers
// a key goes out at once, not after the write, however soon after the frame before it came.
TEST(HostMachine, TheFirstPresentAfterAKeyIsNotHeldBack) {
  Pty pty;
  HostOptions options = pty.options();
  options.frame_interval = std::chrono::hours(1);
  HostMachine machine(options);
  machine.console_write("a");
  machine.present();
  EXPECT_NE(pty.output().find('a'), std::string::npos);
  pty.type("x");
  pty.settle();
  EXPECT_EQ(machine.read_key_byte(), 'x');
  pty.output();  // what the wait for the key drew
  machine.console_write("b");
  machine.present();
  EXPECT_NE(pty.output().find('b'), std::string::npos) << "the answer to the key was held back";
  machine.console_write("c");
  machine.present();
  EXPECT_EQ(pty.output(), "") << "a second present paces as before";
}

// Renders per pass: a load of 2000 cards prints 500 progress marks, asking each time for them
// to be shown; paced, the terminal gets the heading and then everything at once before the
// work files are made. Unpaced, every mark is a frame.
TEST(HostMachine, ALoadSendsItsHeadingAndThenItsMarksAsOneFrame) {
  for (const bool paced : {true, false}) {
    test::TempDir dir;
    std::string history;
    for (int c = 0; c < 2000; ++c)
      history += "M[]T[]L[]D[][a][b][word " + std::to_string(c) + "]\r\n";
    test::write_file(dir / "VANTRO.HST", history);
    Pty pty;
    HostOptions options = pty.options();
    options.frame_interval =
        paced ? std::chrono::microseconds(std::chrono::hours(1)) : std::chrono::microseconds(0);
    HostMachine machine(options);
    Context ctx(machine, desktop_edition(), dir.path());
    ctx.deck_files.history = "VANTRO.HST";
    ASSERT_EQ(load_history(ctx), 2000);
    const std::string frames = pty.output();
    const auto count = [&](std::string_view what) {
      int n = 0;
      for (std::size_t at = frames.find(what); at != std::string::npos;
           at = frames.find(what, at + 1)) {
        ++n;
      }
      return n;
    };
    EXPECT_EQ(count("\033[?2026h"), paced ? 2 : 501) << paced;
    EXPECT_EQ(count("\xE2\x86\x92"), 500) << "every mark drawn, paced " << paced;  // →
  }
}

TEST(HostMachine, KeysArriveAsDosCodes) {
  Pty pty;
  HostMachine machine(pty.options());
  pty.type("\033[Ax\x7F\xE3\x81\x82");
  EXPECT_EQ(machine.read_key_byte(), 0);
  EXPECT_EQ(machine.read_key_byte(), 72);
  EXPECT_EQ(machine.read_key_byte(), 'x');
  EXPECT_EQ(machine.read_key_byte(), 8);
  EXPECT_EQ(machine.read_key_byte(), 0x82);
  EXPECT_EQ(machine.read_key_byte(), 0xA0);
  EXPECT_FALSE(machine.key_waiting());
  pty.type("\033");
  EXPECT_EQ(machine.read_key_byte(), 27);  // once the sequence timeout has passed
}

TEST(HostMachine, FlushDropsTypedAheadKeys) {
  Pty pty;
  HostMachine machine(pty.options());
  pty.type("abc\033[B");
  pty.settle();
  machine.flush_keys();
  EXPECT_FALSE(machine.key_waiting());
  pty.type("d");
  EXPECT_EQ(machine.read_key_byte(), 'd');
}

TEST(HostMachine, TerminalModesAreRawWhileRunningAndRestoredExactly) {
  Pty pty;
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.slave(), &before), 0);
  {
    HostMachine machine(pty.options());
    termios during{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &during), 0);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0U);
    machine.set_mouse_reporting(true);
    pty.output();
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(pty.slave(), &after), 0);
  EXPECT_TRUE(same_modes(before, after));
  const std::string last = pty.output();
  EXPECT_NE(last.find("\033[?1000l\033[?1006l"), std::string::npos);
  EXPECT_TRUE(last.ends_with("\033[?25h\033[?1049l")) << testing::PrintToString(last);
}

TEST(HostMachine, BiosCursorShapeAndGridBothDecideTheCursor) {
  Pty pty;
  HostMachine machine(pty.options());
  machine.idle();
  pty.output();
  machine.set_cursor_shape(0x20, 0);
  machine.idle();
  EXPECT_EQ(pty.output(), "\033[?2026h\033[?25l\033[?2026l");
  machine.console_write("\033[>5l");  // the grid's own switch cannot show it
  machine.idle();
  EXPECT_EQ(pty.output(), "");
  machine.set_cursor_shape(0x0D, 0x0E);
  machine.idle();
  EXPECT_EQ(pty.output(), "\033[?2026h\033[?25h\033[?2026l");
}

TEST(HostMachine, BackgroundColourTintsAndVideoModeClears) {
  Pty pty;
  HostMachine machine(pty.options());
  machine.console_write("text");
  machine.set_background_colour(1);
  EXPECT_EQ(machine.screen().grid().at(25, 80).tint, Tint::blue);
  machine.set_background_colour(5);
  EXPECT_EQ(machine.screen().grid().at(1, 1).tint, Tint::magenta);
  machine.set_video_mode(3);
  EXPECT_EQ(machine.screen().row_text(1), "");
  EXPECT_EQ(machine.screen().grid().at(1, 1).tint, Tint::none);
}

TEST(HostMachine, MouseIsPresentOnXtermLikeTerminalsAndReportsHeldButtons) {
  for (const char* term : {"dumb", "linux", ""}) {
    ScopedEnv env("TERM", term);
    Pty pty;
    HostMachine machine(pty.options());
    EXPECT_EQ(machine.mouse_reset(MouseDriver::ibm), 0) << term;
  }
  ScopedEnv env("TERM", "xterm-256color");
  Pty pty;
  HostMachine machine(pty.options());
  EXPECT_EQ(machine.mouse_reset(MouseDriver::ibm), 3);
  EXPECT_EQ(machine.mouse_reset(MouseDriver::pc98), 3);
  machine.set_mouse_reporting(true);
  EXPECT_NE(pty.output().find("\033[?1000h\033[?1006h"), std::string::npos);
  pty.type("\033[<0;5;5M\033[<2;5;5M");
  pty.settle();
  const MouseRegisters ibm = machine.mouse_button_state(MouseDriver::ibm);
  EXPECT_EQ(ibm.bx, 3);
  const MouseRegisters pc98 = machine.mouse_button_state(MouseDriver::pc98);
  EXPECT_EQ(pc98.ax, 0xFFFF);
  EXPECT_EQ(pc98.bx, 0xFFFF);
  pty.type("\033[<0;5;5m");
  pty.settle();
  EXPECT_EQ(machine.mouse_button_state(MouseDriver::ibm).bx, 2);
  EXPECT_FALSE(machine.key_waiting());  // reports are never keys
  machine.set_mouse_reporting(false);
  EXPECT_EQ(machine.mouse_button_state(MouseDriver::ibm).bx, 0);
}

// Regression: a click whose press and release came in one read was lost, or seen only by a
// query about the other button.
TEST(HostMachine, AClickInOneReadIsSeenByBothButtonQueriesOfATurn) {
  ScopedEnv env("TERM", "xterm-256color");
  Pty pty;
  HostMachine machine(pty.options());
  machine.set_mouse_reporting(true);
  pty.type("\033[<0;5;5M\033[<0;5;5m");
  pty.settle();
  EXPECT_EQ(machine.mouse_button_state(MouseDriver::ibm).bx, 1);
  EXPECT_EQ(machine.mouse_button_state(MouseDriver::ibm).bx, 1);
  machine.idle();  // the loop's turn ends
  EXPECT_EQ(machine.mouse_button_state(MouseDriver::ibm).bx, 0);
  EXPECT_EQ(machine.mouse_button_state(MouseDriver::ibm).bx, 0);

  // A loop that asks nothing but the buttons sees the click end as well.
  pty.type("\033[<2;5;5M\033[<2;5;5m");
  pty.settle();
  int seen = 0;
  while (seen < 10 && machine.mouse_button_state(MouseDriver::pc98).bx != 0) ++seen;
  EXPECT_EQ(seen, 2);
}

// A hangup or termination request is acted on where the program waits, so that it can save.
TEST(HostMachine, AfterAnEndingSignalEveryWaitThrowsAndNothingElseDoes) {
  struct Wait {
    const char* name;
    std::function<void(HostMachine&)> call;
  };
  const Wait waits[] = {
      {"key_waiting", [](HostMachine& m) { m.key_waiting(); }},
      {"read_key_byte", [](HostMachine& m) { m.read_key_byte(); }},
      {"idle", [](HostMachine& m) { m.idle(); }},
      {"idle_until", [](HostMachine& m) { m.idle_until(m.calendar_seconds() + 3600); }},
      {"flush_keys", [](HostMachine& m) { m.flush_keys(); }},
      {"mouse_button_state", [](HostMachine& m) { m.mouse_button_state(MouseDriver::ibm); }},
  };
  for (const int signal : {SIGTERM, SIGHUP}) {
    Pty pty;
    HostMachine machine(unpaced(pty));
    pty.type("k");
    pty.settle();
    EXPECT_TRUE(machine.key_waiting()) << "a new session starts with no signal";
    ::raise(signal);
    machine.console_write("\033[2;1Hstill drawn");
    machine.present();
    machine.calendar_seconds();
    machine.read_tick_counter();
    machine.local_time(0);
    EXPECT_NE(pty.output().find("still drawn"), std::string::npos);
    for (int time = 0; time < 2; ++time) {
      for (const Wait& wait : waits) {
        try {
          wait.call(machine);
          ADD_FAILURE() << wait.name << " returned after signal " << signal;
        } catch (const EndingSignal& ending) {
          EXPECT_EQ(ending.signal, signal) << wait.name;
        }
      }
    }
  }
}

// The terminal's input ends when it goes away: a hangup, without a signal to say so. Nothing
// may then wait on the terminal or spin on it.
TEST(HostMachine, ATerminalThatGoesAwayEndsTheWaitsAsAHangup) {
  Pty pty;
  {
    HostMachine machine(pty.options());
    EXPECT_FALSE(machine.key_waiting());
    pty.hang_up();
    try {
      machine.read_key_byte();
      ADD_FAILURE() << "read_key_byte returned";
    } catch (const EndingSignal& ending) {
      EXPECT_EQ(ending.signal, SIGHUP);
    }
    EXPECT_THROW(machine.idle_until(machine.calendar_seconds() + 3600), EndingSignal);
    EXPECT_THROW(machine.key_waiting(), EndingSignal);
    machine.console_write(std::string(1 << 20, 'x'));
    machine.present();
  }  // and the terminal that is gone is given back
}

TEST(HostMachine, IdleUntilSleepsToTheSecondAndKeepsTheKeysTypedMeanwhile) {
  Pty pty;
  HostMachine machine(pty.options());
  machine.console_write("shown while asleep");
  pty.type("a\033[A");
  const std::int64_t until = machine.calendar_seconds() + 1;
  machine.idle_until(until);
  EXPECT_GE(machine.calendar_seconds(), until);
  EXPECT_NE(pty.output().find("shown while asleep"), std::string::npos);
  machine.idle_until(until - 10);  // a second gone by returns at once
  EXPECT_EQ(machine.read_key_byte(), 'a');
  EXPECT_EQ(machine.read_key_byte(), 0);
  EXPECT_EQ(machine.read_key_byte(), 72);
}

TEST(HostMachine, SmallTerminalIsAskedOnceToGrowAndShowsANoticeUntilItFits) {
  Pty pty(24, 80);
  HostMachine machine(pty.options());
  machine.console_write("\033[25;1Hbottom line");
  machine.idle();
  const std::string notice = pty.output();
  EXPECT_NE(notice.find("\033[8;25;80t"), std::string::npos);
  EXPECT_NE(notice.find("(80x24)"), std::string::npos);
  EXPECT_EQ(notice.find("bottom"), std::string::npos);
  machine.console_write("more");
  machine.idle();
  EXPECT_EQ(pty.output(), "");  // the notice stays while the program goes on

  pty.resize(25, 80);
  ::raise(SIGWINCH);
  machine.idle();
  EXPECT_NE(pty.output().find("bottom linemore"), std::string::npos);

  pty.resize(20, 70);
  ::raise(SIGWINCH);
  machine.idle();
  const std::string again = pty.output();
  EXPECT_NE(again.find("(70x20)"), std::string::npos);
  EXPECT_EQ(again.find("\033[8;25;80t"), std::string::npos);
}

TEST(HostMachine, WorkDrivesComeFromTheEnvironmentAndFreeSpaceFromStatvfs) {
  test::TempDir dir;
  test::write_file(dir / "file", "x");
  Pty pty;
  HostMachine machine(pty.options());
  {
    ScopedEnv existing("VANTRO_DRIVE_C", dir.path().c_str());
    ScopedEnv file("VANTRO_DRIVE_D", (dir / "file").c_str());
    ScopedEnv missing("VANTRO_DRIVE_E", (dir / "missing").c_str());
    ScopedEnv none("VANTRO_DRIVE_F", nullptr);
    EXPECT_EQ(machine.drive_directory(3), dir.path());
    for (const int drive : {0, 4, 5, 6, 9}) EXPECT_EQ(machine.drive_directory(drive), std::nullopt);
  }
  struct statvfs fs {};
  ASSERT_EQ(::statvfs(dir.path().c_str(), &fs), 0);
  const std::optional<DiskSpace> space = machine.disk_free_space(dir.path());
  ASSERT_TRUE(space);
  // Free space moves while the test runs, so only the computation is checked: 64-bit bytes.
  EXPECT_EQ(space->free_bytes % fs.f_frsize, 0U);
  EXPECT_GT(space->free_bytes, 0U);
  EXPECT_EQ(machine.disk_free_space(dir / "missing"), std::nullopt);
}

TEST(HostMachine, LocalTimeIsJapanWhenNoZoneIsSet) {
  {
    ScopedEnv tz("TZ", nullptr);
    {
      Pty pty;
      HostMachine machine(pty.options());
      const LocalTime epoch = machine.local_time(0);
      EXPECT_EQ(epoch.year, 1970);
      EXPECT_EQ(epoch.hour, 9);
      const std::int64_t before = ::time(nullptr);
      const std::int64_t now = machine.calendar_seconds();
      EXPECT_GE(now, before);
      EXPECT_LE(now, ::time(nullptr));
      EXPECT_LT(machine.read_tick_counter().ticks, 1573041U);
    }
    ScopedEnv utc("TZ", "UTC0");
    ::tzset();
    Pty pty;
    HostMachine machine(pty.options());
    EXPECT_EQ(machine.local_time(0).hour, 0);
  }
  ::tzset();  // the zone of the environment again, for the tests that follow
}

// Whether or not a sound device opens, tones come and go without a word on stderr, which
// shares the user's terminal.
TEST(HostMachine, SpeakerNeverWritesToStderr) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const int saved_stderr = ::dup(STDERR_FILENO);
  ::dup2(pipe_fds[1], STDERR_FILENO);
  {
    ScopedEnv device("ALSA_CONFIG_PATH", nullptr);
    Speaker speaker;
    speaker.start(880);
    speaker.start(1108);
    speaker.stop();
    speaker.start(440);
    speaker.stop();
    speaker.stop();
  }
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  ::close(pipe_fds[1]);
  char buffer[256];
  const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
  ::close(pipe_fds[0]);
  EXPECT_EQ(got, 0) << std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0U);
}

}  // namespace
}  // namespace vantro
