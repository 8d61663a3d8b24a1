#include "platform/host/speech/espeak_synthesiser.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/host/speech/espeak_library.h"

namespace vantro {
namespace {

// What the library says of `status`, with the file it concerns when it names one.
std::string describe(const EspeakLibrary& library, espeak_ng_STATUS status,
                     espeak_ng_ERROR_CONTEXT context) {
  char* text = nullptr;
  std::size_t size = 0;
  std::string message;
  if (std::FILE* stream = ::open_memstream(&text, &size)) {
    library.espeak_ng_PrintStatusCodeMessage(status, stream, context);
    std::fclose(stream);
    message.assign(text, size);
  }
  std::free(text);
  if (message.empty()) {
    char buffer[256] = {};
    library.espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    message = buffer;
  }
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// Where a synthesis puts its samples, and whether it is to go on.
struct Sink {
  std::vector<std::int16_t>* samples;
  const std::function<bool()>* go_on;
};

int collect(short* wave, int count, espeak_EVENT* events) {
  if (events == nullptr || events->user_data == nullptr) return 0;
  const Sink& sink = *static_cast<Sink*>(events->user_data);
  if (wave != nullptr && count > 0) sink.samples->insert(sink.samples->end(), wave, wave + count);
  return (*sink.go_on)() ? 0 : 1;
}

struct Engine {
  Engine() : library(espeak_library(failure)) {
    if (library == nullptr) return;
    library->espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = library->espeak_ng_Initialize(&context);
    if (status != ENS_OK) {
      failure = "eSpeak NG cannot load its data: " + describe(*library, status, context);
      library->espeak_ng_ClearErrorContext(&context);
      return;
    }
    status = library->espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK) {
      failure = "eSpeak NG cannot make sound: " + describe(*library, status, nullptr);
      return;
    }
    rate = static_cast<unsigned>(std::max(library->espeak_ng_GetSampleRate(), 0));
    library->espeak_SetSynthCallback(collect);
  }

  std::string failure;           // set once, by the load
  const EspeakLibrary* library;  // null when the library could not be loaded
  std::mutex mutex;
  unsigned rate = 0;
  std::string voice;  // the voice set, guarded by `mutex`
};

Engine& engine() {
  static Engine loaded;
  return loaded;
}

// The first language a voice speaks, from the library's list: a priority byte, then the name,
// for each language.
std::string_view first_language(const espeak_VOICE& voice) {
  if (voice.languages == nullptr || voice.languages[0] == 0) return {};
  return voice.languages + 1;
}

bool is_english(std::string_view language) {
  return language == "en" || language.starts_with("en-");
}

// Makes `voice` the voice of the next synthesis; why it cannot be, or empty. Called under the
// engine's lock.
std::string select_voice(Engine& e, const std::string& voice) {
  if (!e.failure.empty()) return e.failure;
  if (voice == e.voice) return "";
  const espeak_ng_STATUS status = e.library->espeak_ng_SetVoiceByName(voice.c_str());
  if (status == ENS_VOICE_NOT_FOUND) return "eSpeak NG has no voice \"" + voice + "\"";
  if (status != ENS_OK) {
    return "eSpeak NG cannot load the voice \"" + voice +
           "\": " + describe(*e.library, status, nullptr);
  }
  e.voice = voice;
  return "";
}

}  // namespace

std::string prepare_voice(const std::string& voice) {
  Engine& e = engine();
  const std::lock_guard lock(e.mutex);
  return select_voice(e, voice);
}

Synthesis synthesise(const std::string& voice, const std::string& text,
                     const std::function<bool()>& go_on) {
  Engine& e = engine();
  Synthesis made;
  const std::lock_guard lock(e.mutex);
  made.failure = select_voice(e, voice);
  if (!made.failure.empty()) return made;
  Sink sink{&made.samples, &go_on};
  // Plain text: without the SSML and phoneme flags, markup and [[ ]] are read as the text they
  // are (and the text given holds neither; see spoken_text).
  const espeak_ng_STATUS status = e.library->espeak_ng_Synthesize(
      text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &sink);
  if (status != ENS_OK && status != ENS_SPEECH_STOPPED) {
    made.failure = "eSpeak NG failed: " + describe(*e.library, status, nullptr);
    made.samples.clear();
    return made;
  }
  made.rate = e.rate;
  return made;
}

std::vector<EnglishVoice> english_voices() {
  Engine& e = engine();
  const std::lock_guard lock(e.mutex);
  std::vector<EnglishVoice> voices;
  if (e.library == nullptr) return voices;
  const espeak_VOICE** listed = e.library->espeak_ListVoices(nullptr);
  for (std::size_t i = 0; listed != nullptr && listed[i] != nullptr; ++i) {
    const std::string_view language = first_language(*listed[i]);
    if (!is_english(language)) continue;
    voices.push_back({std::string(language), listed[i]->name != nullptr ? listed[i]->name : ""});
  }
  std::sort(voices.begin(), voices.end(),
            [](const EnglishVoice& a, const EnglishVoice& b) { return a.language < b.language; });
  return voices;
}

}  // namespace vantro
