#pragma once
// What a file given to import is, told by its first bytes rather than by its name: a table, a
// zip archive (an Anki package, or something else), an SQLite database (an Anki collection,
// Mnemosyne's), or an Anki collection compressed as today's packages hold it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

enum class InputKind { text, zip, sqlite, zstd };

// The bytes input_kind needs to tell every kind.
inline constexpr std::size_t kKindBytes = 16;

InputKind input_kind(std::string_view first_bytes);

// Why a zip archive of entries named `names` is no Anki package, where it is something else
// known: a Mnemosyne .cards file, an xlsx workbook. Nothing for any other archive.
std::optional<std::string> zip_refusal(const std::vector<std::string>& names);

// Where Mnemosyne keeps its collection, for the advice to import it.
inline constexpr std::string_view kMnemosyneDatabase = "~/.local/share/mnemosyne/default.db";

}  // namespace vantro::deck
