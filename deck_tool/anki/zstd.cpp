#include "deck_tool/anki/zstd.h"

#include <zstd.h>

#include <memory>

#include "deck_tool/model/bounded_bytes.h"
#include "deck_tool/model/deck_error.h"

namespace vantro::deck {

namespace {

struct FreeStream {
  void operator()(ZSTD_DStream* stream) const { ZSTD_freeDStream(stream); }
};

}  // namespace

std::string zstd_decompress(std::string_view compressed, std::size_t limit) {
  const std::unique_ptr<ZSTD_DStream, FreeStream> stream(ZSTD_createDStream());
  if (!stream) throw DeckError("zstd: out of memory");
  // A frame asking for a window larger than this is no collection of vocabulary.
  ZSTD_DCtx_setParameter(stream.get(), ZSTD_d_windowLogMax, 27);
  std::string out;
  // A frame that tells its size is refused at once when that is past the limit, and given its
  // buffer whole when not.
  const unsigned long long told = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
  if (told != ZSTD_CONTENTSIZE_UNKNOWN && told != ZSTD_CONTENTSIZE_ERROR) {
    if (told > limit) {
      throw DeckError("the collection is larger than " + std::to_string(limit >> 20) + " M bytes");
    }
    out.reserve(static_cast<std::size_t>(told));
  }
  char chunk[1 << 16];
  ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
  std::size_t last = 1;
  while (in.pos < in.size || last != 0) {
    ZSTD_outBuffer buffer{chunk, sizeof chunk, 0};
    last = ZSTD_decompressStream(stream.get(), &buffer, &in);
    if (ZSTD_isError(last)) {
      throw DeckError(std::string("the collection's compression is damaged: ") +
                      ZSTD_getErrorName(last));
    }
    if (!append_within(out, chunk, buffer.pos, limit)) {
      throw DeckError("the collection is larger than " + std::to_string(limit >> 20) + " M bytes");
    }
    // The input is all read and nothing more comes out, yet the frame is not whole.
    if (in.pos == in.size && buffer.pos == 0 && last != 0) {
      throw DeckError("the collection's compression ends in the middle of a frame");
    }
  }
  return out;
}

}  // namespace vantro::deck
