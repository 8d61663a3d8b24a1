#include "cards/history_save.h"

#include <string>
#include <string_view>

#include "cards/confirm_prompt.h"
#include "cards/history_line.h"
#include "cards/progress_marks.h"
#include "cards/record_file.h"
#include "console/text.h"
#include "platform/files.h"
#include "startup/context.h"

namespace vantro {

namespace {

constexpr std::string_view kUpdating =
    "    *-------  [ %s ]を更新中です。 しばらくお待ち下さい。-------*\n";
constexpr int kProgressSteps = 38;

// The user must learn that nothing was saved, why, and that nothing was lost either.
constexpr std::string_view kCannotWrite = "    【  データファイル %s に書き込めませんでした。 】";
constexpr std::string_view kReason = "        理由: %s";
constexpr std::string_view kWorkKept =
    "        学習の記録は作業ファイルに残っています。原因を取り除いてから、";
constexpr std::string_view kSaveAgain =
    "        もう一度終了または別のデータファイルを選択すると保存されます。";

// The message goes over the lines of the menu page below the marks: each of its rows is
// cleared to its end, so that nothing of the menu shows through.
void report_failure(Console& console, const std::string& name, const std::string& reason) {
  console.print("\n");
  console.printf(sjis(kCannotWrite), name.c_str());
  console.clear_to_eol();
  console.print("\n");
  console.printf(sjis(kReason), reason.c_str());
  console.clear_to_eol();
  for (std::string_view line : {kWorkKept, kSaveAgain, kConfirmPrompt}) {
    console.print("\n");
    console.print(sjis(line));
    console.clear_to_eol();
  }
  console.get_key();
}

}  // namespace

bool save_history(Context& ctx, int n) {
  Console& console = ctx.console;
  const std::string& name = ctx.deck_files.history;
  console.printf(sjis(kUpdating), name.c_str());

  std::string reason;
  {
    RecordFile text_file = RecordFile::open(ctx, ctx.work_files.text, kTextRecordSize, 'r');
    RecordFile header_file = RecordFile::open(ctx, ctx.work_files.header, kHeaderRecordSize, 'r');
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(n > 0 ? n : 0) * 64);
    ProgressMarks marks(console, n, kProgressSteps);
    for (int i = 0; i < n; ++i) {
      TextRecord text;
      HeaderRecord header;
      text_file.read_record(static_cast<std::uint32_t>(i), text);
      header_file.read_record(static_cast<std::uint32_t>(i), header);
      bytes += format_history_line(header, text);
      marks.after(i);
    }
    reason = write_file_atomically(resolve_fixed_name(ctx.current_dir, name), bytes);
  }

  if (!reason.empty()) {
    report_failure(console, name, reason);
    return false;
  }
  delete_work_file(ctx, ctx.work_files.text);
  delete_work_file(ctx, ctx.work_files.header);
  return true;
}

}  // namespace vantro
