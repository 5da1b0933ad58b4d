#include "core/SpeedUpPrice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "engine/Log.h"

namespace burrow {
namespace {

constexpr int kMax = std::numeric_limits<int32_t>::max();

struct PriceCase {
  int freeTime, unitTime, costPerUnit;
  float seconds;
  int price;
};

void ExpectPrices(std::initializer_list<PriceCase> cases) {
  for (const PriceCase& c : cases) {
    EXPECT_EQ(SpeedUpPrice(c.seconds, c.freeTime, c.unitTime, c.costPerUnit), c.price)
        << c.seconds << " s at free " << c.freeTime << ", unit " << c.unitTime << ", " << c.costPerUnit << " per unit";
  }
}

TEST(SpeedUpPriceTest, TheFreeTimeIsAThresholdThenEveryStartedUnitOfTheWholeWaitCounts) {
  ExpectPrices({
      {60, 60, 2, 0.0f, 0},
      {60, 60, 2, 60.0f, 0},     // the free time itself is free
      {60, 60, 2, 60.001f, 4},   // just past it the whole wait is priced: two started units
      {60, 60, 2, 61.0f, 4},
      {60, 60, 2, 120.0f, 4},    // an exact multiple starts no further unit
      {60, 60, 2, 120.5f, 6},
      {60, 60, 2, -5.0f, 0},
      {0, 60, 2, 0.5f, 2},       // no free time: any wait starts a unit
      {60, 60, 2, NAN, 0},
  });
}

TEST(SpeedUpPriceTest, TheQuotientIsTakenInSinglePrecision) {
  // 29381598 / 7 is 4197371.14 in double precision but exactly 4197371 in single.
  ExpectPrices({{60, 7, 1, 29381598.0f, 4197371}});
}

TEST(SpeedUpPriceTest, LongWaitsAreFormedWiderAndClampedToThe32BitRange) {
  ExpectPrices({
      {60, 1, 2, 1e9f, 2000000000},  // near the limit, still exact
      {60, 1, 3, 1e9f, kMax},        // 3e9 passes 32 bits
      {60, 60, 1000, 1e9f, kMax},
      {60, 1, 1, 3e38f, kMax},       // more units than an integer holds
      {60, 1, 1, INFINITY, kMax},
  });
}

TEST(SpeedUpPriceTest, AUnitTimeOfZeroOrLessPricesNothingAndSaysSo) {
  for (int unit : {0, -60}) {
    engine::LogCapture log;
    EXPECT_EQ(SpeedUpPrice(600.0f, 60, unit, 2), 0) << unit;
    EXPECT_TRUE(log.Contains("speed-up unit time is not above 0", engine::LogLevel::Error)) << unit;
  }
}

}  // namespace
}  // namespace burrow
