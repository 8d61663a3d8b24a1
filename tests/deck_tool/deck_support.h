#pragma once
// What the deck tool's tests share: a time zone set for the test, CP932 from UTF-8, and the
// tool run in-process on a folder of its own.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "deck_tool/command/command_line.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "tests/support/scenario.h"

namespace vantro::deck::test {

using vantro::test::read_file;
using vantro::test::TempDir;
using vantro::test::write_file;

// TZ for the length of a test, as the POSIX rule it is given ("JST-9", "UTC0" ...).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = ::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

inline std::string cp932(const std::string& utf8) { return utf8_to_cp932(utf8).value(); }

// The history line of a card as a save writes it; the items given as UTF-8.
inline std::string card_line(const std::string& status, const std::string& note,
                             const std::string& japanese, const std::string& english) {
  return status + "[" + cp932(note) + "][" + cp932(japanese) + "][" + cp932(english) + "]\r\n";
}

// The status a new card gets.
inline const std::string kNewCard = "M[2]T[  1]L[1]D[ 8000]";

// 2026-12-20 14:00 UTC, a Sunday: 23:00 in Japan.
inline constexpr std::int64_t kNow = 1797775200;

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

// The tool on `arguments` (without its name), with `files` and standard input `input`.
inline Outcome run_tool(FileSystem& files, std::vector<std::string> arguments,
                        const std::string& input = "", bool terminal = false) {
  arguments.insert(arguments.begin(), "vantro-deck");
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const ToolEnvironment env{files, kNow, terminal, "xterm-256color", nullptr, nullptr, &in};
  const int status = run_deck_tool(static_cast<int>(argv.size()), argv.data(), out, err, env);
  return {status, out.str(), err.str()};
}

inline std::string demo_deck() {
  return read_file(std::filesystem::path(VANTRO_SOURCE_DIR) / "data/demo/VANTRO.HST");
}

}  // namespace vantro::deck::test
