#include "platform/host/sound/rate_conversion.h"

#include <samplerate.h>

#include <cmath>
#include <limits>

#include "platform/host/sound/loaded_library.h"

namespace vantro {
namespace {

// The functions of the converter's library the conversion calls.
#define VANTRO_SAMPLERATE_FUNCTIONS(X) \
  X(src_simple)                        \
  X(src_short_to_float_array)          \
  X(src_float_to_short_array)

struct SamplerateLibrary {
  VANTRO_SAMPLERATE_FUNCTIONS(VANTRO_LIBRARY_SLOT)
};

VANTRO_LIBRARY_RESOLVE_ALL(SamplerateLibrary, VANTRO_SAMPLERATE_FUNCTIONS)

const LoadedFunctions<SamplerateLibrary>& samplerate_library() {
  static const LoadedFunctions<SamplerateLibrary> loaded(VANTRO_SAMPLERATE_LIBRARY, resolve_all);
  return loaded;
}

}  // namespace

std::vector<std::int16_t> convert_rate(std::span<const std::int16_t> samples, unsigned from_rate,
                                       unsigned to_rate) {
  if (from_rate == 0 || to_rate == 0) return {};
  if (from_rate == to_rate) return {samples.begin(), samples.end()};
  if (samples.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4)) return {};
  const SamplerateLibrary* src = samplerate_library().get();
  if (src == nullptr) return {};
  const double ratio = static_cast<double>(to_rate) / from_rate;
  std::vector<float> in(samples.size());
  src->src_short_to_float_array(samples.data(), in.data(), static_cast<int>(in.size()));
  // Room for the frames the converter makes past the exact count as it flushes its filter.
  std::vector<float> out(
      static_cast<std::size_t>(std::ceil(static_cast<double>(in.size()) * ratio)) + 16);
  SRC_DATA data{};
  data.data_in = in.data();
  data.data_out = out.data();
  data.input_frames = static_cast<long>(in.size());
  data.output_frames = static_cast<long>(out.size());
  data.end_of_input = 1;
  data.src_ratio = ratio;
  // The fastest of the band-limited converters: a word is short, and speech needs no more.
  if (src->src_simple(&data, SRC_SINC_FASTEST, 1) != 0) return {};
  std::vector<std::int16_t> converted(static_cast<std::size_t>(data.output_frames_gen));
  src->src_float_to_short_array(out.data(), converted.data(), static_cast<int>(converted.size()));
  return converted;
}

std::string rate_conversion_failure() {
  const LoadedFunctions<SamplerateLibrary>& loaded = samplerate_library();
  if (loaded.get() != nullptr) return "";
  return "the sample rate converter " + loaded.library.failure();
}

}  // namespace vantro
