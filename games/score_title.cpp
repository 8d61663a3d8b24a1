#include "games/score_title.h"

#include <cstddef>
#include <vector>

#include "cards/catalogue.h"
#include "cards/read_line.h"
#include "platform/files.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kStem = "VANTRO";
constexpr std::string_view kTitleList = "VANTRO.LST";
constexpr std::string_view kNoTitle = " NO TITLE ";
// Far more than eleven titles need, as the catalogue reads the file.
constexpr std::size_t kTitleListLimit = 64 * 1024;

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
  const DataFile file = read_data_file(
      ctx.machine.files(), resolve_fixed_name(ctx.current_dir, kTitleList), kTitleListLimit);
  if (file.status == DataFile::Status::missing || file.status == DataFile::Status::unreadable) {
    return std::string(kNoTitle);
  }
  const MemoryStream in(file.bytes);
  if (in.get() == nullptr) return std::string(kNoTitle);
  const std::vector<std::string> titles = read_titles(in.get());
  const auto n = static_cast<std::size_t>(data_file_number(ctx.deck_files.history));
  if (n >= titles.size()) return std::string(kNoTitle);
  return " " + titles[n] + " ";
}

}  // namespace vantro
