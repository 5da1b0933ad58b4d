/*
 * Checks GameUtils against real managers created inside a small engine, one test per method or
 * group of methods. Each test adds only the managers it needs, fills their public fields and calls
 * the static methods, which find those managers through Instance(). Leaving a manager out is how
 * the error path is tested. The log capture and the recorded events show side effects that return
 * values can't, such as an error that must or must not appear.
 */
#include "zizeriz/GameUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using ModuleTypes = ZizerizModuleSettingData::ZizerizModuleTypes;

// Google Test builds a new fixture for each test, so managers and captured messages start fresh.
// The clock is declared before the engine because members are initialised in order and the engine
// takes the clock.
struct GameUtilsTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;

  template <class T>
  T& Add() {
    // The word template is required because the call depends on T; without it the compiler would
    // read the following < as less-than.
    return engine.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
  }

  // Builds a room whose capacities are listed by level, the first entry being level 1. Level 2
  // with {100, 200} therefore has a capacity of 200. Leaving the list out gives a room without
  // level rows, which is enough where only the type matters.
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

TEST_F(GameUtilsTest, StorageCapacityCountsTheStoredItems) {
  auto& items = Add<PlayerItemsManager>();
  items._storageMaxCapacity = 5;
  for (const char* id : {"i1", "i2", "i3"}) items.AddItemToStorage(id);
  // Five places with three items leave two free, so 0 and 2 fit and 3 doesn't.
  EXPECT_TRUE(GameUtils::CheckStorageAvailableCapacity(0));
  EXPECT_TRUE(GameUtils::CheckStorageAvailableCapacity(2));
  EXPECT_FALSE(GameUtils::CheckStorageAvailableCapacity(3));
  items.AddItemToStorage("i4");
  items.AddItemToStorage("i5");
  items.AddItemToStorage("i6");  // over capacity: no room at all
  EXPECT_FALSE(GameUtils::CheckStorageAvailableCapacity(0));
  // With six items in five places the free space is -1, and -1 >= -1 holds. A negative amount is
  // compared like any other and isn't rejected.
  EXPECT_TRUE(GameUtils::CheckStorageAvailableCapacity(-1));
}

TEST_F(GameUtilsTest, EnoughResourcesCapacity) {
  auto& player = Add<PlayerData>();
  player.MaxFoodCapacity = 100;
  player.MaxMoneyCapacity = 100;
  player.MaxGunpowderCapacity = 100;
  // Each row sets all three stocks and asks about one resource against a capacity of 100. Food at
  // 95 plus 10 makes 105 and fails, while money at 95 plus 5 lands exactly on 100 and passes.
  // TRAINING and NONE pass at any amount because they have no limit. An amount of 0 still fails
  // when the stock is already above the capacity.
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
    EXPECT_EQ(GameUtils::EnoughResourcesCapacity(c.resource, c.amount), c.enough)
        << static_cast<int>(c.resource) << " " << c.amount;
  }
}

TEST_F(GameUtilsTest, ServiceFunctionsWithoutTheirServiceGiveEmptyAnswersAndLog) {
  // Without a player the answer is false even for TRAINING, which has no limit once a player
  // exists.
  EXPECT_FALSE(GameUtils::EnoughResourcesCapacity(Resources::TRAINING, 1));
  EXPECT_FALSE(GameUtils::CheckStorageAvailableCapacity(0));
  EXPECT_EQ(GameUtils::GetCurrentGlobalLocationPosition(), engine::Vector3::zero());
  EXPECT_TRUE(GameUtils::GetPackByID("hc_1").id.empty());
  EXPECT_TRUE(GameUtils::GetHcPackInfo("hc_1").id.empty());
  // The module UID must not be empty here, or the check would return before it looks for the
  // manager and log nothing.
  EXPECT_FALSE(GameUtils::IsDwellerAtGym(UnitInfoData{"u1", false, "zizeriz_module_0_1"}));
  // A SUPPORT room for FOOD passes both filters, so the call gets as far as the missing
  // PlayerData.
  GameUtils::CheckResourcesMaxCapacityUpdated(*Module("m", ModuleTypes::SUPPORT, Resources::FOOD, 1, {10}));
  // One error for each of the seven calls above; a call added to this test must raise the number.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 7u);
  EXPECT_TRUE(log.Contains("PlayerData is loaded", engine::LogLevel::Error));
}

// Records the values each capacity event delivers, in order, for as long as the object lives. The
// handlers are registered under this object's address and write through it, so the object must
// stay where it was built, and the destructor removes them before the vectors go away.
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

TEST_F(GameUtilsTest, StorageRoomSetsItsResourceCapacityAndRaisesItsEvent) {
  auto& player = Add<PlayerData>();
  player.GameData.zizerizFoodInitialCapacity = 50;
  player.GameData.zizerizMoneyInitialCapacity = 70;
  player.GameData.zizerizGunpowderInitialCapacity = 90;
  // The maxima start at 1, a value none of the expected sums has, so a capacity that was never
  // written would show up.
  player.MaxFoodCapacity = player.MaxMoneyCapacity = player.MaxGunpowderCapacity = 1;
  CapacityEvents events;

  GameUtils::CheckResourcesMaxCapacityUpdated(*Module("f", ModuleTypes::SUPPORT, Resources::FOOD, 2, {100, 200}));
  // The same room is reported twice on purpose. The maximum stays at 200 + 50 = 250, yet the event
  // is raised again although nothing changed.
  GameUtils::CheckResourcesMaxCapacityUpdated(*Module("f", ModuleTypes::SUPPORT, Resources::FOOD, 2, {100, 200}));
  EXPECT_EQ(player.MaxFoodCapacity, 250);  // set, not added
  EXPECT_EQ(events.food, (std::vector<int>{250, 250}));

  // Level 9 of a two-row table uses the last row, so the sum is 300 + 70 = 370.
  GameUtils::CheckResourcesMaxCapacityUpdated(*Module("m", ModuleTypes::SUPPORT, Resources::MONEY, 9, {100, 300}));
  EXPECT_EQ(player.MaxMoneyCapacity, 370);  // beyond the table: the last row
  EXPECT_EQ(events.money, (std::vector<int>{370}));

  // Level 0 contributes nothing, which leaves just the initial 90.
  GameUtils::CheckResourcesMaxCapacityUpdated(*Module("g", ModuleTypes::SUPPORT, Resources::GUNPOWDER, 0, {100}));
  EXPECT_EQ(player.MaxGunpowderCapacity, 90);  // level 0: an all-zero row
  EXPECT_EQ(events.gunpowder, (std::vector<int>{90}));

  // The gunpowder update must leave the other maxima alone and raise no event for them.
  EXPECT_EQ(player.MaxMoneyCapacity, 370);
  EXPECT_EQ(events.food.size(), 2u);
  EXPECT_EQ(events.money.size(), 1u);
}

TEST_F(GameUtilsTest, OnlyStorageRoomsOfTheThreeResourcesChangeCapacities) {
  auto& player = Add<PlayerData>();
  player.GameData.zizerizFoodInitialCapacity = 50;
  player.GameData.zizerizMoneyInitialCapacity = 70;
  player.GameData.zizerizGunpowderInitialCapacity = 90;
  player.MaxFoodCapacity = 1;
  CapacityEvents events;
  // The right resource in the wrong kind of room. If the type filter let it through, the food
  // maximum would become 100 + 50 = 150 instead of staying at 1.
  GameUtils::CheckResourcesMaxCapacityUpdated(*Module("p", ModuleTypes::PRODUCTION, Resources::FOOD, 1, {100}));
  // The right kind of room with a resource that has no maximum to set.
  GameUtils::CheckResourcesMaxCapacityUpdated(*Module("t", ModuleTypes::SUPPORT, Resources::TRAINING, 1, {100}));
  // A room without settings must be ignored as well, not just one with unsuitable settings.
  ZizerizModuleData empty;
  GameUtils::CheckResourcesMaxCapacityUpdated(empty);
  EXPECT_EQ(player.MaxFoodCapacity, 1);
  EXPECT_TRUE(events.food.empty() && events.money.empty() && events.gunpowder.empty());
}

TEST_F(GameUtilsTest, AssaultWeaponGuidanceEndsOnceWithoutSaving) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("burrow_utils_prefs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.json";
  {
    // The scoped store points the preferences at the temporary file. The inner block ends its life
    // before the directory is removed below.
    engine::ScopedPreferenceStore prefs(std::make_shared<engine::PreferenceStore>(file.string()));
    int resumed = 0;
    GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.Add(this, [&resumed] { ++resumed; });
    EXPECT_TRUE(GameUtils::NeedHelpFirstEquipmentAfterFTUE());
    GameUtils::StopHelpForEquipmentAfterFTUE();
    // The handler holds a reference to the local counter, so it has to be removed before that
    // counter goes out of scope.
    GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.RemoveAll(this);
    EXPECT_FALSE(GameUtils::NeedHelpFirstEquipmentAfterFTUE());
    // The key is spelled out to pin the stored name. With a different name, preferences saved
    // earlier would no longer count and the guidance would start again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VARNOCK_FIRST_ASSAULT_EQUIPMENT"), 1);
    EXPECT_EQ(resumed, 1);
    // The value can be read back while the file doesn't exist yet, which shows that it was set in
    // memory only.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(GameUtilsTest, CurrentLocationPositionFallsBackToTheShelter) {
  auto& world = Add<GlobalLocationsManager>();
  auto location = [](const char* uid, engine::Vector3 pivot) {
    auto data = std::make_shared<GlobalLocationData>();
    data->UID = uid;
    data->GlobalViewCameraPivot = pivot;
    return data;
  };
  auto shelter = location("zizeriz", {1, 2, 3});
  auto forest = location("forest", {4, 5, 6});
  // The shelter is listed second, so the fallback passes only if it searches by UID and doesn't
  // simply take the first location.
  world.SetLocations({forest, shelter});

  world.GlobalLocationSelected = forest;
  EXPECT_EQ(GameUtils::GetCurrentGlobalLocationPosition(), (engine::Vector3{4, 5, 6}));
  world.GlobalLocationSelected = nullptr;
  EXPECT_EQ(GameUtils::GetCurrentGlobalLocationPosition(), (engine::Vector3{1, 2, 3}));
  // Falling back to the shelter is a normal case and must not be logged as an error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  // Without a listed shelter: the origin, and the missing shelter is an error.
  world.SetLocations({forest});
  EXPECT_EQ(GameUtils::GetCurrentGlobalLocationPosition(), engine::Vector3::zero());
  // This message comes from the location look-up, not from LogMissing, since the manager itself is
  // present.
  EXPECT_TRUE(log.Contains("Global Location ID [zizeriz] not found!", engine::LogLevel::Error));
}

TEST_F(GameUtilsTest, PackLookUpsTakeTheFirstExactMatch) {
  auto& catalog = Add<Catalog>();
  // Two entries share the id hc_big and differ in amount and price, so the values checked below
  // tell which one was returned. The market list repeats the pattern with a different title and
  // preview.
  catalog.hcPacks = {{"hc_small", 100, 199}, {"hc_big", 500, 899}, {"hc_big", 600, 999}};
  auto& market = Add<MarketManager>();
  auto sprite = std::make_shared<engine::Sprite>(engine::Sprite{"big"});
  market.PacksInfo = {{"hc_small", nullptr, "Small"}, {"hc_big", sprite, "Big"}, {"hc_big", nullptr, "Other"}};

  const Catalog::CurrencyPack pack = GameUtils::GetPackByID("hc_big");
  EXPECT_EQ(pack.amount, 500);
  EXPECT_EQ(pack.price, 899);
  const MarketManager::PackInfo info = GameUtils::GetHcPackInfo("hc_big");
  EXPECT_EQ(info.title, "Big");
  // Compares the shared pointers, so the returned entry must refer to the same sprite object, not
  // to an equal one.
  EXPECT_EQ(info.preview, sprite);

  // Other capitals or a trailing blank must not match, and a miss must give a wholly default entry
  // rather than a partly filled one.
  for (const char* missing : {"HC_BIG", "hc_big ", ""}) {
    const Catalog::CurrencyPack none = GameUtils::GetPackByID(missing);
    EXPECT_TRUE(none.id.empty() && none.amount == 0 && none.price == 0) << missing;
    const MarketManager::PackInfo empty = GameUtils::GetHcPackInfo(missing);
    EXPECT_TRUE(empty.id.empty() && !empty.preview && empty.title.empty()) << missing;
  }
}

TEST_F(GameUtilsTest, DwellerRoomTests) {
  auto& shelter = Add<ZizerizManager>();
  // The rooms carry various resources to show that only the type decides: the kitchen and the
  // store both hold FOOD, but just the first counts as a kitchen. The last room has no settings at
  // all.
  shelter._zizerizModulesData = {
      Module("gym", ModuleTypes::TRAINING, Resources::TRAINING, 1),
      Module("office", ModuleTypes::ACCOUNT_OFFICE, Resources::MONEY, 1),
      Module("kitchen", ModuleTypes::KITCHEN, Resources::FOOD, 1),
      Module("academy", ModuleTypes::ARMOURER_ACADEMY, Resources::GUNPOWDER, 1),
      Module("store", ModuleTypes::SUPPORT, Resources::FOOD, 1),
      std::make_shared<ZizerizModuleData>(ZizerizModuleData{.UID = "empty"}),
  };
  // Each row places the dweller in one room and lists the answers of all four checks, so a check
  // that accepts a second type fails too. The "nowhere" row names a room the shelter doesn't have,
  // which must give false everywhere.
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
    // A new dweller is built for each row, with the room's UID as its third value.
    const UnitInfoData dweller{"u1", false, c.module};
    EXPECT_EQ(GameUtils::IsDwellerAtGym(dweller), c.gym) << c.module;
    EXPECT_EQ(GameUtils::IsDwellerAtAccountOffice(dweller), c.office) << c.module;
    EXPECT_EQ(GameUtils::IsDwellerAtKitchen(dweller), c.kitchen) << c.module;
    EXPECT_EQ(GameUtils::IsDwellerAtArmourerAcademy(dweller), c.academy) << c.module;
  }
}

TEST_F(GameUtilsTest, DwellerInNoRoomNeedsNoShelter) {
  // No ZizerizManager is added in this test, so a look-up would log an error. The zero count below
  // proves that the empty UID is handled first.
  EXPECT_FALSE(GameUtils::IsDwellerAtKitchen(UnitInfoData{"u1", false, ""}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace burrow
