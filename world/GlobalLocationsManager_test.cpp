/*
 * Checks how Init turns the title data into the world map's locations and points and lays the
 * player's progress over them, and how look-ups by uid answer afterwards. The map tests fill the
 * static TitleData and PlayerProfile records first, call map.Init() and then read
 * map.GlobalLocations or a look-up; records written after Init would have no effect. The fixture
 * empties those shared records after a test, so the next one starts without them. The raid test
 * uses a single point record and no map.
 */
#include "world/GlobalLocationsManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/AssetManager.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace burrow {
namespace {

// Builds a location with one point for each entry of `unlocks`; an empty entry is a point that
// unlocks nothing, an empty list a location without points. Location("first", "", {"second", ""})
// gives the points first_0 at cost 1 and first_1 at cost 2.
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

// `engine` has to stay above `map`: members are initialised in order, and `map` refers to a
// component the engine creates.
struct GlobalLocationsManagerTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  GlobalLocationsManager& map = engine.CreateObject("Map").AddComponent<GlobalLocationsManager>();
  void TearDown() override {
    TitleData::globalLocations = {};
    TitleData::enemyData = {};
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
  // The saved progress is 3, not the 5 read in: Init marks points as completed up to the end of
  // the list and the excess is dropped.
  EXPECT_EQ(saved.mainProgressAmount, 3);
  EXPECT_TRUE(saved.mainProgressCompleted);
  EXPECT_FALSE(saved.isLocked);
  // No progress yet for a location that needs another one: still locked.
  EXPECT_TRUE(map.GetGlobalLocationDataByUID("third")->IsLocked);
  // "third" has no points, and 0 of 0 does not count as completed.
  EXPECT_FALSE(map.GetGlobalLocationDataByUID("third")->GetProgressData().mainProgressCompleted);
}

TEST_F(GlobalLocationsManagerTest, TheFirstBattlesLootComesWholeAndOtherLootIsDrawnBelowFive) {
  titledata::Loot loot;
  // Forty items give the random draw room to produce both 3 and 4.
  loot.items.assign(40, "knife");
  titledata::GlobalLocation city = Location("global_location_0", "", {"", ""});
  for (titledata::LocalPoint& point : city.localPoints) point.loots = {loot};
  ASSERT_EQ(city.localPoints[0].uid, "global_location_0_0");
  // Init knows the first battle by this exact uid, not by its position, so the helper's name is
  // replaced. The second point has the same loot, which leaves the uid as the cause of the
  // difference.
  city.localPoints[0].uid = "local_point_0_0";
  city.localPoints[1].uid = "local_point_0_1";
  TitleData::globalLocations.globalLocations = {city};
  // A fixed seed makes the 40 draws repeatable.
  engine::SharedRandom().InitState(7);
  map.Init();

  const GlobalLocationData& location = *map.GlobalLocations[0];
  // Reduces a point's 40 durabilities to the distinct values, after checking that there is one for
  // each item.
  const auto durabilities = [&](size_t point) {
    const std::vector<int>& d = location.PointLocations[point]->LootsData.at(0).itemsDurability;
    EXPECT_EQ(d.size(), 40u);
    return std::set<int>(d.begin(), d.end());
  };
  EXPECT_EQ(durabilities(0), std::set<int>{5});
  EXPECT_EQ(durabilities(1), (std::set<int>{3, 4}));
}

titledata::EnemyConfig Enemy(const std::string& id, const std::string& type, const std::string& faction, int hp) {
  titledata::EnemyConfig e;
  e.enemy_id = id;
  e.type = type;
  e.faction = faction;
  e.hp = hp;
  return e;
}

TEST_F(GlobalLocationsManagerTest, APointCarriesWhatItsBattleReadsWithEnemiesFactoredAndDefinedByKindAndFaction) {
  // Created before Init, which looks up AssetManager::Instance() for the scenery and the enemy
  // definitions; without it the points would get no scenery and the enemies no template.
  auto& assets = engine.CreateObject("Assets").AddComponent<AssetManager>();
  assets.environmentTemplates = std::make_shared<TemplateAssetCollection>();
  assets.environmentTemplates->templates = {{"a", "Env/A"}, {"b", "Env/B"}};
  assets.enemyData = std::make_shared<EnemyDataAssetCollection>();
  // With the GE dog first, a match by kind alone would return the wrong definition for the RU
  // enemy.
  assets.enemyData->enemyDatas = {
      std::make_shared<const EnemyData>(EnemyData{"ge_dog_def", enemy::EnemyType::DOG, enemy::EnemyFaction::GE, "Enemies/GE_DOG"}),
      std::make_shared<const EnemyData>(EnemyData{"ru_dog_def", enemy::EnemyType::DOG, enemy::EnemyFaction::RU, "Enemies/RU_DOG"})};
  TitleData::enemyData.enemies = {Enemy("dog", "dog", "ru", 100), Enemy("tank", "TANK_0", "GE", 300),
                                  Enemy("odd", "dragon", "GE", 50)};
  titledata::GlobalLocation location = Location("loc", "", {"", "", ""});
  titledata::LocalPoint& point = location.localPoints[1];
  point.name = "Harbour";
  point.battleTimeDuration = 95;
  point.lootType = 2;
  point.fragments = 4;
  // The unknown kind is left out between the two others; the lists stay aligned.
  point.enemies = {{"dog", 1.5f}, {"odd", 1}, {"tank", 1}};
  // `point` refers into `location`, which is copied here, so the point has to be filled in before.
  TitleData::globalLocations.globalLocations = {location};
  map.Init();

  const PointLocationData& p = *map.GlobalLocations[0]->PointLocations[1];
  EXPECT_EQ(p.Name, "Harbour");
  EXPECT_EQ(p.SceneRelated, "BattleMode");
  EXPECT_EQ(p.BattleTime, 95);
  EXPECT_EQ(p.LootType, PointLocationData::BattleLootType::MEDIUM);
  EXPECT_EQ(p.Fragments, 4);
  EXPECT_FALSE(p.IsPvpLocation());
  // Scenery follows the point's place on the path.
  EXPECT_EQ(map.GlobalLocations[0]->PointLocations[0]->EnvironmentPrefab, "Env/A");
  // Index modulo the two templates: 0 gives Env/A, 1 gives Env/B and 2 starts again with Env/A.
  EXPECT_EQ(p.EnvironmentPrefab, "Env/B");
  EXPECT_EQ(map.GlobalLocations[0]->PointLocations[2]->EnvironmentPrefab, "Env/A");
  ASSERT_EQ(p.EnemiesData.size(), 2u);
  ASSERT_EQ(p.Enemies.size(), 2u);
  // By kind and faction, in any case: the RU dog's definition, not the first dog's.
  EXPECT_EQ(p.EnemiesData[0].UID, "ru_dog_def");
  EXPECT_EQ(p.EnemiesData[0].prefab, "Enemies/RU_DOG");
  // Base 100 times the factor 1.5.
  EXPECT_EQ(p.Enemies[0].hp, 150);
  // No definition of that kind in the list: the config's own kind and faction.
  EXPECT_EQ(p.EnemiesData[1].UID, "tank");
  EXPECT_EQ(p.EnemiesData[1].Type, enemy::EnemyType::TANK_0);
  EXPECT_EQ(p.EnemiesData[1].Faction, enemy::EnemyFaction::GE);
  EXPECT_EQ(p.Enemies[1].hp, 300);
}

// Look-ups by uid find the title's locations under their names and the shelter's own place,
// which the title data never lists; only an unknown uid is an error.
TEST_F(GlobalLocationsManagerTest, LookUpsFindTheTitlesLocationsByNameAndTheShelterOfItsOwn) {
  titledata::GlobalLocation city = Location("global_location_0", "", {""});
  city.name = "Ruined City";
  titledata::GlobalLocation forest = Location("global_location_1", "global_location_0", {});
  forest.name = "Pine Forest";
  TitleData::globalLocations.globalLocations = {city, forest};
  map.Init();
  struct Case {
    const char* uid;
    const char* name;  // null: not found
  };
  const Case cases[] = {{"global_location_1", "Pine Forest"},
                        {"global_location_0", "Ruined City"},
                        {"zizeriz", "Shelter"},
                        {"global_location_9", nullptr}};
  for (const Case& c : cases) {
    // A new capture for each row, so an error from one look-up is not counted for the next.
    engine::LogCapture log;
    const GlobalLocationData* found = map.GetGlobalLocationDataByUID(c.uid);
    ASSERT_EQ(found != nullptr, c.name != nullptr) << c.uid;
    if (found) {
      EXPECT_EQ(found->LocationName, c.name);
      EXPECT_EQ(found->UID, c.uid);
    }
    // Checks both directions: the error is logged for the unknown uid and is absent for the three
    // found.
    EXPECT_EQ(log.Contains(std::string("Global Location ID [") + c.uid + "] not found!", engine::LogLevel::Error),
              c.name == nullptr)
        << c.uid;
  }
  // The shelter is no place to fight: the map's list, its markers and progress, stay the title's.
  ASSERT_EQ(map.GlobalLocations.size(), 2u);
  EXPECT_EQ(map.GetLocalPointDataBasedOnUID("zizeriz"), nullptr);
}

// The two incomplete rows leave one field empty; a name or an id alone does not make the point a
// raid.
TEST_F(GlobalLocationsManagerTest, ARaidNeedsBothTheOpponentsIdAndName) {
  struct Case {
    const char* id;
    const char* name;
    bool pvp;
  };
  for (const Case& c : {Case{"op", "Olga", true}, Case{"", "Olga", false}, Case{"op", "", false}}) {
    PointLocationData p;
    p.pvpOpponentPlayerId = c.id;
    p.pvpOpponentPlayerName = c.name;
    EXPECT_EQ(p.IsPvpLocation(), c.pvp) << c.id << "/" << c.name;
  }
}

}  // namespace
}  // namespace burrow
