#include "study/card_side.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/text.h"
#include "records/records.h"
#include "study/centring_indent.h"

namespace vantro {

namespace {

// The texts are user data: they go out as they are, never through a format.
// The brackets looked up once: a card side is drawn on every card.
std::string boxed(std::string_view item) {
  static const std::string& kOpen = sjis("【 ");
  static const std::string& kClose = sjis(" 】");
  std::string out;
  out.reserve(kOpen.size() + item.size() + kClose.size());
  return out.append(kOpen).append(item).append(kClose);
}
std::string bracketed(std::string_view item) { return "[ " + std::string(item) + " ]"; }

int length(std::string_view item) { return static_cast<int>(item.size()); }

}  // namespace

void show_item2_side(Console& console, const TextRecord& text) {
  const std::string_view item1 = item_text(text.item1);
  const std::string_view item2 = item_text(text.item2);
  if (item1.empty()) {
    centring_indent(console, length(item2) + 8);
    console.print(boxed(item2));
    return;
  }
  centring_indent(console, length(item2) + length(item1) + 10);
  // Two prints, one stream: the console takes them as the bytes of one.
  console.print(boxed(item2));
  console.print(bracketed(item1));
}

void show_item3_side(Console& console, const TextRecord& text) {
  const std::string_view item3 = item_text(text.item3);
  centring_indent(console, length(item3) + 8);
  console.print(boxed(item3));
}

}  // namespace vantro
