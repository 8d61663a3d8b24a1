#include "games/score_title.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "cards/catalogue.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kStem = "VANTRO";
constexpr std::string_view kNoTitle = " NO TITLE ";

}  // namespace

int data_file_number(std::string_view history_file_name) {
  int n = 0;
  for (std::size_t at = kStem.size(); at < history_file_name.size(); ++at) {
    const char c = history_file_name[at];
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > kDataFileCount) break;  // no deck has such a number; no title line either
  }
  return n;
}

std::string score_table_title(Context& ctx) {
  const std::optional<std::vector<std::string>> titles = read_title_list(ctx);
  const auto n = static_cast<std::size_t>(data_file_number(ctx.deck_files.history));
  if (!titles || n >= titles->size()) return std::string(kNoTitle);
  return " " + (*titles)[n] + " ";
}

}  // namespace vantro
