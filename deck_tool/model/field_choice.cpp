/*
 * Settles which fields of a note type hold the English, the Japanese and the note, first for the
 * type as a whole and then for a single note. choose_fields takes the user's fields when they are
 * given; otherwise it matches the field names against a table of roles and, where these tell only
 * sides, compares how many notes hold Japanese in each. Its choice carries by_text, which
 * note_fields needs to know whether one note may be turned round, so choose_fields comes first.
 * Both judge text by holds_japanese, which looks only at code point ranges.
 */
#include "deck_tool/model/field_choice.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/shown_text.h"

namespace vantro::deck {

namespace {

// The values index the five slots of `found` in choose_fields, so a new role needs another slot
// there.
enum class Role { english, japanese, first_side, second_side, note };

// Names are kept in lower case, because role_of compares them with a folded field name; an entry
// with an ASCII capital would match nothing.
struct FieldName {
  std::string_view name;
  Role role;
};

// Names flash-card programs and their users give the fields of a vocabulary card. English and
// Japanese say which language a field holds; the side names only which side it is on.
constexpr FieldName kFieldNames[] = {
    {"english", Role::english},
    {"英語", Role::english},
    {"英単語", Role::english},
    {"japanese", Role::japanese},
    {"日本語", Role::japanese},
    {"和訳", Role::japanese},
    {"front", Role::first_side},
    {"word", Role::first_side},
    {"question", Role::first_side},
    {"expression", Role::first_side},
    {"vocabulary", Role::first_side},
    {"term", Role::first_side},
    {"単語", Role::first_side},
    {"表", Role::first_side},
    {"back", Role::second_side},
    {"meaning", Role::second_side},
    {"answer", Role::second_side},
    {"definition", Role::second_side},
    {"translation", Role::second_side},
    {"意味", Role::second_side},
    {"訳", Role::second_side},
    {"裏", Role::second_side},
    {"note", Role::note},
    {"notes", Role::note},
    {"extra", Role::note},
    {"comment", Role::note},
    {"comments", Role::note},
    {"part of speech", Role::note},
    {"品詞", Role::note},
    {"メモ", Role::note},
    {"備考", Role::note},
};

// A field's name as it is compared: without the spaces at its ends, in any case.
std::string folded(std::string_view text) { return ascii_lowered(trimmed(text)); }

// The whole name must match: " Front " is folded to "front" and has a role, while "Front side" has
// none.
std::optional<Role> role_of(const std::string& field) {
  const std::string name = folded(field);
  for (const FieldName& known : kFieldNames) {
    if (known.name == name) return known.role;
  }
  return std::nullopt;
}

// Numbers run from 1, as field_asked takes them, so the user can copy one from the message into
// --fields.
std::string field_list(const NoteType& notetype) {
  std::string out;
  for (std::size_t i = 0; i < notetype.fields.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(i + 1) + " " + in_quotes(notetype.fields[i]);
  }
  return out;
}

std::string notetype_named(const NoteType& notetype) {
  return "note type " + in_quotes(notetype.name) + " (fields " + field_list(notetype) + ")";
}

// A field by its number from 1 or by its name.
std::optional<std::size_t> field_asked(const NoteType& notetype, const std::string& asked) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(asked.data(), asked.data() + asked.size(), number);
  // Only text that is a number to its last character counts as one: "2" is the second field, while
  // "2nd" goes on to the names. A number out of range, 0 among them, ends the search here, so a
  // field named "7" in a type of three fields is not found by that name.
  if (error == std::errc() && end == asked.data() + asked.size()) {
    if (number >= 1 && number <= notetype.fields.size()) return number - 1;
    return std::nullopt;
  }
  for (std::size_t i = 0; i < notetype.fields.size(); ++i) {
    if (folded(notetype.fields[i]) == folded(asked)) return i;
  }
  return std::nullopt;
}

// A note with fewer fields than `field` counts as holding no Japanese there.
std::size_t japanese_count(const std::vector<std::vector<std::string>>& texts, std::size_t field) {
  return static_cast<std::size_t>(
      std::count_if(texts.begin(), texts.end(), [&](const std::vector<std::string>& note) {
        return field < note.size() && holds_japanese(note[field]);
      }));
}

}  // namespace

bool holds_japanese(const std::string& text) {
  // Kana and kanji are all three bytes long in UTF-8.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Only a byte of the form 1110xxxx starts a three-byte character. The loop moves one byte at a
    // time and still stays in step, since continuation bytes have the form 10xxxxxx and are passed
    // over here.
    if ((b0 & 0xF0) != 0xE0) continue;
    // The lead byte gives four bits and the two others six each: E3 81 82 gives 0x3000 + 0x40 +
    // 0x02 = 0x3042, the kana "あ".
    const char32_t cp = ((b0 & 0x0Fu) << 12) |
                        ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    // Japanese punctuation such as U+3001 lies below this range and full-width Latin letters below
    // the half-width kana, so neither makes a text Japanese by itself.
    const bool kana = cp >= 0x3040 && cp <= 0x30FF;
    const bool kanji = cp >= 0x4E00 && cp <= 0x9FFF;
    const bool half_width_kana = cp >= 0xFF66 && cp <= 0xFF9F;
    if (kana || kanji || half_width_kana) return true;
  }
  return false;
}

FieldChoiceResult choose_fields(const NoteType& notetype,
                                const std::vector<std::vector<std::string>>& texts,
                                const std::optional<std::vector<std::string>>& asked) {
  FieldChoiceResult result;
  if (asked) {
    static constexpr std::string_view kWhat[] = {"English", "Japanese", "note"};
    std::optional<std::size_t> chosen[3];
    // The order of `asked` is that of kWhat: English, Japanese, note. The first name that matches
    // no field refuses the whole choice.
    for (std::size_t i = 0; i < asked->size() && i < 3; ++i) {
      chosen[i] = field_asked(notetype, (*asked)[i]);
      if (!chosen[i]) {
        result.error = refusal(0, "--fields: the " + std::string(kWhat[i]) + " field " +
                                      in_quotes((*asked)[i]) + " is no field of the " +
                                      notetype_named(notetype));
        return result;
      }
    }
    // by_text keeps its default of false, so note_fields turns no note round against what the user
    // asked for.
    result.choice = FieldChoice{*chosen[0], *chosen[1], chosen[2]};
    return result;
  }

  std::optional<std::size_t> found[5];
  for (std::size_t i = 0; i < notetype.fields.size(); ++i) {
    if (const std::optional<Role> role = role_of(notetype.fields[i])) {
      auto& slot = found[static_cast<int>(*role)];
      // The first field of a role keeps it: with "Front" and "Word", both first sides, "Front" is
      // taken.
      if (!slot) slot = i;
    }
  }
  const auto slot = [&](Role role) { return found[static_cast<int>(role)]; };
  std::optional<std::size_t> english = slot(Role::english);
  std::optional<std::size_t> japanese = slot(Role::japanese);
  // A field named for its language keeps its place; only the sides' names are weighed.
  const bool named = english || japanese;
  // A side fills in for a language no field is named for. With "Japanese" and "Back" there is no
  // first side, so "Back" becomes the English.
  if (!english) english = slot(Role::first_side) ? slot(Role::first_side) : slot(Role::second_side);
  if (!japanese) {
    // The second side is taken unless the English already has it, then the first: "English",
    // "Front" and "Back" give "Back", while "English" and "Front" alone give "Front".
    japanese = slot(Role::second_side) && slot(Role::second_side) != english
                   ? slot(Role::second_side)
                   : slot(Role::first_side);
  }
  // A type whose only known name is "Front" arrives here with both languages on that one field,
  // and is refused like one with no known name.
  if (!english || !japanese || english == japanese) {
    result.error =
        refusal(0, "the " + notetype_named(notetype) +
                       " has no fields named English and Japanese; --fields names the English, the "
                       "Japanese and the note field among them, e.g. --fields 1,2");
    return result;
  }
  // Names of sides say nothing of the language: the field with more Japanese is the Japanese.
  if (!named && japanese_count(texts, *english) > japanese_count(texts, *japanese)) {
    std::swap(english, japanese);
  }
  // With neither language named the choice is only the type's usual way round, so by_text lets
  // note_fields weigh each note.
  result.choice = FieldChoice{*english, *japanese, slot(Role::note), !named};
  return result;
}

FieldChoice note_fields(const FieldChoice& type_choice, const std::vector<std::string>& texts) {
  const auto japanese_in = [&](std::size_t field) {
    return field < texts.size() && holds_japanese(texts[field]);
  };
  FieldChoice choice = type_choice;
  // The text must speak clearly for the other way round: a note with Japanese in both fields, or
  // in neither, keeps the type's choice. The note field stays where it is in either case.
  if (choice.by_text && japanese_in(choice.english) && !japanese_in(choice.japanese)) {
    std::swap(choice.english, choice.japanese);
  }
  return choice;
}

}  // namespace vantro::deck
