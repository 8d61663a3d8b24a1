/*
 * Writes a deck's statistics as text for a terminal, its bars and calendar in coloured cells or in
 * plain ASCII characters. stats_text() appends the sections to one string in their order on the
 * screen. Card texts are measured in terminal columns with display_width(), not in bytes, so that
 * Japanese lines up; card_lines() and fitted() share this work. use_colour() judges from the
 * values handed to it whether colour suits the output, and stats_text() takes such a choice as a
 * flag. The functions that name groups, spans, days and months serve the SVG picture too, so a
 * change of wording shows in both.
 */
#include "deck_tool/stats/stats_text.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "deck_tool/model/item_text.h"
#include "platform/text_width.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

// A full bar and its number fit in kScreenWidth with the labels used here.
constexpr int kBarWidth = 50;
constexpr int kScreenWidth = 80;
constexpr int kLeastJapanese = 10;
constexpr int kReviewColour = 68;
constexpr std::string_view kReset = "\x1b[0m";
// Level 1 (unskilled) red to level 6 (mastered) green; the calendar's shades of green.
constexpr int kLevelColours[6] = {160, 208, 178, 148, 70, 28};
// Numbers in the terminal's palette of 256 colours, indexed by shade_of() like the characters
// below.
constexpr int kShadeColours[5] = {237, 22, 28, 34, 76};
constexpr char kShadeChars[5] = {'.', '-', '+', '*', '#'};
// Sunday is index 0, which both the rows of calendar() and the sum in study_day_name() rely on.
constexpr std::string_view kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The escape sequence sets the background, so a coloured cell is a space; kReset must follow it,
// or the colour runs on.
std::string background(int colour) { return "\x1b[48;5;" + std::to_string(colour) + "m"; }

std::string plural(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A bar a row, each label in a column of its own, the longest bar kBarWidth wide.
struct Bar {
  std::string label;
  int count = 0;
  int colour = 0;
  std::string value;  // what the bar stands for, when it is no count
};

// Bars are scaled to the largest count in the chart, so lengths can't be compared between charts.
void bar_chart(std::string& out, std::string_view title, const std::vector<Bar>& bars,
               bool colour) {
  out += std::string(title) + "\n";
  // Starting at 1 avoids a division by zero when no bar has a count.
  int most = 1;
  std::size_t label_width = 0;
  for (const Bar& bar : bars) {
    most = std::max(most, bar.count);
    // Bytes stand for columns here, which holds because the labels are plain ASCII.
    label_width = std::max(label_width, bar.label.size());
  }
  // Lengths are rounded to the nearest cell: with 8 as the largest count, 3 gives (150 + 4) / 8 =
  // 19 cells of 50.
  for (const Bar& bar : bars) {
    // Any card at all shows as one cell at least.
    const int width = bar.count == 0 ? 0 : std::max(1, (bar.count * kBarWidth + most / 2) / most);
    out += "  " + bar.label + std::string(label_width - bar.label.size() + 2, ' ');
    if (colour && width > 0) {
      out += background(bar.colour) + std::string(width, ' ') + std::string(kReset);
    } else {
      out += std::string(width, '#');
    }
    // Fills the row up to the full bar width and a gap of two, so the numbers stand in one column.
    out += std::string(kBarWidth - width + 2, ' ');
    char number[24];
    if (bar.value.empty()) {
      std::snprintf(number, sizeof number, "%4d\n", bar.count);
    } else {
      std::snprintf(number, sizeof number, "%5s\n", bar.value.c_str());
    }
    out += number;
  }
}

void level_bars(std::string& out, const DeckStats& stats, bool colour) {
  std::vector<Bar> bars;
  bars.reserve(6);
  for (int level = 0; level < 6; ++level) {
    bars.push_back({std::to_string(level + 1), stats.levels[level], kLevelColours[level], {}});
  }
  bar_chart(out, "Cards per level (1 unskilled .. 6 mastered)", bars, colour);
}

void review_bars(std::string& out, const DeckStats& stats, bool colour) {
  std::vector<Bar> bars;
  bars.reserve(kReviewGroupCount);
  for (std::size_t g = 0; g < kReviewGroupCount; ++g) {
    bars.push_back({review_group_name(kReviewGroups[g]), stats.reviews[g], kReviewColour, {}});
  }
  bar_chart(out, "Cards by their number of reviews", bars, colour);
}

void unseen_counts(std::string& out, const DeckStats& stats) {
  out += "Cards unseen\n";
  std::vector<std::pair<std::string, int>> rows;
  rows.reserve(std::size(kUnseenDays) + 1);
  for (std::size_t u = 0; u < std::size(kUnseenDays); ++u) {
    rows.emplace_back("for " + std::string(unseen_span_name(u)) + " or more", stats.unseen[u]);
  }
  rows.emplace_back("never reviewed", stats.never_reviewed);
  for (const auto& [label, count] : rows) {
    char line[64];
    // The label is padded to 22 columns and the count set to the right in 5, so the counts line
    // up.
    std::snprintf(line, sizeof line, "  %-22s%5d\n", label.c_str(), count);
    out += line;
  }
}

// Either way a cell is one column wide on the screen, though with colour it takes many bytes.
std::string cell(int shade, bool colour) {
  if (colour) return background(kShadeColours[shade]) + " " + std::string(kReset);
  return std::string(1, kShadeChars[shade]);
}

// The grid is written row by row, a weekday a line and a week a column, while per_day runs day by
// day; so each row picks every seventh entry.
void calendar(std::string& out, const DeckStats& stats, bool colour) {
  const std::int64_t first = day_number(stats.first_day);
  const std::int64_t last = day_number(stats.last_day);
  out +=
      std::string(stats.answers ? "Answers per day, " : "Cards by the day of their last review, ") +
      iso_date(stats.first_day) + " to " + iso_date(stats.last_day) + "\n";
  if (stats.calendar_before_today) {
    out += "  (no review in the last year: the calendar shows the year to the last review)\n";
  }
  // The month names stand above the week that holds the month's first day.
  std::string months(kCalendarWeeks + 3, ' ');
  int free_from = 0;
  for (int week = 0; week < kCalendarWeeks; ++week) {
    for (int d = 0; d < 7; ++d) {
      const CivilDate date = civil_date(first + std::int64_t{week} * 7 + d);
      if (date.day == 1 && week >= free_from) {
        // Exactly three columns are replaced, so month_name() must return three letters, or later
        // names shift away from their weeks.
        months.replace(static_cast<std::size_t>(week), 3, month_name(date.month));
        // First days of months are at least four weeks apart, which leaves a space between two
        // names.
        free_from = week + 4;
      }
    }
  }
  while (!months.empty() && months.back() == ' ') months.pop_back();
  // The seven spaces match the lead of the rows below: two spaces, three letters and two spaces.
  out += "       " + months + "\n";
  for (int d = 0; d < 7; ++d) {
    out += "  " + std::string(kWeekdays[d]) + "  ";
    for (int week = 0; week < kCalendarWeeks; ++week) {
      const std::int64_t day = week * 7 + d;
      // Ends this row only. Weekdays after that of last_day are one cell shorter, as their last
      // day has not come yet.
      if (first + day > last) break;
      out +=
          cell(shade_of(stats.per_day[static_cast<std::size_t>(day)], stats.busiest_day), colour);
    }
    out += "\n";
  }
  out += "       less ";
  for (int shade = 0; shade < 5; ++shade) out += cell(shade, colour);
  out += " more   (the busiest day: " +
         (stats.answers ? plural(stats.busiest_day, "answer", "answers")
                        : plural(stats.busiest_day, "card", "cards")) +
         ")\n";
}

void kept_share(std::string& out, const AnswerStats& answers) {
  out +=
      "Answers that kept or raised the level, the last " + std::to_string(kRecentDays) + " days: ";
  // Without recent answers there is no share, and the division below would be by zero.
  if (answers.recent == 0) {
    out += "none given\n";
    return;
  }
  // Adding half the divisor rounds to the nearest percent: 5 of 8 gives (500 + 4) / 8 = 63.
  out += std::to_string((answers.recent_kept * 100 + answers.recent / 2) / answers.recent) + "% (" +
         std::to_string(answers.recent_kept) + " of " + std::to_string(answers.recent) + ")\n";
}

// Reads stats.answers without a test; stats_text() calls it only when there is a review log.
void study_time_bars(std::string& out, const DeckStats& stats, bool colour) {
  std::vector<Bar> bars;
  bars.reserve(kStudyDays);
  const std::int64_t today = day_number(stats.today);
  // Today is the last bar: d = 13 gives today - 13 + 13, and d = 0 the day 13 days before.
  for (int d = 0; d < kStudyDays; ++d) {
    const CivilDate date = civil_date(today - (kStudyDays - 1) + d);
    const int seconds = stats.answers->seconds[static_cast<std::size_t>(d)];
    bars.push_back({study_day_name(date), seconds, kReviewColour, study_time_name(seconds)});
  }
  bar_chart(
      out,
      "Time studied per day, the last " + std::to_string(kStudyDays) + " days (minutes:seconds)",
      bars, colour);
}

// Appends a line without the spaces that padding left at its end.
void add_line(std::string& out, std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  out += text;
  out += '\n';
}

// Text in `width` columns: padded with spaces, or cut, with "..." where it was cut.
std::string fitted(std::string_view text, int width) {
  int shown = display_width(text);
  if (shown <= width)
    return std::string(text) + std::string(static_cast<std::size_t>(width - shown), ' ');
  constexpr std::string_view kCut = "...";
  // Room for the text beside the dots, which is none when the width is 3 or less.
  const int room = std::max(0, width - static_cast<int>(kCut.size()));
  std::string out;
  shown = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Steps by whole UTF-8 characters, as a cut between the bytes of one would leave broken text.
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view character = text.substr(at, length);
    const int columns = display_width(character);
    // A wide character may not fit the last column. Five characters of two columns in a width of 8
    // leave room for 5: two are kept, the dots make 7, and one space fills up.
    if (shown + columns > room) break;
    out += character;
    shown += columns;
    at += length;
  }
  // In a width below 3 only as many dots as fit are written.
  out += kCut.substr(0, static_cast<std::size_t>(std::min<int>(width, kCut.size())));
  shown += std::min<int>(width, kCut.size());
  return out + std::string(static_cast<std::size_t>(std::max(0, width - shown)), ' ');
}

// Cards a line each: what leads the line, then the English and the Japanese in columns as
// wide as they need, both cut when the line would be wider than the screen.
void card_lines(std::string& out, const HistoryReading& deck, const std::vector<std::size_t>& cards,
                const std::vector<std::string>& leads) {
  // Two passes: the first finds the widest text of each column, the second writes the lines.
  // leads[i] belongs to cards[i], so both must have the same length.
  int lead_width = 0;
  int english_width = 0;
  int japanese_width = 0;
  std::vector<std::pair<std::string, std::string>> sides;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const TextRecord& text = deck.texts[cards[i]];
    sides.emplace_back(item_to_display(item_text(text.item3)),
                       item_to_display(item_text(text.item2)));
    lead_width = std::max(lead_width, display_width(leads[i]));
    english_width = std::max(english_width, display_width(sides.back().first));
    japanese_width = std::max(japanese_width, display_width(sides.back().second));
  }
  // The screen less the indent of two, the lead and the two gaps of two. A lead of 15 columns
  // leaves 59.
  const int room = kScreenWidth - 2 - lead_width - 2 - 2;
  // The English, which names the card, keeps its room first; the Japanese keeps a few
  // characters at least.
  if (english_width + japanese_width > room) {
    // With a room of 59, English of 50 and Japanese of 30 columns become 49 and 10, while English
    // of 20 stays whole and Japanese of 60 gets 39.
    english_width = std::min(english_width, room - std::min(japanese_width, kLeastJapanese));
    japanese_width = room - english_width;
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    add_line(out, "  " + fitted(leads[i], lead_width) + "  " +
                      fitted(sides[i].first, english_width) + "  " +
                      fitted(sides[i].second, japanese_width));
  }
}

}  // namespace

bool use_colour(ColourChoice choice, bool is_terminal, const char* term, const char* colorterm,
                const char* no_color) {
  // An explicit choice wins over the terminal and the environment values, even over no_color.
  if (choice != ColourChoice::automatic) return choice == ColourChoice::always;
  // An empty no_color counts as not set.
  if (!is_terminal || (no_color != nullptr && *no_color != '\0')) return false;
  const std::string_view name = term == nullptr ? "" : term;
  if (name.empty() || name == "dumb") return false;
  // The bars use the palette of 256 colours, so a plain "xterm" is enough only together with a
  // colorterm that is not empty.
  return name.find("256color") != std::string_view::npos ||
         name.find("direct") != std::string_view::npos ||
         (colorterm != nullptr && *colorterm != '\0');
}

// {1, 1} gives "1", {3, 4} gives "3-4" and {65, 0} gives "65 or more". The open group is tested
// first, as it would else read "65-0".
std::string review_group_name(const ReviewGroup& group) {
  if (group.most == 0) return std::to_string(group.least) + " or more";
  if (group.most == group.least) return std::to_string(group.least);
  return std::to_string(group.least) + "-" + std::to_string(group.most);
}

// `span` is an index into kUnseenDays and is not checked, so it must be below its size.
std::string_view unseen_span_name(std::size_t span) {
  static constexpr std::string_view kNames[] = {"a week", "a month", "a year"};
  // Stops the build when a span is added without a name. The order must match too, which this
  // can't test.
  static_assert(std::size(kNames) == std::size(kUnseenDays));
  return kNames[span];
}

std::string study_day_name(const CivilDate& date) {
  // Day number 0 is a Thursday, index 4. The second + 7 serves days before it, where % gives a
  // negative rest: day -5 gives -1, then 6, a Saturday.
  const std::int64_t weekday = ((day_number(date) + 4) % 7 + 7) % 7;
  char text[16];
  std::snprintf(text, sizeof text, "%s %02d-%02d", std::string(kWeekdays[weekday]).c_str(),
                date.month, date.day);
  return text;
}

// Minutes are not split into hours: 65 seconds give "1:05" and 3600 give "60:00".
std::string study_time_name(int seconds) {
  char text[24];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string_view month_name(int month) {
  static constexpr std::string_view kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The clamp keeps the index inside the table: 0 gives "Jan" and 13 gives "Dec".
  return kMonths[std::clamp(month, 1, 12) - 1];
}

std::string last_seen(const HeaderRecord& header, const CivilDate& today) {
  // This stamp marks a card without a review, so it must not be turned into a date.
  if (header.date_stamp <= kEarliestDateStamp) return "never reviewed";
  const CivilDate date = local_date(calendar_time_of(header.date_stamp));
  const std::int64_t days = day_number(today) - day_number(date);
  // The difference is in calendar days, not in spans of 24 hours. A review dated after today also
  // reads "today".
  return iso_date(date) + " (" +
         (days <= 0 ? std::string("today")
                    : plural(static_cast<int>(days), "day", "days") + " ago") +
         ")";
}

std::string stats_text(const DeckStats& stats, const HistoryReading& deck,
                       std::string_view deck_name, bool colour) {
  std::string out = std::string(deck_name) + ": " + plural(stats.cards, "card", "cards") + ", " +
                    std::to_string(stats.marked) + " marked, " +
                    std::to_string(stats.never_reviewed) + " never reviewed";
  if (stats.answers) {
    out += ", " + plural(stats.answers->answers, "answer", "answers") + " in its review log";
  }
  out += "\n\n";
  level_bars(out, stats, colour);
  out += "\n";
  review_bars(out, stats, colour);
  out += "\n";
  unseen_counts(out, stats);
  out += "\n";
  calendar(out, stats, colour);
  if (stats.answers) {
    out += "\n";
    kept_share(out, *stats.answers);
    out += "\n";
    study_time_bars(out, stats, colour);
    out += "\nMost often lowered\n";
    if (stats.answers->most_lowered.empty()) out += "  none\n";
    std::vector<std::size_t> cards;
    std::vector<std::string> leads;
    // Cards and their leads are filled side by side, as card_lines() pairs them by index.
    for (const auto& [card, times] : stats.answers->most_lowered) {
      cards.push_back(card);
      leads.push_back(plural(times, "time", "times") + "  level " +
                      std::to_string(deck.headers[card].level));
    }
    card_lines(out, deck, cards, leads);
  }
  out += "\nLongest unseen\n";
  std::vector<std::string> seen;
  int seen_width = 0;
  for (const std::size_t card : stats.longest_unseen) {
    seen.push_back(last_seen(deck.headers[card], stats.today));
    // The widest of these texts is needed before any lead is built, so that the levels after them
    // stand in one column.
    seen_width = std::max(seen_width, display_width(seen.back()));
  }
  std::vector<std::string> leads;
  leads.reserve(seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    leads.push_back(fitted(seen[i], seen_width) + "  level " +
                    std::to_string(deck.headers[stats.longest_unseen[i]].level));
  }
  card_lines(out, deck, stats.longest_unseen, leads);
  out += "\nMarked cards (" + std::to_string(stats.marked) + ")\n";
  if (stats.marked_cards.empty()) out += "  none\n";
  const std::vector<std::size_t> marked(
      stats.marked_cards.begin(),
      stats.marked_cards.begin() +
          static_cast<std::ptrdiff_t>(std::min(stats.marked_cards.size(), kListedCards)));
  // The vector still holds the leads of the longest unseen cards, which would otherwise be printed
  // before the marked ones.
  leads.clear();
  for (const std::size_t card : marked) {
    leads.push_back("level " + std::to_string(deck.headers[card].level));
  }
  card_lines(out, deck, marked, leads);
  // The heading gives the full number of marked cards, and this line accounts for those beyond the
  // first ten.
  if (stats.marked_cards.size() > kListedCards) {
    out += "  ... and " + std::to_string(stats.marked_cards.size() - kListedCards) + " more\n";
  }
  return out;
}

}  // namespace vantro::deck
