#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Task.h"

namespace burrow {

class CharacterBase;
class ZizerizModule;
struct RepairWorkshopData;
struct PlayerPowerupsData;
struct ZizerizProgressDataResponse;

// The shelter model: the room kinds, the 32 scene rooms and their slot records. It makes
// every server call of the shelter and applies the replies, and answers the look-ups of
// rooms, slots and kinds that the whole game uses.
class ZizerizManager : public Singleton<ZizerizManager> {
 public:
  using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

  // Raised when the start has finished.
  static inline engine::Event<> OnZizerizModulesInitialized;

  // ---- set by the scene
  // The room kinds, in title-data order (the start-up fills their numbers by position).
  std::vector<std::shared_ptr<ZizerizModuleSettingData>> _zizerizModuleSettingsData;
  // The scene rooms, one per slot, and their slot records (the same objects the rooms hold),
  // in the shelter's slot order.
  std::vector<ZizerizModule*> _zizerizModules;
  std::vector<std::shared_ptr<ZizerizModuleData>> _zizerizModulesData;

  // The server clock (ms) of the start-up's catch-up; the sign-in profile's when empty.
  std::function<int64_t()> _serverClock;

  static constexpr int ALL_FACES_AMOUNT = 32;
  static constexpr const char* kCommandCenterUID = "zizeriz_module_command_center";

  const std::vector<std::shared_ptr<ZizerizModuleSettingData>>& ZizerizModuleSettingsData() const {
    return _zizerizModuleSettingsData;
  }
  const std::vector<ZizerizModule*>& ZizerizModules() const { return _zizerizModules; }
  const std::vector<std::shared_ptr<ZizerizModuleData>>& ZizerizModulesData() const { return _zizerizModulesData; }

  // ---- start-up and catch-up
  // Kinds from the title data, slots from the profile, rooms set up with the offline
  // catch-up, capacities, the over-cap check. Runs up to its first server wait.
  engine::Task<void> Init();
  // On the return from the background, with the server time (ms).
  engine::Task<void> LoadZizerizModulesFromBackground(int64_t nowPlayfab);
  // True when the slot's construction or upgrade has finished and was completed now.
  bool CheckBuildingStatus(ZizerizModuleData& data, int64_t nowPlayfab);
  // Some market building slot of the profile holds more buildings than its cap.
  static bool HasModuleOverCap();
  // Puts a dweller's character into the first scene room at once; nothing without a shelter
  // or rooms. The roster's rescued dwellers enter the shelter through this.
  static void MoveIntoFirstRoom(const std::string& dwellerUID, CharacterBase* character);
  // Fills the kinds from the title data; fills one slot from the profile.
  void LoadZizerizModuleSettings();
  void LoadZizerizModuleDataFromServer(ZizerizModuleData& data);

  // ---- handlers (asynchronous; nobody awaits them)
  engine::Task<void> ZizerizModuleRecollection(std::string moduleUID, Resources resource, float amount);
  engine::Task<void> CheckSoftCurrency();
  engine::Task<void> CheckFood();
  engine::Task<void> CheckGunpowder();
  engine::Task<void> DwellerMovedBetweenModules(std::string dwellerUID, std::string previousModuleUID,
                                                std::string newModuleUID);
  void EnableAllZizerizFaces(bool enableAllFaces);
  // Build, timed upgrade, instant upgrade, speed-up and completion of a timed upgrade: the
  // screens have changed the slot (one of the shelter's) before; one server call each. A
  // refused or failed call puts the slot back as the server still holds it, and is reported.
  engine::Task<void> ZizerizModuleStartBuilding(ZizerizModuleData& zizerizModuleData);
  engine::Task<void> ZizerizModuleRegularUpgrade(ZizerizModuleData& moduleData, int costSC);
  engine::Task<void> ZizerizModuleInstantUpgrade(ZizerizModuleData& moduleData, int costHC);
  engine::Task<void> ZizerizModuleSpeedUpUpgrade(ZizerizModuleData& moduleData, int costHC);
  engine::Task<void> ZizerizModuleRegularUpgradeCompleted(ZizerizModuleData& moduleData);

  // ---- reminders: ms until the first new room under construction (or the first room being
  // upgraded) is finished, with its kind's name; 0 when none.
  int64_t GetZizerizModuleBuildingRemainingTime(std::string& moduleName) const;
  int64_t GetZizerizModuleUpgradingRemainingTime(std::string& moduleName) const;

  // Turns to the slot's face when another is in view, moves the camera to the slot, selects
  // it, then calls `callback`; waits of real time between the steps.
  static engine::Task<void> FocusModule(std::shared_ptr<ZizerizModuleData> slot, std::function<void()> callback);

  // ---- look-ups; none, -1, 0 or false when nothing matches
  std::shared_ptr<ZizerizModuleSettingData> GetZizerizModuleSettingsDataByUID(
      const std::string& zizerizModuleSettingsUID) const;
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& moduleUID) const;
  // The same answer; `hint` is tried first and left at the slot found, so that a caller
  // asking every frame for the same uid finds it without a search.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& moduleUID, RoomSlotHint& hint) const;
  ZizerizModule* GetZizerizModuleByUID(const std::string& moduleUID) const;
  ZizerizModule* GetZizerizModuleBySettingsUID(const std::string& uid) const;
  ZizerizModuleData* GetZizerizModuleDataByType(Types type) const;
  ZizerizModuleData* GetSupportModuleBasedOnResource(Resources resource) const;
  int GetZizerizModuleIndex(const std::string& moduleUID) const;
  // Whether some slot holds the kind uid given.
  bool ModuleExist(const std::string& settingsUID) const;
  bool ExistZizerizModuleRequired(const ZizerizModuleSettingData& settingsData, int levelRequired) const;
  ZizerizModuleData* GetEmptyModuleByFace(int currentFace) const;
  int GetZizerizFaceWithEmptySlot() const;
  bool ThereIsSpaceForBuilding();
  int GetCurrentlyBuildingModuleCount() const;
  bool ExistAnotherModuleOnBuildingProgress() const;
  int GetCommandCenterLevel() const;
  // The shelter experience: the xp of every built room's current row.
  int GetZizerizExp() const;
  // FOOD, MONEY, GUNPOWDER: the player's amount is within its capacity.
  bool CheckCapacityForResource(int amountToAdd, Resources resource) const;
  // The slots offered for building (8 during the tutorial, all 32 after it).
  int AmountZizerizModulesAvailable() const { return _amountZizerizModulesAvailable; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Where each slot uid stands in the slots list, for the lookups of every frame. Rebuilt
  // when the list moves or changes size; a hit is checked against the list itself.
  void RebuildSlotIndex() const;
  // The place of the uid in the slots list; -1 when none.
  int FindSlotIndex(const std::string& moduleUID) const;
  mutable std::unordered_map<std::string, size_t> _slotIndex;
  mutable const void* _slotIndexOf = nullptr;
  mutable size_t _slotIndexSize = 0;
  mutable uint64_t _slotIndexVersion = 0;  // moves on with each rebuild; hints name it

  // False when loading failed (reported); the start ends there.
  engine::Task<bool> LoadZizerizModulesData();
  engine::Task<void> SetupZizerizModules();
  void SetCapacities();
  void CheckModulesOverCap();
  engine::Task<void> RemoveModulesOverCap();
  // The seconds of production since the slot's last collection, from the server time.
  static float SecondsSinceLastProduction(const ZizerizModuleData& data, int64_t now);
  // "markUpgradeZizerizModulesAsCompleted" for the slots completed at load, and its reply.
  // The offer triggers run only at the start.
  engine::Task<void> MarkModulesAsCompleted(std::vector<std::shared_ptr<ZizerizModuleData>> completed,
                                            bool checkOffers);
  void ApplyCompletionReply(const ZizerizProgressDataResponse& reply, const ZizerizModuleData& first,
                            bool checkOffers);

  // ---- reply parts the build and upgrade operations share
  void CheckMaxCapacityChanged(const ZizerizModuleData& moduleData);
  void UpgradeCompleted(const ZizerizModuleData& data) { CheckMaxCapacityChanged(data); }
  void UpdateRepairWorkshopData(const RepairWorkshopData& repairWorkshopData);
  void UpdatePlayerPowerupsData(const PlayerPowerupsData& playerPowerupsData);
  void CheckModuleUpgradeOffersTriggers(const std::string& tModuleID, int tModuleLevel);
  template <class Reply>
  void ApplyMissionsAndStory(const Reply& reply);
  template <class Reply>
  void ApplyUnlocksAndWorkshops(const Reply& reply);
  // Player level and offer triggers of an accepted upgrade.
  template <class Reply>
  void ApplyUpgradeTail(const Reply& reply, const ZizerizModuleData& slot);
  // An accepted upgrade paid in hard currency (instant or sped up): everything the reply says.
  void ApplyPaidUpgrade(const ZizerizProgressDataResponse& reply, const ZizerizModuleData& slot, const std::string& uid);

  // ---- putting a slot back after a refused operation
  // The building state the server last confirmed for a slot whose construction or upgrade
  // runs, with the level it runs from.
  struct RunningBuild {
    int level = 0;
    int64_t start = 0;  // server ms
    int duration = 0;   // s
  };
  void RememberRunningBuild(const ZizerizModuleData& data);
  // The slot back at `level`, with its running construction or upgrade from that level when
  // the server had one; one whose time has run out stays done at its new level. Capacity
  // and scene room follow.
  void RestoreLevel(ZizerizModuleData& data, int level);
  void RestoreRoom(const ZizerizModuleData& data);
  std::shared_ptr<ZizerizModuleData> SharedSlot(const ZizerizModuleData& data) const;
  int64_t ServerNow() const;
  int64_t RemainingTime(bool upgrading, std::string& moduleName) const;

  // The capacity-reached notice of one resource: sent once per reaching the capacity.
  struct CapacityNotice {
    bool sent = false;
    float capacity = 0;  // the capacity the notice was sent for
  };
  // True when the notice is due now; re-armed when the amount is below the capacity.
  static bool CapacityNoticeDue(CapacityNotice& notice, float amount, float capacity);

  // Event entries: the handlers run on their own, nobody awaits them.
  void OnZizerizModuleRecollection(std::string moduleUID, Resources resource, float amount);
  void OnSoftCurrencyHasChanged();
  void OnFoodHasChanged();
  void OnGunpowderHasChanged();
  void OnDwellerMoved(std::string dwellerUID, std::string previousModuleUID, std::string newModuleUID);
  void OnStartBuilding(ZizerizModuleData& data);
  void OnRegularUpgrade(ZizerizModuleData& data, int cost);
  void OnInstantUpgrade(ZizerizModuleData& data, int cost);
  void OnSpeedUpUpgrade(ZizerizModuleData& data, int cost);
  void OnRegularUpgradeCompleted(ZizerizModuleData& data);
  void Subscribe(bool add);

  std::shared_ptr<ZizerizModuleData> _commandCenterData;
  int _initialFoodCapacity = 0;
  int _initialSoftCurrencyCapacity = 0;
  int _initialGunpowderCapacity = 0;
  int _amountZizerizModulesAvailable = 8;

  CapacityNotice _softCurrencyNotice;
  CapacityNotice _foodNotice;
  CapacityNotice _gunpowderNotice;
  // Collections in the order they were sent; only a reply newer than the last applied one
  // sets the totals.
  uint64_t _collectionsSent = 0;
  uint64_t _lastCollectionApplied = 0;
  std::map<std::string, RunningBuild> _runningBuilds;  // by slot uid
  // The pop-up's confirm action, one object for every opening.
  std::function<void()> _repairOverCapAction;
};

}  // namespace burrow
