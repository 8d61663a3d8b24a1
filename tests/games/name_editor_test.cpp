// The name editor as the score table runs it: limit 24, row 10, column 33, in its prompt.
#include "games/name_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/settings.h"
#include "console/text.h"
#include "games/score_lines.h"
#include "platform/sim/sim_machine.h"
#include "tests/platform/screen_dump.h"

namespace vantro {
namespace {

constexpr int kHome = key::extended + 0x47;
constexpr int kLeft = key::extended + 0x4B;
constexpr int kRight = key::extended + 0x4D;

// Key codes in typing order; text is typed as the key decoder delivers it, CP932 bytes.
struct Keys {
  std::vector<int> codes;
  Keys& type(std::string_view utf8) {
    for (const char c : sjis(utf8)) codes.push_back(static_cast<unsigned char>(c));
    return *this;
  }
  Keys& press(std::initializer_list<int> keys) {
    codes.insert(codes.end(), keys);
    return *this;
  }
};

// Row 10 with `shown` (UTF-8, `columns` wide) in the editor's field.
std::string row10(std::string_view shown, int columns) {
  return "【 あなたの名前を登録します 】[ " + std::string(shown) +
         std::string(static_cast<std::size_t>(24 - columns), ' ') + " ]";
}

struct Edited {
  int result = -1;
  std::string buffer;
  std::string screen;
  std::pair<int, int> cursor;
};

Edited edit(const Keys& keys) {
  SimMachine sim;
  for (const int code : keys.codes) sim.press(code);
  Settings settings;
  Console console(sim, settings);
  console.locate(10, 1);
  console.print(name_prompt());
  Edited edited;
  edited.buffer = "left over";
  edited.result = name_editor(console, 24, edited.buffer, 33, 10, "");
  edited.screen = sim.screen().dump();
  edited.cursor = test::cursor_of(sim.screen());
  return edited;
}

TEST(NameEditor, KeysEditTheTextAndKeepTwoByteCharactersWhole) {
  const std::string a23(23, 'a');
  const std::string a24(24, 'a');
  struct Case {
    const char* what;
    Keys keys;
    int result;
    std::string text;  // UTF-8 of the buffer
    std::string shown;
    int columns;
    int cursor_column;
  };
  const Case cases[] = {
      {"ascii", Keys().type("taro").press({key::ret}), kNameEntered, "taro", "taro", 4, 37},
      {"two-byte", Keys().type("山田").press({key::ret}), kNameEntered, "山田", "山田", 4, 37},
      {"half-width katakana", Keys().type("ｱｲｳ").press({key::ret}), kNameEntered, "ｱｲｳ", "ｱｲｳ", 3,
       36},
      // 山 is 8E 52: its second byte must not come in as the letter R.
      {"two-byte at 23 dropped", Keys().type(a23 + "山").press({key::ret}), kNameEntered, a23, a23,
       23, 56},
      {"one byte still fits", Keys().type(a23 + "山x").press({key::ret}), kNameEntered, a23 + "x",
       a23 + "x", 24, 57},
      {"past 24", Keys().type(a24 + "z山").press({key::ret}), kNameEntered, a24, a24, 24, 57},
      {"left over two bytes", Keys().type("a山b").press({kLeft, kLeft}).type("x").press({key::ret}),
       kNameEntered, "ax山b", "ax山b", 5, 35},
      {"right over two bytes",
       Keys().type("山a").press({kLeft, kLeft, kRight}).type("x").press({key::ret}), kNameEntered,
       "山xa", "山xa", 4, 36},
      {"arrows stop at the ends",
       Keys().press({kLeft}).type("a").press({kRight, kRight}).type("b").press({key::ret}),
       kNameEntered, "ab", "ab", 2, 35},
      {"BS after two bytes", Keys().type("a山").press({key::bs, key::ret}), kNameEntered, "a", "a",
       1, 34},
      {"BS in the middle", Keys().type("ab山c").press({kLeft, key::bs, key::ret}), kNameEntered,
       "abc", "abc", 3, 35},
      {"BS at the start", Keys().type("ab").press({kLeft, kLeft, key::bs, key::ret}), kNameEntered,
       "ab", "ab", 2, 33},
      {"DEL at the cursor", Keys().type("a山b").press({kLeft, kLeft, key::del, key::ret}),
       kNameEntered, "ab", "ab", 2, 34},
      {"DEL at the end", Keys().type("ab").press({key::del, key::ret}), kNameEntered, "ab", "ab", 2,
       35},
      {"Home clears", Keys().type("abc山").press({kHome}).type("d").press({key::ret}), kNameEntered,
       "d", "d", 1, 34},
      {"RET with nothing", Keys().press({key::ret}), kNameEntered, "", "", 0, 33},
      {"ESC after typing", Keys().type("abc").press({key::esc}), kNameAbandoned, "", "abc", 3, 36},
      {"ESC with nothing", Keys().press({key::esc}), kNameAbandoned, "", "", 0, 33},
      {"other keys ignored",
       Keys().press({key::tab, key::extended + 59, 0x80, 0xFD, 0x7F}).type("a").press({key::ret}),
       kNameEntered, "a", "a", 1, 34},
      // A lead byte whose partner never came: the key after it is a key of its own.
      {"lone lead byte", Keys().type("a").press({0x81, key::ret}), kNameEntered, "a", "a", 1, 34},
  };
  for (const Case& c : cases) {
    const Edited edited = edit(c.keys);
    EXPECT_EQ(edited.result, c.result) << c.what;
    EXPECT_EQ(edited.buffer, sjis(c.text)) << c.what;
    EXPECT_EQ(edited.screen, test::screen_with({{10, row10(c.shown, c.columns)}})) << c.what;
    EXPECT_EQ(edited.cursor, std::make_pair(10, c.cursor_column)) << c.what;
  }
}

TEST(NameEditor, RetDiscardsTheKeysTypedAhead) {
  SimMachine sim;
  sim.type("ab\rcd");
  Settings settings;
  Console console(sim, settings);
  std::string name;
  EXPECT_EQ(name_editor(console, 24, name, 33, 10, ""), kNameEntered);
  EXPECT_EQ(name, "ab");
  EXPECT_EQ(console.key_waiting(), 0);
}

TEST(NameEditor, StartsFromTheInitialTextWithTheCursorAfterIt) {
  SimMachine sim;
  sim.press(key::bs);
  sim.type("x\r");
  Settings settings;
  Console console(sim, settings);
  std::string name;
  EXPECT_EQ(name_editor(console, 24, name, 33, 10, sjis("山田")), kNameEntered);
  EXPECT_EQ(name, sjis("山x"));
}

}  // namespace
}  // namespace vantro
