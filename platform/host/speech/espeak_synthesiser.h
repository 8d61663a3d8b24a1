#pragma once
// eSpeak NG, the speech synthesiser. The library keeps its state in the process and cannot be
// shut down and loaded again without hanging, so it is loaded once, on first use (which reads
// its data from disk), kept to the end of the process, and used under one lock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantro {

// The voice used when none is named: the English of most textbooks Japanese learners use.
inline constexpr const char* kDefaultVoice = "en-us";

struct Synthesis {
  std::vector<std::int16_t> samples;
  unsigned rate = 0;    // samples a second
  std::string failure;  // why nothing could be made; empty when all went well
};

// The words of `text`, read as plain text (never as SSML or phoneme input), in the voice `voice`;
// stops early with what it has made once `go_on` answers false.
Synthesis synthesise(const std::string& voice, const std::string& text,
                     const std::function<bool()>& go_on);

// Loads the synthesiser and the voice `voice` ahead of the first word; why they cannot speak
// (the data or the voice missing), or empty when they can.
std::string prepare_voice(const std::string& voice);

struct EnglishVoice {
  std::string language;  // what --voice takes: "en-us"
  std::string name;      // "English (America)"
};

// The English voices installed, by language.
std::vector<EnglishVoice> english_voices();

}  // namespace vantro
