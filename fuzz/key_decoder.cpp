// Feeds arbitrary terminal input, in arbitrary pieces and at arbitrary times, to the key
// decoder and checks that every key it hands out is a DOS code a keyboard could give.

#include "platform/host/terminal/key_decoder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Scan codes the decoder may put after a 0.
bool known_scan_code(std::uint8_t code) {
  return (code >= 59 && code <= 68) || code == 71 || code == 72 || code == 73 || code == 75 ||
         code == 77 || code == 79 || code == 80 || code == 81 || code == 82 || code == 83;
}

struct Checker {
  bool after_zero = false;

  void take(vantro::KeyDecoder& decoder) {
    while (decoder.has_key()) {
      const std::uint8_t key = decoder.next_key();
      if (after_zero) {
        if (!known_scan_code(key)) std::abort();
        after_zero = false;
      } else {
        after_zero = key == 0;
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  vantro::KeyTable table;
  table.add({vantro::KeySequence{"\033[1$x", vantro::DosKey{83, true}}});
  vantro::KeyDecoder decoder(table);
  Checker checker;
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0:
        decoder.elapse(input.ConsumeFloatingPointInRange(0.0, 2 * vantro::KeyDecoder::kTimeoutMs));
        break;
      case 1:
        decoder.flush();
        checker.after_zero = false;
        break;
      default:
        decoder.feed(input.ConsumeRandomLengthString(64));
        break;
    }
    checker.take(decoder);
    const std::optional<double> expiry = decoder.ms_until_expiry();
    if (expiry && (*expiry < 0 || *expiry > vantro::KeyDecoder::kTimeoutMs)) std::abort();
  }
  // Once the timeout has passed nothing is left waiting, and no extended key is cut in half.
  decoder.elapse(vantro::KeyDecoder::kTimeoutMs);
  checker.take(decoder);
  if (decoder.ms_until_expiry() || checker.after_zero) std::abort();
  return 0;
}
