#include "games/challenge_panel.h"

#include "console/console.h"
#include "console/text.h"
#include "games/challenge_rules.h"

namespace vantro {

void print_challenge_panel(Console& console, const PanelValues& v) {
  console.locate(3, 6);
  console.printf(sjis("難易レベル 【%4c   】"), rank_letter(v.time_limit));
  console.locate(4, 6);
  console.printf(sjis("ペナルティ 【%5d  】"), v.penalty);
  console.locate(3, 30);
  console.printf(sjis("ボーナス点 【%8ld 】"), static_cast<long>(v.bonus));
  console.locate(4, 30);
  console.printf(sjis("経過( 秒 ) 【%8ld 】"), static_cast<long>(v.elapsed));
  console.locate(3, 56);
  console.printf(sjis("ハイスコア 【%8ld 】"), static_cast<long>(v.high_score));
  console.locate(4, 56);
  console.printf(sjis("現在の得点 【%8ld 】"), static_cast<long>(v.score));
}

}  // namespace vantro
