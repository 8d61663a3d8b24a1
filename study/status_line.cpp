#include "study/status_line.h"

#include "console/text.h"
#include "records/date_stamp.h"
#include "records/records.h"
#include "run/context.h"

namespace vantro {

void print_status_line(Context& ctx, int position, int last_position, const HeaderRecord& header) {
  Console& console = ctx.console;
  console.printf(" [No%5d /%5d]", position, last_position);
  console.printf(" [INDEX%5d]", static_cast<int>(header.card_number));
  console.printf(" [TIMES%4d]", static_cast<int>(header.review_count));
  console.printf(" [LEVEL%2d]", static_cast<int>(header.level));
  print_history_stamp_line(ctx, header.date_stamp);
}

void print_history_stamp_line(Context& ctx, std::uint32_t date_stamp) {
  const LocalTime t = ctx.machine.local_time(calendar_time_of(date_stamp));
  // Two-digit years count from the century, so 2026 shows as 26, not 126.
  const int year = t.year % 100;
  if (t.hour > 12) {
    ctx.console.printf(sjis(" [履歴'%2d年%2d月%2d日PM%2d時]\n"), year, t.month, t.day, t.hour - 12);
  } else {
    ctx.console.printf(sjis(" [履歴'%2d年%2d月%2d日AM%2d時]\n"), year, t.month, t.day, t.hour);
  }
}

}  // namespace vantro
