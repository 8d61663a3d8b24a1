/*
 * Tells what kind of tag a piece of text is, or that it is none. Verb conjugation classes are
 * recognised by their first two characters, and other tags by a binary search in a table sorted at
 * build time. The EDICT parser takes a null answer to mean that a parenthesis belongs to the
 * gloss, so adding or removing a row also changes which groups are stripped from glosses and thus
 * the keys they are found by.
 */
#include "deck_tool/make/edict_tags.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace vantro::deck {

namespace {

// One row of the table. Case matters in the name: "uk" is kana while "uK" is neutral, so names
// must not be folded before the search.
struct Tag {
  std::string_view name;
  TagKind kind;
};

// Sorted by name (in byte order), for a binary search. A dialect's tag ends in a colon: "ksb:" is
// Kansai speech, no word a school teaches.
constexpr Tag kTags[] = {
    {"Buddh", TagKind::field},
    {"Christn", TagKind::field},
    {"MA", TagKind::field},
    {"Shinto", TagKind::field},
    {"X", TagKind::shunned},
    {"abbr", TagKind::marked},
    {"adj-f", TagKind::no_adjective},
    {"adj-i", TagKind::adjective},
    {"adj-ix", TagKind::adjective},
    {"adj-ku", TagKind::adjective},
    {"adj-na", TagKind::na_adjective},
    {"adj-nari", TagKind::na_adjective},
    {"adj-no", TagKind::no_adjective},
    {"adj-pn", TagKind::adjective},
    {"adj-shiku", TagKind::adjective},
    {"adj-t", TagKind::adjective},
    {"adv", TagKind::adverb},
    {"adv-to", TagKind::adverb},
    {"anat", TagKind::field},
    {"aphorism", TagKind::marked},
    {"arch", TagKind::shunned},
    {"archit", TagKind::field},
    {"astron", TagKind::field},
    {"ateji", TagKind::neutral},
    {"aux", TagKind::other_part},
    {"aux-adj", TagKind::other_part},
    {"aux-v", TagKind::other_part},
    {"baseb", TagKind::field},
    {"biol", TagKind::field},
    {"bot", TagKind::field},
    {"chem", TagKind::field},
    {"chn", TagKind::marked},
    {"col", TagKind::marked},
    {"comp", TagKind::field},
    {"conj", TagKind::conjunction},
    {"ctr", TagKind::affix},
    {"dated", TagKind::marked},
    {"derog", TagKind::shunned},
    {"eK", TagKind::bad_form},
    {"econ", TagKind::field},
    {"ek", TagKind::bad_form},
    {"engr", TagKind::field},
    {"exp", TagKind::expression},
    {"fam", TagKind::marked},
    {"fem", TagKind::marked},
    {"finc", TagKind::field},
    {"food", TagKind::field},
    {"form", TagKind::marked},
    {"geol", TagKind::field},
    {"geom", TagKind::field},
    {"gikun", TagKind::neutral},
    {"hanaf", TagKind::field},
    {"heb:", TagKind::marked},
    {"hist", TagKind::marked},
    {"hob:", TagKind::marked},
    {"hon", TagKind::polite},
    {"hum", TagKind::polite},
    {"iK", TagKind::bad_form},
    {"id", TagKind::neutral},
    {"ik", TagKind::bad_form},
    {"int", TagKind::interjection},
    {"io", TagKind::bad_form},
    {"joc", TagKind::marked},
    {"ksb:", TagKind::marked},
    {"ktb:", TagKind::marked},
    {"kyb:", TagKind::marked},
    {"kyu:", TagKind::marked},
    {"law", TagKind::field},
    {"ling", TagKind::field},
    {"litf", TagKind::marked},
    {"m-sl", TagKind::shunned},
    {"mahj", TagKind::field},
    {"male", TagKind::marked},
    {"math", TagKind::field},
    {"med", TagKind::field},
    {"mil", TagKind::field},
    {"music", TagKind::field},
    {"n", TagKind::noun},
    {"n-adv", TagKind::noun},
    {"n-pref", TagKind::affix},
    {"n-suf", TagKind::affix},
    {"n-t", TagKind::noun},
    {"nab:", TagKind::marked},
    {"net-sl", TagKind::shunned},
    {"num", TagKind::other_part},
    {"oK", TagKind::bad_form},
    {"obs", TagKind::shunned},
    {"obsc", TagKind::shunned},
    {"ok", TagKind::bad_form},
    {"on-mim", TagKind::neutral},
    {"osb:", TagKind::marked},
    {"phil", TagKind::field},
    {"physics", TagKind::field},
    {"physiol", TagKind::field},
    {"pn", TagKind::pronoun},
    {"poet", TagKind::marked},
    {"pol", TagKind::polite},
    {"pref", TagKind::affix},
    {"proverb", TagKind::marked},
    {"prt", TagKind::particle},
    {"quote", TagKind::marked},
    {"rare", TagKind::shunned},
    {"rkb:", TagKind::marked},
    {"sens", TagKind::marked},
    {"shogi", TagKind::field},
    {"sl", TagKind::shunned},
    {"sports", TagKind::field},
    {"suf", TagKind::affix},
    {"sumo", TagKind::field},
    {"thb:", TagKind::marked},
    {"tib:", TagKind::marked},
    {"tradem", TagKind::marked},
    {"tsb:", TagKind::marked},
    {"uK", TagKind::neutral},
    {"uk", TagKind::kana},
    {"unc", TagKind::other_part},
    {"v-unspec", TagKind::verb},
    {"vi", TagKind::neutral},
    {"vidg", TagKind::field},
    {"vk", TagKind::verb},
    {"vn", TagKind::verb},
    {"vr", TagKind::verb},
    {"vs", TagKind::suru_verb},
    {"vs-c", TagKind::verb},
    {"vs-i", TagKind::verb},
    {"vs-s", TagKind::verb},
    {"vt", TagKind::neutral},
    {"vulg", TagKind::shunned},
    {"vz", TagKind::verb},
    {"yoji", TagKind::neutral},
    {"zool", TagKind::field},
};

// Compares each name with the one before it. The comparison is strict, so a name entered twice
// fails as well as one out of place. Byte order puts capitals before small letters and a hyphen
// before both: "eK" comes before "econ", and "n-t" before "nab:".
constexpr bool sorted_by_name() {
  for (std::size_t i = 1; i < std::size(kTags); ++i) {
    if (!(kTags[i - 1].name < kTags[i].name)) return false;
  }
  return true;
}
// A misplaced row stops the build here; otherwise the binary search could miss tags that are in
// the table.
static_assert(sorted_by_name());

// The conjugation classes of verbs: v1, v2a-s, v4r, v5k-s ... one tag each would make a table
// of sixty rows that says the same.
bool is_verb_class(std::string_view tag) {
  // What follows the second character is not looked at, so "v5k-s" passes on its "v5". Tags such
  // as "vs", "vi" and "vk" have a letter there and are left to the table, and a lone "v" fails on
  // its size.
  return tag.size() >= 2 && tag[0] == 'v' &&
         (tag[1] == '1' || tag[1] == '2' || tag[1] == '4' || tag[1] == '5');
}

// The classes have no row to point to, so they share this constant, which like the table lasts as
// long as the program.
constexpr TagKind kVerb = TagKind::verb;

}  // namespace

// The text must match exactly, without spaces around it; empty text gives null. The pointer refers
// to static data, so callers may keep it and must not free it.
const TagKind* find_tag(std::string_view tag) {
  if (is_verb_class(tag)) return &kVerb;
  const auto* end = std::end(kTags);
  // Finds the first name not less than the tag, which need not be equal to it: "noun" lands on the
  // row "num", and the comparison below then turns it down.
  const auto* found =
      std::lower_bound(std::begin(kTags), end, tag,
                       [](const Tag& t, std::string_view name) { return t.name < name; });
  // The test for the end has to come first: a tag that sorts after "zool" has no row, and reading
  // its name would go past the table.
  if (found == end || found->name != tag) return nullptr;
  return &found->kind;
}

}  // namespace vantro::deck
