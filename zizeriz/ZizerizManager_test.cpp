// The shelter model against the backend service on a fake cloud: the start with its
// catch-up, the collection, the capacity notices, dweller moves and the look-ups.

#include "zizeriz/ZizerizManager.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaveFile.h"
#include "market/SmartPacksManager.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"
#include "workshops/powerups/PowerupManager.h"
#include "world/missions/MissionsManager.h"
#include "core/GenericWarningEvents.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Type = ErrorManager::GameExceptionType;
using Report = ErrorManager::GameException;
// Length of one simulated frame in seconds. Run divides by it to find how many engine steps a wait
// takes.
constexpr double kFrame = 1.0 / 60;
// The server's present in milliseconds, the fixed point the tests measure from. A stamp of kNow -
// 60'000 lies 60 s in the past, and 1'700'000'005'000 in a reply lies 5 s after it.
constexpr int64_t kNow = 1'700'000'000'000;

// A cloud that can answer held calls newest first.
class Cloud final : public testing::FakeCloud {
 public:
  // While set, calls are queued in held and get no answer until ReleaseNewestFirst clears it.
  // Calls made before it is set go straight to the fake.
  bool holdOwn = false;
  // Either passes the call to the fake at once or stores it for later. The qualified FakeCloud::
  // call skips this override, so a released call is answered and not queued a second time.
  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest& req,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult> onResult,
                          platform::ErrorCallback onError) override {
    if (!holdOwn) {
      FakeCloud::ExecuteCloudScript(req, onResult, onError);
      return;
    }
    // req arrives as a reference, but naming it in the capture copies the request itself. The
    // stored call therefore still has its request and both callbacks after the caller's own are
    // gone.
    held.push_back([this, req, onResult, onError] { FakeCloud::ExecuteCloudScript(req, onResult, onError); });
  }
  // Answers the queued calls in reverse order. Holding ends first, so a new call made from inside
  // a callback is answered directly. The queue is moved into a local list before the loop, so
  // nothing a callback does to held can disturb the iteration.
  void ReleaseNewestFirst() {
    holdOwn = false;
    auto calls = std::move(held);
    held.clear();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) (*it)();
  }
  // Gives the parameters of the earliest recorded call of the function, or an empty string if
  // there was none. A test that needs a later call's parameters has to clear calls in between, as
  // the dweller move test does for each case.
  std::string ParametersOf(const std::string& function) const {
    for (const Call& c : calls) {
      if (c.function == function) return c.parameters;
    }
    return {};
  }
  // Counts the calls of one function since calls was last cleared. Tests that run several cases
  // either clear the list per case or expect the running total.
  int CountOf(const std::string& function) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.function == function; }));
  }
  std::vector<std::function<void()>> held;
};

// A kind with one row per (capacity, xp) pair.
titledata::ZizerizModuleSettings Kind(const std::string& uid, Types type, Resources resource,
                                      std::vector<std::pair<int, int>> rows) {
  // The rows follow the levels from 1 upwards, so rows {50, 2}, {80, 3} mean level 1 stores 50
  // more and level 2 stores 80 more. The production and training figures are the same in each row:
  // 360 per hour is one unit every 10 s, the stock stops at 8, and training stops at level 3.
  titledata::ZizerizModuleSettings kind;
  kind.uid = uid;
  kind.type = static_cast<int>(type);
  kind.resource = static_cast<int>(resource);
  for (const auto& [capacity, xp] : rows) {
    titledata::ZizerizModuleLevel level;
    level.max_resource_capacity = capacity;
    level.xp = xp;
    level.production_per_hour = 360;
    level.max_production_amount = 8;
    level.max_training_level = 3;
    kind.levels.push_back(level);
  }
  kind.refresh_time = 10;
  return kind;
}

// A profile record for one slot. Its production stamp is kNow, the same as the fixture's server
// clock, so a start finds no elapsed time to produce for unless the test moves the stamp. Level 0
// stands for a room still under its first construction.
ZizerizModuleProgress Slot(const std::string& uid, const std::string& kind, int level) {
  ZizerizModuleProgress slot;
  slot.uid = uid;
  slot.settingsDataUID = kind;
  slot.currentLevel = level;
  slot.timestampLastProduction = kNow;
  return slot;
}

// Runs the real shelter manager with its neighbours on a hand-stepped engine and the fake cloud. A
// test fills PlayerProfile, adds scene rooms if the catch-up needs them, calls Start, then checks
// the slots, the recorded events, the reports and the cloud's calls. Much of the state is static,
// so what the constructor and the tests put there has to be taken out again by the destructor.
class ShelterTest : public ::testing::Test {
 protected:
  // Static because it supplies the initialiser of host_, the first member, at a moment when the
  // rest of the fixture does not exist yet.
  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }

  ShelterTest() : host_(Host()) {
    // Installs the fake before a component is created and keeps the former client, which the
    // destructor puts back.
    previous_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    dwellers = &engine.CreateObject("DwellersManager").AddComponent<DwellersManager>();
    missions = &engine.CreateObject("MissionsManager").AddComponent<MissionsManager>();
    packs = &engine.CreateObject("SmartPacksManager").AddComponent<SmartPacksManager>();
    shelter = &engine.CreateObject("ZizerizManager").AddComponent<ZizerizManager>();
    // A server clock that stands still. Elapsed time then depends only on the stamps a test
    // writes, not on how many frames Run steps.
    shelter->_serverClock = [] { return kNow; };
    player->GameData.zizerizFoodInitialCapacity = 100;
    player->GameData.zizerizMoneyInitialCapacity = 200;
    player->GameData.zizerizGunpowderInitialCapacity = 300;
    // The order matters to the tests, which refer to kinds by index: 0 is the refrigerator, 1 the
    // kitchen, 2 the gym and 3 the command center.
    player->GameData.zizerizModuleSettings = {
        Kind("zizeriz_module_refrigerator", Types::SUPPORT, Resources::FOOD, {{50, 2}, {80, 3}}),
        Kind("zizeriz_module_kitchen", Types::PRODUCTION, Resources::FOOD, {{0, 5}, {0, 7}}),
        Kind("zizeriz_module_gym", Types::TRAINING, Resources::TRAINING, {{0, 1}}),
        Kind(ZizerizManager::kCommandCenterUID, Types::COMMAND_CENTER, Resources::NONE, {{0, 10}}),
    };
    // One asset for each title record, at the same index. The uids are placeholders that loading
    // has to replace, while the model names let a test see that the asset's own fields survive the
    // copy.
    for (size_t i = 0; i < player->GameData.zizerizModuleSettings.size(); ++i) {
      auto kind = std::make_shared<ZizerizModuleSettingData>();
      kind->UID = "editor_" + std::to_string(i);
      kind->Model = "model_" + std::to_string(i);
      shelter->_zizerizModuleSettingsData.push_back(kind);
    }
    // Ten slots, eight to a group: index 7 becomes zizeriz_module_0_7, index 8 zizeriz_module_1_0
    // and index 9 zizeriz_module_1_1. The look-up test relies on index 8 being the first slot
    // beyond the first eight.
    for (int i = 0; i < 10; ++i) {
      auto data = std::make_shared<ZizerizModuleData>();
      data->UID = "zizeriz_module_" + std::to_string(i / 8) + "_" + std::to_string(i % 8);
      shelter->_zizerizModulesData.push_back(data);
    }
    // The listeners below write into events in the order they fire, so a test can compare whole
    // sequences. Each is added with this as its owner, the key by which the destructor removes it.
    GameEvents::OnThrowException.Add(this, [this](Report r) { reports.push_back(std::move(r)); });
    const auto on = [this](engine::Event<>& event, const char* name) {
      event.Add(this, [this, name] { events.push_back(name); });
    };
    on(GameEvents::OnSoftCurrencyHasChanged, "SC");
    on(GameEvents::OnHardCurrencyHasChanged, "HC");
    on(GameEvents::OnFoodHasChanged, "FOOD");
    on(GameEvents::OnGunpowderHasChanged, "GP");
    on(GameEvents::OnRepairWorkshopUpdated, "repair");
    on(GameEvents::OnRestartGame, "restart");
    on(MissionsManager::OnPlayerMissionsUpdated, "missions");
    on(ZizerizManager::OnZizerizModulesInitialized, "initialized");
    // Capacity events carry their value into the recorded text, so a food capacity of 150 appears
    // as "max food 150".
    const auto capacity = [this](engine::Event<int>& event, std::string name) {
      event.Add(this, [this, name](int value) { events.push_back(name + " " + std::to_string(value)); });
    };
    capacity(GameEvents::OnMaxFoodCapacityChanged, "max food");
    capacity(GameEvents::OnMaxSoftCurrencyCapacityChanged, "max SC");
    capacity(GameEvents::OnMaxGunpowderCapacityChanged, "max GP");
    capacity(GameEvents::OnMaxStorageCapacityChanged, "max storage");
    GameEvents::OnResumeZizerizModuleBuildingAfterLoading.Add(this, [this](ZizerizModuleData& d, int64_t left) {
      events.push_back("resume " + d.UID + " " + std::to_string(left));
    });
    GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.Add(
        this, [this](ZizerizModuleData& d) { events.push_back("complete " + d.UID); });
  }

  // The events are static and outlive the fixture, so a listener left behind would write into a
  // destroyed object when the next test fires it. A listener added in the constructor therefore
  // needs its removal here. The profile and title records are emptied for the same reason: the
  // next test would start with this one's slots and offers.
  ~ShelterTest() override {
    for (auto* event : {&GameEvents::OnSoftCurrencyHasChanged, &GameEvents::OnHardCurrencyHasChanged,
                        &GameEvents::OnFoodHasChanged, &GameEvents::OnGunpowderHasChanged,
                        &GameEvents::OnRepairWorkshopUpdated, &GameEvents::OnRestartGame,
                        &MissionsManager::OnPlayerMissionsUpdated, &ZizerizManager::OnZizerizModulesInitialized}) {
      event->RemoveAll(this);
    }
    // A second loop is needed because these are Event<int>, and one braced list of pointers cannot
    // mix the two event types.
    for (auto* event : {&GameEvents::OnMaxFoodCapacityChanged, &GameEvents::OnMaxSoftCurrencyCapacityChanged,
                        &GameEvents::OnMaxGunpowderCapacityChanged, &GameEvents::OnMaxStorageCapacityChanged}) {
      event->RemoveAll(this);
    }
    GameEvents::OnResumeZizerizModuleBuildingAfterLoading.RemoveAll(this);
    GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    // The constructor adds no listener here. The test of the over-cap warning does, with the
    // fixture as owner.
    GenericWarningEvents::ShowPopup.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
    PlayerProfile::zizerizProgressData = {};
    PlayerProfile::marketProgressData = {};
    PlayerProfile::repairWorkshopData = {};
    PlayerProfile::smartPacksData = {};
    TitleData::smartPacksConfiguration = {};
  }

  void Run(double seconds = 0.2) {
    // Adding 0.5 rounds to the nearest frame instead of cutting off. The default 0.2 s is 12
    // frames, and a quotient that lands just under 12 would otherwise give 11.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Reads the list anew at each call, so it follows a slot that was replaced. A reference kept
  // from before the replacement would not.
  ZizerizModuleData& Data(int i) { return *shelter->_zizerizModulesData[static_cast<size_t>(i)]; }
  // Scene rooms for the first `count` slots.
  void Rooms(int count) {
    for (int i = 0; i < count; ++i) {
      auto& room = engine.CreateObject("room").AddComponent<ZizerizModule>();
      // The room and the manager share one record, so a level raised by the room is visible
      // through Data at once. The manager's list takes a plain pointer, as the engine owns the
      // room. Each call appends, which is why tests that start repeatedly add rooms only when the
      // list is empty.
      room._data = shelter->_zizerizModulesData[static_cast<size_t>(i)];
      shelter->_zizerizModules.push_back(&room);
    }
  }
  // Init is a coroutine: it is launched without waiting for it, and the frames of Run carry it
  // through its calls. It may be called again within a test to load a changed profile into the
  // same manager.
  void Start() {
    shelter->Init().Forget();
    Run();
  }
  bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  // Filters the recorded events but keeps their order and their repeats. A test can thus require
  // an exact sequence of the events it names, with unrelated ones left out.
  std::vector<std::string> Only(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (std::find(names.begin(), names.end(), e) != names.end()) out.push_back(e);
    }
    return out;
  }
  // Matches the type exactly but the message by substring, so a test can look for the server's
  // reason inside a longer text. Reports of another origin do not count.
  bool Reported(Type type, const std::string& text) const {
    return std::any_of(reports.begin(), reports.end(), [&](const Report& r) {
      return r.origin == ErrorManager::GameExceptionOrigin::CLIENT_LOGIC && r.type == type &&
             r.extraMessage.find(text) != std::string::npos;
    });
  }
  // The offer packs sent on the next return to the shelter screen, where the offer manager
  // reads the upgrade keys the shelter left.
  std::vector<std::string> PacksAddedOnTheShelterScreen() {
    // Remembers how many calls were made so far, so that only packs sent because of this screen
    // change are returned.
    const size_t before = cloud->calls.size();
    player->TransitionToZizerizView(false);
    Run();
    std::vector<std::string> ids;
    for (size_t i = before; i < cloud->calls.size(); ++i) {
      if (cloud->calls[i].function != "addPack") continue;
      ids.push_back(engine::json::Value::parse(cloud->calls[i].parameters)["smartPackID"].get<std::string>());
    }
    return ids;
  }
  void Progress(bool firstPlay) {
    profile::PlayerProgressData progress;
    // A fresh progress record in which only this flag is set by hand, so the flag of an earlier
    // case cannot carry over.
    progress.firstTimePlayingGame = firstPlay;
    player->SetPlayerProgressData(progress);
  }

  // Members are built in this order and destroyed in reverse. The host, the preferences and the
  // save file are therefore in place before the engine is built and stay until after it is gone.
  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  engine::ScopedSaveFile saveFile_;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<Cloud> cloud = std::make_shared<Cloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  // Plain pointers to components on objects created through the engine. The fixture does not
  // delete them.
  PlayerData* player = nullptr;
  DwellersManager* dwellers = nullptr;
  MissionsManager* missions = nullptr;
  SmartPacksManager* packs = nullptr;
  ZizerizManager* shelter = nullptr;
  std::vector<std::string> events;
  std::vector<Report> reports;
  engine::LogCapture log;
};

// ---- kinds and slots

TEST_F(ShelterTest, KindsAreCopiedWholeIntoTheSameAssetsAndNameEachOtherByTheirNewUids) {
  auto& first = player->GameData.zizerizModuleSettings[0];
  // The first kind names a later one: a copy by position would not find it yet.
  first.levels[0].level_up_requirements = {{"zizeriz_module_gym", 2}};
  // One requirement names an existing kind and the other a uid that no title record has. The
  // second must end as an expired reference and must not stop the copy.
  first.building_requirements = {{ZizerizManager::kCommandCenterUID, 1}, {"editor_9", 1}};
  // The gym names the first kind, a link backwards, while the first kind names the gym, a link
  // forwards. Together they need the uids of the whole list to be in place before a link is
  // resolved.
  player->GameData.zizerizModuleSettings[2].levels[0].level_up_unlocks = {{2, "zizeriz_module_refrigerator"}};
  player->GameData.zizerizModuleSettings.push_back(Kind("zizeriz_module_extra", Types::NONE, Resources::NONE, {{0, 0}}));
  // Keeps the pointers from before the load, so the checks below can tell an asset filled in place
  // from one that was swapped for a new object.
  const auto assets = shelter->_zizerizModuleSettingsData;

  shelter->LoadZizerizModuleSettings();

  ASSERT_EQ(shelter->_zizerizModuleSettingsData.size(), 4u);  // the extra title record is ignored
  for (size_t i = 0; i < assets.size(); ++i) {
    EXPECT_EQ(shelter->_zizerizModuleSettingsData[i], assets[i]);
    EXPECT_EQ(assets[i]->Model, "model_" + std::to_string(i));  // the editor's model stays
  }
  EXPECT_EQ(assets[0]->UID, "zizeriz_module_refrigerator");
  // The link is a weak reference, hence lock: kinds that name each other, as these two do, would
  // keep one another alive through strong ones.
  EXPECT_EQ(assets[0]->Levels[0].levelUpRequirements[0].zizerizModule.lock(), assets[2]);
  EXPECT_EQ(assets[0]->Levels[0].levelUpRequirements[0].levelRequired, 2);
  EXPECT_EQ(assets[0]->buildingRequirements[0].zizerizModule.lock(), assets[3]);
  EXPECT_TRUE(assets[0]->buildingRequirements[1].zizerizModule.expired());  // no such kind
  EXPECT_EQ(assets[2]->Levels[0].levelUpUnlocks[0].zizerizModule.lock(), assets[0]);
  EXPECT_EQ(assets[1]->RefreshTime, 10);
  // The line still shows the uid the asset had before the copy, so the logging has to come before
  // the uid is overwritten.
  EXPECT_TRUE(log.Contains("<b>ZizerizManager::LoadZizerizModuleSettings</b> -> uid: editor_0"));
}

// Checks the three ways a slot can load: with a known kind, with an unknown kind, and with no
// profile record. For the occupants, the profile's own list is dropped and rebuilt from the
// dwellers whose ModuleUID names the slot.
TEST_F(ShelterTest, SlotsTakeTheProfileAndTheDwellersRecordsDecideWhoIsInside) {
  auto known = Slot("zizeriz_module_0_0", ZizerizManager::kCommandCenterUID, 4);
  known.dwellersInside = {"listed_only"};
  PlayerProfile::zizerizProgressData.modules = {known, Slot("zizeriz_module_0_1", "zizeriz_module_unknown", 2)};
  // Leftovers on a slot the profile does not mention. They must be wiped, or a room from an
  // earlier load would stay in an empty slot.
  Data(2).SettingsDataUID = "stale";
  Data(2).CurrentLevel = 5;
  auto inside = std::make_shared<UnitInfoData>();
  inside->UID = "dweller_0";
  inside->ModuleUID = "zizeriz_module_0_0";
  auto notOwned = std::make_shared<UnitInfoData>();  // a possible dweller the player lacks
  notOwned->UID = "dweller_1";
  notOwned->ModuleUID = "zizeriz_module_0_0";
  auto& character = engine.CreateObject("dweller_0").AddComponent<CharacterBase>();
  character._unitInfoData = inside;
  // The list has a null entry and a dweller without a character. Only the dweller that also has an
  // entry in Characters is placed in the room, although both records name the same slot.
  dwellers->Dwellers = {nullptr, notOwned, inside};
  dwellers->Characters = {&character};

  Start();

  EXPECT_EQ(Data(0).SettingsData(), shelter->_zizerizModuleSettingsData[3]);
  EXPECT_EQ(Data(0).DwellersInside, std::vector<std::string>{"dweller_0"});
  EXPECT_EQ(shelter->GetCommandCenterLevel(), 4);
  EXPECT_EQ(Data(1).SettingsDataUID, "");  // a kind nobody has loads empty
  EXPECT_EQ(Data(1).SettingsData(), nullptr);
  EXPECT_EQ(Data(2).SettingsDataUID, "");  // not in the profile: cleaned
  EXPECT_EQ(Data(2).CurrentLevel, 0);
  EXPECT_TRUE(Has("initialized"));
  EXPECT_TRUE(reports.empty());
}

// ---- capacities

TEST_F(ShelterTest, StorageRoomsReplaceTheCapacityAndTheLaterSlotDecides) {
  struct Case {
    const char* name;
    std::vector<ZizerizModuleProgress> slots;
    float food;
  };
  // The capacity is the initial 100 plus one row, not a sum over the rooms. With level 2 in the
  // first slot and level 1 in the second, the second decides: 100 + 50 = 150, not 180 or 230. A
  // later room at level 0 brings it back to 100 + 0, and level 7 reads the second and last row,
  // 100 + 80 = 180.
  const std::vector<Case> cases = {
      {"none", {}, 100},
      {"later slot decides", {Slot("zizeriz_module_0_0", "zizeriz_module_refrigerator", 2),
                              Slot("zizeriz_module_0_1", "zizeriz_module_refrigerator", 1)}, 150},
      {"first construction adds 0", {Slot("zizeriz_module_0_0", "zizeriz_module_refrigerator", 2),
                                     Slot("zizeriz_module_0_1", "zizeriz_module_refrigerator", 0)}, 100},
      {"past the table reads the last row", {Slot("zizeriz_module_0_0", "zizeriz_module_refrigerator", 7)}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    PlayerProfile::zizerizProgressData.modules = c.slots;
    Start();
    EXPECT_EQ(player->MaxFoodCapacity, c.food);
    EXPECT_EQ(player->MaxMoneyCapacity, 200);
    EXPECT_EQ(player->MaxGunpowderCapacity, 300);
    // Besides the values, this fixes the order: the four capacity events come before the shelter
    // announces that it is initialized, so a listener of that event finds the capacities already
    // set.
    EXPECT_EQ(Only({"max food " + std::to_string(static_cast<int>(c.food)), "max SC 200", "max GP 300",
                    "max storage 0", "initialized"}),
              (std::vector<std::string>{"max food " + std::to_string(static_cast<int>(c.food)), "max SC 200",
                                        "max GP 300", "max storage 0", "initialized"}));
  }
}

// ---- catch-up at the start

TEST_F(ShelterTest, ConstructionsAndProductionCatchUpFromTheServerClock) {
  struct Case {
    const char* name;
    bool firstPlay;
    bool building;
    int64_t sinceMs;  // ms between the stamp and the server's now
    int levelAfter;
    float remaining;
    float stock;  // 5 units stored before
    std::string event;
  };
  // Time counts in whole seconds, rounded down. 59'999 ms is 59 s, so 1 of 60 s remains. 29'999 ms
  // is 29 s, which at 360 per hour makes 2.9, and 5 + 2.9 = 7.9. An hour would add 360, but the
  // stock stops at 8. On the first play neither the construction nor the production moves, even
  // after 600 s.
  const std::vector<Case> cases = {
      {"first play: nothing", true, true, 600'000, 1, 0, 5, ""},
      {"first play: no production", true, false, 600'000, 1, 0, 5, ""},
      {"59.999 s of 60 leave 1 s", false, true, 59'999, 1, 1, 5, "resume zizeriz_module_0_0 1"},
      {"exactly 60 s complete", false, true, 60'000, 2, 0, 5, "complete zizeriz_module_0_0"},
      {"360 per hour over 29.999 s", false, false, 29'999, 1, 0, 7.9f, ""},
      // The manager passes a negative time on; the room counts it as none, as the server does.
      {"negative elapsed adds nothing", false, false, -10'999, 1, 0, 5, ""},
      {"stops at the cap", false, false, 3'600'000, 1, 0, 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    cloud->calls.clear();
    Progress(c.firstPlay);
    auto slot = Slot("zizeriz_module_0_0", "zizeriz_module_kitchen", 1);
    slot.isBuilding = c.building;
    slot.buildingDuration = 60;
    slot.timestampStartBuilding = kNow - c.sinceMs;
    // Both stamps move back by the same time, so one table column drives either the construction
    // or the production, depending on the building flag.
    slot.timestampLastProduction = kNow - c.sinceMs;
    slot.currentProductionAmount = 5;
    PlayerProfile::zizerizProgressData.modules = {slot};
    if (shelter->_zizerizModules.empty()) Rooms(1);
    Start();
    EXPECT_EQ(Data(0).CurrentLevel, c.levelAfter);
    EXPECT_EQ(Data(0).IsBuilding, c.building && c.levelAfter == 1);
    EXPECT_EQ(Data(0).RemainingBuildingTime, c.remaining);
    EXPECT_NEAR(Data(0).CurrentProductionAmount, c.stock, 1e-4);
    if (!c.event.empty()) {
      EXPECT_TRUE(Has(c.event));
    }
    // The server is told of a completion only when the level really rose. The count works per case
    // because calls was cleared above.
    EXPECT_EQ(cloud->CountOf("markUpgradeZizerizModulesAsCompleted"), c.levelAfter == 2 ? 1 : 0);
    // The record is shared by all the cases. Without the reset, the 1 s left by the resumed
    // construction could be taken for the result of the next case.
    Data(0).RemainingBuildingTime = 0;
  }
}

// Two rooms finish during one start: a storage room going from 1 to 2 and a kitchen ending its
// first construction. Both have been building for 31 s of 30. They must share a single call, and
// the reply's parts must be applied in a fixed order before the start goes on.
TEST_F(ShelterTest, OneCompletionCallListsEveryFinishedRoomAndItsReplyIsAppliedInOrder) {
  auto storage = Slot("zizeriz_module_0_0", "zizeriz_module_refrigerator", 1);
  auto kitchen = Slot("zizeriz_module_0_1", "zizeriz_module_kitchen", 0);
  for (auto* slot : {&storage, &kitchen}) {
    slot->isBuilding = true;
    slot->buildingDuration = 30;
    slot->timestampStartBuilding = kNow - 31'000;
  }
  PlayerProfile::zizerizProgressData.modules = {storage, kitchen};
  Rooms(2);
  // The currencies in this reply are far from the player's, so it would show at once if they were
  // applied.
  cloud->Answer("markUpgradeZizerizModulesAsCompleted",
                R"({"success":true,"updatePlayerMissions":true,"repairWorkshopData":{},)"
                R"("playerPowerupsData":{},"sc":999,"hc":999})");
  player->Money = 5;

  Start();

  // rfind with position 0 tests for a prefix: it gives 0 only if the parameters begin with this
  // text. Fields that follow the listed ones are not compared, here or in the similar checks
  // below.
  EXPECT_EQ(cloud->ParametersOf("markUpgradeZizerizModulesAsCompleted").rfind(
                R"({"modules_uid":["zizeriz_module_0_0","zizeriz_module_0_1"])", 0),
            0u);
  EXPECT_EQ(Data(0).CurrentLevel, 2);
  EXPECT_EQ(Data(1).CurrentLevel, 1);
  // The first room's capacity, missions, repair workshop, then the start's own capacities.
  EXPECT_EQ(Only({"max food 180", "missions", "repair", "max SC 200", "initialized"}),
            (std::vector<std::string>{"max food 180", "missions", "repair", "max food 180", "max SC 200",
                                      "initialized"}));
  // The saved keys name the storage room, though the kitchen comes later in the list. Its first
  // construction, ending at level 1, does not replace the upgrade as the offer trigger.
  EXPECT_EQ(engine::SaveFile::GetString("lastModuleUpgradeID"), "zizeriz_module_refrigerator");
  EXPECT_EQ(engine::SaveFile::GetInt("lastModuleUpgradeLevel"), 2);
  EXPECT_EQ(player->Money, 5);  // the reply's currencies are not applied here
  EXPECT_TRUE(log.Contains("Saving this module : zizeriz_module_refrigerator and the new level is : 2"));
  // The offer matches on kind and level together. Showing the shelter screen sends the pack and
  // then sets the key to "empty", so the same upgrade does not trigger it again.
  TitleData::smartPacksConfiguration.moduleUpgradedPacksConfig = {{"zizeriz_module_refrigerator", 2, "pack.fridge"}};
  EXPECT_EQ(PacksAddedOnTheShelterScreen(), std::vector<std::string>{"pack.fridge"});
  EXPECT_EQ(engine::SaveFile::GetString("lastModuleUpgradeID"), "empty");
}

// The reply's powerup record is stored in the profile in both cases. Only a powerup manager that
// has seen OnInitialized passes it on to listeners. One that has not stays silent, and the profile
// keeps the record.
TEST_F(ShelterTest, AReplysPowerupRecordReachesThePowerupManagerOnceItIsInitialised) {
  for (const bool initialised : {false, true}) {
    SCOPED_TRACE(initialised ? "initialised" : "not initialised");
    PlayerProfile::playerPowerupsData = {};
    auto& powerups = engine.CreateObject("PowerupManager").AddComponent<PowerupManager>();
    if (initialised) GameEvents::OnInitialized.Invoke();
    std::vector<PlayerPowerupsData> heard;
    // The listener writes into a vector local to this pass, so it has to be removed before the
    // pass ends.
    PowerupManager::OnPlayerPowerupsUpdated.Add(this, [&heard](PlayerPowerupsData d) { heard.push_back(d); });
    auto storage = Slot("zizeriz_module_0_0", "zizeriz_module_refrigerator", 1);
    storage.isBuilding = true;
    storage.buildingDuration = 30;
    storage.timestampStartBuilding = kNow - 31'000;
    PlayerProfile::zizerizProgressData.modules = {storage};
    if (shelter->_zizerizModules.empty()) Rooms(1);
    cloud->Answer("markUpgradeZizerizModulesAsCompleted",
                  R"({"success":true,"repairWorkshopData":{},"playerPowerupsData":{"unlockedEquipSlots":2,)"
                  R"("powerupEquipped":[{"id":"sniper_1","readyTimestamp":4}]}})");
    Start();
    PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
    EXPECT_EQ(PlayerProfile::playerPowerupsData.unlockedEquipSlots, 2);
    ASSERT_EQ(heard.size(), initialised ? 1u : 0u);
    if (initialised) {
      EXPECT_EQ(heard[0].powerupEquipped.size(), 1u);
      EXPECT_EQ(powerups.GetEquipedPowerupsMaxCapacity(), 2);
      ASSERT_EQ(powerups.GetEquippedPowerupsData().size(), 1u);
      EXPECT_EQ(powerups.GetEquippedPowerupsData()[0].id, "sniper_1");
    }
    // Each pass needs a manager of its own, since one already initialised would spoil a later
    // case. The scripted replies are cleared as well, so that a pass is answered only by the reply
    // it set up itself.
    engine.DestroyImmediate(powerups.gameObject());
    cloud->replies.clear();
  }
  // The fixture's destructor does not reset this record, so the test does it.
  PlayerProfile::playerPowerupsData = {};
}

// The room has already raised its level from the clock when the server refuses the call. The
// refusal keeps the reply's parts and the offer trigger from being applied, but it does not stop
// the start: the capacity is computed from level 2 and the shelter still becomes initialized.
TEST_F(ShelterTest, ARefusedCompletionAppliesNothingIsReportedAndTheStartGoesOn) {
  auto storage = Slot("zizeriz_module_0_0", "zizeriz_module_refrigerator", 1);
  storage.isBuilding = true;
  storage.buildingDuration = 30;
  storage.timestampStartBuilding = kNow - 31'000;
  PlayerProfile::zizerizProgressData.modules = {storage};
  Rooms(1);
  cloud->Answer("markUpgradeZizerizModulesAsCompleted", R"({"success":false,"error":"REFUSED"})");

  Start();

  EXPECT_FALSE(Has("repair"));
  EXPECT_FALSE(engine::SaveFile::HasKey("lastModuleUpgradeID"));
  EXPECT_TRUE(Reported(Type::LOAD_ZIZERIZ_MODULES_FROM_SERVER, "REFUSED"));
  EXPECT_TRUE(log.Contains("Load shelter modules. Error: ", engine::LogLevel::Error));
  EXPECT_EQ(player->MaxFoodCapacity, 180);  // the capacities still read the new level
  EXPECT_TRUE(Has("initialized"));
}

// Errors are caught room by room. The first room throws because it has no record, and the second
// must still complete. Its construction is at 10 s of 10, and reaching the duration exactly counts
// as finished.
TEST_F(ShelterTest, AFailingRoomIsReportedAndTheRoomsAfterItAreStillSetUp) {
  auto later = Slot("zizeriz_module_0_1", "zizeriz_module_kitchen", 1);
  later.isBuilding = true;
  later.buildingDuration = 10;
  later.timestampStartBuilding = kNow - 10'000;
  PlayerProfile::zizerizProgressData.modules = {later};
  auto& broken = engine.CreateObject("broken room").AddComponent<ZizerizModule>();  // no slot record
  shelter->_zizerizModules.push_back(&broken);
  auto& room = engine.CreateObject("room").AddComponent<ZizerizModule>();
  room._data = shelter->_zizerizModulesData[1];
  shelter->_zizerizModules.push_back(&room);

  Start();

  EXPECT_TRUE(Reported(Type::LOAD_ZIZERIZ_MODULES_FROM_SERVER, "no slot record"));
  EXPECT_EQ(Data(1).CurrentLevel, 2);
  EXPECT_EQ(cloud->CountOf("markUpgradeZizerizModulesAsCompleted"), 1);
  EXPECT_TRUE(Has("initialized"));
}

// Unlike a failing room, a failing kind ends the start, since the slots depend on the kinds. The
// food capacity stays 0 and does not even reach the initial 100, so the later steps did not run.
TEST_F(ShelterTest, AFailingKindCopyIsReportedAndEndsTheStart) {
  shelter->_zizerizModuleSettingsData[1] = nullptr;
  Start();
  EXPECT_TRUE(Reported(Type::LOAD_ZIZERIZ_MODULES_FROM_SERVER, "room kind 1 is missing"));
  EXPECT_TRUE(log.Contains("Load shelter module kinds. Error: ", engine::LogLevel::Error));
  EXPECT_FALSE(Has("initialized"));
  EXPECT_EQ(player->MaxFoodCapacity, 0);
}

// The app comes back 30.999 s after the start. The kitchen must count from its stored stamp and
// amount, and the storage room, at 30 s of 30, must finish. The finished upgrade leaves no offer
// trigger, in contrast to one found at the start.
TEST_F(ShelterTest, TheReturnFromTheBackgroundRecomputesTheStockAndCompletesWithoutOffers) {
  auto kitchen = Slot("zizeriz_module_0_0", "zizeriz_module_kitchen", 1);
  kitchen.currentProductionAmount = 5;
  auto storage = Slot("zizeriz_module_0_1", "zizeriz_module_refrigerator", 1);
  storage.isBuilding = true;
  storage.buildingDuration = 30;
  storage.timestampStartBuilding = kNow;
  PlayerProfile::zizerizProgressData.modules = {kitchen, storage};
  Rooms(2);
  Start();
  events.clear();

  // The time is handed in as an argument. The fixture's server clock still reads kNow, by which
  // nothing would have elapsed.
  shelter->LoadZizerizModulesFromBackground(kNow + 30'999).Forget();
  Run();

  // 30 s at 360 per hour on top of the 5 the stamp held (as the server counts), not on top of
  // what the room showed before.
  EXPECT_NEAR(Data(0).CurrentProductionAmount, 8, 1e-4);
  EXPECT_EQ(Data(1).CurrentLevel, 2);
  EXPECT_EQ(Only({"max food 180"}), std::vector<std::string>{"max food 180"});
  EXPECT_FALSE(engine::SaveFile::HasKey("lastModuleUpgradeID"));
  TitleData::smartPacksConfiguration.moduleUpgradedPacksConfig = {{"zizeriz_module_refrigerator", 2, "pack.fridge"}};
  EXPECT_TRUE(PacksAddedOnTheShelterScreen().empty());
}

// ---- over the caps

TEST_F(ShelterTest, AccountsOverACapGetAWarningWhoseOnlyButtonRepairsAndRestarts) {
  // Cap and built are the two counts of one market slot, and the warning appears only when built
  // exceeds cap. With no listener for the pop-up, the start must still reach its end.
  struct Case {
    const char* name;
    int cap, built;
    bool listener;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"over the cap", 1, 2, true, true},
      {"no pop-up in the scene", 1, 2, false, false},
      {"none over the cap", 2, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The listener of the previous case refers to locals that no longer exist, so it is removed
    // before another start can fire the event.
    GenericWarningEvents::ShowPopup.RemoveAll(this);
    events.clear();
    std::vector<std::string> shown;
    GenericWarningEvents::Action confirm;
    // Starts as a real action on purpose. If it is empty afterwards, the pop-up itself passed an
    // empty one, which is how the warning has no second button.
    GenericWarningEvents::Action decline = [] {};
    if (c.listener) {
      GenericWarningEvents::ShowPopup.Add(this, [&](std::string title, std::string body, std::string yes,
                                                    GenericWarningEvents::Action onYes, std::string no,
                                                    GenericWarningEvents::Action onNo) {
        shown = {title, body, yes, no};
        confirm = onYes;
        decline = onNo;
      });
    }
    PlayerProfile::marketProgressData.slots = {MarketSlotData{"support_0", c.cap, c.built}};
    Start();
    EXPECT_EQ(!shown.empty(), c.shown);
    EXPECT_TRUE(Has("initialized"));
    if (!c.shown) continue;
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Warning!",
                         "Your account has buildings that will prevent your progress. Press OK to solve this issue.",
                         "Ok", ""}));
    EXPECT_FALSE(decline);
    ASSERT_TRUE(confirm);
    // The button can be pressed again after a failure: the first press fails and must not restart
    // the game, and the second, with the scripted failure cleared, must. Both presses reach the
    // server, hence the count of 2.
    cloud->Fail("RemoveModulesOverCap", 2, "down");
    confirm();
    Run();
    EXPECT_FALSE(Has("restart"));  // the service reported the failure
    cloud->replies.clear();
    confirm();
    Run();
    EXPECT_EQ(cloud->CountOf("RemoveModulesOverCap"), 2);
    EXPECT_TRUE(Has("restart"));
  }
}

// ---- collection

TEST_F(ShelterTest, ACollectionCreditsTheFloorAtOnceAndTheServerTotalsReplaceItOnlyWhenDifferent) {
  PlayerProfile::zizerizProgressData.modules = {Slot("zizeriz_module_0_0", "zizeriz_module_kitchen", 1)};
  Start();
  // The stock and the amounts collected have fractions, to show where they are cut: 7.9 is
  // credited and sent as 7, and the stock of 9.7 is sent as 9.
  Data(0).CurrentProductionAmount = 9.7f;
  player->Money = 10;
  player->HardCurrency = 3;
  player->Food = 20;
  player->Gunpowder = 4;
  // These totals equal what the client has after its own credit, 20 + 7 = 27 food and the rest
  // unchanged. Applying them must therefore raise no further event.
  cloud->Answer("recollectProductionFromZizerizModule",
                R"({"success":true,"now":1700000005000,"sc":10,"hc":3,"food":27,"gunpowder":4})");
  // These totals differ in money, 12 against 10, and in food, 33 against 27. Only those two may be
  // announced.
  cloud->Answer("recollectProductionFromZizerizModule",
                R"({"success":true,"now":1700000009000,"sc":12,"hc":3,"food":33,"gunpowder":4,)"
                R"("updatePlayerMissions":true})");
  events.clear();

  GameEvents::ZizerizModuleRecollection.Invoke("zizeriz_module_0_0", Resources::FOOD, 7.9f);
  EXPECT_EQ(player->Food, 27);  // credited before the reply
  Run();
  EXPECT_EQ(cloud->ParametersOf("recollectProductionFromZizerizModule").rfind(
                R"({"module_uid":"zizeriz_module_0_0","amount":7,"currentProduction":9,"resourceType":"FOOD")", 0),
            0u);
  EXPECT_EQ(Only({"SC", "HC", "FOOD", "GP", "missions"}), std::vector<std::string>{"FOOD"});  // the credit only
  EXPECT_EQ(Data(0).TimestampLastProduction, 1'700'000'005'000);

  events.clear();
  // 0.5 is cut to 0, so this credit changes nothing and raises no event. The single FOOD event
  // below comes from the server's total.
  GameEvents::ZizerizModuleRecollection.Invoke("zizeriz_module_0_0", Resources::FOOD, 0.5f);
  Run();
  EXPECT_EQ(Only({"SC", "HC", "FOOD", "GP", "missions"}), (std::vector<std::string>{"missions", "SC", "FOOD"}));
  EXPECT_EQ(player->Money, 12);
  EXPECT_EQ(player->Food, 33);
}

// Two collections are under way and their replies cross. A reply is judged by its server time, not
// by its arrival: one stamped earlier than the last applied may not set the totals or the
// production stamp.
TEST_F(ShelterTest, AnOlderCollectionReplyArrivingLastSetsNoTotals) {
  PlayerProfile::zizerizProgressData.modules = {Slot("zizeriz_module_0_0", "zizeriz_module_kitchen", 1)};
  Start();
  player->Money = 10;
  // Replies in the order they arrive: the newer collection's first.
  cloud->Answer("recollectProductionFromZizerizModule",
                R"({"success":true,"now":1700000009000,"sc":30,"hc":0,"food":0,"gunpowder":0})");
  cloud->Answer("recollectProductionFromZizerizModule",
                R"({"success":true,"now":1700000005000,"sc":20,"hc":0,"food":0,"gunpowder":0})");
  // Both calls are held from here on. When they are released, the second collection is answered
  // first and takes the first scripted reply, the one stamped 9 s after kNow.
  cloud->holdOwn = true;
  GameEvents::ZizerizModuleRecollection.Invoke("zizeriz_module_0_0", Resources::MONEY, 10);
  GameEvents::ZizerizModuleRecollection.Invoke("zizeriz_module_0_0", Resources::MONEY, 10);
  // Both credits are made at once, 10 + 10 + 10, while neither call has been answered. The late
  // reply would set the money back to 20.
  EXPECT_EQ(player->Money, 30);
  cloud->ReleaseNewestFirst();
  Run();
  EXPECT_EQ(player->Money, 30);
  EXPECT_EQ(Data(0).TimestampLastProduction, 1'700'000'009'000);
  EXPECT_TRUE(reports.empty());
}

// The credit is not taken back on a refusal: 10 + 4 stays 14, and the failure shows only in the
// report and the log.
TEST_F(ShelterTest, ARefusedCollectionKeepsTheCreditAndIsReported) {
  PlayerProfile::zizerizProgressData.modules = {Slot("zizeriz_module_0_0", "zizeriz_module_kitchen", 1)};
  Start();
  player->Money = 10;
  cloud->Answer("recollectProductionFromZizerizModule", R"({"success":false,"error":"REFUSED"})");
  GameEvents::ZizerizModuleRecollection.Invoke("zizeriz_module_0_0", Resources::MONEY, 4);
  Run();
  EXPECT_EQ(player->Money, 14);
  EXPECT_TRUE(Reported(Type::ZIZERIZ_MODULE_COLLECT_PRODUCTION, "REFUSED"));
  EXPECT_TRUE(log.Contains("Zizeriz module recollection. Error: ", engine::LogLevel::Error));
}

// ---- capacity notices

TEST_F(ShelterTest, TheCapacityNoticeGoesOncePerReachingTheCapacity) {
  struct Case {
    const char* function;
    engine::Event<>* changed;
    std::function<void(float)> set;
  };
  const std::vector<Case> cases = {
      {"reachMaxSC", &GameEvents::OnSoftCurrencyHasChanged, [this](float v) { player->Money = static_cast<int>(v); }},
      {"reachMaxFood", &GameEvents::OnFoodHasChanged, [this](float v) { player->Food = v; }},
      {"reachMaxGunpowder", &GameEvents::OnGunpowderHasChanged, [this](float v) { player->Gunpowder = v; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    // The three resources share one table and one course of events. With a capacity of 0, an
    // amount of 100 must not count as having reached it.
    player->SetCapacities(0, 0, 0);
    c.set(100);
    c.changed->Invoke();  // no capacity yet: nothing
    player->SetCapacities(100, 100, 100);
    // Five change events, two notices. The first 100 sends one, the next two repeat a state
    // already reported, the fall to 50 arms the notice again, and the last 100 sends the second.
    for (float amount : {100.0f, 100.0f, 100.0f, 50.0f, 100.0f}) {
      c.set(amount);
      c.changed->Invoke();
    }
    // Raising the capacity to 150 arms the notice too: an amount of 150 then sends the third
    // without a fall in between.
    player->SetCapacities(150, 150, 150);
    c.set(150);
    c.changed->Invoke();  // a higher capacity reached
    Run();
    EXPECT_EQ(cloud->CountOf(c.function), 3);
    // ParametersOf returns the first call, so this is the amount of the first notice.
    EXPECT_EQ(cloud->ParametersOf(c.function).rfind(R"({"amount":100)", 0), 0u);
  }
}

// ---- dweller moves

TEST_F(ShelterTest, ADwellerMovedIntoAGymTrainsBelowTheRoomsMaximumLevelOnly) {
  struct Case {
    int trainingLevel;
    bool trains;
  };
  // The gym row allows training up to level 3. A dweller at 2 is below it and starts training, one
  // at 3 is not. The move itself is sent to the server in both cases.
  PlayerProfile::zizerizProgressData.modules = {Slot("zizeriz_module_0_0", "zizeriz_module_kitchen", 1),
                                                Slot("zizeriz_module_0_1", "zizeriz_module_gym", 1)};
  Start();
  auto dweller = std::make_shared<UnitInfoData>();
  dweller->UID = "dweller_1";
  auto& character = engine.CreateObject("dweller").AddComponent<CharacterBase>();
  character._unitInfoData = dweller;
  dwellers->Characters = {&character};
  dwellers->Dwellers = {dweller};
  for (const Case& c : std::vector<Case>{{2, true}, {3, false}}) {
    SCOPED_TRACE(c.trainingLevel);
    cloud->calls.clear();
    dweller->TrainingLevel = c.trainingLevel;
    // The dweller is put in both rooms before the move. Afterwards the old room must be empty and
    // the new one must list the dweller once.
    Data(0).DwellersInside = {"dweller_1"};
    Data(1).DwellersInside = {"dweller_1"};  // already listed: not twice
    GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("dweller_1", "zizeriz_module_0_0", "zizeriz_module_0_1");
    Run();
    EXPECT_TRUE(Data(0).DwellersInside.empty());
    EXPECT_EQ(Data(1).DwellersInside, std::vector<std::string>{"dweller_1"});
    EXPECT_EQ(cloud->CountOf("startTrainingDweller"), c.trains ? 1 : 0);
    EXPECT_EQ(cloud->ParametersOf("updateDwellerModuleData").rfind(
                  R"({"dweller_uid":"dweller_1","module_uid":"zizeriz_module_0_1",)"
                  R"("settings_module_uid":"zizeriz_module_gym")",
                  0),
              0u);
    EXPECT_TRUE(log.Contains("Move dweller: dweller_1, fighter level: " + std::to_string(c.trainingLevel) +
                             ", to the Gym - max training level: 3"));
  }
}

// ---- look-ups

TEST_F(ShelterTest, ASlotLookUpFollowsTheSlotsListWhenItIsReplacedRenamedOrRegrown) {
  PlayerProfile::zizerizProgressData.modules = {Slot(Data(0).UID, "zizeriz_module_kitchen", 1)};
  Start();
  // A reference to the manager's own list. The edits below bypass the manager, which is given no
  // sign that the list has changed, so an answer remembered from an earlier look-up must be
  // checked against the list before it is used.
  auto& slots = shelter->_zizerizModulesData;
  ASSERT_GE(slots.size(), 3u);
  const std::string first = slots[0]->UID;
  const std::string third = slots[2]->UID;
  ASSERT_EQ(shelter->GetZizerizModuleDataByUID(third), slots[2].get());

  // A slot replaced in place, the list keeping its size and storage.
  auto replacement = std::make_shared<ZizerizModuleData>(*slots[2]);
  slots[2] = replacement;
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(third), replacement.get());
  // Two slots trading their uids.
  std::swap(slots[0]->UID, slots[2]->UID);
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(first), slots[2].get());
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(third), slots[0].get());
  // A slot gone and one added.
  const std::string gone = slots[1]->UID;
  // Removing one slot and adding another brings the list back to its former size. A check of the
  // size alone would miss the change.
  slots.erase(slots.begin() + 1);
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(gone), nullptr);
  auto added = std::make_shared<ZizerizModuleData>(*slots[0]);
  added->UID = "zizeriz_module_added";
  slots.push_back(added);
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID("zizeriz_module_added"), added.get());
}

// The look-up of every frame keeps a hint per caller: it must answer as the search does
// through each change of the list, the hints kept from before the change.
TEST_F(ShelterTest, AHintedSlotLookUpAnswersAsTheSearchThroughEachChangeOfTheList) {
  PlayerProfile::zizerizProgressData.modules = {Slot(Data(0).UID, "zizeriz_module_kitchen", 1)};
  Start();
  auto& slots = shelter->_zizerizModulesData;
  ASSERT_GE(slots.size(), 4u);
  std::vector<std::string> uids;
  // The two extra uids cover misses: zizeriz_module_added matches nothing until the last step, and
  // nowhere matches nothing at any step. A hint left by a miss must not hide a slot that is added
  // later.
  for (const auto& slot : slots) uids.push_back(slot->UID);
  uids.push_back("zizeriz_module_added");
  uids.push_back("nowhere");
  // One hint for each uid, at the same index, kept through all the steps. A hint thus comes into
  // each step still describing the list from before the change.
  std::vector<RoomSlotHint> hints(uids.size());
  // The look-up without a hint serves as the reference, and the hinted one must return the very
  // same pointer, null included.
  const auto expectAsSearched = [&](const char* step) {
    SCOPED_TRACE(step);
    // Twice: the first ask may search and leave the hint, the second takes the hint.
    for (int ask = 0; ask < 2; ++ask) {
      for (size_t i = 0; i < uids.size(); ++i) {
        EXPECT_EQ(shelter->GetZizerizModuleDataByUID(uids[i], hints[i]), shelter->GetZizerizModuleDataByUID(uids[i]))
            << uids[i] << " ask " << ask;
      }
    }
  };
  expectAsSearched("as started");
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(uids[2], hints[2]), slots[2].get());
  EXPECT_EQ(hints[2].index, 2);

  auto replacement = std::make_shared<ZizerizModuleData>(*slots[2]);
  slots[2] = replacement;
  expectAsSearched("a slot replaced in place");
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(uids[2], hints[2]), replacement.get());

  // Hint 0 still points at position 0, which now carries another uid. The position exists, so only
  // comparing the uid there can reveal that the hint is out of date.
  std::swap(slots[0]->UID, slots[2]->UID);
  expectAsSearched("two slots trading their uids");
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(uids[0], hints[0]), slots[2].get());

  // The hint for the last uid now lies one past the end of the shorter list, and the hints after
  // the gap point one position too far. The look-up has to check the range before it reads the
  // slot.
  slots.erase(slots.begin() + 1);
  expectAsSearched("a slot removed, those after it moved up");
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID(uids[1], hints[1]), nullptr);

  auto added = std::make_shared<ZizerizModuleData>(*slots[0]);
  added->UID = "zizeriz_module_added";
  // Inserting at the front moves each slot by one, so the old hints all miss. The uid that had no
  // match until now gets one at position 0.
  slots.insert(slots.begin(), added);
  expectAsSearched("a slot built at the front");
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID("zizeriz_module_added", hints[uids.size() - 2]), added.get());
}

// One profile serves all the look-ups: eight occupied slots and an empty one in column 1. Levels
// 0, 2 and 9 in the first three slots cover the cases below, on and past the experience table.
TEST_F(ShelterTest, LookUpsAnswerFromTheSlotsAndNothingWhenNothingMatches) {
  std::vector<ZizerizModuleProgress> slots;
  for (int i = 0; i < 8; ++i) slots.push_back(Slot(Data(i).UID, "zizeriz_module_kitchen", 1));
  slots[0].currentLevel = 0;  // under its first construction: no experience
  slots[0].isBuilding = true;
  slots[0].timestampStartBuilding = kNow;
  slots[0].buildingDuration = 100;
  slots[1].currentLevel = 2;
  slots[2].currentLevel = 9;  // past the table: no experience either
  slots[3].settingsDataUID = "zizeriz_module_refrigerator";
  slots.push_back(Slot(Data(8).UID, "", 0));
  slots.back().column = 1;
  PlayerProfile::zizerizProgressData.modules = slots;
  Start();

  // Slot 1 gives 7 for kitchen level 2, slot 3 gives 2 for refrigerator level 1, and slots 4 to 7
  // give 5 each for kitchen level 1: 29 in all. Slots 0 and 2 give nothing, as their levels have
  // no row.
  EXPECT_EQ(shelter->GetZizerizExp(), 7 + 2 + 4 * 5);
  EXPECT_EQ(shelter->GetCommandCenterLevel(), -1);
  EXPECT_EQ(shelter->GetCurrentlyBuildingModuleCount(), 1);  // no rooms to catch up: it runs as stored
  EXPECT_TRUE(shelter->ExistAnotherModuleOnBuildingProgress());
  EXPECT_EQ(shelter->GetZizerizModuleIndex("zizeriz_module_1_0"), 8);
  EXPECT_EQ(shelter->GetZizerizModuleIndex("nowhere"), -1);
  EXPECT_EQ(shelter->GetZizerizModuleDataByUID("nowhere"), nullptr);
  EXPECT_EQ(shelter->GetSupportModuleBasedOnResource(Resources::FOOD), &Data(3));
  EXPECT_EQ(shelter->GetSupportModuleBasedOnResource(Resources::MONEY), nullptr);
  EXPECT_EQ(shelter->GetZizerizModuleDataByType(Types::PRODUCTION), &Data(0));
  EXPECT_TRUE(shelter->ModuleExist("zizeriz_module_refrigerator"));
  EXPECT_FALSE(shelter->ModuleExist("zizeriz_module_gym"));
  // The level asked for is a minimum that some slot of the kind must meet. The kitchen in slot 2
  // is at 9, so 9 is met and 10 is not.
  EXPECT_TRUE(shelter->ExistZizerizModuleRequired(*shelter->_zizerizModuleSettingsData[1], 9));
  EXPECT_FALSE(shelter->ExistZizerizModuleRequired(*shelter->_zizerizModuleSettingsData[1], 10));
  EXPECT_EQ(shelter->GetEmptyModuleByFace(1), &Data(8));
  EXPECT_EQ(shelter->GetEmptyModuleByFace(3), nullptr);
  EXPECT_EQ(shelter->GetZizerizFaceWithEmptySlot(), 1);

  // During the tutorial only the first 8 slots are offered, until all faces are enabled.
  EXPECT_FALSE(shelter->ThereIsSpaceForBuilding());
  GameEvents::OnEnableAllZizerizFaces.Invoke(true);
  EXPECT_TRUE(shelter->ThereIsSpaceForBuilding());
  GameEvents::OnEnableAllZizerizFaces.Invoke(false);
  EXPECT_FALSE(shelter->ThereIsSpaceForBuilding());
  player->SetFTUEWasCompleted(true);
  EXPECT_TRUE(shelter->ThereIsSpaceForBuilding());

  // The check compares what the player holds with the capacity, and the amount to be added does
  // not count. Money at 100 of 100 still takes 50 more, while food at 101 of 100 is refused even
  // for 0. Training has no capacity and is refused.
  player->SetCapacities(100, 100, 100);
  player->Money = 100;
  player->Food = 101;
  EXPECT_TRUE(shelter->CheckCapacityForResource(50, Resources::MONEY));
  EXPECT_FALSE(shelter->CheckCapacityForResource(0, Resources::FOOD));
  EXPECT_FALSE(shelter->CheckCapacityForResource(0, Resources::TRAINING));
}

}  // namespace
}  // namespace burrow

// ---- build, upgrade and speed-up operations

namespace burrow {
namespace {

// Adds prices, a market slot and a finished start to the shelter fixture, so that a test begins
// with a level 1 storage room in slot 0 and an empty slot 1. The helpers do what the screens do
// before they fire an event: they change the slot first. The operation then calls the cloud and
// either applies the reply or puts the slot back.
class ShelterOperationsTest : public ShelterTest {
 public:
  ShelterOperationsTest() {
    // Prices and times are written into the title data before Start, because the start copies the
    // kinds into the assets. A later change here would not reach them.
    auto& kinds = player->GameData.zizerizModuleSettings;
    kinds[1].build_cost_sc = 30;
    kinds[1].build_time = 60;
    kinds[1].market_uid = "production_0";
    for (auto& row : kinds[0].levels) {
      row.upgrade_cost_sc = 250;
      row.upgrade_time = 90;
    }
    auto& game = player->GameData;
    game.equivalenceHCtoSC = 100;
    game.speedUpFreeTime = 60;
    game.speedUpUnitTime = 60;
    game.speedUpCostPerUnitTime = 2;
    // The profile and the rooms also have to be there before Start, which loads the one and
    // catches up the other.
    PlayerProfile::zizerizProgressData.modules = {Slot("zizeriz_module_0_0", "zizeriz_module_refrigerator", 1)};
    Rooms(2);
    Start();
    // The market slot is built by hand and linked to the kitchen's loaded kind, so it has to come
    // after Start. A build finds it through that kind, and its count of 2 is what a refused build
    // must return to.
    market = std::make_shared<SlotMarketData>();
    market->UID = "production_0";
    market->SettingsData = shelter->GetZizerizModuleSettingsDataByUID("zizeriz_module_kitchen");
    market->AmountBuilt = 2;
    player->SlotsMarketData.push_back(market);
    // Set after Start, which would overwrite it with the initial 200.
    player->MaxMoneyCapacity = 1000;
    player->Money = 100;
    player->HardCurrency = 50;
    const auto on = [this](engine::Event<>& event, const char* name) {
      event.Add(this, [this, name] { events.push_back(name); });
    };
    on(GameEvents::OnStartWaiting, "wait");
    on(GameEvents::OnEndWaiting, "end wait");
    on(GameEvents::OnZizerizModuleStartUpgradingDone, "upgrading");
    GameEvents::OnZizerizModuleStartBuildingDone.Add(this, [this](ZizerizModuleData& d) { events.push_back("building " + d.UID); });
    GameEvents::OnShowZizerizModuleUpgradeVFX.Add(this, [this](std::string uid) { events.push_back("vfx " + uid); });
    GameEvents::OnPlayerLevelChanged.Add(this, [this](int level) { events.push_back("level " + std::to_string(level)); });
    GameEvents::OnSlotMarketUpdated.Add(
        this, [this](SlotMarketData& slot) { events.push_back("market built " + std::to_string(slot.AmountBuilt)); });
    // Drops the events of the start, so the sequences in the tests begin with the operation.
    events.clear();
  }
  // Runs before the base destructor and removes only the listeners added by this class. The base
  // removes its own.
  ~ShelterOperationsTest() override {
    for (auto* event : {&GameEvents::OnStartWaiting, &GameEvents::OnEndWaiting, &GameEvents::OnZizerizModuleStartUpgradingDone}) {
      event->RemoveAll(this);
    }
    GameEvents::OnZizerizModuleStartBuildingDone.RemoveAll(this);
    GameEvents::OnShowZizerizModuleUpgradeVFX.RemoveAll(this);
    GameEvents::OnPlayerLevelChanged.RemoveAll(this);
    GameEvents::OnSlotMarketUpdated.RemoveAll(this);
  }

  // The one reply of a function from now on.
  void Answer(const std::string& function, const std::string& json) {
    // Answers for one function queue up, as the collection tests show. Erasing the old ones first
    // makes sure the next call gets this reply and not one left from an earlier case.
    cloud->replies.erase(function);
    cloud->Answer(function, json);
  }
  void Fail(const std::string& function) {
    cloud->replies.erase(function);
    // The large count makes the function fail for as long as the test goes on calling it.
    cloud->Fail(function, 1000, "down");
  }
  ZizerizModuleData& Storage() { return Data(0); }
  ZizerizModuleData& Empty() { return Data(1); }
  // As the room canvas starts a kitchen in the empty slot.
  void Build() {
    // Fills the slot as the canvas does, before the room starts the operation. The kind must be
    // set first, since the price and the market slot are found through it.
    Empty().SettingsDataUID = "zizeriz_module_kitchen";
    Empty().TimeBuildingDuration = 60;
    Empty().IsBuilding = true;
    shelter->_zizerizModules[1]->StartBuilding();
  }
  // As the upgrade sheet starts a timed upgrade of the storage room.
  void RegularUpgrade() {
    Storage().IsBuilding = true;
    Storage().TimestampStartBuilding = kNow;
    Storage().TimeBuildingDuration = 90;
    GameEvents::OnZizerizModuleRegularUpgrade.Invoke(Storage(), 250);
  }
  // The screens end the building state and raise the level before these three.
  void Finish(engine::Event<ZizerizModuleData&, int>& event) {
    // Ends the building state and raises the level before the event, so the handler already sees
    // the new level. That is why the capacity changes before the server answers, and why a refusal
    // has a level to take back. The 7 is the price in hard currency, which takes the player's 50
    // to the 43 of the replies.
    Storage().IsBuilding = false;
    Storage().CurrentLevel += 1;
    event.Invoke(Storage(), 7);
  }
  void Instant() { Finish(GameEvents::OnZizerizModuleInstantUpgrade); }
  void SpeedUp() { Finish(GameEvents::OnZizerizModuleSpeedUpUpgrade); }
  void Complete() {
    // The same change as in Finish, but the event carries no price: an upgrade that ran its full
    // time costs nothing more.
    Storage().IsBuilding = false;
    Storage().CurrentLevel += 1;
    GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(Storage());
  }
  // Leaves out the food and gunpowder notices, so the expected sequences list only what the
  // operation itself is about.
  std::vector<std::string> Seen() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e != "FOOD" && e != "GP") out.push_back(e);
    }
    return out;
  }

  std::shared_ptr<SlotMarketData> market;
};

// The second half of a reply. It closes the JSON object, so the text put before it must open the
// object and end with a comma. The built count of 3 is one above the fixture's 2, which makes the
// market update visible.
constexpr const char* kTail =
    R"("updatePlayerMissions":true,"repairWorkshopData":{},"playerPowerupsData":{},"playerLevel":4,)"
    R"("marketProgressData":{"slots":[{"moduleUID":"zizeriz_module_kitchen","built":3,"cap":4}]}})";

TEST_F(ShelterOperationsTest, PricesFollowTheSpeedUpRuleAndTheTable) {
  struct Case {
    const char* name;
    float remaining;
    int expected;
  };
  // Up to 60 s the speed-up is free. Above that the whole remaining time is charged, not just the
  // part over 60: 61 s is two started units of 60 s at 2 each, so 4, and 600 s is ten units, so
  // 20.
  for (const Case& c : {Case{"at the free time", 60, 0}, Case{"one second above it", 61, 4}, Case{"ten units", 600, 20},
                        Case{"nothing left", 0, 0}}) {
    Storage().RemainingBuildingTime = c.remaining;
    EXPECT_EQ(Storage().GetSpeedUpBuildingCost(), c.expected) << c.name;
  }
  auto& kind = *Storage().SettingsData();
  // 250 SC at 100 per HC is 3; 90 s at 2 per started 60 s is 4.
  EXPECT_EQ(kind.GetInstantUpgradeCostForNextLevel(1), 7);
  EXPECT_EQ(kind.GetInstantUpgradeCostForNextLevel(2), 7);
  kind.Levels[0].upgradeCostSC = 0;
  EXPECT_EQ(kind.GetInstantUpgradeCostForNextLevel(1), 4);
  // The argument is the current level, and the table has rows for 1 and 2. Level 3 has no price,
  // and -1 keeps that apart from a price of 0.
  EXPECT_EQ(kind.GetInstantUpgradeCostForNextLevel(3), -1);
  EXPECT_TRUE(log.Contains("Can't get instant updgrade cost for: zizeriz_module_refrigerator, current level 3 is out of bound"));
  // The SC cost was set to 0 above, so the price of the time is the whole price here, and it drops
  // out when the unit is 0.
  player->GameData.speedUpUnitTime = 0;  // bad game data prices no time instead of dividing by 0
  EXPECT_EQ(kind.GetInstantUpgradeCostForNextLevel(1), 0);
}

TEST_F(ShelterOperationsTest, AnInstantUpgradeOfAVeryLongTimeStaysWithin32Bits) {
  auto& kind = *Storage().SettingsData();
  // The time alone comes to 4'000'000'000, beyond the 2'147'483'647 that 32 bits can hold. The sum
  // has to be made in a wider type and limited at the end, or it would wrap around to a wrong
  // price.
  kind.Levels[0].upgradeTime = 2000000000;  // 2e9 s at 2 per second, plus 3 for the SC
  player->GameData.speedUpUnitTime = 1;
  EXPECT_EQ(kind.GetInstantUpgradeCostForNextLevel(1), std::numeric_limits<int32_t>::max());
}

TEST_F(ShelterOperationsTest, EachOperationAppliesItsReplyInOrder) {
  struct Case {
    const char* name;
    const char* function;
    std::string reply;
    std::function<void(ShelterOperationsTest&)> act;
    std::vector<std::string> expected;
  };
  // The order in each list is part of the contract. In the build the first SC is the client's own
  // payment, 100 to 70, and the second is the server's 75 replacing it. The instant upgrade and
  // the speed-up announce the new food capacity before the reply arrives. The completion shows no
  // waiting screen, so it has no "wait" pair.
  const std::vector<Case> cases = {
      {"build", "startBuildingZizerizModule", std::string(R"({"success":true,"now":1700000001000,"sc":75,"hc":50,)") + kTail,
       [](auto& t) { t.Build(); },
       {"wait", "SC", "missions", "SC", "building zizeriz_module_0_1", "market built 3", "repair", "end wait"}},
      {"regular upgrade", "startUpgradingZizerizModule", R"({"success":true,"now":1700000002000,"sc":60,"hc":50})",
       [](auto& t) { t.RegularUpgrade(); }, {"wait", "SC", "upgrading", "end wait"}},
      {"instant upgrade", "instantUpgradeZizerizModule", std::string(R"({"success":true,"sc":100,"hc":43,)") + kTail,
       [](auto& t) { t.Instant(); },
       {"wait", "max food 180", "missions", "HC", "vfx zizeriz_module_0_0", "market built 3", "repair", "level 4",
        "end wait"}},
      {"speed-up", "speedUpUpgradeZizerizModule", std::string(R"({"success":true,"sc":100,"hc":43,)") + kTail,
       [](auto& t) { t.SpeedUp(); },
       {"wait", "max food 180", "missions", "HC", "vfx zizeriz_module_0_0", "market built 3", "repair", "level 4",
        "end wait"}},
      {"completion", "regularUpUpgradeZizerizModuleCompleted", std::string(R"({"success":true,)") + kTail,
       [](auto& t) { t.Complete(); },
       {"max food 180", "vfx zizeriz_module_0_0", "missions", "market built 3", "repair", "level 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->Answer(c.function, c.reply);
    events.clear();
    c.act(*this);
    Run();
    EXPECT_EQ(Seen(), c.expected);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(cloud->CountOf(c.function), 1);
    // Reset what the case changed.
    Storage().CurrentLevel = 1;
    Storage().IsBuilding = false;
    player->Money = 100;
    player->HardCurrency = 50;
  }
  // The build's start time is the server's; the upgrades left the offer trigger.
  EXPECT_EQ(Empty().TimestampStartBuilding, 1'700'000'001'000);
  EXPECT_EQ(engine::SaveFile::GetInt("lastModuleUpgradeLevel"), 2);
  EXPECT_TRUE(log.Contains("Saving this module : zizeriz_module_refrigerator and the new level is : 2"));
  TitleData::smartPacksConfiguration.moduleUpgradedPacksConfig = {{"zizeriz_module_refrigerator", 2, "pack.fridge"}};
  EXPECT_EQ(PacksAddedOnTheShelterScreen(), std::vector<std::string>{"pack.fridge"});
  // The cost and the duration are the kitchen's 30 and 60 from the fixture, and the market uid
  // comes from the slot linked to the kitchen's kind.
  EXPECT_EQ(cloud->ParametersOf("startBuildingZizerizModule").rfind(
                R"({"module_uid":"zizeriz_module_0_1","module_settings_uid":"zizeriz_module_kitchen","cost":30,)"
                R"("duration":60,"slot_market_uid":"production_0")",
                0),
            0u);
}

// The tutorial at an index of a list of ten steps, for the player data's completion check,
// over the shelter's own rooms.
struct TutorialAt final : testing::SceneManagersStub {
  // Starts at -1, before the first step. tracked counts how often the end of the tutorial was
  // reported, so a test can see that it happened once and not merely that it happened.
  int current = -1;
  int tracked = 0;
  int TutorialCurrentIndex() override { return current; }
  int TutorialLastStepIndex() override { return 9; }
  ZizerizModuleData* ZizerizModuleDataAt(int i) override {
    // Answers null outside the list, so a check that walks over positions can run past the end of
    // the shelter without harm.
    const auto& rooms = ZizerizManager::Instance()->ZizerizModulesData();
    return i >= 0 && static_cast<size_t>(i) < rooms.size() ? rooms[static_cast<size_t>(i)].get() : nullptr;
  }
  void TrackTutorialComplete() override { ++tracked; }
};

// Three conditions must hold together for a build to end the tutorial: the server took it, the
// index is past the last step, which here is 9, and a gym stands in the shelter. Each of the first
// three cases lacks exactly one of them.
TEST_F(ShelterOperationsTest, ABuildTakenByTheServerEndsTheTutorialOnlyPastItsLastStepWithTheGymStanding) {
  auto tutorial = std::make_shared<TutorialAt>();
  player->SetSceneManagers(tutorial);
  struct Case {
    const char* name;
    int current;
    bool gym;         // a gym stands elsewhere in the shelter
    bool serverTakes;
    bool ends;
  };
  const Case cases[] = {
      {"refused by the server", 10, true, false, false},
      // Any build ended it until now.
      {"on the tutorial's way", 5, true, true, false},
      {"past the last step without the gym", 10, false, true, false},
      {"past the last step with the gym", 10, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reopens the tutorial for each case, so the result of one that ended it cannot pass for the
    // result of the next.
    player->SetFTUEWasCompleted(false);
    tutorial->current = c.current;
    tutorial->tracked = 0;
    Data(5).SettingsDataUID = c.gym ? "zizeriz_module_gym" : "";
    if (c.serverTakes) {
      Answer("startBuildingZizerizModule", R"({"success":true,"now":5,"sc":70,"hc":50})");
    } else {
      Fail("startBuildingZizerizModule");
    }
    // Empties the slot that the case before may have left under construction, so that Build starts
    // from an empty one each time.
    Empty().Clean();
    Build();
    Run();
    EXPECT_EQ(player->FTUEInProgress(), !c.ends);
    EXPECT_EQ(tutorial->tracked, c.ends ? 1 : 0);
    player->Money = 100;
  }
}

// The missing market link is noticed before a call is made and before money is taken: the purse
// stays at 100 and no SC event appears. The waiting screen has been shown by then, so it must be
// closed on this path too.
TEST_F(ShelterOperationsTest, ABuildWithoutAMarketSlotIsReportedWithoutACallAndTheSlotIsEmptyAgain) {
  market->SettingsData = nullptr;
  Build();
  Run();
  EXPECT_EQ(cloud->CountOf("startBuildingZizerizModule"), 0);
  EXPECT_TRUE(Reported(Type::ZIZERIZ_MODULE_START_BUILDING,
                       "Zizeriz module start building. Error: there isn't slot market data asociated"));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"wait", "end wait"}));
  EXPECT_EQ(player->Money, 100);
  EXPECT_TRUE(Empty().SettingsDataUID.empty());
  EXPECT_FALSE(Empty().IsBuilding);
}

// A refused call comes back as the server's refusal, a failed one as a transport error:
// either way the slot, the market count, the money and the capacity are the server's again.
TEST_F(ShelterOperationsTest, ARefusedOrFailedOperationPutsTheSlotBackAsTheServerHoldsIt) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "failed");
    // Gives one function the kind of failure this pass is about. The same checks follow for both,
    // differing only in the text that must appear in the report.
    const auto answer = [&](const std::string& function) {
      if (refused) {
        Answer(function, R"({"success":false,"error":"REFUSED"})");
      } else {
        Fail(function);
      }
    };
    reports.clear();

    answer("startBuildingZizerizModule");
    Build();
    // The 30 is paid at once, before the answer. After the failure it has to be given back, which
    // the 100 below confirms.
    EXPECT_EQ(player->Money, 70);
    Run();
    EXPECT_TRUE(Reported(Type::ZIZERIZ_MODULE_START_BUILDING, refused ? "REFUSED" : "down"));
    EXPECT_TRUE(Empty().SettingsDataUID.empty());
    EXPECT_EQ(Empty().Type(), Types::NONE);
    EXPECT_FALSE(Empty().IsBuilding);
    EXPECT_EQ(market->AmountBuilt, 2);
    EXPECT_EQ(player->Money, 100);

    answer("startUpgradingZizerizModule");
    RegularUpgrade();
    Run();
    EXPECT_TRUE(Reported(Type::ZIZERIZ_MODULE_START_UPGRADE, refused ? "REFUSED" : "down"));
    EXPECT_FALSE(Storage().IsBuilding);
    // The helper had set the start stamp to kNow. Going back to 0 shows that the times are
    // restored together with the flag.
    EXPECT_EQ(Storage().TimestampStartBuilding, 0);

    // The three operations that raise the level beforehand share these checks. Each tuple holds
    // the cloud function, the helper as a pointer to member, and the report type expected.
    for (auto [function, act, type] :
         {std::tuple{"instantUpgradeZizerizModule", &ShelterOperationsTest::Instant, Type::ZIZERIZ_MODULE_INSTANT_UPGRADE},
          std::tuple{"speedUpUpgradeZizerizModule", &ShelterOperationsTest::SpeedUp, Type::ZIZERIZ_MODULE_SPEED_UP_UPGRADE},
          std::tuple{"regularUpUpgradeZizerizModuleCompleted", &ShelterOperationsTest::Complete,
                     Type::ZIZERIZ_MODULE_UPGRADE_COMPLETED}}) {
      SCOPED_TRACE(function);
      answer(function);
      events.clear();
      (this->*act)();
      // Checked before a frame is run, so this value can only come from the client. After the
      // refusal the capacity must follow the level back down, 180 to 150.
      EXPECT_EQ(player->MaxFoodCapacity, 180);  // the new level's, before the answer
      Run();
      EXPECT_TRUE(Reported(type, refused ? "REFUSED" : "down"));
      EXPECT_EQ(Storage().CurrentLevel, 1);
      EXPECT_EQ(player->MaxFoodCapacity, 150);
      EXPECT_FALSE(Has("level 4"));
    }
  }
}

// The storage room is 30 s into a 90 s upgrade when the refused speed-up has already marked it as
// done. Restoring the level is not enough: the flag, the start stamp and the duration must return
// as well, and the remaining time is worked out anew as 90 - 30 = 60.
TEST_F(ShelterOperationsTest, ARefusedSpeedUpPutsTheRunningUpgradeBackWithItsTimes) {
  shelter->_serverClock = [] { return kNow + 30'000; };
  cloud->Answer("startUpgradingZizerizModule", R"({"success":true,"now":1700000000000,"sc":60,"hc":50})");
  RegularUpgrade();
  Run();
  std::vector<int64_t> resumed;
  GameEvents::OnResumeZizerizModuleBuildingAfterLoading.Add(this, [&](ZizerizModuleData&, int64_t left) { resumed.push_back(left); });
  cloud->Answer("speedUpUpgradeZizerizModule", R"({"success":false,"error":"REFUSED"})");
  SpeedUp();
  Run();
  EXPECT_EQ(Storage().CurrentLevel, 1);
  EXPECT_TRUE(Storage().IsBuilding);
  EXPECT_EQ(Storage().TimestampStartBuilding, kNow);
  EXPECT_EQ(Storage().TimeBuildingDuration, 90);
  EXPECT_EQ(Storage().RemainingBuildingTime, 60);
  // The resume event tells the canvas to count down again, with the newly computed time and
  // exactly once.
  EXPECT_EQ(resumed, std::vector<int64_t>{60});
}

// A refusal that comes back after the running upgrade's time has run out on the server's
// clock: the server settles that upgrade by itself, so the room stays done at its new level.
// Put back as building with 0 s left, it was a state the canvas never counts down.
TEST_F(ShelterOperationsTest, ARefusalAfterTheUpgradesTimeRanOutLeavesTheRoomDoneAtItsNewLevel) {
  struct Case {
    const char* name;
    int64_t elapsedMs;  // since the upgrade's start on the server's clock
    bool building;
    float left;
  };
  // Elapsed time is again cut to whole seconds: 89.5 s counts as 89 and leaves 1 s, so the room is
  // still building. From 90 s on nothing is left, and the room stays at level 2.
  const Case cases[] = {
      {"30 s in", 30'000, true, 60},
      {"half a second to go", 89'500, true, 1},
      {"at its end", 90'000, false, 0},
      {"long after", 600'000, false, 0},
  };
  for (auto [function, act, type] :
       {std::tuple{"speedUpUpgradeZizerizModule", &ShelterOperationsTest::SpeedUp, Type::ZIZERIZ_MODULE_SPEED_UP_UPGRADE},
        std::tuple{"instantUpgradeZizerizModule", &ShelterOperationsTest::Instant, Type::ZIZERIZ_MODULE_INSTANT_UPGRADE},
        std::tuple{"regularUpUpgradeZizerizModuleCompleted", &ShelterOperationsTest::Complete,
                   Type::ZIZERIZ_MODULE_UPGRADE_COMPLETED}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(function) + ", " + c.name);
      // The case before may have left the room done at level 2, and the upgrade under test has to
      // start from level 1.
      Storage().CurrentLevel = 1;
      Storage().IsBuilding = false;
      // The upgrade starts at kNow by the server's clock. Only once it is running is the clock
      // moved on, so the refusal meets an upgrade of exactly the case's age.
      shelter->_serverClock = [] { return kNow; };
      Answer("startUpgradingZizerizModule", R"({"success":true,"now":1700000000000,"sc":60,"hc":50})");
      RegularUpgrade();
      Run();
      ASSERT_TRUE(Storage().IsBuilding);
      // elapsed is copied into the closure, because the clock is kept by the manager and can be
      // read after this case's variable is gone.
      shelter->_serverClock = [elapsed = c.elapsedMs] { return kNow + elapsed; };
      Answer(function, R"({"success":false,"error":"REFUSED"})");
      reports.clear();
      (this->*act)();
      Run();
      EXPECT_TRUE(Reported(type, "REFUSED"));
      EXPECT_EQ(Storage().IsBuilding, c.building);
      // Level and flag must agree: either building at 1 with time left, or finished at 2. The
      // capacity and the count of rooms under construction below have to tell the same story.
      EXPECT_EQ(Storage().CurrentLevel, c.building ? 1 : 2);
      EXPECT_EQ(Storage().RemainingBuildingTime, c.left);
      EXPECT_EQ(player->MaxFoodCapacity, c.building ? 150 : 180);
      EXPECT_EQ(shelter->GetCurrentlyBuildingModuleCount(), c.building ? 1 : 0);
      // A finished room keeps no start stamp and no duration, so a later look at its times finds
      // no upgrade to continue.
      if (!c.building) {
        EXPECT_EQ(Storage().TimestampStartBuilding, 0);
        EXPECT_EQ(Storage().TimeBuildingDuration, 0);
      }
      // The canvas counts down only what is not at 0.
      EXPECT_TRUE(!Storage().IsBuilding || Storage().RemainingBuildingTime > 0);
    }
  }
}

// Both rooms are in progress at once, and each query must pick its own: the empty slot with no
// level yet is a building, the level 1 storage room an upgrade. With nothing running, the query
// returns 0 and clears the name passed in, so an old one cannot show up in a reminder.
TEST_F(ShelterOperationsTest, TheRemindersReportTheBuildingAndTheUpgradingRoomSeparately) {
  std::string name = "stale";
  EXPECT_EQ(shelter->GetZizerizModuleBuildingRemainingTime(name), 0);
  EXPECT_EQ(name, "");
  shelter->GetZizerizModuleSettingsDataByUID("zizeriz_module_kitchen")->DisplayName = "Kitchen";
  Storage().SettingsData()->DisplayName = "Fridge";
  Empty().LoadSettings(shelter->GetZizerizModuleSettingsDataByUID("zizeriz_module_kitchen"));
  Empty().IsBuilding = true;
  Empty().TimestampStartBuilding = kNow - 600'000;
  Empty().TimeBuildingDuration = 3600;
  Storage().IsBuilding = true;
  Storage().TimestampStartBuilding = kNow;
  Storage().TimeBuildingDuration = 90;
  // The duration is in seconds, the stamps and the result in milliseconds: 3600 s less the 600 s
  // gone is 3000 s, or 3'000'000 ms. The upgrade has only just begun and has its full 90 s left.
  EXPECT_EQ(shelter->GetZizerizModuleBuildingRemainingTime(name), 3'000'000);
  EXPECT_EQ(name, "Kitchen");
  EXPECT_EQ(shelter->GetZizerizModuleUpgradingRemainingTime(name), 90'000);
  EXPECT_EQ(name, "Fridge");
}

}  // namespace
}  // namespace burrow
