#pragma once
// The row of marks a long pass over the deck prints while it runs.

#include <string>
#include <string_view>

namespace vantro {

class Console;

class ProgressMarks {
 public:
  // A pass over n cards in `steps` steps; `mark_utf8` is "→" or "○".
  ProgressMarks(Console& console, int n, int steps, std::string_view mark_utf8 = "→");
  // After handling card j (0-based): one mark each time floor(j * steps / n) moves on.
  void after(int j);

 private:
  Console& console_;
  long long n_;
  long long steps_;
  long long last_ = 0;
  const std::string& mark_;
};

}  // namespace vantro
