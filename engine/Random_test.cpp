/*
 * Checks the generator in three ways: exact numbers for fixed seeds, edge cases of the ranges, and
 * statistics over many draws. The seeds are fixed, so the statistical tests give the same outcome
 * on each run and their tolerances can't fail by chance. A change in how numbers are drawn may
 * therefore call for new pinned values and seeds.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(RngTest, SameSeedSameSequenceAndInitStateRestarts) {
  Rng a(42), b(42), c(43);
  std::vector<int> first, second, other;
  for (int i = 0; i < 64; ++i) {
    first.push_back(a.Range(0, 1000));
    second.push_back(b.Range(0, 1000));
    other.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  a.InitState(42);
  EXPECT_EQ(a.Range(0, 1000), first[0]);
}

// Pinned outputs: a change here breaks every replay and stored seed on all platforms.
TEST(RngTest, SequenceIsPinned) {
  Rng r(12345);
  std::array<int, 6> ints{};
  for (int& v : ints) v = r.Range(0, 1'000'000);
  EXPECT_EQ(ints, (std::array<int, 6>{538890, 581685, 478554, 941220, 295183, 117340}));
  Rng f(7);
  EXPECT_FLOAT_EQ(f.Value(), 0.419350535f);
  // The second draw of seed 7, about 0.3618947, scaled onto 10 to 20; it depends on the Value call
  // before it.
  EXPECT_FLOAT_EQ(f.Range(10.0f, 20.0f), 13.618947f);
}

TEST(RngTest, IntRangeEdges) {
  Rng r(1);
  struct Case {
    int min, max, expected;
  };
  // The first three ranges are empty and give min; the last two hold a single value, once right at
  // INT_MIN.
  for (const Case& c : {Case{5, 5, 5}, Case{5, 4, 5}, Case{-3, -10, -3}, Case{7, 8, 7}, Case{INT_MIN, INT_MIN + 1, INT_MIN}}) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);  // the widest span must not overflow
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RngTest, IntRangeIsUniformAndNeverReachesMax) {
  Rng r(2024);
  constexpr int kBuckets = 10, kDraws = 100'000;
  std::array<int, kBuckets> counts{};
  for (int i = 0; i < kDraws; ++i) {
    const int v = r.Range(-5, 5);
    ASSERT_GE(v, -5);
    ASSERT_LT(v, 5);
    ++counts[v + 5];
  }
  // Each bucket expects 10000 and may be off by 500, about five standard deviations.
  for (int n : counts) EXPECT_NEAR(n, kDraws / kBuckets, kDraws / kBuckets * 0.05);
  // A span that isn't a power of two, where modulo reduction would be visibly biased.
  constexpr uint32_t kSpan = 3'000'000'000u;  // above INT_MAX: two thirds of draws land in the low half
  // Reducing a 32-bit draw modulo 3000000000 would wrap the top 1294967296 values onto the low
  // half, putting about 65% of draws there, or some 19500 instead of 15000.
  int low = 0;
  for (int i = 0; i < 30'000; ++i) low += r.Range(INT_MIN, static_cast<int>(INT_MIN + static_cast<int64_t>(kSpan))) <
                                          INT_MIN + static_cast<int64_t>(kSpan / 2);
  EXPECT_NEAR(low, 15'000, 600);
}

TEST(RngTest, FloatRangeIsInclusiveAndSwapSafe) {
  Rng r(99);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  double sum = 0;
  for (int i = 0; i < 100'000; ++i) {
    const float v = r.Range(-3.0f, 5.0f);
    ASSERT_GE(v, -3.0f);
    ASSERT_LE(v, 5.0f);
    sum += v;
    const float swapped = r.Range(0.3f, 0.1f);
    ASSERT_GE(swapped, 0.1f);
    ASSERT_LE(swapped, 0.3f);
  }
  // The middle of -3 and 5 is 1.
  EXPECT_NEAR(sum / 100'000, 1.0, 0.05);
  for (int i = 0; i < 1000; ++i) {
    const float wide = r.Range(-3.4e38f, 3.4e38f);  // must not overflow
    ASSERT_GE(wide, -3.4e38f);
    ASSERT_LE(wide, 3.4e38f);
  }
}

// Each end comes up once in 2^24 draws; these seeds reach them early.
TEST(RngTest, FloatRangeReachesBothEnds) {
  struct Case {
    uint32_t seed;
    float end;
  };
  for (const Case& c : {Case{240, -3.0f}, Case{165, 5.0f}}) {
    Rng r(c.seed);
    bool hit = false;
    // Exact comparison is right here: a draw of 0 gives the low end and a draw of 1 returns the
    // high end, both without rounding.
    for (int i = 0; i < 200'000 && !hit; ++i) hit = r.Range(-3.0f, 5.0f) == c.end;
    EXPECT_TRUE(hit) << c.end;
  }
}

TEST(RngTest, ValueStaysInUnitInterval) {
  Rng r(5);
  // Each starts at the opposite end, so the first draw replaces them unless it equals that end.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100'000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(RngTest, SharedRandomIsOneGeneratorThatInitStateMakesRepeatable) {
  EXPECT_EQ(&SharedRandom(), &SharedRandom());
  // Discards the clock seed, so the shared generator must now match a fresh one with the same
  // seed.
  SharedRandom().InitState(8);
  Rng same(8);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(SharedRandom().Range(0, 100), same.Range(0, 100));
}

}  // namespace
}  // namespace engine
