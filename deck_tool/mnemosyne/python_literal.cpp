/*
 * Collects quoted strings in one pass from left to right, skipping whatever stands outside quotes.
 * The scan and the escape reader share one position, and one bad literal discards the strings
 * already read.
 */
#include "deck_tool/mnemosyne/python_literal.h"

#include "platform/utf8.h"

namespace vantro::deck {

namespace {

// At most eight digits come in, so the value fits 32 bits without overflow.
std::optional<char32_t> hex_value(std::string_view digits) {
  char32_t value = 0;
  for (const char c : digits) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

// The escape after a backslash at `at`, appended to `out`; `at` moves past it.
bool take_escape(std::string_view repr, std::size_t& at, std::string& out) {
  if (at >= repr.size()) return false;
  const char c = repr[at++];
  switch (c) {
    case '\\':
    case '\'':
    case '"':
      out += c;
      return true;
    case 'n':
      out += '\n';
      return true;
    case 't':
      out += '\t';
      return true;
    case 'r':
      out += '\r';
      return true;
    default:
      break;
  }
  // The letter fixes how many digits follow: \x41b gives A, then a plain b.
  const std::size_t digits = c == 'x' ? 2 : c == 'u' ? 4 : c == 'U' ? 8 : 0;
  if (digits == 0 || repr.size() - at < digits) return false;
  const std::optional<char32_t> cp = hex_value(repr.substr(at, digits));
  // Surrogates and values past 0x10FFFF have no valid UTF-8 form.
  if (!cp || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return false;
  append_utf8(out, *cp);
  at += digits;
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> python_strings(std::string_view repr) {
  std::vector<std::string> strings;
  for (std::size_t at = 0; at < repr.size();) {
    const char quote = repr[at++];
    if (quote != '\'' && quote != '"') continue;
    std::string text;
    for (;;) {
      if (at >= repr.size()) return std::nullopt;
      const char c = repr[at++];
      // Only the quote that opened the literal closes it, so "it's" keeps its apostrophe.
      if (c == quote) break;
      if (c != '\\') {
        text += c;
      } else if (!take_escape(repr, at, text)) {
        return std::nullopt;
      }
    }
    strings.push_back(std::move(text));
  }
  // Text without any literal gives an empty list, not nullopt.
  return strings;
}

}  // namespace vantro::deck
