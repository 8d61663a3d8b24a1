// Puts arbitrary bytes into the header and text work files of a deck and reads them back as
// the save does: nothing they hold crashes the reading, a file of the wrong size is refused,
// the records survive being written again, and a deck the check accepts is saved as lines
// that load back as the same cards.
//
// Input: the card count, the shape of the two files, then their bytes (repeated as needed).

#include "records/work_files.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/deck_check.h"
#include "card_format/history_line.h"
#include "card_format/read_line.h"
#include "fuzz/fuzz_folder.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "records/date_stamp.h"
#include "records/records.h"

namespace {

using vantro::HeaderRecord;
using vantro::TextRecord;

constexpr int kMostCards = 8;

// `size` bytes of `source` over and over (zeros when it is empty).
std::string filled(std::string_view source, std::size_t size) {
  std::string out(size, '\0');
  if (source.empty()) return out;
  for (std::size_t k = 0; k < size; ++k) out[k] = source[k % source.size()];
  return out;
}

// Replaces the bytes of a work file under the program's feet, through its name.
void overwrite(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) std::abort();
}

// The record codecs are exact both ways.
template <std::size_t N, typename Decode>
void check_codec(std::string_view bytes, Decode decode) {
  for (std::size_t at = 0; at + N <= bytes.size(); at += N) {
    std::array<std::byte, N> raw;
    for (std::size_t i = 0; i < N; ++i) raw[i] = static_cast<std::byte>(bytes[at + i]);
    if (vantro::encode(decode(raw)) != raw) std::abort();
  }
}

bool same_text(const TextRecord& a, const TextRecord& b) {
  return vantro::item_text(a.item1) == vantro::item_text(b.item1) &&
         vantro::item_text(a.item2) == vantro::item_text(b.item2) &&
         vantro::item_text(a.item3) == vantro::item_text(b.item3);
}

// A header as the history file gives it back: the load reads a review count of 0 as 1, and a
// date stamp below the earliest (or beyond 31 bits, read as negative) as the earliest.
HeaderRecord as_reloaded(HeaderRecord header) {
  if (header.review_count == 0) header.review_count = 1;
  if (header.date_stamp < vantro::kEarliestDateStamp || header.date_stamp > 0x7FFFFFFFU) {
    header.date_stamp = vantro::kEarliestDateStamp;
  }
  return header;
}

// The deck saved as the save writes it, each card on the line of its card number, and read
// back line by line as the load reads it.
void check_saved_deck(const std::vector<HeaderRecord>& headers,
                      const std::vector<TextRecord>& texts) {
  std::vector<std::string> lines(headers.size());
  for (const HeaderRecord& header : headers) {
    lines[header.card_number] = vantro::format_history_line(header, texts[header.card_number]);
  }
  std::string bytes;
  for (const std::string& line : lines) bytes += line;

  std::string line;
  std::size_t card = 0;
  for (std::size_t at = 0; vantro::read_whole_line(bytes, at, line); ++card) {
    const vantro::ParsedLine parsed = vantro::parse_history_line(line);
    if (parsed.kind != vantro::LineKind::card || parsed.loses_text) std::abort();
    if (card >= headers.size()) std::abort();
    HeaderRecord header;
    TextRecord text;
    vantro::fill_records(parsed.fields, static_cast<std::uint16_t>(card), header, text);
    if (!same_text(text, texts[card])) std::abort();
    for (const HeaderRecord& saved : headers) {
      if (saved.card_number == card && !(as_reloaded(saved) == header)) std::abort();
    }
  }
  if (card != headers.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int n = input.ConsumeIntegralInRange(1, kMostCards);
  // Mostly files of the right size, sometimes a record more or less, or a byte off.
  const auto size_of = [&](std::size_t record_size) {
    const std::size_t whole = static_cast<std::size_t>(n) * record_size;
    switch (input.ConsumeIntegralInRange(0, 15)) {
      case 0:
        return whole - 1;
      case 1:
        return whole + 1;
      case 2:
        return whole + record_size;
      case 3:
        return whole - record_size;
      default:
        return whole;
    }
  };
  const std::size_t header_size = size_of(vantro::kHeaderRecordSize);
  const std::size_t text_size = size_of(vantro::kTextRecordSize);
  const std::string header_bytes =
      filled(input.ConsumeRandomLengthString(header_size), header_size);
  const std::string text_bytes = filled(input.ConsumeRemainingBytesAsString(), text_size);
  check_codec<vantro::kHeaderRecordSize>(header_bytes, vantro::decode_header);
  check_codec<vantro::kTextRecordSize>(text_bytes, vantro::decode_text);

  const std::filesystem::path& folder = vantro::fuzz::fuzz_folder("work_files");
  vantro::PosixFileSystem fs;
  const vantro::WorkFileNames names;
  vantro::FileStatus status;
  std::optional<vantro::WorkFiles> work = vantro::WorkFiles::create(fs, names, folder, n, status);
  if (!work) std::abort();
  overwrite(folder / names.header, header_bytes);
  overwrite(folder / names.text, text_bytes);

  std::vector<HeaderRecord> headers;
  std::vector<TextRecord> texts;
  const vantro::FileStatus header_status = work->read_headers(headers);
  const vantro::FileStatus text_status = work->read_texts(texts);
  const auto whole = [&](std::size_t bytes, std::size_t record_size) {
    return bytes == static_cast<std::size_t>(n) * record_size;
  };
  if (header_status.ok() != whole(header_size, vantro::kHeaderRecordSize)) std::abort();
  if (text_status.ok() != whole(text_size, vantro::kTextRecordSize)) std::abort();
  if (!header_status.ok() && header_status.error != vantro::kFileWrongSize) std::abort();
  if (!text_status.ok() && text_status.error != vantro::kFileWrongSize) std::abort();

  if (header_status.ok()) {
    // One record at a time reads the same as the whole file; a position outside the deck is
    // refused; a reordering with the same records changes nothing.
    for (int position = -1; position <= n; ++position) {
      HeaderRecord one;
      const bool ok = work->read_header(position, one).ok();
      if (ok != (position >= 0 && position < n)) std::abort();
      if (ok && !(one == headers[static_cast<std::size_t>(position)])) std::abort();
    }
    if (!work->replace_headers(headers).ok()) std::abort();
    std::vector<HeaderRecord> again;
    if (!work->read_headers(again).ok() || again != headers) std::abort();
  }
  if (header_status.ok() && text_status.ok()) {
    if (!vantro::find_deck_problem(headers, texts)) check_saved_deck(headers, texts);
  }
  work->remove();
  return 0;
}
