#include "deck_tool/stats_svg.h"

#include <algorithm>
#include <cstdio>

#include "deck_tool/item_text.h"
#include "deck_tool/stats_text.h"

namespace vantro::deck {

namespace {

constexpr int kWidth = 820;
constexpr int kMargin = 24;
constexpr int kLineHeight = 20;
constexpr int kBarLeft = 110;
constexpr int kBarMax = 560;
constexpr int kCell = 12;
constexpr int kPitch = 14;
constexpr int kGridLeft = 64;
constexpr std::string_view kLevelColours[6] = {"#d7263d", "#f46036", "#e2b100",
                                               "#9bc53d", "#4caf50", "#1b7f3b"};
constexpr std::string_view kShadeColours[5] = {"#ebedf0", "#9be9a8", "#40c463", "#30a14e",
                                               "#216e39"};

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string date_text(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

class Picture {
 public:
  void text(int x, int y, std::string_view content, std::string_view style = "") {
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
    if (!style.empty()) body_ += " " + std::string(style);
    body_ += ">" + escaped(content) + "</text>\n";
  }
  void rect(int x, int y, int width, int height, std::string_view fill,
            std::string_view title = "") {
    body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
             std::string(fill) + "\"";
    if (title.empty()) {
      body_ += "/>\n";
    } else {
      body_ += "><title>" + escaped(title) + "</title></rect>\n";
    }
  }
  std::string finish(int height) const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           std::to_string(kWidth) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
           std::to_string(kWidth) + " " + std::to_string(height) +
           "\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#24292f\">\n"
           "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
           body_ + "</svg>\n";
  }

 private:
  std::string body_;
};

constexpr std::string_view kHeading = "font-size=\"15\" font-weight=\"bold\"";

int bars(Picture& picture, const DeckStats& stats, int y) {
  picture.text(kMargin, y, "Cards per level (1 unskilled .. 6 mastered)", kHeading);
  y += 10;
  const int most = std::max(1, *std::max_element(stats.levels.begin(), stats.levels.end()));
  for (int level = 0; level < 6; ++level) {
    const int count = stats.levels[level];
    const int width = count == 0 ? 0 : std::max(2, (count * kBarMax + most / 2) / most);
    picture.text(kMargin, y + 15, "level " + std::to_string(level + 1));
    picture.rect(kBarLeft, y + 3, width, 16, kLevelColours[level],
                 "level " + std::to_string(level + 1) + ": " + std::to_string(count));
    picture.text(kBarLeft + width + 8, y + 15, std::to_string(count));
    y += 22;
  }
  return y;
}

int calendar(Picture& picture, const DeckStats& stats, int y) {
  picture.text(kMargin, y,
               "Cards by the day of their last review, " + date_text(stats.first_day) + " to " +
                   date_text(stats.last_day),
               kHeading);
  if (stats.calendar_before_today) {
    y += 18;
    picture.text(kMargin, y,
                 "No card was reviewed in the last year: this is the year up to the latest review.",
                 "font-size=\"11\" fill=\"#57606a\"");
  }
  y += 22;
  const std::int64_t first = day_number(stats.first_day);
  const std::int64_t last = day_number(stats.last_day);
  int free_from = 0;
  for (int week = 0; week < kCalendarWeeks; ++week) {
    for (int d = 0; d < 7; ++d) {
      const CivilDate date = civil_date(first + std::int64_t{week} * 7 + d);
      if (date.day == 1 && week >= free_from) {
        picture.text(kGridLeft + week * kPitch, y, month_name(date.month),
                     "font-size=\"11\" fill=\"#57606a\"");
        free_from = week + 3;
      }
    }
  }
  y += 6;
  constexpr std::string_view kWeekdays[7] = {"", "Mon", "", "Wed", "", "Fri", ""};
  for (int d = 0; d < 7; ++d) {
    if (!kWeekdays[d].empty()) {
      picture.text(kMargin, y + d * kPitch + 10, kWeekdays[d], "font-size=\"11\" fill=\"#57606a\"");
    }
  }
  for (int week = 0; week < kCalendarWeeks; ++week) {
    for (int d = 0; d < 7; ++d) {
      const std::int64_t day = week * 7 + d;
      if (first + day > last) break;
      const int count = stats.per_day[static_cast<std::size_t>(day)];
      picture.rect(kGridLeft + week * kPitch, y + d * kPitch, kCell, kCell,
                   kShadeColours[shade_of(count, stats.busiest_day)],
                   date_text(civil_date(first + day)) + ": " + std::to_string(count) +
                       (count == 1 ? " card" : " cards"));
    }
  }
  y += 7 * kPitch + 16;
  picture.text(kGridLeft, y, "less", "font-size=\"11\" fill=\"#57606a\"");
  for (int shade = 0; shade < 5; ++shade) {
    picture.rect(kGridLeft + 32 + shade * kPitch, y - 10, kCell, kCell, kShadeColours[shade]);
  }
  picture.text(kGridLeft + 32 + 5 * kPitch + 4, y,
               "more   (the busiest day: " + std::to_string(stats.busiest_day) +
                   (stats.busiest_day == 1 ? " card)" : " cards)"),
               "font-size=\"11\" fill=\"#57606a\"");
  return y + 12;
}

int card_list(Picture& picture, const HistoryReading& deck, const DeckStats& stats, int y,
              bool unseen) {
  if (unseen) {
    picture.text(kMargin, y, "Longest unseen", kHeading);
  } else {
    picture.text(kMargin, y, "Marked cards (" + std::to_string(stats.marked) + ")", kHeading);
  }
  y += 4;
  const std::vector<std::size_t>& cards = unseen ? stats.longest_unseen : stats.marked_cards;
  if (cards.empty()) {
    y += kLineHeight;
    picture.text(kMargin + 8, y, "none");
  }
  for (std::size_t i = 0; i < cards.size() && i < kListedCards; ++i) {
    const HeaderRecord& header = deck.headers[cards[i]];
    const TextRecord& text = deck.texts[cards[i]];
    y += kLineHeight;
    int x = kMargin + 8;
    if (unseen) {
      picture.text(x, y, last_seen(header, stats.today));
      x += 200;
    }
    picture.text(x, y, "level " + std::to_string(header.level));
    picture.text(x + 60, y, item_to_display(item_text(text.item3)), "font-weight=\"bold\"");
    picture.text(x + 230, y, item_to_display(item_text(text.item2)));
  }
  if (cards.size() > kListedCards) {
    y += kLineHeight;
    picture.text(kMargin + 8, y,
                 "... and " + std::to_string(cards.size() - kListedCards) + " more");
  }
  return y;
}

}  // namespace

std::string stats_svg(const DeckStats& stats, const HistoryReading& deck,
                      std::string_view deck_name) {
  Picture picture;
  int y = kMargin + 12;
  picture.text(kMargin, y,
               std::string(deck_name) + ": " + std::to_string(stats.cards) +
                   (stats.cards == 1 ? " card, " : " cards, ") + std::to_string(stats.marked) +
                   " marked, " + std::to_string(stats.never_reviewed) + " never reviewed",
               "font-size=\"18\" font-weight=\"bold\"");
  y = bars(picture, stats, y + 34);
  y = calendar(picture, stats, y + 30);
  y = card_list(picture, deck, stats, y + 30, true);
  y = card_list(picture, deck, stats, y + 36, false);
  return picture.finish(y + kMargin);
}

}  // namespace vantro::deck
