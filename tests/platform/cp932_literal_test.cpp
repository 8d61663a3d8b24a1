#include "platform/cp932_literal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/cp932.h"

namespace vantro {
namespace {

// Texts converted by the compiler must come out as the run-time conversion makes them: the
// characters whose forms differ most between code pages, both ends of the table, and widths of
// one to three UTF-8 bytes.
constexpr std::string_view kTexts[] = {
    "",
    "Enter [RET] \\ ~",
    "§☆★",
    "  記憶力増進トレーニングチューター",
    "ｽﾍﾟｰｽ　全角空白",
    "～－∥￢¢£¥",
    "①ⅰ㈱∑√",
    "´¨°±×÷",
};

constexpr Cp932Literal kConverted[] = {
    Cp932Literal(kTexts[0]), Cp932Literal(kTexts[1]), Cp932Literal(kTexts[2]),
    Cp932Literal(kTexts[3]), Cp932Literal(kTexts[4]), Cp932Literal(kTexts[5]),
    Cp932Literal(kTexts[6]), Cp932Literal(kTexts[7]),
};
static_assert(std::size(kTexts) == std::size(kConverted));

TEST(Cp932Literal, MatchesTheRunTimeConversion) {
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    const std::optional<std::string> expected = utf8_to_cp932(kTexts[i]);
    ASSERT_TRUE(expected.has_value()) << kTexts[i];
    EXPECT_EQ(kConverted[i].view(), *expected) << kTexts[i];
  }
}

TEST(Cp932Literal, HoldsATextOfItsWholeCapacity) {
  constexpr Cp932Literal full(
      "全角の文字だけで九十六バイトになる長さの文を一つ作って、末尾まで入ることを確かめる。"
      "最後の字まで");
  static_assert(full.view().size() == Cp932Literal::kCapacity);
  EXPECT_EQ(full.view(), *utf8_to_cp932("全角の文字だけで九十六バイトになる長さの文を一つ作って、"
                                        "末尾まで入ることを確かめる。最後の字まで"));
}

}  // namespace
}  // namespace vantro
