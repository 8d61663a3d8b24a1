#include "deck_tool/stats_text.h"

#include <algorithm>
#include <cstdio>

#include "deck_tool/item_text.h"
#include "records/date_stamp.h"

namespace vantro::deck {

namespace {

constexpr int kBarWidth = 50;
constexpr std::string_view kReset = "\x1b[0m";
// Level 1 (unskilled) red to level 6 (mastered) green; the calendar's shades of green.
constexpr int kLevelColours[6] = {160, 208, 178, 148, 70, 28};
constexpr int kShadeColours[5] = {237, 22, 28, 34, 76};
constexpr char kShadeChars[5] = {'.', '-', '+', '*', '#'};
constexpr std::string_view kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string background(int colour) { return "\x1b[48;5;" + std::to_string(colour) + "m"; }

std::string plural(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string date_text(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

void bars(std::string& out, const DeckStats& stats, bool colour) {
  out += "Cards per level (1 unskilled .. 6 mastered)\n";
  const int most = std::max(1, *std::max_element(stats.levels.begin(), stats.levels.end()));
  for (int level = 0; level < 6; ++level) {
    const int count = stats.levels[level];
    // Any card at all shows as one cell at least.
    const int width = count == 0 ? 0 : std::max(1, (count * kBarWidth + most / 2) / most);
    char label[16];
    std::snprintf(label, sizeof label, "  %d  ", level + 1);
    out += label;
    if (colour && width > 0) {
      out += background(kLevelColours[level]) + std::string(width, ' ') + std::string(kReset);
    } else {
      out += std::string(width, '#');
    }
    out += std::string(kBarWidth - width + 2, ' ');
    char number[16];
    std::snprintf(number, sizeof number, "%4d\n", count);
    out += number;
  }
}

std::string cell(int shade, bool colour) {
  if (colour) return background(kShadeColours[shade]) + " " + std::string(kReset);
  return std::string(1, kShadeChars[shade]);
}

void calendar(std::string& out, const DeckStats& stats, bool colour) {
  const std::int64_t first = day_number(stats.first_day);
  const std::int64_t last = day_number(stats.last_day);
  out += "Cards by the day of their last review, " + date_text(stats.first_day) + " to " +
         date_text(stats.last_day) + "\n";
  if (stats.calendar_before_today) {
    out += "  (no card was reviewed in the last year: this is the year up to the latest review)\n";
  }
  // The month names stand above the week that holds the month's first day.
  std::string months(kCalendarWeeks + 3, ' ');
  int free_from = 0;
  for (int week = 0; week < kCalendarWeeks; ++week) {
    for (int d = 0; d < 7; ++d) {
      const CivilDate date = civil_date(first + std::int64_t{week} * 7 + d);
      if (date.day == 1 && week >= free_from) {
        months.replace(static_cast<std::size_t>(week), 3, month_name(date.month));
        free_from = week + 4;
      }
    }
  }
  while (!months.empty() && months.back() == ' ') months.pop_back();
  out += "       " + months + "\n";
  for (int d = 0; d < 7; ++d) {
    out += "  " + std::string(kWeekdays[d]) + "  ";
    for (int week = 0; week < kCalendarWeeks; ++week) {
      const std::int64_t day = week * 7 + d;
      if (first + day > last) break;
      out +=
          cell(shade_of(stats.per_day[static_cast<std::size_t>(day)], stats.busiest_day), colour);
    }
    out += "\n";
  }
  out += "       less ";
  for (int shade = 0; shade < 5; ++shade) out += cell(shade, colour);
  out += " more   (the busiest day: " + plural(stats.busiest_day, "card", "cards") + ")\n";
}

// Display columns of UTF-8 text: two for the wide characters of East Asian scripts.
int display_width(std::string_view text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1   ? lead
                  : length == 2 ? lead & 0x1F
                  : length == 3 ? lead & 0x0F
                                : lead & 0x07;
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    at += length;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6);
    width += wide ? 2 : 1;
  }
  return width;
}

// Appends a line without the spaces that padding left at its end.
void add_line(std::string& out, std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  out += text;
  out += '\n';
}

std::string padded(std::string text, int width) {
  const int shown = display_width(text);
  if (shown < width) text += std::string(static_cast<std::size_t>(width - shown), ' ');
  return text;
}

}  // namespace

bool use_colour(ColourChoice choice, bool is_terminal, const char* term, const char* colorterm,
                const char* no_color) {
  if (choice != ColourChoice::automatic) return choice == ColourChoice::always;
  if (!is_terminal || (no_color != nullptr && *no_color != '\0')) return false;
  const std::string_view name = term == nullptr ? "" : term;
  if (name.empty() || name == "dumb") return false;
  return name.find("256color") != std::string_view::npos ||
         name.find("direct") != std::string_view::npos ||
         (colorterm != nullptr && *colorterm != '\0');
}

std::string_view month_name(int month) {
  static constexpr std::string_view kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return kMonths[std::clamp(month, 1, 12) - 1];
}

std::string card_summary(const HistoryReading& deck, std::size_t card) {
  const TextRecord& text = deck.texts[card];
  return padded(item_to_display(item_text(text.item3)), 16) + "  " +
         item_to_display(item_text(text.item2));
}

std::string last_seen(const HeaderRecord& header, const CivilDate& today) {
  if (header.date_stamp <= kEarliestDateStamp) return "never reviewed";
  const CivilDate date = local_date(calendar_time_of(header.date_stamp));
  const std::int64_t days = day_number(today) - day_number(date);
  return date_text(date) + " (" +
         (days <= 0 ? std::string("today")
                    : plural(static_cast<int>(days), "day", "days") + " ago") +
         ")";
}

std::string stats_text(const DeckStats& stats, const HistoryReading& deck,
                       std::string_view deck_name, bool colour) {
  std::string out = std::string(deck_name) + ": " + plural(stats.cards, "card", "cards") + ", " +
                    std::to_string(stats.marked) + " marked, " +
                    std::to_string(stats.never_reviewed) + " never reviewed\n\n";
  bars(out, stats, colour);
  out += "\n";
  calendar(out, stats, colour);
  out += "\nLongest unseen\n";
  for (const std::size_t card : stats.longest_unseen) {
    const HeaderRecord& header = deck.headers[card];
    add_line(out, "  " + padded(last_seen(header, stats.today), 27) + "level " +
                      std::to_string(header.level) + "  " + card_summary(deck, card));
  }
  out += "\nMarked cards (" + std::to_string(stats.marked) + ")\n";
  if (stats.marked_cards.empty()) out += "  none\n";
  for (std::size_t i = 0; i < stats.marked_cards.size() && i < kListedCards; ++i) {
    const std::size_t card = stats.marked_cards[i];
    out += "  level " + std::to_string(deck.headers[card].level) + "  " + card_summary(deck, card) +
           "\n";
  }
  if (stats.marked_cards.size() > kListedCards) {
    out += "  ... and " + std::to_string(stats.marked_cards.size() - kListedCards) + " more\n";
  }
  return out;
}

}  // namespace vantro::deck
