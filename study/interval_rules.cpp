#include "study/interval_rules.h"

#include <array>
#include <string>

#include "console/sound_effects.h"
#include "console/text.h"
#include "run/context.h"

namespace vantro {

namespace {

enum class Test { below, above, equal };
enum class Change { add, set };

struct IntervalRule {
  int key;
  Test test;
  std::int32_t bound;
  Change change;
  std::int32_t value;
  IntervalSound sound;
};

// "-" slows down (flipping by key becomes 1 s), "+" speeds up (flipping by key becomes 2 s),
// "*" goes back to flipping by key. The rows of one key are tried in order.
constexpr std::array kRules{
    IntervalRule{'-', Test::below, 9, Change::add, 1, IntervalSound::chime},
    IntervalRule{'+', Test::above, 1, Change::add, -1, IntervalSound::chime},
    IntervalRule{'+', Test::equal, 0, Change::set, 2, IntervalSound::chime},
    IntervalRule{'*', Test::above, 0, Change::set, 0, IntervalSound::fanfare},
};

bool holds(const IntervalRule& rule, std::int32_t interval) {
  switch (rule.test) {
    case Test::below:
      return interval < rule.bound;
    case Test::above:
      return interval > rule.bound;
    case Test::equal:
      return interval == rule.bound;
  }
  return false;
}

bool is_interval_key(int key) {
  for (const IntervalRule& rule : kRules) {
    if (rule.key == key) return true;
  }
  return false;
}

}  // namespace

std::optional<IntervalChange> interval_rule(int key, std::int32_t interval) {
  for (const IntervalRule& rule : kRules) {
    if (rule.key != key || !holds(rule, interval)) continue;
    const std::int32_t changed = rule.change == Change::add ? interval + rule.value : rule.value;
    return IntervalChange{changed, rule.sound};
  }
  return std::nullopt;
}

bool apply_interval_key(Context& ctx, int key) {
  if (!is_interval_key(key)) return false;
  const std::optional<IntervalChange> change = interval_rule(key, ctx.settings.flip_interval);
  if (!change) return true;
  ctx.settings.flip_interval = change->interval;
  show_flip_interval(ctx);
  if (change->sound == IntervalSound::chime) {
    chime(ctx.console);
  } else {
    fanfare(ctx.console);
  }
  return true;
}

void show_flip_interval(Context& ctx) {
  ctx.console.locate(4, 72);
  if (ctx.settings.flip_interval <= 0) {
    static const std::string& kEndless = sjis("∞");  // looked up once: it shows on every card
    ctx.console.print(kEndless);
  } else {
    ctx.console.printf("%2ld", static_cast<long>(ctx.settings.flip_interval));
  }
}

}  // namespace vantro
