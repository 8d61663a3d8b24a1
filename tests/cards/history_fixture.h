#pragma once
// A test folder with a context on the sim, and the load of a history file in it.

#include <gtest/gtest.h>

#include <string>

#include "cards/history_load.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "run/context.h"
#include "tests/support/scenario.h"

namespace vantro::test {

class HistoryFolder : public ::testing::Test {
 protected:
  int load(const std::string& name = "VANTRO.HST") {
    ctx.deck_files.history = name;
    return load_history(ctx);
  }

  TempDir dir;
  SimMachine sim;
  Context ctx{sim, desktop_edition(), dir.path()};
};

}  // namespace vantro::test
