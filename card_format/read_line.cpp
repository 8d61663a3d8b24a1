#include "card_format/read_line.h"

#include "platform/sjis.h"

namespace vantro {

MemoryStream::MemoryStream(std::string_view bytes) : bytes_(bytes) {
  // An empty buffer is no memory stream to the C library: /dev/null reads as empty.
  stream_ = bytes_.empty() ? std::fopen("/dev/null", "rb")
                           : ::fmemopen(bytes_.data(), bytes_.size(), "rb");
}

MemoryStream::~MemoryStream() {
  if (stream_ != nullptr) std::fclose(stream_);
}

namespace {

// The next byte of a file read in text mode: CR LF is one line feed, so a file reads the same
// with either line end (a lead byte before a CR LF meets the line feed, as before a lone LF).
int text_mode_byte(std::FILE* stream) {
  const int c = std::fgetc(stream);
  if (c != '\r') return c;
  const int next = std::fgetc(stream);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, stream);
  return c;
}

}  // namespace

int read_line(char* buffer, int size, std::FILE* stream) {
  int i = 0;
  bool at_end = false;
  while (i < size - 2) {
    const int c = text_mode_byte(stream);
    if (c != EOF && is_sjis_lead_byte(c)) {
      // The second byte belongs to the character whatever it is, a line feed included.
      const int second = text_mode_byte(stream);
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

bool read_whole_line(std::string_view bytes, std::size_t& at, std::string& line) {
  line.clear();
  if (at >= bytes.size()) return false;
  // The bytes kept are taken a range at a time: from `kept` to the next byte that is dropped
  // or ends the line.
  std::size_t kept = at;
  while (at < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (is_sjis_lead_byte(c)) {
      // The second byte belongs to the character whatever it is, but a line end: a line feed,
      // or the CR of CR LF or of a Macintosh line, so that either ending reads the same line.
      if (at + 1 < bytes.size() && bytes[at + 1] != '\n' && bytes[at + 1] != '\r') {
        at += 2;
        continue;
      }
      line.append(bytes, kept, at - kept);  // a lead byte with no second byte is dropped
      kept = ++at;
      continue;
    }
    if (c >= 0x20) {
      ++at;
      continue;
    }
    line.append(bytes, kept, at - kept);
    ++at;
    if (c == '\n') return true;
    if (c == '\r') {
      // CR LF is one line end; a CR alone (old Macintosh files) is one too.
      if (at < bytes.size() && bytes[at] == '\n') ++at;
      return true;
    }
    kept = at;  // a control character is dropped
  }
  line.append(bytes, kept, at - kept);
  return true;
}

}  // namespace vantro
