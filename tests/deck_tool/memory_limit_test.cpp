// Packages that would take far more memory than any deck: refused with their reason, within
// the memory the tool's limit allows, never by running out of it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "deck_tool/anki/zip.h"
#include "tests/deck_tool/deck_support.h"

namespace vantro::deck {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// The optimised program of the package where the test script names it; the sanitizers' shadow
// memory of the build's own would not fit under the limit.
#ifdef VANTRO_OPTIMISED_DECK_BINARY
constexpr const char* kProgram = VANTRO_OPTIMISED_DECK_BINARY;
#elif defined(__SANITIZE_ADDRESS__)
constexpr const char* kProgram = nullptr;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr const char* kProgram = nullptr;
#else
constexpr const char* kProgram = VANTRO_DECK_BINARY;
#endif
#else
constexpr const char* kProgram = VANTRO_DECK_BINARY;
#endif

void put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// A zstd frame of `blocks` run-length blocks of 128 K zeros each: 4 bytes a block.
std::string zstd_zeros(std::uint32_t blocks) {
  std::string frame;
  put32(frame, 0xFD2FB528);
  frame += '\0';    // frame header: no content size, not a single segment
  frame += '\x38';  // window 2^17 bytes
  constexpr std::uint32_t kBlock = 128 * 1024;
  for (std::uint32_t i = 0; i < blocks; ++i) {
    const std::uint32_t header = (i + 1 == blocks ? 1U : 0U) | (1U << 1) | (kBlock << 3);
    frame += static_cast<char>(header & 0xFF);
    frame += static_cast<char>((header >> 8) & 0xFF);
    frame += static_cast<char>((header >> 16) & 0xFF);
    frame += '\0';  // the byte repeated
  }
  return frame;
}

// Raw deflate of `megabytes` M zeros, made a megabyte at a time.
std::string deflated_zeros(int megabytes) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::vector<unsigned char> zeros(1 << 20);
  std::string out;
  std::vector<unsigned char> chunk(1 << 16);
  for (int m = 0; m <= megabytes; ++m) {
    const bool last = m == megabytes;
    stream.next_in = const_cast<unsigned char*>(zeros.data());
    stream.avail_in = last ? 0 : static_cast<uInt>(zeros.size());
    do {
      stream.next_out = chunk.data();
      stream.avail_out = static_cast<uInt>(chunk.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  return out;
}

// A zip of one deflated entry whose headers give it `declared` bytes, whatever it inflates to.
std::string zip_of_one_entry(const std::string& name, const std::string& deflated,
                             std::uint32_t declared) {
  std::string zip;
  put32(zip, 0x04034b50);
  put16(zip, 20);
  put16(zip, 0);
  put16(zip, 8);  // deflate
  put32(zip, 0);  // time and date
  put32(zip, 0);  // CRC: never reached
  put32(zip, static_cast<std::uint32_t>(deflated.size()));
  put32(zip, declared);
  put16(zip, static_cast<std::uint16_t>(name.size()));
  put16(zip, 0);
  zip += name + deflated;
  const auto directory = static_cast<std::uint32_t>(zip.size());
  put32(zip, 0x02014b50);
  put16(zip, 20);
  put16(zip, 20);
  put16(zip, 0);
  put16(zip, 8);
  put32(zip, 0);
  put32(zip, 0);
  put32(zip, static_cast<std::uint32_t>(deflated.size()));
  put32(zip, declared);
  put16(zip, static_cast<std::uint16_t>(name.size()));
  for (int i = 0; i < 4; ++i) put16(zip, 0);  // extra, comment, disk, internal attributes
  put32(zip, 0);                              // external attributes
  put32(zip, 0);                              // offset of the local header
  zip += name;
  const auto directory_size = static_cast<std::uint32_t>(zip.size()) - directory;
  put32(zip, 0x06054b50);
  put16(zip, 0);
  put16(zip, 0);
  put16(zip, 1);
  put16(zip, 1);
  put32(zip, directory_size);
  put32(zip, directory);
  put16(zip, 0);
  return zip;
}

struct Ending {
  int status = -1;
  std::string err;
};

// The tool on `package` with its address space limited to 700 000 K bytes.
Ending import_under_limit(const TempDir& dir, const std::string& package) {
  const std::string err = (dir / "err.txt").string();
  const std::string command = "ulimit -v 700000 && '" + std::string(kProgram) + "' import '" +
                              package + "' -o '" + (dir / "OUT.HST").string() + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), read_file(err)};
}

// Regression: a 136 K package (4 G of zeros under zstd) and one whose entry inflates to 640 M
// where its directory says 253 952 bytes each grew a buffer past the 512 M limit before the
// check, and under this limit ended in std::bad_alloc and an abort (status 134).
TEST(MemoryLimit, APackageThatInflatesBeyondAnyDeckIsRefusedWithinTheLimit) {
  if (kProgram == nullptr) GTEST_SKIP() << "the sanitizers' shadow memory needs no limit";
  TempDir dir;
  struct Case {
    const char* name;
    std::string package;
    const char* told;
  };
  const std::string bomb = zstd_zeros(32768);  // 4 G
  const ZipEntry entries[] = {{"collection.anki21b", bomb}};
  const Case cases[] = {
      {"zstd", write_zip(entries, test::kNow), "collection is larger than 512 M bytes"},
      {"deflate", zip_of_one_entry("collection.anki21", deflated_zeros(640), 253952),
       "it holds more than the archive says (253952 bytes)"},
  };
  for (const Case& c : cases) {
    const std::string package = (dir / (std::string(c.name) + ".apkg")).string();
    write_file(package, c.package);
    const Ending ending = import_under_limit(dir, package);
    EXPECT_EQ(ending.status, 1) << c.name << ": " << ending.err;
    EXPECT_NE(ending.err.find(c.told), std::string::npos) << c.name << ": " << ending.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.HST")) << c.name;
  }
}

}  // namespace
}  // namespace vantro::deck
