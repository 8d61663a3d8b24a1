#include "platform/host/sound/alsa_library.h"

#include "platform/host/sound/loaded_library.h"

namespace vantro {
namespace {

bool resolve_all(LoadedLibrary& l, AlsaLibrary& f) {
  return l.resolve("snd_lib_error_set_handler", f.lib_error_set_handler) &&
         l.resolve("snd_pcm_open", f.pcm_open) &&
         l.resolve("snd_pcm_set_params", f.pcm_set_params) &&
         l.resolve("snd_pcm_close", f.pcm_close) &&
         l.resolve("snd_pcm_sw_params_malloc", f.pcm_sw_params_malloc) &&
         l.resolve("snd_pcm_sw_params_current", f.pcm_sw_params_current) &&
         l.resolve("snd_pcm_sw_params_set_start_threshold", f.pcm_sw_params_set_start_threshold) &&
         l.resolve("snd_pcm_sw_params", f.pcm_sw_params) &&
         l.resolve("snd_pcm_sw_params_free", f.pcm_sw_params_free) &&
         l.resolve("snd_pcm_prepare", f.pcm_prepare) && l.resolve("snd_pcm_writei", f.pcm_writei) &&
         l.resolve("snd_pcm_recover", f.pcm_recover) && l.resolve("snd_pcm_drop", f.pcm_drop);
}

}  // namespace

const AlsaLibrary* alsa_library() {
  static const LoadedFunctions<AlsaLibrary> loaded(VANTRO_ALSA_LIBRARY, resolve_all);
  return loaded.get();
}

}  // namespace vantro
