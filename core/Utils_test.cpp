#include "core/Utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "core/FennickUtils.h"
#include "core/GameEvents.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "world/GlobalLocationsManager.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using ModuleTypes = ZizerizModuleSettingData::ZizerizModuleTypes;

std::shared_ptr<engine::BasicApplicationHost> GermanHost() {
  auto host = std::make_shared<engine::BasicApplicationHost>();
  host->numbers.decimalSeparator = ",";
  host->numbers.groupSeparator = ".";
  return host;
}

// ---- texts

TEST(UtilsTextTest, FormatTime) {
  const struct {
    float time;
    const char* text;
  } cases[] = {
      {0, "0s"},          {59.9f, "59s"},         {60, "1m 0s"},
      {3725, "1h 2m 5s"}, {-0.5f, "0s"},          {90061, "25h 1m 1s"},
      {3600, "1h 0m 0s"}, {7260.5f, "2h 1m 0s"}, {std::numeric_limits<float>::quiet_NaN(), "0s"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatTime(c.time), c.text) << c.time;
}

TEST(UtilsTextTest, FormatTimeTwoPoints) {
  const struct {
    float time;
    bool showHours, showMins;
    const char* text;
  } cases[] = {
      {3725, true, true, "01:02:05"},  {125, true, true, "02:05"},    {5, true, true, "00:05"},
      {-7, true, true, "00:00"},       {3725, false, true, "02:05"},  {5, true, false, "05"},
      {3600, false, false, "00"},      {125, true, false, "02:05"},   {360000, true, true, "100:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::FormatTimeTwoPoints(c.time, c.showHours, c.showMins), c.text)
        << c.time << " " << c.showHours << " " << c.showMins;
  }
}

TEST(UtilsTextTest, FormatTimeRaw) {
  EXPECT_EQ(Utils::FormatTimeRaw(0, 5, 7, false), "05:07");
  EXPECT_EQ(Utils::FormatTimeRaw(0, 5, 7, true), "00:05:07");
  EXPECT_EQ(Utils::FormatTimeRaw(3, 0, 0, false), "03:00:00");
  EXPECT_EQ(Utils::FormatTimeRaw(0, -5, 123, false), "-05:123");
}

TEST(UtilsTextTest, FormattedNumberInBothLocales) {
  const struct {
    double number;
    const char* english;
    const char* german;
  } cases[] = {
      {1234, "1,234", "1.234"},
      {1234.5, "1,234.5", "1.234,5"},
      {1234.567, "1,234.57", "1.234,57"},
      {0.004, "0", "0"},
      {-0.004, "0", "0"},  // rounds to zero: no sign
      {-1234.5, "-1,234.5", "-1.234,5"},
      {1.005, "1.01", "1,01"},  // 1.00499999... taken to 15 digits first
      {0.005, "0.01", "0,01"},
      {-2.675, "-2.68", "-2,68"},
      {999.995, "1,000", "1.000"},
      {0, "0", "0"},
      {1234567.891, "1,234,567.89", "1.234.567,89"},
      {123456789012345678.0, "123,456,789,012,346,000", "123.456.789.012.346.000"},
      {100000000000000.5, "100,000,000,000,001", "100.000.000.000.001"},  // exact half at the 16th digit
      {100000000000000.49, "100,000,000,000,000", "100.000.000.000.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetFormattedNumber(c.number), c.english) << c.number;
    EXPECT_EQ(FennickUtils::GetFormattedNumber(c.number), c.english) << c.number;
  }
  engine::ScopedApplicationHost german(GermanHost());
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetFormattedNumber(c.number), c.german) << c.number;
    EXPECT_EQ(FennickUtils::GetFormattedNumber(c.number), c.german) << c.number;
  }
}

TEST(UtilsTextTest, FormattedNumberOfNonFiniteValuesDoesNotFail) {
  EXPECT_EQ(Utils::GetFormattedNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(Utils::GetFormattedNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(UtilsTextTest, KiloFormatNumberInBothLocales) {
  const struct {
    int num;
    const char* english;
    const char* german;
  } cases[] = {
      {0, "0", "0"},
      {9999, "9,999", "9.999"},
      {10000, "10K", "10K"},
      {12345, "12K", "12K"},
      {99999, "99K", "99K"},
      {100000, "100K", "100K"},
      {1234567, "1,234K", "1.234K"},
      {9999999, "9,999K", "9.999K"},
      {10000000, "10M", "10M"},
      {12345678, "12M", "12M"},
      {99999999, "99M", "99M"},
      {100000000, "100M", "100M"},
      {123456789, "123M", "123M"},
      {INT_MAX, "2,147M", "2.147M"},
      {-5, "-5", "-5"},
      {-12345, "-12,345", "-12.345"},
      {INT_MIN, "-2,147,483,648", "-2.147.483.648"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::GetKiloFormatNumber(c.num), c.english) << c.num;
  engine::ScopedApplicationHost german(GermanHost());
  for (const auto& c : cases) EXPECT_EQ(Utils::GetKiloFormatNumber(c.num), c.german) << c.num;
}

TEST(UtilsTextTest, ArrayToString) {
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{"a", "b", "c"}), "a,b,c");
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{"a"}), "a");
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{}), "");
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{"", "b", ""}), ",b,");
  EXPECT_EQ(Utils::ArrayToString(nullptr), "");
}

// ---- services

struct UtilsTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;

  template <class T>
  T& Add() {
    return engine.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
  }

  static std::shared_ptr<ZizerizModuleData> Module(std::string uid, ModuleTypes type, Resources resource, int level,
                                                   std::vector<int> capacities = {}) {
    auto setting = std::make_shared<ZizerizModuleSettingData>();
    setting->Type = type;
    setting->Resource = resource;
    for (int capacity : capacities) {
      ZizerizModuleSettingData::ZizerizModuleLevel row;
      row.maxResourceCapacity = capacity;
      setting->Levels.push_back(row);
    }
    auto module = std::make_shared<ZizerizModuleData>();
    module->UID = std::move(uid);
    module->CurrentLevel = level;
    module->LoadSettings(std::move(setting));
    return module;
  }
};

TEST_F(UtilsTest, SceneTestsFollowTheActiveScene) {
  for (int index : {0, 1, 2}) engine.RegisterScene(index, "scene" + std::to_string(index), [](engine::Engine&) {});
  const struct {
    int scene;
    bool splash, menu;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
  for (const auto& c : cases) {
    engine.LoadScene(c.scene);
    engine.Step(0.016);
    EXPECT_EQ(Utils::InSplash(), c.splash) << c.scene;
    EXPECT_EQ(Utils::InMenu(), c.menu) << c.scene;
  }
}

TEST_F(UtilsTest, StorageCapacityCountsTheStoredItems) {
  auto& items = Add<PlayerItemsManager>();
  items.StorageCapacity = 5;
  items.StorageItems = {"i1", "i2", "i3"};
  EXPECT_TRUE(Utils::CheckStorageAvailableCapacity(0));
  EXPECT_TRUE(Utils::CheckStorageAvailableCapacity(2));
  EXPECT_FALSE(Utils::CheckStorageAvailableCapacity(3));
  items.StorageItems.push_back("i4");
  items.StorageItems.push_back("i5");
  items.StorageItems.push_back("i6");  // over capacity: no room at all
  EXPECT_FALSE(Utils::CheckStorageAvailableCapacity(0));
  EXPECT_TRUE(Utils::CheckStorageAvailableCapacity(-1));
}

TEST_F(UtilsTest, EnoughResourcesCapacity) {
  auto& player = Add<PlayerData>();
  player.MaxFoodCapacity = 100;
  player.MaxMoneyCapacity = 100;
  player.MaxGunpowderCapacity = 100;
  const struct {
    Resources resource;
    float food;
    int money;
    float gunpowder;
    int amount;
    bool enough;
  } cases[] = {
      {Resources::FOOD, 95, 0, 0, 10, false},
      {Resources::FOOD, 90, 0, 0, 10, true},  // reaching the capacity is fine
      {Resources::MONEY, 0, 95, 0, 5, true},
      {Resources::MONEY, 0, 96, 0, 5, false},
      {Resources::GUNPOWDER, 0, 0, 100, 1, false},
      {Resources::GUNPOWDER, 0, 0, 100, 0, true},
      {Resources::TRAINING, 1000, 1000, 1000, 1000, true},
      {Resources::NONE, 1000, 1000, 1000, 1000, true},
      {Resources::FOOD, 1000, 0, 0, 0, false},  // already over
  };
  for (const auto& c : cases) {
    player.Food = c.food;
    player.Money = c.money;
    player.Gunpowder = c.gunpowder;
    EXPECT_EQ(Utils::EnoughResourcesCapacity(c.resource, c.amount), c.enough)
        << static_cast<int>(c.resource) << " " << c.amount;
  }
}

TEST_F(UtilsTest, ServiceFunctionsWithoutTheirServiceGiveEmptyAnswersAndLog) {
  EXPECT_FALSE(Utils::EnoughResourcesCapacity(Resources::TRAINING, 1));
  EXPECT_FALSE(Utils::CheckStorageAvailableCapacity(0));
  EXPECT_EQ(Utils::GetCurrentGlobalLocationPosition(), engine::Vector3::zero());
  EXPECT_TRUE(Utils::GetPackByID("hc_1").id.empty());
  EXPECT_TRUE(Utils::GetHcPackInfo("hc_1").id.empty());
  EXPECT_FALSE(Utils::IsDwellerAtGym(UnitInfoData{"u1", false, "zizeriz_module_0_1"}));
  Utils::CheckResourcesMaxCapacityUpdated(*Module("m", ModuleTypes::SUPPORT, Resources::FOOD, 1, {10}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 7u);
  EXPECT_TRUE(log.Contains("PlayerData is loaded", engine::LogLevel::Error));
}

struct CapacityEvents {
  std::vector<int> food, money, gunpowder;
  CapacityEvents() {
    GameEvents::OnMaxFoodCapacityChanged.Add(this, [this](int v) { food.push_back(v); });
    GameEvents::OnMaxSoftCurrencyCapacityChanged.Add(this, [this](int v) { money.push_back(v); });
    GameEvents::OnMaxGunpowderCapacityChanged.Add(this, [this](int v) { gunpowder.push_back(v); });
  }
  ~CapacityEvents() {
    GameEvents::OnMaxFoodCapacityChanged.RemoveAll(this);
    GameEvents::OnMaxSoftCurrencyCapacityChanged.RemoveAll(this);
    GameEvents::OnMaxGunpowderCapacityChanged.RemoveAll(this);
  }
};

TEST_F(UtilsTest, StorageRoomSetsItsResourceCapacityAndRaisesItsEvent) {
  auto& player = Add<PlayerData>();
  player.GameData.zizerizFoodInitialCapacity = 50;
  player.GameData.zizerizMoneyInitialCapacity = 70;
  player.GameData.zizerizGunpowderInitialCapacity = 90;
  player.MaxFoodCapacity = player.MaxMoneyCapacity = player.MaxGunpowderCapacity = 1;
  CapacityEvents events;

  Utils::CheckResourcesMaxCapacityUpdated(*Module("f", ModuleTypes::SUPPORT, Resources::FOOD, 2, {100, 200}));
  Utils::CheckResourcesMaxCapacityUpdated(*Module("f", ModuleTypes::SUPPORT, Resources::FOOD, 2, {100, 200}));
  EXPECT_EQ(player.MaxFoodCapacity, 250);  // set, not added
  EXPECT_EQ(events.food, (std::vector<int>{250, 250}));

  Utils::CheckResourcesMaxCapacityUpdated(*Module("m", ModuleTypes::SUPPORT, Resources::MONEY, 9, {100, 300}));
  EXPECT_EQ(player.MaxMoneyCapacity, 370);  // beyond the table: the last row
  EXPECT_EQ(events.money, (std::vector<int>{370}));

  Utils::CheckResourcesMaxCapacityUpdated(*Module("g", ModuleTypes::SUPPORT, Resources::GUNPOWDER, 0, {100}));
  EXPECT_EQ(player.MaxGunpowderCapacity, 90);  // level 0: an all-zero row
  EXPECT_EQ(events.gunpowder, (std::vector<int>{90}));

  EXPECT_EQ(player.MaxMoneyCapacity, 370);
  EXPECT_EQ(events.food.size(), 2u);
  EXPECT_EQ(events.money.size(), 1u);
}

TEST_F(UtilsTest, OnlyStorageRoomsOfTheThreeResourcesChangeCapacities) {
  auto& player = Add<PlayerData>();
  player.GameData.zizerizFoodInitialCapacity = 50;
  player.GameData.zizerizMoneyInitialCapacity = 70;
  player.GameData.zizerizGunpowderInitialCapacity = 90;
  player.MaxFoodCapacity = 1;
  CapacityEvents events;
  Utils::CheckResourcesMaxCapacityUpdated(*Module("p", ModuleTypes::PRODUCTION, Resources::FOOD, 1, {100}));
  Utils::CheckResourcesMaxCapacityUpdated(*Module("t", ModuleTypes::SUPPORT, Resources::TRAINING, 1, {100}));
  ZizerizModuleData empty;
  Utils::CheckResourcesMaxCapacityUpdated(empty);
  EXPECT_EQ(player.MaxFoodCapacity, 1);
  EXPECT_TRUE(events.food.empty() && events.money.empty() && events.gunpowder.empty());
}

TEST_F(UtilsTest, AssaultWeaponGuidanceEndsOnceWithoutSaving) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("burrow_utils_prefs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.json";
  {
    engine::ScopedPreferenceStore prefs(std::make_shared<engine::PreferenceStore>(file.string()));
    int resumed = 0;
    GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.Add(this, [&resumed] { ++resumed; });
    EXPECT_TRUE(Utils::NeedHelpFirstEquipmentAfterFTUE());
    Utils::StopHelpForEquipmentAfterFTUE();
    GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.RemoveAll(this);
    EXPECT_FALSE(Utils::NeedHelpFirstEquipmentAfterFTUE());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VARNOCK_FIRST_ASSAULT_EQUIPMENT"), 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  std::filesystem::remove_all(dir);
}

TEST(UtilsItemTest, AssaultWeapons) {
  using W = ItemData::WeaponType;
  const struct {
    W weapon;
    bool assault;
  } cases[] = {
      {W::NONE, false},   {W::KNIFE, false},   {W::RIFLE, true},  {W::REVOLVER, true}, {W::CROSSBOW, false},
      {W::WRENCH, false}, {W::STICK, false},   {W::SNIPER, true}, {W::SHOTGUN, true},  {W::USP_SIL, false},
      {W::BERETTA, true}, {W::BLADE, false},   {W::GUN, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::ItemIsAnAssaultWeapon({ItemData::ItemType::WEAPON, c.weapon}), c.assault)
        << static_cast<int>(c.weapon);
    EXPECT_FALSE(Utils::ItemIsAnAssaultWeapon({ItemData::ItemType::EQUIPMENT, c.weapon}));
    EXPECT_FALSE(Utils::ItemIsAnAssaultWeapon({ItemData::ItemType::NONE, c.weapon}));
  }
}

TEST_F(UtilsTest, CurrentLocationPositionFallsBackToTheShelterThenToZero) {
  auto& world = Add<GlobalLocationsManager>();
  auto location = [](const char* uid, engine::Vector3 pivot) {
    auto data = std::make_shared<GlobalLocationData>();
    data->UID = uid;
    data->GlobalViewCameraPivot = pivot;
    return data;
  };
  auto shelter = location("zizeriz", {1, 2, 3});
  auto forest = location("forest", {4, 5, 6});
  world.GlobalLocations = {forest, shelter};

  world.GlobalLocationSelected = forest;
  EXPECT_EQ(Utils::GetCurrentGlobalLocationPosition(), (engine::Vector3{4, 5, 6}));
  world.GlobalLocationSelected = nullptr;
  EXPECT_EQ(Utils::GetCurrentGlobalLocationPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  world.GlobalLocations = {forest};
  EXPECT_EQ(Utils::GetCurrentGlobalLocationPosition(), engine::Vector3::zero());
  EXPECT_TRUE(log.Contains("Global Location ID [zizeriz] not found!", engine::LogLevel::Error));
}

TEST_F(UtilsTest, PackLookUpsTakeTheFirstExactMatch) {
  auto& catalog = Add<Catalog>();
  catalog.hcPacks = {{"hc_small", 100, 199}, {"hc_big", 500, 899}, {"hc_big", 600, 999}};
  auto& market = Add<MarketManager>();
  auto sprite = std::make_shared<engine::Sprite>(engine::Sprite{"big"});
  market.PacksInfo = {{"hc_small", nullptr, "Small"}, {"hc_big", sprite, "Big"}, {"hc_big", nullptr, "Other"}};

  const Catalog::CurrencyPack pack = Utils::GetPackByID("hc_big");
  EXPECT_EQ(pack.amount, 500);
  EXPECT_EQ(pack.price, 899);
  const MarketManager::PackInfo info = Utils::GetHcPackInfo("hc_big");
  EXPECT_EQ(info.title, "Big");
  EXPECT_EQ(info.preview, sprite);

  for (const char* missing : {"HC_BIG", "hc_big ", ""}) {
    const Catalog::CurrencyPack none = Utils::GetPackByID(missing);
    EXPECT_TRUE(none.id.empty() && none.amount == 0 && none.price == 0) << missing;
    const MarketManager::PackInfo empty = Utils::GetHcPackInfo(missing);
    EXPECT_TRUE(empty.id.empty() && !empty.preview && empty.title.empty()) << missing;
  }
}

TEST_F(UtilsTest, DwellerRoomTests) {
  auto& shelter = Add<ZizerizManager>();
  shelter._zizerizModulesData = {
      Module("gym", ModuleTypes::TRAINING, Resources::TRAINING, 1),
      Module("office", ModuleTypes::ACCOUNT_OFFICE, Resources::MONEY, 1),
      Module("kitchen", ModuleTypes::KITCHEN, Resources::FOOD, 1),
      Module("academy", ModuleTypes::ARMOURER_ACADEMY, Resources::GUNPOWDER, 1),
      Module("store", ModuleTypes::SUPPORT, Resources::FOOD, 1),
      std::make_shared<ZizerizModuleData>(ZizerizModuleData{.UID = "empty"}),
  };
  const struct {
    const char* module;
    bool gym, office, kitchen, academy;
  } cases[] = {
      {"gym", true, false, false, false},     {"office", false, true, false, false},
      {"kitchen", false, false, true, false}, {"academy", false, false, false, true},
      {"store", false, false, false, false},  {"empty", false, false, false, false},
      {"nowhere", false, false, false, false}, {"", false, false, false, false},
  };
  for (const auto& c : cases) {
    const UnitInfoData dweller{"u1", false, c.module};
    EXPECT_EQ(Utils::IsDwellerAtGym(dweller), c.gym) << c.module;
    EXPECT_EQ(Utils::IsDwellerAtAccountOffice(dweller), c.office) << c.module;
    EXPECT_EQ(Utils::IsDwellerAtKitchen(dweller), c.kitchen) << c.module;
    EXPECT_EQ(Utils::IsDwellerAtArmourerAcademy(dweller), c.academy) << c.module;
  }
}

TEST_F(UtilsTest, DwellerInNoRoomNeedsNoShelter) {
  EXPECT_FALSE(Utils::IsDwellerAtKitchen(UnitInfoData{"u1", false, ""}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace burrow
