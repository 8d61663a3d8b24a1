#pragma once
// Screen texts are written in the source as UTF-8 and used as Shift-JIS (CP932) bytes.

#include <cstdio>
#include <string>
#include <string_view>

namespace vantro {

// A screen text of the program, written in UTF-8.
struct Text {
  std::string_view utf8;
};

// The CP932 bytes of a UTF-8 text, converted once and kept. Throws std::logic_error
// when the text has a character CP932 cannot hold (a bug the text test catches).
const std::string& sjis(std::string_view utf8);
inline const std::string& sjis(const Text& text) { return sjis(text.utf8); }

// printf-style formatting over CP932 bytes: widths count bytes, as the old screens do.
template <typename... Args>
std::string format_text(const char* format, Args... args) {
  // Screen texts fit a row or two: formatted once into the buffer, a second time only when not.
  char buffer[256];
  const int size = std::snprintf(buffer, sizeof buffer, format, args...);
  if (size <= 0) return {};
  if (static_cast<std::size_t>(size) < sizeof buffer) {
    return std::string(buffer, static_cast<std::size_t>(size));
  }
  std::string out(static_cast<std::size_t>(size), '\0');
  std::snprintf(out.data(), out.size() + 1, format, args...);
  return out;
}
template <typename... Args>
std::string format_text(const std::string& format, Args... args) {
  return format_text(format.c_str(), args...);
}

}  // namespace vantro
