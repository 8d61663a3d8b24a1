#include "deck_tool/anki/meta.h"

#include <optional>
#include <string>

#include "deck_tool/anki/protobuf_reader.h"
#include "deck_tool/model/deck_error.h"

namespace vantro::deck {

namespace {

constexpr std::uint32_t kVersionField = 1;

// By the version's number: 1 and 2 are the older forms Anki still writes "for older versions",
// 3 the form of Anki 2.1.50 and later.
constexpr CollectionEntry kEntries[] = {
    {"collection.anki2", false},
    {"collection.anki21", false},
    {"collection.anki21b", true},
};

}  // namespace

CollectionEntry collection_entry_of_meta(std::string_view meta) {
  ProtobufReader reader(meta);
  // An enum is a varint, the last one written counts, and a missing one is 0.
  std::uint64_t version = 0;
  while (const std::optional<ProtobufField> field = reader.next()) {
    if (field->number == kVersionField && field->wire == ProtobufField::Wire::varint) {
      version = field->value;
    }
  }
  if (reader.malformed()) throw DeckError("the package's meta entry is damaged");
  if (version < 1 || version > std::size(kEntries)) {
    // A negative enum is a varint of ten bytes: show it as the number it stands for.
    throw DeckError("the package is of a newer form than this tool reads (its version " +
                    std::to_string(static_cast<std::int64_t>(version)) +
                    "); export it again with support for older Anki versions");
  }
  return kEntries[version - 1];
}

}  // namespace vantro::deck
