#pragma once
// The program's settings, reset at every start and kept for the whole run.

#include <cstdint>

namespace vantro {

struct Settings {
  std::int16_t card_count = 0;
  std::int32_t flip_interval = 0;    // 0: answer after a key press; 1..9: seconds
  std::int16_t resume_position = 0;  // deck position where the next drill or game starts
  bool ibm_video_flag = false;       // machine type 4
  bool pc98_console_flag = false;    // machine types 0, 1, 2
  bool pc98_graphics_flag = false;   // machine types 0, 2
  bool mouse_flag = false;           // the mouse stands in for two keys in the drill
  std::int16_t game_sound_switch = 0;
  std::int16_t hp100_mode = 0;  // keypad variant
  std::int64_t start_time = 0;  // calendar seconds at start-up; seeds the random generator
};

}  // namespace vantro
