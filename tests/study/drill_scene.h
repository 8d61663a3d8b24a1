#pragma once
// A deck in the work files of a temporary folder and the study drill run over it on the sim.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "records/records.h"
#include "run/context.h"
#include "study/study_drill.h"
#include "tests/support/scenario.h"
#include "tests/support/work_deck.h"

namespace vantro {

inline void PrintTo(const HeaderRecord& h, std::ostream* os) {
  *os << "{card " << h.card_number << ", stamp " << h.date_stamp << ", reviews " << h.review_count
      << ", level " << int{h.level} << ", marker " << int{h.marker} << "}";
}

}  // namespace vantro

namespace vantro::test {

// The sim starts at 2026-12-20 09:00 in Japan: this hour's date stamp.
inline constexpr std::uint32_t kStartStamp = 324048;
// An old review, 2020-03-01 05:00 UTC = 14:00 in Japan.
inline constexpr std::uint32_t kOldStamp = 264413;

struct DeckCard {
  std::string item1;  // CP932 bytes
  std::string item2;
  std::string item3;
  std::uint16_t review_count = 5;
  std::uint8_t level = 2;
  std::uint8_t marker = kNotMarked;
  std::uint32_t date_stamp = kOldStamp;
};

// Cards "q0" / "a0", "q1" / "a1" ... with the given starting fields.
inline std::vector<DeckCard> plain_deck(int n) {
  std::vector<DeckCard> cards;
  for (int i = 0; i < n; ++i) {
    const std::string number = std::to_string(i);
    cards.push_back({"i" + number, "q" + number, "a" + number});
  }
  return cards;
}

inline SimOptions quick_options(double idle_limit_seconds = 3) {
  SimOptions options;
  options.idle_limit_seconds = idle_limit_seconds;
  return options;
}

class DrillScene {
 public:
  explicit DrillScene(const Edition& edition = desktop_edition(),
                      SimOptions options = quick_options())
      : sim(options), ctx(sim, edition, dir.path()) {}

  // Text record i and header record i for card i: registration order.
  void write_deck(const std::vector<DeckCard>& cards) {
    std::vector<TextRecord> texts;
    std::vector<HeaderRecord> headers;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const DeckCard& card = cards[i];
      TextRecord& record = texts.emplace_back();
      set_item(record.item1, card.item1);
      set_item(record.item2, card.item2);
      set_item(record.item3, card.item3);
      headers.push_back(original(cards, i));
    }
    install_deck(ctx, texts, headers);
    n = static_cast<int>(cards.size());
  }

  static HeaderRecord original(const std::vector<DeckCard>& cards, std::size_t i) {
    const DeckCard& card = cards[i];
    return {static_cast<std::uint16_t>(i), card.date_stamp, card.review_count, card.level,
            card.marker};
  }

  // The two keys that page through the desktop's instructions, at `at` seconds.
  void skip_instructions(double at = 0) {
    sim.press_at(at, key::ret);
    sim.press_at(at, key::ret);
  }

  // One drill; true when it ended with ESC, false when the script ran out.
  bool drill(bool j_direction = true) {
    try {
      study_drill(ctx, n, j_direction);
      return true;
    } catch (const SimOutOfInput&) {
      return false;
    }
  }

  HeaderRecord header_at(int position) const {
    const std::string bytes = read_file(dir / "VANTRO2.$$$");
    std::array<std::byte, kHeaderRecordSize> raw{};
    std::memcpy(raw.data(), bytes.data() + position * kHeaderRecordSize, kHeaderRecordSize);
    return decode_header(raw);
  }

  std::string row(int r) const { return sim.screen().row_text(r); }

  // How often the program printed this screen text.
  int printed(std::string_view utf8) const {
    const std::string& out = sim.console_output();
    const std::string& text = sjis(utf8);
    int count = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) {
      ++count;
    }
    return count;
  }

  // The deck positions the status line showed, in order.
  std::vector<int> shown_positions() const {
    std::vector<int> positions;
    const std::string& out = sim.console_output();
    for (std::size_t at = out.find(" [No"); at != std::string::npos;
         at = out.find(" [No", at + 1)) {
      positions.push_back(std::stoi(out.substr(at + 4, 5)));
    }
    return positions;
  }

  // What the last showing of the flip interval put at row 4, column 72.
  std::string last_interval_shown() const {
    const std::string& out = sim.console_output();
    const std::string locate = "\033[4;72H";
    const std::size_t at = out.rfind(locate);
    if (at == std::string::npos) return {};
    return out.substr(at + locate.size(), 2);
  }

  TempDir dir;
  SimMachine sim;
  Context ctx;
  int n = 0;

 private:
  template <std::size_t N>
  static void set_item(std::array<char, N>& item, std::string_view text) {
    item.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), item.begin());
  }
};

}  // namespace vantro::test
