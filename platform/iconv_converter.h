#pragma once
// A glibc iconv converter that lives as long as its owner. The program converts CP932 with the
// tables made from iconv (cp932_tables.h) and UTF-16 with this; the table maker and the tests
// that check the tables against the C library use it too.

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantro {

class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~IconvConverter() {
    if (usable()) iconv_close(handle_);
  }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // iconv_open reports failure as (iconv_t)-1.
  bool usable() const {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the library defines its failure value so.
    return handle_ != reinterpret_cast<iconv_t>(-1);
  }

  // The whole of `in` converted, or nothing when any part of it does not convert, a
  // conversion that ends mid-character included.
  std::optional<std::string> convert(std::string_view in) {
    constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    if (!usable()) return std::nullopt;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 8, '\0');
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    if (iconv(handle_, &in_ptr, &in_left, &out_ptr, &out_left) == kFailed) return std::nullopt;
    if (iconv(handle_, nullptr, nullptr, &out_ptr, &out_left) == kFailed) return std::nullopt;
    if (in_left != 0) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
  }

 private:
  iconv_t handle_;
};

}  // namespace vantro
