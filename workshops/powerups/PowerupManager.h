#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "workshops/powerups/PowerupCrafting.h"
#include "workshops/powerups/PowerupController.h"
#include "workshops/powerups/PowerupCraftingController.h"

namespace burrow {

class IBackendService;
struct ZizerizModuleData;

// What the storage starts from: the profile's lists and the slots the server grants.
struct PowerupStorageData {
  std::vector<PlayerPowerupData> StoredPowerups;
  std::vector<PlayerPowerupData> EquippedPowerups;
  int UnlockedEquipSlots = 0;
};

// The player's stored power-ups (ready and in production) and the loadout, the local truth of
// the screens and the battle between server replies.
class PowerupStorage : public std::enable_shared_from_this<PowerupStorage> {
 public:
  using Callback = std::function<void()>;

  PowerupStorage(std::shared_ptr<IBackendService> backendService, PowerupController* powerupController,
                 const PowerupStorageData& data, int storageLimit, std::vector<int> equipSlotsPerLevel);
  PowerupStorage(const PowerupStorage&) = delete;
  PowerupStorage& operator=(const PowerupStorage&) = delete;

  int MaxStorageCapacity() const { return _maxStorageCapacity; }
  int MaxEquipCapacity() const { return _maxEquipCapacity; }
  void UpdateMaxEquipCapacity(int amount) { _maxEquipCapacity = amount; }

  std::vector<PlayerPowerupData> GetStoredPowerupsData() const { return storedPowerups; }
  std::vector<PlayerPowerupData> GetEquippedPowerupsData() const { return equippedPowerups; }
  // Records in production count too.
  int GetStorageCurrentCapacity() const { return static_cast<int>(storedPowerups.size()); }
  int GetEquipedPowerupsCurrentCapacity() const { return static_cast<int>(equippedPowerups.size()); }
  int GetPlayerTotalPowerups() const { return GetStorageCurrentCapacity() + GetEquipedPowerupsCurrentCapacity(); }
  bool HasAvailableStorageSpace() const { return GetStorageCurrentCapacity() < _maxStorageCapacity; }
  bool HasAvailableEquippedSpace() const { return GetEquipedPowerupsCurrentCapacity() < _maxEquipCapacity; }

  // Local moves; the screen saves them with UpdateLoadoutOnServer. False (and a warning) when full.
  bool Store(const PlayerPowerupData& powerup);
  void Equip(const PlayerPowerupData& powerup);
  // Without limit tests.
  void Swap(const PlayerPowerupData& stored, const PlayerPowerupData& equiped);

  // Both lists and the granted slots from a reply's record; the storage limit stays.
  void ForceUpdatePowerupDataFromServer(const PlayerPowerupsData& data);
  // The loadout slots and the kinds of a supplies workshop level, then their events.
  void SuppliesWorkshopUpgraded(int currentLevel);
  // Saves both lists behind the spinner; `callback` runs only once the server took them.
  void UpdateLoadoutOnServer(Callback callback);

  // Spends the first matching loadout entry that no spend is waiting on. The entry leaves the
  // loadout and `onSuccessCallback` runs once the server booked it. False when none matches.
  bool SpendPowerup(Powerup::PowerupType type, Callback onSuccessCallback);
  bool SpendPowerup(const std::string& id, Callback onSuccessCallback);
  bool SpendPowerup(const PlayerPowerupData& powerup, Callback onSuccessCallback);

 private:
  void StorePowerup(const PlayerPowerupData& powerup);
  void EquipPowerup(const PlayerPowerupData& powerup);
  void RemoveEquippedPowerup(const PlayerPowerupData& powerup);
  std::optional<PlayerPowerupData> GetEquippedPowerupData(const std::function<bool(const PlayerPowerupData&)>& matches) const;
  std::optional<PlayerPowerupData> GetEquippedPowerupData(Powerup::PowerupType type) const;
  std::optional<PlayerPowerupData> GetEquippedPowerupData(const std::string& id) const;
  std::optional<PlayerPowerupData> GetEquippedPowerupData(const PlayerPowerupData& powerup) const;
  bool SpendEquippedPowerup(const std::optional<PlayerPowerupData>& powerup, Callback onSuccessCallback);
  static engine::Task<void> PowerupUpdateLoadout(std::weak_ptr<PowerupStorage> self,
                                                 std::shared_ptr<IBackendService> service,
                                                 std::vector<PlayerPowerupData> equipped,
                                                 std::vector<PlayerPowerupData> stored, Callback callback);
  static engine::Task<void> SpendOnServer(std::weak_ptr<PowerupStorage> self, std::shared_ptr<IBackendService> service,
                                          PlayerPowerupData powerup, Callback onSuccessCallback);

  int _maxStorageCapacity = 0;
  int _maxEquipCapacity = 0;
  std::vector<PlayerPowerupData> storedPowerups;
  std::vector<PlayerPowerupData> equippedPowerups;
  // Entries sent to be spent whose reply has not come: a second use must take another one.
  std::vector<PlayerPowerupData> pendingSpends;
  std::shared_ptr<IBackendService> _backendService;
  PowerupController* _powerupController = nullptr;
  std::vector<int> _unlockEquipSlotsProgression;
};

// The single entry of the power-up model: built when the game is initialised, it answers the
// screens, the tutorial and the battle, and raises the events they follow.
class PowerupManager : public Singleton<PowerupManager>, public IPowerupLoadout {
 public:
  using Callback = std::function<void()>;

  static inline engine::Event<> OnPowerupManagerInitialized;
  // Every handler has run before the caller of the reply that replaced the record goes on.
  static inline engine::Event<PlayerPowerupsData> OnPlayerPowerupsUpdated;
  static inline engine::Event<PowerupCrafting> OnCraftStart;  // never raised
  static inline engine::Event<PowerupCrafting> OnCraftingUpdated;
  static inline engine::Event<PowerupCrafting> OnCraftComplete;
  static inline engine::Event<int> OnMaxEquipSlotsUpdated;
  static inline engine::Event<> OnUnlockedPowerupsUpdated;

  bool IsInit() const { return _isInitialized; }
  bool IsPowerupsManagerInitialized() const { return _isInitialized; }

  // Catalogue look-ups; null (or nothing) before initialisation.
  const PowerupDefinition* GetPowerup(const std::string& id) const;
  const PowerupDefinition* GetPowerup(Powerup::PowerupType type, int level) const;
  int GetPlayerPowerupLevel(Powerup::PowerupType type) const;
  const PowerupDefinition* GetPlayerPowerup_IncluedLocked(Powerup::PowerupType type, bool& isUnlocked) const;
  std::vector<Powerup::PowerupType> GetUnlockedPowerupTypes() const;
  static std::string GetPowerupName(Powerup::PowerupType type) { return PowerupController::GetPowerupName(type); }
  static std::array<Powerup::PowerupType, 9> PowerupTypes() { return PowerupController::PowerupTypes(); }

  std::vector<PlayerPowerupData> GetStoredPowerupsData() const;
  std::vector<PlayerPowerupData> GetEquippedPowerupsData() const;
  // The definition each stored record names; records no definition names are passed over.
  std::vector<const PowerupDefinition*> GetStoredPowerups() const;
  // One per loadout entry in loadout order: the entry's kind at the player's level now; an
  // empty record for a locked kind, none for an entry no definition names.
  std::vector<Powerup> GetEquippedPowerups() const override;
  bool StorePowerup(const PlayerPowerupData& powerup);
  void EquipPowerup(const PlayerPowerupData& powerup);
  void SwapPowerup(const PlayerPowerupData& stored, const PlayerPowerupData& equiped);
  void UpdateLoadoutOnServer(Callback callback);

  int GetStorageMaxCapacity() const;
  int GetEquipedPowerupsMaxCapacity() const;
  int GetStorageCurrentCapacity() const;
  int GetEquipedPowerupsCurrentCapacity() const;
  bool HasAvailableStorageSpace() const;
  bool HasAvailableEquippedSpace() const;

  bool SpendPowerup(Powerup::PowerupType type, std::function<void()> onSuccessCallback = {}) override;
  bool SpendPowerup(const std::string& id, Callback onSuccessCallback = {});
  bool SpendPowerup(const PlayerPowerupData& powerup, Callback onSuccessCallback = {});
  static void PowerupUsedAnalytics(const std::string& powerupId);

  // The production queue's operations; nothing happens before initialisation.
  void CraftPowerup(const std::string& powerupID, Callback onSuccess, Callback onError);
  void CraftTutorialPowerup(Callback onSuccess, Callback onError);
  void CancelPowerup(const PlayerPowerupData& powerup, Callback onSuccess);
  void SpeedUpCraftingPowerups(int hcCost, Callback onSuccessCallback);
  void SpeedUpCraftingTutorialPowerups(Callback onSuccess, Callback onError);
  void PowerupTutorialFinished(Callback onSuccess = {}, Callback onError = {});
  // Head first.
  std::vector<PowerupCrafting> GetQueuedPowerups() const;
  // The power-up being produced, or null.
  const PowerupCrafting* GetCurrentCraftingPowerup() const;
  void OnEnqueuedPowerupUpdated(PowerupCrafting crafting) { OnCraftingUpdated.Invoke(std::move(crafting)); }
  void OnEnqueuedPowerupCompleted(PowerupCrafting crafting) { OnCraftComplete.Invoke(std::move(crafting)); }

  // Research: each completes later; the lab follows OnPlayerPowerupsUpdated.
  void UpgradePowerup(const std::string& powerupID);
  void UpgradePowerupFinished();
  void SpeedupUpgrade(const std::string& powerupId, int hcCost);

  // The supplies workshop was built or upgraded; other rooms change nothing.
  void OnSuppliesWorkshopChanged(ZizerizModuleData& module);

 protected:
  // The battle's buttons use this manager's loadout while it lives.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Initialize();
  std::shared_ptr<IBackendService> Service();
  engine::Task<void> StartUpgradePowerup(std::string powerupID);
  engine::Task<void> FinishUpgradePowerup();
  engine::Task<void> SpeedupUpgradeAsync(std::string powerupId, int hcCost);
  // The kind of the reply's definition reaches that definition's level.
  void RaiseResearchedLevel(const std::string& id);

  std::unique_ptr<PowerupCraftingController> _craftingController;
  std::unique_ptr<PowerupController> _powerupController;
  std::shared_ptr<PowerupStorage> _storageController;
  std::shared_ptr<IBackendService> _backendService;
  bool _isInitialized = false;
};

}  // namespace burrow
