#include "study/status_line.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/text.h"
#include "records/date_stamp.h"
#include "records/records.h"
#include "run/context.h"

namespace vantro {

namespace {

// `format` with each "%Nd" (N one digit) replaced by the next of `values`, right-aligned in N
// columns as printf writes it: the line is made on every card, and printf is most of its cost.
// The text lasts until the next call, in memory kept from card to card.
const std::string& with_numbers(std::string_view format, std::initializer_list<int> values) {
  constexpr std::size_t kLongestNumber = 11;  // "-2147483648"
  static std::string out;
  // Room for the format and every number at its longest; cut to what was written at the end.
  out.resize(format.size() + kLongestNumber * values.size());
  char* to = out.data();
  const int* value = values.begin();
  for (std::size_t at = 0; at < format.size(); ++at) {
    const bool number = format[at] == '%' && at + 2 < format.size() && format[at + 2] == 'd' &&
                        format[at + 1] >= '1' && format[at + 1] <= '9' && value != values.end();
    if (!number) {
      *to++ = format[at];
      continue;
    }
    char digits[kLongestNumber];
    char* const end = std::to_chars(digits, digits + sizeof digits, *value++).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const auto width = static_cast<std::size_t>(format[at + 1] - '0');
    // The padding takes the room the number does not: at most 9 - 1 columns of the 11.
    for (std::size_t pad = length; pad < width; ++pad) *to++ = ' ';
    to = std::copy(digits, end, to);
    at += 2;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace

void print_status_line(Context& ctx, int position, int last_position, const HeaderRecord& header) {
  ctx.console.print(
      with_numbers(" [No%5d /%5d] [INDEX%5d] [TIMES%4d] [LEVEL%2d]",
                   {position, last_position, static_cast<int>(header.card_number),
                    static_cast<int>(header.review_count), static_cast<int>(header.level)}));
  print_history_stamp_line(ctx, header.date_stamp);
}

void print_history_stamp_line(Context& ctx, std::uint32_t date_stamp) {
  static const std::string& kMorning = sjis(" [履歴'%2d年%2d月%2d日AM%2d時]\n");
  static const std::string& kAfternoon = sjis(" [履歴'%2d年%2d月%2d日PM%2d時]\n");
  const LocalTime t = ctx.machine.local_time(calendar_time_of(date_stamp));
  // Two-digit years count from the century, so 2026 shows as 26, not 126.
  const int year = t.year % 100;
  const bool afternoon = t.hour > 12;
  ctx.console.print(with_numbers(afternoon ? kAfternoon : kMorning,
                                 {year, t.month, t.day, afternoon ? t.hour - 12 : t.hour}));
}

}  // namespace vantro
