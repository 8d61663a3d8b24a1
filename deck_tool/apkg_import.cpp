#include "deck_tool/apkg_import.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "card_format/history_line.h"
#include "deck_tool/anki_note.h"
#include "deck_tool/anki_schedule.h"
#include "deck_tool/apkg_fields.h"
#include "deck_tool/deck_import.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The first 40 bytes of UTF-8 text, or fewer so as not to cut a character.
std::string beginning(std::string text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return text;
  std::size_t end = kShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// The deck `name`, and the decks below it.
bool in_deck(std::string_view deck, std::string_view name) {
  const std::string d = folded(deck);
  const std::string n = folded(name);
  return d == n || std::string_view(d).starts_with(n + "::");
}

struct DeckChoice {
  std::set<std::int64_t> ids;
  std::string name;
};

// The decks that hold cards, by name, with the number of cards each.
std::map<std::string, std::pair<std::int64_t, int>> decks_with_cards(const AnkiCollection& c) {
  std::map<std::int64_t, std::string> names;
  for (const AnkiDeck& deck : c.decks) names[deck.id] = deck.name;
  std::map<std::string, std::pair<std::int64_t, int>> out;
  for (const AnkiCard& card : c.cards) {
    const auto found = names.find(card.deck);
    const std::string name =
        found != names.end() ? found->second : "deck " + std::to_string(card.deck);
    auto& entry = out[name];
    entry.first = card.deck;
    ++entry.second;
  }
  return out;
}

std::optional<DeckChoice> choose_deck(const AnkiCollection& collection,
                                      const PackageImportOptions& options,
                                      std::vector<std::string>& errors) {
  const auto decks = decks_with_cards(collection);
  const auto list_decks = [&] {
    for (const auto& [name, entry] : decks) {
      errors.push_back("  " + in_quotes(name) + ": " + std::to_string(entry.second) + " cards");
    }
  };
  if (decks.empty()) {
    errors.push_back("the package holds no cards");
    return std::nullopt;
  }
  DeckChoice choice;
  if (options.deck) {
    for (const auto& [name, entry] : decks) {
      if (in_deck(name, *options.deck)) choice.ids.insert(entry.first);
    }
    if (choice.ids.empty()) {
      errors.push_back("the package has no deck " + in_quotes(*options.deck) +
                       " with cards; its decks are:");
      list_decks();
      return std::nullopt;
    }
    choice.name = *options.deck;
    return choice;
  }
  if (decks.size() > 1) {
    errors.push_back("the package holds " + std::to_string(decks.size()) +
                     " decks; --deck NAME says which to import:");
    list_decks();
    return std::nullopt;
  }
  choice.ids.insert(decks.begin()->second.first);
  choice.name = decks.begin()->first;
  return choice;
}

// Days and times of a collection from outside, kept where arithmetic on them cannot overflow:
// some thirty thousand years either way.
std::int64_t sane(std::int64_t value) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 40;
  return std::clamp(value, -kLimit, kLimit);
}

// A card's progress as Anki holds it.
HeaderRecord progress_of(const AnkiCard& card, const AnkiCollection& collection, bool marked) {
  HeaderRecord header;
  header.marker = marked ? kMarked : kNotMarked;
  header.review_count = static_cast<std::uint16_t>(std::clamp<std::int64_t>(card.reps, 1, 65535));
  header.level = 1;
  header.date_stamp = kEarliestDateStamp;
  if (card.type == static_cast<std::int64_t>(AnkiCardType::fresh)) return header;
  const bool review = card.type == static_cast<std::int64_t>(AnkiCardType::review);
  if (review) header.level = static_cast<std::uint8_t>(level_of_interval(card.interval));
  std::int64_t reviewed = sane(card.modified);
  if (card.last_answer) {
    reviewed = sane(*card.last_answer);
  } else if (review) {
    // Answered on the day its interval before its due day.
    reviewed = start_of_collection_day(sane(collection.created), collection.creation_offset,
                                       sane(card.due) - sane(card.interval));
  }
  const std::uint32_t stamp = date_stamp_at(reviewed);
  header.date_stamp = std::clamp<std::uint32_t>(stamp, kEarliestDateStamp, INT32_MAX);
  return header;
}

bool same_progress(const HeaderRecord& a, const HeaderRecord& b) {
  return a.review_count == b.review_count && a.level == b.level && a.date_stamp == b.date_stamp;
}

bool has_tag(const AnkiNote& note, std::string_view tag) {
  return std::any_of(note.tags.begin(), note.tags.end(),
                     [&](const std::string& t) { return folded(t) == folded(tag); });
}

struct Selected {
  const AnkiNote* note;
  const AnkiCard* card;
};

}  // namespace

PackageImport import_package(const PackageContents& package, const PackageImportOptions& options) {
  PackageImport result;
  const AnkiCollection& collection = package.collection;
  const std::optional<DeckChoice> deck = choose_deck(collection, options, result.errors);
  if (!deck) return result;
  result.deck_name = deck->name;

  // Each note once, by its first card in the deck.
  std::map<std::int64_t, const AnkiNote*> notes;
  for (const AnkiNote& note : collection.notes) notes[note.id] = &note;
  std::vector<Selected> selected;
  std::set<std::int64_t> taken;
  int suspended = 0;
  for (const AnkiCard& card : collection.cards) {
    if (deck->ids.count(card.deck) == 0 || taken.count(card.note) != 0) continue;
    const auto note = notes.find(card.note);
    if (note == notes.end()) continue;
    taken.insert(card.note);
    selected.push_back({note->second, &card});
    if (card.queue == kSuspendedQueue) ++suspended;
  }
  std::sort(selected.begin(), selected.end(),
            [](const Selected& a, const Selected& b) { return a.note->id < b.note->id; });

  // The fields of each note type, chosen once from all its notes' texts.
  std::map<std::int64_t, const AnkiNotetype*> notetypes;
  for (const AnkiNotetype& notetype : collection.notetypes) notetypes[notetype.id] = &notetype;
  int sounds = 0;
  std::vector<std::vector<std::string>> texts;
  std::map<std::int64_t, std::vector<std::vector<std::string>>> texts_by_type;
  for (const Selected& s : selected) {
    std::vector<std::string> plain;
    plain.reserve(s.note->fields.size());
    for (const std::string& field : s.note->fields) plain.push_back(field_text(field, &sounds));
    texts_by_type[s.note->notetype].push_back(plain);
    texts.push_back(std::move(plain));
  }
  std::map<std::int64_t, FieldChoice> choices;
  std::map<std::int64_t, std::optional<std::size_t>> data_fields;
  for (const auto& [id, type_texts] : texts_by_type) {
    const auto found = notetypes.find(id);
    if (found == notetypes.end()) {
      result.errors.push_back("notes of note type " + std::to_string(id) +
                              ", which the package does not hold");
      continue;
    }
    const FieldChoiceResult chosen = choose_fields(*found->second, type_texts, options.fields);
    if (!chosen.choice) {
      result.errors.push_back(chosen.error);
      continue;
    }
    choices[id] = *chosen.choice;
    const std::vector<std::string>& names = found->second->fields;
    const auto data = std::find(names.begin(), names.end(), kCardDataField);
    data_fields[id] =
        data != names.end()
            ? std::optional<std::size_t>(static_cast<std::size_t>(data - names.begin()))
            : std::nullopt;
  }
  if (!result.errors.empty()) return result;
  if (selected.size() > static_cast<std::size_t>(kMaxCards)) {
    result.errors.push_back("the deck has " + std::to_string(selected.size()) +
                            " notes; a deck holds at most " + std::to_string(kMaxCards) + " cards");
    return result;
  }

  ImportOptions item_options;
  item_options.replace = options.replace;
  item_options.clip = options.clip;
  std::string lines;
  for (std::size_t n = 0; n < selected.size(); ++n) {
    const Selected& s = selected[n];
    const FieldChoice& choice = choices[s.note->notetype];
    const std::vector<std::string>& plain = texts[n];
    const auto text_of = [&](std::optional<std::size_t> field) {
      return field && *field < plain.size() ? plain[*field] : std::string();
    };
    std::optional<CardData> kept;
    if (const std::optional<std::size_t> data = data_fields[s.note->notetype];
        data && *data < s.note->fields.size()) {
      kept = read_card_data(s.note->fields[*data]);
    }
    const std::string label = "card " + std::to_string(n + 1) + " (" +
                              in_quotes(beginning(text_of(choice.english))) + "): ";

    HeaderRecord header = progress_of(*s.card, collection, has_tag(*s.note, kMarkedTag));
    if (kept && same_progress(as_scheduled(kept->header), header)) {
      header.review_count = kept->header.review_count;
      header.level = kept->header.level;
      header.date_stamp = kept->header.date_stamp;
    }
    header.card_number = static_cast<std::uint16_t>(n);

    TextRecord text;
    bool refused = false;
    const auto item = [&](std::optional<std::size_t> field, Column column, auto& destination,
                          std::string_view kept_item) {
      const std::string shown = text_of(field);
      // The bytes the package kept, while the field still shows what the export wrote.
      if (kept && shown == field_text(item_field(kept_item))) {
        clip_copy(kept_item, destination);
        return;
      }
      ItemReading reading = read_item(shown, column, true, item_options);
      for (const std::string& error : reading.errors) result.errors.push_back(label + error);
      for (const std::string& note : reading.notes) result.notes.push_back(label + note);
      refused = refused || !reading.errors.empty();
      clip_copy(reading.bytes, destination);
    };
    item(choice.english, Column::english, text.item3, kept ? item_text(kept->text.item3) : "");
    item(choice.japanese, Column::japanese, text.item2, kept ? item_text(kept->text.item2) : "");
    item(choice.note, Column::note, text.item1, kept ? item_text(kept->text.item1) : "");
    if (refused) continue;
    const std::string line = format_history_line(header, text);
    if (!line_reads_back(line, header, text)) {
      result.errors.push_back(label + "the card's text holds bytes that a deck line cannot keep");
      continue;
    }
    lines += line;
  }
  if (result.errors.empty() && selected.empty()) {
    result.errors.push_back("no cards: the drill programs load no empty deck");
  }
  if (result.errors.empty()) {
    if (std::optional<std::string> refusal = deck_refusal(lines)) {
      result.errors.push_back(std::move(*refusal));
    }
  }
  if (!result.errors.empty()) return result;

  if (package.media_files > 0 || sounds > 0) {
    result.notes.push_back(std::to_string(package.media_files) + " media files left out, and " +
                           std::to_string(sounds) +
                           " sound references dropped from the fields: a deck holds text only");
  }
  if (suspended > 0) {
    result.notes.push_back(std::to_string(suspended) +
                           " cards suspended in Anki are in the deck like the others");
  }
  result.deck = std::move(lines);
  result.cards = static_cast<int>(selected.size());
  return result;
}

}  // namespace vantro::deck
