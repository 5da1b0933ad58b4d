#include "world/GlobalLocationsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

titledata::GlobalLocation Location(const std::string& uid, const std::string& required,
                                   const std::vector<std::string>& unlocks) {
  titledata::GlobalLocation location;
  location.uid = uid;
  location.global_location_required = required;
  for (size_t i = 0; i < unlocks.size(); ++i) {
    titledata::LocalPoint point;
    point.uid = uid + "_" + std::to_string(i);
    point.cost = static_cast<int>(i) + 1;
    point.globalLocationUnlock = unlocks[i];
    location.localPoints.push_back(point);
  }
  return location;
}

struct GlobalLocationsManagerTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  GlobalLocationsManager& map = engine.CreateObject("Map").AddComponent<GlobalLocationsManager>();
  void TearDown() override {
    TitleData::globalLocations = {};
    PlayerProfile::playerProgressData = {};
  }
};

TEST_F(GlobalLocationsManagerTest, LocationsTakeTheirPointsFromTheTitleDataAndTheirStateFromTheProgress) {
  TitleData::globalLocations.globalLocations = {Location("first", "", {"second", ""}),
                                                Location("second", "first", {"", "", ""}),
                                                Location("third", "second", {})};
  GlobalLocationProgress second;
  second.uid = "second";
  second.mainProgressAmount = 5;  // more than its points: all completed
  second.isLocked = false;
  PlayerProfile::playerProgressData.globalLocationsProgress = {second};
  map.Init();

  ASSERT_EQ(map.GlobalLocations.size(), 3u);
  const GlobalLocationData& first = *map.GlobalLocations[0];
  ASSERT_EQ(first.PointLocations.size(), 2u);
  EXPECT_EQ(first.PointLocations[0]->UID, "first_0");
  EXPECT_EQ(first.PointLocations[0]->BattleCost, 1);
  EXPECT_EQ(first.PointLocations[0]->GlobalLocationUnlockedAfterWonBattle, "second");
  EXPECT_FALSE(first.IsLocked);  // needs no other location
  EXPECT_EQ(first.GetProgressData().mainProgressAmount, 0);

  const GlobalLocationProgress saved = map.GetGlobalLocationDataByUID("second")->GetProgressData();
  EXPECT_EQ(saved.mainProgressAmount, 3);
  EXPECT_TRUE(saved.mainProgressCompleted);
  EXPECT_FALSE(saved.isLocked);
  // No progress yet for a location that needs another one: still locked.
  EXPECT_TRUE(map.GetGlobalLocationDataByUID("third")->IsLocked);
  EXPECT_FALSE(map.GetGlobalLocationDataByUID("third")->GetProgressData().mainProgressCompleted);
}

}  // namespace
}  // namespace burrow
