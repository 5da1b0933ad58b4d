#pragma once

#include <string>

namespace burrow {

// Pronounceable names of consonant-vowel pairs, for the bots that get no table name.
class RandomNameGenerator {
 public:
  // One pair for `len` up to 2, ceil(len / 2) pairs above; sometimes two digits after.
  static std::string GenerateName(int len);
};

}  // namespace burrow
