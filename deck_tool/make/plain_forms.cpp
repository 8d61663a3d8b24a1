/*
 * Guesses plain forms by spelling alone, in two steps: a look through a table of irregular forms,
 * then a table of endings, each with a function that turns what is left of the word into
 * candidates. All of them append to one list, so the order of the tables and of the appends is the
 * order of likelihood in the result. Nothing here checks that a candidate is a real word:
 * "studies" gives "study" and also "studie".
 */
#include "deck_tool/make/plain_forms.h"

#include <algorithm>
#include <iterator>

namespace vantro::deck {

namespace {

struct Irregular {
  std::string_view form;
  std::string_view plain;
};

// The irregular forms of the commonest school words, which no ending explains.
constexpr Irregular kIrregular[] = {
    {"ate", "eat"},          {"became", "become"},
    {"began", "begin"},      {"begun", "begin"},
    {"best", "good"},        {"better", "good"},
    {"bought", "buy"},       {"broke", "break"},
    {"broken", "break"},     {"brought", "bring"},
    {"built", "build"},      {"caught", "catch"},
    {"children", "child"},   {"chose", "choose"},
    {"chosen", "choose"},    {"came", "come"},
    {"drank", "drink"},      {"drove", "drive"},
    {"driven", "drive"},     {"eaten", "eat"},
    {"fallen", "fall"},      {"feet", "foot"},
    {"fell", "fall"},        {"felt", "feel"},
    {"flew", "fly"},         {"forgot", "forget"},
    {"forgotten", "forget"}, {"found", "find"},
    {"gave", "give"},        {"given", "give"},
    {"gone", "go"},          {"got", "get"},
    {"grew", "grow"},        {"grown", "grow"},
    {"heard", "hear"},       {"held", "hold"},
    {"kept", "keep"},        {"knew", "know"},
    {"known", "know"},       {"led", "lead"},
    {"left", "leave"},       {"lost", "lose"},
    {"made", "make"},        {"meant", "mean"},
    {"men", "man"},          {"met", "meet"},
    {"mice", "mouse"},       {"paid", "pay"},
    {"people", "person"},    {"ran", "run"},
    {"rode", "ride"},        {"said", "say"},
    {"sang", "sing"},        {"sat", "sit"},
    {"saw", "see"},          {"seen", "see"},
    {"sent", "send"},        {"shook", "shake"},
    {"slept", "sleep"},      {"sold", "sell"},
    {"spent", "spend"},      {"spoke", "speak"},
    {"spoken", "speak"},     {"stood", "stand"},
    {"swam", "swim"},        {"taken", "take"},
    {"taught", "teach"},     {"teeth", "tooth"},
    {"thought", "think"},    {"threw", "throw"},
    {"thrown", "throw"},     {"told", "tell"},
    {"took", "take"},        {"understood", "understand"},
    {"went", "go"},          {"women", "woman"},
    {"won", "win"},          {"wore", "wear"},
    {"worse", "bad"},        {"worst", "bad"},
    {"woke", "wake"},        {"wrote", "write"},
    {"written", "write"},
};

bool is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// "stopp", "plann", "runn": a consonant doubled before -ed or -ing.
bool doubled(std::string_view stem) {
  // Other letters count as part of the word: "missing" leaves "miss", which is not cut to "mis".
  constexpr std::string_view kDoubled = "bdgmnprt";
  const std::size_t n = stem.size();
  return n >= 3 && stem[n - 1] == stem[n - 2] &&
         kDoubled.find(stem[n - 1]) != std::string_view::npos;
}

// A stem that ends in a consonant after a single vowel ("lov", "mak", "us") most often lost an
// "e" before -ed or -ing.
bool lost_e(std::string_view stem) {
  const std::size_t n = stem.size();
  // A final w, x or y is ruled out, so "showing" puts "show" before "showe".
  if (n < 2 || is_vowel(stem[n - 1]) || stem[n - 1] == 'w' || stem[n - 1] == 'x' ||
      stem[n - 1] == 'y' || !is_vowel(stem[n - 2])) {
    return false;
  }
  // Two vowels before the consonant speak against a lost "e": "raining" gives "rain" first,
  // "making" gives "make" first.
  return n == 2 || !is_vowel(stem[n - 3]);
}

// The stems of a verb form whose -ed or -ing is off.
void verb_stems(std::string_view stem, std::vector<std::string>& out) {
  // Keeps "red" and "sing" from being cut down to "r" and "s".
  if (stem.size() < 2) return;
  if (doubled(stem)) {
    out.emplace_back(stem.substr(0, stem.size() - 1));
    // The double letter may be the word's own: "adding" gives "ad", then "add".
    out.emplace_back(stem);
    return;
  }
  const std::string with_e = std::string(stem) + "e";
  // The test decides only which comes first; both forms are given. "dancing" leaves "danc", which
  // fails it, and still reaches "dance" in second place.
  if (lost_e(stem)) out.push_back(with_e);
  out.emplace_back(stem);
  if (!lost_e(stem)) out.push_back(with_e);
}

// The -es of "boxes", "watches", "goes", where -s alone would leave no word.
bool takes_es(std::string_view stem) {
  return stem.ends_with('s') || stem.ends_with('x') || stem.ends_with('z') ||
         stem.ends_with("ch") || stem.ends_with("sh") || stem.ends_with('o');
}

struct Ending {
  std::string_view suffix;
  // Appends any number of candidates, or none where the stem does not suit the ending.
  void (*stems)(std::string_view stem, std::vector<std::string>& out);
};

// Each ending with what it leaves; tried in this order.
constexpr Ending kEndings[] = {
    {"ies",
     [](std::string_view s, std::vector<std::string>& out) {
       // A single letter is too little: "lies" gives nothing here and gets "lie" from the -s
       // ending below.
       if (s.size() >= 2) out.push_back(std::string(s) + "y");
     }},
    {"ves",
     [](std::string_view s, std::vector<std::string>& out) {
       // Both spellings are needed: "leaves" comes from "leaf", "knives" from "knife".
       out.push_back(std::string(s) + "f");
       out.push_back(std::string(s) + "fe");
     }},
    {"es",
     [](std::string_view s, std::vector<std::string>& out) {
       // "makes" leaves "mak", which is refused here, and becomes "make" by the -s ending.
       if (takes_es(s)) out.emplace_back(s);
     }},
    {"s",
     [](std::string_view s, std::vector<std::string>& out) {
       // A stem in "s" means the word ended in "ss", as "glass" does, and is no plural.
       if (s.size() >= 2 && !s.ends_with('s')) out.emplace_back(s);
     }},
    {"ied",
     [](std::string_view s, std::vector<std::string>& out) {
       if (s.size() >= 2) out.push_back(std::string(s) + "y");
     }},
    {"ed", verb_stems},
    {"ing", verb_stems},
    {"ily",
     [](std::string_view s, std::vector<std::string>& out) {
       if (s.size() >= 2) out.push_back(std::string(s) + "y");
     }},
    {"ically", [](std::string_view s,
                  std::vector<std::string>& out) { out.push_back(std::string(s) + "ic"); }},
    {"ly",
     [](std::string_view s, std::vector<std::string>& out) {
       if (s.size() < 2) return;
       out.emplace_back(s);
       // For "gently", which leaves "gent" and needs "gentle"; the line after it does the same for
       // "truly" and "true".
       out.push_back(std::string(s) + "le");
       out.push_back(std::string(s) + "e");
     }},
};

}  // namespace

std::vector<std::string> plain_forms(std::string_view word) {
  std::vector<std::string> forms;
  for (const Irregular& irregular : kIrregular) {
    if (irregular.form == word) forms.emplace_back(irregular.plain);
  }
  // Does not stop at the first ending that fits, nor after an irregular form: "boxes" matches -es
  // and -s, and gives "box", then "boxe".
  for (const Ending& ending : kEndings) {
    // Strictly longer, so the stem handed on is never empty, even for the word "s".
    if (word.size() > ending.suffix.size() && word.ends_with(ending.suffix)) {
      ending.stems(word.substr(0, word.size() - ending.suffix.size()), forms);
    }
  }
  std::vector<std::string> unique;
  for (std::string& form : forms) {
    // The first of two equal forms stays, which keeps the order of likelihood. A word that no rule
    // fits, such as "table", gives an empty list.
    if (form != word && std::find(unique.begin(), unique.end(), form) == unique.end()) {
      unique.push_back(std::move(form));
    }
  }
  return unique;
}

}  // namespace vantro::deck
