#pragma once
// eSpeak NG's functions, from the library loaded with dlopen(3) the first time speech is wanted:
// a run that never speaks does not load it, nor the thirty libraries it brings (sound servers,
// codecs, X11), which would cost every start several milliseconds.

#include <espeak-ng/espeak_ng.h>

#include <string>

#include "platform/host/sound/loaded_library.h"

namespace vantro {

// The functions of eSpeak NG the synthesiser calls.
#define VANTRO_ESPEAK_FUNCTIONS(X)    \
  X(espeak_ng_InitializePath)         \
  X(espeak_ng_Initialize)             \
  X(espeak_ng_InitializeOutput)       \
  X(espeak_ng_GetSampleRate)          \
  X(espeak_SetSynthCallback)          \
  X(espeak_ng_SetVoiceByName)         \
  X(espeak_ng_Synthesize)             \
  X(espeak_ListVoices)                \
  X(espeak_ng_PrintStatusCodeMessage) \
  X(espeak_ng_GetStatusCodeMessage)   \
  X(espeak_ng_ClearErrorContext)

struct EspeakLibrary {
  VANTRO_ESPEAK_FUNCTIONS(VANTRO_LIBRARY_SLOT)
};

// The library's functions, loaded once and kept to the end of the process; null when it cannot
// be loaded, and `failure` says why.
const EspeakLibrary* espeak_library(std::string& failure);

}  // namespace vantro
