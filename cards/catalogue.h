#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro {

struct Context;
struct DeckFileNames;

inline constexpr int kDataFileCount = 11;  // numbers 0 to 10

// The data file catalogue: shows the eleven history files with their titles, takes the
// choice and sets the deck's four file names. ESC ends the program.
void choose_data_file(Context& ctx);

// The titles of a title list file: its first eleven lines as read_line (size 80) reads them.
std::vector<std::string> read_titles(std::FILE* stream);

// Catalogue line of data file number k (0..10); nothing: the line without a title.
std::string catalogue_line(int k, std::optional<std::string_view> title);

// The title list file VANTRO.LST (any case) in the current directory: its titles, nothing when
// there is no such file, and no titles when it cannot be read.
std::optional<std::vector<std::string>> read_title_list(Context& ctx);

// The eleven catalogue lines, titled from VANTRO.LST (any case) in the current directory.
std::array<std::string, kDataFileCount> catalogue_lines(Context& ctx);

// The four file names of data file number k (0..10).
DeckFileNames deck_file_names(int k);

}  // namespace vantro
