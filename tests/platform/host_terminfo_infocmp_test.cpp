// The terminfo key table held against the system's own entries, as ncurses' infocmp reads them:
// a capability read from the wrong position, or mapped to the wrong key, shows on the terminals
// whose entries the decoder matches first.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/terminal/key_decoder.h"
#include "platform/host/terminal/terminfo_keys.h"

namespace vantro {
namespace {

bool infocmp_installed() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (!folder.empty() && ::access((folder + "/infocmp").c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

// A string capability's value as infocmp writes it, back to its bytes.
std::string unescape(std::string_view text) {
  static const std::map<char, char> kNamed = {{'E', '\033'}, {'e', '\033'}, {'n', '\n'},
                                              {'l', '\n'},   {'r', '\r'},   {'t', '\t'},
                                              {'b', '\b'},   {'f', '\f'},   {'s', ' '}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == '?' ? '\x7F' : static_cast<char>(next & 0x1F);
    } else if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      if (const auto named = kNamed.find(next); named != kNamed.end()) {
        out += named->second;
      } else if (next >= '0' && next <= '7') {
        int value = 0;
        for (int digits = 0; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
             ++digits) {
          value = value * 8 + (text[i++] - '0');
        }
        --i;
        out += static_cast<char>(value == 0 ? 0200 : value);  // \0 stands for a NUL
      } else {
        out += next;  // \\ \, \: \^
      }
    } else {
      out += c;
    }
  }
  return out;
}

// The string capabilities of `term`'s entry in `folder`, by their long names.
std::map<std::string, std::string> infocmp_strings(const std::string& folder, const char* term) {
  const std::string command = "infocmp -1 -L -A '" + folder + "' " + term + " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::map<std::string, std::string> strings;
  if (pipe == nullptr) return strings;
  std::string output;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ::pclose(pipe);
  std::string_view rest = output;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    const std::size_t equals = line.find('=');
    if (!line.starts_with('\t') || equals == std::string_view::npos || !line.ends_with(',')) {
      continue;
    }
    strings[std::string(line.substr(1, equals - 1))] =
        unescape(line.substr(equals + 1, line.size() - equals - 2));
  }
  return strings;
}

// The key the decoder's own rules, which know no terminfo entry, give for `bytes`.
std::optional<DosKey> decoded(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  std::string keys;
  while (decoder.has_key()) keys += static_cast<char>(decoder.next_key());
  if (keys.size() != 2 || keys[0] != '\0') return std::nullopt;
  return DosKey{static_cast<std::uint8_t>(keys[1]), true};
}

TEST(HostTerminfoOnThisSystem, EveryKeyCapabilityIsReadAsInfocmpReadsIt) {
  if (!infocmp_installed()) GTEST_SKIP() << "no infocmp (ncurses-bin) on this system";
  int checked = 0;
  for (const char* term : {"linux", "rxvt", "vt220", "xterm"}) {
    std::optional<std::string> compiled;
    std::string folder;
    for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
      compiled = read_terminfo(term, {system});
      folder = system;
      if (compiled) break;
    }
    if (!compiled) continue;
    const std::map<std::string, std::string> oracle = infocmp_strings(folder, term);
    ASSERT_FALSE(oracle.empty()) << term;
    ++checked;

    // Each capability's position holds the string infocmp gives for its name...
    const std::optional<TerminfoStrings> strings = TerminfoStrings::parse(*compiled);
    ASSERT_TRUE(strings) << term;
    std::vector<KeySequence> expected;
    for (const TerminfoKey& capability : terminfo_key_capabilities()) {
      const auto found = oracle.find(std::string(capability.name));
      const std::optional<std::string_view> read = strings->at(capability.index);
      EXPECT_EQ(read, found == oracle.end() ? std::nullopt : std::optional(found->second))
          << term << " " << capability.name;
      if (found == oracle.end() || found->second.size() < 2 || found->second[0] != '\033') {
        continue;
      }
      // ...and that string is the key the decoder's built-in rules make of it.
      const std::optional<DosKey> key = decoded(found->second);
      ASSERT_TRUE(key) << term << " " << capability.name;
      expected.push_back(KeySequence{found->second, *key});
    }
    const std::vector<KeySequence> keys = parse_terminfo_keys(*compiled);
    ASSERT_EQ(keys.size(), expected.size()) << term;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].bytes, expected[i].bytes) << term << " " << i;
      EXPECT_EQ(keys[i].key, expected[i].key) << term << " " << expected[i].bytes.substr(1);
    }
  }
  if (checked == 0) GTEST_SKIP() << "none of the four terminals has an entry here";
}

}  // namespace
}  // namespace vantro
