/*
 * Tells the two forms of a media list apart by zstd's magic number at the start and reads either
 * into entry names. JSON gives its keys, the protocol buffer numbers counted from 0. A list with a
 * damaged part gives nothing, not the names read so far.
 */
#include "deck_tool/anki/media_list.h"

#include <nlohmann/json.hpp>

#include "deck_tool/anki/protobuf_reader.h"
#include "deck_tool/anki/zstd.h"
#include "deck_tool/model/deck_error.h"

namespace vantro::deck {

namespace {

constexpr std::string_view kZstdMagic{"\x28\xB5\x2F\xFD", 4};
constexpr std::uint32_t kEntryField = 1;
constexpr std::uint32_t kNameField = 1;

std::optional<std::vector<std::string>> from_json(std::string_view media) {
  // With exceptions off, a syntax error comes back as a discarded value.
  const nlohmann::json map = nlohmann::json::parse(media, nullptr, false);
  if (map.is_discarded() || !map.is_object()) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& [entry, file] : map.items()) {
    if (!file.is_string()) return std::nullopt;
    names.push_back(entry);
  }
  return names;
}

// An entry's message must read whole, with its file's name as text.
bool is_media_entry(std::string_view message) {
  ProtobufReader reader(message);
  bool named = false;
  while (const std::optional<ProtobufField> field = reader.next()) {
    if (field->number == kNameField) named = field->wire == ProtobufField::Wire::bytes;
  }
  // The loop also ends at malformed bytes, so a name found before them isn't enough.
  return named && !reader.malformed();
}

std::optional<std::vector<std::string>> from_protobuf(std::string_view media) {
  std::vector<std::string> names;
  ProtobufReader reader(media);
  while (const std::optional<ProtobufField> field = reader.next()) {
    if (field->number != kEntryField) continue;
    if (field->wire != ProtobufField::Wire::bytes || !is_media_entry(field->bytes)) {
      return std::nullopt;
    }
    // The size before the push is the entry's number, so the third file gets "2"; skipped fields
    // don't count.
    names.push_back(std::to_string(names.size()));
  }
  if (reader.malformed()) return std::nullopt;
  return names;
}

}  // namespace

std::optional<std::vector<std::string>> media_entry_names(std::string_view media,
                                                          std::size_t limit) {
  if (!media.starts_with(kZstdMagic)) return from_json(media);
  try {
    // The limit bounds the unpacked size; going over it is caught here like other damage.
    return from_protobuf(zstd_decompress(media, limit));
  } catch (const DeckError&) {
    return std::nullopt;
  }
}

}  // namespace vantro::deck
