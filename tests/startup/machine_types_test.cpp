#include "startup/machine_types.h"

#include <gtest/gtest.h>

#include "console/settings.h"
#include "editions/desktop/desktop_startup.h"
#include "editions/palm/palm_startup.h"
#include "startup/startup_tables.h"

namespace vantro {
namespace {

struct Flags {
  bool pc98_console;
  bool pc98_graphics;
  bool ibm_video;
  friend bool operator==(const Flags&, const Flags&) = default;
};

Flags flags_after(const StartupTables& tables, int machine_type) {
  Settings settings;
  settings.ibm_video_flag = settings.pc98_console_flag = settings.pc98_graphics_flag = true;
  apply_machine_flags(settings, tables, machine_type);
  return {settings.pc98_console_flag, settings.pc98_graphics_flag, settings.ibm_video_flag};
}

// The shared code reads the flags alone: only the desktop edition's machine types set them.
TEST(MachineFlags, OnlyTheDesktopsMachineTypesSetThem) {
  const Flags expected[] = {
      {true, true, false},   {true, false, false}, {true, true, false},
      {false, false, false}, {false, false, true},
  };
  for (int type = 0; type <= kMaxMachineType; ++type) {
    EXPECT_EQ(flags_after(desktop_startup_tables(), type), expected[type]) << type;
    EXPECT_EQ(flags_after(palm_startup_tables(), type), (Flags{})) << type;
  }
  EXPECT_EQ(flags_after(desktop_startup_tables(), 5), (Flags{}));
  EXPECT_EQ(flags_after(desktop_startup_tables(), -1), (Flags{}));
}

}  // namespace
}  // namespace vantro
