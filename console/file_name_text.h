#pragma once
// File and folder names in the program's messages. A name on this system is UTF-8 bytes and the
// screen shows CP932: each character CP932 has is shown as itself ("単語の作業"), and the rest
// escaped in ASCII, so that no byte of a name is drawn as a character it is not, nor reaches
// the terminal raw: a control or a byte that is no UTF-8 as "\x1B", a character CP932 lacks
// as "\u00E9".

#include <filesystem>
#include <string>
#include <string_view>

namespace vantro {

// The CP932 bytes that show `name`.
std::string file_name_text(std::string_view name);
inline std::string file_name_text(const std::filesystem::path& path) {
  return file_name_text(std::string_view(path.native()));
}

}  // namespace vantro
