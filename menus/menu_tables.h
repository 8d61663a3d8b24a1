#pragma once
// The two menus of one edition as data: the lines each menu prints and the keys it takes.

#include <array>
#include <cstdint>
#include <span>

#include "console/console.h"
#include "console/text.h"

namespace vantro {

// What a menu key runs; menus/menu_actions.cpp holds the one dispatch table.
enum class MenuAction : std::uint8_t {
  challenge_game,
  sub_menu,
  help,
  shuffle,
  sort_level6_last,     // sort selector 5
  sort_oldest_first,    // sort selector 1
  sort_fewest_reviews,  // sort selector 2
  sort_lowest_level,    // sort selector 3
  sort_marked_first,    // sort selector 4
  sort_newest_first,    // sort selector 6
  diagnosis_game,       // clears the markers first
  study_j_direction,
  study_e_direction,
  bilingual_listing,
  full_listing,
  restore_order,
  flip_interval,
  choose_another_file,
  clear_markers,
  save_and_leave,
  back_to_main_menu,
};

// DEL as a menu key: get_key gives 0 and then its scan code 83.
inline constexpr int kMenuDelKey = key::del;

struct MenuKey {
  int key = 0;  // get_key code with A-Z folded to a-z; kMenuDelKey for DEL
  MenuAction action = MenuAction::back_to_main_menu;
  bool resets_resume_position = false;  // the resume position is set to 0 after the action
};

// What a menu makes of the 0 that starts an extended key.
enum class ExtendedKeys : std::uint8_t {
  ignored,  // the 0 is ignored and the scan code after it is read as an ordinary key
  del_key,  // 0 then 83 is DEL; 0 then any other code leaves the menu without an action
};

// The keys and lines of both menus in one key layout.
struct MenuLayout {
  std::span<const Text> main_menu_lines;  // star line to SPC line, each ended by a line feed
  std::span<const MenuKey> main_menu_keys;

  std::span<const Text> sub_menu_heading;      // printed once after the screen is cleared
  std::span<const Text> sub_menu_first_page;   // each line ended by a line feed
  Text sub_menu_more_prompt;                   // empty: one page, no U
  std::span<const Text> sub_menu_second_page;  // the lines before the exit line
  Text sub_menu_exit_line;                     // "%11s" takes the history file name
  std::span<const Text> sub_menu_closing;      // the lines after the exit line
  std::span<const MenuKey> sub_menu_keys;

  ExtendedKeys extended_keys = ExtendedKeys::ignored;
};

inline constexpr int kHp100Modes = 5;

struct MenuTables {
  // The layout for each HP100 mode; an empty entry or a mode outside the table uses entry 0.
  std::array<const MenuLayout*, kHp100Modes> layout_by_mode{};
};

const MenuLayout& menu_layout(const MenuTables& tables, int hp100_mode);

}  // namespace vantro
