/*
 * Builds a random run of symbols and an optional tail of marks in one reused buffer, drawing
 * everything from the shared generator.
 */
#include "names/SwearGenerator.h"

#include <array>
#include <string_view>

#include "engine/Random.h"

namespace burrow {

std::string SwearGenerator::GetRandomSwear() {
  static constexpr std::array<std::string_view, 8> kGenericChars{"^", "#", "@", "*", "$", "%", "&", "☠"};
  static constexpr std::array<std::string_view, 2> kSuffixChars{"!", "?"};
  // One builder for every call (main thread only); each call hands out a copy.
  static std::string sb = [] {
    std::string s;
    s.reserve(16);
    return s;
  }();

  engine::Rng& random = engine::SharedRandom();
  sb.clear();
  const int count = random.Range(3, 12);
  int previous = -1;
  for (int i = 0; i < count; ++i) {
    int index;
    // Draws again until the symbol differs from the last one; the starting -1 matches no index, so
    // the first draw passes.
    do {
      index = random.Range(0, static_cast<int>(kGenericChars.size()));
    } while (index == previous);
    previous = index;
    sb += kGenericChars[static_cast<size_t>(index)];
  }
  // 0 to 3 marks; unlike the symbols they may repeat, as in "!!?".
  const int suffix = random.Range(0, 4);
  for (int i = 0; i < suffix; ++i) sb += kSuffixChars[static_cast<size_t>(random.Range(0, static_cast<int>(kSuffixChars.size())))];
  return sb;
}

}  // namespace burrow
