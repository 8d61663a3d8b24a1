#pragma once
// What cannot go on: a file that is not what it must be (a damaged package, a database that
// cannot be read), in one message for the user.

#include <stdexcept>
#include <string>

namespace vantro::deck {

// Thrown deep inside a reader or writer and caught where the command reads or writes the file,
// so that it ends in one clear message and nothing written.
class DeckError : public std::runtime_error {
 public:
  explicit DeckError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vantro::deck
