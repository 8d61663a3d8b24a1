#pragma once
// A deck written straight into the work files of a temporary folder, for the tests of the
// reorderings and the listings, and the reorderings done the slow, plain way to compare with.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editions/desktop/desktop_edition.h"
#include "platform/sim/sim_machine.h"
#include "records/records.h"
#include "run/context.h"
#include "tests/support/scenario.h"
#include "tests/support/work_deck.h"

namespace vantro::ordering_test {

using test::TempDir;

struct TestCard {
  HeaderRecord header;
  std::string item1, item2, item3;
};

inline HeaderRecord header_of(std::uint16_t card_number, std::uint32_t date_stamp = 8000,
                              std::uint16_t review_count = 1, std::uint8_t level = 1,
                              std::uint8_t marker = kNotMarked) {
  return HeaderRecord{card_number, date_stamp, review_count, level, marker};
}

template <std::size_t N>
void copy_item(std::array<char, N>& field, std::string_view text) {
  field.fill('\0');
  std::memcpy(field.data(), text.data(), std::min(text.size(), N - 1));
}

// A machine, a folder and a context over them, with work files in that folder.
class DeckFixture {
 public:
  explicit DeckFixture(SimOptions options = {})
      : sim(options), ctx(sim, desktop_edition(), dir.path()) {
    ctx.settings.start_time = sim.calendar_seconds();
  }

  // Writes cards as they stand at deck positions 0, 1, ...; text records by card number.
  void write_deck(const std::vector<TestCard>& cards) {
    std::vector<TextRecord> texts(cards.size());
    std::vector<HeaderRecord> headers;
    for (const TestCard& card : cards) {
      if (card.header.card_number < texts.size()) {
        TextRecord& record = texts[card.header.card_number];
        copy_item(record.item1, card.item1);
        copy_item(record.item2, card.item2);
        copy_item(record.item3, card.item3);
      }
      headers.push_back(card.header);
    }
    test::install_deck(ctx, texts, headers);
    for (std::size_t j = 0; j < ctx.card_order_table.size(); ++j) {
      ctx.card_order_table[j] = static_cast<std::uint16_t>(j);
    }
  }

  // A deck in registration order with only the header fields given.
  void write_headers(const std::vector<HeaderRecord>& headers) {
    std::vector<TestCard> cards;
    for (const auto& h : headers) cards.push_back({h, "", "", ""});
    write_deck(cards);
  }

  std::vector<HeaderRecord> read_headers(int n) {
    std::vector<HeaderRecord> out = test::deck_headers(ctx);
    out.resize(static_cast<std::size_t>(n));
    return out;
  }

  std::vector<int> card_numbers(int n) {
    std::vector<int> out;
    for (const auto& h : read_headers(n)) out.push_back(h.card_number);
    return out;
  }

  // The scratch work file stays reserved for the deck from its load to its save: whole, and
  // the size of the deck's header records.
  bool scratch_reserved(int n) const {
    std::error_code ec;
    return std::filesystem::file_size(dir / "VANTRO3.$$$", ec) ==
           static_cast<std::uintmax_t>(n) * kHeaderRecordSize;
  }

  // What the operation printed since the last call.
  std::string new_output() {
    std::string out = sim.console_output().substr(seen_);
    seen_ = sim.console_output().size();
    return out;
  }

  TempDir dir;
  SimMachine sim;
  Context ctx;

 private:
  std::size_t seen_ = 0;
};

inline std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// --- The sort done the plain way: a Shell sort of the keys, then each record placed
// in the first unused slot holding its key (a quadratic scan).

inline void plain_shell_sort(std::vector<std::uint32_t>& keys) {  // keys[1..n]
  const std::size_t n = keys.size() - 1;
  for (std::size_t gap = n / 2; gap >= 1; gap /= 2) {
    for (std::size_t s = 1; s <= gap; ++s) {
      for (std::size_t i = s + gap; i <= n; i += gap) {
        for (std::size_t k = i; k > gap && keys[k] < keys[k - gap]; k -= gap) {
          std::swap(keys[k], keys[k - gap]);
        }
      }
    }
  }
}

// Entry j: the deck position the card at deck position j moves to.
inline std::vector<std::uint16_t> plain_placement(const std::vector<std::uint32_t>& deck_keys,
                                                  bool descending) {
  const std::size_t n = deck_keys.size();
  std::vector<std::uint32_t> keys(n + 1);
  for (std::size_t j = 0; j < n; ++j) keys[j + 1] = deck_keys[j];
  plain_shell_sort(keys);
  std::vector<bool> used(n, false);
  std::vector<std::uint16_t> targets(n);
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t slot_key = descending ? keys[n - i] : keys[i + 1];
      if (!used[i] && slot_key == deck_keys[j]) {
        used[i] = true;
        targets[j] = static_cast<std::uint16_t>(i);
        break;
      }
    }
  }
  return targets;
}

}  // namespace vantro::ordering_test
