// Reads arbitrary bytes as the review log of a small deck, as the deck tool's exports and
// statistics read it, and checks what they rely on: every answer's card within the deck,
// answers oldest first, a rating and a kind for each, and one CSV row an answer.

#include "deck_tool/log/deck_log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "deck_tool/log/answer_grades.h"
#include "deck_tool/log/review_log_export.h"
#include "records/records.h"

namespace {

std::vector<vantro::TextRecord> small_deck() {
  std::vector<vantro::TextRecord> texts(3);
  const char* const words[] = {"apple", "book", "cat"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::copy_n(words[i], std::string_view(words[i]).size(), texts[i].item3.begin());
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const std::vector<vantro::TextRecord> texts = small_deck();
  const vantro::deck::DeckLog log = vantro::deck::deck_log_of(bytes, texts);
  if (log.found && log.identities.size() != texts.size()) std::abort();
  for (std::size_t i = 0; i < log.answers.size(); ++i) {
    const vantro::deck::LoggedAnswer& answer = log.answers[i];
    if (answer.index && *answer.index >= texts.size()) std::abort();
    if (i > 0 && log.answers[i - 1].time > answer.time) std::abort();
    const int rating = static_cast<int>(vantro::deck::answer_rating(answer));
    if (rating < 1 || rating > 4) std::abort();
  }
  if (vantro::deck::review_kinds(log.answers).size() != log.answers.size()) std::abort();
  const std::vector<std::int64_t> ms = vantro::deck::answer_milliseconds(log.answers);
  if (std::adjacent_find(ms.begin(), ms.end(), std::greater_equal<>()) != ms.end()) std::abort();
  const std::string csv = vantro::deck::export_review_log(log);
  if (static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) !=
      log.answers.size() + 1) {
    std::abort();
  }
  return 0;
}
