#include "cards/missing_file_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "card_format/history_line.h"
#include "cards/confirm_prompt.h"
#include "console/text.h"
#include "platform/cp932.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "run/context.h"

namespace vantro {

namespace {

constexpr std::string_view kNotFound =
    "           【    カレントディレクトリーに %s が見つかりません。   】\n";
constexpr std::string_view kChooseExisting =
    "               <<<  存在するファイルの中から選択してください >>>\n";
constexpr std::string_view kFileCount = "%10d 個のファイル";
constexpr std::string_view kNoFiles = "     履歴ファイル (*.HST) はありません。";

// The same width the old listing had when it was read back 78 bytes a line.
constexpr std::size_t kLineLimit = 78;

bool has_history_extension(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'h' && (ext[2] | 0x20) == 's' &&
         (ext[3] | 0x20) == 't';
}

// File names are UTF-8 on today's disks; the screen shows CP932. Names that do not convert
// are shown as their bytes.
std::string cp932_name(const std::string& name) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return name;
  return utf8_to_cp932(name).value_or(name);
}

// Control characters are dropped, as the line reader of the old listing dropped them: a
// file name may hold an escape sequence, and it must not reach the console.
std::string display_name(const std::string& name) {
  const std::string bytes = cp932_name(name);
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (is_sjis_lead_byte(bytes[i]) && i + 1 < bytes.size()) {
      out += bytes[i];
      out += bytes[++i];
    } else if (static_cast<unsigned char>(bytes[i]) >= 0x20) {
      out += bytes[i];
    }
  }
  return out;
}

std::string with_thousands(unsigned long long value) {
  const std::string digits = std::to_string(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

struct Entry {
  std::string name;
  unsigned long long size = 0;
  std::int64_t modified = 0;
};

}  // namespace

std::vector<std::string> history_file_listing(const std::filesystem::path& directory,
                                              Machine& machine) {
  std::vector<Entry> entries;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!has_history_extension(name)) continue;
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    entries.push_back({name, static_cast<unsigned long long>(st.st_size),
                       static_cast<std::int64_t>(st.st_mtime)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });

  std::vector<std::string> lines;
  for (const Entry& entry : entries) {
    const LocalTime t = machine.local_time(entry.modified);
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d  %02d:%02d", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100);
    std::string name = display_name(entry.name);
    if (name.size() < 20) name.resize(20, ' ');
    char line[160];
    std::snprintf(line, sizeof line, "%s %14s  %s", name.c_str(),
                  with_thousands(entry.size).c_str(), when);
    char clipped[kLineLimit + 1];
    clip_copy(line, kLineLimit, clipped);
    lines.emplace_back(clipped);
  }
  if (entries.empty()) {
    lines.push_back(sjis(kNoFiles));
  } else {
    char footer[64];
    std::snprintf(footer, sizeof footer, sjis(kFileCount).c_str(),
                  static_cast<int>(entries.size()));
    lines.emplace_back(footer);
  }
  return lines;
}

void show_missing_file_listing(Context& ctx) {
  Console& console = ctx.console;
  console.printf(sjis(kNotFound), ctx.deck_files.history.c_str());
  console.print(sjis(kChooseExisting));
  console.wait_seconds(1);
  console.clear_screen();
  for (const std::string& line : history_file_listing(ctx.current_dir, ctx.machine)) {
    console.print(line);
    console.print("\n");
  }
  console.print(sjis(kConfirmPrompt));
  console.print("\n");
  console.get_key();
}

}  // namespace vantro
