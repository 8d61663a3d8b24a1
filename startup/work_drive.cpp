#include "startup/work_drive.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "console/file_name_text.h"
#include "console/shutdown.h"
#include "console/sound_effects.h"
#include "console/text.h"
#include "records/work_lock.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kQuestion[] = {
    "        【  作業用ファイルのドライブを以下の中から選択してください。】 \n",
    "                  (  A  )  Ａドライブ ,     (  E  )  Ｅドライブ \n",
    "                  (  B  )  Ｂドライブ ,     (  F  )  Ｆドライブ \n",
    "                  (  C  )  Ｃドライブ ,     (  G  )  Ｇドライブ \n",
    "                  (  D  )  Ｄドライブ ,     (  H  )  Ｈドライブ \n",
    "                  ( RET )  カレント   ,     ( ESC )  選択を中止します。\n",
};

constexpr std::string_view kNoSuchDrive =
    "     *--------   選択されたドライブ %c は存在しないドライブです。-------*\n";
// The free space is a 64-bit count of K bytes.
constexpr std::string_view kCurrentDriveSpace =
    "      *--------  現行ドライブの空き領域は %lld Ｋバイトです。  -------*\n";
constexpr std::string_view kDriveSpace =
    "      *--------  ドライブ %c の空き領域は %lld Ｋバイトです。  -------*\n";
constexpr std::string_view kTooLittleSpace =
    "\n         <<<   作業ドライブの空き領域は ８０Ｋ以上 必要です！ >>>";

constexpr std::string_view kWorkFilesInUse =
    "作業ファイルは、同時に起動されたもう一つのプログラムが使用中です。\n"
    "  場所: %s\n"
    "そちらを終了してから、もう一度起動して下さい。";

constexpr long long kMinimumKilobytes = 80;
constexpr int kDrives = 8;

void ask(Console& console) {
  console.print_banner();
  for (const std::string_view line : kQuestion) console.print(sjis(line));
}

// The place a drive stands for, or nothing when there is no such drive.
std::optional<std::filesystem::path> directory_of(Context& ctx, int drive) {
  if (drive == 0) return ctx.current_dir;
  return ctx.machine.drive_directory(drive);
}

void set_work_file_names(Context& ctx, int drive, const std::filesystem::path& directory) {
  ctx.work_files.drive = drive;
  ctx.work_files.text = directory / "VANTRO1.$$$";
  ctx.work_files.header = directory / "VANTRO2.$$$";
  ctx.work_files.scratch = directory / "VANTRO3.$$$";
}

// Two copies on one set of work files would save each other's cards over their own decks:
// the second one ends before it touches anything.
void take_work_lock(Context& ctx, const std::filesystem::path& directory) {
  if (WorkLock::take(ctx.machine.files(), directory, ctx.work_lock) != WorkLock::Result::busy) {
    return;
  }
  ctx.console.clear_screen();
  end_with_message(ctx.console,
                   format_text(sjis(kWorkFilesInUse), file_name_text(directory).c_str()), 1);
}

}  // namespace

std::optional<int> work_drive_of_key(int key) {
  if (key == key::ret) return 0;
  if (key >= 'a' && key < 'a' + kDrives) return key - 'a' + 1;
  if (key >= 'A' && key < 'A' + kDrives) return key - 'A' + 1;
  return std::nullopt;
}

void work_drive_screen(Context& ctx) {
  Console& console = ctx.console;
  for (;;) {
    ask(console);
    const int key = console.get_key();
    if (key == key::esc) {
      console.clear_screen();
      shutdown(ctx.console);
    }
    const std::optional<int> drive = work_drive_of_key(key);
    if (!drive) {
      console.clear_screen();
      continue;
    }
    const int letter = 'A' + *drive - 1;

    const std::optional<std::filesystem::path> directory = directory_of(ctx, *drive);
    if (!directory) {
      console.printf(sjis(kNoSuchDrive), letter);
      console.wait_seconds(1);
      console.clear_screen();
      continue;
    }

    // A disk whose space cannot be measured is taken as full rather than risked.
    const std::optional<DiskSpace> space = ctx.machine.disk_free_space(*directory);
    const auto kilobytes = static_cast<long long>((space ? space->free_bytes : 0) / 1024);
    if (*drive == 0) {
      console.printf(sjis(kCurrentDriveSpace), kilobytes);
    } else {
      console.printf(sjis(kDriveSpace), letter, kilobytes);
    }
    if (kilobytes < kMinimumKilobytes) {
      console.print(sjis(kTooLittleSpace));
      chime(ctx.console);
      console.wait_seconds(2);
      console.clear_screen();
      continue;
    }
    console.wait_seconds(1);
    set_work_file_names(ctx, *drive, *directory);
    take_work_lock(ctx, *directory);
    return;
  }
}

}  // namespace vantro
