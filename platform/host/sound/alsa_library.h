#pragma once
// ALSA's functions, from the library loaded with dlopen(3) the first time a tone or a word is
// to be heard: a run that makes no sound, as most machine types do not, never loads it.

#include <alsa/asoundlib.h>

namespace vantro {

struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) lib_error_set_handler = nullptr;
  decltype(&snd_pcm_open) pcm_open = nullptr;
  decltype(&snd_pcm_set_params) pcm_set_params = nullptr;
  decltype(&snd_pcm_close) pcm_close = nullptr;
  decltype(&snd_pcm_sw_params_malloc) pcm_sw_params_malloc = nullptr;
  decltype(&snd_pcm_sw_params_current) pcm_sw_params_current = nullptr;
  decltype(&snd_pcm_sw_params_set_start_threshold) pcm_sw_params_set_start_threshold = nullptr;
  decltype(&snd_pcm_sw_params) pcm_sw_params = nullptr;
  decltype(&snd_pcm_sw_params_free) pcm_sw_params_free = nullptr;
  decltype(&snd_pcm_prepare) pcm_prepare = nullptr;
  decltype(&snd_pcm_writei) pcm_writei = nullptr;
  decltype(&snd_pcm_recover) pcm_recover = nullptr;
  decltype(&snd_pcm_drop) pcm_drop = nullptr;
};

// The library's functions, loaded once and kept to the end of the process; null when it cannot
// be loaded, which is a machine with no sound device.
const AlsaLibrary* alsa_library();

}  // namespace vantro
