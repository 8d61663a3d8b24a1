#include "program/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editions/desktop/desktop_edition.h"
#include "editions/palm/palm_edition.h"
#include "run/edition.h"

namespace vantro {
namespace {

struct Outcome {
  std::optional<int> status;
  std::string out;
  std::string err;
};

const char* no_environment(const char* /*name*/) { return nullptr; }

Outcome run(const Edition& edition, std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), edition.program_name.data());
  std::ostringstream out;
  std::ostringstream err;
  const CommandLine line = handle_command_line(edition, static_cast<int>(arguments.size()),
                                               arguments.data(), out, err, no_environment);
  return {line.status, out.str(), err.str()};
}

TEST(CommandLine, NoArgumentRunsTheProgram) {
  const Outcome outcome = run(desktop_edition(), {});
  EXPECT_FALSE(outcome.status);
  EXPECT_EQ(outcome.out + outcome.err, "");
}

TEST(CommandLine, VersionAndHelpPrintAndEndWithZero) {
  for (const Edition* edition : {&desktop_edition(), &palm_edition()}) {
    const std::string name(edition->program_name);
    const Outcome version = run(*edition, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, name + " " VANTRO_VERSION "\n");
    for (const char* flag : {"--help", "-h"}) {
      const Outcome help = run(*edition, {flag});
      EXPECT_EQ(help.status, 0) << name;
      EXPECT_EQ(help.err, "");
      for (const char* told :
           {"Usage: ", "VANTRO.HST", "VANTRO10.HST", "VANTRO.LST", "VANTRO.SYS", "VANTRO.SCO",
            "VANTRO1.$$$", "VANTRO_DRIVE_A", "VANTRO_DRIVE_H", "TZ", "TERM", "Exit status"}) {
        EXPECT_NE(help.out.find(told), std::string::npos) << name << " " << told;
      }
      EXPECT_EQ(help.out.rfind(name + " - ", 0), 0U);
      // Every line fits the terminal the program needs.
      std::istringstream lines(help.out);
      for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
    }
  }
}

TEST(CommandLine, AnythingElseIsOneUsageLineAndStatusTwo) {
  for (const std::vector<const char*>& arguments : {std::vector<const char*>{"--bogus"},
                                                    {"extra"},
                                                    {"-x"},
                                                    {"--version", "deck.hst"},
                                                    {"--help", "--bogus"}}) {
    const Outcome outcome = run(desktop_edition(), arguments);
    EXPECT_EQ(outcome.status, 2) << arguments[0];
    EXPECT_EQ(outcome.out, "") << arguments[0];
    ASSERT_FALSE(outcome.err.empty()) << arguments[0];
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("vantro: ", 0), 0U) << outcome.err;
  }
}

}  // namespace
}  // namespace vantro
