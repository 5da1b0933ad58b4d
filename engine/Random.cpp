/*
 * Expands a 32-bit seed into four state words and derives integers and floats from them. Next
 * advances the state and is the one source of randomness: Value keeps its top bits, Below scales
 * it to a bound, and the two Range overloads build on these. The number and order of draws thus
 * shape the results, so an extra draw shifts everything that follows it for a given seed.
 */
#include "engine/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// 24 bits: every step is exactly representable in a float, and the top one is 1.
constexpr uint32_t kValueSteps = (1u << 24) - 1;

}  // namespace

Rng::Rng(uint32_t seed) { InitState(seed); }

void Rng::InitState(uint32_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix64(x);
  const uint64_t b = SplitMix64(x);
  state_[0] = static_cast<uint32_t>(a);
  state_[1] = static_cast<uint32_t>(a >> 32);
  state_[2] = static_cast<uint32_t>(b);
  state_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would only ever give zeros.
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

uint32_t Rng::Next() {
  const uint32_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 11);
  return result;
}

uint32_t Rng::Below(uint32_t bound) {
  // Lemire's multiply-and-reject: the rare low products that would favour some results
  // are drawn again.
  uint64_t m = static_cast<uint64_t>(Next()) * bound;
  auto low = static_cast<uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound, computed in 32 bits through unsigned wrap-around. For a bound of 10
    // it is 6: low words 0 to 5 are redrawn, which leaves each result exactly 429496729 products.
    const uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

int Rng::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Subtracted in 64 bits because INT_MIN to INT_MAX spans 4294967295, which fits uint32_t but not
  // int.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float Rng::Range(float min, float maxInclusive) {
  float lo = min;
  float hi = maxInclusive;
  // A NaN end makes the result NaN, and no number is drawn.
  if (std::isnan(lo) || std::isnan(hi)) return lo + hi;
  if (hi < lo) std::swap(lo, hi);
  const float t = Value();
  if (t == 1.0f) return hi;
  // In double, so that wide ranges (near the float limits) don't overflow.
  const double r = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * t;
  return std::clamp(static_cast<float>(r), lo, hi);
}

// Drops the low 8 bits, leaving 0 to 16777215; the largest divided by itself is exactly 1.
float Rng::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>(kValueSteps); }

Rng& SharedRandom() {
  static Rng shared([] {
    const auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                       static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Folds the high half into the low one, so both affect the 32-bit seed.
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
  }());
  return shared;
}

}  // namespace engine
