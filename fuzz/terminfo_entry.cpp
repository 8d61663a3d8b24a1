// Reads arbitrary bytes as a compiled terminfo entry and an arbitrary TERM name: the name
// finds no file but the one it names, every key string lies in the entry, and the key table
// the strings join still decodes each of them, and anything typed, to keyboard codes.
//
// Input: one byte n, then n bytes of TERM (n < 32), then the entry.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "platform/host/terminal/key_decoder.h"
#include "platform/host/terminal/terminfo_keys.h"

namespace {

constexpr std::string_view kEntryName = "vt-fuzz";
constexpr std::string_view kEntryBytes = "an entry";

// A folder holding one description, made once for the whole run.
const std::filesystem::path& terminfo_folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path = vantro::fuzz::fuzz_folder("terminfo");
    std::filesystem::create_directory(path / "v");
    std::ofstream(path / "v" / std::string(kEntryName), std::ios::binary | std::ios::trunc)
        << kEntryBytes;
    return path;
  }();
  return folder;
}

bool known_scan_code(std::uint8_t code) {
  return (code >= 59 && code <= 68) || code == 71 || code == 72 || code == 73 || code == 75 ||
         code == 77 || code == 79 || code == 80 || code == 81 || code == 82 || code == 83;
}

// Every key the decoder has decoded: extended keys come whole and with a known scan code.
std::string take_keys(vantro::KeyDecoder& decoder) {
  std::string keys;
  while (decoder.has_key()) keys += static_cast<char>(decoder.next_key());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '\0') continue;
    if (i + 1 >= keys.size() || !known_scan_code(static_cast<std::uint8_t>(keys[i + 1]))) {
      std::abort();
    }
    ++i;
  }
  return keys;
}

void check_name(std::string_view term) {
  const std::optional<std::string> found = vantro::read_terminfo(term, {terminfo_folder()});
  if (found.has_value() != (term == kEntryName)) std::abort();
  if (found && *found != kEntryBytes) std::abort();
}

void check_entry(std::string_view entry) {
  const std::vector<vantro::KeySequence> keys = vantro::parse_terminfo_keys(entry);
  std::set<std::uint8_t> codes;
  for (const vantro::KeySequence& key : keys) {
    if (key.bytes.size() < 2 || key.bytes.front() != '\033') std::abort();
    if (key.bytes.find('\0') != std::string::npos) std::abort();
    // A key string is one of the entry's NUL-terminated strings.
    if (entry.find(key.bytes + '\0') == std::string_view::npos) std::abort();
    if (!key.key.extended || !known_scan_code(key.key.code)) std::abort();
    // One string per capability, and each capability is its own key.
    if (!codes.insert(key.key.code).second) std::abort();
  }

  vantro::KeyTable table;
  table.add(keys);
  for (const vantro::KeySequence& key : keys) {
    // Typed alone, each string is one key: its own, or that of an earlier string it equals.
    const vantro::TableMatch match = table.match(key.bytes);
    if (!match.longest || match.longest->bytes != key.bytes) std::abort();
    vantro::KeyDecoder decoder(table);
    decoder.feed(key.bytes);
    decoder.elapse(vantro::KeyDecoder::kTimeoutMs);
    if (take_keys(decoder) != match.longest->key.bytes()) std::abort();
    if (decoder.ms_until_expiry()) std::abort();
  }
  // The entry's bytes typed as they are, with its strings in the table.
  vantro::KeyDecoder decoder(table);
  decoder.feed(entry);
  take_keys(decoder);
  decoder.elapse(vantro::KeyDecoder::kTimeoutMs);
  take_keys(decoder);
  if (decoder.ms_until_expiry()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t name_size = std::min<std::size_t>(data[0] % 32, size - 1);
  check_name(std::string_view(reinterpret_cast<const char*>(data) + 1, name_size));
  // The entry in a buffer of exactly its size, so a read past it is caught.
  const std::size_t entry_size = size - 1 - name_size;
  const std::unique_ptr<char[]> entry(new char[entry_size]);
  std::copy_n(data + 1 + name_size, entry_size, entry.get());
  check_entry(std::string_view(entry.get(), entry_size));
  return 0;
}
