#include <gtest/gtest.h>

#include "platform/host/terminal/size_notice.h"
#include "platform/host/tick_counter.h"

namespace vantro {
namespace {

TEST(HostTickCounter, CountsAt1193180Over65536TicksASecondSinceMidnight) {
  struct Case {
    double seconds;
    std::uint32_t ticks;
  };
  for (const Case c : {Case{0, 0}, Case{0.054, 0}, Case{0.055, 1}, Case{1, 18}, Case{3600, 65543},
                       Case{86399.99, 1573039}, Case{-5, 0}}) {
    EXPECT_EQ(ticks_since_midnight(c.seconds), c.ticks) << c.seconds;
  }
}

TEST(HostTickCounter, MidnightIsReportedOnceAtTheFirstReadingOfANewDay) {
  TickCounter counter;
  const LocalTime evening{2026, 12, 31, 23, 59, 59};
  const LocalTime morning{2027, 1, 1, 0, 0, 1};
  EXPECT_FALSE(counter.read(evening, 0.5).midnight_passed);  // nothing before the first
  EXPECT_FALSE(counter.read(evening, 0.9).midnight_passed);
  const TickReading after = counter.read(morning, 0);
  EXPECT_TRUE(after.midnight_passed);
  EXPECT_EQ(after.ticks, 18U);
  EXPECT_FALSE(counter.read(morning, 0.5).midnight_passed);
}

TEST(HostSizeNotice, ScreenFitsFrom80By25) {
  struct Case {
    std::optional<TerminalSize> size;
    bool fits;
  };
  for (const Case& c : {Case{TerminalSize{25, 80}, true}, Case{TerminalSize{24, 80}, false},
                        Case{TerminalSize{25, 79}, false}, Case{TerminalSize{50, 200}, true},
                        Case{std::nullopt, true}}) {
    EXPECT_EQ(screen_fits(c.size), c.fits);
  }
}

TEST(HostSizeNotice, NoticeNamesTheNeededAndTheCurrentSizeWithinTheWindow) {
  const std::string notice = size_notice(TerminalSize{24, 80});
  EXPECT_NE(notice.find("80x25"), std::string::npos);
  EXPECT_NE(notice.find("(80x24)"), std::string::npos);
  // A tiny window gets only the lines that fit it.
  const std::string tiny = size_notice(TerminalSize{2, 12});
  EXPECT_NE(tiny.find("Needs 80x25"), std::string::npos);
  EXPECT_EQ(tiny.find("\033[3;1H"), std::string::npos);
  EXPECT_EQ(tiny.find("\xE5\xBA\x83"), std::string::npos);  // the 14-column line
}

}  // namespace
}  // namespace vantro
