#pragma once
// The deck tool's make command: a deck of new cards from a list of English words, or from the
// words of a text, through a dictionary in EDICT's format.

#include <string>
#include <vector>

#include "deck_tool/command/command_line.h"
#include "deck_tool/command/tool_io.h"
#include "deck_tool/make/word_frequency.h"

namespace vantro::deck {

inline constexpr std::string_view kDefaultDictionary = "/usr/share/edict/edict";
// Debian's English-Japanese dictionary of Wiktionary's translations, without the endings of its
// two files (.index, .dict.dz).
inline constexpr std::string_view kDefaultTranslations = "/usr/share/dictd/freedict-eng-jpn";

struct MakeArguments {
  std::string words;  // the list, or "-"
  std::string from_text;
  std::string output;
  std::vector<std::string> skip;  // decks whose words are left out
  std::string dictionary;         // the default one when empty
  std::string default_dictionary{kDefaultDictionary};
  std::string frequency_data;  // the folder of --frequency; the default one, if there, when empty
  std::string default_frequency_data{kDefaultFrequencyData};
  std::string translations;  // of --translations; the default one, if there, when empty
  std::string default_translations{kDefaultTranslations};
  bool reading = false;  // the note is the reading, not the part of speech
  bool force = false;
};

// What is wrong with the command line; empty when nothing.
std::string make_usage_problem(const MakeArguments& a);

// 0 when a deck was written, 1 when there was no dictionary, no word found or no deck written.
int run_make(const MakeArguments& a, const ToolEnvironment& env, ToolIo& io);

}  // namespace vantro::deck
