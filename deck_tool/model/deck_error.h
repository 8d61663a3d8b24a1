#pragma once
// What goes wrong while an Anki package is written or read: one message for the user.

#include <stdexcept>
#include <string>

namespace vantro::deck {

// Thrown inside the package code and caught where a package is written or read, so that a
// damaged package ends in one clear message and nothing written.
class PackageError : public std::runtime_error {
 public:
  explicit PackageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vantro::deck
