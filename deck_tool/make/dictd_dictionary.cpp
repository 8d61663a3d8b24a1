/*
 * Inflates a gzip stream into text and picks entries out of it by way of a dictd index. Each index
 * line is parsed into a headword, an offset and a length, both by the check that the bytes are an
 * index and by the lookup. The offsets count bytes of the inflated text. The entries found are
 * views into that text, which must outlive them.
 */
#include "deck_tool/make/dictd_dictionary.h"

#include <zlib.h>

#include "deck_tool/model/ascii_text.h"

namespace vantro::deck {

namespace {

int digit_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Eleven digits of six bits hold more than any file this reads.
constexpr std::size_t kMostDigits = 10;

// The headword is a view into the index, not a copy.
struct IndexLine {
  std::string_view headword;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

std::optional<IndexLine> parse_index_line(std::string_view line) {
  // A carriage return left on would end up among the length's digits and void the line.
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::size_t first = line.find('\t');
  if (first == 0 || first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find('\t', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto offset = dictd_number(line.substr(first + 1, second - first - 1));
  // Takes the whole rest of the line, so a third tab fails as a character of no digit.
  const auto length = dictd_number(line.substr(second + 1));
  if (!offset || !length) return std::nullopt;
  return IndexLine{line.substr(0, first), *offset, *length};
}

}  // namespace

std::optional<std::uint64_t> dictd_number(std::string_view digits) {
  // Ten digits are at most 60 bits, so the sum below cannot overflow 64.
  if (digits.empty() || digits.size() > kMostDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int d = digit_value(c);
    if (d < 0) return std::nullopt;
    // The most significant digit comes first: "Bc" is 1 * 64 + 28 = 92.
    value = value * 64 + static_cast<std::uint64_t>(d);
  }
  return value;
}

std::optional<std::string> inflate_gzip(std::string_view compressed, std::size_t limit) {
  z_stream stream{};
  // 16 over the window's bits: a gzip header and trailer, checked.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  // zlib declares the input pointer non-const but does not write through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  std::vector<char> buffer(1 << 16);
  bool whole = false;
  // Each pass adds at most one buffer, so a stream that inflates hugely is stopped within 65536
  // bytes past the limit.
  while (out.size() <= limit) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer.data(), buffer.size() - stream.avail_out);
    // The end of a member counts as the end of the stream only when no input is left; bytes after
    // it have to be another member.
    if (status == Z_STREAM_END && stream.avail_in == 0) {
      whole = true;
      break;
    }
    // Another member follows; anything else (damage, a stream cut short) ends the reading.
    if (status == Z_STREAM_END ? inflateReset(&stream) != Z_OK : status != Z_OK) break;
  }
  inflateEnd(&stream);
  if (!whole || out.size() > limit) return std::nullopt;
  return out;
}

bool looks_like_dictd_index(std::string_view index) {
  int lines = 0;
  int entries = 0;
  for (std::size_t at = 0; at < index.size() && lines < 20; ++lines) {
    std::size_t end = index.find('\n', at);
    if (end == std::string_view::npos) end = index.size();
    if (parse_index_line(index.substr(at, end - at))) ++entries;
    at = end + 1;
  }
  // More than half must parse: 11 of 20 lines, or 2 of 3.
  return entries > 0 && entries * 2 > lines;
}

DictdEntries dictd_entries(std::string_view index, std::string_view text,
                           const std::unordered_set<std::string>& wanted) {
  DictdEntries own_case;
  DictdEntries other_case;
  std::string lower;
  for (std::size_t at = 0; at < index.size();) {
    std::size_t end = index.find('\n', at);
    if (end == std::string_view::npos) end = index.size();
    const std::optional<IndexLine> line = parse_index_line(index.substr(at, end - at));
    at = end + 1;
    // The offset is checked first, so the subtraction cannot wrap below zero.
    if (!line || line->offset > text.size() || line->length > text.size() - line->offset) {
      continue;
    }
    lower.clear();
    for (const char c : line->headword) lower.push_back(ascii_lower(c));
    if (!wanted.contains(lower)) continue;
    (lower == line->headword ? own_case : other_case)[lower].push_back(
        text.substr(line->offset, line->length));
  }
  // Leaves a headword already there untouched: with both "Polish" and "polish" in the index,
  // "polish" keeps just the entries written in lower case.
  for (auto& [headword, entries] : other_case) own_case.try_emplace(headword, std::move(entries));
  return own_case;
}

}  // namespace vantro::deck
