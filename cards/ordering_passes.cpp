#include "cards/ordering_passes.h"

#include <algorithm>

#include "cards/progress_marks.h"
#include "cards/records.h"
#include "startup/context.h"

namespace vantro {

ReorderFiles::ReorderFiles(Context& ctx)
    : ctx_(ctx),
      header_(RecordFile::open(ctx, ctx.work_files.header, kHeaderRecordSize, 'w')),
      scratch_(RecordFile::open(ctx, ctx.work_files.scratch, kHeaderRecordSize, 'c')) {}

ReorderFiles::~ReorderFiles() {
  header_.reset();
  scratch_.reset();
  delete_work_file(ctx_, ctx_.work_files.scratch);
}

void ReorderFiles::copy_back(int n, std::string_view mark_utf8, int steps) {
  ProgressMarks marks(ctx_.console, n, steps, mark_utf8);
  HeaderRecord record;
  for (int j = 0; j < n; ++j) {
    scratch_->read_record(static_cast<std::uint32_t>(j), record);
    header_->write_record(static_cast<std::uint32_t>(j), record);
    marks.after(j);
  }
}

int deck_size(int n) { return std::clamp(n, 0, kMaxCards); }

void count_level(LevelCounts& counts, std::uint8_t level) {
  if (level >= 1 && level <= counts.size()) ++counts[level - 1U];
}

}  // namespace vantro
