#include "console/text.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/cp932.h"

namespace vantro {

const std::string& sjis(std::string_view utf8) {
  // Memoised: a text converts to the same bytes every time, and node-based maps keep
  // the returned references valid.
  static std::mutex mutex;
  static std::map<std::string, std::string, std::less<>> converted;
  std::lock_guard lock(mutex);
  if (auto found = converted.find(utf8); found != converted.end()) return found->second;
  auto bytes = utf8_to_cp932(utf8);
  if (!bytes) throw std::logic_error("text has no CP932 form: " + std::string(utf8));
  return converted.emplace(std::string(utf8), std::move(*bytes)).first->second;
}

}  // namespace vantro
