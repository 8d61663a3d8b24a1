#pragma once
// A loaded deck on the sim, and one menu run on it in-process.

#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "cards/history_load.h"
#include "editions/desktop/desktop_edition.h"
#include "editions/palm/palm_edition.h"
#include "menus/main_menu.h"
#include "menus/sub_menu.h"
#include "program/load_loop.h"
#include "records/records.h"
#include "run/context.h"
#include "tests/support/scenario.h"
#include "tests/support/work_deck.h"

namespace vantro::test {

// Six cards whose dates, review counts and levels all differ, two of them marked, so that
// every sort gives its own order. Card c has the items "i1-c", "i2-c", "w-c".
inline constexpr std::string_view kSixCards =
    "M[2]T[  5]L[6]D[310000][i1-0][i2-0][w-0]\r\n"
    "M[2]T[  9]L[2]D[309000][i1-1][i2-1][w-1]\r\n"
    "M[1]T[  1]L[3]D[312000][i1-2][i2-2][w-2]\r\n"
    "M[2]T[  7]L[1]D[308000][i1-3][i2-3][w-3]\r\n"
    "M[2]T[  2]L[5]D[311000][i1-4][i2-4][w-4]\r\n"
    "M[1]T[  3]L[4]D[307000][i1-5][i2-5][w-5]\r\n";

// A key for each wait of the desktop's help, which then returns to its menu.
inline const std::string kWholeHelp(23, '\r');

using Order = std::vector<int>;
inline const Order kRegistrationOrder = {0, 1, 2, 3, 4, 5};

// The orders each sort selector gives from registration order (all sorts are stable).
inline const Order kOldestFirst = {5, 3, 1, 0, 4, 2};    // selector 1
inline const Order kFewestReviews = {2, 4, 5, 0, 3, 1};  // selector 2
inline const Order kLowestLevel = {3, 1, 2, 5, 4, 0};    // selector 3
inline const Order kMarkedFirst = {2, 5, 0, 1, 3, 4};    // selector 4
inline const Order kLevel6Last = {1, 2, 3, 4, 5, 0};     // selector 5
inline const Order kNewestFirst = {2, 4, 0, 1, 3, 5};    // selector 6

// A system file choosing the generic DOS machine with the given HP100 mode.
inline std::string system_file(int hp100_mode) {
  return "3\r\n" + std::to_string(hp100_mode) + "\r\n";
}

class MenuScene {
 public:
  explicit MenuScene(const Edition& edition, int hp100_mode = 0,
                     std::string_view history = kSixCards)
      : ctx_(sim_, edition, dir_.path()) {
    write_file(dir_ / "VANTRO.HST", history);
    ctx_.settings.hp100_mode = static_cast<std::int16_t>(hp100_mode);
    ctx_.settings.card_count = static_cast<std::int16_t>(load_history(ctx_));
    std::iota(ctx_.card_order_table.begin(),
              ctx_.card_order_table.begin() + ctx_.settings.card_count, std::uint16_t{0});
  }

  // Runs the main menu on `keys`; false when it still waits for a key after them.
  // A deck the menu closed is followed by the next one's load, as the program does.
  bool main_menu(std::string_view keys) {
    return run_menu(keys, [](Context& ctx) {
      if (vantro::main_menu(ctx) == MenuOutcome::deck_closed) load_deck(ctx);
    });
  }
  bool sub_menu(std::string_view keys) {
    return run_menu(keys, [](Context& ctx) {
      if (vantro::sub_menu(ctx) == MenuOutcome::deck_closed) load_deck(ctx);
    });
  }

  // Card numbers by deck position, as the header work file holds them.
  Order deck_order() {
    Order order;
    for (const HeaderRecord& record : test::deck_headers(ctx_)) {
      order.push_back(record.card_number);
    }
    return order;
  }

  std::string row(int r) const { return sim_.screen().row_text(r); }
  std::string dump() const { return sim_.screen().dump(); }

  SimMachine& sim() { return sim_; }
  Context& ctx() { return ctx_; }
  const TempDir& dir() const { return dir_; }
  int resume_position() const { return ctx_.settings.resume_position; }

 private:
  bool run_menu(std::string_view keys, void (*menu)(Context&)) {
    sim_.type(keys);
    try {
      menu(ctx_);
    } catch (const SimOutOfInput&) {
      return false;
    }
    return true;
  }

  TempDir dir_;
  SimMachine sim_;
  Context ctx_;
};

}  // namespace vantro::test
