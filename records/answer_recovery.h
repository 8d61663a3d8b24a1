#pragma once
// Bringing back at a load what sessions that never reached their save left in the review log.

#include <cstdint>
#include <string>
#include <vector>

#include "records/records.h"
#include "records/review_log_reading.h"

namespace vantro {

struct Recovery {
  int brought_back = 0;   // cards given the history the log holds for them
  int changed_since = 0;  // cards whose history file line another program has changed since:
                          // left as they are
};

CardHistory history_of(const HeaderRecord& header);

// Applies the open sessions' changes to `headers` (indexed by card number), where
// `ids[card number]` is the card's identity. A card takes the history its last change gave it
// only while its line is still what its first change found; a line that already holds the
// last change (a save whose mark did not reach the log) is left as it is.
Recovery recover_answers(const std::vector<OpenSession>& sessions,
                         const std::vector<std::uint32_t>& ids, std::vector<HeaderRecord>& headers);

}  // namespace vantro
