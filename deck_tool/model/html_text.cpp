/*
 * Turns HTML into plain text and back by scanning it from left to right, with no tree of elements
 * built. tag_at and reference_text decide whether a tag or a reference starts at a place; the
 * loops step past what is recognised and treat anything else as ordinary characters. Because of
 * this, broken HTML loses no text for want of a closing ">" or ";", except after an unclosed
 * comment, which runs to the end.
 */
#include "deck_tool/model/html_text.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "deck_tool/model/ascii_text.h"
#include "platform/utf8.h"

namespace vantro::deck {

namespace {

struct NamedReference {
  std::string_view name;
  std::string_view text;
};

// The references HTML editors write into notes; a non-breaking space becomes a plain one, which
// a deck line can hold.
constexpr NamedReference kNamedReferences[] = {
    {"amp", "&"},         {"lt", "<"},         {"gt", ">"},          {"quot", "\""},
    {"apos", "'"},        {"nbsp", " "},       {"ensp", " "},        {"emsp", " "},
    {"thinsp", " "},      {"ndash", "\u2013"}, {"mdash", "\u2014"},  {"hellip", "\u2026"},
    {"lsquo", "\u2018"},  {"rsquo", "\u2019"}, {"ldquo", "\u201C"},  {"rdquo", "\u201D"},
    {"middot", "\u00B7"}, {"times", "\u00D7"}, {"divide", "\u00F7"}, {"deg", "\u00B0"},
    {"plusmn", "\u00B1"}, {"copy", "\u00A9"},  {"reg", "\u00AE"},    {"sect", "\u00A7"},
    {"para", "\u00B6"},   {"yen", "\u00A5"},
};

// Tags whose end is a line break in the text a reader sees.
constexpr std::string_view kBreakingTags[] = {"br", "div", "p", "li", "tr"};

// Tags that show what is no text.
constexpr std::string_view kMediaTags[] = {"img", "audio", "video", "object", "embed", "svg"};

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text of the reference whose name or number lies between "&" and ";", if it is one.
std::optional<std::string> reference_text(std::string_view body) {
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // The digits must be read to the end and name a character: zero, surrogates and values above
    // 0x10FFFF are turned down, and the caller then leaves the reference in the text as written.
    // "#x3042" and "#12354" both give "あ".
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return std::nullopt;
    }
    std::string out;
    // The number of a non-breaking space gives a plain one, as its name does in the table.
    append_utf8(out, value == 0xA0 ? U' ' : static_cast<char32_t>(value));
    return out;
  }
  // Names are compared in their exact case, so "&AMP;" stays as it is.
  for (const NamedReference& named : kNamedReferences) {
    if (named.name == body) return std::string(named.text);
  }
  return std::nullopt;
}

// The lower-case name of the tag that starts at html[0] == '<', and where the tag ends (one past
// its ">"); nothing when no tag starts there.
struct Tag {
  std::string name;
  std::size_t end = 0;
};
std::optional<Tag> tag_at(std::string_view html) {
  if (html.size() < 2) return std::nullopt;
  // Comments are taken first, because they end at "-->" and may hold a ">" before it.
  if (html.substr(0, 4) == "<!--") {
    const std::size_t close = html.find("-->", 4);
    return Tag{"!--", close == std::string_view::npos ? html.size() : close + 3};
  }
  std::size_t at = 1;
  // The slash is left out of the name, so "</div>" and "<div>" are both "div" and either one
  // breaks a line.
  if (html[at] == '/' || html[at] == '!') ++at;
  if (at >= html.size() || !is_ascii_letter(html[at])) return std::nullopt;
  const std::size_t close = html.find('>', at);
  if (close == std::string_view::npos) return std::nullopt;
  Tag tag;
  // The name ends at the first character that is no letter or digit, so "<br/>", "<BR />" and "<br
  // class=x>" all give "br".
  for (; at < close && (is_ascii_letter(html[at]) || (html[at] >= '0' && html[at] <= '9')); ++at) {
    tag.name += ascii_lower(html[at]);
  }
  tag.end = close + 1;
  return tag;
}

bool is_breaking(const Tag& tag) {
  for (const std::string_view name : kBreakingTags) {
    if (tag.name == name) return true;
  }
  return false;
}

// Adds no space at the start or after another, so "<div>a</div><div>b</div>" has one space between
// the letters although two tags break there.
void append_space(std::string& out) {
  if (!out.empty() && out.back() != ' ') out += ' ';
}

}  // namespace

std::string html_to_text(std::string_view html) {
  std::string out;
  for (std::size_t at = 0; at < html.size();) {
    const char c = html[at];
    if (c == '<') {
      if (const std::optional<Tag> tag = tag_at(html.substr(at))) {
        if (is_breaking(*tag)) append_space(out);
        at += tag->end;
        continue;
      }
    } else if (c == '&') {
      const std::size_t semicolon = html.find(';', at + 1);
      // Looks at most ten characters ahead, enough for "&#x10FFFF;", so that a lone "&" is not
      // joined to a semicolon far on in the text.
      if (semicolon != std::string_view::npos && semicolon - at <= 10) {
        if (const std::optional<std::string> text =
                reference_text(html.substr(at + 1, semicolon - at - 1))) {
          out += *text;
          // Going on after the semicolon keeps decoded text from being decoded again: "&amp;lt;"
          // becomes "&lt;" and not "<".
          at = semicolon + 1;
          continue;
        }
      }
    } else if (c == '\r' || c == '\n' || c == '\t') {
      // HTML folds its own line breaks into the text's spaces.
      append_space(out);
      ++at;
      continue;
    }
    out += c;
    ++at;
  }
  // A break at the end leaves a space in `out`, and references may add more at both ends, so the
  // ends are cut only now. Text of nothing but spaces gives an empty string.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool html_holds_media(std::string_view html) {
  for (std::size_t at = 0; at < html.size();) {
    const std::optional<Tag> tag = html[at] == '<' ? tag_at(html.substr(at)) : std::nullopt;
    if (!tag) {
      ++at;
      continue;
    }
    // Reading the next character is within bounds, since tag_at finds no tag in fewer than two.
    const bool closing = html[at + 1] == '/';
    for (const std::string_view name : kMediaTags) {
      if (!closing && tag->name == name) return true;
    }
    // Steps over the whole tag or comment, so an <img> inside a comment does not count as media.
    at += tag->end;
  }
  return false;
}

std::vector<std::string> html_lines(std::string_view html) {
  // There is one part from the start, so empty HTML gives one empty line, and "a<br><br>b" gives
  // three with the middle one empty.
  std::vector<std::string> parts(1);
  for (std::size_t at = 0; at < html.size();) {
    if (html[at] == '<') {
      if (const std::optional<Tag> tag = tag_at(html.substr(at)); tag && tag->name == "br") {
        parts.emplace_back();
        at += tag->end;
        continue;
      }
    }
    parts.back() += html[at++];
  }
  return parts;
}

// Each character is replaced once in a single pass, so the "&" of a reference just written is not
// escaped again.
std::string text_to_html(std::string_view text) {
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

}  // namespace vantro::deck
