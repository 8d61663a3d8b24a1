/*
 * Draws a deck's statistics as one SVG document and returns it as a string. stats_svg() places the
 * sections from top to bottom: each section function takes the y of its heading and returns the y
 * its content reached, to which the caller adds the next gap. They append their elements to one
 * Picture, which also tracks the width the text needs, so finish() has to come last. Columns of
 * text are set by the estimates of text_width(). The card numbers in the statistics index
 * deck.headers and deck.texts, so both arguments must describe the same deck.
 */
#include "deck_tool/stats/stats_svg.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "deck_tool/model/html_text.h"
#include "deck_tool/model/item_text.h"
#include "deck_tool/stats/stats_text.h"
#include "platform/text_width.h"

namespace vantro::deck {

namespace {

// The calendar fits in this width: its last column ends at 64 + 52 * 14 + 12 = 804.
constexpr int kWidth = 820;
// The size handed to text_width() for ordinary text. Picture::finish() spells the same 13 out in
// the root element, so the two must change together.
constexpr int kTextSize = 13;
constexpr int kMargin = 24;
constexpr int kLineHeight = 20;
// The least x at which bars start; bar_chart() moves them to the right when a label needs more
// room.
constexpr int kBarLeft = 110;
constexpr int kBarMax = 560;
constexpr int kCell = 12;
constexpr int kPitch = 14;
constexpr int kGridLeft = 64;
constexpr std::string_view kLevelColours[6] = {"#d7263d", "#f46036", "#e2b100",
                                               "#9bc53d", "#4caf50", "#1b7f3b"};
constexpr std::string_view kReviewColour = "#4f7cc4";
// Indexed by shade_of(), from 0 for an empty day to 4 for the busiest.
constexpr std::string_view kShadeColours[5] = {"#ebedf0", "#9be9a8", "#40c463", "#30a14e",
                                               "#216e39"};

// Text has to be escaped before it goes into an element, as a bare '<' or '&' in a card or deck
// name would break the XML.
std::string escaped(std::string_view text) { return text_to_html(text); }

// The width of a line of text in a sans-serif font of `size` pixels, estimated a little above
// what common fonts take, so that columns set by it never overlap.
int text_width(std::string_view utf8, int size, bool bold) {
  // The narrow set is searched before the test for capitals, so 'I' takes 0.35 em and not the 0.68
  // of other capitals.
  constexpr std::string_view kNarrow = "fijlrtI.,:;'!|()[] ";
  constexpr std::string_view kBroad = "mwMW@%";
  double em = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // The first byte of a UTF-8 character tells its length. A stray continuation byte counts as
    // one, so the loop moves on whatever the input, and substr() clips a character cut off at the
    // end.
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view character = utf8.substr(at, length);
    at += length;
    if (length > 1) {
      // Characters of two terminal columns, such as kanji, take a full em, other characters beyond
      // ASCII 0.7.
      em += display_width(character) == 2 ? 1.0 : 0.7;
    } else if (kNarrow.find(character[0]) != std::string_view::npos) {
      em += 0.35;
    } else if (kBroad.find(character[0]) != std::string_view::npos) {
      em += 0.9;
    } else if ((lead >= 'A' && lead <= 'Z') || (lead >= '0' && lead <= '9')) {
      em += 0.68;
    } else {
      em += 0.58;
    }
  }
  // The + 1 makes up for the fraction that the cast drops. "Mon" in plain 13 pixel text is 0.9 +
  // 0.58 + 0.58 = 2.06 em or 26.78 pixels, which gives 27.
  return static_cast<int>(em * size * (bold ? 1.08 : 1.0)) + 1;
}

// Collects the elements in the order they are drawn; in SVG a later one covers an earlier one.
class Picture {
 public:
  // Here y is the baseline of the text, while in rect() it is the top edge. `style` is written as
  // it stands, so it must be well-formed attributes.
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
    // Browsers show a title element inside a shape as its tooltip, so a rectangle with one needs a
    // closing tag.
    if (title.empty()) {
      body_ += "/>\n";
    } else {
      body_ += "><title>" + escaped(title) + "</title></rect>\n";
    }
  }
  // The picture is at least kWidth wide, and wider where a line of text needs it.
  void reach(int x) { width_ = std::max(width_, x + kMargin); }
  // The width is known only after the last reach(), so the root element is written here, around
  // the finished body. The white rectangle comes before the body to lie beneath it.
  std::string finish(int height) const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           std::to_string(width_) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
           std::to_string(width_) + " " + std::to_string(height) +
           "\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#24292f\">\n"
           "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
           body_ + "</svg>\n";
  }

 private:
  std::string body_;
  int width_ = kWidth;
};

constexpr std::string_view kHeading = "font-size=\"15\" font-weight=\"bold\"";

struct Bar {
  std::string label;
  int count = 0;
  // A view, not a copy: it must refer to text that outlives the chart, as the colour constants do.
  std::string_view colour;
  std::string value;  // what the bar stands for, when it is no count
};

// Draws a heading and a row of 22 pixels for each bar, and returns the y just below the last row.
// Six bars with the heading at 70 end at 70 + 10 + 6 * 22 = 212.
int bar_chart(Picture& picture, std::string_view title, const std::vector<Bar>& bars, int y) {
  picture.text(kMargin, y, title, kHeading);
  y += 10;
  // Starting at 1 keeps the division below valid when every count is zero.
  int most = 1;
  int label_width = 0;
  for (const Bar& bar : bars) {
    most = std::max(most, bar.count);
    label_width = std::max(label_width, text_width(bar.label, kTextSize, false));
  }
  // The bars share one left edge. "65 or more" is estimated at 71 pixels, so it moves the edge to
  // 24 + 71 + 16 = 111, while "level 1" with 46 leaves it at 110.
  const int left = std::max(kBarLeft, kMargin + label_width + 16);
  for (const Bar& bar : bars) {
    // Scaled to the largest count and rounded to the nearest pixel, but a count above zero stays
    // visible: 1 of 1000 gives (560 + 500) / 1000 = 1, raised to 2.
    const int width = bar.count == 0 ? 0 : std::max(2, (bar.count * kBarMax + most / 2) / most);
    const std::string value = bar.value.empty() ? std::to_string(bar.count) : bar.value;
    picture.text(kMargin, y + 15, bar.label);
    picture.rect(left, y + 3, width, 16, bar.colour, bar.label + ": " + value);
    picture.text(left + width + 8, y + 15, value);
    picture.reach(left + width + 8 + text_width(value, kTextSize, false));
    y += 22;
  }
  return y;
}

int level_bars(Picture& picture, const DeckStats& stats, int y) {
  std::vector<Bar> bars;
  bars.reserve(6);
  for (int level = 0; level < 6; ++level) {
    bars.push_back(
        {"level " + std::to_string(level + 1), stats.levels[level], kLevelColours[level], {}});
  }
  return bar_chart(picture, "Cards per level (1 unskilled .. 6 mastered)", bars, y);
}

int review_bars(Picture& picture, const DeckStats& stats, int y) {
  std::vector<Bar> bars;
  bars.reserve(kReviewGroupCount);
  // Groups without cards keep their row, so the scale of groups looks the same for every deck.
  for (std::size_t g = 0; g < kReviewGroupCount; ++g) {
    bars.push_back({review_group_name(kReviewGroups[g]), stats.reviews[g], kReviewColour, {}});
  }
  return bar_chart(picture, "Cards by their number of reviews", bars, y);
}

// Returns the baseline of the last row, not the y below it as bar_chart() does.
int unseen_counts(Picture& picture, const DeckStats& stats, int y) {
  picture.text(kMargin, y, "Cards unseen", kHeading);
  std::vector<std::pair<std::string, int>> rows;
  rows.reserve(std::size(kUnseenDays) + 1);
  for (std::size_t u = 0; u < std::size(kUnseenDays); ++u) {
    rows.emplace_back("for " + std::string(unseen_span_name(u)) + " or more", stats.unseen[u]);
  }
  rows.emplace_back("never reviewed", stats.never_reviewed);
  int label_width = 0;
  for (const auto& [label, count] : rows) {
    label_width = std::max(label_width, text_width(label, kTextSize, false));
  }
  for (const auto& [label, count] : rows) {
    y += kLineHeight;
    picture.text(kMargin + 8, y, label);
    picture.text(kMargin + 8 + label_width + 16, y, std::to_string(count));
  }
  return y;
}

// The grid has a column per week and a row per weekday, Sunday on top. With a review log the same
// grid counts answers, so the heading, tooltips and legend change their wording together.
int calendar(Picture& picture, const DeckStats& stats, int y) {
  const bool answers = stats.answers.has_value();
  const std::string_view one = answers ? " answer" : " card";
  const std::string_view many = answers ? " answers" : " cards";
  picture.text(
      kMargin, y,
      std::string(answers ? "Answers per day, " : "Cards by the day of their last review, ") +
          iso_date(stats.first_day) + " to " + iso_date(stats.last_day),
      kHeading);
  if (stats.calendar_before_today) {
    y += 18;
    picture.text(kMargin, y,
                 "No review in the last year: the calendar shows the year to the last review.",
                 "font-size=\"11\" fill=\"#57606a\"");
  }
  y += 22;
  const std::int64_t first = day_number(stats.first_day);
  const std::int64_t last = day_number(stats.last_day);
  int free_from = 0;
  for (int week = 0; week < kCalendarWeeks; ++week) {
    for (int d = 0; d < 7; ++d) {
      // The whole last week is searched, so a month that begins there is named even when its first
      // day lies after last_day.
      const CivilDate date = civil_date(first + std::int64_t{week} * 7 + d);
      if (date.day == 1 && week >= free_from) {
        picture.text(kGridLeft + week * kPitch, y, month_name(date.month),
                     "font-size=\"11\" fill=\"#57606a\"");
        // First days of months are at least 28 days apart, which is four columns or 56 pixels,
        // room enough for a short name.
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
      // Days rise within a week, so the rest of this column is past the end too. Only the last
      // week can be cut, as it holds last_day.
      if (first + day > last) break;
      // Week 3, Wednesday (d = 3) is entry 3 * 7 + 3 = 24, counted from first_day.
      const int count = stats.per_day[static_cast<std::size_t>(day)];
      picture.rect(kGridLeft + week * kPitch, y + d * kPitch, kCell, kCell,
                   kShadeColours[shade_of(count, stats.busiest_day)],
                   iso_date(civil_date(first + day)) + ": " + std::to_string(count) +
                       std::string(count == 1 ? one : many));
    }
  }
  y += 7 * kPitch + 16;
  picture.text(kGridLeft, y, "less", "font-size=\"11\" fill=\"#57606a\"");
  // The legend draws the shades with the same cell size and colours as the grid.
  for (int shade = 0; shade < 5; ++shade) {
    picture.rect(kGridLeft + 32 + shade * kPitch, y - 10, kCell, kCell, kShadeColours[shade]);
  }
  picture.text(kGridLeft + 32 + 5 * kPitch + 4, y,
               "more   (the busiest day: " + std::to_string(stats.busiest_day) +
                   std::string(stats.busiest_day == 1 ? one : many) + ")",
               "font-size=\"11\" fill=\"#57606a\"");
  return y + 12;
}

// Reads stats.answers without a test, so it may be called only when the deck has a review log.
int answer_summary(Picture& picture, const HistoryReading& deck, const DeckStats& stats, int y) {
  const AnswerStats& answers = *stats.answers;
  std::string share =
      "Answers that kept or raised the level, the last " + std::to_string(kRecentDays) + " days: ";
  if (answers.recent == 0) {
    share += "none given";
  } else {
    // Rounded to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67. The branch above keeps a
    // zero out of the division.
    share += std::to_string((answers.recent_kept * 100 + answers.recent / 2) / answers.recent) +
             "% (" + std::to_string(answers.recent_kept) + " of " + std::to_string(answers.recent) +
             ")";
  }
  picture.text(kMargin, y, share, kHeading);
  std::vector<Bar> bars;
  const std::int64_t today = day_number(stats.today);
  // The oldest day comes first, as in answers.seconds: d = 0 is 13 days before today, d = 13 is
  // today.
  for (int d = 0; d < kStudyDays; ++d) {
    const int seconds = answers.seconds[static_cast<std::size_t>(d)];
    bars.push_back({study_day_name(civil_date(today - (kStudyDays - 1) + d)), seconds,
                    kReviewColour, study_time_name(seconds)});
  }
  y = bar_chart(
      picture,
      "Time studied per day, the last " + std::to_string(kStudyDays) + " days (minutes:seconds)",
      bars, y + 30);
  y += 30;
  picture.text(kMargin, y, "Most often lowered", kHeading);
  if (answers.most_lowered.empty()) {
    y += kLineHeight;
    picture.text(kMargin + 8, y, "none");
  }
  for (const auto& [card, times] : answers.most_lowered) {
    y += kLineHeight;
    const std::string lead = std::to_string(times) +
                             (times == 1 ? " time, level " : " times, level ") +
                             std::to_string(deck.headers[card].level);
    // Each row sets its own columns from its own texts, so they need not line up from row to row,
    // unlike those of card_list().
    const int english_x = kMargin + 8 + text_width(lead, kTextSize, false) + 16;
    const std::string english = item_to_display(item_text(deck.texts[card].item3));
    const int japanese_x = english_x + text_width(english, kTextSize, true) + 16;
    const std::string japanese = item_to_display(item_text(deck.texts[card].item2));
    picture.text(kMargin + 8, y, lead);
    picture.text(english_x, y, english, "font-weight=\"bold\"");
    picture.text(japanese_x, y, japanese);
    picture.reach(japanese_x + text_width(japanese, kTextSize, false));
  }
  return y;
}

// Draws one of two lists: the longest unseen cards, with a leading column for the last review, or
// the marked ones without it.
int card_list(Picture& picture, const HistoryReading& deck, const DeckStats& stats, int y,
              bool unseen) {
  if (unseen) {
    picture.text(kMargin, y, "Longest unseen", kHeading);
  } else {
    picture.text(kMargin, y, "Marked cards (" + std::to_string(stats.marked) + ")", kHeading);
  }
  y += 4;
  const std::vector<std::size_t>& all = unseen ? stats.longest_unseen : stats.marked_cards;
  // Only the first kListedCards are drawn; marked_cards holds every marked card, so the rest are
  // counted in a line at the end.
  const std::vector<std::size_t> cards(
      all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), kListedCards)));
  if (cards.empty()) {
    y += kLineHeight;
    picture.text(kMargin + 8, y, "none");
  }
  // Each column as wide as its widest text, and a gap.
  constexpr int kGap = 16;
  int seen_width = 0;
  int level_width = 0;
  int english_width = 0;
  for (const std::size_t card : cards) {
    const HeaderRecord& header = deck.headers[card];
    if (unseen) {
      seen_width =
          std::max(seen_width, text_width(last_seen(header, stats.today), kTextSize, false));
    }
    level_width = std::max(level_width,
                           text_width("level " + std::to_string(header.level), kTextSize, false));
    english_width =
        std::max(english_width,
                 text_width(item_to_display(item_text(deck.texts[card].item3)), kTextSize, true));
  }
  // Without the column of last reviews the level moves to the left edge, and the columns after it
  // follow.
  const int level_x = kMargin + 8 + (unseen ? seen_width + kGap : 0);
  const int english_x = level_x + level_width + kGap;
  const int japanese_x = english_x + english_width + kGap;
  for (const std::size_t card : cards) {
    const HeaderRecord& header = deck.headers[card];
    const TextRecord& text = deck.texts[card];
    y += kLineHeight;
    if (unseen) picture.text(kMargin + 8, y, last_seen(header, stats.today));
    picture.text(level_x, y, "level " + std::to_string(header.level));
    picture.text(english_x, y, item_to_display(item_text(text.item3)), "font-weight=\"bold\"");
    const std::string japanese = item_to_display(item_text(text.item2));
    picture.text(japanese_x, y, japanese);
    // The Japanese stands last and is not cut, so it is what may widen the picture.
    picture.reach(japanese_x + text_width(japanese, kTextSize, false));
  }
  if (all.size() > kListedCards) {
    y += kLineHeight;
    picture.text(kMargin + 8, y, "... and " + std::to_string(all.size() - kListedCards) + " more");
  }
  return y;
}

}  // namespace

std::string stats_svg(const DeckStats& stats, const HistoryReading& deck,
                      std::string_view deck_name) {
  Picture picture;
  // The title's baseline is 24 + 12 = 36. The bars per level then start at 36 + 34 = 70 and end at
  // 212, and the next chart's heading stands at 242.
  int y = kMargin + 12;
  std::string title = std::string(deck_name) + ": " + std::to_string(stats.cards) +
                      (stats.cards == 1 ? " card, " : " cards, ") + std::to_string(stats.marked) +
                      " marked, " + std::to_string(stats.never_reviewed) + " never reviewed";
  if (stats.answers) {
    title += ", " + std::to_string(stats.answers->answers) +
             (stats.answers->answers == 1 ? " answer" : " answers") + " in its review log";
  }
  picture.text(kMargin, y, title, "font-size=\"18\" font-weight=\"bold\"");
  y = level_bars(picture, stats, y + 34);
  y = review_bars(picture, stats, y + 30);
  y = unseen_counts(picture, stats, y + 30);
  y = calendar(picture, stats, y + 30);
  // This section is left out when there is no review log, and the lists then move up.
  if (stats.answers) y = answer_summary(picture, deck, stats, y + 30);
  y = card_list(picture, deck, stats, y + 30, true);
  y = card_list(picture, deck, stats, y + 36, false);
  return picture.finish(y + kMargin);
}

}  // namespace vantro::deck
