#pragma once
// The built program in a pseudo-terminal, brought to the screens the figures are taken on: a
// folder with the generic DOS machine chosen and a deck of its own, and the keys that lead
// from the title screen to the drill, to a question of either game and to the name entry.

#include <cstdint>
#include <string>
#include <string_view>

#include "games/score_record.h"
#include "tests/apps/pty_program.h"
#include "tests/support/scenario.h"

namespace vantro::test {

inline constexpr char kTitleMark[] = "ルミナレクサス";

// A folder with the generic DOS machine chosen (so start-up asks nothing machine-specific) and
// `history` as VANTRO.HST.
inline void deck_folder(const TempDir& dir, std::string_view history) {
  write_file(dir / "VANTRO.SYS", "3\r\n0\r\n");
  write_file(dir / "VANTRO.HST", history);
}

// A score table whose every rank any score beats, so a game ended at once asks for a name.
inline void beatable_score_file(const TempDir& dir) {
  ScoreRecord record = new_score_record(0);
  for (int slot = 0; slot < kScoreSlots; ++slot) {
    ScoreEntry entry = read_entry(record, slot);
    entry.score = -1;
    write_entry(record, slot, entry);
  }
  write_file(dir / "VANTRO.SCO", std::string_view(record.data(), record.size()));
}

// From the title screen to the main menu: work files here, the flip interval `interval` (a
// digit, RET for flipping by key), file 0.
inline bool to_main_menu(PtyProgram& program, std::string_view interval) {
  return program.answer(kTitleMark, "\r") && program.answer("作業用ファイルのドライブ", "\r") &&
         program.answer("間隔", interval) && program.answer("読み込むデータファイル", "0") &&
         program.wait_for("ＭＡＩＮ　ＭＥＮＵ") && program.wait_for_key_wait();
}

// From the main menu to the first card of the study drill (item 2 first): the sub menu, its
// second page, J, the two pages of instructions.
inline bool to_drill(PtyProgram& program) {
  return program.answer("ＭＡＩＮ　ＭＥＮＵ", " ") && program.answer("ＳＵＢ　ＭＥＮＵ", "\r") &&
         program.answer("[ESC]", "j") && program.answer("操作解説", "\r") &&
         program.answer("学習を開始します", "\r") && program.wait_for("[No    0 /") &&
         program.wait_idle();
}

// The countdown of a question waiting for its answer.
inline bool question_waits(PtyProgram& program) {
  return program.wait_for("○ ○ ○") && program.wait_idle();
}

// From the main menu to the first question of the challenge game at rank A (ten seconds a
// question) from the first card: the rank screen's two pages, A, the range screen, 1.
inline bool to_challenge_question(PtyProgram& program) {
  program.type("\r  a 1");
  return question_waits(program);
}

// From the main menu to the first question of the diagnosis game at rank A: the sub menu and
// its second page, RET, the rank screen's two pages and its rules, A.
inline bool to_diagnosis_question(PtyProgram& program) {
  return program.answer("ＭＡＩＮ　ＭＥＮＵ", " ") && program.answer("ＳＵＢ　ＭＥＮＵ", "\r") &&
         program.answer("[ESC]", "\r") && program.answer("自己診断ゲーム", "\r") &&
         program.answer("ﾗﾝｸ Ｇ", "\r") && program.answer("ゲームのルール", "a") &&
         question_waits(program);
}

// From the main menu to the name entry of the score table: a challenge game left at its first
// question, with a score table any score beats.
inline bool to_name_entry(PtyProgram& program) {
  if (!to_challenge_question(program)) return false;
  program.type("\033");
  return program.wait_for("あなたの名前を登録します") && program.wait_idle();
}

}  // namespace vantro::test
