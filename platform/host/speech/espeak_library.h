#pragma once
// eSpeak NG's functions, from the library loaded with dlopen(3) the first time speech is wanted:
// a run that never speaks does not load it, nor the thirty libraries it brings (sound servers,
// codecs, X11), which would cost every start several milliseconds.

#include <espeak-ng/espeak_ng.h>

#include <string>

namespace vantro {

struct EspeakLibrary {
  decltype(&espeak_ng_InitializePath) initialize_path = nullptr;
  decltype(&espeak_ng_Initialize) initialize = nullptr;
  decltype(&espeak_ng_InitializeOutput) initialize_output = nullptr;
  decltype(&espeak_ng_GetSampleRate) get_sample_rate = nullptr;
  decltype(&espeak_SetSynthCallback) set_synth_callback = nullptr;
  decltype(&espeak_ng_SetVoiceByName) set_voice_by_name = nullptr;
  decltype(&espeak_ng_Synthesize) synthesize = nullptr;
  decltype(&espeak_ListVoices) list_voices = nullptr;
  decltype(&espeak_ng_PrintStatusCodeMessage) print_status_code_message = nullptr;
  decltype(&espeak_ng_GetStatusCodeMessage) get_status_code_message = nullptr;
  decltype(&espeak_ng_ClearErrorContext) clear_error_context = nullptr;
};

// The library's functions, loaded once and kept to the end of the process; null when it cannot
// be loaded, and `failure` says why.
const EspeakLibrary* espeak_library(std::string& failure);

}  // namespace vantro
