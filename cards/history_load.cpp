#include "cards/history_load.h"

#include <string>
#include <string_view>
#include <vector>

#include "cards/failure_report.h"
#include "cards/history_line.h"
#include "cards/missing_file_listing.h"
#include "cards/read_line.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "records/work_files.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kReading =
    "    【  データファイル %s を読み込んで作業ファイルを生成中です。 】\n";
constexpr std::string_view kPleaseWait =
    "                      <<<< 　しばらくお待ち下さい  >>>>\n";
constexpr std::string_view kProgressMark = "→";

// Refusals name the file and the line, so the user can put the line right in an editor.
constexpr std::string_view kMalformedLine =
    "    【  データファイル %s の %d 行目は、カードの形になっていません。 】";
constexpr std::string_view kMalformedHint =
    "        M[ ]T[ ]L[ ]D[ ][第１項目][第２項目][第３項目] の形で書いて下さい。";
constexpr std::string_view kTooManyCards =
    "    【  データファイル %s は %d 行目で %d 枚を超えています。 】";
constexpr std::string_view kTooManyHint =
    "        １つのデータファイルに登録できるカードは %d 枚までです。";
constexpr std::string_view kTooLarge =
    "    【  データファイル %s は大きすぎます（%d Ｋバイトまで）。 】";
constexpr std::string_view kUtf8 = "    【  データファイル %s は UTF-8 で書かれています。 】";
constexpr std::string_view kUtf8Hint =
    "        Shift-JIS (CP932) に変換してから、もう一度選んで下さい。";
constexpr std::string_view kNoRoomOnDrive =
    "        ドライブ %c に %llu Ｋバイトの空き領域が必要です。";
constexpr std::string_view kNoRoomHere =
    "        現行ドライブに %llu Ｋバイトの空き領域が必要です。";
constexpr std::string_view kNotLoaded =
    "        このファイルは読み込まずに、データファイルの選択に戻ります。";

// What the format cannot keep is dropped as it always was, but not behind the user's back.
constexpr std::string_view kLosesText =
    "    【  データファイル %s の %d 行は、一部の文字を保存できません。 】";
constexpr std::string_view kLosesTextWhere =
    "        最初は %d 行目です。項目の長さ（30・40・50バイト）を超えた部分と";
constexpr std::string_view kLosesTextWhat =
    "        ７つ目の ] より後ろの文字は、読み込むと失われます。";
constexpr std::string_view kLosesTextChoice =
    "        ( RET ) このまま読み込む       ( ESC ) データファイルの選択に戻る";

// A deck of 5000 cards is well under a megabyte; a file far larger is no deck.
constexpr std::size_t kHistoryFileLimit = 4 << 20;

// The cards of a history file, ready for the work files.
struct ParsedDeck {
  std::vector<TextRecord> texts;
  std::vector<HeaderRecord> headers;
  int lines_losing_text = 0;
  int first_line_losing_text = 0;
};

void refuse(Context& ctx, std::vector<std::string> lines) {
  lines.push_back(sjis(kNotLoaded));
  report_failure(ctx.console, lines);
}

// Reads every line into records; false when a line makes the file no deck (the user has then
// been told).
bool parse_deck(Context& ctx, std::string_view bytes, ParsedDeck& deck) {
  const std::string& name = ctx.deck_files.history;
  int line_number = 0;
  std::string line;
  for (std::size_t at = 0; read_whole_line(bytes, at, line);) {
    ++line_number;
    const ParsedLine parsed = parse_history_line(line);
    if (parsed.kind == LineKind::blank) continue;
    const int n = static_cast<int>(deck.headers.size());
    // Loading part of the file would let the next save drop the rest of it.
    if (parsed.kind == LineKind::malformed) {
      refuse(ctx,
             {format_text(sjis(kMalformedLine), name.c_str(), line_number), sjis(kMalformedHint)});
      return false;
    }
    if (n >= kMaxCards) {
      refuse(ctx, {format_text(sjis(kTooManyCards), name.c_str(), line_number, kMaxCards),
                   format_text(sjis(kTooManyHint), kMaxCards)});
      return false;
    }
    if (parsed.loses_text && deck.lines_losing_text++ == 0) {
      deck.first_line_losing_text = line_number;
    }
    HeaderRecord& header = deck.headers.emplace_back();
    TextRecord& text = deck.texts.emplace_back();
    fill_records(parsed.fields, static_cast<std::uint16_t>(n), header, text);
    if (n % 4 == 0) {
      ctx.console.print(sjis(kProgressMark));
      ctx.console.present();
    }
  }
  return true;
}

// RET loads the deck as the format keeps it; ESC goes back to the catalogue.
bool accept_lost_text(Context& ctx, const ParsedDeck& deck) {
  Console& console = ctx.console;
  console.print("\n\n");
  console.printf(sjis(kLosesText), ctx.deck_files.history.c_str(), deck.lines_losing_text);
  for (const std::string& line : {format_text(sjis(kLosesTextWhere), deck.first_line_losing_text),
                                  sjis(kLosesTextWhat), sjis(kLosesTextChoice)}) {
    console.print("\n");
    console.print(line);
  }
  for (;;) {
    const int key = console.get_whole_key();
    if (key == key::ret) return true;
    if (key == key::esc) return false;
  }
}

// A name that cannot be made into a fresh work file ends the program, as it always has; the
// message names the file where it really is.
[[noreturn]] void end_cannot_create(Context& ctx, const FileStatus& status) {
  ctx.console.clear_screen();
  end_with_message(ctx.console, cannot_open_message(status.path, status.error), 1);
}

std::string room_line(const Context& ctx, int n) {
  const unsigned long long kilobytes = (WorkFiles::room_needed(n) + 1023) / 1024;
  const int drive = ctx.work_files.drive;
  if (drive == 0) return format_text(sjis(kNoRoomHere), kilobytes);
  return format_text(sjis(kNoRoomOnDrive), 'A' + drive - 1, kilobytes);
}

// The deck into fresh work files, room for all of it reserved first; false when it could not
// be (the user has been told, and no work file is left).
bool make_work_files(Context& ctx, const ParsedDeck& deck) {
  const int n = static_cast<int>(deck.headers.size());
  FileStatus status;
  std::optional<WorkFiles> files =
      WorkFiles::create(ctx.machine.files(), ctx.work_files, ctx.current_dir, n, status);
  if (!files) {
    if (status.step == FileStatus::Step::create) end_cannot_create(ctx, status);
    std::vector<std::string> lines = work_file_failure_lines(status);
    lines.push_back(room_line(ctx, n));
    refuse(ctx, lines);
    return false;
  }
  status = files->write_cards(deck.texts, deck.headers);
  if (!status.ok()) {
    files->remove();
    refuse(ctx, work_file_failure_lines(status));
    return false;
  }
  ctx.work = std::move(files);
  return true;
}

void remove_leftover_work_files(Context& ctx) {
  for (const std::filesystem::path* name :
       {&ctx.work_files.text, &ctx.work_files.header, &ctx.work_files.scratch}) {
    ctx.machine.files().unlink(ctx.current_dir / *name);
  }
}

}  // namespace

int load_history(Context& ctx) {
  Console& console = ctx.console;
  ctx.level_counts.fill(0);
  console.clear_screen();
  console.print_banner();

  const std::string& name = ctx.deck_files.history;
  const DataFile file = read_data_file(
      ctx.machine.files(), resolve_fixed_name(ctx.current_dir, name), kHistoryFileLimit);
  if (file.status == DataFile::Status::missing) {
    show_missing_file_listing(ctx);
    return 0;
  }

  console.printf(sjis(kReading), name.c_str());
  console.print(sjis(kPleaseWait));
  console.present();
  // Whatever the old work files held goes, as it always has, even when nothing is loaded.
  remove_leftover_work_files(ctx);
  switch (file.status) {
    case DataFile::Status::unreadable:
      // As a file that cannot be opened always was: the catalogue comes back.
      return 0;
    case DataFile::Status::too_large:
      refuse(ctx, {format_text(sjis(kTooLarge), name.c_str(),
                               static_cast<int>(kHistoryFileLimit / 1024))});
      return 0;
    case DataFile::Status::ok:
    case DataFile::Status::missing:
      break;
  }
  // Parsed as Shift-JIS, a UTF-8 file's characters would be cut in half by the next save.
  if (is_utf8_text(file.bytes)) {
    refuse(ctx, {format_text(sjis(kUtf8), name.c_str()), sjis(kUtf8Hint)});
    return 0;
  }

  ParsedDeck deck;
  if (!parse_deck(ctx, file.bytes, deck)) return 0;
  if (deck.headers.empty()) return 0;
  if (deck.lines_losing_text > 0 && !accept_lost_text(ctx, deck)) return 0;
  if (!make_work_files(ctx, deck)) return 0;
  for (const HeaderRecord& header : deck.headers) ++ctx.level_counts[header.level - 1U];
  return static_cast<int>(deck.headers.size());
}

}  // namespace vantro
