#include "cards/progress_marks.h"

#include "console/console.h"
#include "console/text.h"

namespace vantro {

ProgressMarks::ProgressMarks(Console& console, int n, int steps, std::string_view mark_utf8)
    : console_(console), n_(n), steps_(steps), mark_(sjis(mark_utf8)) {}

void ProgressMarks::after(int j) {
  if (n_ <= 0) return;
  const long long step = static_cast<long long>(j) * steps_ / n_;
  if (step != last_) {
    console_.print(mark_);
    console_.present();
    last_ = step;
  }
}

}  // namespace vantro
