#include "deck_tool/command/usage_wording.h"

#include <regex>
#include <sstream>
#include <vector>

namespace vantro::deck {

namespace {

// The parser lists unexpected arguments last first; the user gave them first first.
std::string in_given_order(const std::string& listed) {
  std::istringstream words(listed);
  std::vector<std::string> given;
  for (std::string word; words >> word;) given.insert(given.begin(), word);
  std::string out;
  for (const std::string& word : given) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::string with_spaces_after_commas(const std::string& list) {
  return std::regex_replace(list, std::regex(","), ", ");
}

struct Rule {
  const char* parsed;  // the parser's message, as a whole-message pattern
  std::string (*said)(const std::smatch& match);
};

// The messages of the command-line parser for what a user can get wrong, in our words.
constexpr Rule kRules[] = {
    {"The following argument was not expected: (.*)",
     [](const std::smatch& m) { return "unexpected argument: " + m.str(1); }},
    {"The following arguments were not expected: (.*)",
     [](const std::smatch& m) { return "unexpected arguments: " + in_given_order(m.str(1)); }},
    {"(\\S+): At Most \\d+ required but received \\d+",
     [](const std::smatch& m) { return m.str(1) + " is given more than once"; }},
    {"(\\S+): \\d+ required \\S+ missing",
     [](const std::smatch& m) { return m.str(1) + " needs a value"; }},
    {"(\\S+): (.*) not in \\{(.*)\\}",
     [](const std::smatch& m) {
       return m.str(1) + " takes one of " + with_spaces_after_commas(m.str(3)) + ", not " +
              m.str(2);
     }},
    {"A subcommand is required",
     [](const std::smatch&) {
       return std::string("a command is needed: export, import, make, check or stats");
     }},
};

}  // namespace

std::string usage_wording(const std::string& parsed) {
  for (const Rule& rule : kRules) {
    std::smatch match;
    if (std::regex_match(parsed, match, std::regex(rule.parsed))) return rule.said(match);
  }
  return parsed;
}

}  // namespace vantro::deck
