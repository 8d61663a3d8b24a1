// Loads arbitrary bytes as VANTRO.HST on the sim, with arbitrary keys typed: the load takes
// every card, refuses the file with a message, or warns about the text the format cannot keep
// and waits for RET or ESC; it never writes the history file. A deck it loads is the cards of
// the file's lines, and saved it loads again, without a warning, as the same cards.
//
// Input: one byte k, then k % 4 keys; one byte that selects how the rest makes the file (to
// repeat it, or to reach the card limit); then the file's bytes.

#include "cards/history_load.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "card_format/history_line.h"
#include "card_format/history_rules.h"
#include "card_format/read_line.h"
#include "cards/history_save.h"
#include "console/program_exit.h"
#include "console/text.h"
#include "editions/desktop/desktop_edition.h"
#include "fuzz/fuzz_folder.h"
#include "platform/sim/sim_machine.h"
#include "platform/utf8.h"
#include "records/records.h"
#include "run/card_tables.h"
#include "run/context.h"

namespace {

using vantro::HeaderRecord;
using vantro::TextRecord;

constexpr std::string_view kName = "VANTRO.HST";
// The last line of every refusal.
constexpr std::string_view kNotLoaded =
    "このファイルは読み込まずに、データファイルの選択に戻ります。";

ino_t inode_of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) std::abort();
  return st.st_ino;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) std::abort();
}

// How many fixed cards stand in front of the body: none for most inputs. Selectors from 0xFE
// on fill the file to the card limit, with the first line of the body after 4999 or 5000
// cards, so that it is the last card a file may hold or one too many; but only for one input
// in 64 that asks for it, chosen by the body's bytes. Such a file costs thousands of lines
// where the others cost a few, and the fuzzer keeps many of them: most of their offspring
// must be short again for the campaign to run thousands of inputs a second. The limit on the
// file's size is plain arithmetic, left to the unit tests, as a file of four megabytes would
// cost more still.
int cards_in_front(std::uint8_t selector, std::string_view body) {
  if (selector < 0xFE) return 0;
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  if (hash % 64 != 0) return 0;
  return selector == 0xFE ? vantro::kMaxCards - 1 : vantro::kMaxCards;
}

constexpr std::string_view kFixedCard = "M[2]T[  1]L[1]D[ 8000][a][b][c]\r\n";

// The file the input describes: the body repeated a few times when the selector is from 0xF0
// to 0xFD, the body's first line after `cards` fixed cards when there are any, and else the
// body as it is.
std::string file_of(std::uint8_t selector, int cards, std::string_view body) {
  std::string bytes;
  if (selector >= 0xF0 && selector <= 0xFD) {
    for (unsigned k = 0xEE; k < selector; ++k) bytes += body;
    return bytes;
  }
  if (cards == 0) return std::string(body);
  bytes.reserve(kFixedCard.size() * static_cast<std::size_t>(cards) + body.size());
  for (int k = 0; k < cards; ++k) bytes += kFixedCard;
  const std::size_t end = body.find_first_of("\r\n");
  bytes += body.substr(0, end == std::string_view::npos ? end : end + 1);
  return bytes;
}

// The cards of the file as its lines give them, and what the load must make of them.
struct Expected {
  bool refused = false;     // no deck: the user is told why, or there is nothing to load
  bool told = false;        // the user is told why no deck is loaded
  bool loses_text = false;  // the load asks first
  std::vector<HeaderRecord> headers;
  std::vector<TextRecord> texts;
};

Expected expected_of(std::string_view bytes) {
  Expected expected;
  if (bytes.size() > vantro::kHistoryFileLimit || vantro::is_utf8_text(bytes)) {
    expected.refused = expected.told = true;
    return expected;
  }
  std::string line;
  for (std::size_t at = 0; vantro::read_whole_line(bytes, at, line);) {
    const vantro::ParsedLine parsed = vantro::parse_history_line(line);
    if (parsed.kind == vantro::LineKind::blank) continue;
    const std::size_t n = expected.headers.size();
    if (parsed.kind == vantro::LineKind::malformed || n >= vantro::kMaxCards) {
      expected.refused = expected.told = true;
      return expected;
    }
    expected.loses_text = expected.loses_text || parsed.loses_text;
    vantro::fill_records(parsed.fields, static_cast<std::uint16_t>(n),
                         expected.headers.emplace_back(), expected.texts.emplace_back());
  }
  expected.refused = expected.headers.empty();
  return expected;
}

bool same_text(const TextRecord& a, const TextRecord& b) {
  return vantro::item_text(a.item1) == vantro::item_text(b.item1) &&
         vantro::item_text(a.item2) == vantro::item_text(b.item2) &&
         vantro::item_text(a.item3) == vantro::item_text(b.item3);
}

// The loaded deck's work files hold exactly `expected`'s cards, in registration order.
void check_work_files(vantro::Context& ctx, const Expected& expected) {
  if (!ctx.work || ctx.work->card_count() != static_cast<int>(expected.headers.size())) {
    std::abort();
  }
  std::vector<HeaderRecord> headers;
  std::vector<TextRecord> texts;
  if (!ctx.work->read_headers(headers).ok() || !ctx.work->read_texts(texts).ok()) std::abort();
  if (headers != expected.headers) std::abort();
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (!same_text(texts[k], expected.texts[k])) std::abort();
  }
}

// Nothing is left in the folder but the history file: no work file, no temporary.
void check_only_history_file(const std::filesystem::path& folder) {
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != kName) std::abort();
  }
}

bool has_key(std::string_view keys, char key) { return keys.find(key) != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t key_count = std::min<std::size_t>(data[0] % 4, size - 2);
  const std::string keys(reinterpret_cast<const char*>(data) + 1, key_count);
  const std::uint8_t selector = data[1 + key_count];
  const std::string_view body(reinterpret_cast<const char*>(data) + 2 + key_count,
                              size - 2 - key_count);
  const int cards_before = cards_in_front(selector, body);
  const std::string bytes = file_of(selector, cards_before, body);

  const std::filesystem::path& folder = vantro::fuzz::fuzz_folder("history_load");
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
  const std::filesystem::path history = folder / kName;
  write_file(history, bytes);
  const ino_t inode = inode_of(history);

  vantro::SimOptions options;
  options.idle_limit_seconds = 1;
  vantro::SimMachine sim(options);
  sim.type(keys);
  vantro::Context ctx(sim, vantro::desktop_edition(), folder);
  ctx.deck_files.history = std::string(kName);
  const Expected expected = expected_of(bytes);

  int n = 0;
  bool waiting = false;
  try {
    n = vantro::load_history(ctx);
  } catch (const vantro::SimOutOfInput&) {
    waiting = true;  // at the warning or a refusal, with no key left to answer it
  } catch (const vantro::ProgramExit& exit) {
    // Ctrl-C at the prompt ends the program at once.
    if (exit.status != vantro::kBreakExitStatus || !has_key(keys, '\x03')) std::abort();
    waiting = true;
  }
  if (read_file(history) != bytes || inode_of(history) != inode) std::abort();
  // A refusal says that the file is not loaded; nothing else does.
  const bool told = sim.console_output().find(vantro::sjis(kNotLoaded)) != std::string::npos;
  if (told != expected.told) std::abort();

  const auto cards = static_cast<int>(expected.headers.size());
  if (expected.refused) {
    if (n != 0 || ctx.work) std::abort();
  } else if (!expected.loses_text) {
    // Nothing to ask, so nothing waits and every card is loaded.
    if (waiting || n != cards) std::abort();
  } else if (n == cards) {
    if (!has_key(keys, '\r')) std::abort();
  } else if (n != 0 || ctx.work || (!waiting && !has_key(keys, '\033'))) {
    std::abort();
  }
  if (n == 0) {
    if (ctx.work) std::abort();
    check_only_history_file(folder);
    return 0;
  }
  check_work_files(ctx, expected);
  // A full deck saves and loads again as a short one does; the short ones check that.
  if (cards_before > 0) {
    ctx.work->remove();
    ctx.work.reset();
    return 0;
  }

  // Saved and loaded again, the deck is the same, and the load asks nothing.
  if (vantro::save_history(ctx, n) != vantro::SaveOutcome::saved || ctx.work) std::abort();
  check_only_history_file(folder);
  const std::string saved = read_file(history);
  // Shift-JIS text can happen to be well-formed UTF-8 as well; once the text the first load
  // dropped is gone, the file may be all such text, and the next load refuses it by name.
  if (vantro::is_utf8_text(saved)) return 0;
  const Expected again = expected_of(saved);
  if (again.refused || again.loses_text) std::abort();
  // What the first load could not keep is gone; everything else is as it was.
  if (again.headers != expected.headers) std::abort();
  for (std::size_t k = 0; k < again.texts.size(); ++k) {
    if (!same_text(again.texts[k], expected.texts[k])) std::abort();
  }
  try {
    if (vantro::load_history(ctx) != n) std::abort();
  } catch (const vantro::SimOutOfInput&) {
    std::abort();
  }
  check_work_files(ctx, again);
  ctx.work->remove();
  ctx.work.reset();
  return 0;
}
