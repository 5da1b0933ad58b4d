// The world map's own file, data/world/locations.json, against the sample title data: the
// locations and points agree by position, every location has its map with a point object per
// point, and every point's enemies load with their templates.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/AssetManager.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;

template <class T>
T ReadTitle(const char* name) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(fs::path(BURROW_DATA_DIR) / "title-data" / name, missing, error);
  EXPECT_TRUE(text) << error;
  return text ? engine::json::Parse<T>(*text) : T{};
}

TEST(WorldMapDataTest, TheMapsFileAgreesWithTheTitleDataAndEveryPointLoadsWhole) {
  const LocationAssets file = LocationAssets::LoadFile(fs::path(BURROW_DATA_DIR) / "world" / "locations.json");
  TitleData::globalLocations = ReadTitle<titledata::GlobalLocations>("globalLocations.json");
  TitleData::enemyData = ReadTitle<titledata::EnemyData>("enemies.json");
  ASSERT_FALSE(TitleData::globalLocations.globalLocations.empty());
  EXPECT_EQ(file.Mismatches(TitleData::globalLocations), std::vector<std::string>{});

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  auto& assets = engine.CreateObject("AssetManager").AddComponent<AssetManager>();
  std::string error;
  ASSERT_TRUE(assets.LoadAssetsFile(fs::path(BURROW_DATA_DIR) / "assets.json", error)) << error;
  auto& map = engine.CreateObject("Map").AddComponent<GlobalLocationsManager>();
  map.LoadAssets(file);
  engine::LogCapture log;
  map.Init();
  for (const auto& e : log.entries()) {
    if (e.level >= engine::LogLevel::Warning) ADD_FAILURE() << "logged: " << e.text;
  }

  // The shelter, the raids' place and the nine title locations, each found by its uid.
  for (const char* uid : {"zizeriz", "pvp_location_1", "global_location_0", "global_location_8"}) {
    EXPECT_NE(map.GetGlobalLocationDataByUID(uid), nullptr) << uid;
  }
  for (GlobalLocationData* named : {map.City(), map.Tank(), map.Plane(), map.Ship(), map.Forest(), map.Farm()}) {
    EXPECT_NE(named, nullptr);
  }
  EXPECT_EQ(map.City()->UID, "global_location_0");
  EXPECT_EQ(map.Tank()->UID, "global_location_2");
  const auto& titled = TitleData::globalLocations.globalLocations;
  ASSERT_EQ(map.GlobalLocationsData().size(), titled.size());
  for (size_t i = 0; i < titled.size(); ++i) {
    const GlobalLocationData& location = *map.GlobalLocationsData()[i];
    SCOPED_TRACE(location.UID);
    const LocationAssets::MapTemplate* layout = file.FindMapTemplate(location.InternalViewModel);
    ASSERT_NE(layout, nullptr) << location.InternalViewModel;
    EXPECT_GE(layout->points.size(), location.PointLocations.size());
    for (size_t j = 0; j < location.PointLocations.size(); ++j) {
      const PointLocationData& point = *location.PointLocations[j];
      EXPECT_EQ(point.Enemies.size(), titled[i].localPoints[j].enemies.size()) << point.UID;
      EXPECT_EQ(point.EnemiesData.size(), point.Enemies.size()) << point.UID;
      // Only the raid's point stands outside the story.
      EXPECT_EQ(point.IsMainStory, point.UID != "local_point_pvp") << point.UID;
    }
  }
  TitleData::globalLocations = {};
  TitleData::enemyData = {};
}

}  // namespace
}  // namespace burrow
