#include "card_format/history_rules.h"

#include <string>

#include "card_format/history_line.h"
#include "card_format/read_line.h"
#include "platform/utf8.h"
#include "records/records.h"

namespace vantro {

const HistoryFinding* HistoryReading::refusal() const {
  for (const HistoryFinding& finding : findings) {
    if (finding.refuses()) return &finding;
  }
  return nullptr;
}

HistoryReading read_history(std::string_view bytes, HistoryScan scan) {
  using Kind = HistoryFinding::Kind;
  HistoryReading reading;
  if (is_utf8_text(bytes)) {
    reading.findings.push_back({Kind::utf8, 0});
    return reading;
  }
  const bool every_line = scan == HistoryScan::every_line;
  bool full = false;
  int line_number = 0;
  std::string line;
  for (std::size_t at = 0; read_whole_line(bytes, at, line);) {
    ++line_number;
    const ParsedLine parsed = parse_history_line(line);
    if (parsed.kind == LineKind::blank) continue;
    if (parsed.kind == LineKind::malformed) {
      reading.findings.push_back({Kind::malformed_line, line_number});
      if (!every_line) break;
      continue;
    }
    // Cards past the limit are one problem, named by the first of them.
    if (full) continue;
    const int n = static_cast<int>(reading.headers.size());
    if (n >= kMaxCards) {
      reading.findings.push_back({Kind::too_many_cards, line_number});
      if (!every_line) break;
      full = true;
      continue;
    }
    if (parsed.loses_text) reading.findings.push_back({Kind::loses_text, line_number});
    fill_records(parsed.fields, static_cast<std::uint16_t>(n), reading.headers.emplace_back(),
                 reading.texts.emplace_back());
  }
  return reading;
}

}  // namespace vantro
