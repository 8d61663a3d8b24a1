/*
 * Cuts tags out of one string at white space, so that runs of spaces give no empty tags: " a  b "
 * gives "a" and "b".
 */
#include "deck_tool/model/card_cells.h"

namespace vantro::deck {

std::vector<std::string> split_tags(std::string_view text) {
  std::vector<std::string> tags;
  std::string tag;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!tag.empty()) tags.push_back(std::move(tag));
      // A moved-from string holds no promised value, so it is emptied before the next tag.
      tag.clear();
    } else {
      tag += c;
    }
  }
  if (!tag.empty()) tags.push_back(std::move(tag));
  return tags;
}

}  // namespace vantro::deck
