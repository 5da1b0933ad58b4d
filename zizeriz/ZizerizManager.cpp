/*
 * Runs the shelter on the client: it fills the room kinds and slot records from backend data,
 * settles builds and production for the time the game was away, and turns game events into backend
 * calls. Init fixes the order of the start: kinds, slots, rooms, capacities, over-cap check, then
 * the event that announces readiness. Build and upgrade handlers share one pattern: call the
 * service, apply the reply's totals on success, and put the slot back on failure. The slot objects
 * in _zizerizModulesData are the shared state, and _runningBuilds remembers enough of a running
 * build to resume it. Coroutines that touch the manager after a wait test a Ref to it first,
 * because the scene may have destroyed it meanwhile.
 */
#include "zizeriz/ZizerizManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "backend/records/DwellerRecords.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"
#include "market/SmartPacksManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "workshops/powerups/PowerupManager.h"
#include "world/missions/MissionsManager.h"
#include "world/story/StoryManager.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/GameUtils.h"
#include "core/GenericWarningEvents.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

namespace {

using ExceptionType = ErrorManager::GameExceptionType;

// Logs "<step>. Error: <message>" as an error and reports it for the restart screen.
void ReportFailure(const std::string& step, ExceptionType type, const std::string& message,
                   const std::string& reportText = {}) {
  engine::Log::Error(step + ". Error: " + message);
  // The log line carries the step in front, while the event carries the bare message unless the
  // caller gives its own reportText.
  GameEvents::OnThrowException.Invoke(ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC,
                                                                   type, reportText.empty() ? message : reportText});
}

// The stored exception has to be thrown again to reach its text, since an exception_ptr gives no
// access to the object. Anything not derived from std::exception has no what() and gets a fixed
// text.
std::string MessageOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// The spelling matters twice: ZizerizModuleRecollection compares this text to choose the currency
// to credit, and the same text goes to the service as the resource type.
const char* ResourceText(ZizerizManager::Resources resource) {
  switch (resource) {
    case ZizerizManager::Resources::FOOD:
      return "FOOD";
    case ZizerizManager::Resources::MONEY:
      return "MONEY";
    case ZizerizManager::Resources::GUNPOWDER:
      return "GUNPOWDER";
    default:
      return "";
  }
}

// Fills {0}, {1} and so on from args by position. One occurrence is replaced per argument, so a
// text that repeats a placeholder keeps the second one, and an argument without a placeholder is
// dropped silently.
std::string Format(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    if (const size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), args[i]);
  }
  return text;
}

// Rounds down rather than toward zero: 7.9 gives 7 and -0.5 gives -1, where a plain cast would
// give 0.
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }

// Throws instead of returning null, so callers use it inside their try block and a missing service
// takes the same path as a failed call.
std::shared_ptr<IBackendService> Service() {
  const PlayerData* player = PlayerData::Instance();
  std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) throw std::runtime_error("no backend service");
  return service;
}

// The flag in the reply says whether it carries mission data. Without this test the data of a
// reply that has none would be processed as an update.
void ApplyMissions(bool update, const PlayerMissionsData& data) {
  if (!update) return;
  if (auto* missions = MissionsManager::Instance()) missions->ProcessUpdate(data);
}

}  // namespace

// ---------------------------------------------------------------- wiring

void ZizerizManager::Awake() {
  // The action is handed to a popup and may be pressed after this manager is gone. It therefore
  // captures a Ref, which it can test, and not the bare this.
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  _repairOverCapAction = [self] {
    if (self) self->RemoveModulesOverCap().Forget();
  };
  Subscribe(true);
}

// The events are global and outlive the scene; a handler left registered would be called on a
// destroyed manager.
void ZizerizManager::OnDestroy() { Subscribe(false); }

// Adding and removing run through the same list, so an event entered here is also released on
// destruction. Register new handlers in this list and not in Awake.
void ZizerizManager::Subscribe(bool add) {
  const auto on = [add, this](auto& event, auto method) {
    if (add) {
      event.Add(this, method);
    } else {
      event.Remove(this, method);
    }
  };
  on(GameEvents::ZizerizModuleRecollection, &ZizerizManager::OnZizerizModuleRecollection);
  on(GameEvents::MoveDwellerFromOneModuleToAnother, &ZizerizManager::OnDwellerMoved);
  on(GameEvents::OnEnableAllZizerizFaces, &ZizerizManager::EnableAllZizerizFaces);
  on(GameEvents::OnSoftCurrencyHasChanged, &ZizerizManager::OnSoftCurrencyHasChanged);
  on(GameEvents::OnFoodHasChanged, &ZizerizManager::OnFoodHasChanged);
  on(GameEvents::OnGunpowderHasChanged, &ZizerizManager::OnGunpowderHasChanged);
  on(GameEvents::OnZizerizModuleStartBuilding, &ZizerizManager::OnStartBuilding);
  on(GameEvents::OnZizerizModuleRegularUpgrade, &ZizerizManager::OnRegularUpgrade);
  on(GameEvents::OnZizerizModuleInstantUpgrade, &ZizerizManager::OnInstantUpgrade);
  on(GameEvents::OnZizerizModuleSpeedUpUpgrade, &ZizerizManager::OnSpeedUpUpgrade);
  on(GameEvents::OnZizerizModuleRegularUpgradeCompleted, &ZizerizManager::OnRegularUpgradeCompleted);
}

// The handlers from here on adapt void events to coroutines that nobody awaits. Strings arrive by
// value and are moved on, so the coroutine owns them after the event's own arguments have ended.
void ZizerizManager::OnZizerizModuleRecollection(std::string moduleUID, Resources resource, float amount) {
  ZizerizModuleRecollection(std::move(moduleUID), resource, amount).Forget();
}
void ZizerizManager::OnSoftCurrencyHasChanged() { CheckSoftCurrency().Forget(); }
void ZizerizManager::OnFoodHasChanged() { CheckFood().Forget(); }
void ZizerizManager::OnGunpowderHasChanged() { CheckGunpowder().Forget(); }
void ZizerizManager::OnDwellerMoved(std::string dwellerUID, std::string previousModuleUID, std::string newModuleUID) {
  DwellerMovedBetweenModules(std::move(dwellerUID), std::move(previousModuleUID), std::move(newModuleUID)).Forget();
}

// These handlers pass the slot on by reference. The coroutine takes a shared pointer through
// SharedSlot before its first wait and uses that afterwards, as the reference alone keeps nothing
// alive.
void ZizerizManager::OnStartBuilding(ZizerizModuleData& data) { ZizerizModuleStartBuilding(data).Forget(); }
void ZizerizManager::OnRegularUpgrade(ZizerizModuleData& data, int cost) { ZizerizModuleRegularUpgrade(data, cost).Forget(); }
void ZizerizManager::OnInstantUpgrade(ZizerizModuleData& data, int cost) { ZizerizModuleInstantUpgrade(data, cost).Forget(); }
void ZizerizManager::OnSpeedUpUpgrade(ZizerizModuleData& data, int cost) { ZizerizModuleSpeedUpUpgrade(data, cost).Forget(); }
void ZizerizManager::OnRegularUpgradeCompleted(ZizerizModuleData& data) {
  ZizerizModuleRegularUpgradeCompleted(data).Forget();
}

// ---------------------------------------------------------------- start

engine::Task<void> ZizerizManager::Init() {
  // The order is binding: slots find their kind by uid, so kinds come first, and the capacities
  // read the level rows of the loaded kinds. A step that fails reports and ends the start, so
  // OnZizerizModulesInitialized is raised after the last step has passed and not before.
  GameSceneManagers::Announce("ZizerizManager");
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  try {
    LoadZizerizModuleSettings();
  } catch (const std::exception& e) {
    ReportFailure("Load shelter module kinds", ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, e.what());
    co_return;
  }
  auto load = LoadZizerizModulesData();
  const bool loaded = co_await load;
  // A false result needs no report here, because LoadZizerizModulesData has already made one.
  if (!self || !loaded) co_return;
  try {
    SetCapacities();
  } catch (const std::exception& e) {
    ReportFailure("Shelter capacities", ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, e.what());
    co_return;
  }
  try {
    CheckModulesOverCap();
  } catch (const std::exception& e) {
    ReportFailure("Shelter over-cap check", ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, e.what());
    co_return;
  }
  OnZizerizModulesInitialized.Invoke();
}

// Records are matched to the scene's kinds by position, not by uid. With 10 records and 12 kinds
// the first 10 are overwritten and the last two keep their scene values; surplus records are
// ignored. An empty record list leaves the scene's kinds as they are.
void ZizerizManager::LoadZizerizModuleSettings() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) throw std::runtime_error("no player data for the title data");
  const auto& records = player->GameData.zizerizModuleSettings;
  if (records.empty()) return;
  const size_t count = std::min(records.size(), _zizerizModuleSettingsData.size());
  // Checked before anything is copied, because the loops below dereference these entries without a
  // test of their own.
  for (size_t i = 0; i < count; ++i) {
    if (!_zizerizModuleSettingsData[i]) throw std::runtime_error("room kind " + std::to_string(i) + " is missing");
  }

  // The whole new list first: kinds name each other by uid, so the references resolve only
  // against the finished uids, and nobody sees a half-copied list.
  std::vector<std::string> uids;
  uids.reserve(_zizerizModuleSettingsData.size());
  for (size_t i = 0; i < _zizerizModuleSettingsData.size(); ++i) {
    const auto& asset = _zizerizModuleSettingsData[i];
    // Positions covered by a record take the new uid, later ones keep the asset's. The list thus
    // shows the uids as they will be after publishing, while the objects still hold the old ones.
    uids.push_back(i < count ? records[i].uid : (asset ? asset->UID : std::string()));
  }
  // Finds a kind by its future uid but returns the existing object at that position, which
  // receives its new contents at the end. The pointer is weak, so two kinds that require each
  // other do not keep each other alive. An unknown uid gives an empty pointer.
  const auto kindOf = [&](const std::string& uid) -> std::weak_ptr<ZizerizModuleSettingData> {
    for (size_t i = 0; i < uids.size(); ++i) {
      if (_zizerizModuleSettingsData[i] && uids[i] == uid) return _zizerizModuleSettingsData[i];
    }
    return {};
  };

  std::vector<ZizerizModuleSettingData> copies;
  copies.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const titledata::ZizerizModuleSettings& record = records[i];
    // This logs the uid the kind held before the record replaces it.
    engine::Log::Info("<b>ZizerizManager::LoadZizerizModuleSettings</b> -> uid: " + _zizerizModuleSettingsData[i]->UID);
    ZizerizModuleSettingData kind = *_zizerizModuleSettingsData[i];  // keeps the pictures and models
    kind.UID = record.uid;
    kind.DisplayName = record.display_name;
    kind.Type = static_cast<Types>(record.type);
    kind.Resource = static_cast<Resources>(record.resource);
    kind.Description = record.description;
    kind.ShortInfo = record.short_info;
    // The copy brought the asset's own rows along. Without the clear, the rows of the record would
    // be appended behind them and level 1 would still read the old row.
    kind.Levels.clear();
    for (const titledata::ZizerizModuleLevel& level : record.levels) {
      ZizerizModuleSettingData::ZizerizModuleLevel row;
      row.dwellersCapacity = level.dwellers_capacity;
      row.upgradeCostSC = level.upgrade_cost_sc;
      row.upgradeTime = level.upgrade_time;
      row.xp = level.xp;
      for (const auto& requirement : level.level_up_requirements) {
        row.levelUpRequirements.push_back({kindOf(requirement.zizeriz_module), requirement.level_required});
      }
      row.levelUpReward = {level.level_up_reward.soft_currency, level.level_up_reward.hard_currency,
                           level.level_up_reward.food};
      for (const auto& unlock : level.level_up_unlocks) {
        row.levelUpUnlocks.push_back(
            {static_cast<ZizerizModuleSettingData::PlayerActions>(unlock.action), kindOf(unlock.zizeriz_module)});
      }
      row.productionPerHour = level.production_per_hour;
      row.maxProductionAmount = level.max_production_amount;
      row.maxTrainingLevel = level.max_training_level;
      row.maxResourceCapacity = level.max_resource_capacity;
      row.hpRecoveryPerSecond = level.hp_recovery_per_second;
      row.roomModelUID = level.room_model_uid;
      kind.Levels.push_back(std::move(row));
    }
    kind.marketUID = record.market_uid;
    kind.buildCostHC = record.build_cost_hc;
    kind.buildCostSC = record.build_cost_sc;
    kind.buildTime = record.build_time;
    kind.buildRushCostHC = record.build_rush_cost_hc;
    kind.amountCap = record.amount_cap;
    // Cleared for the same reason as the levels: the copy already holds the asset's requirements.
    kind.buildingRequirements.clear();
    for (const auto& requirement : record.building_requirements) {
      kind.buildingRequirements.push_back({kindOf(requirement.zizeriz_module), requirement.level_required});
    }
    kind.RefreshTime = record.refresh_time;
    copies.push_back(std::move(kind));
  }
  // Published into the same objects: the slots and screens keep their references.
  for (size_t i = 0; i < count; ++i) *_zizerizModuleSettingsData[i] = std::move(copies[i]);
}

// Clean runs first, so nothing of an earlier load survives in a slot the server has no record for.
// The search afterwards compares data.UID, so the uid has to survive Clean.
void ZizerizManager::LoadZizerizModuleDataFromServer(ZizerizModuleData& data) {
  data.Clean();
  const PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) throw std::runtime_error("no backend service for the shelter's progress");
  // Kept in a local because found points into its module list; the pointer is good until the
  // function returns.
  const PlayerProfile::ZizerizProgressData progress = service->GetZizerizProgressData();
  const ZizerizModuleProgress* found = nullptr;
  for (const ZizerizModuleProgress& record : progress.modules) {
    if (record.uid == data.UID) {
      found = &record;
      break;
    }
  }
  // No record means nothing is stored for this slot. That is no error: the slot stays as Clean
  // left it.
  if (!found) return;
  data.Column = found->column;
  data.Row = found->row;
  data.NeedBuilding = found->needBuilding;
  data.SettingsDataUID = found->settingsDataUID;
  data.CurrentLevel = found->currentLevel;
  data.IsBuilding = found->isBuilding;
  data.TimestampStartBuilding = found->timestampStartBuilding;
  data.TimeBuildingDuration = found->buildingDuration;
  data.TimestampLastProduction = found->timestampLastProduction;
  data.CurrentProductionAmount = found->currentProductionAmount;
  // The dwellers' own records decide who is inside.
  std::vector<std::string> inside;
  // The list is built separately and then replaces the old one whole. Without a dwellers manager
  // the slot ends up with nobody inside.
  if (const DwellersManager* dwellers = DwellersManager::Instance()) {
    for (const auto& dweller : dwellers->OwnedDwellers()) {
      if (dweller && dweller->ModuleUID == data.UID) inside.push_back(dweller->UID);
    }
  }
  data.DwellersInside = std::move(inside);
}

engine::Task<bool> ZizerizManager::LoadZizerizModulesData() {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const char* step = "Load shelter modules data from server";
  try {
    // Dropped before the loop, so that a reload in which no slot holds the command center does not
    // keep the previous one.
    _commandCenterData.reset();
    for (const auto& data : _zizerizModulesData) {
      // One missing record stops the whole load, in contrast to the room setup below, where a
      // failure is confined to its room.
      if (!data) throw std::runtime_error("a slot record is missing");
      LoadZizerizModuleDataFromServer(*data);
      // A slot without a kind uid, or with one no kind has, gets a null kind. LoadSettings is
      // called even then, so the slot cannot keep the kind of an earlier load.
      const auto kind = data->SettingsDataUID.empty() ? nullptr : GetZizerizModuleSettingsDataByUID(data->SettingsDataUID);
      data->LoadSettings(kind);
      if (kind && kind->UID == kCommandCenterUID) _commandCenterData = data;
    }
  } catch (const std::exception& e) {
    ReportFailure(step, ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, e.what());
    co_return false;
  }
  auto setup = SetupZizerizModules();
  // The rooms are set up before the assistants receive them. The setup reports its own failures
  // and returns nothing, so a room that failed does not turn this load into a failure.
  co_await setup;
  if (!self) co_return false;
  try {
    if (CAssistantsManager* assistants = CAssistantsManager::Instance()) {
      assistants->Init(_zizerizModules, _zizerizModulesData);
    }
  } catch (const std::exception& e) {
    ReportFailure(step, ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, e.what());
    co_return false;
  }
  co_return true;
}

float ZizerizManager::SecondsSinceLastProduction(const ZizerizModuleData& data, int64_t now) {
  // The stamps are in milliseconds and the result is in whole seconds: a difference of 12,999
  // gives 12, and -1,500 gives -1.
  const int64_t diff = now - data.TimestampLastProduction;
  const int64_t whole = diff / 1000;  // truncates toward zero; a negative value is passed on
  return static_cast<float>(whole);
}

engine::Task<void> ZizerizManager::SetupZizerizModules() {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const char* step = "Load shelter modules";
  int64_t now = 0;
  bool firstPlay = false;
  try {
    // An injected clock takes precedence over the profile's. The time is read once, so the rooms
    // are measured against the same moment.
    if (_serverClock) {
      now = _serverClock();
    } else {
      const MyProfile* profile = MyProfile::Instance();
      if (!profile) throw std::runtime_error("no server clock");
      now = profile->playfabTimestamp();
    }
    const PlayerData* player = PlayerData::Instance();
    // On a first play the rooms are still initialised, but builds and production are not caught
    // up.
    firstPlay = player && player->PlayerProgressData().firstTimePlayingGame;
  } catch (const std::exception& e) {
    ReportFailure(step, ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, e.what());
    co_return;
  }

  std::vector<std::shared_ptr<ZizerizModuleData>> completed;
  // A copy of the list, so that a change to _zizerizModules during the loop, for instance by a
  // handler of an event raised below, cannot invalidate the iteration.
  const std::vector<ZizerizModule*> rooms = _zizerizModules;
  for (ZizerizModule* room : rooms) {
    // One room's failure is reported and leaves the rooms after it to be set up.
    try {
      if (!room) throw std::runtime_error("a scene room is missing");
      const std::shared_ptr<ZizerizModuleData> data = room->Data();
      if (!data) throw std::runtime_error("a scene room has no slot record");
      std::vector<std::string> inside;
      if (const DwellersManager* dwellers = DwellersManager::Instance()) {
        for (const auto& dweller : dwellers->OwnedDwellers()) {
          if (dweller && dweller->ModuleUID == data->UID) inside.push_back(dweller->UID);
        }
      }
      // Filled again before room->Init(), so the room starts with the dwellers whose records name
      // it.
      data->DwellersInside = std::move(inside);
      room->Init();
      if (firstPlay) continue;
      // Building and producing exclude each other here: a room whose build ends in this pass joins
      // the completed list and gets no production for the time away.
      if (data->IsBuilding) {
        if (CheckBuildingStatus(*data, now)) completed.push_back(data);
      } else if (data->Type() == Types::PRODUCTION) {
        room->LoadProductionSinceLastTime(SecondsSinceLastProduction(*data, now), false);
      }
    } catch (const std::exception& e) {
      ReportFailure(step, ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, e.what());
    }
  }
  // With nothing finished there is no call to make, and MarkModulesAsCompleted reads the front of
  // the list, which must not be empty.
  if (completed.empty()) co_return;
  auto mark = MarkModulesAsCompleted(std::move(completed), true);
  co_await mark;
}

// Tells the server which builds ended while the game was away. completed must hold at least one
// slot. checkOffers also marks the caller: true from the start, false from the return from the
// background, and it decides how capacities are refreshed and whether a failure is reported.
engine::Task<void> ZizerizManager::MarkModulesAsCompleted(std::vector<std::shared_ptr<ZizerizModuleData>> completed,
                                                          bool checkOffers) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  // The shared pointer keeps the slot alive over the wait, as the vector is lent to the service
  // call.
  const std::shared_ptr<ZizerizModuleData> first = completed.front();
  std::exception_ptr failure;
  try {
    const std::shared_ptr<IBackendService> service = Service();
    auto call = service->ZizerizModulesUpdateAfterLoadingAsync(completed);
    const ZizerizProgressDataResponse reply = co_await call;
    if (!self) co_return;
    if (reply.success) ApplyCompletionReply(reply, *first, checkOffers);
  } catch (...) {
    // Kept for after the try block, where the caller's mode and the manager's survival decide
    // whether it is reported.
    failure = std::current_exception();
  }
  // Only the start reports; the return from the background was reported by the service.
  if (failure && self && checkOffers) {
    ReportFailure("Load shelter modules", ExceptionType::LOAD_ZIZERIZ_MODULES_FROM_SERVER, MessageOf(failure));
  }
}

void ZizerizManager::ApplyCompletionReply(const ZizerizProgressDataResponse& reply, const ZizerizModuleData& first,
                                          bool checkOffers) {
  // At the start a capacity check for the first slot is enough, because Init runs SetCapacities
  // afterwards and reads the storage slots again. On a return from the background no such pass
  // follows, so UpgradeCompleted is used.
  if (checkOffers) {
    GameUtils::CheckResourcesMaxCapacityUpdated(first);
  } else {
    UpgradeCompleted(first);
  }
  ApplyMissions(reply.updatePlayerMissions, reply.playerMissionsData);
  if (reply.storyProgressUpdated) {
    if (auto* story = StoryManager::Instance()) {
      story->ProcessProgress(reply.storyCheckpointUid, reply.storyProgressData.checkpoints);
    }
  }
  if (PlayerData* player = PlayerData::Instance()) player->CheckUnlocksAfterUpgrade(reply.marketProgressData);
  UpdateRepairWorkshopData(reply.repairWorkshopData);
  UpdatePlayerPowerupsData(reply.playerPowerupsData);
  // The level recorded here is the new one: CheckBuildingStatus raised it before the server was
  // called.
  if (checkOffers) CheckModuleUpgradeOffersTriggers(first.SettingsDataUID, first.CurrentLevel);
}

// Settles one build against the server's time and returns true when it ended. Started at 1,000,000
// ms with 60 s to run, it has 15 s left at 1,045,500 ms (45 s elapsed) and is complete at
// 1,060,000 ms. Call it just for slots with IsBuilding set, since the finished branch raises the
// level on each call.
bool ZizerizManager::CheckBuildingStatus(ZizerizModuleData& data, int64_t nowPlayfab) {
  const int64_t elapsed = (nowPlayfab - data.TimestampStartBuilding) / 1000;
  if (elapsed < data.TimeBuildingDuration) {
    const int64_t left = data.TimeBuildingDuration - elapsed;
    data.RemainingBuildingTime = static_cast<float>(left);
    // Remembered so that RestoreLevel can resume this build if a later speed-up is refused.
    RememberRunningBuild(data);
    GameEvents::OnResumeZizerizModuleBuildingAfterLoading.Invoke(data, left);
    return false;
  }
  // The record is finished completely before the event goes out, so its listeners see the new
  // level and no building state. A new room goes from level 0 to 1 here.
  data.IsBuilding = false;
  data.TimeBuildingDuration = 0;
  data.TimestampStartBuilding = 0;
  data.CurrentLevel = data.CurrentLevel + 1;
  _runningBuilds.erase(data.UID);
  GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.Invoke(data);
  return true;
}

void ZizerizManager::SetCapacities() {
  PlayerData* player = PlayerData::Instance();
  if (!player) throw std::runtime_error("no player data for the capacities");
  const auto& game = player->GameData;
  _initialFoodCapacity = game.zizerizFoodInitialCapacity;
  _initialSoftCurrencyCapacity = game.zizerizMoneyInitialCapacity;
  _initialGunpowderCapacity = game.zizerizGunpowderInitialCapacity;
  // The initial capacities are the starting values, so a resource without a storage room still
  // gets its basic capacity.
  float food = static_cast<float>(_initialFoodCapacity);
  float money = static_cast<float>(_initialSoftCurrencyCapacity);
  float gunpowder = static_cast<float>(_initialGunpowderCapacity);
  // Replaced, not summed: with two storage rooms of one resource the later slot decides.
  for (const auto& data : _zizerizModulesData) {
    if (!data || data->Type() != Types::SUPPORT) continue;
    // The level's capacity comes on top of the initial one: an initial 500 and a row of 1,000 give
    // 1,500.
    const int capacity = data->GetCurrentLevelData().maxResourceCapacity;
    switch (data->Resource()) {
      case Resources::FOOD:
        food = static_cast<float>(capacity + _initialFoodCapacity);
        break;
      case Resources::MONEY:
        money = static_cast<float>(capacity + _initialSoftCurrencyCapacity);
        break;
      case Resources::GUNPOWDER:
        gunpowder = static_cast<float>(capacity + _initialGunpowderCapacity);
        break;
      default:
        break;
    }
  }
  // The player holds the new values before the events are raised, so a listener that reads the
  // player gets the same capacities as the event, apart from the rounding down.
  player->SetCapacities(money, food, gunpowder);
  GameEvents::OnMaxFoodCapacityChanged.Invoke(FloorToInt(food));
  GameEvents::OnMaxSoftCurrencyCapacityChanged.Invoke(FloorToInt(money));
  GameEvents::OnMaxGunpowderCapacityChanged.Invoke(FloorToInt(gunpowder));
  GameEvents::OnMaxStorageCapacityChanged.Invoke(0);
}

bool ZizerizManager::HasModuleOverCap() {
  for (const MarketSlotData& slot : PlayerProfile::marketProgressData.slots) {
    // Being exactly at the cap is allowed: 2 built with a cap of 2 passes, 3 built does not.
    if (slot.cap < slot.built) return true;
  }
  return false;
}

// Looks the shelter up itself through Instance(). Without a shelter, without rooms or with an
// empty first entry, nothing is moved.
void ZizerizManager::MoveIntoFirstRoom(const std::string& dwellerUID, CharacterBase* character) {
  const ZizerizManager* shelter = Instance();
  ZizerizModule* firstRoom =
      shelter && !shelter->ZizerizModules().empty() ? shelter->ZizerizModules().front() : nullptr;
  if (firstRoom) firstRoom->InstantMoveDweller(dwellerUID, character);
}

void ZizerizManager::CheckModulesOverCap() {
  // With no listener there is nobody to show the popup, so the check ends quietly and the start
  // goes on.
  if (!HasModuleOverCap() || GenericWarningEvents::ShowPopup.empty()) return;
  GenericWarningEvents::ShowPopup.Invoke(
      "Warning!", "Your account has buildings that will prevent your progress. Press OK to solve this issue.", "Ok",
      _repairOverCapAction, "", nullptr);
}

engine::Task<void> ZizerizManager::RemoveModulesOverCap() {
  // Nothing of the manager is used after the wait, so no Ref is held. The restart comes after the
  // service has accepted the removal; restarting on a failure would bring the player back to the
  // same warning.
  bool removed = false;
  try {
    const std::shared_ptr<IBackendService> service = Service();
    auto call = service->RemoveModulesOverCap();
    (void)co_await call;
    removed = true;
  } catch (const std::exception& e) {
    // The service has reported it; no restart follows.
    engine::Log::Warning(std::string("RemoveModulesOverCap: ") + e.what());
  }
  if (removed) GameEvents::OnRestartGame.Invoke();
}

// ---------------------------------------------------------------- return from the background

engine::Task<void> ZizerizManager::LoadZizerizModulesFromBackground(int64_t nowPlayfab) {
  // The counterpart of SetupZizerizModules for a game that was kept in memory: rooms are not
  // initialised again, and just the builds and production of the time away are settled.
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  std::vector<std::shared_ptr<ZizerizModuleData>> completed;
  try {
    const std::vector<ZizerizModule*> rooms = _zizerizModules;
    for (ZizerizModule* room : rooms) {
      // A missing room or record is skipped here without a report, whereas the start reports it.
      if (!room || !room->Data()) continue;
      const std::shared_ptr<ZizerizModuleData> data = room->Data();
      if (data->IsBuilding) {
        if (CheckBuildingStatus(*data, nowPlayfab)) completed.push_back(data);
      } else if (data->Type() == Types::PRODUCTION) {
        room->LoadProductionSinceLastTime(SecondsSinceLastProduction(*data, nowPlayfab), true);
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Shelter catch-up from the background: ") + e.what());
    co_return;
  }
  if (completed.empty()) co_return;
  auto mark = MarkModulesAsCompleted(std::move(completed), false);
  co_await mark;
}

// ---------------------------------------------------------------- reply parts

void ZizerizManager::CheckMaxCapacityChanged(const ZizerizModuleData& moduleData) {
  GameUtils::CheckResourcesMaxCapacityUpdated(moduleData);
}

void ZizerizManager::UpdateRepairWorkshopData(const RepairWorkshopData& repairWorkshopData) {
  // Stored first, because the event carries no data and its listeners have to read the profile.
  PlayerProfile::repairWorkshopData = repairWorkshopData;
  engine::Log::Info("RepairWorkshop updated");
  GameEvents::OnRepairWorkshopUpdated.Invoke();
}

void ZizerizManager::UpdatePlayerPowerupsData(const PlayerPowerupsData& playerPowerupsData) {
  PlayerProfile::playerPowerupsData = playerPowerupsData;
  engine::Log::Info("PlayerPowerupsData Updated");
  // Before initialisation the manager builds itself from the profile.
  if (const PowerupManager* powerups = PowerupManager::Instance(); powerups && powerups->IsInit()) {
    PowerupManager::OnPlayerPowerupsUpdated.Invoke(PlayerProfile::playerPowerupsData);
  }
}

void ZizerizManager::CheckModuleUpgradeOffersTriggers(const std::string& tModuleID, int tModuleLevel) {
  engine::Log::Info("Saving this module : " + tModuleID + " and the new level is : " + std::to_string(tModuleLevel));
  // Written before the offer triggers are checked, so that whatever the check reads from the save
  // file describes this upgrade and not the previous one.
  engine::SaveFile::SetString("lastModuleUpgradeID", tModuleID);
  engine::SaveFile::SetInt("lastModuleUpgradeLevel", tModuleLevel);
  engine::SaveFile::Save();
  if (auto* packs = SmartPacksManager::Instance()) packs->CheckPacksTriggers();
}

// ---------------------------------------------------------------- build and upgrade operations

template <class Reply>
void ZizerizManager::ApplyMissionsAndStory(const Reply& reply) {
  // A template because the completed upgrade answers with a different reply type than the other
  // operations; both have these fields under the same names.
  ApplyMissions(reply.updatePlayerMissions, reply.playerMissionsData);
  if (reply.storyProgressUpdated) {
    if (auto* story = StoryManager::Instance()) {
      story->ProcessProgress(reply.storyCheckpointUid, reply.storyProgressData.checkpoints);
    }
  }
}

// Used by a started build and by finished upgrades alike, as both may change what the market, the
// repair workshop and the power-ups offer.
template <class Reply>
void ZizerizManager::ApplyUnlocksAndWorkshops(const Reply& reply) {
  if (PlayerData* player = PlayerData::Instance()) player->CheckUnlocksAfterUpgrade(reply.marketProgressData);
  UpdateRepairWorkshopData(reply.repairWorkshopData);
  UpdatePlayerPowerupsData(reply.playerPowerupsData);
}

// The part that belongs to finished upgrades: ZizerizModuleStartBuilding does not call it.
// slot.CurrentLevel must already be the raised level, because it is what the offers are saved
// with.
template <class Reply>
void ZizerizManager::ApplyUpgradeTail(const Reply& reply, const ZizerizModuleData& slot) {
  if (PlayerData* player = PlayerData::Instance()) player->SetPlayerLevel(reply.playerLevel);
  CheckModuleUpgradeOffersTriggers(slot.SettingsDataUID, slot.CurrentLevel);
}

namespace {

// The reply's currencies are the truth. The one the operation is paid in always raises its
// event; the other only when it differs.
void ApplyCurrencies(const ZizerizProgressDataResponse& reply, bool softCharged) {
  PlayerData* player = PlayerData::Instance();
  if (!player) return;
  // Takes the field by reference and stores the new value before raising the event. Example for a
  // soft charge: Money was already debited to 300 and the reply says 300, so the event is raised
  // all the same; HardCurrency at 50 with a reply of 50 stays silent.
  const auto set = [](int& value, int next, bool always, engine::Event<>& changed) {
    if (!always && value == next) return;
    value = next;
    changed.Invoke();
  };
  if (softCharged) {
    set(player->Money, reply.sc, true, GameEvents::OnSoftCurrencyHasChanged);
    set(player->HardCurrency, reply.hc, false, GameEvents::OnHardCurrencyHasChanged);
  } else {
    set(player->HardCurrency, reply.hc, true, GameEvents::OnHardCurrencyHasChanged);
    set(player->Money, reply.sc, false, GameEvents::OnSoftCurrencyHasChanged);
  }
}

}  // namespace

// Turns a reference from an event into the owning pointer by comparing addresses, not uids. A
// record that is not in the slot list gives null, which the handlers treat as a failure before
// calling the server.
std::shared_ptr<ZizerizModuleData> ZizerizManager::SharedSlot(const ZizerizModuleData& data) const {
  for (const auto& slot : _zizerizModulesData) {
    if (slot.get() == &data) return slot;
  }
  return nullptr;
}

int64_t ZizerizManager::ServerNow() const { return _serverClock ? _serverClock() : MyProfile::ServerNow(); }

// A second call for the same room overwrites the first. CurrentLevel is the level before the build
// pays off, which is what RestoreLevel compares against.
void ZizerizManager::RememberRunningBuild(const ZizerizModuleData& data) {
  _runningBuilds[data.UID] = RunningBuild{data.CurrentLevel, data.TimestampStartBuilding, data.TimeBuildingDuration};
}

void ZizerizManager::RestoreRoom(const ZizerizModuleData& data) {
  if (ZizerizModule* room = GetZizerizModuleByUID(data.UID)) room->RestoreState();
}

// Undoes an upgrade the server refused after the screens had raised the level. If the room was
// building before, the build is resumed with the time the server's clock leaves it; otherwise the
// level goes back and the building fields stay untouched.
void ZizerizManager::RestoreLevel(ZizerizModuleData& data, int level) {
  const int before = std::max(0, level);
  const auto running = _runningBuilds.find(data.UID);
  // The remembered build counts if it was made at the level being restored; an entry from another
  // level is not taken for this one.
  const bool wasRunning = running != _runningBuilds.end() && running->second.level == before;
  int64_t left = 0;
  // With a duration of 300 s, a start at 100,000 ms and the time now 220,000 ms, 120 s have passed
  // and 180 s are left.
  if (wasRunning) left = running->second.duration - (ServerNow() - running->second.start) / 1000;
  if (wasRunning && left <= 0) {
    // Its time ran out on the server's clock, which settles it by itself: the room is done
    // at the level the screens gave it. Put back as building, it would sit at 0 s, which
    // the canvas never counts down.
    _runningBuilds.erase(running);
    data.IsBuilding = false;
    data.TimestampStartBuilding = 0;
    data.TimeBuildingDuration = 0;
    data.RemainingBuildingTime = 0;
    CheckMaxCapacityChanged(data);
    RestoreRoom(data);
    return;
  }
  // From here on the upgrade is really taken back. The level must be set before the capacity
  // check, which would otherwise still see the refused level.
  data.CurrentLevel = before;
  if (wasRunning) {
    data.IsBuilding = true;
    data.TimestampStartBuilding = running->second.start;
    data.TimeBuildingDuration = running->second.duration;
    data.RemainingBuildingTime = static_cast<float>(left);
  }
  CheckMaxCapacityChanged(data);
  RestoreRoom(data);
  // Raised last, when the record is building again and the room has been restored, so that the
  // countdown starts from consistent data.
  if (wasRunning) GameEvents::OnResumeZizerizModuleBuildingAfterLoading.Invoke(data, left);
}

engine::Task<void> ZizerizManager::ZizerizModuleStartBuilding(ZizerizModuleData& zizerizModuleData) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const char* step = "Zizeriz module start building";
  // The owning pointer and the uid are taken before the first wait, while the reference is
  // certainly valid.
  const std::shared_ptr<ZizerizModuleData> slot = SharedSlot(zizerizModuleData);
  const std::string uid = zizerizModuleData.UID;
  GameEvents::OnStartWaiting.Invoke();
  // What this handler changed before the call, put back when the server does not take it.
  const std::string kindUID = zizerizModuleData.SettingsDataUID;
  // counted and debited record how far the local changes got, so the rollback undoes what was done
  // and no more. If the player data is missing, for example, neither has been touched.
  bool counted = false;
  int amountBuiltBefore = 0;
  int debited = 0;
  std::optional<std::string> failure;
  std::string reportText;
  try {
    if (!slot) throw std::runtime_error("no room slot " + uid);
    const auto kind = GetZizerizModuleSettingsDataByUID(kindUID);
    const int price = kind ? kind->buildCostSC : 0;
    const int duration = kind ? kind->buildTime : 0;
    PlayerData* player = PlayerData::Instance();
    if (!player) throw std::runtime_error("no player data");
    SlotMarketData* market = player->GetSlotMarketDataByZizerizModuleTypeUID(kindUID);
    if (!market) {
      // A missing market record ends the build before anything is counted, debited or sent. It
      // joins the common rollback below, with no count and no charge to return.
      failure = "there isn't slot market data asociated";
    } else {
      // The uid is copied out; the market pointer is not used again after the wait.
      const std::string marketUID = market->UID;
      amountBuiltBefore = market->AmountBuilt;
      market->AmountBuilt += 1;
      counted = true;
      // The charge is measured, not assumed to be the price. Money at 500 and a price of 200 leave
      // 300, so 200 is noted; if the player's own logic takes less, just that amount is returned
      // later.
      const int moneyBefore = player->Money;
      player->ClientSoftCurrencyChanged(price, false);
      debited = moneyBefore - player->Money;
      auto call = Service()->ZizerizModuleStartBuildingAsync(*slot, price, duration, marketUID);
      const ZizerizProgressDataResponse reply = co_await call;
      if (!self) {
        GameEvents::OnEndWaiting.Invoke();  // the indicator is the scene's, not ours
        co_return;
      }
      if (reply.success) {
        ApplyMissionsAndStory(reply);
        // The server's start time replaces the local one before the build is remembered, so that
        // remaining times are counted on the server's clock.
        slot->TimestampStartBuilding = reply.now;
        RememberRunningBuild(*slot);
        ApplyCurrencies(reply, true);
        GameEvents::OnZizerizModuleStartBuildingDone.Invoke(*slot);
        // Rooms are built along the tutorial too: the build ends it only when it is over.
        if (PlayerData* owner = PlayerData::Instance(); owner && owner->FTUEInProgress()) owner->CheckFTUECompletion();
        ApplyUnlocksAndWorkshops(reply);
      } else {
        failure = reply.error;
      }
    }
    // Failures without an exception get the step in the reported text. Exceptions jump past this
    // line and are reported with their bare message.
    if (failure) reportText = std::string(step) + ". Error: " + *failure;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure && self) {
    if (slot) {
      // The server still holds the slot empty: the kind, the count and the charge go back.
      slot->Clean();
      slot->LoadSettings(nullptr);
      slot->RemainingBuildingTime = 0;
      _runningBuilds.erase(uid);
      PlayerData* player = PlayerData::Instance();
      // Looked up again, because the pointer from before the wait may no longer be good. It is
      // skipped when the count was never raised.
      if (SlotMarketData* market = player && counted ? player->GetSlotMarketDataByZizerizModuleTypeUID(kindUID) : nullptr) {
        market->AmountBuilt = amountBuiltBefore;
        GameEvents::OnSlotMarketUpdated.Invoke(*market);
      }
      // Returned as a gain through the same method that made the charge. A debit of zero is not
      // sent.
      if (player && debited > 0) player->ClientSoftCurrencyChanged(debited, true);
      RestoreRoom(*slot);
    }
    ReportFailure(step, ExceptionType::ZIZERIZ_MODULE_START_BUILDING, *failure, reportText);
  }
  // Closes the waiting indicator for success and failure alike; the early return above closes it
  // for itself. Any new exit must raise this event too, or the indicator stays up.
  GameEvents::OnEndWaiting.Invoke();
}

engine::Task<void> ZizerizManager::ZizerizModuleRegularUpgrade(ZizerizModuleData& moduleData, int costSC) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const char* step = "Zizeriz regular upgrade";
  const std::shared_ptr<ZizerizModuleData> slot = SharedSlot(moduleData);
  const std::string uid = moduleData.UID;
  GameEvents::OnStartWaiting.Invoke();
  std::optional<std::string> failure;
  // Separates a slot without a known kind from a real failure: the room is put back in both cases,
  // but a missing kind is just logged and not reported.
  bool restore = false;
  try {
    if (!slot) throw std::runtime_error("no room slot " + uid);
    if (!GetZizerizModuleSettingsDataByUID(slot->SettingsDataUID)) {
      engine::Log::Info("<color=red>Settings Data equals null when Starting Regular Upgrade</color>");
      restore = true;
    } else {
      // The time comes from the row of the current level, so the row of level 2 holds the duration
      // of the step from 2 to 3.
      const int duration = slot->GetCurrentLevelData().upgradeTime;
      auto call = Service()->ZizerizModuleStartRegularUpgrade(*slot, costSC, duration);
      const ZizerizProgressDataResponse reply = co_await call;
      if (!self) {
        GameEvents::OnEndWaiting.Invoke();  // the indicator is the scene's, not ours
        co_return;
      }
      if (reply.success) {
        // The reply supplies the start; the duration remembered is the one the slot already holds.
        slot->IsBuilding = true;
        slot->TimestampStartBuilding = reply.now;
        RememberRunningBuild(*slot);
        ApplyCurrencies(reply, true);
        GameEvents::OnZizerizModuleStartUpgradingDone.Invoke();
      } else {
        failure = reply.error;
      }
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // The level was not raised for a regular upgrade, so clearing the building fields is enough and
  // RestoreLevel is not needed.
  if ((failure || restore) && self && slot) {
    // The server holds no upgrade: the room is not building.
    slot->IsBuilding = false;
    slot->TimestampStartBuilding = 0;
    slot->TimeBuildingDuration = 0;
    slot->RemainingBuildingTime = 0;
    _runningBuilds.erase(uid);
    RestoreRoom(*slot);
  }
  if (failure && self) ReportFailure(step, ExceptionType::ZIZERIZ_MODULE_START_UPGRADE, *failure);
  GameEvents::OnEndWaiting.Invoke();
}

// The common ending of instant and speed-up upgrades, both paid in hard currency. The remembered
// build goes first: it is over, and a later refusal must not resume it.
void ZizerizManager::ApplyPaidUpgrade(const ZizerizProgressDataResponse& reply, const ZizerizModuleData& slot,
                                      const std::string& uid) {
  _runningBuilds.erase(uid);
  ApplyMissionsAndStory(reply);
  ApplyCurrencies(reply, false);
  GameEvents::OnShowZizerizModuleUpgradeVFX.Invoke(uid);
  ApplyUnlocksAndWorkshops(reply);
  ApplyUpgradeTail(reply, slot);
}

engine::Task<void> ZizerizManager::ZizerizModuleInstantUpgrade(ZizerizModuleData& moduleData, int costHC) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const char* step = "Zizeriz module instant upgrade";
  const std::shared_ptr<ZizerizModuleData> slot = SharedSlot(moduleData);
  const std::string uid = moduleData.UID;
  // The sheet raised the level before the event.
  const int levelBefore = moduleData.CurrentLevel - 1;
  GameEvents::OnStartWaiting.Invoke();
  std::optional<std::string> failure;
  std::string reportText;
  try {
    if (!slot) throw std::runtime_error("no room slot " + uid);
    // The capacities follow the raised level at once, without waiting for the reply. On a refusal
    // RestoreLevel runs the same check with the old level.
    CheckMaxCapacityChanged(*slot);
    engine::Log::Info("<color=yellow>Backend -> update module '" + uid + "' after instant upgrade</color>");
    auto call = Service()->ZizerizModuleInstantUpgrade(*slot, costHC);
    const ZizerizProgressDataResponse reply = co_await call;
    if (!self) {
      GameEvents::OnEndWaiting.Invoke();
      co_return;
    }
    if (reply.success) {
      ApplyPaidUpgrade(reply, *slot, uid);
    } else {
      failure = reply.error;
      // A refusal is reported with the step in front; an exception leaves this empty and is
      // reported with its message alone.
      reportText = std::string(step) + ". Error: " + reply.error;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure && self) {
    if (slot) RestoreLevel(*slot, levelBefore);
    ReportFailure(step, ExceptionType::ZIZERIZ_MODULE_INSTANT_UPGRADE, *failure, reportText);
  }
  GameEvents::OnEndWaiting.Invoke();
}

engine::Task<void> ZizerizManager::ZizerizModuleSpeedUpUpgrade(ZizerizModuleData& moduleData, int costHC) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const std::shared_ptr<ZizerizModuleData> slot = SharedSlot(moduleData);
  const std::string uid = moduleData.UID;
  // The panel ended the building state and raised the level before the event.
  const int levelBefore = moduleData.CurrentLevel - 1;
  GameEvents::OnStartWaiting.Invoke();
  std::optional<std::string> failure;
  std::string step = "Zizeriz module speed up upgrade";
  std::string reportText;
  try {
    if (!slot) throw std::runtime_error("no room slot " + uid);
    CheckMaxCapacityChanged(*slot);
    auto call = Service()->ZizerizModuleSpeedUpUpgrade(*slot, costHC);
    const ZizerizProgressDataResponse reply = co_await call;
    if (!self) {
      GameEvents::OnEndWaiting.Invoke();
      co_return;
    }
    if (reply.success) {
      ApplyPaidUpgrade(reply, *slot, uid);
    } else {
      // The refusal is logged under its own step text, which is why step is a string here and not
      // a constant as in the other handlers.
      step = "Zizeriz Speed up upgrade";
      failure = reply.error;
      reportText = step + ". Error: " + reply.error;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure && self) {
    if (slot) RestoreLevel(*slot, levelBefore);
    ReportFailure(step, ExceptionType::ZIZERIZ_MODULE_SPEED_UP_UPGRADE, *failure, reportText);
  }
  GameEvents::OnEndWaiting.Invoke();
}

engine::Task<void> ZizerizManager::ZizerizModuleRegularUpgradeCompleted(ZizerizModuleData& moduleData) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const char* step = "Zizeriz regular upgrade completed";
  const std::shared_ptr<ZizerizModuleData> slot = SharedSlot(moduleData);
  const std::string uid = moduleData.UID;
  // The canvas raised the level and cleared the building fields before the event.
  const int levelBefore = moduleData.CurrentLevel - 1;
  std::optional<std::string> failure;
  std::string reportText;
  try {
    if (!slot) throw std::runtime_error("no room slot " + uid);
    CheckMaxCapacityChanged(*slot);
    // Shown before the server answers, unlike the paid upgrades, where ApplyPaidUpgrade shows it
    // after the reply. This handler also runs without the waiting indicator.
    GameEvents::OnShowZizerizModuleUpgradeVFX.Invoke(uid);
    auto call = Service()->ZizerizModuleRegularUpgradeCompleted(*slot);
    const ZizerizUpgradeModuleCompletedResponse reply = co_await call;
    if (!self) co_return;
    if (reply.success) {
      // Forgotten after acceptance and not before, because RestoreLevel needs the entry to judge a
      // refused completion.
      _runningBuilds.erase(uid);
      ApplyMissionsAndStory(reply);
      ApplyUnlocksAndWorkshops(reply);
      ApplyUpgradeTail(reply, *slot);
    } else {
      failure = reply.error;
      reportText = std::string(step) + ". Error: " + reply.error;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure && self) {
    if (slot) RestoreLevel(*slot, levelBefore);
    ReportFailure(step, ExceptionType::ZIZERIZ_MODULE_UPGRADE_COMPLETED, *failure, reportText);
  }
}

// Answers for the first slot in list order that fits, in milliseconds, and writes its kind's name.
// With none it returns 0 and an empty name; a build past its end gives a negative number.
int64_t ZizerizManager::RemainingTime(bool upgrading, std::string& moduleName) const {
  moduleName.clear();
  const int64_t now = ServerNow();
  for (const auto& slot : _zizerizModulesData) {
    // Level 0 means a room being built for the first time, any higher level an upgrade. The
    // comparison with upgrading skips slots of the other sort.
    if (!slot || !slot->IsBuilding || (slot->CurrentLevel > 0) != upgrading) continue;
    if (const auto kind = GetZizerizModuleSettingsDataByUID(slot->SettingsDataUID)) moduleName = kind->DisplayName;
    // The duration is in seconds and widened before the multiplication. Start 1,000,000, duration
    // 30 and now 1,010,000 give 20,000 ms.
    return slot->TimestampStartBuilding + static_cast<int64_t>(slot->TimeBuildingDuration) * 1000 - now;
  }
  return 0;
}

int64_t ZizerizManager::GetZizerizModuleBuildingRemainingTime(std::string& moduleName) const {
  return RemainingTime(false, moduleName);
}

int64_t ZizerizManager::GetZizerizModuleUpgradingRemainingTime(std::string& moduleName) const {
  return RemainingTime(true, moduleName);
}

// ---------------------------------------------------------------- collection

engine::Task<void> ZizerizManager::ZizerizModuleRecollection(std::string moduleUID, Resources resource, float amount) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  const char* step = "Zizeriz module recollection";
  try {
    // Whole units are credited and sent: an amount of 12.8 is collected as 12.
    const int whole = FloorToInt(amount);
    const std::string type = ResourceText(resource);
    ZizerizModuleData* slot = GetZizerizModuleDataByUID(moduleUID);
    if (!slot) throw std::runtime_error("no room slot " + moduleUID);
    const int currentProduction = FloorToInt(slot->CurrentProductionAmount);
    PlayerData* player = PlayerData::Instance();
    if (!player) throw std::runtime_error("no player data");
    // The credit is given before the server answers, so the player sees it at once. The totals in
    // the reply then replace the local ones.
    if (type == "MONEY") {
      player->ClientSoftCurrencyChanged(whole, true);
    } else if (type == "FOOD") {
      player->ClientFoodChanged(whole, true);
    } else if (type == "GUNPOWDER") {
      player->ClientGunpowderChanged(whole, true);
    }
    // Numbers the collections in the order they were sent, since several may be under way and
    // their replies can arrive in another order.
    const uint64_t sequence = ++_collectionsSent;
    const std::shared_ptr<IBackendService> service = Service();
    auto call = service->ZizerizModuleProductionRecollection(moduleUID, whole, currentProduction, type);
    const ZizerizProductionRecollectionResponse reply = co_await call;
    if (!self) co_return;
    if (!reply.success) {
      ReportFailure(step, ExceptionType::ZIZERIZ_MODULE_COLLECT_PRODUCTION, reply.error);
      co_return;
    }
    // Looked up again: the slot objects live with the scene, not with this call.
    ZizerizModuleData* collected = GetZizerizModuleDataByUID(moduleUID);
    PlayerData* owner = PlayerData::Instance();
    // Example: collections 5 and 6 are sent and the reply to 6 arrives first. When 5 arrives, 5 <
    // 6, so its totals are ignored, and the production stamp takes the later of the two times so
    // that it never moves back.
    if (sequence < _lastCollectionApplied) {
      // A later collection's reply was applied already: its totals are newer.
      if (collected) collected->TimestampLastProduction = std::max(collected->TimestampLastProduction, reply.now);
      co_return;
    }
    _lastCollectionApplied = sequence;
    ApplyMissions(reply.updatePlayerMissions, reply.playerMissionsData);
    if (collected) collected->TimestampLastProduction = reply.now;
    if (!owner) co_return;
    // A currency the local credit already predicted correctly raises no event here. The value is
    // stored before its event, since listeners read it from the player.
    if (owner->Money != reply.sc) {
      owner->Money = reply.sc;
      GameEvents::OnSoftCurrencyHasChanged.Invoke();
    }
    // Food and gunpowder are floats on the player and cast from the reply, so a fractional local
    // stock is replaced by the server's figure.
    if (owner->Food != static_cast<float>(reply.food)) {
      owner->Food = static_cast<float>(reply.food);
      GameEvents::OnFoodHasChanged.Invoke();
    }
    if (owner->Gunpowder != static_cast<float>(reply.gunpowder)) {
      owner->Gunpowder = static_cast<float>(reply.gunpowder);
      GameEvents::OnGunpowderHasChanged.Invoke();
    }
    if (owner->HardCurrency != reply.hc) {
      owner->HardCurrency = reply.hc;
      GameEvents::OnHardCurrencyHasChanged.Invoke();
    }
  } catch (const std::exception& e) {
    // The manager may have gone while the call was failing, so it is tested here as well.
    if (self) ReportFailure(step, ExceptionType::ZIZERIZ_MODULE_COLLECT_PRODUCTION, e.what());
  }
}

// ---------------------------------------------------------------- capacity reached

bool ZizerizManager::CapacityNoticeDue(CapacityNotice& notice, float amount, float capacity) {
  // Decides whether reaching the capacity is to be sent, once per reaching. At capacity 1,000 an
  // amount of 1,000 sends, 1,200 does not, 900 arms it again. A capacity of zero or less counts as
  // not set; without that test an empty stock would already count as full.
  if (capacity <= 0 || amount < capacity) {
    notice.sent = false;  // below the capacity again: the next reaching sends
    return false;
  }
  // A changed capacity is news even if the amount never fell below it: full at 1,000 and then full
  // at 1,500 sends twice.
  if (notice.sent && notice.capacity == capacity) return false;
  notice.sent = true;
  notice.capacity = capacity;
  return true;
}

engine::Task<void> ZizerizManager::CheckSoftCurrency() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) co_return;
  // The notice is marked as sent before the call, so further currency events during the wait do
  // not send it again.
  if (!CapacityNoticeDue(_softCurrencyNotice, static_cast<float>(player->Money), player->MaxMoneyCapacity)) co_return;
  try {
    auto call = Service()->ReachMaxSoftCurrency(FloorToInt(player->MaxMoneyCapacity));
    co_await call;
  } catch (const std::exception&) {
    // Nothing to change and nothing to report.
  }
}

engine::Task<void> ZizerizManager::CheckFood() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) co_return;
  // Uses its own notice record, so full food does not silence the message for money or gunpowder.
  if (!CapacityNoticeDue(_foodNotice, player->Food, player->MaxFoodCapacity)) co_return;
  try {
    auto call = Service()->ReachMaxFood(FloorToInt(player->MaxFoodCapacity));
    co_await call;
  } catch (const std::exception&) {
  }
}

engine::Task<void> ZizerizManager::CheckGunpowder() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) co_return;
  // Runs on every gunpowder event, so the usual result is this early return without a call.
  if (!CapacityNoticeDue(_gunpowderNotice, player->Gunpowder, player->MaxGunpowderCapacity)) co_return;
  try {
    auto call = Service()->ReachMaxGunpowder(FloorToInt(player->MaxGunpowderCapacity));
    co_await call;
  } catch (const std::exception&) {
  }
}

// ---------------------------------------------------------------- dweller moves

engine::Task<void> ZizerizManager::DwellerMovedBetweenModules(std::string dwellerUID, std::string previousModuleUID,
                                                              std::string newModuleUID) {
  const engine::Ref<ZizerizManager> self = refAs<ZizerizManager>();
  try {
    // May stay null when the scene shows no character with this uid. The move is still recorded
    // and sent; just the training start is left out.
    std::shared_ptr<UnitInfoData> dweller;
    if (const DwellersManager* dwellers = DwellersManager::Instance()) {
      for (const CharacterBase* character : dwellers->Characters) {
        if (!character || !character->_unitInfoData) continue;
        if (character->_unitInfoData->GetDwellerData().uid == dwellerUID) {
          dweller = character->_unitInfoData;
          break;
        }
      }
    }
    ZizerizModuleData* from = GetZizerizModuleDataByUID(previousModuleUID);
    ZizerizModuleData* to = GetZizerizModuleDataByUID(newModuleUID);
    // The target must exist, but the origin may be missing, as for a dweller who comes from no
    // room.
    if (!to) throw std::runtime_error("no room slot " + newModuleUID);
    if (from) {
      auto& inside = from->DwellersInside;
      // Removal tolerates an absent entry and the insertion below skips a present one, so handling
      // the same move twice leaves the dweller listed once.
      if (auto it = std::find(inside.begin(), inside.end(), dwellerUID); it != inside.end()) inside.erase(it);
    }
    if (std::find(to->DwellersInside.begin(), to->DwellersInside.end(), dwellerUID) == to->DwellersInside.end()) {
      to->DwellersInside.push_back(dwellerUID);
    }
    // Copied before the training call, because to is a bare pointer that must not be used after a
    // wait.
    const std::string toUID = to->UID;
    const std::string toSettingsUID = to->SettingsDataUID;
    if (to->Type() == Types::TRAINING && dweller) {
      const int maxLevel = to->GetCurrentLevelData().maxTrainingLevel;
      const int trainingLevel = dweller->GetDwellerData().trainingLevel;
      engine::Log::Info(Format("<color=green>Move dweller: {0}, fighter level: {1}, to the Gym - max training level: "
                               "{2}</color>",
                               {dwellerUID, std::to_string(trainingLevel), std::to_string(maxLevel)}));
      // A dweller already at the room's maximum does not train: with a maximum of 5, level 4
      // starts a training and level 5 does not.
      if (trainingLevel < maxLevel) {
        PlayerData* player = PlayerData::Instance();
        if (!player) throw std::runtime_error("no player data");
        auto start = player->StartDwellerTrainingByMovement(*dweller);
        co_await start;
        if (!self) co_return;
        // The owned record is fetched separately from the character's data, so the training state
        // is copied over to keep both in step.
        if (const DwellersManager* dwellers = DwellersManager::Instance()) {
          if (const auto record = dwellers->GetDwellerDataByUID(dwellerUID)) {
            record->IsTraining = true;
            record->TimestampStartTraining = dweller->TimestampStartTraining;
            record->TrainingDuration = dweller->TrainingDuration;
          }
        }
      }
    }
    engine::Log::Info(Format("<color=yellow><b>DwellerMovedBetweenModules</b> - Dweller: {0}, from: {1}, to: {2}</color>",
                             {dwellerUID, previousModuleUID, newModuleUID}));
    // Sent after the training has been started, since the wait above comes first.
    auto call = Service()->UpdateDwellerModuleAsync(dwellerUID, toUID, toSettingsUID);
    const PlayerDwellersDataResponse reply = co_await call;
    if (!self) co_return;
    if (!reply.success) co_return;
    ApplyMissions(reply.updatePlayerMissions, reply.playerMissionsData);
    // A resource track the move began locally takes the server's start and duration.
    const DwellersManager* roster = DwellersManager::Instance();
    const std::shared_ptr<UnitInfoData> moved = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
    if (moved) {
      const DwellerData record =
          DwellersTrainingAccountManager::GetDwellerDataFromResponse(dwellerUID, reply.playerDwellersData.dwellers);
      // A record whose uid differs is not this dweller's, so the managers are not given it.
      if (record.uid == dwellerUID) {
        // The code does not pick a manager by room; those that exist receive the same record.
        if (auto* m = DwellersTrainingAccountManager::Instance()) m->ApplyMoveReply(*moved, record);
        if (auto* m = DwellersTrainingFoodManager::Instance()) m->ApplyMoveReply(*moved, record);
        if (auto* m = DwellersTrainingGunpowderManager::Instance()) m->ApplyMoveReply(*moved, record);
      }
    }
  } catch (const std::exception& e) {
    if (self) {
      ReportFailure("Dweller moved between modules", ExceptionType::ZIZERIZ_MODULE_UPDATE_DWELLERS_INSIDE, e.what(),
                    std::string("Error when moving dwellers between modules. Error: ") + e.what());
    }
  }
}

// ---------------------------------------------------------------- faces offered for building

void ZizerizManager::EnableAllZizerizFaces(bool enableAllFaces) {
  _amountZizerizModulesAvailable = enableAllFaces ? ALL_FACES_AMOUNT : 8;
}

bool ZizerizManager::ThereIsSpaceForBuilding() {
  const PlayerData* player = PlayerData::Instance();
  // Asking the question also changes state: once the tutorial is over, the wider limit stays set
  // for later calls.
  if (player && !player->FTUEInProgress()) _amountZizerizModulesAvailable = ALL_FACES_AMOUNT;
  // A negative limit is raised to 0 before the cast, because -1 as size_t would be huge and lift
  // the limit entirely. The list size bounds it on the other side.
  const size_t count = std::min(_zizerizModulesData.size(), static_cast<size_t>(std::max(0, _amountZizerizModulesAvailable)));
  for (size_t i = 0; i < count; ++i) {
    if (_zizerizModulesData[i] && _zizerizModulesData[i]->SettingsDataUID.empty()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- look-ups

std::shared_ptr<ZizerizModuleSettingData> ZizerizManager::GetZizerizModuleSettingsDataByUID(
    const std::string& zizerizModuleSettingsUID) const {
  for (const auto& setting : _zizerizModuleSettingsData) {
    if (setting && setting->UID == zizerizModuleSettingsUID) return setting;
  }
  return nullptr;
}

// The rooms hold the same slot objects as the slot list, in the same order; the slot list is
// walked so the records answer before the scene's rooms are set up.
void ZizerizManager::RebuildSlotIndex() const {
  _slotIndex.clear();
  for (size_t i = 0; i < _zizerizModulesData.size(); ++i) {
    if (const auto& slot = _zizerizModulesData[i]) _slotIndex.emplace(slot->UID, i);  // the first of a uid wins
  }
  // The address and the length are a cheap mark of the list the index was made from. They reveal a
  // regrown or resized list, but not a slot exchanged in place, which FindSlotIndex checks for
  // itself.
  _slotIndexOf = _zizerizModulesData.data();
  _slotIndexSize = _zizerizModulesData.size();
  // Across managers too: a hint from a shelter gone names no list of this one.
  static uint64_t versions = 0;
  // A new number makes all hints given out earlier stale.
  _slotIndexVersion = ++versions;
}

int ZizerizManager::FindSlotIndex(const std::string& moduleUID) const {
  // Three steps: rebuild if the list has changed its storage or length, try the index and verify
  // the hit, then scan. A uid no slot has pays for the full scan and gives -1.
  if (_slotIndexOf != _zizerizModulesData.data() || _slotIndexSize != _zizerizModulesData.size()) RebuildSlotIndex();
  if (const auto it = _slotIndex.find(moduleUID); it != _slotIndex.end()) {
    const auto& slot = _zizerizModulesData[it->second];
    // The index may be out of date, so the hit counts when the slot at that place still carries
    // the uid.
    if (slot && slot->UID == moduleUID) return static_cast<int>(it->second);
  }
  // A slot replaced or renamed in place since the index was made.
  for (size_t i = 0; i < _zizerizModulesData.size(); ++i) {
    const auto& module = _zizerizModulesData[i];
    if (module && module->UID == moduleUID) {
      RebuildSlotIndex();
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The pointer is owned by the slot list. Callers that wait look the slot up again instead of
// keeping it.
ZizerizModuleData* ZizerizManager::GetZizerizModuleDataByUID(const std::string& moduleUID) const {
  const int at = FindSlotIndex(moduleUID);
  return at < 0 ? nullptr : _zizerizModulesData[static_cast<size_t>(at)].get();
}

ZizerizModuleData* ZizerizManager::GetZizerizModuleDataByUID(const std::string& moduleUID, RoomSlotHint& hint) const {
  // The hint saves the hash look-up for callers that ask for the same room repeatedly. It is
  // trusted when the list is unchanged, the version matches and the slot still has the uid;
  // otherwise it is renewed.
  const bool listKept = _slotIndexOf == _zizerizModulesData.data() && _slotIndexSize == _zizerizModulesData.size();
  if (listKept && hint.list == _slotIndexVersion && hint.index >= 0 &&
      static_cast<size_t>(hint.index) < _zizerizModulesData.size()) {
    const auto& slot = _zizerizModulesData[static_cast<size_t>(hint.index)];
    if (slot && slot->UID == moduleUID) return slot.get();
  }
  const int at = FindSlotIndex(moduleUID);
  // The version is read after FindSlotIndex, which may have rebuilt the index. A room not found
  // stores -1, which fails the range test next time and leads to a fresh search.
  hint = {at, _slotIndexVersion};
  return at < 0 ? nullptr : _zizerizModulesData[static_cast<size_t>(at)].get();
}

ZizerizModule* ZizerizManager::GetZizerizModuleByUID(const std::string& moduleUID) const {
  for (ZizerizModule* room : _zizerizModules) {
    if (room && room->Data() && room->Data()->UID == moduleUID) return room;
  }
  return nullptr;
}

ZizerizModule* ZizerizManager::GetZizerizModuleBySettingsUID(const std::string& uid) const {
  for (ZizerizModule* room : _zizerizModules) {
    if (room && room->Data() && room->Data()->SettingsDataUID == uid) return room;
  }
  return nullptr;
}

ZizerizModuleData* ZizerizManager::GetZizerizModuleDataByType(Types type) const {
  for (const auto& module : _zizerizModulesData) {
    if (module && module->Type() == type) return module.get();
  }
  return nullptr;
}

ZizerizModuleData* ZizerizManager::GetSupportModuleBasedOnResource(Resources resource) const {
  // The first matching slot is returned, while SetCapacities lets the last one decide; with one
  // storage room per resource both mean the same slot.
  for (const auto& module : _zizerizModulesData) {
    if (module && module->Type() == Types::SUPPORT && module->Resource() == resource) return module.get();
  }
  return nullptr;
}

int ZizerizManager::GetZizerizModuleIndex(const std::string& moduleUID) const {
  for (size_t i = 0; i < _zizerizModulesData.size(); ++i) {
    if (_zizerizModulesData[i] && _zizerizModulesData[i]->UID == moduleUID) return static_cast<int>(i);
  }
  return -1;
}

bool ZizerizManager::ModuleExist(const std::string& settingsUID) const {
  for (const auto& module : _zizerizModulesData) {
    if (module && module->SettingsDataUID == settingsUID) return true;
  }
  return false;
}

bool ZizerizManager::ExistZizerizModuleRequired(const ZizerizModuleSettingData& settingsData, int levelRequired) const {
  for (const auto& module : _zizerizModulesData) {
    // Kinds are compared by uid, so settingsData may be another object than the slot's. A room
    // still at level 0 does not meet a requirement of level 1.
    if (module && module->SettingsData() && module->SettingsData()->UID == settingsData.UID &&
        module->CurrentLevel >= levelRequired) {
      return true;
    }
  }
  return false;
}

ZizerizModuleData* ZizerizManager::GetEmptyModuleByFace(int currentFace) const {
  for (const auto& module : _zizerizModulesData) {
    if (module && module->Column == currentFace && module->Type() == Types::NONE) return module.get();
  }
  return nullptr;
}

int ZizerizManager::GetZizerizFaceWithEmptySlot() const {
  for (const auto& module : _zizerizModulesData) {
    // Returns the column of the first slot without a kind, or -1 when the shelter is full.
    if (module && !module->SettingsData()) return module->Column;
  }
  return -1;
}

int ZizerizManager::GetCurrentlyBuildingModuleCount() const {
  int count = 0;
  for (const auto& module : _zizerizModulesData) {
    if (module && module->IsBuilding) ++count;
  }
  return count;
}

bool ZizerizManager::ExistAnotherModuleOnBuildingProgress() const { return GetCurrentlyBuildingModuleCount() > 0; }

// -1 tells a shelter without a command center from one whose center is at level 0.
int ZizerizManager::GetCommandCenterLevel() const { return _commandCenterData ? _commandCenterData->CurrentLevel : -1; }

int ZizerizManager::GetZizerizExp() const {
  int exp = 0;
  for (const auto& module : _zizerizModulesData) {
    if (!module) continue;
    const auto kind = GetZizerizModuleSettingsDataByUID(module->SettingsDataUID);
    if (!kind) continue;
    // No fall-back to the last row: a level past the table adds nothing.
    const int index = module->CurrentLevel - 1;
    if (index >= 0 && index < static_cast<int>(kind->Levels.size())) exp += kind->Levels[static_cast<size_t>(index)].xp;
  }
  return exp;
}

bool ZizerizManager::CheckCapacityForResource(int /*amountToAdd*/, Resources resource) const {
  // Kinds of resource without a stored stock have no capacity to ask about and are answered with
  // false.
  if (resource != Resources::FOOD && resource != Resources::MONEY && resource != Resources::GUNPOWDER) return false;
  const PlayerData* player = PlayerData::Instance();
  // True while the current stock is below its limit; without a player the answer is false.
  return player && !player->IsResourceLimitReached(resource, 0);
}

}  // namespace burrow
