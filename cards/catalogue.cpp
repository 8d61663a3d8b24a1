#include "cards/catalogue.h"

#include <memory>

#include "card_format/read_line.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "platform/files.h"
#include "run/card_tables.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kHeading =
    " ***********　読み込むデータファイルを選択してください [ ESC 中止 ] ***********\n";
constexpr std::string_view kTitleList = "VANTRO.LST";
constexpr std::string_view kNoTitleList = "NO TITLE( not exist VANTRO.LST )";
constexpr int kTitleLineSize = 80;
// Far more than eleven titles need, however the lines are cut.
constexpr std::size_t kTitleListLimit = std::size_t{64} * 1024;

// The three forms put the title's bracket in the same column.
struct LineForm {
  const char* titled;
  const char* untitled;
};
constexpr LineForm kNumberZero = {
    "(  0  ) VANTRO.HST   [ %-50s ]",
    "(  0  ) VANTRO.HST   [                                                    ]"};
constexpr LineForm kOneDigit = {
    "(  %d  ) VANTRO%d.HST  [ %-50s ]",
    "(  %d  ) VANTRO%d.HST  [                                                    ]"};
constexpr LineForm kTen = {
    "(  %c  ) VANTRO%d.HST [ %-50s ]",
    "(  %c  ) VANTRO%d.HST [                                                    ]"};

// Keys 0-9 choose numbers 0 to 9 and A (folded to a) number 10.
std::optional<int> data_file_number(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == 'a') return 10;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> read_titles(std::FILE* stream) {
  std::vector<std::string> titles;
  char line[kTitleLineSize];
  while (titles.size() < static_cast<std::size_t>(kDataFileCount) &&
         read_line(line, kTitleLineSize, stream) != 0) {
    titles.emplace_back(line);
  }
  return titles;
}

std::string catalogue_line(int k, std::optional<std::string_view> title) {
  const std::string t(title.value_or(""));
  if (k == 0) return title ? format_text(kNumberZero.titled, t.c_str()) : kNumberZero.untitled;
  if (k < 10) {
    return title ? format_text(kOneDigit.titled, k, k, t.c_str())
                 : format_text(kOneDigit.untitled, k, k);
  }
  const char key = static_cast<char>(k + 55);
  return title ? format_text(kTen.titled, key, k, t.c_str()) : format_text(kTen.untitled, key, k);
}

std::optional<std::vector<std::string>> read_title_list(Context& ctx) {
  const DataFile file = read_data_file(
      ctx.machine.files(), resolve_fixed_name(ctx.current_dir, kTitleList), kTitleListLimit);
  if (file.status == DataFile::Status::missing) return std::nullopt;
  std::vector<std::string> titles;
  if (file.status != DataFile::Status::unreadable) {
    // Eleven titles are all anyone shows: a longer file is read only that far.
    const MemoryStream in(file.bytes);
    if (in.get() != nullptr) titles = read_titles(in.get());
  }
  return titles;
}

std::array<std::string, kDataFileCount> catalogue_lines(Context& ctx) {
  std::array<std::string, kDataFileCount> lines;
  const std::vector<std::string> titles = read_title_list(ctx).value_or(
      std::vector<std::string>(kDataFileCount, std::string(kNoTitleList)));
  for (int k = 0; k < kDataFileCount; ++k) {
    const auto index = static_cast<std::size_t>(k);
    lines[index] = catalogue_line(
        k, index < titles.size() ? std::optional<std::string_view>(titles[index]) : std::nullopt);
  }
  return lines;
}

DeckFileNames deck_file_names(int k) {
  const std::string stem = k == 0 ? "VANTRO" : "VANTRO" + std::to_string(k);
  return {stem + ".HST", stem + ".TXT", stem + ".DOC", stem + ".SCO"};
}

void choose_data_file(Context& ctx) {
  Console& console = ctx.console;
  console.print(sjis(kHeading));
  for (const std::string& line : catalogue_lines(ctx)) {
    console.print("   ");
    console.print(line);
    console.print("\n");
  }
  for (;;) {
    int c = console.get_key();
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c == key::esc) {
      console.clear_screen();
      shutdown(ctx.console);
    }
    if (const std::optional<int> k = data_file_number(c)) {
      ctx.deck_files = deck_file_names(*k);
      return;
    }
  }
}

}  // namespace vantro
