#pragma once
// A copy of a deck read for a merge, from its file and its review log: the log beside it, the
// one a sync program keeps under a conflict name beside a conflict copy, or one named.

#include <optional>
#include <string>

#include "deck_tool/command/tool_io.h"
#include "deck_tool/merge/merge_copy.h"
#include "platform/file_system.h"

namespace vantro::deck {

struct CopyFiles {
  std::string deck;
  std::string log;   // empty: looked for
  std::string name;  // as the report shows it
};

// The copy read, or nothing when it cannot be (the reason told): its deck is none the drill
// programs load, or a file where its log should be cannot be read or is no log of ours.
std::optional<DeckCopy> read_deck_copy(FileSystem& files, const CopyFiles& copy, ToolIo& io);

// The log a merge takes for the deck at `deck`: beside it, or the one conflict copy of the log
// of the file the deck is a conflict copy of, by the same program; empty when there is none.
// `problem` tells when there are several.
std::string log_of_copy(const std::string& deck, std::string& problem);

}  // namespace vantro::deck
