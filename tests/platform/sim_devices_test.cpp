#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"

namespace vantro {
namespace {

TEST(SimDevices, ConsoleBytesReachTheScreenAndAreKept) {
  SimMachine sim;
  sim.console_write("\033[3;5Hhello");
  sim.console_write("\x07");
  EXPECT_EQ(sim.console_output(), "\033[3;5Hhello\x07");
  EXPECT_EQ(sim.screen().row_text(3), "    hello");
  EXPECT_EQ(sim.bells(), 1);
}

TEST(SimDevices, VideoModeSetClearsTheScreen) {
  SimMachine sim;
  EXPECT_EQ(sim.video_mode(), std::nullopt);
  sim.console_write("text");
  sim.set_video_mode(0x0E);
  EXPECT_EQ(sim.video_mode(), 0x0E);
  EXPECT_EQ(sim.screen().row_text(1), "");
  EXPECT_EQ(sim.screen().grid().cursor_row, 1);
  EXPECT_EQ(sim.screen().grid().cursor_column, 1);
}

TEST(SimDevices, BackgroundColourTintsTheScreen) {
  struct Case {
    std::uint8_t colour;
    Tint tint;
  };
  for (const Case c : {Case{1, Tint::blue}, Case{5, Tint::magenta}, Case{0, Tint::none}}) {
    SimMachine sim;
    sim.set_background_colour(c.colour);
    EXPECT_EQ(sim.background_colour(), c.colour);
    EXPECT_EQ(sim.screen().grid().at(1, 1).tint, c.tint) << int{c.colour};
    EXPECT_EQ(sim.screen().grid().at(25, 80).tint, c.tint) << int{c.colour};
  }
}

TEST(SimDevices, CursorShapeBit5HidesTheCursor) {
  SimMachine sim;
  sim.set_cursor_shape(0x20, 0x00);
  EXPECT_TRUE(sim.cursor_hidden_by_bios());
  sim.set_cursor_shape(0x0D, 0x0E);
  EXPECT_FALSE(sim.cursor_hidden_by_bios());
}

TEST(SimDevices, SpeakerRecordsTonesInVirtualTime) {
  SimOptions options;
  options.quantum_seconds = 0.01;
  SimMachine sim(options);
  sim.speaker_start(880);
  for (int i = 0; i < 10; ++i) sim.idle();
  sim.speaker_start(440);  // a new tone ends the one before
  sim.idle();
  sim.speaker_stop();
  sim.speaker_stop();  // stopping a silent speaker records nothing
  ASSERT_EQ(sim.tones().size(), 2U);
  EXPECT_EQ(sim.tones()[0].hertz, 880);
  EXPECT_DOUBLE_EQ(sim.tones()[0].start, 0.0);
  EXPECT_DOUBLE_EQ(sim.tones()[0].end, 0.1);
  EXPECT_EQ(sim.tones()[1].hertz, 440);
  EXPECT_DOUBLE_EQ(sim.tones()[1].start, 0.1);
  EXPECT_DOUBLE_EQ(sim.tones()[1].end, 0.11);
}

TEST(SimDevices, MouseDriverAnswersOnlyWhenInstalled) {
  SimMachine sim;
  EXPECT_EQ(sim.mouse_reset(MouseDriver::ibm), 0);
  sim.set_mouse_driver(3);
  EXPECT_EQ(sim.mouse_reset(MouseDriver::ibm), 3);
  sim.set_mouse_driver(0xFFFF);
  EXPECT_EQ(sim.mouse_reset(MouseDriver::pc98), 0xFFFF);
  sim.set_mouse_driver(std::nullopt);
  EXPECT_EQ(sim.mouse_reset(MouseDriver::pc98), 0);
  sim.set_mouse_reporting(true);
  EXPECT_TRUE(sim.mouse_reporting());
}

TEST(SimDevices, ButtonStateFollowsTheScriptInEachDriverForm) {
  SimMachine sim;
  sim.set_buttons_at(1.0, false, true);
  sim.set_buttons_at(0.5, true, false);  // scripted out of order
  sim.set_buttons_at(2.0, true, true);
  sim.set_buttons_at(3.0, false, false);
  struct Case {
    double at;
    std::uint16_t ibm_bx, pc98_ax, pc98_bx;
  };
  const Case cases[] = {{0.2, 0, 0, 0},
                        {0.7, 1, 0xFFFF, 0},
                        {1.5, 2, 0, 0xFFFF},
                        {2.5, 3, 0xFFFF, 0xFFFF},
                        {3.5, 0, 0, 0}};
  for (const Case& c : cases) {
    while (sim.elapsed() < c.at) sim.idle();
    const MouseRegisters ibm = sim.mouse_button_state(MouseDriver::ibm);
    const MouseRegisters pc98 = sim.mouse_button_state(MouseDriver::pc98);
    EXPECT_EQ(ibm.bx, c.ibm_bx) << c.at;
    EXPECT_EQ(pc98.ax, c.pc98_ax) << c.at;
    EXPECT_EQ(pc98.bx, c.pc98_bx) << c.at;
  }
}

// A loop that only waits for the buttons to come up must see time pass.
TEST(SimDevices, PollingTheButtonsMovesTheClock) {
  SimMachine sim;
  sim.set_buttons_at(0.0, true, false);
  sim.set_buttons_at(0.2, false, false);
  while (sim.mouse_button_state(MouseDriver::ibm).bx != 0) {
  }
  EXPECT_NEAR(sim.elapsed(), 0.2, 1e-9);
}

TEST(SimDevices, DrivesAndFreeSpace) {
  SimOptions options;
  options.free_bytes = 81920;
  SimMachine sim(options);
  EXPECT_EQ(sim.drive_directory(3), std::nullopt);
  sim.set_drive(3, "/tmp/drive-c");
  EXPECT_EQ(sim.drive_directory(3), std::filesystem::path("/tmp/drive-c"));
  EXPECT_EQ(sim.disk_free_space("/anywhere")->free_bytes, 81920U);
  sim.set_free_space(std::nullopt);
  EXPECT_EQ(sim.disk_free_space("/anywhere"), std::nullopt);
}

}  // namespace
}  // namespace vantro
