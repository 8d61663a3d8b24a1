/*
 * Answers whether an English word is one of a fixed set of about three hundred, by exact match
 * against a table built into the program. The table and the search depend on one rule: the words
 * stand in strictly ascending character order. sorted() states that rule as code, the
 * static_assert applies it while compiling, and is_function_word() then relies on it with no check
 * at run time. The table is constant, so there is no set-up call to make first, and concurrent
 * calls share nothing that changes.
 */
#include "deck_tool/make/function_words.h"

#include <algorithm>
#include <iterator>

namespace vantro::deck {

namespace {

// The commonest words of English that carry grammar rather than meaning: articles, pronouns,
// auxiliaries, prepositions, conjunctions, quantifiers, the commonest adverbs and numbers.
// A deck from a text leaves them out. Sorted, for a binary search.
constexpr std::string_view kFunctionWords[] = {
    "a",          "about",        "above",      "across",      "after",
    "again",      "against",      "ago",        "ah",          "albeit",
    "all",        "almost",       "along",      "alongside",   "already",
    "also",       "although",     "always",     "am",          "amid",
    "among",      "amongst",      "an",         "and",         "another",
    "any",        "anybody",      "anyhow",     "anyone",      "anything",
    "anyway",     "anywhere",     "are",        "around",      "as",
    "at",         "away",         "back",       "be",          "because",
    "been",       "before",       "behind",     "being",       "below",
    "beneath",    "beside",       "besides",    "between",     "beyond",
    "billion",    "both",         "but",        "by",          "can",
    "cannot",     "could",        "despite",    "did",         "do",
    "does",       "doing",        "done",       "down",        "dr",
    "during",     "each",         "eg",         "eight",       "eighteen",
    "eighty",     "either",       "eleven",     "else",        "enough",
    "etc",        "even",         "ever",       "every",       "everybody",
    "everyone",   "everything",   "everywhere", "except",      "few",
    "fifteen",    "fifty",        "first",      "five",        "for",
    "forty",      "four",         "fourteen",   "from",        "furthermore",
    "had",        "half",         "has",        "have",        "having",
    "he",         "hence",        "her",        "here",        "hers",
    "herself",    "him",          "himself",    "his",         "how",
    "however",    "hundred",      "i",          "ie",          "if",
    "in",         "indeed",       "inside",     "instead",     "into",
    "is",         "it",           "its",        "itself",      "just",
    "last",       "least",        "less",       "let",         "lets",
    "like",       "lot",          "lots",       "many",        "may",
    "maybe",      "me",           "meanwhile",  "might",       "million",
    "mine",       "minus",        "more",       "moreover",    "most",
    "mr",         "mrs",          "ms",         "much",        "must",
    "my",         "myself",       "near",       "nearly",      "neither",
    "never",      "nevertheless", "next",       "nine",        "nineteen",
    "ninety",     "no",           "nobody",     "nonetheless", "noone",
    "nor",        "not",          "nothing",    "now",         "nowhere",
    "of",         "off",          "often",      "oh",          "ok",
    "okay",       "on",           "once",       "one",         "ones",
    "oneself",    "only",         "onto",       "or",          "other",
    "otherwise",  "ought",        "our",        "ours",        "ourselves",
    "out",        "outside",      "over",       "own",         "per",
    "perhaps",    "plus",         "quite",      "rather",      "really",
    "same",       "second",       "seven",      "seventeen",   "seventy",
    "several",    "shall",        "shan",       "she",         "should",
    "since",      "six",          "sixteen",    "sixty",       "so",
    "some",       "somebody",     "somehow",    "someone",     "something",
    "sometime",   "sometimes",    "somewhat",   "somewhere",   "st",
    "still",      "such",         "ten",        "than",        "that",
    "the",        "their",        "theirs",     "them",        "themselves",
    "then",       "there",        "thereby",    "therefore",   "these",
    "they",       "third",        "thirteen",   "thirty",      "this",
    "those",      "though",       "thousand",   "three",       "through",
    "throughout", "thus",         "till",       "to",          "too",
    "toward",     "towards",      "twelve",     "twenty",      "twice",
    "two",        "under",        "underneath", "unless",      "unlike",
    "until",      "unto",         "up",         "upon",        "us",
    "usually",    "very",         "via",        "was",         "we",
    "were",       "what",         "whatever",   "when",        "whenever",
    "where",      "whereas",      "whereby",    "wherever",    "whether",
    "which",      "whichever",    "while",      "whilst",      "who",
    "whoever",    "whom",         "whose",      "why",         "will",
    "with",       "within",       "without",    "won",         "would",
    "yeah",       "yes",          "yet",        "you",         "your",
    "yours",      "yourself",     "yourselves", "zero",
};

// Compares each word with the one before it, which is enough to prove the order of the whole
// table, since < on string_view is transitive. It is constexpr so that the compiler can run it; it
// has no part in a lookup. A word sorts before the longer ones it begins: "any", "anybody",
// "anyhow".
constexpr bool sorted() {
  // Starts at 1 because each step looks back at i - 1.
  for (std::size_t i = 1; i < std::size(kFunctionWords); ++i) {
    // Strictly less, so a word entered twice fails as well as one out of place: with "an" after
    // "an" neither is less, and the result is false.
    if (!(kFunctionWords[i - 1] < kFunctionWords[i])) return false;
  }
  return true;
}
// A word added in the wrong place stops the build here; without this the binary search could miss
// words that are in the table. "anyplace", say, would have to go between "anyone" and "anything".
static_assert(sorted());

}  // namespace

// The whole word must match, character for character: "the" is found, "The" is not, and an empty
// word gives false. The table has no forms with an apostrophe, though it has "lets", "shan" and
// "won".
bool is_function_word(std::string_view lower) {
  return std::binary_search(std::begin(kFunctionWords), std::end(kFunctionWords), lower);
}

}  // namespace vantro::deck
