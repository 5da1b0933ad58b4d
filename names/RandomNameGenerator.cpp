/*
 * Builds a pronounceable name by alternating random consonants and vowels, then sometimes adds two
 * digits. The syllables draw from a private generator, so the shared one is called only two or
 * three times, whatever the length.
 */
#include "names/RandomNameGenerator.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "engine/Random.h"

namespace burrow {

std::string RandomNameGenerator::GenerateName(int len) {
  // "l" twice, so it comes twice as often.
  static constexpr std::array<std::string_view, 22> kConsonants{
      "b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "l", "n", "p", "q", "r", "s", "sh", "zh", "t", "v", "w", "x"};
  static constexpr std::array<std::string_view, 7> kVowels{"a", "e", "i", "o", "u", "ae", "y"};

  // The syllables come from a generator of their own, seeded by one shared draw.
  engine::Rng rng(static_cast<uint32_t>(engine::SharedRandom().Range(0, 99999999)));
  const auto consonant = [&] { return kConsonants[static_cast<size_t>(rng.Range(0, static_cast<int>(kConsonants.size())))]; };
  const auto vowel = [&] { return kVowels[static_cast<size_t>(rng.Range(0, static_cast<int>(kVowels.size())))]; };

  std::string name;
  // Capitalizes the whole first consonant, so "sh" becomes "SH".
  for (char c : consonant()) name += static_cast<char>(c - 'a' + 'A');
  name += vowel();
  if (len >= 3) {
    int i = 2;
    // `len` sets the number of pairs, not of letters: 5 runs this at i = 2 and i = 4, which makes
    // three pairs in all.
    do {
      name += consonant();
      name += vowel();
      i += 2;
    } while (i < len);
  }
  if (engine::SharedRandom().Value() < 0.13f) {
    char digits[16];
    // Pads to two digits, so 7 becomes "07".
    std::snprintf(digits, sizeof digits, "%02d", engine::SharedRandom().Range(0, 100));
    name += digits;
  }
  return name;
}

}  // namespace burrow
