#pragma once
// What tests compare a screen with: the dump of a whole screen made of given rows, the rows of a
// dump, and how often a text stands in another.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::test {

// The dump of a 25-row screen whose top rows hold `rows` and whose other rows are blank; like a
// dump, a row keeps no trailing spaces.
inline std::string screen_of(const std::vector<std::string>& rows) {
  std::string dump;
  for (std::size_t r = 0; r < 25; ++r) {
    std::string row = r < rows.size() ? rows[r] : "";
    row.erase(row.find_last_not_of(' ') + 1);
    dump += row + '\n';
  }
  return dump;
}

inline std::string screen_of(std::initializer_list<std::string_view> rows) {
  return screen_of(std::vector<std::string>(rows.begin(), rows.end()));
}

// The rows of a screen dump, without their line feeds.
inline std::vector<std::string> rows_of(std::string_view dump) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  for (std::size_t end; (end = dump.find('\n', at)) != std::string_view::npos; at = end + 1) {
    rows.emplace_back(dump.substr(at, end - at));
  }
  return rows;
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// How many times `needle` stands in `haystack`, not overlapping.
inline int count_of(std::string_view haystack, std::string_view needle) {
  int count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace vantro::test
