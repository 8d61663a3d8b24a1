#include "platform/host/speech/espeak_library.h"

namespace vantro {
namespace {

VANTRO_LIBRARY_RESOLVE_ALL(EspeakLibrary, VANTRO_ESPEAK_FUNCTIONS)

}  // namespace

const EspeakLibrary* espeak_library(std::string& failure) {
  static const LoadedFunctions<EspeakLibrary> loaded(VANTRO_ESPEAK_LIBRARY, resolve_all);
  failure.clear();
  if (loaded.get() == nullptr) failure.append("eSpeak NG ").append(loaded.library.failure());
  return loaded.get();
}

}  // namespace vantro
