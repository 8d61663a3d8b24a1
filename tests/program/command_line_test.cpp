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
  std::string out;
  std::string err;
  const CommandLine line = handle_command_line(edition, static_cast<int>(arguments.size()),
                                               arguments.data(), out, err, no_environment);
  return {line.status, out, err};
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
            "VANTRO1.$$$", "VANTRO_DRIVE_A", "VANTRO_DRIVE_H", "TZ", "TERM", "Exit status",
            "--speak", "--voice NAME", "--voice list", "VANTRO_SPEAK", "VANTRO_VOICE"}) {
        EXPECT_NE(help.out.find(told), std::string::npos) << name << " " << told;
      }
      EXPECT_EQ(help.out.rfind(name + " - ", 0), 0U);
      // Regression: "80 x 25 columns", and a mouse that the palmtop edition does not read.
      EXPECT_NE(help.out.find("at least 80 columns and 25 rows"), std::string::npos);
      EXPECT_EQ(help.out.find("mouse") != std::string::npos, edition->mouse_option) << name;
      // Every line fits the terminal the program needs.
      std::istringstream lines(help.out);
      for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
    }
  }
}

// Speech is off unless the command line or the environment asks for it; the command line's
// voice wins over the environment's.
TEST(CommandLine, SpeechComesFromTheCommandLineOrTheEnvironment) {
  struct Case {
    std::vector<const char*> arguments;
    const char* speak;  // VANTRO_SPEAK, or null
    const char* voice;  // VANTRO_VOICE, or null
    bool speaks;
    const char* voice_used;
    bool lists = false;
  };
  const Case cases[] = {
      {{}, nullptr, nullptr, false, ""},
      {{"--speak"}, nullptr, nullptr, true, ""},
      {{"--voice", "en-gb"}, nullptr, nullptr, true, "en-gb"},
      {{"--voice=en-gb-x-rp", "--speak"}, nullptr, "en-us", true, "en-gb-x-rp"},
      {{"--voice", "list"}, nullptr, nullptr, false, "", true},
      {{}, "1", nullptr, true, ""},
      {{}, "yes", "en-gb", true, "en-gb"},
      {{}, "0", "en-gb", false, "en-gb"},
      {{}, "", nullptr, false, ""},
      {{}, nullptr, "en-gb", false, "en-gb"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> arguments = c.arguments;
    arguments.insert(arguments.begin(), "vantro");
    const auto environment = [&c](const char* name) -> const char* {
      if (std::string_view(name) == "VANTRO_SPEAK") return c.speak;
      if (std::string_view(name) == "VANTRO_VOICE") return c.voice;
      return nullptr;
    };
    std::string out;
    std::string err;
    const CommandLine line =
        handle_command_line(desktop_edition(), static_cast<int>(arguments.size()), arguments.data(),
                            out, err, environment);
    const std::string what = testing::PrintToString(c.arguments) + " " + (c.speak ? c.speak : "-") +
                             " " + (c.voice ? c.voice : "-");
    EXPECT_FALSE(line.status) << what;
    EXPECT_EQ(line.speak, c.speaks) << what;
    EXPECT_EQ(line.voice, c.voice_used) << what;
    EXPECT_EQ(line.list_voices, c.lists) << what;
    EXPECT_EQ(out + err, "") << what;
  }
}

TEST(CommandLine, AVoiceFromTheEnvironmentThatCannotBePrintedIsAUsageError) {
  const char* arguments[] = {"vantro"};
  std::string out;
  std::string err;
  const CommandLine line =
      handle_command_line(desktop_edition(), 1, arguments, out, err, [](const char* name) {
        return std::string_view(name) == "VANTRO_VOICE" ? "en\033]0;x\a" : nullptr;
      });
  EXPECT_EQ(line.status, 2);
  EXPECT_EQ(err, "vantro: VANTRO_VOICE: a voice name is printable ASCII\n");
}

TEST(CommandLine, AnythingElseIsOneUsageLineAndStatusTwo) {
  for (const std::vector<const char*>& arguments : {std::vector<const char*>{"--bogus"},
                                                    {"extra"},
                                                    {"-x"},
                                                    {"--version", "deck.hst"},
                                                    {"--help", "--bogus"},
                                                    {"--voice"},
                                                    {"--voice", ""},
                                                    {"--voice", "en\033[2J"},
                                                    {"--speak", "now"},
                                                    {"--speak=1"},
                                                    {"--voice", "--speak"},
                                                    {"--voice", "en-gb", "--voice=en-us"},
                                                    {"-hh"},
                                                    {"\033]0;title\a"},
                                                    {"--\033[2J"}}) {
    const Outcome outcome = run(desktop_edition(), arguments);
    EXPECT_EQ(outcome.status, 2) << arguments[0];
    EXPECT_EQ(outcome.out, "") << arguments[0];
    ASSERT_FALSE(outcome.err.empty()) << arguments[0];
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("vantro: ", 0), 0U) << outcome.err;
    // What the user typed is told back only when it cannot act on the terminal.
    EXPECT_EQ(outcome.err.find_first_of("\033\a"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace vantro
