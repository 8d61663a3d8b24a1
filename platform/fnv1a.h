#pragma once
// FNV-1a, the small hash whose values the program's files keep (card fingerprints in the review
// log, note guids in Anki packages): its constants are fixed, so a value stays the same from
// run to run and from one build to the next.

#include <cstdint>
#include <string_view>

namespace vantro {

inline constexpr std::uint64_t kFnv1aBasis = 14695981039346656037ULL;

// The hash of `bytes`, continued from `hash`.
constexpr std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnv1aBasis) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace vantro
