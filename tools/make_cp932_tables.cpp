// Makes platform/cp932_tables.h's tables from glibc's iconv, as C++ source, when the program is
// built: what iconv decodes each CP932 character to, and what it encodes each code point to; and
// the encodings once more as a header of constants, for the texts converted as they compile
// (platform/cp932_literal.h).
//
//   make_cp932_tables OUTPUT.cpp OUTPUT.h

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932_tables.h"
#include "platform/iconv_converter.h"
#include "platform/utf8.h"

namespace vantro {
namespace {

using cp932_tables::kEntrySize;

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "make_cp932_tables: %s\n", why);
  std::exit(1);
}

bool is_private_use(const std::string& utf8) {
  // U+E000..U+F8FF is EE 80 80 .. EF A3 BF in UTF-8.
  if (utf8.size() != 3) return false;
  const auto b0 = static_cast<std::uint8_t>(utf8[0]);
  const auto b1 = static_cast<std::uint8_t>(utf8[1]);
  return b0 == 0xEE || (b0 == 0xEF && b1 <= 0xA3);
}

// One entry of a decoding table: the length, then the bytes, as a string literal's escapes.
std::string decoding_entry(IconvConverter& decoder, const std::string& character) {
  std::string utf8;  // empty: the character does not decode, or shows nothing
  if (const std::optional<std::string> converted = decoder.convert(character)) utf8 = *converted;
  if (is_private_use(utf8)) utf8.clear();
  if (utf8.size() >= kEntrySize) fail("a CP932 character decodes past the BMP");
  std::string entry(kEntrySize, '\0');
  entry[0] = static_cast<char>(utf8.size());
  std::copy(utf8.begin(), utf8.end(), entry.begin() + 1);
  std::string escaped;
  for (const char c : entry) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    escaped += hex;
  }
  return escaped;
}

struct Tables {
  std::string source;
  std::string header;
};

Tables tables() {
  IconvConverter decoder("UTF-8", "CP932");
  IconvConverter encoder("CP932", "UTF-8");
  if (!decoder.usable() || !encoder.usable()) fail("iconv has no CP932");
  std::string out =
      "// Made from glibc's iconv by tools/make_cp932_tables.cpp when the program is built.\n\n"
      "#include \"platform/cp932_tables.h\"\n\n"
      "namespace vantro::cp932_tables {\n\n"
      "const char kSingleUtf8[] =";
  for (int b = 0; b < 256; ++b) {
    const bool lead = cp932_tables::lead_index(static_cast<std::uint8_t>(b)) >= 0;
    if (b % 8 == 0) out += "\n    \"";
    out += lead ? std::string(R"(\x00\x00\x00\x00)")
                : decoding_entry(decoder, std::string(1, static_cast<char>(b)));
    if (b % 8 == 7) out += "\"";
  }
  out += ";\n\nconst char kPairUtf8[] =";
  int entries = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (cp932_tables::lead_index(static_cast<std::uint8_t>(lead)) < 0) continue;
    for (int trail = cp932_tables::kFirstTrail; trail <= cp932_tables::kLastTrail; ++trail) {
      if (entries % 8 == 0) out += "\n    \"";
      out += decoding_entry(decoder, {static_cast<char>(lead), static_cast<char>(trail)});
      if (entries % 8 == 7) out += "\"";
      ++entries;
    }
  }
  if (entries % 8 != 0) out += "\"";
  out += ";\n\nconst std::uint32_t kEncodings[] = {";
  std::string encodings;
  std::size_t count = 0;
  std::vector<char32_t> dropped;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string utf8;
    append_utf8(utf8, cp);
    const std::optional<std::string> cp932 = encoder.convert(utf8);
    if (cp < 0x80) {
      if (cp932 != utf8) fail("iconv does not keep ASCII as it is");
      continue;
    }
    if (!cp932) continue;
    if (cp932->empty()) {
      dropped.push_back(cp);
      continue;
    }
    if (cp > 0xFFFF || cp932->size() > 2) fail("a code point encodes oddly");
    std::uint32_t bytes = static_cast<std::uint8_t>((*cp932)[0]);
    if (cp932->size() == 2) bytes = bytes << 8 | static_cast<std::uint8_t>((*cp932)[1]);
    if (cp932->size() == 2 && bytes < 0x100) fail("a two-byte form reads as one byte");
    char entry[32];
    std::snprintf(entry, sizeof entry, "%s0x%04X%04X,", count % 6 == 0 ? "\n    " : " ",
                  static_cast<unsigned>(cp), static_cast<unsigned>(bytes));
    encodings += entry;
    ++count;
  }
  out += encodings;
  out += "\n};\n\nconst std::size_t kEncodingCount = " + std::to_string(count) + ";\n\n";
  out += "const char32_t kDropped[] = {";
  for (std::size_t i = 0; i < dropped.size(); ++i) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%s0x%X,", i % 8 == 0 ? "\n    " : " ",
                  static_cast<unsigned>(dropped[i]));
    out += entry;
  }
  out += "\n};\n\nconst std::size_t kDroppedCount = " + std::to_string(dropped.size()) + ";\n\n";
  out += "}  // namespace vantro::cp932_tables\n";
  std::string header =
      "// Made from glibc's iconv by tools/make_cp932_tables.cpp when the program is built.\n"
      "#pragma once\n\n#include <cstdint>\n\n"
      "namespace vantro::cp932_tables {\n\n"
      "// kEncodings as constants, for conversions done while compiling.\n"
      "inline constexpr std::uint32_t kConstantEncodings[] = {";
  header += encodings;
  header += "\n};\n\n}  // namespace vantro::cp932_tables\n";
  return {out, header};
}

}  // namespace
}  // namespace vantro

namespace vantro {
namespace {

// Written beside the output and renamed over it, so a failed run leaves no half table.
void write_output(const std::string& path, const std::string& text) {
  const std::string partial = path + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) fail("cannot write the output");
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
    fail("cannot write the output");
  }
}

}  // namespace
}  // namespace vantro

int main(int argc, char** argv) {
  if (argc != 3) vantro::fail("usage: make_cp932_tables OUTPUT.cpp OUTPUT.h");
  const vantro::Tables made = vantro::tables();
  vantro::write_output(argv[1], made.source);
  vantro::write_output(argv[2], made.header);
  return 0;
}
