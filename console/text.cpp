#include "console/text.h"

#include <functional>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/cp932.h"

namespace vantro {

namespace {

// Texts are looked up by their bytes without making a string of them first.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

}  // namespace

const std::string& sjis(std::string_view utf8) {
  // Memoised: a text converts to the same bytes every time, and node-based maps keep the
  // returned references valid. A hashed lookup touches one node where a tree walks a dozen:
  // a screen drawn after a pause finds its texts with few cache misses.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> converted;
  std::lock_guard lock(mutex);
  if (auto found = converted.find(utf8); found != converted.end()) return found->second;
  auto bytes = utf8_to_cp932(utf8);
  if (!bytes) throw std::logic_error("text has no CP932 form: " + std::string(utf8));
  return converted.emplace(std::string(utf8), std::move(*bytes)).first->second;
}

}  // namespace vantro
