#include "platform/host/speech/espeak_library.h"

#include "platform/host/sound/loaded_library.h"

namespace vantro {
namespace {

bool resolve_all(LoadedLibrary& l, EspeakLibrary& f) {
  return l.resolve("espeak_ng_InitializePath", f.initialize_path) &&
         l.resolve("espeak_ng_Initialize", f.initialize) &&
         l.resolve("espeak_ng_InitializeOutput", f.initialize_output) &&
         l.resolve("espeak_ng_GetSampleRate", f.get_sample_rate) &&
         l.resolve("espeak_SetSynthCallback", f.set_synth_callback) &&
         l.resolve("espeak_ng_SetVoiceByName", f.set_voice_by_name) &&
         l.resolve("espeak_ng_Synthesize", f.synthesize) &&
         l.resolve("espeak_ListVoices", f.list_voices) &&
         l.resolve("espeak_ng_PrintStatusCodeMessage", f.print_status_code_message) &&
         l.resolve("espeak_ng_GetStatusCodeMessage", f.get_status_code_message) &&
         l.resolve("espeak_ng_ClearErrorContext", f.clear_error_context);
}

}  // namespace

const EspeakLibrary* espeak_library(std::string& failure) {
  static const LoadedFunctions<EspeakLibrary> loaded(VANTRO_ESPEAK_LIBRARY, resolve_all);
  failure.clear();
  if (loaded.get() == nullptr) failure.append("eSpeak NG ").append(loaded.library.failure());
  return loaded.get();
}

}  // namespace vantro
