#include "games/score_lines.h"

#include "console/text.h"

namespace vantro {

namespace {

constexpr std::string_view kHeading1 =
    " **********************　ルミナレクサス チャレンジゲーム　*********************\n";
constexpr std::string_view kHeading2 =
    "                    <<<<<<<<<<<<  成績優秀者一覧　>>>>>>>>>> \n";
constexpr std::string_view kHeading3 = " 〔 競技種目 〕【 %-50s 】 \n";
// The year takes the four columns the old "19" and two digits took, so it stays right after
// 1999 without moving the time.
constexpr std::string_view kRow = "【 第 %2d位 】氏名[ %-24s] 得点[%8ld ]点 %4d/%2d/%2d %2d:%2d\n";
constexpr std::string_view kOutOfTable = "【 あなたの成績 】 得点[%8ld ]点  順位 [  番 外 ! ]\n";
constexpr std::string_view kTie = "【 あなたの成績 】 得点[%8ld ]点  順位 [ 同点 %2d 位 ]\n";
constexpr std::string_view kRank = "【 あなたの成績 】 得点[%8ld ]点  順位 [  第 %2d 位 ]\n";
constexpr std::string_view kNamePrompt =
    "【 あなたの名前を登録します 】[                          ]";
constexpr std::string_view kNotRecorded =
    "　残念ですが、あなたの成績は記録されませんでした。　何かキーを押してください。";
constexpr std::string_view kRecorded =
    "　 おめでとう！　あなたの成績は記録されました。　　何かキーを押してください。";

// A name from the file goes on the screen as text: a control byte (which the name editor
// never lets in) shows as a blank rather than moving the cursor or ending the line.
std::string shown_name(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return shown;
}

}  // namespace

std::string score_table_heading(std::string_view title) {
  const std::string t(title);
  return sjis(kHeading1) + sjis(kHeading2) + format_text(sjis(kHeading3), t.c_str());
}

std::string score_row(int k, const ScoreEntry& entry, const LocalTime& when) {
  return format_text(sjis(kRow), k + 1, shown_name(entry.name).c_str(),
                     static_cast<long>(entry.score), when.year, when.month, when.day, when.hour,
                     when.minute);
}

std::string player_line(std::int32_t score, const Placement& placement) {
  const long shown = score;
  if (!placement.in_table) return format_text(sjis(kOutOfTable), shown);
  return format_text(sjis(placement.tie ? kTie : kRank), shown, placement.rank_slot + 1);
}

const std::string& name_prompt() { return sjis(kNamePrompt); }
const std::string& not_recorded_notice() { return sjis(kNotRecorded); }
const std::string& recorded_notice() { return sjis(kRecorded); }

}  // namespace vantro
