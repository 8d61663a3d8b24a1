#include "deck_tool/sqlite/unicase_collation.h"

#include <sqlite3.h>
#include <unicode/stringoptions.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace vantro::deck {

namespace {

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int sign(int value) { return (value > 0) - (value < 0); }

// Folding ASCII is lowering its capitals, and most names are ASCII.
int ascii_compare(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a')
                                : static_cast<unsigned char>(c);
  };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int difference = lower(a[i]) - lower(b[i]);
    if (difference != 0) return sign(difference);
  }
  return sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

// UTF-16 of the text, each invalid sequence one U+FFFD; never more units than bytes.
std::vector<UChar> utf16_of(std::string_view text) {
  std::vector<UChar> out(std::max<std::size_t>(text.size(), 1));
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

int unicode_compare(std::string_view a, std::string_view b) {
  const std::vector<UChar> left = utf16_of(a);
  const std::vector<UChar> right = utf16_of(b);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t order = u_strCaseCompare(left.data(), static_cast<int32_t>(left.size()),
                                         right.data(), static_cast<int32_t>(right.size()),
                                         U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status);
  return sign(order);
}

int collate(void*, int size_a, const void* a, int size_b, const void* b) {
  const std::string_view left(static_cast<const char*>(a), static_cast<std::size_t>(size_a));
  const std::string_view right(static_cast<const char*>(b), static_cast<std::size_t>(size_b));
  try {
    return unicase_compare(left, right);
  } catch (const std::bad_alloc&) {
    // SQLite cannot take an exception; without memory to fold, the bytes still give an order.
    return sign(left.compare(right));
  }
}

}  // namespace

int unicase_compare(std::string_view a, std::string_view b) {
  // ICU counts in 32-bit lengths; SQLite's limit on a value keeps texts far below that.
  const auto too_long = [](std::string_view text) { return text.size() > INT32_MAX / 2; };
  if (too_long(a) || too_long(b)) return sign(a.compare(b));
  if (is_ascii(a) && is_ascii(b)) return ascii_compare(a, b);
  return unicode_compare(a, b);
}

int register_unicase_collation(sqlite3* db) {
  return sqlite3_create_collation_v2(db, "unicase", SQLITE_UTF8, nullptr, collate, nullptr);
}

}  // namespace vantro::deck
