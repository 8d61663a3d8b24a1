// The built programs' command line, as a shell runs them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/scenario.h"

namespace vantro {
namespace {

struct Binary {
  const char* name;
  const char* path;
};
constexpr Binary kBinaries[] = {{"vantro", VANTRO_BINARY}, {"vantro-palm", VANTRO_PALM_BINARY}};

int status_of(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLineOfTheBuiltPrograms, VersionHelpAndAWrongArgument) {
  for (const Binary& binary : kBinaries) {
    test::TempDir dir;
    const std::string out = (dir / "out").string();
    const std::string err = (dir / "err").string();
    const std::string redirect = " >" + out + " 2>" + err + " </dev/null";
    EXPECT_EQ(status_of(std::string(binary.path) + " --version" + redirect), 0);
    EXPECT_EQ(test::read_file(out), std::string(binary.name) + " " VANTRO_VERSION "\n");
    EXPECT_EQ(status_of(std::string(binary.path) + " --help" + redirect), 0);
    EXPECT_NE(test::read_file(out).find("VANTRO_DRIVE_A"), std::string::npos);
    // Without a terminal too: a wrong argument is told before anything else.
    EXPECT_EQ(status_of(std::string(binary.path) + " --bogus" + redirect), 2);
    EXPECT_EQ(test::read_file(out), "");
    const std::string error = test::read_file(err);
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  }
}

// --voice list shows the English voices installed, the default among them, and ends.
TEST(CommandLineOfTheBuiltPrograms, VoiceListShowsTheEnglishVoices) {
  for (const Binary& binary : kBinaries) {
    test::TempDir dir;
    const std::string out = (dir / "out").string();
    EXPECT_EQ(status_of(std::string(binary.path) + " --voice list >" + out + " 2>&1 </dev/null"),
              0);
    const std::string listed = test::read_file(out);
    EXPECT_NE(listed.find("\nen-us           English (America) (the default)\n"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("\nen-gb "), std::string::npos) << listed;
    EXPECT_EQ(listed.find("\nde "), std::string::npos) << "English voices only";
  }
}

}  // namespace
}  // namespace vantro
