#include "platform/host/sound/alsa_library.h"

namespace vantro {
namespace {

VANTRO_LIBRARY_RESOLVE_ALL(AlsaLibrary, VANTRO_ALSA_FUNCTIONS)

}  // namespace

const AlsaLibrary* alsa_library() {
  static const LoadedFunctions<AlsaLibrary> loaded(VANTRO_ALSA_LIBRARY, resolve_all);
  return loaded.get();
}

}  // namespace vantro
