#pragma once
// ALSA's functions, from the library loaded with dlopen(3) the first time a tone or a word is
// to be heard: a run that makes no sound, as most machine types do not, never loads it.

#include <alsa/asoundlib.h>

#include "platform/host/sound/loaded_library.h"

namespace vantro {

// The functions of ALSA the speaker calls.
#define VANTRO_ALSA_FUNCTIONS(X)           \
  X(snd_lib_error_set_handler)             \
  X(snd_pcm_open)                          \
  X(snd_pcm_set_params)                    \
  X(snd_pcm_close)                         \
  X(snd_pcm_sw_params_malloc)              \
  X(snd_pcm_sw_params_current)             \
  X(snd_pcm_sw_params_set_start_threshold) \
  X(snd_pcm_sw_params)                     \
  X(snd_pcm_sw_params_free)                \
  X(snd_pcm_prepare)                       \
  X(snd_pcm_writei)                        \
  X(snd_pcm_recover)                       \
  X(snd_pcm_drop)

struct AlsaLibrary {
  VANTRO_ALSA_FUNCTIONS(VANTRO_LIBRARY_SLOT)
};

// The library's functions, loaded once and kept to the end of the process; null when it cannot
// be loaded, which is a machine with no sound device.
const AlsaLibrary* alsa_library();

}  // namespace vantro
