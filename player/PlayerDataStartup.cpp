// The game scene's start-up: waking, the start routine, the start-up sequence with its
// loaders, and the initialisation routine after which the game counts as initialised.

// Request options name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "backend/records/CraftingTypes.h"
#include "backend/records/CurrencyRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/TravelRecords.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/BackendServicePlayfab.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerModelLink.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"
#include "player/TutorialState.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;
using player_detail::Report;
using player_detail::MessageOf;

// The server's time in milliseconds. With a signed-in profile the profile's own timestamp counts;
// without one the static fallback does, so callers need no null check. InitializeAdsForEnergy
// divides the difference by 1000 to get seconds.
int64_t ServerNow() {
  const MyProfile* profile = MyProfile::Instance();
  return profile ? profile->playfabTimestamp() : MyProfile::ServerNow();
}
}  // namespace

// Thrown on by a loader that has reported its own failure, so that the sequence does not
// report it a second time.
struct LoaderFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace {
// A loader's failure, logged with the loader's line and reported with its type; its message.
std::string ReportLoaderFailure(const char* line, Type type, std::exception_ptr failure) {
  // Taking an exception_ptr lets callers hand over whatever catch (...) caught, whether or not it
  // derives from std::exception.
  const std::string message = MessageOf(failure);
  engine::Log::Error(std::string(line) + message);
  Report(type, message);
  return message;
}

// Runs a loader: a failure is logged, reported with the loader's type and thrown on.
template <class F>
void RunLoader(const char* line, Type type, F&& body) {
  // The loader's own exception type ends here. What leaves is a LoaderFailure with the same
  // message, which StartGameSequence logs without a second report. A loader that throws outside
  // this wrapper lands in the sequence's general handler and is reported as START_GAME instead.
  try {
    body();
  } catch (...) {
    // current_exception() has to be read inside the handler; after it the failure would no longer
    // be current and the message would be lost.
    throw LoaderFailure(ReportLoaderFailure(line, type, std::current_exception()));
  }
}
}  // namespace

// To be called before Start, which checks for managers and does not begin the start routine
// without them.
void PlayerData::SetSceneManagers(std::shared_ptr<GameSceneManagers> managers) { managers_ = std::move(managers); }

// Replaces the service and keeps the link back to this component in step. Before Awake and after
// OnDestroy servesBackend_ is false, so the service is just stored. In between, the old one is
// unlinked and the new one linked at once. A null service is accepted and leaves nothing linked.
void PlayerData::SetBackendService(std::shared_ptr<IBackendService> service) {
  // The old service is unlinked while the member still points at it; after the move below it could
  // no longer be reached from here and would keep a pointer to this component.
  if (backendService_ && servesBackend_) backendService_->SetPlayerState(nullptr);
  backendService_ = std::move(service);
  if (backendService_ && servesBackend_) backendService_->SetPlayerState(this);
}

// --- waking and destruction

namespace {
// The sign-in's services reach the player model through these; each looks it up when called.
void ConnectSignInLink() {
  // No player data in the scene is answered with nullopt, which the caller can tell apart from a
  // real level.
  PlayerModelLink::playerLevel = []() -> std::optional<int> {
    if (const PlayerData* player = PlayerData::Instance()) return player->PlayerLevel();
    return std::nullopt;
  };
  // Returns true just when the amount really changed: with 50 held, setting 50 gives false and
  // setting 60 stores it and gives true. A missing player also gives false.
  PlayerModelLink::setHardCurrency = [](int hardCurrency) {
    PlayerData* player = PlayerData::Instance();
    if (!player || player->HardCurrency == hardCurrency) return false;
    player->HardCurrency = hardCurrency;
    return true;
  };
  PlayerModelLink::gameWasInitialized = [] {
    const PlayerData* player = PlayerData::Instance();
    return player && player->GameWasInitialized();
  };
  // Three answers are possible: nullopt without a player, an empty record for a player without a
  // service, and otherwise a record holding the save call.
  PlayerModelLink::pauseRecorder = []() -> std::optional<PlayerModelLink::PauseRecord> {
    const PlayerData* player = PlayerData::Instance();
    if (!player) return std::nullopt;
    std::shared_ptr<IBackendService> service = player->BackendService();
    if (!service) return PlayerModelLink::PauseRecord{};
    // The lambda holds the service by shared pointer, not the player, so the record can still be
    // used after the component has gone.
    return PlayerModelLink::PauseRecord{[service] { return service->SaveAppPauseData(); }};
  };
}
}  // namespace

// Brings the component to a state in which events can reach it. The subscription comes last, so
// that a handler finds the service set and the starting values in place.
void PlayerData::Awake() {
  ConnectSignInLink();
  SetupReleaseSlotsMarket();
  Soldiers = 0;
  CurrentZizerizColumn = 0;
  // A provisional value: StartGameSequence overwrites it with the first-time gift or the saved
  // amount.
  Food = static_cast<float>(_startEnergy);
  _updatedItems.clear();
  // A service given through SetBackendService before waking is kept; the default is made just when
  // there is none.
  if (!backendService_) backendService_ = std::make_shared<BackendServicePlayfab>();
  backendService_->SetPlayerState(this);
  // From here on SetBackendService links and unlinks services itself. A service set earlier was
  // stored without a link, hence the explicit SetPlayerState above.
  servesBackend_ = true;
  Subscribe(true);
}

void PlayerData::OnDestroy() {
  // A service shared beyond this component must not reach it any more.
  if (backendService_) backendService_->SetPlayerState(nullptr);
  // With the flag down, a service set after destruction is stored but not pointed at this
  // component.
  servesBackend_ = false;
  Subscribe(false);
  // This handler is not in Subscribe's table, because StartGameSequence adds it late, once the
  // currencies are loaded. It therefore needs a removal of its own.
  GameEvents::GenerateGold.Remove(this, &PlayerData::GetSoftCurrencyByCheat);
}

// One table serves both adding and removing, so each handler that is added here is also removed
// here. A new event belongs in this list; adding it elsewhere needs a matching removal in
// OnDestroy.
void PlayerData::Subscribe(bool add) {
  // In the order of the handlers' table, so that among the listeners of one event the
  // player data's place is always the same.
  const auto on = [add, this](auto& event, auto method) {
    if (add) {
      event.Add(this, method);
    } else {
      event.Remove(this, method);
    }
  };
  on(GameEvents::OnOpenCrate, &PlayerData::OpenCrate);
  on(GameEvents::BattleEnd, &PlayerData::BattleEnd);
  on(GameEvents::CleanAllData, &PlayerData::CleanData);
  on(GameEvents::UnlockSoldier, &PlayerData::UnlockSoldier);
  on(GameEvents::GoToBattle, &PlayerData::GoToBattle);
  on(GameEvents::OnSpeedUpTravel, &PlayerData::SpeedUpTravel);
  on(GameEvents::BackFromBattle, &PlayerData::BackFromBattle);
  on(GameEvents::OnGenerateFood, &PlayerData::GetFoodFromCheat);
  on(GameEvents::OnGenerateGunpowder, &PlayerData::GetGunpowderFromCheat);
  on(GameEvents::OnBuySoftCurrencyWithHardCurrency, &PlayerData::BuySCwithHC);
  on(GameEvents::OnBuySoftCurrencyPackWithHardCurrency, &PlayerData::BuySCPackWithHC);
  on(GameEvents::OnBuyFoodWithHardCurrency, &PlayerData::BuyFoodWithHC);
  on(GameEvents::OnBuyGunpowderWithHardCurrency, &PlayerData::BuyGunpowderWithHC);
  on(GameEvents::OnBuyFoodPackWithHardCurrency, &PlayerData::BuyFoodPackWithHC);
  on(GameEvents::OnBuyGunpowderPackWithHardCurrency, &PlayerData::BuyGunpowderPackWithHC);
  on(GameEvents::OnCompleteDwellerTraining, &PlayerData::CompleteDwellerTraining);
  on(GameEvents::OnRecollectTrainingCompleted, &PlayerData::RecollectDwellerTraining);
  on(GameEvents::OnScoutingEventHasStarted, &PlayerData::EventStarted);
  on(GameEvents::OnZizerizView, &PlayerData::ChangeToZizerizView);
  on(GameEvents::OnGlobalView, &PlayerData::ChangeToGlobalView);
  on(GameEvents::EnterGlobalLocation, &PlayerData::EnterGlobalLocation);
  on(GameEvents::ExitGlobalLocation, &PlayerData::ExitInternalView);
  on(GameEvents::OnBuyEnergyForTravellingWithHardCurrency, &PlayerData::BuyEnergyWithHardCurrency);
  on(GameEvents::OnStartDwellerTraining, &PlayerData::StartDwellerTraining);
  on(GameEvents::OnFTUEDisabled, &PlayerData::FTUEDisabled);
  on(GameEvents::OnFTUEEnabled, &PlayerData::FTUEEnabled);
  on(GameEvents::OnAccelerateRegularCrateToBeOpened, &PlayerData::AccelerateCrates);
  on(GameEvents::OnAccelerateAdsCrateToBeOpened, &PlayerData::AccelerateCrates);
  on(GameEvents::OnDebugConsoleVisible, &PlayerData::ShowDebugConsole);
  on(GameEvents::OnGetHardCurrencyFromCheat, &PlayerData::GetHardCurrencyFromCheat);
  on(GameEvents::OnHCWasUpdatedAfterPurchase, &PlayerData::UpdateHCAfterPurchase);
  on(GameEvents::OnResumeFromBackground, &PlayerData::ResumeStateFromBackground);
  on(GameEvents::OnStartGameFromShowOff, &PlayerData::BackFromShowOff);
  on(GameEvents::OnShowoffBattleStarts, &PlayerData::ShowoffBattleStarted);
  on(GameEvents::OnShowoffBattleEnds, &PlayerData::ShowoffBattleHasFinished);
  on(GameEvents::OnShowOffFirstDialogAccepted, &PlayerData::ShowoffDialogAccepted);
  on(GameEvents::OnShowOffSecondDialogAccepted, &PlayerData::ShowoffDialogAccepted);
  on(GameEvents::OnErrorManagerShowError, &PlayerData::GameError);
  on(GameEvents::OnStartItemRepair, &PlayerData::StartItemRepairs);
  on(GameEvents::OnClaimRepairedItem, &PlayerData::ClaimItemRepairs);
  on(GameEvents::OnStartInstantItemRepair, &PlayerData::InstantItemRepairs);
  on(GameEvents::OnPurchaseRepairSlot, &PlayerData::PurchaseRepairSlot);
  on(GameEvents::OnSpeedUpRepairSlot, &PlayerData::SpeedUpRepairSlot);
  on(GameEvents::OnStartSpeedUpRepairSlotWatchAd, &PlayerData::SpeedUpRepairSlotWatchAd);
  on(GameEvents::OnGrantRepairTutorialItem, &PlayerData::GrantRepairTutorialItem);
  on(InventoryEvents::OnOpen, &PlayerData::InventoryOpened);
  on(InventoryEvents::OnClose, &PlayerData::InventoryClosed);
  on(InventoryEvents::OnSendItemFromBackpackToStorage, &PlayerData::SendItemFromBackpackToStorage);
  on(InventoryEvents::OnSendItemFromStorageToBackpack, &PlayerData::SendItemFromStorageToBackpack);
  on(InventoryEvents::OnEquipItemFromStorage, &PlayerData::EquipItemFromStorage);
  on(InventoryEvents::OnEquipItemFromBackpack, &PlayerData::EquipItemFromBackpack);
  on(InventoryEvents::OnUnequipItemToStorage, &PlayerData::UnequipItemToStorage);
  on(InventoryEvents::OnUnequipItemToBackpack, &PlayerData::UnequipItemToBackpack);
  on(InventoryEvents::OnSendItemFromLootableToBackpack, &PlayerData::SendItemFromLootableToBackpack);
  on(InventoryEvents::OnBackItemToStorage, &PlayerData::BackItemToStorage);
  on(InventoryEvents::OnBackItemToBackpack, &PlayerData::BackItemToBackpack);
  on(TutorialState::OnCompleted, &PlayerData::FTUECompleted);
  on(TutorialState::OnStepApplied, &PlayerData::PassAnEmptyRecollection);
  on(GameEvents::OnBuyLootbox, &PlayerData::BuyLootbox);
  on(MyProfile::OnNameChanged, &PlayerData::OnNameChanged);
  // The intro's steps complete as its battle starts and ends and as its two dialogs are accepted.
  TutorialState::WithdrawAnswers(this);
  if (add) {
    for (FTUEStep step : {FTUEStep::FTUE_SHOWOFF_STARTED, FTUEStep::FTUE_SHOWOFF_FINISHED,
                          FTUEStep::FTUE_SHOWOFF_FIRST_DIALOG, FTUEStep::FTUE_SHOWOFF_SECOND_DIALOG}) {
      TutorialState::AddAnswer(this, step, "PlayerData (the intro battle and its dialogs)");
    }
  }
}

// Just the fact that an error was shown is kept; the exception's details are dropped.
void PlayerData::GameError(ErrorManager::GameException) { _gameError = true; }

void PlayerData::OnNameChanged() { _playerProgress.nameChangeCount += 1; }

void PlayerData::ShowDebugConsole(bool show) { _debugConsoleVisible = show; }

// Without the crafting feature the weapon and outfit slots leave the market list. This runs in
// Awake, before the market loaders look up slots by uid, so those two are no longer found
// afterwards.
void PlayerData::SetupReleaseSlotsMarket() {
  if (TitleData::craftingData.IsFeatureAvailable()) return;
  for (const char* uid : {"weapon_0", "outfit_0"}) {
    // Searched afresh for each uid, since an erase invalidates iterators into the list. Null slots
    // are passed over.
    const auto it = std::find_if(SlotsMarketData.begin(), SlotsMarketData.end(),
                                 [uid](const auto& slot) { return slot && slot->UID == uid; });
    if (it != SlotsMarketData.end()) SlotsMarketData.erase(it);
  }
}

// --- start routine

void PlayerData::Start() {
  // The managers are used without a check throughout the start routine and sequence, so this one
  // condition is what guards them.
  if (managers_) StartCoroutine(StartRoutine());
}

// Prepares the roster and tells listeners that the game starts, then leaves the real work to the
// sequence at the end of the frame. The progress is read here already so that StartGame's
// listeners, who get this object, find it filled.
engine::Routine PlayerData::StartRoutine() {
  _playerProgress = backendService_->GetPlayerProgressData();
  managers_->CleanPlayerDwellersData();
  GameEvents::StartGame.Invoke(*this);
  co_await engine::WaitForEndOfFrame{};
  StartGame();
}

void PlayerData::StartGame() {
  // Nobody awaits the sequence; it ends through its own final step.
  StartGameSequence().Forget();
}

// Asked of the service on each call and not cached, so a caller sees the step as the service holds
// it at that moment.
int PlayerData::ProfileTutorialIndex() const { return backendService_->GetFTUEStepsData().currentStep; }

// Runs the loaders in order of dependence: progress and game data first, then the roster, the
// shelter, the market, the crates and the currencies, and last the managers that build on them.
// Any failure skips the remaining steps. Started is set as the last statement of the try block, so
// InitializeGame runs just after a complete pass.
engine::Task<void> PlayerData::StartGameSequence() {
  // The scene may go (a restart) while the sequence waits: then nothing of it runs on.
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  bool firstTime = false;
  bool started = false;
  try {
    if (_canDebug) engine::Log::Info("PlayerData - StartScreen ");
    GameEvents::OnStartWaiting.Invoke();
    if (PlayerProfile::id.empty()) {
      Report(Type::START_GAME_NO_PLAYER_ID, "Couldn't load any data related with player id");
      // The text is also a marker: the handler at the end compares it to tell this end, already
      // reported above, from a loader's failure. The two places must keep the same wording.
      throw LoaderFailure("no player id");
    }
    _allDwellerUIDs.clear();
    _currentScreen = ScreenType::ZIZERIZ;
    // Read again although StartRoutine did so before, because a frame has passed and StartGame's
    // listeners have run. It replaces the whole record, so fields set locally, such as
    // firstTimePlayingGame, must be written after it.
    _playerProgress = backendService_->GetPlayerProgressData();
    // Needed before the loaders: the travel distances, the market modules, the first-time gifts
    // and the energy ads all read from GameData.
    GameData = backendService_->GetGameData();
    _amountOfCityBattlesToUnlockDurabilityItemsConsumption = GameData.amountOfCityBattlesToUnlockDurabilityItemsConsumption;
    // Nothing else sets the travel energy's maximum; without it the energy always reads full.
    MaxEnergyForTravelling = GameData.maxEnergyForTravelling;
    managers_->BuildTutorialSteps();

    // Owner check.
    const bool hadKey = engine::PlayerPrefs::HasKey(_playerUserIdKey);
    const MyProfile* profile = MyProfile::Instance();
    // A test account takes part in neither branch of the owner check: its preferences are not
    // wiped and its id is not stored, so the device's recorded owner stays as it was.
    const bool testAccount = profile && profile->IsHarcodedUser();
    bool cleaned = false;
    // Another player's id on this device means the local preferences belong to someone else.
    // Example: the key holds A and B signs in, so the preferences are cleaned and B is stored.
    // When A returns the ids match and nothing is wiped.
    if (!testAccount && hadKey && engine::PlayerPrefs::GetString(_playerUserIdKey) != PlayerProfile::id) {
      CleanAllPlayerPrefs();
      // Stored after the cleaning, so that the next start finds the new owner's id.
      engine::PlayerPrefs::SetString(_playerUserIdKey, PlayerProfile::id);
      engine::PlayerPrefs::Save();
      cleaned = true;
    }
    _ftueWasCompleted = FTUEWasCompletedFromServerData();
    if (!cleaned && !testAccount) {
      // No stored key means the preferences are new on this device. If the profile is then to be
      // reset, CleanData takes over and this sequence ends without starting the game; the marker
      // text keeps the handler below silent.
      if (!hadKey && ShouldResetProfileFTUEIncompletedAfterReinstalling()) {
        CleanData();
        throw LoaderFailure("reinstall reset");
      }
      engine::PlayerPrefs::SetString(_playerUserIdKey, PlayerProfile::id);
      engine::PlayerPrefs::Save();
    }

    // Intro battle.
    const int index = ProfileTutorialIndex();
    if (!_ftueWasCompleted) {
      // An index of 1 or more comes from the server's record. At 0 or below the step saved last by
      // the tutorial decides. Without any step, or with one that has not passed the first dialog,
      // the intro battle is loaded.
      const FTUEStep step = index >= 1 ? managers_->TutorialStepByIndex(index) : managers_->TutorialLastStepSaved();
      if (step == FTUEStep::NONE || !managers_->TutorialOverpassStep(step, FTUEStep::FTUE_SHOWOFF_FIRST_DIALOG)) {
        LoadShowOff();
      }
    }

    firstTime = IsFirstTimePlaying();
    // Written into the progress as well as kept locally, because LoadMarketProgressFromServer and
    // InitializeAdsForEnergy read it from there. It must be set before either runs.
    _playerProgress.firstTimePlayingGame = firstTime;
    managers_->LoadDialogsState();
    LoadGlobalViewDistances();
    LoadCratesConfiguration();
    if (managers_->ItemsFeatureAvailable()) managers_->InitItems();
    managers_->InitCharactersVisualConfiguration();
    managers_->InitGlobalLocations();
    LoadTrainingDataByLevel();
    managers_->InitDwellers();
    managers_->InitTrainingManagers();
    // The roster's load is the start's largest step: it gets a frame of its own, not the one
    // the scene came in.
    co_await engine::Delay(1);
    if (!self) co_return;
    managers_->LoadPlayerCharacters();
    managers_->LoadPlayerCharactersEquippedItems();
    // Awaited: the capacities are known before any currency is stored or credited.
    co_await managers_->InitShelter();
    if (!self) co_return;
    // Placed after the shelter's awaited initialisation, since the level is worked out from the
    // shelter's experience.
    LoadPlayerLevel();
    // The configuration comes before the progress, so that the saved caps and built amounts are
    // written last into each slot.
    LoadMarketConfiguration();
    LoadMarketProgressFromServer();
    LoadPlayerCratesDataFromServer();

    // Currencies.
    if (firstTime) {
      // A first-time player has no saved amounts; the gifts from the game data are the starting
      // balance. The blueprints and the characters' actions are likewise loaded just for returning
      // players.
      Money = GameData.firstTimeGiftSC;
      HardCurrency = GameData.firstTimeGiftHC;
      Food = static_cast<float>(GameData.firstTimeGiftFood);
      Gunpowder = static_cast<float>(GameData.firstTimeGiftGunpowder);
    } else {
      Money = backendService_->GetPlayerSC();
      HardCurrency = backendService_->GetPlayerHC();
      // Saved amounts can have a fraction, while play starts with whole units: 12.9 food becomes
      // 12.
      Food = std::floor(_playerProgress.foodAmount);
      Gunpowder = std::floor(_playerProgress.gunpowderAmount);
      for (ItemData::ItemRarity rarity : crafting::blueprintRarities) {
        const int amount = _playerProgress.playerBlueprints.GetBlueprintAmountByRarity(rarity);
        switch (rarity) {
          case ItemData::ItemRarity::COMMON: BlueprintsCommon = amount; break;
          case ItemData::ItemRarity::UNCOMMON: BlueprintsUncommon = amount; break;
          case ItemData::ItemRarity::RARE: BlueprintsRare = amount; break;
          case ItemData::ItemRarity::EPIC: BlueprintsEpic = amount; break;
          case ItemData::ItemRarity::LEGENDARY: BlueprintsLegendary = amount; break;
          default: break;
        }
      }
      managers_->LoadCharactersActions();
    }

    // Current location.
    if (_ftueWasCompleted) {
      // After the tutorial the roster's selection wins, provided it names a valid location;
      // otherwise the home location is stored. During the tutorial an existing preference is left
      // alone and just a missing one is filled in.
      const std::optional<std::string> selected = managers_->SelectedGlobalLocationUID();
      engine::PlayerPrefs::SetString(CurrentGlobalLocationUIDKey, selected && IsValidGlobalLocationUID(*selected)
                                                                   ? *selected
                                                                   : std::string(_zizerizGlobalLocationUID));
    } else if (!engine::PlayerPrefs::HasKey(CurrentGlobalLocationUIDKey)) {
      engine::PlayerPrefs::SetString(CurrentGlobalLocationUIDKey, _zizerizGlobalLocationUID);
    }
    CheckFirstCharactersEquipmentDuringFTUE();
    // The component is passed as an argument instead of being captured. A coroutine's parameters
    // are copied into its frame, whereas captures live in the lambda object, a temporary that is
    // gone once this statement ends, while the task may still be waiting.
    [](PlayerData* self) -> engine::Task<void> {
      // Reported by the loader itself; it must not stop the start-up.
      try {
        co_await self->InitializeAdsForEnergy();
      } catch (...) {
      }
    }(this).Forget();

    co_await engine::Delay(1000);
    if (!self) co_return;

    // Raised together after the wait, when the amounts are loaded, so that listeners read the
    // final values and not the provisional ones from Awake.
    GameEvents::OnSoftCurrencyHasChanged.Invoke();
    GameEvents::OnFoodHasChanged.Invoke();
    GameEvents::OnGunpowderHasChanged.Invoke();
    GameEvents::OnHardCurrencyHasChanged.Invoke();
    GameEvents::GenerateGold.Add(this, &PlayerData::GetSoftCurrencyByCheat);
    managers_->InitInventory();
    GameEvents::OnDwellersAmountHasChanged.Invoke();
    engine::PlayerPrefs::Save();
    managers_->InitMoodDwellers();
    managers_->InitAirDrop();
    managers_->InitMissions();
    managers_->InitStory();
    managers_->InitFragments();
    managers_->InitSquadTeamUnits();
    managers_->InitSmartPacks();
    managers_->InitPVP();
    managers_->InitPVPTutorial();
    CheckLastBattleRewardItemsGranted();
    OpenPendingLootbox();
    if (_ftueWasCompleted) GameEvents::OnEnableAllZizerizFaces.Invoke(true);
    started = true;
  } catch (const LoaderFailure& e) {
    // Reported already (or a planned early end).
    if (std::string(e.what()) != "reinstall reset" && std::string(e.what()) != "no player id") {
      engine::Log::Error(std::string("Starting game. Error: ") + e.what());
    }
  } catch (...) {
    // A manager's failure: without a report the player would be left in a game that never
    // comes up, with nothing on screen to say so.
    const std::string message = MessageOf(std::current_exception());
    engine::Log::Error("Starting game. Error: " + message);
    Report(Type::START_GAME, message);
  }
  // Kept outside the try block, and the two events below follow in either case: after a failure
  // the waiting screen and the first loading screen still have to go.
  if (started) StartCoroutine(InitializeGame(firstTime));
  GameEvents::OnEndWaiting.Invoke();
  GameEvents::OnHideFirstLoading.Invoke();
}

// The last stretch, spread over several frames. OnInitialized is raised two frame ends before
// _gameWasInitialized turns true, so a listener of that event still sees the game as not
// initialised.
engine::Routine PlayerData::InitializeGame(bool firstTime) {
  co_await engine::WaitForEndOfFrame{};
  engine::Log::Info(std::string("<i>START GAME</i> - First time: <b>") + (firstTime ? "True" : "False") +
                    "</b>, FTUE was completed: <b>" + (_ftueWasCompleted ? "True" : "False") + "</b>");
  // A player in the middle of the tutorial is put back at the saved step first. If that fails the
  // routine stops here: the time scale is not set, OnInitialized is not raised and the flag stays
  // false.
  if (!_ftueWasCompleted) {
    try {
      ResumeGameBasedOnFTUEState();
    } catch (...) {
      // Reported by the resume: the game is not declared initialised.
      co_return;
    }
  }
  co_await engine::WaitForEndOfFrame{};
  engine().set_timeScale(1);
  GameEvents::OnInitialized.Invoke();
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  _gameWasInitialized = true;  // the sequence ended its wait already
  co_await engine::WaitForSeconds{1.0f};
  // Not awaited: the pass over missing unlocks asks the server and may take a while, and nothing
  // in this routine depends on its outcome.
  CheckUnlockLocations().Forget();
}

// --- loaders

void PlayerData::LoadGlobalViewDistances() { managers_->LoadTravelDistances(GameData); }

// Fills the crate settings by position, so the order in the title data decides which entry gets
// which values.
void PlayerData::LoadCratesConfiguration() {
  RunLoader("Load Crates Configuration. Error: ", Type::LOAD_CRATES_CONFIGURATION, [this] {
    const auto& crates = TitleData::lootboxData.crates;
    for (size_t i = 0; i < crates.size(); ++i) {
      // With 4 settings and 5 configured crates the first 4 are filled and the fifth causes the
      // warning. The return leaves just the lambda, so the loader counts as successful.
      if (i >= CrateSettings.size()) {
        engine::Log::Warning("Config has more crate settings than PlayerData");
        return;
      }
      if (!CrateSettings[i]) CrateSettings[i] = std::make_shared<SlotCrateSettingData>();
      CrateSettings[i]->SetData(crates[i]);
    }
  });
}

// Empties the slots by clearing their type; the slot objects themselves stay and are reused by the
// next load.
void PlayerData::CleanCratesData() {
  for (const auto& slot : SlotsCrateData) {
    if (slot) slot->Type.clear();
  }
}

void PlayerData::LoadPlayerCratesDataFromServer() {
  RunLoader("Load player crates data from server. Error: ", Type::LOAD_PLAYER_CRATES_DATA_FROM_SERVER, [this] {
    // Cleared first, because the loop writes just as many slots as it accepts crates: with 2
    // crates now and 4 before, the last two slots would otherwise keep their old types.
    CleanCratesData();
    size_t j = 0;
    for (const PlayerCrateData& crate : PlayerProfile::playerCratesData.crates) {
      // j counts filled slots, not crates read, so a skipped crate leaves no gap. If the second of
      // three crates repeats a type, the first goes to slot 0 and the third to slot 1. Crates
      // beyond the last slot are ignored.
      if (j >= SlotsCrateData.size()) break;
      if (CrateTypeWasAlreadyAdded(crate.type)) continue;
      const SlotCrateSettingData* setting = GetCrateSettingsBasedOnType(crate.type);
      // A crate type without settings cannot be set up and is left out.
      if (!setting) continue;
      if (!SlotsCrateData[j]) SlotsCrateData[j] = std::make_shared<SlotCrateData>();
      SlotsCrateData[j]->SetData(crate, *setting);
      ++j;
    }
  });
}

void PlayerData::LoadTrainingDataByLevel() {
  RunLoader("Load Training data by level from server. Error: ", Type::LOAD_TRAINING_DATA_BY_LEVEL_FROM_SERVER,
            [this] {
              const auto& tables = TitleData::dwellers;
              auto& s = TrainingSettings;
              // Each table is emptied before filling, so a repeated load replaces the rows instead
              // of appending them. The rows keep the title data's order, which matters because
              // training finds a row by its position.
              s.ServerSettings.clear();
              s.ServerSettings.reserve(tables.trainingData.size());
              for (const auto& row : tables.trainingData) {
                // The values are matched to the record's fields by position; reordering the fields
                // there, or the values here, would mix up durations and costs without a compile
                // error where the types agree.
                s.ServerSettings.push_back({row.uid, row.duration, row.rushCost, row.newInitialMaxHealth,
                                            row.newInitialDPS, row.skillPower, row.power});
              }
              s.ServerAccountSettings.clear();
              for (const auto& row : tables.accountTrainingData) {
                s.ServerAccountSettings.push_back({row.uid, row.duration, row.rushCost, row.moneyGenerationPerHour});
              }
              s.ServerFoodSettings.clear();
              for (const auto& row : tables.foodTrainingData) {
                s.ServerFoodSettings.push_back({row.uid, row.duration, row.rushCost, row.foodGenerationPerHour});
              }
              s.ServerGunpowderSettings.clear();
              for (const auto& row : tables.gunpowderTrainingData) {
                s.ServerGunpowderSettings.push_back(
                    {row.uid, row.duration, row.rushCost, row.gunpowderGenerationPerHour});
              }
            });
}

void PlayerData::LoadPlayerLevel() {
  // Not wrapped in RunLoader: an exception here reaches the general handler of StartGameSequence.
  _playerLevel = PlayerLevelFromExperience(managers_->ShelterExperience(), TitleData::playerTitleData.playerLevelTable);
  GameEvents::OnPlayerLevelChanged.Invoke(_playerLevel);
}

void PlayerData::LoadMarketConfiguration() {
  RunLoader("Load Market configuration from server. Error: ", Type::LOAD_MARKET_CONFIGURATION, [this] {
    const auto& kinds = GameData.zizerizModuleSettings;
    for (size_t i = 0; i < kinds.size(); ++i) {
      SlotMarketData* slot = GetSlotMarketDataByModuleUID(kinds[i].uid);
      // A module without a slot is normal, for instance when SetupReleaseSlotsMarket has removed
      // the slot. It is logged and the others still load.
      if (!slot) {
        engine::Log::Info("<color=red>Market slot for module uid '" + kinds[i].uid + "' couldn't be found</color>");
        continue;
      }
      slot->InitData(kinds[i]);
      engine::Log::Info("Load slot Index: " + std::to_string(i) + ", module: " + kinds[i].uid);
    }
  });
}

void PlayerData::LoadMarketProgressFromServer() {
  RunLoader("Load Market progress from server. Error: ", Type::LOAD_MARKET_PROGRESS_FROM_SERVER, [this] {
    // A first-time player has no market progress to restore, so the slots keep what the
    // configuration gave them.
    if (_playerProgress.firstTimePlayingGame) return;
    for (const MarketSlotData& data : PlayerProfile::marketProgressData.slots) {
      SlotMarketData* slot = GetSlotMarketDataByUID(data.uid);
      engine::Log::Info("Load <b>slot market</b> uid: " + data.uid + ", module: " + data.moduleUID +
                        ", slot exists: " + (slot ? "True" : "False"));
      if (!slot) continue;
      slot->AmountCap = data.cap;
      slot->AmountBuilt = data.built;
      slot->HasUpdates = data.hasUpdates;
    }
  });
}

namespace {
// The reply's ads left, once its record carries them.
template <class R>
int RemainingAds(const R& reply, int fallback) {
  // The test depends on the template parameter, so a reply type without the member selects the
  // fallback. In an ordinary function the same missing member would be a compile error.
  if constexpr (requires { reply.remainingAds; }) {
    return reply.remainingAds;
  } else {
    return fallback;
  }
}
}  // namespace

// Sets the ads left and the seconds until they refill. The local record is enough for a first-time
// player, for one with ads left and for one still waiting; just a player whose wait is over needs
// a request. Failures are reported here and thrown on to the caller.
engine::Task<void> PlayerData::InitializeAdsForEnergy() {
  std::exception_ptr failure;
  try {
    // First-time players get the configured amount in full, with no refill time to wait for.
    if (_playerProgress.firstTimePlayingGame) {
      _remainingAdsForEnergy = GameData.energyAdsAmount;
      _remainingTimeToRefillAdsForEnergy = 0;
      co_return;
    }
    _remainingAdsForEnergy = _playerProgress.remainingAdsForEnergy;
    if (_remainingAdsForEnergy != 0) {
      _remainingTimeToRefillAdsForEnergy = 0;
      co_return;
    }
    const int64_t elapsed = (ServerNow() - _playerProgress.timestampStartRefillAdsForEnergy) / 1000;
    if (elapsed < GameData.energyAdsRefillTime && elapsed != 0) {
      // Example with a refill time of 3600 seconds: 600 seconds after the refill started, 3000
      // remain.
      _remainingTimeToRefillAdsForEnergy = static_cast<float>(GameData.energyAdsRefillTime - elapsed);
      co_return;
    }
    const engine::Ref<PlayerData> self = refAs<PlayerData>();
    // The local copy keeps the service alive for the whole request, even if the component is
    // destroyed or given another service meanwhile.
    const std::shared_ptr<IBackendService> service = backendService_;
    const GetEnergyByAdResponse reply = co_await service->RefillEnergyAdsAmount();
    if (!self) co_return;
    _remainingTimeToRefillAdsForEnergy = 0;
    _remainingAdsForEnergy = RemainingAds(reply, GameData.energyAdsAmount);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    ReportLoaderFailure("Initialize Ads for Energy. Error: ", Type::INITIALIZE_ENERGY_ADS, failure);
    std::rethrow_exception(failure);
  }
}

// An unknown location, or a scene without managers, counts as an ended event, so a goal that
// points nowhere is not kept as a running one. A location that is not an event gives false, even
// when finished.
bool PlayerData::CurrentGoalIsEndedEvent(const std::string& globalLocationUID) const {
  const GlobalLocationData* location = managers_ ? managers_->GetGlobalLocationDataByUID(globalLocationUID) : nullptr;
  if (!location) return true;
  return location->IsEvent && location->WasFinished;
}

void PlayerData::LoadFirstConfigurationOfZizerizModules() {
  if (!managers_) return;
  for (const titledata::ZizerizModuleInitialData& first : GameData.firstZizerizModulesConfiguration) {
    ZizerizModuleData* room = managers_->GetZizerizModuleDataByUID(first.uid);
    // A configured room that the scene does not have is passed over; the others are still set.
    if (!room) continue;
    room->CurrentLevel = first.currentLevel;
    room->DwellersInside = first.dwellersInside;
    // A kind attached before would no longer match the uid the slot names.
    if (room->SettingsData() && room->SettingsData()->UID != first.settingsDataUID) room->LoadSettings(nullptr);
    room->SettingsDataUID = first.settingsDataUID;
  }
}

// Sends the roster as it stands in the scene to the server. A failure is reported with its own
// type and thrown on, so the awaiting caller knows that the server does not hold the dwellers.
engine::Task<void> PlayerData::LoadFirstDwellersAtServer() {
  std::exception_ptr failure;
  try {
    engine::Log::Info("<color=magenta><b>LoadFirstDwellersAtServer</b></color>");
    if (!managers_) throw std::runtime_error("no dweller roster in the scene");
    std::vector<DwellerData> dwellers;
    for (const GameSceneManagers::DwellerCharacter& character : managers_->DwellerCharacters()) {
      // Characters without a dweller have no record to send.
      if (character.dweller) dwellers.push_back(character.dweller->GetDwellerData());
    }
    const std::shared_ptr<IBackendService> service = backendService_;
    // Made first and awaited after: GCC 12 destroys the temporaries of a co_await expression
    // that calls a coroutine twice.
    engine::Task<PlayerDwellersDataResponse> request = service->UpdateDwellersDataAsync(std::move(dwellers));
    co_await request;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    ReportLoaderFailure("Load first dwellers at server. Error: ", Type::LOAD_FIRST_DWELLERS_AT_SERVER, failure);
    std::rethrow_exception(failure);
  }
}

// The event's handler returns nothing, so the request is started here and left to run by itself.
void PlayerData::GetSoftCurrencyByCheat(int amount) { CheatSoftCurrency(amount).Forget(); }

// Shows the new amount at once, then asks the server for the same change and takes its balance as
// the final word.
engine::Task<void> PlayerData::CheatSoftCurrency(int amount) {
  const int capacity = static_cast<int>(MaxMoneyCapacity);
  const int old = Money;
  Money = std::clamp(old + amount, 0, std::max(0, capacity));
  // The request carries just what fits. With a capacity of 1000 and 950 held, adding 100 gives
  // 1000 locally and asks for 50.
  if (old + amount > capacity) amount = capacity - old;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  // An amount below 1 sends nothing; the change then stays local.
  if (amount >= 1) {
    std::shared_ptr<IBackendService> service = backendService_;
    // Made first and awaited after: GCC 12 destroys the temporaries of a co_await expression
    // that calls a coroutine twice.
    engine::Task<void> request = RunRequest(
        {.text = "Error when getting Money (SC)", .type = Type::ADD_PLAYER_CURRENCIES, .showWaiting = false},
        [service, amount] { return service->AddPlayerCurrenciesAsync(amount, 0); },
        [self](const VirtualCurrencyResponse& reply) {
          // The server's balance replaces the local estimate. The player may have gone while the
          // request ran, hence the check.
          if (self) self.get()->Money = reply.SC;
        });
    co_await request;
  }
  // Raised after the reply, so listeners see the server's amount. It touches no member, which is
  // why no check of self is needed after the wait.
  GameEvents::OnSoftCurrencyHasChanged.Invoke();  // no wait of its own to end
}

}  // namespace burrow
