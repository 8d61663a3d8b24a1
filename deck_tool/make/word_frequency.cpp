/*
 * Gathers word costs from CSV rows and looks them up by spelling and reading. add_csv can be
 * called for one file after another: the costs add to one table, which keeps a single cost, the
 * lowest, for each pair of surface and reading. cost brings its reading to katakana first, because
 * the stored readings are compared as the rows give them.
 */
#include "deck_tool/make/word_frequency.h"

#include <algorithm>
#include <charconv>

namespace vantro::deck {

namespace {

constexpr std::size_t kSurface = 0;
constexpr std::size_t kCost = 3;
constexpr std::size_t kBaseForm = 10;
constexpr std::size_t kReading = 11;
constexpr std::size_t kFieldsUsed = kReading + 1;

// The first `count` comma-separated fields of a row; fewer where the row has fewer.
std::size_t split_fields(std::string_view row, std::string_view* fields, std::size_t count) {
  std::size_t n = 0;
  // The bound is inclusive so that a comma at the end of the row still yields a last, empty field:
  // "a," has two.
  for (std::size_t from = 0; n < count && from <= row.size(); ++n) {
    std::size_t comma = row.find(',', from);
    if (comma == std::string_view::npos) comma = row.size();
    fields[n] = row.substr(from, comma - from);
    from = comma + 1;
  }
  return n;
}

}  // namespace

std::string katakana_of(std::string_view euc) {
  std::string out(euc);
  // Steps by whole characters, three bytes after 0x8F and two after other high bytes, so that only
  // a lead byte is tested: a second byte of 0xA4 in a kanji stays. ね, A4 CD, becomes ネ, A5 CD.
  for (std::size_t i = 0; i + 1 < out.size();) {
    const auto lead = static_cast<unsigned char>(out[i]);
    if (lead == 0xA4) out[i] = static_cast<char>(0xA5);
    i += lead == 0x8F ? 3 : lead >= 0x80 ? 2 : 1;
  }
  return out;
}

void WordCosts::add_csv(std::string_view csv, const std::unordered_set<std::string_view>& wanted) {
  std::string_view fields[kFieldsUsed];
  for (std::size_t at = 0; at < csv.size();) {
    std::size_t end = csv.find('\n', at);
    if (end == std::string_view::npos) end = csv.size();
    std::string_view row = csv.substr(at, end - at);
    at = end + 1;
    if (!wanted.contains(row.substr(0, row.find(',')))) continue;
    if (row.ends_with('\r')) row.remove_suffix(1);
    if (split_fields(row, fields, kFieldsUsed) < kFieldsUsed) continue;
    const std::string_view surface = fields[kSurface];
    if (fields[kBaseForm] != surface && fields[kBaseForm] != "*") continue;
    int cost = 0;
    const std::string_view digits = fields[kCost];
    const auto [end_of_number, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), cost);
    // The whole field has to be a number: "12x" parses as 12 but stops early, and the row is
    // passed over.
    if (error != std::errc() || end_of_number != digits.data() + digits.size()) continue;
    std::vector<Reading>& readings = costs_[std::string(surface)];
    const std::string_view katakana = fields[kReading];
    const auto same = std::find_if(readings.begin(), readings.end(),
                                   [&](const Reading& r) { return r.katakana == katakana; });
    if (same == readings.end()) {
      readings.push_back({std::string(katakana), cost});
    } else {
      same->cost = std::min(same->cost, cost);
    }
  }
}

std::optional<int> WordCosts::cost(std::string_view headword, std::string_view reading) const {
  const auto found = costs_.find(std::string(headword));
  if (found == costs_.end()) return std::nullopt;
  // Without a reading the headword stands in for it, which finds a word written in kana.
  const std::string katakana = katakana_of(reading.empty() ? headword : reading);
  for (const Reading& r : found->second) {
    if (r.katakana == katakana) return r.cost;
  }
  return std::nullopt;
}

}  // namespace vantro::deck
