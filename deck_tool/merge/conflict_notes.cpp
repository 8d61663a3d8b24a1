/*
 * Turns the conflict copies beside a deck, and then those beside its review log, into lines that
 * each hold a merge command to run. The deck's path and the copy's path pass through shell_word on
 * their way into the command, while the name that opens the line is shown as it is.
 */
#include "deck_tool/merge/conflict_notes.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "deck_tool/merge/conflict_names.h"
#include "records/review_log.h"

namespace vantro::deck {

// Between single quotes a shell takes every character literally, so a quote in the text has to
// close them, stand escaped and open them again: it's becomes 'it'\''s'. An empty text becomes ''
// and so remains a word of its own.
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

namespace {

// "NAME is another copy of WHAT (MAKER): " and what to do with it.
std::string note(const ConflictCopy& copy, std::string_view what, std::string_view action) {
  std::string out = copy.path.filename().string();
  out += " is another copy of ";
  out += what;
  out += " (";
  out += copy.maker;
  out += "): ";
  out += action;
  return out;
}

}  // namespace

std::vector<std::string> conflict_copy_notes(const std::string& deck) {
  std::vector<std::string> notes;
  const std::string target = shell_word(deck);
  const std::string merge = "vantro-deck merge " + target + " ";
  const std::string into = " -o " + target;
  const std::filesystem::path folder = std::filesystem::path(deck).parent_path();
  for (const ConflictCopy& copy : conflict_copies_of(deck)) {
    std::string action = merge;
    action += shell_word((folder / copy.path.filename()).string());
    action += into;
    action += " joins them";
    notes.push_back(note(copy, "this deck", action));
  }
  // A log's copy has no deck of its own here, so the command names this deck as both copies and
  // gives the log through --b-log.
  for (const ConflictCopy& copy : conflict_copies_of(ReviewLog::path_beside(deck))) {
    std::string action = "merge the copy of the deck it goes with, or ";
    action += merge;
    action += target;
    action += " --b-log ";
    action += shell_word((folder / copy.path.filename()).string());
    action += into;
    notes.push_back(note(copy, "its review log", action));
  }
  return notes;
}

}  // namespace vantro::deck
