// Reads arbitrary bytes as a review log, and checks that every line it takes is written back
// as a line that reads as the same event.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "records/review_log_line.h"
#include "records/review_log_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vantro::ReviewLogReading reading = vantro::read_review_log(bytes);
  if (reading.ours && reading.deck.empty()) std::abort();
  for (const vantro::OpenSession& session : reading.open_sessions) {
    if (session.id.empty()) std::abort();
  }

  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) break;
    const std::optional<vantro::LogLine> line = vantro::parse_log_line(bytes.substr(at, end - at));
    at = end + 1;
    if (!line) continue;
    const std::string written = vantro::format_log_line(*line);
    if (written.find('\n') != written.size() - 1) std::abort();
    const std::string bare = written.substr(0, written.size() - 1);
    const std::optional<vantro::LogLine> again = vantro::parse_log_line(bare);
    if (!again || again->kind != line->kind) std::abort();
    if (vantro::format_log_line(*again) != written) std::abort();
  }
  return 0;
}
