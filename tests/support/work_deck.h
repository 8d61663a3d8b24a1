#pragma once
// A deck put straight into fresh work files of a context, as a load leaves it.

#include <cstdlib>
#include <optional>
#include <vector>

#include "records/records.h"
#include "records/work_files.h"
#include "run/context.h"

namespace vantro::test {

// `texts` by card number, `headers` by deck position; both hold the n cards of the deck.
inline void install_deck(Context& ctx, const std::vector<TextRecord>& texts,
                         const std::vector<HeaderRecord>& headers) {
  ctx.work.reset();
  FileStatus status;
  std::optional<WorkFiles> files =
      WorkFiles::create(ctx.machine.files(), ctx.work_files, ctx.current_dir,
                        static_cast<int>(headers.size()), status);
  if (!files || !files->write_cards(texts, headers).ok()) std::abort();
  ctx.work = std::move(files);
}

// The header records of the deck in deck order, read through the held work files.
inline std::vector<HeaderRecord> deck_headers(Context& ctx) {
  std::vector<HeaderRecord> headers;
  if (!ctx.work || !ctx.work->read_headers(headers).ok()) std::abort();
  return headers;
}

}  // namespace vantro::test
