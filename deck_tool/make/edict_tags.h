#pragma once
// The tags of an EDICT entry ("(n)", "(v5r,vi)", "(uk)", "(arch)" ...) and what each tells the
// deck maker: the part of speech a sense has, or how a learner's teacher would regard it.

#include <string_view>

namespace vantro::deck {

enum class TagKind {
  noun,
  verb,
  suru_verb,     // a noun that takes する to be a verb
  adjective,     // an adjective as it is written (大きい)
  na_adjective,  // takes な before a noun (有能な)
  no_adjective,  // a noun that takes の before a noun
  adverb,
  pronoun,
  conjunction,
  interjection,
  particle,
  expression,
  other_part,  // a number, an auxiliary and the like
  affix,       // a prefix, a suffix or a counter: no word on its own
  marked,      // colloquial, poetic, abbreviated ...: not the plain word
  field,       // a field's term (linguistics, medicine ...): the everyday word may be another
  polite,      // honorific, humble or polite: the plain word too where it is the everyday one
  shunned,     // slang, archaic, obsolete, derogatory ...: no word to teach
  bad_form,    // a headword or reading written irregularly or in an outdated way
  kana,        // usually written in kana
  neutral,     // tells nothing that matters here (transitivity, onomatopoeia ...)
};

// The kind of a tag as written between the parentheses; nothing for text that is no tag.
const TagKind* find_tag(std::string_view tag);

}  // namespace vantro::deck
