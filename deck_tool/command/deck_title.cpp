/*
 * Finds a deck's title by turning its file name into a line number and reading the list in the
 * same folder up to that line. A name that is no data file's, a list that cannot be read or is too
 * short, and a blank title all end in the file's stem.
 */
#include "deck_tool/command/deck_title.h"

#include <optional>
#include <string_view>

#include "card_format/read_line.h"
#include "deck_tool/model/item_text.h"
#include "platform/file_system.h"
#include "platform/files.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kTitleList = "VANTRO.LST";
constexpr int kDataFileCount = 11;
// The catalogue reads each title with a line buffer of this size.
constexpr int kTitleLineSize = 80;
constexpr std::size_t kTitleListLimit = 64 << 10;

// The data file number of a history file name: VANTRO.HST 0, VANTRO1.HST to VANTRO10.HST 1 to 10.
std::optional<int> data_file_number(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  if (name == "VANTRO.HST") return 0;
  if (!name.starts_with("VANTRO") || !name.ends_with(".HST")) return std::nullopt;
  // The 10 is the six letters in front plus the four characters of the ending: VANTRO10.HST has
  // 12, which leaves the two digits "10".
  const std::string digits = name.substr(6, name.size() - 10);
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // At most two digits get here, so stoi cannot overflow; 11 to 99 are turned down by the next
  // line.
  const int number = std::stoi(digits);
  return number <= 10 ? std::optional<int>(number) : std::nullopt;
}

std::string trimmed(std::string text) {
  static constexpr std::string_view kSpaces[] = {" ", "\u3000"};
  // Goes round until a pass removes nothing, as taking off one kind of space can bare the other: a
  // space, a wide space and a space before a word need two passes, and a third to stop.
  for (bool again = true; again;) {
    again = false;
    for (const std::string_view space : kSpaces) {
      if (text.starts_with(space)) text.erase(0, space.size()), again = true;
      if (text.ends_with(space)) text.erase(text.size() - space.size()), again = true;
    }
  }
  return text;
}

}  // namespace

std::string deck_title(FileSystem& files, const std::filesystem::path& deck) {
  std::string fallback = deck.stem().string();
  const std::optional<int> number = data_file_number(deck.filename().string());
  if (!number) return fallback;
  const std::filesystem::path directory = deck.has_parent_path() ? deck.parent_path() : ".";
  const DataFile list =
      read_data_file(files, resolve_fixed_name(directory, kTitleList), kTitleListLimit);
  if (list.status != DataFile::Status::ok) return fallback;
  const MemoryStream in(list.bytes);
  if (in.get() == nullptr) return fallback;
  char line[kTitleLineSize];
  for (int k = 0; k < kDataFileCount && read_line(line, kTitleLineSize, in.get()) != 0; ++k) {
    if (k == *number) {
      std::string title = trimmed(item_to_utf8(line));
      return title.empty() ? fallback : title;
    }
  }
  return fallback;
}

}  // namespace vantro::deck
