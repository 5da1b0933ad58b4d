/*
 * Checks PlayerData at three levels: its arithmetic and look-ups on a bare component, its whole
 * start-up sequence in a loaded scene, and the request helper that its server calls go through.
 * Time comes from a manual clock, so a test advances frames itself and can tell in which one a
 * step ran. RecordingManagers stands in for the scene's managers and logs the calls it gets, while
 * the fixtures log the game events. Profile, title data and events are static, so a test fills
 * them before the engine loads and the fixtures undo them afterwards.
 */
#include "player/PlayerData.h"

// Records are built with designated initializers: the fields left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/RequestHandler.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Type = ErrorManager::GameExceptionType;
// The length of an ordinary simulated frame in seconds. Tests that need millisecond precision pass
// their own step instead.
constexpr double kFrame = 1.0 / 60;

// Records the start-up's calls; can hold the shelter's loading open and fail one call.
class RecordingManagers final : public GameSceneManagers {
 public:
  // The recorded names in call order. It grows across several loads in one test unless the test
  // clears it.
  std::vector<std::string> calls;
  // Compared with the name given to Call, so it takes the recorded name, such as
  // "MissionsManager", and not the name of the method.
  std::string failAt;
  // When set, InitShelter returns an unfinished task and the sequence stays there until the test
  // calls FinishShelter.
  bool holdShelter = false;
  // Filled by InitShelter, so FinishShelter must not be called before the sequence has reached the
  // shelter.
  std::optional<engine::TaskCompletionSource<void>> shelter;
  float capacity = 1000;  // of each resource, once the shelter has loaded
  int experience = 0;
  std::vector<std::shared_ptr<UnitInfoData>> roster;

  // The frame of each call, and of each location look-up (the unlock pass makes them).
  std::map<std::string, int64_t> frameOf;
  // One entry for each look-up, found or not, so its size also tells how many were made.
  std::vector<int64_t> lookups;
  // The tutorial as the intro's decision reads it: the step at a profile index, the step
  // saved on the device, and the steps that come after the intro's first dialog.
  std::map<int, FTUEStep> stepAtIndex;
  FTUEStep lastSaved = FTUEStep::NONE;
  // Stands for the tutorial's order: a step counts as past the dialog when it is in this set,
  // whatever its enum value.
  std::set<FTUEStep> pastShowoff;

  // Records before it throws, so a failing call is still the last entry in `calls`. A name called
  // twice keeps the frame of its latest call.
  void Call(const char* name) {
    calls.push_back(name);
    frameOf[name] = engine::Engine::Current().frameCount();
    if (failAt == name) throw std::runtime_error(std::string(name) + " failed");
  }
  // The capacities are set before the task completes, because the sequence may go on as soon as it
  // has the result, and a credit against a capacity of zero is clamped away. The null check covers
  // a player destroyed while the shelter was held open.
  void FinishShelter() {
    if (PlayerData* player = PlayerData::Instance()) player->SetCapacities(capacity, capacity, capacity);
    shelter->SetResult();
  }

  void BuildTutorialSteps() override { Call("BuildTutorialSteps"); }
  FTUEStep TutorialStepByIndex(int index) override {
    // An index missing from the map gives NONE, which is how a test plays a profile index unknown
    // to the tutorial.
    const auto it = stepAtIndex.find(index);
    return it == stepAtIndex.end() ? FTUEStep::NONE : it->second;
  }
  FTUEStep TutorialLastStepSaved() override { return lastSaved; }
  FTUEStep TutorialLastStep() override { return FTUEStep::NONE; }
  bool TutorialOverpassStep(FTUEStep step, FTUEStep stepToCheck) override {
    // Answers for the intro's first dialog alone; a question about another step gets false.
    return stepToCheck == FTUEStep::FTUE_SHOWOFF_FIRST_DIALOG && pastShowoff.count(step) > 0;
  }
  // Null makes the unlock pass skip the entry after this one look-up, so the tests can time the
  // pass without a backend.
  GlobalLocationData* GetGlobalLocationDataByUID(const std::string&) override {
    lookups.push_back(engine::Engine::Current().frameCount());
    return nullptr;
  }
  void LoadDialogsState() override { Call("LoadDialogsState"); }
  void LoadTravelDistances(const titledata::GameData&) override { Call("LoadTravelDistances"); }
  bool ItemsFeatureAvailable() override { return true; }
  void InitItems() override { Call("PlayerItemsManager"); }
  void InitCharactersVisualConfiguration() override { Call("CharactersVisualConfigurationManager"); }
  void InitGlobalLocations() override { Call("GlobalLocationsManager"); }
  void CleanPlayerDwellersData() override { Call("CleanPlayerDwellersData"); }
  void InitDwellers() override { Call("DwellersManager"); }
  void InitTrainingManagers() override { Call("TrainingManagers"); }
  void LoadPlayerCharacters() override { Call("LoadPlayerCharacters"); }
  void LoadPlayerCharactersEquippedItems() override { Call("LoadPlayerCharactersEquippedItems"); }
  engine::Task<void> InitShelter() override {
    Call("ZizerizManager");
    // A fresh source for each start, since one RecordingManagers serves several loads in some
    // tests and a completed source cannot be completed again.
    shelter.emplace();
    if (!holdShelter) FinishShelter();
    return shelter->task();
  }
  int ShelterExperience() override { return experience; }
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string&) override { return nullptr; }
  void LoadCharactersActions() override { Call("LoadCharactersActions"); }
  std::optional<std::string> SelectedGlobalLocationUID() override { return std::nullopt; }
  void InitInventory() override { Call("InventoryManager"); }
  void InitMoodDwellers() override { Call("MoodDwellersManager"); }
  void InitAirDrop() override { Call("AirDropManager"); }
  void InitMissions() override { Call("MissionsManager"); }
  void InitStory() override { Call("StoryManager"); }
  void InitFragments() override { Call("FragmentsManager"); }
  void InitSquadTeamUnits() override { Call("SquadTeamUnitsManager"); }
  void InitSmartPacks() override { Call("SmartPacksManager"); }
  void InitPVP() override { Call("PVPManager"); }
  void InitPVPTutorial() override { Call("PVPTutorialManager"); }
  const std::vector<std::shared_ptr<UnitInfoData>>& Dwellers() override { return roster; }
};

// These statics outlive a test, so whatever one test sets here would otherwise reach the next.
void ResetSharedState() {
  PlayerProfile::id.clear();
  PlayerProfile::sc = PlayerProfile::hc = 0;
  PlayerProfile::playerProgressData = {};
  PlayerProfile::ftueStepsData = {};
  PlayerProfile::zizerizProgressData = {};
  PlayerProfile::marketProgressData = {};
  PlayerProfile::playerCratesData = {};
  TitleData::gameData = {};
  TitleData::lootboxData = {};
  TitleData::dwellers = {};
  TitleData::playerTitleData = {};
  TitleData::craftingData = {};
}

// ---- the state model on a bare component

struct PlayerStateTest : ::testing::Test {
  // Tests on this fixture do not step the engine, so what they see comes from direct calls on the
  // component.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  std::vector<std::string> events;

  // No scene managers are given and no capacities set; a test that wants a credit to be kept calls
  // SetCapacities first.
  void SetUp() override {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    GameEvents::OnSoftCurrencyHasChanged.Add(this, [this] { events.push_back("SC"); });
    GameEvents::OnHardCurrencyHasChanged.Add(this, [this] { events.push_back("HC"); });
    GameEvents::OnFoodHasChanged.Add(this, [this] { events.push_back("FOOD"); });
    GameEvents::OnGunpowderHasChanged.Add(this, [this] { events.push_back("GP"); });
  }
  // The handlers capture the fixture and the events are static, so leaving them subscribed would
  // call into a destroyed object during a later test.
  void TearDown() override {
    GameEvents::OnSoftCurrencyHasChanged.RemoveAll(this);
    GameEvents::OnHardCurrencyHasChanged.RemoveAll(this);
    GameEvents::OnFoodHasChanged.RemoveAll(this);
    GameEvents::OnGunpowderHasChanged.RemoveAll(this);
    ResetSharedState();
  }
};

// Seven changes raise six events: the amount of 0 raises none, while a change cut short by a limit
// still raises its own. Money goes from 200 to 0 rather than to -300, then to 300 rather than to
// 500.
TEST_F(PlayerStateTest, ClientChangesClampTruncateAndRaiseTheirEventOnlyForAnAmount) {
  player->SetCapacities(300, 1000, 50);
  player->Money = 200;
  player->ClientSoftCurrencyChanged(0, true);
  EXPECT_TRUE(events.empty());
  player->ClientSoftCurrencyChanged(500, false);
  EXPECT_EQ(player->Money, 0);
  player->ClientSoftCurrencyChanged(500, true);
  EXPECT_EQ(player->Money, 300);  // the capacity

  player->Food = 12.7f;
  player->ClientFoodChanged(10, true);
  EXPECT_EQ(player->Food, 22);  // the stored fraction goes first
  // 49.5 is cut to 49 first, and 49 + 3 = 52 is then clamped to the capacity of 50.
  player->Gunpowder = 49.5f;
  player->ClientGunpowderChanged(3, true);
  EXPECT_EQ(player->Gunpowder, 50);

  // Hard currency has no capacity, but 2147483000 + 1000 does not fit an int, so the sum has to
  // stop at 2147483647 instead of wrapping to a negative balance.
  player->HardCurrency = 2147483000;
  player->ClientHardCurrencyChanged(1000, true);
  EXPECT_EQ(player->HardCurrency, 2147483647);
  player->ClientHardCurrencyChanged(2147483647, false);
  EXPECT_EQ(player->HardCurrency, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"SC", "SC", "FOOD", "GP", "HC", "HC"}));
}

// The capacities start at zero, which is why the start-up has to load the shelter before it stores
// or credits currency.
TEST_F(PlayerStateTest, BeforeTheShelterHasLoadedEveryCreditIsClampedToZero) {
  player->Money = 0;
  player->ClientSoftCurrencyChanged(100, true);
  player->ClientFoodChanged(100, true);
  player->ClientGunpowderChanged(100, true);
  EXPECT_EQ(player->Money, 0);
  EXPECT_EQ(player->Food, 0);
  EXPECT_EQ(player->Gunpowder, 0);
}

TEST_F(PlayerStateTest, LimitsAllowLandingOnTheCapacity) {
  player->SetCapacities(100, 100, 100);
  player->Money = 100;
  EXPECT_FALSE(player->IsMoneyLimitReached(0));
  EXPECT_TRUE(player->IsMoneyLimitReached(1));
  player->Food = 99.5f;
  EXPECT_FALSE(player->IsResourceLimitReached(Resources::FOOD, 0.5f));
  EXPECT_TRUE(player->IsResourceLimitReached(Resources::FOOD, 0.6f));
  EXPECT_FALSE(player->IsResourceLimitReached(Resources::TRAINING, 1e9f));
}

// Prices are rounded up to whole units of the currency paid, so a fraction is not given away. The
// soft currency returned is what the rounded price buys, which can be more than was asked for.
TEST_F(PlayerStateTest, ConversionsRoundUp) {
  player->GameData.equivalenceHCtoSC = 100;
  player->GameData.equivalenceSCtoFood = 2;
  player->GameData.equivalenceHCtoEnergy = 2.5f;
  int sc = -1, hc = -1;
  // 250 / 100 = 2.5 becomes 3 hard currency, and 3 * 100 gives 300 soft currency.
  player->GetConversionBetweenHCAndSC(250, sc, hc);
  EXPECT_EQ(hc, 3);
  EXPECT_EQ(sc, 300);
  player->GetConversionBetweenHCAndSC(0, sc, hc);
  EXPECT_EQ(hc, 0);
  EXPECT_EQ(sc, 0);
  // The last argument replaces the rate of the game data: 250 / 50 is exactly 5, so nothing is
  // rounded and the 250 stays.
  player->GetConversionBetweenHCAndSC(250, sc, hc, 50);
  EXPECT_EQ(hc, 5);
  EXPECT_EQ(sc, 250);
  // 5 / 2 = 2.5 and, on the next line, 6 / 2.5 = 2.4; both round up to 3.
  EXPECT_EQ(player->GetConversionBetweenSCAndFood(5), 3);
  EXPECT_EQ(player->GetConversionBetweenHCAndEnergy(6), 3);
  engine::LogCapture log;
  // A rate of zero cannot be divided by, so the result is 0 with one logged error.
  EXPECT_EQ(player->GetConversionHCtoGunpowder(50), 0);  // no equivalence in the game data
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// The slots stand in the order ads, ftue, regular. Since "regular" also accepts "ftue", the
// earlier ftue slot is returned although an exact match follows it.
TEST_F(PlayerStateTest, SlotLookUpsTakeTheFirstMatchAndRegularAcceptsFtue) {
  for (const char* type : {"ads", "ftue", "regular"}) {
    auto slot = std::make_shared<SlotCrateData>();
    slot->Type = type;
    player->SlotsCrateData.push_back(slot);
  }
  // A null entry at the front shows that the look-ups step over empty slots; it also moves the ads
  // slot to index 1.
  player->SlotsCrateData.insert(player->SlotsCrateData.begin(), nullptr);
  ASSERT_NE(player->GetSlotCrateDataByType("regular"), nullptr);
  EXPECT_EQ(player->GetSlotCrateDataByType("regular")->Type, "ftue");
  EXPECT_EQ(player->GetSlotCrateDataByType("special"), nullptr);
  EXPECT_TRUE(player->CrateTypeWasAlreadyAdded("ads"));
  // 1.2 seconds are rounded up to 2 whole seconds and returned in milliseconds, so a crate still
  // running does not show too short a time.
  player->SlotsCrateData[1]->RealRemainingTime = 1.2f;
  EXPECT_EQ(player->GetCrateRemainingTime("ads"), 2000);
  EXPECT_EQ(player->CratesAvailable(), 2);
}

TEST_F(PlayerStateTest, DerivedValues) {
  player->GameData.energyForTravellingRegenerationAmount = 2;
  player->GameData.energyForTravellingRegenerationTime = 60;
  player->EnergyForTravelling = 3;
  player->MaxEnergyForTravelling = 10;
  // 10 - 3 = 7 units are missing. At 2 units a tick that is 3.5, so 4 ticks of 60 seconds: 240000
  // ms.
  EXPECT_EQ(player->GetEnergyForTravellingFullRemainingTime(), 240000);
  player->EnergyForTravelling = 10;
  EXPECT_EQ(player->GetEnergyForTravellingFullRemainingTime(), 0);

  // Each entry is the experience at which the next level starts, the bound included: 50 is below
  // the first and gives level 1, 100 meets it and gives 2. Past the last entry the level is the
  // table's size plus one, here 4.
  const std::vector<int> table{100, 300, 600};
  EXPECT_EQ(PlayerData::PlayerLevelFromExperience(50, table), 1);
  EXPECT_EQ(PlayerData::PlayerLevelFromExperience(100, table), 2);
  EXPECT_EQ(PlayerData::PlayerLevelFromExperience(1000, table), 4);

  EXPECT_TRUE(PlayerData::IsValidGlobalLocationUID("global_location_7"));
  EXPECT_FALSE(PlayerData::IsValidGlobalLocationUID("global_location_3"));
  EXPECT_FALSE(PlayerData::IsValidGlobalLocationUID("z"));

  player->GameData.dwellerHealthRecoveryAmountPerSecond = 2;
  UnitInfoData dweller;
  dweller.HealthBeforeStartingRecovery = 10;
  dweller.MaxHealth = 50;
  dweller.TimeWhenStartHealthRecovery = 1000;
  // 5999 ms count as 5 whole seconds, so 10 + 5 * 2 = 20. After 100 seconds the sum would be 210,
  // and the maximum health of 50 caps it.
  EXPECT_EQ(player->GetHealthBasedOnTimeSinceStartRecovering(dweller, 1000 + 5999), 20);
  EXPECT_EQ(player->GetHealthBasedOnTimeSinceStartRecovering(dweller, 1000 + 100000), 50);
}

// A level outside the table must not index past it: with rows t0 to t2, level 5 takes the last row
// and level 0 the first. There is no next row at level 5.
TEST_F(PlayerStateTest, TrainingRowsClampToTheTable) {
  for (int i = 0; i < 3; ++i) player->TrainingSettings.ServerSettings.push_back({.uid = "t" + std::to_string(i)});
  UnitInfoData dweller;
  dweller.TrainingLevel = 5;
  EXPECT_EQ(player->GetTrainingSettingsData(dweller).uid, "t2");
  EXPECT_EQ(player->GetCurrentTrainingSettingsData(dweller).uid, "t2");
  EXPECT_FALSE(player->ExistNextTrainingSettingsData(dweller));
  dweller.TrainingLevel = 0;
  EXPECT_EQ(player->GetTrainingSettingsData(dweller).uid, "t0");
  EXPECT_EQ(player->GetCurrentTrainingSettingsData(dweller).uid, "t0");
  EXPECT_EQ(player->GetAccountTrainingSettingsData(dweller).uid, "");  // empty table: empty row

  engine::LogCapture log;
  // No stats are loaded on the bare component, so even level 1 is out of range and gives 0 with an
  // error instead of a read past the end.
  EXPECT_EQ(player->GetCharacterStatBasedOnLevel(Resources::FOOD, 1), 0);
  EXPECT_TRUE(log.Contains("Index out of character Food stats", engine::LogLevel::Error));
}

// ---- the start-up sequence

struct StartupTest : ::testing::Test {
  // Declared first and so destroyed last, after the engine whose components use the preferences.
  engine::ScopedPreferenceStore prefs;
  // Shared by the engines that one test loads one after another, so time goes on between them.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  // Built in Load and not in SetUp, which leaves a test room to change the profile and title data
  // before the start-up reads them.
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<RecordingManagers> managers = std::make_shared<RecordingManagers>();
  // Owned by the engine. It dangles once the engine is reset or the object destroyed, until the
  // next Load sets it again.
  PlayerData* player = nullptr;
  std::vector<std::string> events;
  std::vector<ErrorManager::GameException> reports;
  bool withMarketSlots = true;

  // The defaults describe a first-time player: an id, gifts and game settings, but no progress.
  // Tests add progress to get a later player.
  void SetUp() override {
    PlayerProfile::id = "PLAYER1";
    auto& game = TitleData::gameData;
    game.firstTimeGiftSC = 500;
    game.firstTimeGiftHC = 100;
    game.firstTimeGiftFood = 200;
    game.firstTimeGiftGunpowder = 50;
    game.maxEnergyForTravelling = 30;
    game.energyForTravellingRegenerationAmount = 1;
    game.energyForTravellingRegenerationTime = 600;
    game.energyAdsAmount = 3;
    // Ties the room kind to a market slot: the sequence finds slot "training_0" through market_uid
    // and takes its cap of 2 from here.
    game.zizerizModuleSettings.push_back({.uid = "zizeriz_module_gym", .market_uid = "training_0", .amount_cap = 2});
    TitleData::lootboxData.crates = {{.type = "regular", .duration = 60}, {.type = "ftue"}};
    const auto on = [this](engine::Event<>& event, const char* name) {
      event.Add(this, [this, name] { events.push_back(name); });
    };
    on(GameEvents::OnSoftCurrencyHasChanged, "SC");
    on(GameEvents::OnFoodHasChanged, "FOOD");
    on(GameEvents::OnGunpowderHasChanged, "GP");
    on(GameEvents::OnHardCurrencyHasChanged, "HC");
    on(GameEvents::OnInitialized, "Initialized");
    on(GameEvents::OnHideFirstLoading, "HideFirstLoading");
    on(GameEvents::OnPlayerProfileWasCleaned, "Cleaned");
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e); });
  }
  // The listeners go first, so an event raised while the engine is torn down does not reach the
  // fixture. The static data is reset last, when no component is left to read it.
  void TearDown() override {
    for (auto* event : {&GameEvents::OnSoftCurrencyHasChanged, &GameEvents::OnFoodHasChanged,
                        &GameEvents::OnGunpowderHasChanged, &GameEvents::OnHardCurrencyHasChanged,
                        &GameEvents::OnInitialized, &GameEvents::OnHideFirstLoading,
                        &GameEvents::OnPlayerProfileWasCleaned}) {
      event->RemoveAll(this);
    }
    GameEvents::OnThrowException.RemoveAll(this);
    engine.reset();
    ResetSharedState();
  }

  // Creates the component inside the scene's builder, with the slots filled before the managers
  // are handed over, so the start routine finds them in place. A test that loads again resets the
  // engine first, so two do not exist at once.
  void Load() {
    engine = std::make_unique<engine::Engine>(clock);
    engine->RegisterScene(2, "game", [this](engine::Engine& e) {
      player = &e.CreateObject("PlayerData").AddComponent<PlayerData>();
      if (withMarketSlots) {
        for (const char* uid : {"training_0", "weapon_0", "outfit_0"}) {
          auto slot = std::make_shared<SlotMarketData>();
          slot->UID = uid;
          slot->ModuleUID = std::string(uid) == "training_0" ? "zizeriz_module_gym" : "";
          player->SlotsMarketData.push_back(slot);
        }
      }
      // Three settings and slots against two crates in the title data: the surplus slot shows that
      // filling by position copes with a shorter list.
      for (int i = 0; i < 3; ++i) {
        player->CrateSettings.push_back(std::make_shared<SlotCrateSettingData>());
        player->SlotsCrateData.push_back(std::make_shared<SlotCrateData>());
      }
      player->SetSceneManagers(managers);
    });
    engine->LoadScene(2);
  }
  // Rounds to the nearest frame, so a quotient such as 29.9999 does not lose one: 0.5 seconds are
  // 30 frames and 3 seconds are 180.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
};

TEST_F(StartupTest, AFirstTimePlayerGetsTheGiftsAndTheManagersStartInTheirOrder) {
  TitleData::gameData.firstTimeGiftSC = 5000;  // above the capacity: no clamp
  Load();
  // Long enough for the one-second pause, the frames after it and the unlock pass.
  Run(3);
  // The order is part of the contract. The list splits at ZizerizManager: what follows it, from
  // InventoryManager on, runs after the one-second pause.
  const std::vector<std::string> expected = {
      "CleanPlayerDwellersData", "BuildTutorialSteps", "LoadDialogsState", "LoadTravelDistances",
      "PlayerItemsManager", "CharactersVisualConfigurationManager", "GlobalLocationsManager", "DwellersManager",
      "TrainingManagers", "LoadPlayerCharacters", "LoadPlayerCharactersEquippedItems", "ZizerizManager",
      "InventoryManager", "MoodDwellersManager", "AirDropManager", "MissionsManager", "StoryManager",
      "FragmentsManager", "SquadTeamUnitsManager", "SmartPacksManager", "PVPManager", "PVPTutorialManager"};
  EXPECT_EQ(managers->calls, expected);
  EXPECT_EQ(player->Money, 5000);
  EXPECT_EQ(player->HardCurrency, 100);
  EXPECT_EQ(player->Food, 200);
  EXPECT_EQ(player->Gunpowder, 50);
  EXPECT_EQ(player->BlueprintsCommon, 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Count("Initialized"), 1);
  EXPECT_TRUE(player->GameWasInitialized());
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_playerUserIdKey), "PLAYER1");
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::CurrentGlobalLocationUIDKey), "zizeriz");
  EXPECT_EQ(player->RemainingAdsForEnergy(), 3);
  // The crate settings come from the title data by position; the market slot from its room kind.
  EXPECT_EQ(player->CrateSettings[0]->type, "regular");
  EXPECT_EQ(player->GetSlotMarketDataByUID("training_0")->AmountCap, 2);
}

TEST_F(StartupTest, ALaterPlayerStartsWithTheServerTotalsAndWholeFood) {
  PlayerProfile::ftueStepsData.currentStep = 40;
  PlayerProfile::sc = 1234;
  PlayerProfile::hc = 56;
  PlayerProfile::playerProgressData.foodAmount = 12.9f;
  PlayerProfile::playerProgressData.gunpowderAmount = 7.5f;
  PlayerProfile::playerProgressData.remainingAdsForEnergy = 2;
  PlayerProfile::playerProgressData.playerBlueprints = profile::Blueprints(1, 2, 3, 4, 5);
  // The gym in the server's shelter marks the tutorial as completed, hence the check below that it
  // is not in progress.
  PlayerProfile::zizerizProgressData.modules.push_back({.uid = "zizeriz_module_1_1", .settingsDataUID = "zizeriz_module_gym"});
  // A saved slot overrides the room kind's setting: the cap becomes 4, where a player without
  // market progress gets 2.
  PlayerProfile::marketProgressData.slots.push_back({.uid = "training_0", .cap = 4, .built = 1});
  PlayerProfile::playerCratesData.crates = {{.type = "regular"}, {.type = "regular"}, {.type = "special"}};
  Load();
  Run(3);
  EXPECT_EQ(player->Money, 1234);
  EXPECT_EQ(player->HardCurrency, 56);
  // The fractions the server holds are cut off and not rounded: 12.9 gives 12, and 7.5 gives 7.
  EXPECT_EQ(player->Food, 12);
  EXPECT_EQ(player->Gunpowder, 7);
  EXPECT_EQ(player->BlueprintsCommon, 1);
  EXPECT_EQ(player->BlueprintsLegendary, 5);
  // A first-time player's call list has no such entry, so this call belongs to the later player's
  // path.
  EXPECT_EQ(std::count(managers->calls.begin(), managers->calls.end(), "LoadCharactersActions"), 1);
  EXPECT_FALSE(player->FTUEInProgress());
  EXPECT_EQ(player->GetSlotMarketDataByUID("training_0")->AmountCap, 4);
  EXPECT_EQ(player->GetSlotMarketDataByUID("training_0")->AmountBuilt, 1);
  // Two crates of one type fill one slot; a type without a setting is skipped.
  EXPECT_EQ(player->SlotsCrateData[0]->Type, "regular");
  EXPECT_EQ(player->SlotsCrateData[1]->Type, "");
  EXPECT_EQ(player->RemainingAdsForEnergy(), 2);
  EXPECT_EQ(Count("Initialized"), 1);
}

TEST_F(StartupTest, TheCurrencyEventsComeAfterTheSecondAndOnInitializedAfterTheFrameEnds) {
  Load();
  // 54 frames, still short of the one-second pause.
  Run(0.9);
  EXPECT_EQ(Count("SC") + Count("FOOD") + Count("GP") + Count("HC"), 0);
  EXPECT_EQ(managers->calls.back(), "ZizerizManager");  // the second batch waits too
  // Stops in the very frame that raises the first currency event, because the checks below are
  // about what has and has not happened by then. The bound of 30 frames keeps a failure from
  // looping without end.
  for (int frame = 0; frame < 30 && Count("SC") == 0; ++frame) engine->Step(kFrame);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
            (std::vector<std::string>{"SC", "FOOD", "GP", "HC"}));
  EXPECT_EQ(Count("HideFirstLoading"), 1);
  // Raised by the initialisation routine at the end of a later frame, not within the sequence.
  EXPECT_EQ(Count("Initialized"), 0);
  Run(0.1);
  EXPECT_EQ(Count("Initialized"), 1);
}

TEST_F(StartupTest, ThePauseLastsOneSecondToTheMillisecondAndTheRoutineItsFrames) {
  // One location in the progress: the unlock pass looks it up when it runs.
  PlayerProfile::playerProgressData.globalLocationsProgress.push_back({.uid = "global_location_0"});
  Load();
  engine->Step(0.25);
  // The start routine and, at the end of that frame, the sequence up to the roster's load,
  // which gets the next frame; the sequence goes on from there to its pause.
  EXPECT_EQ(managers->frameOf.at("CleanPlayerDwellersData"), 1);
  EXPECT_EQ(managers->frameOf.at("BuildTutorialSteps"), 1);
  EXPECT_EQ(managers->calls.back(), "TrainingManagers");
  engine->Step(kFrame);
  EXPECT_EQ(managers->frameOf.at("LoadPlayerCharacters"), 2);
  EXPECT_EQ(managers->calls.back(), "ZizerizManager");

  // The pause began in the frame before. 0.999 seconds must not end it and one more millisecond
  // must, which rules out a wait counted in frames.
  engine->Step(0.999);
  EXPECT_EQ(Count("SC") + Count("FOOD") + Count("GP") + Count("HC"), 0);
  EXPECT_EQ(managers->calls.back(), "ZizerizManager");
  EXPECT_EQ(Count("HideFirstLoading"), 0);  // not while the sequence waits
  engine->Step(0.001);
  const int64_t resumed = engine->frameCount();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
            (std::vector<std::string>{"SC", "FOOD", "GP", "HC"}));
  // The first and last managers of the second batch share one frame, so the batch runs without a
  // break.
  EXPECT_EQ(managers->frameOf.at("InventoryManager"), resumed);
  EXPECT_EQ(managers->frameOf.at("PVPTutorialManager"), resumed);
  EXPECT_EQ(Count("HideFirstLoading"), 1);

  // The routine: two frame ends to OnInitialized, two more to the initialised game.
  std::optional<int64_t> initializedAt;
  std::optional<int64_t> gameInitializedAt;
  double gameInitializedTime = 0;
  GameEvents::OnInitialized.Add(this, [&] { initializedAt = engine->frameCount(); });
  // Six frames leave room beyond the three expected, so a late initialisation shows as a wrong
  // number and not as a missing one.
  for (int frame = 0; frame < 6; ++frame) {
    engine->Step(kFrame);
    if (!gameInitializedAt && player->GameWasInitialized()) {
      gameInitializedAt = engine->frameCount();
      gameInitializedTime = engine->timeAsDouble();
    }
  }
  ASSERT_TRUE(initializedAt && gameInitializedAt);
  // The end of the resumed frame is the first of the two frame ends, so the event falls one frame
  // later and not two.
  EXPECT_EQ(*initializedAt, resumed + 1);
  EXPECT_EQ(*gameInitializedAt, resumed + 3);
  EXPECT_EQ(Count("Initialized"), 1);

  // The unlock pass one second of game time after the game counts as initialised.
  EXPECT_TRUE(managers->lookups.empty());
  // The step is worked out from the moment of initialisation, because the loop above has already
  // used up part of that second.
  engine->Step(gameInitializedTime + 0.999 - engine->timeAsDouble());
  EXPECT_TRUE(managers->lookups.empty());
  engine->Step(0.001);
  // One location in the progress and a look-up that finds nothing make exactly one entry.
  EXPECT_EQ(managers->lookups, std::vector<int64_t>{engine->frameCount()});
}

// A completed tutorial settles the question first. Otherwise a profile index above 0 decides, and
// the device's saved step is asked only when that index is 0.
TEST_F(StartupTest, TheIntroBattleIsLoadedUnlessTheTutorialsStepIsPastItsFirstDialog) {
  using S = FTUEStep;
  struct Case {
    const char* name;
    bool completed;  // the server's shelter holds the tutorial's gym
    int index;       // the profile's tutorial step index
    std::map<int, S> stepAtIndex;
    S lastSaved;
    bool loaded;
    // A tutorial whose list lacks the dialog counts every step as past it, none included.
    bool withoutTheDialog = false;
  };
  // The fake's set of later steps holds this one alone, so `before` counts as not past the dialog.
  const S past = S::SELECT_ZIZERIZ_MODULE;  // a step after the intro's first dialog
  const S before = S::FTUE_SHOWOFF_STARTED;
  const std::vector<Case> cases = {
      {"a completed tutorial never", true, 0, {}, S::NONE, false},
      {"nothing saved anywhere", false, 0, {}, S::NONE, true},
      {"nothing saved, whatever the tutorial's list", false, 0, {}, S::NONE, true, true},
      {"a device step before the dialog", false, 0, {}, before, true},
      {"a device step past the dialog", false, 0, {}, past, false},
      {"the profile's step past the dialog wins over the device's", false, 5, {{5, past}}, S::NONE, false},
      {"the profile's step before the dialog wins over the device's", false, 5, {{5, before}}, past, true},
      {"a profile index the tutorial does not know", false, 5, {{4, past}}, past, true},
      {"index 1 is the profile's already", false, 1, {{1, past}}, S::NONE, false},
  };
  // A local counter whose address is also the subscription's key, so it can be removed without
  // touching the fixture's own handlers.
  int shown = 0;
  GameEvents::OnShowOffStarts.Add(&shown, [&shown] { ++shown; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile::ftueStepsData.currentStep = c.index;
    PlayerProfile::zizerizProgressData.modules.clear();
    if (c.completed) {
      PlayerProfile::zizerizProgressData.modules.push_back(
          {.uid = "zizeriz_module_1_1", .settingsDataUID = "zizeriz_module_gym"});
    }
    // With index 5 and a map that knows only 4, the look-up gives NONE and the battle is loaded,
    // although the device's step is past the dialog: an unknown profile index does not fall back
    // to the device.
    managers->stepAtIndex = c.stepAtIndex;
    managers->lastSaved = c.lastSaved;
    managers->pastShowoff = {past};
    // NONE now counts as past the dialog, yet the battle is still expected. The start-up must
    // therefore recognise that nothing is saved before it asks about the order.
    if (c.withoutTheDialog) managers->pastShowoff.insert(S::NONE);
    shown = 0;
    Load();
    // One frame is enough, as the decision falls before the sequence's pause.
    engine->Step(kFrame);
    EXPECT_EQ(shown, c.loaded ? 1 : 0);
    engine.reset();
  }
  GameEvents::OnShowOffStarts.RemoveAll(&shown);
}

// MissionsManager is in the batch after the pause, so the failure hits a sequence that has already
// resumed. The exception ends it with a single report, and hiding the first loading does not
// depend on success.
TEST_F(StartupTest, AFailingManagerIsReportedAndTheFirstLoadingStillGoes) {
  managers->failAt = "MissionsManager";
  Load();
  Run(3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, Type::START_GAME);
  EXPECT_EQ(reports[0].origin, ErrorManager::GameExceptionOrigin::CLIENT_LOGIC);
  EXPECT_EQ(managers->calls.back(), "MissionsManager");  // the rest is skipped
  EXPECT_EQ(Count("HideFirstLoading"), 1);
  EXPECT_EQ(Count("Initialized"), 0);
  EXPECT_FALSE(player->GameWasInitialized());
}

// The gym's setting names slot "training_0", which is absent here. That is a logged gap in the
// data and not a failed start, so OnInitialized still comes.
TEST_F(StartupTest, AMarketSlotMissingForARoomKindIsLoggedAndSkipped) {
  withMarketSlots = false;
  engine::LogCapture log;
  Load();
  Run(3);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(log.Contains("Market slot for module uid 'zizeriz_module_gym' couldn't be found"));
  EXPECT_EQ(Count("Initialized"), 1);
}

// Cleaning the dwellers' data comes before the check of the id, so it is the one manager call left
// in the list.
TEST_F(StartupTest, WithoutAPlayerIdNothingStartsAndTheFirstLoadingGoes) {
  PlayerProfile::id.clear();
  Load();
  Run(3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, Type::START_GAME_NO_PLAYER_ID);
  EXPECT_EQ(reports[0].extraMessage, "Couldn't load any data related with player id");
  EXPECT_EQ(managers->calls, std::vector<std::string>{"CleanPlayerDwellersData"});
  EXPECT_EQ(Count("HideFirstLoading"), 1);
  EXPECT_EQ(Count("Initialized"), 0);
}

// The stored owner is compared with the profile's id. On a mismatch the two VARNOCK_ keys go while
// the unrelated one stays, and both runs end with the current id stored.
TEST_F(StartupTest, ADifferentStoredOwnerWipesThePlayersKeysAndTheSameOneKeepsThem) {
  for (const char* stored : {"SOMEONE_ELSE", "PLAYER1"}) {
    SCOPED_TRACE(stored);
    engine::PlayerPrefs::SetString(PlayerData::_playerUserIdKey, stored);
    engine::PlayerPrefs::SetInt("VARNOCK_FTUE_STEP", 12);
    engine::PlayerPrefs::SetInt("VARNOCK_MOOD_COLLECTED", 3);
    engine::PlayerPrefs::SetInt("unrelated", 1);
    Load();
    Run(3);
    const bool kept = std::string(stored) == "PLAYER1";
    EXPECT_EQ(engine::PlayerPrefs::HasKey("VARNOCK_FTUE_STEP"), kept);
    EXPECT_EQ(engine::PlayerPrefs::HasKey("VARNOCK_MOOD_COLLECTED"), kept);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("unrelated"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_playerUserIdKey), "PLAYER1");
    EXPECT_EQ(Count("Initialized"), 1);
    // The second pass counts from zero again; without the clearing, OnInitialized would be counted
    // twice.
    engine.reset();
    events.clear();
    managers->calls.clear();
  }
}

// A barracks at level 2 while no tutorial step is saved is a contradiction that the start-up
// answers by cleaning the profile. The owner's key goes too and initialisation does not follow.
TEST_F(StartupTest, AReinstallWithAnUpgradedBarracksAndNoTutorialResetsThePlayer) {
  PlayerProfile::zizerizProgressData.modules.push_back(
      {.uid = "zizeriz_module_0_1", .settingsDataUID = "zizeriz_module_barracks", .currentLevel = 2});
  Load();
  Run(3);
  EXPECT_GE(Count("Cleaned"), 1);
  EXPECT_EQ(Count("HideFirstLoading"), 1);
  EXPECT_EQ(Count("Initialized"), 0);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_playerUserIdKey));
}

TEST_F(StartupTest, WithCraftingOffTheWorkshopSlotsAreGoneBeforeAnythingReadsThem) {
  for (const bool available : {false, true}) {
    // The flag works the other way round: abTesting set to true means that crafting is off.
    TitleData::craftingData.abTesting = !available;
    Load();
    // The slots must be gone within the first frame, well before the managers of the second batch
    // start.
    engine->Step(kFrame);
    EXPECT_EQ(player->GetSlotMarketDataByUID("weapon_0") != nullptr, available);
    EXPECT_EQ(player->GetSlotMarketDataByUID("outfit_0") != nullptr, available);
    EXPECT_NE(player->GetSlotMarketDataByUID("training_0"), nullptr);
    engine.reset();
  }
}

// Holding the shelter open for three seconds shows that the sequence waits for its task and not
// for a fixed time.
TEST_F(StartupTest, NoCurrencyIsStoredOrCreditedBeforeTheShelterHasSetTheCapacities) {
  managers->holdShelter = true;
  Load();
  Run(3);
  EXPECT_EQ(managers->calls.back(), "ZizerizManager");
  EXPECT_EQ(player->Money, 0);
  EXPECT_EQ(Count("Initialized"), 0);
  managers->FinishShelter();
  // Covers the one-second pause, which begins only once the shelter has finished.
  Run(2);
  EXPECT_EQ(player->Money, 500);
  // 500 + 100 = 600 is below the capacity of 1000 set by FinishShelter; with no capacity known the
  // credit would have left 0.
  player->ClientSoftCurrencyChanged(100, true);
  EXPECT_EQ(player->Money, 600);  // kept: the capacity is known
  EXPECT_EQ(Count("Initialized"), 1);
}

// Half a second falls inside the pause. On waking, the sequence finds its component gone and stops
// without events, and this is not reported as an error.
TEST_F(StartupTest, APlayerDataGoneDuringThePauseEndsTheSequenceQuietly) {
  Load();
  Run(0.5);
  engine->Destroy(player->gameObject());
  Run(2);
  EXPECT_EQ(Count("SC"), 0);
  EXPECT_EQ(Count("Initialized"), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(StartupTest, TheTravelEnergyMaximumComesFromTheGameData) {
  Load();
  Run(3);
  EXPECT_EQ(player->MaxEnergyForTravelling, 30);
  player->EnergyForTravelling = 28;
  // 30 - 28 = 2 units are missing, at 1 unit every 600 seconds, in milliseconds.
  EXPECT_EQ(player->GetEnergyForTravellingFullRemainingTime(), 2 * 600 * 1000);
}

TEST_F(StartupTest, TheLongestTrainingIsTheOneWithMostTimeLeft) {
  Load();
  engine->Step(kFrame);
  const int64_t now = MyProfile::ServerNow();
  const auto dweller = [now](const char* name, int64_t startedAgo, int duration, bool training) {
    auto unit = std::make_shared<UnitInfoData>();
    unit->BaseData.Name = name;
    unit->IsTraining = training;
    unit->TimestampStartTraining = now - startedAgo;
    unit->TrainingDuration = duration;
    return unit;
  };
  // A has 100 - 30 = 70 seconds left and C has 60. B would have 500 but is not training, and the
  // null entry is stepped over.
  managers->roster = {dweller("A", 30000, 100, true), nullptr, dweller("B", 0, 500, false), dweller("C", 0, 60, true)};
  std::string name;
  const int64_t left = player->GetLongestDwellerTrainingCompletionRemainingTime(name);
  // The server time moves on between `now` and the call, hence a tolerance of 50 ms.
  EXPECT_NEAR(static_cast<double>(left), 70000, 50);
  EXPECT_EQ(name, "A");

  // Index 3 is C, since the null entry takes index 1.
  managers->roster[3]->UID = "dweller_c";
  managers->roster[3]->ClothEquippedUID = "cloth-1";
  profile::PlayerItem cloth;
  cloth.instanceId = "cloth-1";
  // The item is matched by its instance id against what the dwellers wear, and the wearer's UID
  // comes back. Once the equipment is cleaned there is no wearer and the answer is "-".
  EXPECT_EQ(player->GetPlayerItemEquipped(cloth), "dweller_c");
  player->CleanPlayerCharactersEquipmentData();
  EXPECT_EQ(player->GetPlayerItemEquipped(cloth), "-");
}

// ---- the request pattern

struct Reply {
  bool success = false;
  int total = 0;
};

// Both tasks are already finished when handed over, so each request runs to its end inside
// RunRequest and the checks need no engine step.
TEST_F(PlayerStateTest, ARequestCopiesItsTotalsOrReportsItsFailureWithoutTellingTheCaller) {
  std::vector<std::string> order;
  GameEvents::OnStartWaiting.Add(this, [&] { order.push_back("start"); });
  GameEvents::OnEndWaiting.Add(this, [&] { order.push_back("end"); });
  std::vector<ErrorManager::GameException> reports;
  GameEvents::OnThrowException.Add(this, [&](ErrorManager::GameException e) { reports.push_back(e); });
  bool called = false;
  const RequestOptions options{.text = "Buy SC with HC", .type = Type::ADD_PLAYER_CURRENCIES};

  RunRequest(
      options, [] { return engine::Task<Reply>::FromResult({true, 42}); },
      [&](const Reply& r) {
        // The total is stored before the event is raised, so a listener reads 42 and not the old
        // amount.
        StoreThenRaise(player->Money, r.total, GameEvents::OnSoftCurrencyHasChanged);
        called = true;
      })
      .Forget();
  EXPECT_EQ(player->Money, 42);
  EXPECT_TRUE(called);

  called = false;
  RunRequest(
      options,
      [] { return engine::Task<Reply>::FromException(std::make_exception_ptr(std::runtime_error("refused"))); },
      [&](const Reply&) { called = true; })
      .Forget();
  // The reply handler is skipped on failure, so the stored total stays as it was; the one trace is
  // the report, made of the option's text, ". Error: " and the exception's message.
  EXPECT_FALSE(called);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].origin, ErrorManager::GameExceptionOrigin::CLIENT_LOGIC);
  EXPECT_EQ(reports[0].type, Type::ADD_PLAYER_CURRENCIES);
  EXPECT_EQ(reports[0].extraMessage, "Buy SC with HC. Error: refused");
  // The second pair matters most: a failed request has to end its waiting too, or the waiting
  // state would stay on.
  EXPECT_EQ(order, (std::vector<std::string>{"start", "end", "start", "end"}));
  EXPECT_EQ(events, std::vector<std::string>{"SC"});
  // These three handlers refer to locals of this test and are not among those TearDown removes, so
  // they have to go before the test returns.
  GameEvents::OnStartWaiting.RemoveAll(this);
  GameEvents::OnEndWaiting.RemoveAll(this);
  GameEvents::OnThrowException.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
