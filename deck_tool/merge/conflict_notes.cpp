#include "deck_tool/merge/conflict_notes.h"

#include <algorithm>
#include <filesystem>

#include "deck_tool/merge/conflict_names.h"
#include "records/review_log.h"

namespace vantro::deck {

std::string shell_word(const std::string& text) {
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '/' || c == '+' || c == ',' || c == ':';
  });
  if (plain) return text;
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> conflict_copy_notes(const std::string& deck) {
  std::vector<std::string> notes;
  const std::string target = shell_word(deck);
  const std::filesystem::path folder = std::filesystem::path(deck).parent_path();
  for (const ConflictCopy& copy : conflict_copies_of(deck)) {
    const std::string name = (folder / copy.path.filename()).string();
    notes.push_back(copy.path.filename().string() + " is another copy of this deck (" +
                    std::string(copy.maker) + "): vantro-deck merge " + target + " " +
                    shell_word(name) + " -o " + target + " joins them");
  }
  const std::filesystem::path log = ReviewLog::path_beside(deck);
  for (const ConflictCopy& copy : conflict_copies_of(log)) {
    notes.push_back(copy.path.filename().string() + " is another copy of its review log (" +
                    std::string(copy.maker) + "): merge the copy of the deck it goes with, or " +
                    "vantro-deck merge " + target + " " + target + " --b-log " +
                    shell_word((folder / copy.path.filename()).string()) + " -o " + target);
  }
  return notes;
}

}  // namespace vantro::deck
