#pragma once
// The challenge game's rules as plain values: ranks, points, penalties, and the rank rising
// with the time the game has run.

#include <cstdint>

namespace vantro {

inline constexpr int kEasiestTimeLimit = 10;  // rank A
inline constexpr int kHardestTimeLimit = 1;   // rank J
inline constexpr int kTimeoutPenalty = 10;
inline constexpr int kGameOverPenalty = 100;

// 'A' for a time limit of 10 seconds down to 'J' for 1.
constexpr char rank_letter(int time_limit) { return static_cast<char>(75 - time_limit); }
// Points a correct answer adds to the bonus.
constexpr std::int32_t points_for(int time_limit) { return (11 - time_limit) * 10; }
// Penalty of a wrong key; a time out costs kTimeoutPenalty at every rank.
constexpr int wrong_key_penalty(int time_limit) { return time_limit; }

// Where the rank stands in the game's time: three minutes in it rises one step, then one more
// a minute, never past J. A correct answer at J brings back the starting rank, which then holds
// for three minutes again: the rises count from that moment.
struct RankClock {
  int starting_rank = kEasiestTimeLimit;
  int time_limit = kEasiestTimeLimit;
  int escalation_step = 0;        // 0..9 rises made by the clock
  std::int64_t counted_from = 0;  // calendar seconds the rises are measured from

  // Applies every rise due at `now`, in one pass.
  void escalate(std::int64_t now);
  // After a correct answer at `now`.
  void answered_correctly(std::int64_t now);
};

}  // namespace vantro
