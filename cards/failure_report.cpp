#include "cards/failure_report.h"

#include <string_view>

#include "cards/confirm_prompt.h"
#include "console/console.h"
#include "console/failure_reason.h"
#include "console/file_name_text.h"
#include "console/text.h"
#include "records/work_files.h"

namespace vantro {

namespace {

struct StepText {
  FileStatus::Step step;
  std::string_view line;
};

constexpr StepText kStepLines[] = {
    {FileStatus::Step::create, "    【  作業ファイル %s を作れませんでした。 】"},
    {FileStatus::Step::reserve, "    【  作業ファイル %s の領域を確保できませんでした。 】"},
    {FileStatus::Step::read, "    【  作業ファイル %s を読めませんでした。 】"},
    {FileStatus::Step::write, "    【  作業ファイル %s に書き込めませんでした。 】"},
};

constexpr std::string_view kReason = "理由: %s";
constexpr std::string_view kIndent = "        ";

constexpr std::string_view kCannotOpen =
    "指定したディレクトリ にファイル  %s  が存在しないか、オープン できません";

}  // namespace

void report_failure(Console& console, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    console.print("\n");
    console.print(line);
    console.clear_to_eol();
  }
  console.print("\n");
  console.print(sjis(kConfirmPrompt));
  console.clear_to_eol();
  console.get_key();
}

std::string cannot_open_message(const std::filesystem::path& path, int error) {
  return format_text(sjis(kCannotOpen), file_name_text(path).c_str()) + "\n" +
         format_text(sjis(kReason), failure_reason(error).c_str());
}

std::string reason_line(int error) {
  return std::string(kIndent) + format_text(sjis(kReason), failure_reason(error).c_str());
}

std::vector<std::string> work_file_failure_lines(const FileStatus& status) {
  std::string_view heading = kStepLines[3].line;
  for (const StepText& text : kStepLines) {
    if (text.step == status.step) heading = text.line;
  }
  const std::string name = status.path.filename().string();
  return {format_text(sjis(heading), name.c_str()), reason_line(status.error)};
}

}  // namespace vantro
