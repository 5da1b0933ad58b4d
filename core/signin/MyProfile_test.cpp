/*
 * One test follows a MyProfile from before it exists, through waking, a stored server time and a
 * duplicate, to its destruction. At each stage it reads the time through MyProfile and, from the
 * stored time on, through ServerClock as well.
 */
#include "core/signin/MyProfile.h"

#include <gtest/gtest.h>

#include "core/ServerClock.h"
#include "core/TimerManager.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

constexpr int64_t kNow = 1'800'000'000'000;

TEST(MyProfileClock, TheProfileWakesOnTheDeviceClockAndRunsTheClockTheTimersRead) {
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  EXPECT_EQ(MyProfile::ServerNow(), clock->UtcMilliseconds());  // no profile: the device's clock

  MyProfile& profile = engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  EXPECT_EQ(MyProfile::Instance(), &profile);
  EXPECT_EQ(profile.playfabTimestamp(), clock->UtcMilliseconds());
  profile.set_playfabTimestamp(kNow);
  // Advance takes seconds while the clocks count milliseconds, so 1.5 shows up as 1500.
  clock->Advance(1.5);
  EXPECT_EQ(profile.playfabTimestamp(), kNow + 1500);
  EXPECT_EQ(MyProfile::ServerNow(), kNow + 1500);
  EXPECT_EQ(ServerClock::Now(), kNow + 1500);
  // (kNow + 11'500) - (kNow + 1'500) leaves 10'000 ms, which is 10 s.
  EXPECT_EQ(TimerManager::CalculateRemainingSeconds(kNow + 11'500), 10);

  // A duplicate destroys itself on waking and leaves the clock to the instance.
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  EXPECT_EQ(ServerClock::Now(), kNow + 1500);

  engine.DestroyImmediate(profile.gameObject());
  EXPECT_EQ(MyProfile::Instance(), nullptr);
  EXPECT_EQ(MyProfile::ServerNow(), clock->UtcMilliseconds());
  EXPECT_EQ(ServerClock::Now(), clock->UtcMilliseconds());
}

}  // namespace
}  // namespace burrow
