#pragma once

#include <cstdint>

namespace engine {

// A small deterministic generator (xoshiro128** seeded through splitmix64). The same seed
// gives the same numbers on every compiler and standard library, which the std
// distributions don't promise.
class Rng {
 public:
  explicit Rng(uint32_t seed = 0);

  // An integer in [min, maxExclusive); min when maxExclusive <= min. Unbiased.
  int Range(int min, int maxExclusive);
  // A float in [min, maxInclusive]; the ends may come in either order.
  float Range(float min, float maxInclusive);
  // A float in [0, 1], both ends included.
  float Value();
  // Restarts the sequence of `seed`.
  void InitState(uint32_t seed);

 private:
  uint32_t Next();
  // Uniform in [0, bound), bound > 0, without modulo bias.
  uint32_t Below(uint32_t bound);

  uint32_t state_[4];
};

// The generator the game draws from. Seeded from the clock at start-up; InitState makes
// it repeatable.
Rng& SharedRandom();

}  // namespace engine
