#pragma once
// A Japanese-English dictionary in EDICT's format, searched from the English side.
//
// The file is EUC-JP text, one entry a line: "HEADWORD [READING] /(tags) gloss/gloss/.../(P)/",
// the reading left out where the headword is kana. A gloss that starts with a sense number,
// "(2) ...", starts a new sense; the tags before the number are the sense's part of speech,
// those after it its usage, and the tags before the first part of speech qualify the headword.
// Only the lines that hold a gloss asked for are parsed: the file has a quarter of a million.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantro::deck {

struct EdictSense {
  std::vector<std::string_view> tags;     // part of speech and usage, as written
  std::vector<std::string_view> glosses;  // without their tags
};

struct EdictEntry {
  std::string_view headword;                    // EUC-JP
  std::string_view reading;                     // EUC-JP; empty where the headword is kana
  std::vector<std::string_view> headword_tags;  // iK, ok ...: how the headword is written
  std::vector<EdictSense> senses;
  bool common = false;   // marked (P)
  std::size_t line = 0;  // from 1: the dictionary's own order
};

// Nothing where the line is no entry (the file's first line says what the file is).
std::optional<EdictEntry> parse_edict_line(std::string_view line, std::size_t number);

// What a gloss is looked up by: without its tags, a leading "to " (told in `verb_form`), an
// explanation in parentheses after it ("run (of a vehicle)") or before it ("(public) park"),
// spaces squeezed, in lower case.
std::string gloss_key(std::string_view gloss, bool* verb_form = nullptr, bool* qualified = nullptr);

// A gloss of an entry whose key was asked for.
struct GlossMatch {
  EdictEntry entry;
  std::size_t sense = 0;
  std::size_t gloss = 0;  // within its sense
  bool verb_form = false;
  bool qualified = false;  // the gloss ends in an explanation in parentheses
  bool explained = false;  // the gloss starts with one: "(public) park", "(common) cold"
  bool becoming = false;   // "to get tired": a verb of coming to be what the key says
  bool longer = false;     // found by its headword, whose gloss is longer: "railway station"
};

// Every gloss whose key is in `keys`, by key, in the dictionary's order. The matches point
// into `dictionary`, which must outlive them.
using GlossIndex = std::unordered_map<std::string, std::vector<GlossMatch>>;
GlossIndex find_glosses(std::string_view dictionary, const std::unordered_set<std::string>& keys);

// Whether the bytes are a dictionary of this format at all: some of the first lines are entries.
bool looks_like_edict(std::string_view dictionary);

}  // namespace vantro::deck
