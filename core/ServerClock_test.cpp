/*
 * Checks how the clock advances and which clock Now() reads, on a manual clock that moves only
 * when a test moves it.
 */
#include "core/ServerClock.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace burrow {
namespace {

constexpr int64_t kNow = 1'800'000'000'000;

struct ClockOwner : engine::Component {
  ServerClock clock;
};

struct ServerClockTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};

  // The clock is a member of the component, so destroying the owner's object ends both together.
  // It is set here but not run.
  ClockOwner& Owner(int64_t now) {
    ClockOwner& owner = engine.CreateObject("ClockOwner").AddComponent<ClockOwner>();
    owner.clock.Set(now);
    return owner;
  }
};

TEST_F(ServerClockTest, AdvancesWithRealTimeFromTheLastWrite) {
  ServerClock server;
  server.Set(kNow);
  EXPECT_EQ(server.Read(), kNow);  // exactly the written value at once
  // These 10 s pass before the second Set and must not show in the next reading.
  clock->Advance(10.0);
  server.Set(kNow);
  clock->Advance(1.5);
  EXPECT_EQ(server.Read(), kNow + 1500);
  // Game time is frozen, yet the 2 s step still counts: 1500 + 2000 = 3500 ms.
  engine.set_timeScale(0);
  engine.Step(2.0);
  EXPECT_EQ(server.Read(), kNow + 3500);
  server.Set(kNow + 1500);  // a reply 2 s behind moves the clock back
  EXPECT_EQ(server.Read(), kNow + 1500);
}

TEST_F(ServerClockTest, NowReadsTheRunningClockWhileItsOwnerLivesElseTheDevicesClock) {
  EXPECT_EQ(ServerClock::Now(), clock->UtcMilliseconds());  // none runs
  EXPECT_EQ(ServerClock::DeviceNow(), clock->UtcMilliseconds());

  ClockOwner& first = Owner(kNow);
  EXPECT_EQ(ServerClock::Now(), clock->UtcMilliseconds());  // set, not running yet
  first.clock.Run(first.ref());
  clock->Advance(2.0);
  EXPECT_EQ(ServerClock::Now(), kNow + 2000);

  ClockOwner& second = Owner(kNow + 60'000);
  second.clock.Run(second.ref());
  EXPECT_EQ(ServerClock::Now(), kNow + 60'000);  // the later one takes over

  // The first owner is still alive, but its clock was replaced and does not take over again; Now()
  // falls back to the device's clock.
  engine.DestroyImmediate(second.gameObject());
  EXPECT_EQ(ServerClock::Now(), clock->UtcMilliseconds());
}

}  // namespace
}  // namespace burrow
