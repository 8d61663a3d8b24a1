#include "games/diagnosis_panel.h"

#include "console/console.h"
#include "console/text.h"
#include "games/challenge_rules.h"

namespace vantro {

void print_diagnosis_panel(Console& console, const DiagnosisPanelValues& v) {
  console.locate(3, 6);
  console.printf(sjis("難易レベル 【%4c   】"), rank_letter(v.time_limit));
  console.locate(4, 6);
  console.printf(sjis("３秒正解率 【%5.1f ％ 】"), v.fast_rate);
  console.locate(3, 30);
  console.printf(sjis("標準正解率 【%5.1f ％ 】"), v.correct_rate);
  console.locate(3, 56);
  console.printf(sjis("現在の持ち点 【 %4d 】"), v.points);
  console.locate(4, 30);
  console.print(sjis("[ S -- ON/OFF ][ P/R --停止/再開 ][ ESC -- 終了 ]"));
}

}  // namespace vantro
