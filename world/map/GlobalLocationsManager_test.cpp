/*
 * Builds small worlds in memory and checks what GlobalLocationsManager and
 * TravelDistanceInformation make of them. A manager test fills the static TitleData and a matching
 * LocationAssets through Load, calls Init and then reads the resulting locations and points.
 * Stored progress has to be in the static PlayerProfile before Init, which applies it. Several
 * tests call Init twice or keep references across it, so they also hold the manager to refilling
 * its objects in place. The log is captured where a message is part of the expected result.
 */
#include "world/map/GlobalLocationsManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/AssetManager.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "world/map/TravelDistanceInformation.h"

namespace burrow {
namespace {

// Makes one local point for each entry of unlocks, so the length of the vector sets the number of
// points. Uids and costs follow the index: with uid "loc" and two entries the points are loc_0 at
// cost 1 and loc_1 at cost 2.
titledata::GlobalLocation Location(const std::string& uid, const std::string& required,
                                   const std::vector<std::string>& unlocks) {
  titledata::GlobalLocation location;
  location.uid = uid;
  location.name = "Name of " + uid;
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

// The file's side of a title location: the same uids, every point main-story unless named.
LocationAssets::Location Asset(const titledata::GlobalLocation& title, const std::set<size_t>& sidePoints = {}) {
  LocationAssets::Location asset;
  asset.uid = title.uid;
  // Differs from the title's name, so a check on LocationName shows which of the two sources was
  // used.
  asset.name = "editor name";
  for (size_t j = 0; j < title.localPoints.size(); ++j) {
    LocationAssets::Point point;
    point.uid = title.localPoints[j].uid;
    // sidePoints holds indices, not uids: {3} turns the fourth point into a side point.
    point.isMainStory = !sidePoints.count(j);
    asset.points.push_back(point);
  }
  return asset;
}

struct GlobalLocationsManagerTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // Refers to a component that the engine created, so engine must stay declared above it: members
  // are initialised in that order.
  GlobalLocationsManager& map = engine.CreateObject("Map").AddComponent<GlobalLocationsManager>();

  // Title data and a file that agree, with the look-up list holding every title location
  // and a shelter of the file's own.
  void Load(const std::vector<titledata::GlobalLocation>& titled, std::vector<LocationAssets::Location> assets) {
    TitleData::globalLocations.globalLocations = titled;
    LocationAssets file;
    file.locations = std::move(assets);
    LocationAssets::Location shelter;
    shelter.uid = "zizeriz";
    shelter.name = "Shelter";
    file.otherLocations = {shelter};
    file.lookUp = {"zizeriz"};
    // Taken from the file's locations, not the title's: a title location that was given no asset
    // stays unlisted, and the look-up test relies on that for global_location_2.
    for (const auto& l : file.locations) file.lookUp.push_back(l.uid);
    // Of the references only the city is set, to the first location of the file. The look-up test
    // expects City() to return it and Tank() to return null.
    file.references.city = file.locations.empty() ? "" : file.locations.front().uid;
    map.LoadAssets(file);
  }
  // The amount counts main-story points won, not battles or side points.
  static GlobalLocationProgress Progress(const std::string& uid, int amount, bool locked = false) {
    GlobalLocationProgress p;
    p.uid = uid;
    p.mainProgressAmount = amount;
    p.isLocked = locked;
    return p;
  }
  // The statics outlive the fixture, so what one test leaves there would reach the next one's
  // Init. gtest calls this even after a failed ASSERT has ended the test body early.
  void TearDown() override {
    TitleData::globalLocations = {};
    TitleData::enemyData = {};
    PlayerProfile::playerProgressData = {};
  }
};

// Init turns a stored amount into point states: that many main-story points from the start are
// completed, the next one is open and the rest are locked.
TEST_F(GlobalLocationsManagerTest, TheStoredProgressCompletesAndOpensOnlyMainStoryPoints) {
  const titledata::GlobalLocation city = Location("city", "", {"", "", "", ""});
  Load({city, Location("forest", "city", {""})}, {Asset(city, {3}), Asset(Location("forest", "city", {""}))});
  // The unknown uid comes first, so the test also shows that an entry without a location does not
  // keep the ones after it from being applied.
  PlayerProfile::playerProgressData.globalLocationsProgress = {Progress("gone", 2), Progress("city", 1)};
  // Contradicts the amount on purpose, 1 of 3 won: this separates BattlesWereCompleted, which
  // repeats the stored flag, from GetProgressData, which counts the points again.
  PlayerProfile::playerProgressData.globalLocationsProgress[1].mainProgressCompleted = true;
  // Has to exist before Init, whose messages it is to catch.
  engine::LogCapture log;
  map.Init();

  // This reference is read again after the second Init, so Init may refill the GlobalLocationData
  // but not replace it.
  const GlobalLocationData& c = *map.GetGlobalLocationDataByUID("city");
  EXPECT_EQ(c.LocationName, "Name of city");
  struct Want {
    bool completed, locked;
  };
  // 1 of the 3 main points won: the first done, the second open, the third locked; the side
  // point (index 3) keeps what the title data gave it: locked, not completed.
  const Want want[] = {{true, false}, {false, false}, {false, true}, {false, true}};
  ASSERT_EQ(c.PointLocations.size(), 4u);
  for (size_t j = 0; j < 4; ++j) {
    EXPECT_EQ(c.PointLocations[j]->WasCompleted, want[j].completed) << j;
    EXPECT_EQ(c.PointLocations[j]->IsLocked, want[j].locked) << j;
  }
  EXPECT_TRUE(c.BattlesWereCompleted);  // as stored, not recounted
  const GlobalLocationProgress saved = c.GetProgressData();
  EXPECT_EQ(saved.mainProgressAmount, 1);
  EXPECT_FALSE(saved.mainProgressCompleted);
  // A side point won counts for nothing.
  c.PointLocations[3]->WasCompleted = true;
  EXPECT_EQ(c.GetProgressData().mainProgressAmount, 1);
  // The location without progress keeps the file's lock; the absent one is only logged.
  EXPECT_TRUE(log.Contains("Couldn't finde global location data with uid: 'gone'"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  // Every main point won: all completed, none locked, the path complete.
  PlayerProfile::playerProgressData.globalLocationsProgress = {Progress("city", 3)};
  // Works on objects the first Init has already filled, so old locks must be overwritten: point 2
  // was locked above and has to be completed and open now.
  map.Init();
  // Ends at index 2, because index 3 is the side point and the stored amount says nothing about
  // it.
  for (size_t j = 0; j < 3; ++j) {
    EXPECT_TRUE(c.PointLocations[j]->WasCompleted) << j;
    EXPECT_FALSE(c.PointLocations[j]->IsLocked) << j;
  }
  EXPECT_TRUE(c.GetProgressData().mainProgressCompleted);
}

// Rewards belong to the point, so they go to one loot and are not doubled by a second: only a
// carries the 10 soft currency. A point with a reward but no title loot gets a single box to carry
// it, and a point with neither gets no loot.
TEST_F(GlobalLocationsManagerTest, TheFirstLootCarriesTheRewardsAndAPointWithoutLootGetsABox) {
  titledata::GlobalLocation city = Location("city", "", {"", "", ""});
  titledata::Loot first;
  first.uid = "a";
  first.name = "Crate";
  first.items = {"knife", "rifle"};
  titledata::Loot second = first;
  second.uid = "b";
  second.items = {"helmet"};
  // A reference into city: the edits count only because they are made before Load is given its
  // copy.
  titledata::LocalPoint& two = city.localPoints[0];
  two.loots = {first, second};
  two.rewardSC = 10;
  two.rewardFood = 3;
  two.rewardRareBlueprints = 2;
  city.localPoints[1].rewardSC = 10;  // no title loot
  // The third has neither loots nor rewards.
  Load({city}, {Asset(city)});
  map.Init();
  const auto& points = map.GlobalLocationsData()[0]->PointLocations;

  ASSERT_EQ(points[0]->LootsData.size(), 2u);
  const LootDataStruct& a = points[0]->LootsData[0];
  const LootDataStruct& b = points[0]->LootsData[1];
  EXPECT_EQ(a.UID, "a");
  EXPECT_EQ(a.displayName, "Crate");
  EXPECT_EQ(a.items, (std::vector<std::string>{"knife", "rifle"}));
  // One durability for each item of the same loot, here two for the knife and the rifle.
  EXPECT_EQ(a.itemsDurability.size(), 2u);
  EXPECT_EQ(a.softCurrency, 10);
  EXPECT_EQ(a.food, 3);
  // The third of the five counts is the rare one, so a rewardRareBlueprints of 2 fills that place
  // and leaves the others at 0.
  EXPECT_EQ(a.blueprints, profile::Blueprints(0, 0, 2, 0, 0));
  EXPECT_EQ(points[0]->GetBlueprintReward(), profile::Blueprints(0, 0, 2, 0, 0));
  EXPECT_EQ(points[0]->rareBlueprintsReward, 2);
  EXPECT_EQ(b.items, std::vector<std::string>{"helmet"});
  EXPECT_EQ(b.softCurrency + b.food + b.hardCurrency + b.gunpowder, 0);
  EXPECT_FALSE(b.blueprints.HasAnyNonZero());

  ASSERT_EQ(points[1]->LootsData.size(), 1u);
  EXPECT_EQ(points[1]->LootsData[0].displayName, "BOX");
  EXPECT_EQ(points[1]->LootsData[0].UID, "");
  EXPECT_EQ(points[1]->LootsData[0].softCurrency, 10);
  EXPECT_TRUE(points[1]->LootsData[0].items.empty());
  EXPECT_TRUE(points[2]->LootsData.empty());
}

TEST_F(GlobalLocationsManagerTest, TheFirstBattlesLootComesWholeAndOtherLootIsDrawnBelowFive) {
  titledata::Loot loot;
  // Forty items make the drawn case dependable: if 3 and 4 are equally likely, the chance that all
  // forty show the same value is 2 in 2^40.
  loot.items.assign(40, "knife");
  titledata::GlobalLocation city = Location("global_location_0", "", {"", ""});
  for (titledata::LocalPoint& point : city.localPoints) point.loots = {loot};
  // The helper would have named these points global_location_0_0 and global_location_0_1. They
  // take the uids that the tutorial steps in MapPointLocation look for, and they take them before
  // Asset copies the uids, so that file and title still agree.
  city.localPoints[0].uid = "local_point_0_0";
  city.localPoints[1].uid = "local_point_0_1";
  Load({city}, {Asset(city)});
  // Must come before Init for the drawn durabilities to repeat from run to run.
  engine::SharedRandom().InitState(7);
  map.Init();

  const GlobalLocationData& location = *map.GlobalLocationsData()[0];
  // Reduces a point's durabilities to the distinct values, so the checks do not depend on the
  // order of the draws. If the point has no loot, at(0) throws and the test fails instead of
  // reading past the list.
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

// An enemy passes two look-ups: its uid among the title's enemy configs, then that config's type
// and faction among the EnemyData templates. A miss in the first costs one enemy and a warning; a
// miss in the second is an error and ends the point's list.
TEST_F(GlobalLocationsManagerTest, EnemiesKeepTheirOrderSkipUndefinedOnesAndStopAtAMissingTemplate) {
  auto& assets = engine.CreateObject("Assets").AddComponent<AssetManager>();
  assets.environmentTemplates = std::make_shared<TemplateAssetCollection>();
  assets.environmentTemplates->templates = {{"a", "Env/A"}, {"b", "Env/B"}};
  assets.enemyData = std::make_shared<EnemyDataAssetCollection>();
  assets.enemyData->enemyDatas = {
      std::make_shared<const EnemyData>(EnemyData{"ge_dog_def", enemy::EnemyType::DOG, enemy::EnemyFaction::GE, "Enemies/GE_DOG"}),
      std::make_shared<const EnemyData>(EnemyData{"ru_dog_def", enemy::EnemyType::DOG, enemy::EnemyFaction::RU, "Enemies/RU_DOG"})};
  // Lower and upper case are mixed because both have to match the enum values. The two dogs differ
  // by faction alone, and the GE template stands first, so a match by type only would give the RU
  // dog the wrong one.
  TitleData::enemyData.enemies = {Enemy("dog", "dog", "ru", 100), Enemy("gedog", "DOG", "GE", 80),
                                  Enemy("tank", "TANK_0", "GE", 300)};
  titledata::GlobalLocation location = Location("loc", "", {"", "", ""});
  titledata::LocalPoint& point = location.localPoints[1];
  point.name = "Harbour";
  point.battleTimeDuration = 95;
  // The title data holds plain numbers here; the checks below tie 2 to BattleLootType::MEDIUM and
  // the icon's 6 to BOSS.
  point.lootType = 2;
  point.iconType = 6;
  point.fragments = 4;
  // The undefined one is skipped; the tank has no template, so nothing after it loads.
  point.enemies = {{"dog", 1.5f}, {"nobody", 1}, {"gedog", 1}, {"tank", 1}, {"dog", 1}};
  Load({location}, {Asset(location)});
  engine::LogCapture log;
  map.Init();

  const PointLocationData& p = *map.GlobalLocationsData()[0]->PointLocations[1];
  EXPECT_EQ(p.Name, "Harbour");
  // Comes from the file's side: Asset leaves sceneRelated at the default of LocationAssets::Point.
  EXPECT_EQ(p.SceneRelated, "BattleMode");
  EXPECT_EQ(p.BattleTime, 95);
  EXPECT_EQ(p.LootType, PointLocationData::BattleLootType::MEDIUM);
  EXPECT_EQ(p.IconType, PointLocationData::IconLocalPointType::BOSS);
  EXPECT_EQ(p.Fragments, 4);
  // With no stored progress the first point is open and the second is locked.
  EXPECT_TRUE(p.IsLocked);
  EXPECT_FALSE(map.GlobalLocationsData()[0]->PointLocations[0]->IsLocked);
  // Scenery follows the point's place on the path.
  EXPECT_EQ(map.GlobalLocationsData()[0]->PointLocations[0]->EnvironmentPrefab, "Env/A");
  EXPECT_EQ(p.EnvironmentPrefab, "Env/B");
  ASSERT_EQ(p.EnemiesData.size(), 2u);
  ASSERT_EQ(p.Enemies.size(), 2u);
  // By kind and faction, in any case: the RU dog's definition, not the first dog's.
  EXPECT_EQ(p.EnemiesData[0].UID, "ru_dog_def");
  // The number beside the enemy's uid scales its hit points: 100 * 1.5 = 150, while a factor of 1
  // leaves the other dog at 80.
  EXPECT_EQ(p.Enemies[0].hp, 150);
  EXPECT_EQ(p.EnemiesData[1].UID, "ge_dog_def");
  EXPECT_EQ(p.Enemies[1].hp, 80);
  EXPECT_TRUE(log.Contains("Local point [loc_1] has an undefined enemy. Skipping it...", engine::LogLevel::Warning));
  // The index is the place in the title's list and counts the skipped entry too: dog 0, nobody 1,
  // gedog 2, tank 3.
  EXPECT_TRUE(log.Contains("Enemy data couldn't be found. Local point: loc_1, enemy: tank, index: 3",
                           engine::LogLevel::Error));
}

// A location is found by uid when the file lists it for look-up: the shelter is found though the
// title data lacks it, and global_location_2 is not though the title data has it.
TEST_F(GlobalLocationsManagerTest, LookUpsSearchTheirOwnListAndTheFileIsCheckedByPosition) {
  const titledata::GlobalLocation city = Location("global_location_0", "", {""});
  const titledata::GlobalLocation forest = Location("global_location_1", "global_location_0", {"", ""});
  // The file names the forest's second point otherwise and has no third location.
  LocationAssets::Location forestAsset = Asset(forest);
  // Points are paired by index, so this costs an error in the log but not the point: it still
  // answers to the title's uid, global_location_1_1, further down.
  forestAsset.points[1].uid = "local_point_old";
  Load({city, forest, Location("global_location_2", "", {})}, {Asset(city), forestAsset});
  engine::LogCapture log;
  map.Init();
  // This text and the next are built by LocationAssets::Mismatches, so a change of wording there
  // has to be made here too.
  EXPECT_TRUE(log.Contains("global_location_1 point 1: asset local_point_old, title global_location_1_1",
                           engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("title location global_location_2 has no asset", engine::LogLevel::Error));

  struct Case {
    const char* uid;
    const char* name;  // null: not found
  };
  const Case cases[] = {{"global_location_1", "Name of global_location_1"},
                        {"zizeriz", "Shelter"},
                        {"global_location_2", nullptr}};
  for (const Case& c : cases) {
    // A new capture for each uid, so an error logged for one case cannot decide the check of the
    // next.
    engine::LogCapture lookUp;
    const GlobalLocationData* found = map.GetGlobalLocationDataByUID(c.uid);
    ASSERT_EQ(found != nullptr, c.name != nullptr) << c.uid;
    if (found) {
      EXPECT_EQ(found->LocationName, c.name);
    }
    EXPECT_EQ(lookUp.Contains(std::string("Global Location ID [") + c.uid + "] not found!", engine::LogLevel::Error),
              c.name == nullptr)
        << c.uid;
  }
  // Points are found through the completion list; the shelter holds none.
  EXPECT_EQ(map.GetLocalPointDataBasedOnUID("global_location_1_1"),
            map.GetGlobalLocationDataByUID("global_location_1")->PointLocations[1].get());
  EXPECT_EQ(map.GetLocalPointDataBasedOnUID("zizeriz"), nullptr);
  EXPECT_EQ(map.City(), map.GetGlobalLocationDataByUID("global_location_0"));
  EXPECT_EQ(map.Tank(), nullptr);
}

// The event fields are dirtied between two Inits, and the second has to clear them in place, since
// the same reference is read afterwards. The asset leaves isEvent false, so the cleaning is not
// limited to locations the file marks as events.
TEST_F(GlobalLocationsManagerTest, AStartCleansTheEventStateOfEveryLocation) {
  const titledata::GlobalLocation tanks = Location("tanks", "", {""});
  Load({tanks}, {Asset(tanks)});
  map.Init();
  GlobalLocationData& location = *map.GlobalLocationsData()[0];
  location.WasStarted = true;
  location.WasFinished = true;
  location.EventStartedTimestamp = 99;
  map.Init();
  EXPECT_FALSE(location.WasStarted);
  EXPECT_FALSE(location.WasFinished);
  EXPECT_EQ(location.EventStartedTimestamp, 0);
}

TEST(TravelDistanceInformationTest, DistancesGoBothWaysAndTheBoostFollowsTheRatios) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  auto& travel = engine.CreateObject("Travel").AddComponent<TravelDistanceInformation>();
  titledata::GameData game;
  // The pair is listed once in each direction with different distances: the first entry holds for
  // both ways, so the answer is 120 and never 50.
  game.globalViewPathDistances = {{"global_location_0", "global_location_1", 120},
                                  {"global_location_1", "global_location_0", 50}};
  game.equivalenceInSecondsWalkAndBoost = 4;
  game.equivalenceInSecondsBoostTimeAndEnergy = 0.5f;
  travel.LoadInformation(game);
  EXPECT_EQ(travel.GetDistanceBetweenLocations("global_location_0", "global_location_1"), 120);
  EXPECT_EQ(travel.GetDistanceBetweenLocations("global_location_1", "global_location_0"), 120);
  // -1 means that no distance is known, and a location has none to itself either.
  EXPECT_EQ(travel.GetDistanceBetweenLocations("global_location_0", "global_location_2"), -1);
  EXPECT_EQ(travel.GetDistanceBetweenLocations("global_location_0", "global_location_0"), -1);

  // Fractions are cut, not rounded: 125.7 gives 125, and 125.7 / 4 = 31.4 gives 31. Half of that
  // gives 15, whether the seconds are cut before or after.
  const auto info = travel.GetInfoFromDistance(125.7f);
  EXPECT_EQ(info.regularSeconds, 125);
  EXPECT_EQ(info.boostedSeconds, 31);
  EXPECT_EQ(info.boostedEnergyCost, 15);
  // No boost ratio: no boosted walk, not a division by zero.
  game.equivalenceInSecondsWalkAndBoost = 0;
  // Loads into the same component again, so the new ratios have to replace the earlier ones.
  travel.LoadInformation(game);
  const auto none = travel.GetInfoFromDistance(125.7f);
  EXPECT_EQ(none.regularSeconds, 125);
  EXPECT_EQ(none.boostedSeconds, 0);
  EXPECT_EQ(none.boostedEnergyCost, 0);
}

}  // namespace
}  // namespace burrow
