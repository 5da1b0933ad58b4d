#include "world/GlobalLocationsManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Random.h"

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

TEST_F(GlobalLocationsManagerTest, TheFirstBattlesLootComesWholeAndOtherLootIsDrawnBelowFive) {
  titledata::Loot loot;
  loot.items.assign(40, "knife");
  titledata::GlobalLocation city = Location("global_location_0", "", {"", ""});
  for (titledata::LocalPoint& point : city.localPoints) point.loots = {loot};
  ASSERT_EQ(city.localPoints[0].uid, "global_location_0_0");
  city.localPoints[0].uid = "local_point_0_0";
  city.localPoints[1].uid = "local_point_0_1";
  TitleData::globalLocations.globalLocations = {city};
  engine::SharedRandom().InitState(7);
  map.Init();

  const GlobalLocationData& location = *map.GlobalLocations[0];
  const auto durabilities = [&](size_t point) {
    const std::vector<int>& d = location.PointLocations[point]->LootsData.at(0).itemsDurability;
    EXPECT_EQ(d.size(), 40u);
    return std::set<int>(d.begin(), d.end());
  };
  EXPECT_EQ(durabilities(0), std::set<int>{5});
  EXPECT_EQ(durabilities(1), (std::set<int>{3, 4}));
}

}  // namespace
}  // namespace burrow
