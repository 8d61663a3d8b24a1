#include "cards/history_load.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cards/confirm_prompt.h"
#include "cards/history_line.h"
#include "cards/missing_file_listing.h"
#include "cards/read_line.h"
#include "cards/record_file.h"
#include "console/text.h"
#include "platform/files.h"
#include "startup/context.h"

namespace vantro {

namespace {

constexpr std::string_view kReading =
    "    【  データファイル %s を読み込んで作業ファイルを生成中です。 】\n";
constexpr std::string_view kPleaseWait =
    "                      <<<< 　しばらくお待ち下さい  >>>>\n";
constexpr std::string_view kProgressMark = "→";

// Refusals name the file and the line, so the user can put the line right in an editor.
constexpr std::string_view kMalformedLine =
    "    【  データファイル %s の %d 行目は、カードの形になっていません。 】\n";
constexpr std::string_view kMalformedHint =
    "        M[ ]T[ ]L[ ]D[ ][第１項目][第２項目][第３項目] の形で書いて下さい。\n";
constexpr std::string_view kTooManyCards =
    "    【  データファイル %s は %d 行目で %d 枚を超えています。 】\n";
constexpr std::string_view kTooManyHint =
    "        １つのデータファイルに登録できるカードは %d 枚までです。\n";
constexpr std::string_view kNotLoaded =
    "        このファイルは読み込まずに、データファイルの選択に戻ります。\n";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void refuse(Context& ctx) {
  ctx.console.print(sjis(kNotLoaded));
  ctx.console.print(sjis(kConfirmPrompt));
  ctx.console.print("\n");
  ctx.console.get_key();
}

}  // namespace

int load_history(Context& ctx) {
  Console& console = ctx.console;
  ctx.level_counts.fill(0);
  console.clear_screen();
  console.print_banner();

  const std::string& name = ctx.deck_files.history;
  const std::filesystem::path history = resolve_fixed_name(ctx.current_dir, name);
  std::error_code ec;
  if (!std::filesystem::exists(history, ec)) {
    show_missing_file_listing(ctx);
    return 0;
  }

  console.printf(sjis(kReading), name.c_str());
  console.print(sjis(kPleaseWait));

  delete_work_file(ctx, ctx.work_files.text);
  delete_work_file(ctx, ctx.work_files.header);
  RecordFile text_file = RecordFile::open(ctx, ctx.work_files.text, kTextRecordSize, 'c');
  RecordFile header_file = RecordFile::open(ctx, ctx.work_files.header, kHeaderRecordSize, 'c');

  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(history.c_str(), "rb"));
  if (!in) return 0;

  int n = 0;
  int line_number = 0;
  std::string line;
  while (read_whole_line(in.get(), line)) {
    ++line_number;
    const ParsedLine parsed = parse_history_line(line);
    if (parsed.kind == LineKind::blank) continue;
    if (parsed.kind == LineKind::malformed || n >= kMaxCards) {
      // Loading part of the file would let the next save drop the rest of it.
      ctx.level_counts.fill(0);
      console.print("\n");
      if (parsed.kind == LineKind::malformed) {
        console.printf(sjis(kMalformedLine), name.c_str(), line_number);
        console.print(sjis(kMalformedHint));
      } else {
        console.printf(sjis(kTooManyCards), name.c_str(), line_number, kMaxCards);
        console.printf(sjis(kTooManyHint), kMaxCards);
      }
      refuse(ctx);
      return 0;
    }
    HeaderRecord header;
    TextRecord text;
    fill_records(parsed.fields, static_cast<std::uint16_t>(n), header, text);
    ++ctx.level_counts[header.level - 1U];
    text_file.write_record(static_cast<std::uint32_t>(n), text);
    header_file.write_record(static_cast<std::uint32_t>(n), header);
    if (n % 4 == 0) console.print(sjis(kProgressMark));
    ++n;
  }
  return n;
}

}  // namespace vantro
