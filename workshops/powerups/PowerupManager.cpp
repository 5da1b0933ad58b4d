/*
 * Runs the player's power-ups on the client: the stored and equipped lists, the production queue,
 * spending in battle and research in the lab. The manager builds three controllers once the game
 * is initialised and forwards its calls to them; before that, calls answer with null, zero, false
 * or an empty list. Storage changes its lists locally at once, and the loadout is sent separately.
 * Successful loadout and research replies are written to the static player profile and broadcast,
 * and the storage and the queue take their data over from that broadcast. Requests are coroutines
 * that may outlive the scene, so they hold weak references and check them after waiting.
 */
#include "workshops/powerups/PowerupManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "battle/BattleManager.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

namespace {
using Type = Powerup::PowerupType;
using Exception = ErrorManager::GameException;
using ExceptionType = ErrorManager::GameExceptionType;

// Two records are the same when both id and end time match. Two power-ups of one kind finished at
// different times are therefore distinct, while fully equal ones are interchangeable.
bool Same(const PlayerPowerupData& a, const PlayerPowerupData& b) {
  return a.id == b.id && a.readyTimestamp == b.readyTimestamp;
}

// Takes out the first entry equal to `entry`; false when there is none.
bool EraseFirst(std::vector<PlayerPowerupData>& list, const PlayerPowerupData& entry) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const PlayerPowerupData& e) { return Same(e, entry); });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// The prefix goes to the log only; listeners of the exception event get the bare message with its
// type.
void Report(const std::string& prefix, ExceptionType type, const std::string& message) {
  engine::Log::Error(prefix + message);
  GameEvents::OnThrowException.Invoke(Exception{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, message});
}

// Null when there is no player. The request coroutines turn that into a reported error instead of
// crashing.
std::shared_ptr<IBackendService> PlayersService() {
  PlayerData* player = PlayerData::Instance();
  return player ? player->BackendService() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- storage

PowerupStorage::PowerupStorage(std::shared_ptr<IBackendService> backendService, PowerupController* powerupController,
                               const PowerupStorageData& data, int storageLimit, std::vector<int> equipSlotsPerLevel)
    : _maxStorageCapacity(storageLimit),
      _maxEquipCapacity(data.UnlockedEquipSlots),
      storedPowerups(data.StoredPowerups),
      equippedPowerups(data.EquippedPowerups),
      _backendService(std::move(backendService)),
      _powerupController(powerupController),
      _unlockEquipSlotsProgression(std::move(equipSlotsPerLevel)) {}

// Appends without looking at the capacity. Store checks first; Swap doesn't need to.
void PowerupStorage::StorePowerup(const PlayerPowerupData& powerup) { storedPowerups.push_back(powerup); }

void PowerupStorage::EquipPowerup(const PlayerPowerupData& powerup) { equippedPowerups.push_back(powerup); }

// Removes a single equal record and quietly does nothing when there is none.
void PowerupStorage::RemoveEquippedPowerup(const PlayerPowerupData& powerup) { EraseFirst(equippedPowerups, powerup); }

// Moves a record from the loadout to the storage, locally only; UpdateLoadoutOnServer sends the
// result. False means the storage was full and neither list changed.
bool PowerupStorage::Store(const PlayerPowerupData& powerup) {
  if (!HasAvailableStorageSpace()) {
    engine::Log::Warning("[Powerup Storage]: Not enough space to store.");
    return false;
  }
  StorePowerup(powerup);
  RemoveEquippedPowerup(powerup);
  return true;
}

// The reverse move. It returns nothing, so a caller that must know whether it worked asks
// HasAvailableEquippedSpace beforehand.
void PowerupStorage::Equip(const PlayerPowerupData& powerup) {
  if (!HasAvailableEquippedSpace()) {
    engine::Log::Warning("[Powerup Storage]: Not enough space to equip.");
    return;
  }
  EquipPowerup(powerup);
  EraseFirst(storedPowerups, powerup);
}

// Skips the capacity checks because an exchange leaves both counts as they were. With a full
// loadout of 3 it goes to 2 and back to 3, so the move works even when both lists are full, where
// Store and Equip would refuse. Each record must be in the list its parameter names.
void PowerupStorage::Swap(const PlayerPowerupData& stored, const PlayerPowerupData& equiped) {
  StorePowerup(equiped);
  RemoveEquippedPowerup(equiped);
  EquipPowerup(stored);
  EraseFirst(storedPowerups, stored);
}

// Replaces both lists outright, so local moves that the incoming data doesn't contain are lost.
// Waiting spends are kept and go on hiding their entries in the new list. The storage limit isn't
// part of this update.
void PowerupStorage::ForceUpdatePowerupDataFromServer(const PlayerPowerupsData& data) {
  storedPowerups = data.powerupStorage;
  equippedPowerups = data.powerupEquipped;
  _maxEquipCapacity = data.unlockedEquipSlots;
}

void PowerupStorage::SuppliesWorkshopUpgraded(int currentLevel) {
  const std::vector<int>& slots = _unlockEquipSlotsProgression;
  // The level is an index held within the table. With slots {1, 2, 3}, level 1 gives 2, level 7
  // gives the last value 3 and a negative level gives 1. An empty table is handled apart, as
  // clamping to an upper bound of -1 would be undefined.
  _maxEquipCapacity = slots.empty() ? 0 : slots[std::clamp(currentLevel, 0, static_cast<int>(slots.size()) - 1)];
  if (_powerupController) _powerupController->UpdatePlayerUnlockProgression(currentLevel);
  // Raised after both the slot count and the unlocks have changed, so a listener that reads back
  // sees the new state.
  PowerupManager::OnMaxEquipSlotsUpdated.Invoke(_maxEquipCapacity);
  PowerupManager::OnUnlockedPowerupsUpdated.Invoke();
}

// Both lists are copied into the request, so moves made while it waits aren't part of it. The weak
// reference works only because the storage is owned by a shared_ptr.
void PowerupStorage::UpdateLoadoutOnServer(Callback callback) {
  PowerupUpdateLoadout(weak_from_this(), _backendService, equippedPowerups, storedPowerups, std::move(callback))
      .Forget();
}

// Takes everything by value and reaches the storage only through the weak reference, since the
// scene may close during the wait. On failure the error is reported, the callback doesn't run and
// the local lists stay as they are.
engine::Task<void> PowerupStorage::PowerupUpdateLoadout(std::weak_ptr<PowerupStorage> self,
                                                       std::shared_ptr<IBackendService> service,
                                                       std::vector<PlayerPowerupData> equipped,
                                                       std::vector<PlayerPowerupData> stored, Callback callback) {
  // Paired with OnEndWaiting after the catch, so the waiting state ends on success and on failure
  // alike.
  GameEvents::OnStartWaiting.Invoke();
  try {
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<PowerupUpdateLoadoutResponse> call = service->PowerupUpdateLoadout(std::move(equipped), std::move(stored));
    const PowerupUpdateLoadoutResponse reply = co_await call;
    if (!reply.success) throw std::runtime_error(reply.errorCode);
    // The profile is updated even when the storage has gone, because the next scene starts from
    // it.
    PlayerProfile::playerPowerupsData = reply.playerPowerupsData;
    // A live storage replaces its lists through this broadcast, so by the time the callback runs
    // they match the reply.
    PowerupManager::OnPlayerPowerupsUpdated.Invoke(PlayerProfile::playerPowerupsData);
    if (const std::shared_ptr<PowerupStorage> storage = self.lock()) {
      storage->_maxEquipCapacity = reply.playerPowerupsData.unlockedEquipSlots;
    }
    // Still inside the try: a standard exception thrown by the callback is reported as a loadout
    // error and can't skip the end of the waiting.
    if (callback) callback();
  } catch (const std::exception& e) {
    Report("PowerupUpdateLoadout Error: ", ExceptionType::POWERUP_UPDATE_LOADOUT, e.what());
  }
  GameEvents::OnEndWaiting.Invoke();
}

std::optional<PlayerPowerupData> PowerupStorage::GetEquippedPowerupData(
    const std::function<bool(const PlayerPowerupData&)>& matches) const {
  // Each waiting spend hides one equal entry, so a second use of a kind finds the next one.
  std::vector<PlayerPowerupData> pending = pendingSpends;
  for (const PlayerPowerupData& entry : equippedPowerups) {
    // Erasing from the copy uses up one spend per hidden entry. With entries [A, A, B] and one
    // waiting A, the first A is skipped and the second is offered; with two waiting, A is no
    // longer found and the result is empty.
    if (EraseFirst(pending, entry)) continue;
    if (matches(entry)) return entry;
  }
  return std::nullopt;
}

// Records carry only an id, so the kind is looked up through the definitions. A record with an
// unknown id never matches, and without a controller nothing does.
std::optional<PlayerPowerupData> PowerupStorage::GetEquippedPowerupData(Type type) const {
  return GetEquippedPowerupData([this, type](const PlayerPowerupData& entry) {
    const PowerupDefinition* definition = _powerupController ? _powerupController->GetPowerup(entry.id) : nullptr;
    return definition && definition->type == type;
  });
}

// Matches whatever the end time, so among several records with this id the first free one in
// loadout order is taken.
std::optional<PlayerPowerupData> PowerupStorage::GetEquippedPowerupData(const std::string& id) const {
  return GetEquippedPowerupData([&id](const PlayerPowerupData& entry) { return entry.id == id; });
}

// Matches the exact record, id and end time, for a caller that has picked a particular one.
std::optional<PlayerPowerupData> PowerupStorage::GetEquippedPowerupData(const PlayerPowerupData& powerup) const {
  return GetEquippedPowerupData([&powerup](const PlayerPowerupData& entry) { return Same(entry, powerup); });
}

// The three forms differ only in how they find the entry. When no free entry matches they return
// false, nothing is sent and the callback never runs.
bool PowerupStorage::SpendPowerup(Type type, Callback onSuccessCallback) {
  return SpendEquippedPowerup(GetEquippedPowerupData(type), std::move(onSuccessCallback));
}

bool PowerupStorage::SpendPowerup(const std::string& id, Callback onSuccessCallback) {
  return SpendEquippedPowerup(GetEquippedPowerupData(id), std::move(onSuccessCallback));
}

bool PowerupStorage::SpendPowerup(const PlayerPowerupData& powerup, Callback onSuccessCallback) {
  return SpendEquippedPowerup(GetEquippedPowerupData(powerup), std::move(onSuccessCallback));
}

// True means the request was started, not that the server accepted it. Until the reply the entry
// stays in the equipped list, hidden from look-ups by the waiting spend.
bool PowerupStorage::SpendEquippedPowerup(const std::optional<PlayerPowerupData>& powerup, Callback onSuccessCallback) {
  if (!powerup) return false;
  // Tracked when the use is requested, so a spend that the server later refuses is counted too.
  PowerupManager::PowerupUsedAnalytics(powerup->id);
  // Must come before the request starts, because the request takes it out again when it ends.
  // Added afterwards, it could outlast a request that failed at once and hide the entry for good.
  pendingSpends.push_back(*powerup);
  SpendOnServer(weak_from_this(), _backendService, *powerup, std::move(onSuccessCallback)).Forget();
  return true;
}

// Sends one spend and settles it. The outcome is kept in locals, so that the waiting spend is
// released in one place for success and failure.
engine::Task<void> PowerupStorage::SpendOnServer(std::weak_ptr<PowerupStorage> self,
                                                std::shared_ptr<IBackendService> service, PlayerPowerupData powerup,
                                                Callback onSuccessCallback) {
  std::string failure;
  bool spent = false;
  try {
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<PowerupSpentResponse> call = service->PowerupSpent(powerup);
    const PowerupSpentResponse reply = co_await call;
    if (!reply.success) throw std::runtime_error(reply.errorCode);
    spent = true;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  const std::shared_ptr<PowerupStorage> storage = self.lock();
  // Done on either outcome. After a failure the entry is still in the equipped list and can be
  // used again.
  if (storage) EraseFirst(storage->pendingSpends, powerup);
  if (!spent) {
    Report("SpendEquippedPowerup Error: ", ExceptionType::POWERUP_SPENT, failure);
    co_return;
  }
  if (storage) {
    // Removed only now that the server has agreed. The profile then takes the storage's whole
    // equipped list, so the two agree without a broadcast.
    storage->RemoveEquippedPowerup(powerup);
    PlayerProfile::playerPowerupsData.powerupEquipped = storage->equippedPowerups;
  } else {
    // The scene that asked has gone: the profile is all that is left to keep it right.
    EraseFirst(PlayerProfile::playerPowerupsData.powerupEquipped, powerup);
  }
  // Runs even when the storage has gone, so the callback must not rely on it. It is outside the
  // try, so what it throws isn't reported as a failed spend.
  if (onSuccessCallback) onSuccessCallback();
}

// ---------------------------------------------------------------- manager

void PowerupManager::Awake() {
  // Makes this manager the loadout that others reach through the interface. OnDestroy clears it
  // again.
  IPowerupLoadout::Current = this;
  GameEvents::OnInitialized.Add(this, &PowerupManager::Initialize);
  GameEvents::OnZizerizModuleBuildingCompleted.Add(this, &PowerupManager::OnSuppliesWorkshopChanged);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, &PowerupManager::OnSuppliesWorkshopChanged);
  // These two events pass a number as well, which the handler has no use for; the lambda drops it.
  const auto withCost = [this](ZizerizModuleData& module, int) { OnSuppliesWorkshopChanged(module); };
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, withCost);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, withCost);
}

void PowerupManager::Start() { _backendService = PlayersService(); }

// Every subscription made in Awake and Initialize is undone here. Those events are static and
// would otherwise call into a destroyed object.
void PowerupManager::OnDestroy() {
  // Cleared only while it still points here, so a newer manager that has registered itself stays
  // in place.
  if (IPowerupLoadout::Current == this) IPowerupLoadout::Current = nullptr;
  GameEvents::OnInitialized.RemoveAll(this);
  GameEvents::OnZizerizModuleBuildingCompleted.RemoveAll(this);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.RemoveAll(this);
  GameEvents::OnZizerizModuleInstantUpgrade.RemoveAll(this);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.RemoveAll(this);
  // The controllers' handlers hold raw pointers, so they are removed while the controllers still
  // exist, and before the reset below.
  if (_storageController) OnPlayerPowerupsUpdated.RemoveAll(_storageController.get());
  if (_craftingController) OnPlayerPowerupsUpdated.RemoveAll(_craftingController.get());
  _craftingController.reset();  // its timer goes with it
}

// Fetches the service on first need and keeps it. A null result isn't final: the next call tries
// again.
std::shared_ptr<IBackendService> PowerupManager::Service() {
  // Initialised in the frame it was made in, before its start step.
  if (!_backendService) _backendService = PlayersService();
  return _backendService;
}

// Builds the controllers from the profile and the title data. It runs once; a repeated event
// returns early, so local lists aren't reset and handlers aren't added twice.
void PowerupManager::Initialize() {
  if (_isInitialized) return;
  const PlayerPowerupsData& profile = PlayerProfile::playerPowerupsData;
  // Made before the storage, which keeps a raw pointer to it for turning ids into kinds.
  _powerupController = std::make_unique<PowerupController>(Service(), TitleData::powerupData.powerups,
                                                           profile.powerupUnlocks,
                                                           TitleData::powerupData.unlockTypesPerLevel);
  _craftingController = std::make_unique<PowerupCraftingController>(Service(), profile.powerupStorage);
  PowerupStorageData data;
  data.StoredPowerups = profile.powerupStorage;
  data.EquippedPowerups = profile.powerupEquipped;
  data.UnlockedEquipSlots = profile.unlockedEquipSlots;
  // A shared_ptr rather than a unique_ptr, because the storage hands weak references to itself to
  // its requests.
  _storageController = std::make_shared<PowerupStorage>(Service(), _powerupController.get(), data,
                                                        TitleData::powerupData.storageLimit,
                                                        TitleData::powerupData.equipSlotsPerLevel);
  PowerupStorage* storage = _storageController.get();
  // Registered under the storage's own address, which is the key OnDestroy uses to remove it.
  OnPlayerPowerupsUpdated.Add(storage, [storage](PlayerPowerupsData d) { storage->ForceUpdatePowerupDataFromServer(d); });
  PowerupCraftingController* queue = _craftingController.get();
  OnPlayerPowerupsUpdated.Add(queue, [queue](PlayerPowerupsData d) { queue->ForceUpdatePowerupDataFromServer(d); });
  // Set before the event, so a workshop change caused by a listener is already handled.
  _isInitialized = true;
  OnPowerupManagerInitialized.Invoke();
}

// The events report any module, so others are filtered out here. A change before initialisation
// can be ignored, and has to be, as there is no storage yet to receive it.
void PowerupManager::OnSuppliesWorkshopChanged(ZizerizModuleData& module) {
  if (!_isInitialized || module.Type() != ZizerizModuleSettingData::ZizerizModuleTypes::SUPPLIES_WORKSHOP) return;
  _storageController->SuppliesWorkshopUpgraded(module.CurrentLevel);
}

// ---- the production queue

void PowerupManager::CraftPowerup(const std::string& powerupID, Callback onSuccess, Callback onError) {
  // Without a queue the call is dropped and neither callback runs. The other queue calls below
  // behave the same way.
  if (_craftingController) _craftingController->EnqueuePowerup(powerupID, std::move(onSuccess), std::move(onError));
}

void PowerupManager::CraftTutorialPowerup(Callback onSuccess, Callback onError) {
  if (_craftingController) _craftingController->EnqueueTutorialPowerup(std::move(onSuccess), std::move(onError));
}

void PowerupManager::CancelPowerup(const PlayerPowerupData& powerup, Callback onSuccess) {
  if (_craftingController) _craftingController->CancelPowerup(powerup, std::move(onSuccess));
}

void PowerupManager::SpeedUpCraftingPowerups(int hcCost, Callback onSuccessCallback) {
  if (_craftingController) _craftingController->SpeedUpCraftingPowerups(hcCost, std::move(onSuccessCallback));
}

void PowerupManager::SpeedUpCraftingTutorialPowerups(Callback onSuccess, Callback onError) {
  if (_craftingController) {
    _craftingController->SpeedUpCraftingTutorialPowerups(std::move(onSuccess), std::move(onError));
  }
}

void PowerupManager::PowerupTutorialFinished(Callback onSuccess, Callback onError) {
  if (_craftingController) _craftingController->TutorialFinished(std::move(onSuccess), std::move(onError));
}

std::vector<PowerupCrafting> PowerupManager::GetQueuedPowerups() const {
  return _craftingController ? _craftingController->GetEnqueuedPowerups() : std::vector<PowerupCrafting>{};
}

// Null when the queue doesn't exist yet, so callers must check before reading the entry.
const PowerupCrafting* PowerupManager::GetCurrentCraftingPowerup() const {
  return _craftingController ? _craftingController->GetCurrentCrafting() : nullptr;
}

// ---- look-ups

const PowerupDefinition* PowerupManager::GetPowerup(const std::string& id) const {
  return _powerupController ? _powerupController->GetPowerup(id) : nullptr;
}

const PowerupDefinition* PowerupManager::GetPowerup(Type type, int level) const {
  return _powerupController ? _powerupController->GetPowerup(type, level) : nullptr;
}

int PowerupManager::GetPlayerPowerupLevel(Type type) const {
  return _powerupController ? _powerupController->GetPlayerPowerupLevel(type) : 0;
}

// The flag is cleared first so that it has a defined value even when there is no controller to set
// it.
const PowerupDefinition* PowerupManager::GetPlayerPowerup_IncluedLocked(Type type, bool& isUnlocked) const {
  isUnlocked = false;
  return _powerupController ? _powerupController->GetPlayerPowerup_IncluedLocked(type, isUnlocked) : nullptr;
}

std::vector<Type> PowerupManager::GetUnlockedPowerupTypes() const {
  return _powerupController ? _powerupController->GetUnlockedPowerupsTypes() : std::vector<Type>{};
}

// ---- storage

std::vector<PlayerPowerupData> PowerupManager::GetStoredPowerupsData() const {
  return _storageController ? _storageController->GetStoredPowerupsData() : std::vector<PlayerPowerupData>{};
}

std::vector<PlayerPowerupData> PowerupManager::GetEquippedPowerupsData() const {
  return _storageController ? _storageController->GetEquippedPowerupsData() : std::vector<PlayerPowerupData>{};
}

// Records with an unknown id are left out, so the result can be shorter than GetStoredPowerupsData
// and positions in the two needn't correspond.
std::vector<const PowerupDefinition*> PowerupManager::GetStoredPowerups() const {
  std::vector<const PowerupDefinition*> out;
  for (const PlayerPowerupData& entry : GetStoredPowerupsData()) {
    if (const PowerupDefinition* definition = GetPowerup(entry.id)) out.push_back(definition);
  }
  return out;
}

std::vector<Powerup> PowerupManager::GetEquippedPowerups() const {
  std::vector<Powerup> out;
  if (!_powerupController) return out;
  for (const PlayerPowerupData& entry : GetEquippedPowerupsData()) {
    // A record no definition names is passed over rather than breaking the battle.
    if (!_powerupController->GetPowerup(entry.id)) continue;
    // Asks for the player's own version of the recorded power-up, where the check above only asked
    // whether the id is defined at all.
    const PowerupDefinition* current = _powerupController->GetPlayerPowerup(entry);
    // When the player has no version of it, an empty record takes its place, so the entry still
    // counts. The result holds copies, not pointers into the definitions.
    out.push_back(current ? Powerup(*current) : Powerup{});
  }
  return out;
}

// False both for a full storage and before initialisation; only the first case logs a warning.
bool PowerupManager::StorePowerup(const PlayerPowerupData& powerup) {
  return _storageController && _storageController->Store(powerup);
}

void PowerupManager::EquipPowerup(const PlayerPowerupData& powerup) {
  if (_storageController) _storageController->Equip(powerup);
}

void PowerupManager::SwapPowerup(const PlayerPowerupData& stored, const PlayerPowerupData& equiped) {
  if (_storageController) _storageController->Swap(stored, equiped);
}

// Sends the lists as they stand now. Before initialisation nothing is sent and the callback
// doesn't run.
void PowerupManager::UpdateLoadoutOnServer(Callback callback) {
  if (_storageController) _storageController->UpdateLoadoutOnServer(std::move(callback));
}

int PowerupManager::GetStorageMaxCapacity() const {
  return _storageController ? _storageController->MaxStorageCapacity() : 0;
}
int PowerupManager::GetEquipedPowerupsMaxCapacity() const {
  return _storageController ? _storageController->MaxEquipCapacity() : 0;
}
int PowerupManager::GetStorageCurrentCapacity() const {
  return _storageController ? _storageController->GetStorageCurrentCapacity() : 0;
}
int PowerupManager::GetEquipedPowerupsCurrentCapacity() const {
  return _storageController ? _storageController->GetEquipedPowerupsCurrentCapacity() : 0;
}
// Answers false before initialisation, in line with the capacities, which read 0 until then.
bool PowerupManager::HasAvailableStorageSpace() const {
  return _storageController && _storageController->HasAvailableStorageSpace();
}
bool PowerupManager::HasAvailableEquippedSpace() const {
  return _storageController && _storageController->HasAvailableEquippedSpace();
}

// ---- battle

bool PowerupManager::SpendPowerup(Type type, std::function<void()> onSuccessCallback) {
  return _storageController && _storageController->SpendPowerup(type, std::move(onSuccessCallback));
}

bool PowerupManager::SpendPowerup(const std::string& id, Callback onSuccessCallback) {
  return _storageController && _storageController->SpendPowerup(id, std::move(onSuccessCallback));
}

bool PowerupManager::SpendPowerup(const PlayerPowerupData& powerup, Callback onSuccessCallback) {
  return _storageController && _storageController->SpendPowerup(powerup, std::move(onSuccessCallback));
}

// Each source may be missing, and the event is still sent: absent locations become empty ids and
// absent powers 0.
void PowerupManager::PowerupUsedAnalytics(const std::string& powerupId) {
  PlayerData* player = PlayerData::Instance();
  GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
  const GlobalLocationData* location = managers ? managers->SelectedGlobalLocation() : nullptr;
  const PointLocationData* point = managers ? managers->CurrentLocalPoint() : nullptr;
  const BattleManager* battle = BattleManager::Instance();
  int enemiesPower = 0;
  if (point) {
    // Summed over all enemies of the current point, so powers of 120 and 80 are sent as 200.
    for (const auto& enemy : point->Enemies) enemiesPower += enemy.power;
  }
  MyAnalytics::TrackPowerupUsed(powerupId, std::to_string(engine::PlayerPrefs::GetInt(PlayerData::BattleIdKey, 0)),
                                location ? location->UID : "", point ? point->UID : "",
                                battle ? battle->GetExplorersPower() : 0, enemiesPower);
}

// ---- research

void PowerupManager::UpgradePowerup(const std::string& powerupID) { StartUpgradePowerup(powerupID).Forget(); }

// Starts the request and returns at once. The result arrives through the profile broadcast and
// errors through the exception event.
void PowerupManager::UpgradePowerupFinished() { FinishUpgradePowerup().Forget(); }

void PowerupManager::SpeedupUpgrade(const std::string& powerupId, int hcCost) {
  SpeedupUpgradeAsync(powerupId, hcCost).Forget();
}

// Takes the id by value because the coroutine outlives the caller's string. After the wait it
// touches only statics and the player, so it needs no reference to the manager.
engine::Task<void> PowerupManager::StartUpgradePowerup(std::string powerupID) {
  const std::shared_ptr<IBackendService> service = Service();
  GameEvents::OnStartWaiting.Invoke();
  try {
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<PowerupUpgradeResponse> call = service->PowerupUpgradeStartAsync(powerupID);
    const PowerupUpgradeResponse reply = co_await call;
    if (!reply.success) throw std::runtime_error(reply.errorCode);
    // The reply carries the new balance, so it is set rather than the cost subtracted. A missing
    // player doesn't stop the research from being recorded.
    if (PlayerData* player = PlayerData::Instance()) player->SetGunpowder(static_cast<float>(reply.gunpowder));
    // Only the research part of the profile is replaced, but the whole profile is broadcast, so
    // storage and queue reload their lists from it too.
    PlayerProfile::playerPowerupsData.powerupLabLevelup = reply.powerupLabLevelup;
    OnPlayerPowerupsUpdated.Invoke(PlayerProfile::playerPowerupsData);
  } catch (const std::exception& e) {
    Report("Start Upgrade Powerup exception. Error: ", ExceptionType::POWERUP_UPGRADE_START, e.what());
  }
  GameEvents::OnEndWaiting.Invoke();
}

// Collects a finished research. Unlike the start and the speed-up, it raises no waiting events, so
// it runs without holding up the interface.
engine::Task<void> PowerupManager::FinishUpgradePowerup() {
  // Taken before the wait. Afterwards the manager may have been destroyed, and only this reference
  // can tell.
  const engine::Ref<PowerupManager> self = refAs<PowerupManager>();
  const std::shared_ptr<IBackendService> service = Service();
  try {
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<PowerupUpgradeFinishedResponse> call = service->PowerupUpgradeFinishedAsync();
    const PowerupUpgradeFinishedResponse reply = co_await call;
    if (!reply.success) throw std::runtime_error(reply.errorCode);
    PowerupManager* manager = self.get();
    // Thrown to reach the catch below, which reports it like a failed request.
    if (!manager) throw std::runtime_error("the power-up manager is gone");
    manager->RaiseResearchedLevel(reply.id);
  } catch (const std::exception& e) {
    Report("Finish Upgrade Powerup exception. Error: ", ExceptionType::POWERUP_UPGRADE_FINISHED, e.what());
  }
}

engine::Task<void> PowerupManager::SpeedupUpgradeAsync(std::string powerupId, int hcCost) {
  const engine::Ref<PowerupManager> self = refAs<PowerupManager>();
  const std::shared_ptr<IBackendService> service = Service();
  GameEvents::OnStartWaiting.Invoke();
  try {
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<PowerupSpeedupUpgradeResponse> call = service->PowerupSpeedupUpgrade(powerupId, hcCost);
    const PowerupSpeedupUpgradeResponse reply = co_await call;
    if (!reply.success) throw std::runtime_error(reply.errorCode);
    // Set from the reply before the manager is checked, so the balance and its event are right
    // even when the manager has gone.
    if (PlayerData* player = PlayerData::Instance()) player->HardCurrency = reply.hc;
    GameEvents::OnHardCurrencyHasChanged.Invoke();
    PowerupManager* manager = self.get();
    if (!manager) throw std::runtime_error("the power-up manager is gone");
    manager->RaiseResearchedLevel(reply.id);
  } catch (const std::exception& e) {
    Report("PowerupSpeedupUpgrade Error: ", ExceptionType::POWERUP_UPGRADE_SPEEDUP, e.what());
  }
  // Reached on both paths, since the failures above are thrown as standard exceptions and caught.
  GameEvents::OnEndWaiting.Invoke();
}

// Applies a completed research to the profile and the definitions controller. It throws when the
// id can't be resolved, so callers run it inside their try; both checks come before any change, so
// a failure leaves the profile untouched.
void PowerupManager::RaiseResearchedLevel(const std::string& id) {
  if (!_powerupController) throw std::runtime_error("the power-up manager is not initialised");
  const PowerupDefinition* researched = _powerupController->GetPowerup(id);
  if (!researched) throw std::runtime_error("no power-up definition has the id " + id);
  PlayerPowerupsData& profile = PlayerProfile::playerPowerupsData;
  // The reply names the level reached: a repeated reply must not raise the kind again.
  for (PlayerPowerupUnlockData& unlock : profile.powerupUnlocks) {
    if (unlock.type != researched->type) continue;
    // Takes the higher of the two levels. At level 2 a reply naming level 3 gives 3; the same
    // reply again leaves 3, and a late one naming level 2 can't lower it.
    unlock.level = std::max(unlock.level, researched->level);
    break;
  }
  // The research is over, so the list of running research is emptied before the profile is passed
  // on.
  profile.powerupLabLevelup.clear();
  // The controller doesn't listen to the broadcast, so it is updated directly, and first, so that
  // listeners already find the new level.
  _powerupController->UpdatePlayerPowerups(profile.powerupUnlocks);
  OnPlayerPowerupsUpdated.Invoke(profile);
}

}  // namespace burrow
