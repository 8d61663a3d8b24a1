#include "games/rank_screen.h"

#include "console/console.h"
#include "console/text.h"
#include "games/game_tables.h"
#include "run/context.h"
#include "run/edition.h"

namespace vantro {

namespace {

constexpr std::string_view kNextPage = "+++++++++++ 次を表示します。[RET]を押して下さい。";
constexpr std::string_view kEllipsisLine = "                            :";
constexpr int kReprintKey = 'u';

constexpr int lower_case(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

void print_line(Console& console, std::string_view line) {
  console.print(sjis(line));
  console.print("\n");
}

void print_lines(Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) print_line(console, line);
}

// A to J (either case) as a time limit: A = 10 .. J = 1.
std::optional<int> time_limit_of(int key) {
  const int c = lower_case(key);
  if (c >= 'a' && c <= 'j') return 107 - c;
  return std::nullopt;
}

enum class Outcome { chosen, cancelled, again };

Outcome take(Context& ctx, int key, std::optional<int>& limit) {
  limit = time_limit_of(key);
  if (limit) return Outcome::chosen;
  if (key == key::esc) {
    ctx.console.clear_screen();
    return Outcome::cancelled;
  }
  return Outcome::again;
}

// Two pages of ranks, the rules, and U to show them all again below.
Outcome paged(Context& ctx, const RankScreenTexts& texts, std::optional<int>& limit) {
  Console& console = ctx.console;
  print_line(console, texts.title);
  print_line(console, texts.heading);
  print_lines(console, texts.ranks.first(6));
  print_line(console, kNextPage);
  console.get_key();
  print_lines(console, texts.ranks.subspan(6));
  print_lines(console, texts.after_ranks);
  print_line(console, kNextPage);
  console.get_key();
  print_lines(console, texts.rules);
  print_line(console, texts.prompt);
  const int key = console.get_key();
  if (lower_case(key) == kReprintKey) return Outcome::again;
  // Any other key is put back and read again as the choice.
  console.unget_key(key);
  return take(ctx, console.get_key(), limit);
}

// The palmtop's one page: A, B, a gap, I, J.
Outcome single(Context& ctx, const RankScreenTexts& texts, std::optional<int>& limit) {
  Console& console = ctx.console;
  print_line(console, texts.title);
  print_line(console, texts.heading);
  print_lines(console, texts.ranks.first(2));
  print_line(console, kEllipsisLine);
  print_line(console, kEllipsisLine);
  print_lines(console, texts.ranks.last(2));
  print_lines(console, texts.after_ranks);
  return take(ctx, console.get_key(), limit);
}

}  // namespace

std::optional<int> choose_rank(Context& ctx, const RankScreenTexts& texts) {
  for (;;) {
    std::optional<int> limit;
    const Outcome outcome =
        ctx.edition.games->paged_screens ? paged(ctx, texts, limit) : single(ctx, texts, limit);
    if (outcome != Outcome::again) return limit;
  }
}

}  // namespace vantro
