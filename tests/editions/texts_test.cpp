// Every screen text of both editions is written in the source as UTF-8 and shown in CP932:
// a text that CP932 cannot hold would fail at the moment the screen is drawn. This test
// reads every source file of the program and converts each string literal that holds
// non-ASCII text, so such a text fails here instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "console/text.h"
#include "platform/cp932.h"
#include "platform/utf8.h"
#include "tests/support/scenario.h"

namespace vantro {
namespace {

struct Literal {
  std::string file;
  int line = 0;
  std::string text;
};

// Undoes the escapes the program's literals use.
std::string unescape(const std::string& body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    const char c = body[++i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        int value = 0;
        while (i + 1 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1]))) {
          value = value * 16 + std::stoi(std::string(1, body[++i]), nullptr, 16);
        }
        out += static_cast<char>(value);
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          int value = c - '0';
          for (int k = 0; k < 2 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7';
               ++k) {
            value = value * 8 + (body[++i] - '0');
          }
          out += static_cast<char>(value);
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The string literals of one C++ source file, comments and character literals skipped.
std::vector<Literal> literals_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string src{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Literal> found;
  int line = 1;
  for (std::size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i) {
        if (src[i] == '\n') ++line;
      }
      ++i;
    } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1])))) {
      for (++i; i < src.size() && src[i] != '\''; ++i) {
        if (src[i] == '\\') ++i;
      }
    } else if (c == '"') {
      std::string body;
      const int start = line;
      for (++i; i < src.size() && src[i] != '"'; ++i) {
        if (src[i] == '\\' && i + 1 < src.size()) body += src[i++];
        body += src[i];
      }
      found.push_back({path.string(), start, unescape(body)});
    }
  }
  return found;
}

bool has_non_ascii(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return true;
  }
  return false;
}

// Sources whose non-ASCII texts are UTF-8 on purpose: what they write goes to a UTF-8 terminal
// or file, never to the DOS screen.
const std::set<std::string> kUtf8OnPurpose = {
    "deck_tool/model/input_text.cpp",  // the byte order mark a UTF-8 table may begin with
    "platform/utf8.cpp",               // the same mark, in the UTF-8 check of a history file
    "platform/screen/screen.cpp",      // the placeholder of a test's screen dump
};

TEST(ScreenTexts, EveryTextOfBothEditionsHasACp932Form) {
  const std::filesystem::path root = VANTRO_SOURCE_DIR;
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    const std::string top = relative.substr(0, relative.find('/'));
    // Every folder of the programs; tests, benchmarks and fuzz targets write no screen.
    if (top == "tests" || top == "bench" || top == "fuzz" || top.starts_with("build") ||
        top.starts_with(".")) {
      continue;
    }
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    if (kUtf8OnPurpose.contains(relative)) continue;
    for (const Literal& literal : literals_of(entry.path())) {
      // Bytes spelt as escapes are CP932 already; only UTF-8 text is converted.
      if (!has_non_ascii(literal.text) || !is_utf8_text(literal.text)) continue;
      ++checked;
      EXPECT_TRUE(utf8_to_cp932(literal.text).has_value())
          << literal.file << ":" << literal.line << " has no CP932 form: " << literal.text;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(ScreenTexts, ConversionGivesTheStatedByteLengths) {
  struct Case {
    const char* utf8;
    std::size_t bytes;
  };
  const Case cases[] = {
      {" *******************　ルミナレクサス　電子暗記カードシステム *****************", 78},
      {"ｽﾍﾟｰｽ", 5},    // half-width katakana: one byte each
      {"§☆★∞○→", 12},  // ambiguous-width symbols: two bytes each in CP932
      {"ＮＥＣ", 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sjis(c.utf8).size(), c.bytes) << c.utf8;
  }
  EXPECT_THROW(sjis("\xF0\x9F\x98\x80"), std::logic_error);  // an emoji has no CP932 form
}

}  // namespace
}  // namespace vantro
