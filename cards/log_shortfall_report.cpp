#include "cards/log_shortfall_report.h"

#include "cards/failure_report.h"
#include "console/failure_reason.h"
#include "console/text.h"

namespace vantro {

namespace {

constexpr std::string_view kChangesMissing = "    【  学習記録 %s に書き込めませんでした。 】";
constexpr std::string_view kEndMissing =
    "    【  学習記録 %s に、保存したことを書き込めませんでした。 】";
// The deck is the record the drill goes by: it is safe, whatever the log lacks.
constexpr std::string_view kDeckSafe = "        データファイル %s への保存はできています。";
// The merge of two copies and the export read the log only.
constexpr std::string_view kChangesLeftOut =
    "        この回の %d 件の学習は、vantro-deck merge と書き出しでは使われません。";
constexpr std::string_view kNotTwice =
    "        学習は記録済みで、次に読み込んでも二重には数えられません。";
constexpr std::string_view kMayComeBack =
    "        %s を次に読み込むと、この回の学習が復元されることがあります。";

constexpr std::string_view kChangesOnSignal =
    "学習記録 [ %s ] に %d 件の学習を書き込めませんでした（%s）。";
constexpr std::string_view kEndOnSignal =
    "学習記録 [ %s ] に、保存したことを書き込めませんでした（%s）。";

}  // namespace

std::vector<std::string> log_shortfall_lines(const LogShortfall& shortfall,
                                             std::string_view saved_as, std::string_view loaded) {
  const std::string name(saved_as);
  const std::string original(loaded);
  const char* log = shortfall.log_name.c_str();
  std::vector<std::string> lines;
  if (shortfall.changes > 0) {
    lines.push_back(format_text(sjis(kChangesMissing), log));
    lines.push_back(format_text(sjis(kDeckSafe), name.c_str()));
    lines.push_back(format_text(sjis(kChangesLeftOut), shortfall.changes));
  } else {
    lines.push_back(format_text(sjis(kEndMissing), log));
    lines.push_back(format_text(sjis(kDeckSafe), name.c_str()));
    lines.push_back(!original.empty() ? format_text(sjis(kMayComeBack), original.c_str())
                                      : sjis(kNotTwice));
  }
  lines.push_back(reason_line(shortfall.error));
  return lines;
}

std::string log_shortfall_parting(const LogShortfall& shortfall) {
  const std::string reason = failure_reason(shortfall.error);
  const char* log = shortfall.log_name.c_str();
  if (shortfall.changes > 0) {
    return format_text(sjis(kChangesOnSignal), log, shortfall.changes, reason.c_str());
  }
  return format_text(sjis(kEndOnSignal), log, reason.c_str());
}

}  // namespace vantro
