#include "cards/read_line.h"

#include "console/console.h"

namespace vantro {

int read_line(char* buffer, int size, std::FILE* stream) {
  int i = 0;
  bool at_end = false;
  while (i < size - 2) {
    const int c = std::fgetc(stream);
    if (c != EOF && is_sjis_lead_byte(c)) {
      // The second byte belongs to the character whatever it is, a line feed included.
      const int second = std::fgetc(stream);
      if (second == EOF) {
        // A lead byte cut off by the end of the file is no character: it is dropped.
        at_end = true;
        break;
      }
      buffer[i] = static_cast<char>(c);
      buffer[i + 1] = static_cast<char>(second);
      i += 2;
      continue;
    }
    if (c == EOF) {
      at_end = true;
      break;
    }
    if (c == '\n') break;
    buffer[i] = static_cast<char>(c);
    // A control character is overwritten by the next byte, so it is dropped.
    if (c >= 0x20) ++i;
  }
  if (size > 0) buffer[i] = '\0';
  return (at_end && i == 0) ? 0 : i + 1;
}

bool read_whole_line(std::FILE* stream, std::string& line) {
  line.clear();
  int c = std::fgetc(stream);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(stream)) {
    if (is_sjis_lead_byte(c)) {
      const int second = std::fgetc(stream);
      if (second == EOF || second == '\n') break;
      line += static_cast<char>(c);
      line += static_cast<char>(second);
    } else if (c >= 0x20) {
      line += static_cast<char>(c);
    }
  }
  return true;
}

}  // namespace vantro
