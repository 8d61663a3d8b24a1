#include "study/centring_indent.h"

#include <string>

#include "console/console.h"

namespace vantro {

void centring_indent(Console& console, int w) {
  const int blanks = (78 - w) / 2;
  if (blanks > 0) console.print(std::string(static_cast<std::size_t>(blanks), ' '));
}

}  // namespace vantro
