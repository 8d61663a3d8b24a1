/*
 * Finds the escape sequences that the user's terminal sends for its function, cursor and editing
 * keys, by reading the compiled terminfo entry named by TERM. The directories are tried in order
 * of precedence, and the first regular file that opens supplies the bytes. Those bytes are checked
 * and cut into an offset array and a string table, from which each wanted capability is looked up
 * by position. A missing or malformed entry ends in an empty list, not an error.
 */
#include "platform/host/terminal/terminfo_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace vantro {
namespace {

constexpr int kLegacyMagic = 0432;  // 16-bit numbers
constexpr int kWideMagic = 01036;   // 32-bit numbers
constexpr std::size_t kHeaderBytes = 12;
// A longer file is cut to this many bytes, not refused.
constexpr std::size_t kLargestEntry = 1 << 16;

constexpr DosKey extended(std::uint8_t scan_code) { return DosKey{scan_code, true}; }

// The string capabilities read for keys: each by its terminfo name, its position among the
// string capabilities of the compiled format (a position every compiler of the format keeps), and
// the key it gives.
constexpr TerminfoKey kCapabilities[] = {
    {"key_dc", 59, extended(scan::del)},        {"key_down", 61, extended(scan::down)},
    {"key_f1", 66, extended(scan::f1)},         {"key_f10", 67, extended(scan::f10)},
    {"key_f2", 68, extended(scan::f2)},         {"key_f3", 69, extended(scan::f3)},
    {"key_f4", 70, extended(scan::f4)},         {"key_f5", 71, extended(scan::f5)},
    {"key_f6", 72, extended(scan::f6)},         {"key_f7", 73, extended(scan::f7)},
    {"key_f8", 74, extended(scan::f8)},         {"key_f9", 75, extended(scan::f9)},
    {"key_home", 76, extended(scan::home)},     {"key_ic", 77, extended(scan::insert)},
    {"key_left", 79, extended(scan::left)},     {"key_npage", 81, extended(scan::page_down)},
    {"key_ppage", 82, extended(scan::page_up)}, {"key_right", 83, extended(scan::right)},
    {"key_up", 87, extended(scan::up)},         {"key_end", 164, extended(scan::end)},
};

// Numbers are little-endian and signed: bytes 1A 01 give 0x011A, which is 0432, and FF FF gives
// -1. The caller must make sure that offset + 1 lies within the data.
int short_at(std::string_view data, std::size_t offset) {
  const auto low = static_cast<std::uint8_t>(data[offset]);
  const auto high = static_cast<std::uint8_t>(data[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// The name becomes a path component in read_terminfo, so a slash or a leading dot could lead out
// of the directory searched, and a null byte would cut the path short in open(2).
bool safe_name(std::string_view term) {
  return !term.empty() && term.size() < 256 && term.front() != '.' &&
         term.find('/') == std::string_view::npos && term.find('\0') == std::string_view::npos;
}

// Plain system calls: the entry is read once as the program starts, where a file stream's
// set-up would cost more than the reading.
std::optional<std::string> read_small_file(const std::string& path) {
  // With O_NONBLOCK, opening a FIFO that has no writer returns at once, and the S_ISREG test then
  // turns it down.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> data;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // As large as the file says it is, so that no 64 KB are cleared for a 3 KB entry.
    const auto size = static_cast<std::size_t>(st.st_size);
    data.emplace(std::min(size, kLargestEntry), '\0');
    std::size_t got = 0;
    while (got < data->size()) {
      const ssize_t n = ::read(fd, data->data() + got, data->size() - got);
      if (n < 0 && errno == EINTR) continue;
      // End of file and a read error both stop here; the bytes got so far are kept, and the resize
      // drops the zeros after them.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data->resize(got);
  }
  ::close(fd);
  return data;
}

}  // namespace

// Each section's place follows from the sizes of those before it: header, names, booleans,
// numbers, string offsets, string table.
std::optional<TerminfoStrings> TerminfoStrings::parse(std::string_view compiled) {
  if (compiled.size() < kHeaderBytes) return std::nullopt;
  const int magic = short_at(compiled, 0);
  const int name_bytes = short_at(compiled, 2);
  const int bool_count = short_at(compiled, 4);
  const int number_count = short_at(compiled, 6);
  const int string_count = short_at(compiled, 8);
  const int table_bytes = short_at(compiled, 10);
  if (magic != kLegacyMagic && magic != kWideMagic) return std::nullopt;
  if (name_bytes < 0 || bool_count < 0 || number_count < 0 || string_count < 0 || table_bytes < 0) {
    return std::nullopt;
  }
  // With 5 name bytes, 2 booleans and 3 numbers, this is 19, padded to 20; the numbers end at 26
  // in the 16-bit format and at 32 in the wide one.
  std::size_t offsets =
      kHeaderBytes + static_cast<std::size_t>(name_bytes) + static_cast<std::size_t>(bool_count);
  offsets += offsets % 2;  // numbers start on an even byte
  offsets += static_cast<std::size_t>(number_count) * (magic == kWideMagic ? 4 : 2);
  const std::size_t table = offsets + static_cast<std::size_t>(string_count) * 2;
  // The counts are at most 32767 each, so the sum cannot overflow. Bytes after the table are
  // allowed and left unread.
  if (table + static_cast<std::size_t>(table_bytes) > compiled.size()) return std::nullopt;
  TerminfoStrings strings;
  strings.offsets_ = compiled.substr(offsets, static_cast<std::size_t>(string_count) * 2);
  strings.table_ = compiled.substr(table, static_cast<std::size_t>(table_bytes));
  return strings;
}

std::optional<std::string_view> TerminfoStrings::at(int index) const {
  // An entry may hold fewer strings than the highest index asked for: key_end, at 164, needs at
  // least 165.
  if (index < 0 || static_cast<std::size_t>(index) >= offsets_.size() / 2) return std::nullopt;
  const int offset = short_at(offsets_, static_cast<std::size_t>(index) * 2);
  // A negative offset marks a capability that the terminal lacks.
  if (offset < 0 || static_cast<std::size_t>(offset) >= table_.size()) return std::nullopt;
  const std::string_view rest = table_.substr(static_cast<std::size_t>(offset));
  const std::size_t end = rest.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

std::span<const TerminfoKey> terminfo_key_capabilities() { return kCapabilities; }

std::vector<KeySequence> parse_terminfo_keys(std::string_view compiled) {
  const std::optional<TerminfoStrings> strings = TerminfoStrings::parse(compiled);
  if (!strings) return {};
  std::vector<KeySequence> keys;
  for (const TerminfoKey& capability : kCapabilities) {
    const std::optional<std::string_view> bytes = strings->at(capability.index);
    // Single bytes and strings without a leading escape are passed over, so a key reported as one
    // plain character gets no sequence here.
    if (bytes && bytes->size() >= 2 && bytes->front() == '\033') {
      // Copied, because the bytes found are only a view into the entry.
      keys.push_back(KeySequence{std::string(*bytes), capability.key});
    }
  }
  return keys;
}

// The order is the precedence, since read_terminfo stops at the first file it can read.
std::vector<std::string> terminfo_directories() {
  std::vector<std::string> directories;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') {
    directories.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    directories.push_back(std::string(home) + "/.terminfo");
  }
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      if (!entry.empty()) directories.emplace_back(std::string(entry));
      // The last entry has no colon after it. Without this break, npos + 1 would wrap to 0,
      // nothing would be removed and the loop would never end.
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    directories.emplace_back(system);
  }
  return directories;
}

std::optional<std::string> read_terminfo(std::string_view term,
                                         const std::vector<std::string>& directories) {
  if (!safe_name(term)) return std::nullopt;
  const std::string name(term);
  char hex[3];
  static constexpr char kDigits[] = "0123456789abcdef";
  // The cast keeps a byte above 0x7F from becoming a negative index; 'x' is 0x78 and gives "78".
  hex[0] = kDigits[(static_cast<std::uint8_t>(name[0]) >> 4) & 0xF];
  hex[1] = kDigits[static_cast<std::uint8_t>(name[0]) & 0xF];
  hex[2] = '\0';
  std::string path;
  for (const std::string& directory : directories) {
    // Most systems file entries under their first letter, some under its hex code.
    for (const std::string_view folder :
         {std::string_view(name.data(), 1), std::string_view(hex)}) {
      path.assign(directory).append("/").append(folder).append("/").append(name);
      // For xterm under /lib/terminfo this tries /lib/terminfo/x/xterm, then
      // /lib/terminfo/78/xterm. The contents are not examined here, so a malformed file still ends
      // the search.
      if (std::optional<std::string> data = read_small_file(path)) return data;
    }
  }
  return std::nullopt;
}

std::vector<KeySequence> terminal_key_sequences() {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return {};
  const std::optional<std::string> compiled = read_terminfo(term, terminfo_directories());
  return compiled ? parse_terminfo_keys(*compiled) : std::vector<KeySequence>{};
}

}  // namespace vantro
