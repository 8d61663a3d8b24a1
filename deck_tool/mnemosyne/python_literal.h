#pragma once
// The string literals of a Python expression as repr() writes it, which is how Mnemosyne keeps
// the fields of a card type: "[('0', 'English'), ('1', 'Japanese')]".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

// Each string literal in order, its escapes undone (as UTF-8); nothing when a literal is not
// closed or holds an escape repr() does not write.
std::optional<std::vector<std::string>> python_strings(std::string_view repr);

}  // namespace vantro::deck
