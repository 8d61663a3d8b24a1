#include "deck_tool/make/edict_dictionary.h"

#include "deck_tool/make/edict_tags.h"
#include "deck_tool/model/ascii_text.h"

namespace vantro::deck {

namespace {

// Takes a group "(...)" or "{...}" and the space after it off the front of a gloss: the text
// inside, or nothing where the gloss starts otherwise.
std::optional<std::string_view> take_group(std::string_view& gloss) {
  if (gloss.size() < 2 || (gloss[0] != '(' && gloss[0] != '{')) return std::nullopt;
  const std::size_t close = gloss.find(gloss[0] == '(' ? ')' : '}');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view rest = gloss.substr(close + 1);
  if (!rest.empty() && rest[0] != ' ') return std::nullopt;
  if (!rest.empty()) rest.remove_prefix(1);
  const std::string_view inside = gloss.substr(1, close - 1);
  gloss = rest;
  return inside;
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "n,vs" or "uk": every part between the commas a tag.
bool is_tag_list(std::string_view inside, std::vector<std::string_view>* tags) {
  if (inside.empty()) return false;
  std::size_t from = 0;
  const std::size_t count_before = tags != nullptr ? tags->size() : 0;
  while (from <= inside.size()) {
    std::size_t comma = inside.find(',', from);
    if (comma == std::string_view::npos) comma = inside.size();
    const std::string_view tag = inside.substr(from, comma - from);
    if (find_tag(tag) == nullptr) {
      if (tags != nullptr) tags->resize(count_before);
      return false;
    }
    if (tags != nullptr) tags->push_back(tag);
    from = comma + 1;
  }
  return true;
}

// A cross-reference or an antonym, which comes among the tags: "(See 本)", "(ant: 外)".
bool is_reference(std::string_view inside) {
  return inside.starts_with("See ") || inside.starts_with("ant: ");
}

// Where the explanation in parentheses that ends `text` starts, or npos.
std::size_t trailing_explanation(std::string_view text) {
  if (text.empty() || text.back() != ')') return std::string_view::npos;
  int depth = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) {
      return i > 0 && text[i - 1] == ' ' ? i - 1 : std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// English words that are "not" and another: the dictionary glosses 決して "(not) ever".
struct Negated {
  std::string_view gloss;
  std::string_view word;
};
constexpr Negated kNegated[] = {
    {"(not) ever", "never"},
    {"(not) anything", "nothing"},
    {"(not) anyone", "nobody"},
    {"(not) anywhere", "nowhere"},
};

// Takes an explanation in parentheses off the front of a gloss: "(public) park".
bool take_leading_explanation(std::string_view& text) {
  if (!text.starts_with('(')) return false;
  const std::size_t close = text.find(')');
  if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ' ') {
    return false;
  }
  // "(not) ever" says the opposite of the word.
  if (equal_ignoring_case(text.substr(0, close + 1), "(not)")) return false;
  text = trimmed(text.substr(close + 2));
  return true;
}

// The key of a gloss whose tags are off, into `key` (whose storage is reused).
void key_of(std::string_view text, std::string& key, bool* verb_form, bool* qualified,
            bool* explained = nullptr, bool* becoming = nullptr) {
  text = trimmed(text);
  const std::size_t cut = trailing_explanation(text);
  if (cut != std::string_view::npos) text = trimmed(text.substr(0, cut));
  for (const Negated& n : kNegated) {
    if (equal_ignoring_case(text, n.gloss)) text = n.word;
  }
  const bool in_front = take_leading_explanation(text);
  if (qualified != nullptr) *qualified = cut != std::string_view::npos;
  if (explained != nullptr) *explained = in_front;
  const bool verb = text.size() > 3 && equal_ignoring_case(text.substr(0, 3), "to ");
  if (verb) text = trimmed(text.substr(3));
  if (verb_form != nullptr) *verb_form = verb;
  // "to get tired", "to become dark": the verb of the state, told of in `becoming`.
  for (const std::string_view change : {"get ", "become "}) {
    if (verb && text.size() > change.size() &&
        equal_ignoring_case(text.substr(0, change.size()), change)) {
      text = trimmed(text.substr(change.size()));
      if (becoming != nullptr) *becoming = true;
      break;
    }
  }
  // "to arrive at", "to look at": "at" only points to the object, where "look for" and "give in"
  // are other verbs; the match is told of as one that explains itself.
  if (verb && text.size() > 3 && equal_ignoring_case(text.substr(text.size() - 3), " at")) {
    text = trimmed(text.substr(0, text.size() - 3));
    if (qualified != nullptr) *qualified = true;
  }
  key.clear();
  for (const char c : text) {
    if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
    key.push_back(ascii_lower(c));
  }
}

// The gloss without every group in front: a loose cut for the scan, whose key is then checked
// on the line parsed.
std::string_view without_groups(std::string_view gloss) {
  for (std::string_view rest = gloss;;) {
    const std::optional<std::string_view> inside = take_group(rest);
    if (!inside || *inside == "not") return gloss;
    gloss = rest;
  }
}

}  // namespace

std::string gloss_key(std::string_view gloss, bool* verb_form, bool* qualified) {
  for (std::string_view rest = gloss;;) {
    const std::optional<std::string_view> inside = take_group(rest);
    if (!inside ||
        !(all_digits(*inside) || is_tag_list(*inside, nullptr) || is_reference(*inside))) {
      break;
    }
    gloss = rest;
  }
  std::string key;
  key_of(gloss, key, verb_form, qualified);
  return key;
}

std::optional<EdictEntry> parse_edict_line(std::string_view line, std::size_t number) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  EdictEntry entry;
  entry.line = number;
  const std::size_t space = line.find(' ');
  if (space == 0 || space == std::string_view::npos) return std::nullopt;
  entry.headword = line.substr(0, space);
  std::string_view rest = line.substr(space + 1);
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    entry.reading = rest.substr(1, close - 1);
    rest = trimmed(rest.substr(close + 1));
  }
  if (!rest.starts_with('/')) return std::nullopt;
  rest.remove_prefix(1);
  std::vector<std::string_view> tags;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    std::string_view gloss = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (gloss == "(P)") {
      entry.common = true;
      continue;
    }
    if (gloss.empty() || gloss.starts_with("EntL")) continue;
    bool numbered = false;
    tags.clear();
    for (std::string_view after = gloss;;) {
      const std::optional<std::string_view> inside = take_group(after);
      if (!inside) break;
      if (all_digits(*inside)) {
        numbered = true;
      } else if (!is_tag_list(*inside, &tags) && !is_reference(*inside)) {
        break;
      }
      gloss = after;
    }
    if (numbered || entry.senses.empty()) entry.senses.emplace_back();
    for (const std::string_view tag : tags) {
      // How a headword or reading is written concerns the entry, whichever gloss tells it.
      (*find_tag(tag) == TagKind::bad_form ? entry.headword_tags : entry.senses.back().tags)
          .push_back(tag);
    }
    if (!gloss.empty()) entry.senses.back().glosses.push_back(gloss);
  }
  if (entry.senses.empty() || entry.senses.front().glosses.empty()) return std::nullopt;
  return entry;
}

GlossIndex find_glosses(std::string_view dictionary, const std::unordered_set<std::string>& keys) {
  GlossIndex index;
  std::string key;
  std::size_t number = 0;
  for (std::size_t at = 0; at < dictionary.size();) {
    std::size_t end = dictionary.find('\n', at);
    if (end == std::string_view::npos) end = dictionary.size();
    const std::string_view line = dictionary.substr(at, end - at);
    at = end + 1;
    ++number;
    const std::size_t body = line.find(" /");
    if (body == std::string_view::npos) continue;
    bool asked = false;
    for (std::string_view rest = line.substr(body + 2); !rest.empty() && !asked;) {
      const std::size_t slash = rest.find('/');
      key_of(without_groups(rest.substr(0, slash)), key, nullptr, nullptr);
      asked = keys.contains(key);
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (!asked) continue;
    const std::optional<EdictEntry> entry = parse_edict_line(line, number);
    if (!entry) continue;
    for (std::size_t s = 0; s < entry->senses.size(); ++s) {
      const EdictSense& sense = entry->senses[s];
      for (std::size_t g = 0; g < sense.glosses.size(); ++g) {
        bool verb_form = false;
        bool qualified = false;
        bool explained = false;
        bool becoming = false;
        key_of(sense.glosses[g], key, &verb_form, &qualified, &explained, &becoming);
        if (keys.contains(key)) {
          index[key].push_back({*entry, s, g, verb_form, qualified, explained, becoming});
        }
      }
    }
  }
  return index;
}

bool looks_like_edict(std::string_view dictionary) {
  int lines = 0;
  int entries = 0;
  for (std::size_t at = 0; at < dictionary.size() && lines < 20; ++lines) {
    std::size_t end = dictionary.find('\n', at);
    if (end == std::string_view::npos) end = dictionary.size();
    if (parse_edict_line(dictionary.substr(at, end - at), 0)) ++entries;
    at = end + 1;
  }
  return entries > 0 && entries * 2 > lines;
}

}  // namespace vantro::deck
