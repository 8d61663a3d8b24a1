/*
 * Turns a collection into history lines in stages: the deck is chosen, one card is taken for each
 * note, the fields are made plain text, each note type's fields are settled, and the sorted notes
 * go one by one to the DeckBuilder. The builder is made on the PackageImport that is returned, so
 * refusals gather in its errors and a stage that cannot go on returns it as it stands. The
 * selected notes and their plain texts are parallel vectors, matched by index. They point into the
 * collection, which must outlive them.
 */
#include "deck_tool/anki/package_import.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "card_format/history_line.h"
#include "deck_tool/anki/package_notes.h"
#include "deck_tool/anki/schedule.h"
#include "deck_tool/model/ascii_text.h"
#include "deck_tool/model/card_note.h"
#include "deck_tool/model/counted.h"
#include "deck_tool/model/deck_builder.h"
#include "deck_tool/model/field_choice.h"
#include "deck_tool/model/kept_items.h"
#include "deck_tool/model/shown_text.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

// The deck `name`, and the decks below it.
bool in_deck(std::string_view deck, std::string_view name) {
  // Case is ignored for ASCII letters only. The "::" keeps a mere prefix out: "japanese::N5" is in
  // "Japanese", "Japanese2" is not.
  const std::string d = ascii_lowered(deck);
  const std::string n = ascii_lowered(name);
  return d == n || std::string_view(d).starts_with(n + "::");
}

// The ids are of decks that hold cards, so a deck with none never gets in; the name is the one the
// import gives its deck.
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
    // A card whose deck is not listed still counts, under a made-up name such as "deck 7", so its
    // cards are not lost from the choice or from the list shown to the user.
    const std::string name =
        found != names.end() ? found->second : "deck " + std::to_string(card.deck);
    auto& entry = out[name];
    entry.first = card.deck;
    ++entry.second;
  }
  return out;
}

// The top deck of the one tree that holds every card, when there is one: a deck Anki exported
// with its subdecks.
std::optional<std::string> one_tree(
    const std::map<std::string, std::pair<std::int64_t, int>>& decks,
    const AnkiCollection& collection) {
  std::optional<std::string> root;
  for (const auto& entry : decks) {
    // A name without "::" is its own top, since substr takes the whole string when find gives
    // npos. So "A::B" and "a::C" share the top "A", while "A" and "B" end the search with no tree.
    const std::string top = entry.first.substr(0, entry.first.find("::"));
    if (root && ascii_lowered(*root) != ascii_lowered(top)) return std::nullopt;
    if (!root) root = top;
  }
  if (!root) return std::nullopt;
  // Spelled as the package spells the deck itself, where it holds one.
  for (const AnkiDeck& deck : collection.decks) {
    if (ascii_lowered(deck.name) == ascii_lowered(*root)) return deck.name;
  }
  return root;
}

// Nothing comes back only after the reason has been told to the builder. A deck named in the
// options goes before the tree that holds every card, and is looked for among decks with cards
// only, so naming an empty deck is refused with the list of the others.
std::optional<DeckChoice> choose_deck(const AnkiCollection& collection,
                                      const PackageImportOptions& options, DeckBuilder& builder) {
  const auto decks = decks_with_cards(collection);
  const auto list_decks = [&] {
    for (const auto& [name, entry] : decks) {
      // Indented because each line follows the refusal that introduces the list.
      builder.refuse(0, "  " + in_quotes(name) + ": " + counted(entry.second, "card"));
    }
  };
  if (decks.empty()) {
    builder.refuse(0, "the package holds no cards");
    return std::nullopt;
  }
  DeckChoice choice;
  const std::optional<std::string> tree = options.deck ? options.deck : one_tree(decks, collection);
  if (!tree) {
    builder.refuse(0, "the package holds " + std::to_string(decks.size()) +
                          " decks; --deck NAME says which to import:");
    list_decks();
    return std::nullopt;
  }
  for (const auto& [name, entry] : decks) {
    if (in_deck(name, *tree)) choice.ids.insert(entry.first);
  }
  if (choice.ids.empty()) {
    builder.refuse(0,
                   "the package has no deck " + in_quotes(*tree) + " with cards; its decks are:");
    list_decks();
    return std::nullopt;
  }
  // A deck alone keeps its whole name, also when it lies below another.
  choice.name = decks.size() == 1 && !options.deck ? decks.begin()->first : *tree;
  return choice;
}

// Days and times of a collection from outside, kept where arithmetic on them cannot overflow:
// some thirty thousand years either way.
std::int64_t sane(std::int64_t value) {
  // As a day number the limit leaves room too: two such days differ by at most 2^41, and that many
  // days of 86,400 seconds come to about 1.9e17, well inside 64 bits.
  constexpr std::int64_t kLimit = std::int64_t{1} << 40;
  return std::clamp(value, -kLimit, kLimit);
}

// A card's progress as Anki holds it.
HeaderRecord progress_of(const AnkiCard& card, const AnkiCollection& collection, bool marked) {
  // The card number is left for add_card to set. The values below are those of a card without
  // progress, and a new card returns with them before its times are looked at.
  HeaderRecord header;
  header.marker = marked ? kMarked : kNotMarked;
  // Clamped before the cast, which would otherwise wrap: 70000 reps become 65535, not 4464. A card
  // with 0 reps counts as 1.
  header.review_count = static_cast<std::uint16_t>(std::clamp<std::int64_t>(card.reps, 1, 65535));
  header.level = 1;
  header.date_stamp = kEarliestDateStamp;
  if (card.type == static_cast<std::int64_t>(AnkiCardType::fresh)) return header;
  const bool review = card.type == static_cast<std::int64_t>(AnkiCardType::review);
  // Only a review card's interval sets the level; a card in any other state stays at level 1.
  if (review) header.level = static_cast<std::uint8_t>(level_of_interval(card.interval));
  // The time of the last change is the fallback, for a card that is not a review card and has no
  // answer on record.
  std::int64_t reviewed = sane(card.modified);
  if (card.last_answer) {
    // A known answer goes first. Without one, a review card due on day 120 with an interval of 30
    // was last reviewed on day 90 of the collection. Both numbers are limited before the
    // subtraction, as signed overflow is undefined.
    reviewed = sane(*card.last_answer);
  } else if (review) {
    // Answered on the day its interval before its due day.
    reviewed = start_of_collection_day(sane(collection.created), collection.creation_offset,
                                       sane(card.due) - sane(card.interval));
  }
  const std::uint32_t stamp = date_stamp_at(reviewed);
  // Keeps the stamp from falling below the earliest one or passing what a signed 32-bit number
  // holds.
  header.date_stamp = std::clamp<std::uint32_t>(stamp, kEarliestDateStamp, INT32_MAX);
  return header;
}

// The mark and the card number are left out: marking a card in Anki or moving it in the deck is no
// change of progress.
bool same_progress(const HeaderRecord& a, const HeaderRecord& b) {
  return a.review_count == b.review_count && a.level == b.level && a.date_stamp == b.date_stamp;
}

bool has_tag(const AnkiNote& note, std::string_view tag) {
  return std::any_of(note.tags.begin(), note.tags.end(),
                     [&](const std::string& t) { return ascii_lowered(t) == ascii_lowered(tag); });
}

// The entries point at notes and cards of the collection and own neither.
struct Selection {
  std::vector<Selected> notes;  // in the order they were made
  int suspended = 0;
};

// Each note once, by its first card in the deck.
Selection select_notes(const AnkiCollection& collection, const std::set<std::int64_t>& decks) {
  std::map<std::int64_t, const AnkiNote*> notes;
  for (const AnkiNote& note : collection.notes) notes[note.id] = &note;
  Selection selection;
  std::set<std::int64_t> taken;
  for (const AnkiCard& card : collection.cards) {
    // The first card in the collection's own order stands for its note; later cards of that note
    // are passed over, whatever their progress. A card outside the chosen decks does not use up
    // its note.
    if (decks.count(card.deck) == 0 || taken.count(card.note) != 0) continue;
    const auto note = notes.find(card.note);
    // A card whose note is not in the collection has no text to make a line of.
    if (note == notes.end()) continue;
    taken.insert(card.note);
    selection.notes.push_back({note->second, &card});
    if (card.queue == kSuspendedQueue) ++selection.suspended;
  }
  // Anki makes a note's id from the time of its creation, so order by id is order of making, which
  // the order of the cards need not be. No id comes twice here, so the order is fully settled.
  std::sort(selection.notes.begin(), selection.notes.end(),
            [](const Selected& a, const Selected& b) { return a.note->id < b.note->id; });
  return selection;
}

// The plain text of each field of each note, counting the sounds dropped.
std::vector<std::vector<std::string>> plain_texts(const std::vector<Selected>& selected,
                                                  int& sounds) {
  // Entry n belongs to selected[n], and field positions stay those of the note, so a field chosen
  // by index fits both. Sounds are counted in all fields, also those no card will use.
  std::vector<std::vector<std::string>> texts;
  texts.reserve(selected.size());
  for (const Selected& s : selected) {
    std::vector<std::string>& plain = texts.emplace_back();
    plain.reserve(s.note->fields.size());
    for (const std::string& field : s.note->fields) plain.push_back(field_text(field, &sounds));
  }
  return texts;
}

// The fields of each note type, chosen once from all its notes' texts.
std::map<std::int64_t, TypeFields> fields_by_type(
    const AnkiCollection& collection, const std::vector<Selected>& selected,
    const std::vector<std::vector<std::string>>& texts, const PackageImportOptions& options,
    DeckBuilder& builder) {
  std::map<std::int64_t, const AnkiNotetype*> notetypes;
  for (const AnkiNotetype& notetype : collection.notetypes) notetypes[notetype.id] = &notetype;
  std::map<std::int64_t, std::vector<std::vector<std::string>>> texts_by_type;
  for (std::size_t n = 0; n < selected.size(); ++n) {
    texts_by_type[selected[n].note->notetype].push_back(texts[n]);
  }
  std::map<std::int64_t, TypeFields> out;
  for (const auto& [id, type_texts] : texts_by_type) {
    const auto found = notetypes.find(id);
    if (found == notetypes.end()) {
      // The loop goes on after a refusal, so that one run tells of every note type in trouble. The
      // refused type is missing from the result, and import_package stops on the error before
      // anything looks for it.
      builder.refuse(
          0, "notes of note type " + std::to_string(id) + ", which the package does not hold");
      continue;
    }
    const FieldChoiceResult chosen = choose_fields(*found->second, type_texts, options.fields);
    if (!chosen.choice) {
      builder.refuse(0, chosen.error->text);
      continue;
    }
    const std::vector<std::string>& names = found->second->fields;
    // The data field is found by its exact name and is optional: a note type without it gives
    // notes whose progress comes from Anki alone.
    const auto data = std::find(names.begin(), names.end(), kCardDataField);
    out[id] = {*chosen.choice,
               data != names.end()
                   ? std::optional<std::size_t>(static_cast<std::size_t>(data - names.begin()))
                   : std::nullopt};
  }
  return out;
}

// How many of the notes left out held sounds or pictures, if any did.
std::string media_of_blank(const Sorting& sorted) {
  // Empty when there is nothing to tell, so callers can append it without asking.
  if (sorted.media_only == 0) return {};
  return " (" + std::to_string(sorted.media_only) + " held only sounds or pictures)";
}

// The answers Anki gave the card. The one entry our export writes for a card's last review is
// the summary its line already holds, no answer Anki saw: a Good of no duration at the last
// review's second, a millisecond per line of the deck after it.
std::vector<AnkiAnswer> anki_answers(const AnkiCard& card, const std::optional<CardData>& kept) {
  std::vector<AnkiAnswer> out;
  // Answer ids are in milliseconds, hence the factor: a last review at second 1,700,000,000 makes
  // the summary 1,700,000,000,000. The -1 is never matched against, since the test below also asks
  // for kept data.
  const std::int64_t summary = kept ? sane(calendar_time_of(kept->header.date_stamp)) * 1000 : -1;
  constexpr std::int64_t kGood = 3;
  for (const AnkiAnswer& answer : card.answers) {
    const bool at_summary = answer.id >= summary && answer.id - summary < kMaxCards;
    // All the conditions must hold. A Good that took any time, another ease, or an answer a
    // millisecond before the summary is kept as a real answer.
    if (kept && answer.ease == kGood && answer.duration == 0 && at_summary) {
      continue;
    }
    out.push_back(answer);
  }
  return out;
}

// The card of a note into the deck, or refused by its items (the reasons told).
void add_card(const NoteCard& card, const AnkiCollection& collection, const ImportOptions& options,
              DeckBuilder& builder, PackageImport& result) {
  const Selected& s = *card.selected;
  const std::vector<std::string>& plain = *card.plain;
  // An unchosen field, or one beyond the end of a short note, reads as empty text.
  const auto text_of = [&](std::optional<std::size_t> field) {
    return field && *field < plain.size() ? plain[*field] : std::string();
  };
  std::optional<CardData> kept;
  if (card.data && *card.data < s.note->fields.size()) {
    // Read from the note's own field, not from the plain text made of it, which may no longer hold
    // the data as written.
    kept = read_card_data(s.note->fields[*card.data]);
  }
  result.answers.push_back(anki_answers(*s.card, kept));
  const std::string label = "card " + std::to_string(builder.number() + 1) + " (" +
                            in_quotes(beginning(text_of(card.choice.english))) + "): ";

  HeaderRecord header = progress_of(*s.card, collection, has_tag(*s.note, kMarkedTag));
  // The kept header is first put as Anki would schedule it, then compared with what Anki holds
  // now. If they agree, the card was not studied there and the exact old values return; a count of
  // 0, for one, could not come back through progress_of, which gives at least 1. If they differ,
  // Anki's progress stands. The mark follows the tag in either case.
  if (kept && same_progress(as_scheduled(kept->header), header)) {
    header.review_count = kept->header.review_count;
    header.level = kept->header.level;
    header.date_stamp = kept->header.date_stamp;
  }
  header.card_number = builder.number();

  TextRecord text;
  const ShownItems shown{text_of(card.choice.english), text_of(card.choice.japanese),
                         text_of(card.choice.note)};
  // The reasons go to the builder under the label; the card is then only counted, and the cards
  // after it are still tried.
  if (!read_card_items(shown, kept, options, label, builder, text)) {
    builder.count_refused();
    return;
  }
  builder.add(header, text, 0, label);
}

// Why there is no deck to write before a card is made of a note; nothing when there is one.
std::optional<std::string> no_deck(const Selection& selection, const Sorting& sorted) {
  // Must come first: with no notes selected, the test for missing fields below would compare 0
  // with 0 and blame the collection.
  if (selection.notes.empty()) return no_cards(": the drill programs load no empty deck");
  if (sorted.cards.empty()) {
    // Only when every note's fields are missing is that the reason. If some could be read, the
    // deck failed for want of text.
    if (sorted.missing == static_cast<int>(selection.notes.size())) {
      return no_cards(
          ": the collection does not hold the fields of the deck's notes (they read as NULL)");
    }
    return no_cards(": none of the deck's " + std::to_string(selection.notes.size()) +
                    " notes has English or Japanese text" + media_of_blank(sorted));
  }
  // Tested on the sorted cards, so notes left out as blank or missing do not count towards the
  // limit.
  if (sorted.cards.size() > static_cast<std::size_t>(kMaxCards)) {
    return "the deck has " + std::to_string(sorted.cards.size()) + " notes; a deck holds at most " +
           std::to_string(kMaxCards) + " cards";
  }
  return std::nullopt;
}

// What the deck leaves out of the package or changed in it.
void tell_changes(const PackageContents& package, int sounds, const Selection& selection,
                  const Sorting& sorted, DeckBuilder& builder) {
  // Each message is told only when its count is above zero, so a package taken whole and unchanged
  // brings none.
  if (package.media_files > 0 || sounds > 0) {
    builder.note(0, counted(package.media_files, "media file") + " left out, and " +
                        counted(sounds, "sound reference") +
                        " dropped from the fields: a deck holds text only");
  }
  if (sorted.missing > 0) {
    builder.note(0, counted(sorted.missing, "note") +
                        " left out: the collection does not hold the fields (they read as NULL)");
  }
  if (sorted.blank > 0) {
    builder.note(0, counted(sorted.blank, "note") +
                        " with neither English nor Japanese text left out" +
                        media_of_blank(sorted));
  }
  if (sorted.lost_side > 0) {
    builder.note(0, counted(sorted.lost_side, "card") + " " +
                        std::string(has_or_have(sorted.lost_side)) +
                        " only one side: the other side's field held only sounds or pictures");
  }
  if (sorted.turned > 0) {
    builder.note(0, counted(sorted.turned, "card") +
                        " turned round: the Japanese is in the field where the other notes of the "
                        "type hold the English");
  }
  if (selection.suspended > 0) {
    builder.note(0, counted(selection.suspended, "card") + " suspended in Anki " +
                        (selection.suspended == 1 ? "is" : "are") + " in the deck like the others");
  }
}

}  // namespace

PackageImport import_package(const PackageContents& package, const PackageImportOptions& options) {
  PackageImport result;
  DeckBuilder builder(result);
  const AnkiCollection& collection = package.collection;
  const std::optional<DeckChoice> deck = choose_deck(collection, options, builder);
  if (!deck) return result;
  result.deck_name = deck->name;

  const Selection selection = select_notes(collection, deck->ids);
  int sounds = 0;
  const std::vector<std::vector<std::string>> texts = plain_texts(selection.notes, sounds);
  const std::map<std::int64_t, TypeFields> types =
      fields_by_type(collection, selection.notes, texts, options, builder);
  // Sorting needs the fields of every note type in the selection, so one refused type ends the
  // import here.
  if (!result.errors.empty()) return result;
  const Sorting sorted = sort_notes(selection.notes, texts, types);
  if (std::optional<std::string> refused = no_deck(selection, sorted)) {
    builder.refuse(0, std::move(*refused));
    return result;
  }

  ImportOptions item_options;
  item_options.replace = options.replace;
  item_options.clip = options.clip;
  // A refused card does not end the loop, so one run tells the reasons for all of them.
  for (const NoteCard& card : sorted.cards)
    add_card(card, collection, item_options, builder, result);
  // What was left out or changed is told only of a deck that the builder finished; otherwise the
  // refusals stand alone.
  if (builder.finish(": the drill programs load no empty deck")) {
    tell_changes(package, sounds, selection, sorted, builder);
  }
  return result;
}

}  // namespace vantro::deck
