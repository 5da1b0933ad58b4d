#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace burrow {

struct DwellerData;

// One resource training track (account, food or gunpowder): the dwellers of its rooms, their
// countdowns and restarts, and the track's server calls. The three managers share this one
// implementation; each is driven by its track's description (the .cpp), and each class keeps
// its own events.
template <class Self>
class DwellersResourceTrainingManager : public Singleton<Self> {
 public:
  void Init();
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Editor values no operation reads; the collect effect is the fighter manager's.
  std::string _vfxLevelUp;
  engine::Vector3 _vfxOffset{};
  const std::string& VFXLevelUp() const { return _vfxLevelUp; }
  engine::Vector3 VFXOffset() const { return _vfxOffset; }
  // When set, every restart is logged.
  bool _canDebug = false;
  // Seconds between a collection (or speed-up) reply and the next start.
  float TimeToRestartTraining = 5;

  static inline engine::Event<UnitInfoData&> OnStartTraining;
  // Taken off the list.
  static inline engine::Event<UnitInfoData&> OnStopTraining;
  static inline engine::Event<UnitInfoData&> OnCancelTraining;
  // The server has recorded the finish.
  static inline engine::Event<UnitInfoData&> OnCompleteTraining;
  // (dweller, the ceiling of the seconds left).
  static inline engine::Event<UnitInfoData&, int> OnResumeTraining;
  static inline engine::Event<UnitInfoData&> OnResumeTrainingCompleted;
  // A speed-up of the dweller's training, before its server call.
  static inline engine::Event<UnitInfoData&> OnSpeedUpTraining;
  // A collection, before its server call.
  static inline engine::Event<UnitInfoData&> OnCompleteTrainingWasCollected;

  // Asks the server for the next training; its reply gives the start and the duration.
  engine::Task<> StartDwellerTraining(std::shared_ptr<UnitInfoData> dweller);
  // Lists the dweller when absent; always raises OnStartTraining.
  void StartTraining(UnitInfoData& dweller);
  void DwellerMovedBetweenModules(std::string dwellerUID, std::string previousModuleUID, std::string newModuleUID);
  void LoadUnitsTrainingProgressFromBackground(int64_t serverMs);
  // Tells the server the training is over; OnCompleteTraining once it has answered.
  engine::Task<> CompleteTraining(std::shared_ptr<UnitInfoData> dweller);
  engine::Task<> SpeedUpTraining(std::shared_ptr<UnitInfoData> dweller);
  engine::Task<> CancelTraining(std::shared_ptr<UnitInfoData> dweller);
  // The training is over and waits for its collection.
  void MarkTrainingAsCompleted(UnitInfoData& dweller);
  // A running training goes on with `secondsLeft`.
  void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft);
  // The dweller's room cannot be found, or its level is at the room's cap.
  bool IsAtMaxLevel(const UnitInfoData& dweller) const;
  // The hard-currency price of finishing the remaining time now.
  int GetTrainingCost(const UnitInfoData& dweller) const;
  // The first record of that uid, else an all-empty one.
  static DwellerData GetDwellerDataFromResponse(const std::string& dwellerUID, const std::vector<DwellerData>& records);
  // The next row's duration becomes the running time; that duration.
  int PrepareDwellerTraining(UnitInfoData& dweller);
  // One level more, at least 2.
  void IncreaseLevel(UnitInfoData& dweller);
  bool Exist(const std::string& uid) const;
  void RemoveFromList(const UnitInfoData& dweller);
  // The move's reply carries the server's start and duration of a track begun by the move.
  void ApplyMoveReply(UnitInfoData& dweller, const DwellerData& record);

  const std::vector<std::shared_ptr<UnitInfoData>>& CurrentDwellersTraining() const { return _currentDwellersTraining; }

 protected:
  engine::Task<> Collect(std::shared_ptr<UnitInfoData> dweller);

 private:
  void Countdown(float dt);
  void CheckForRemovingUnits();
  void CheckRestartTraining(float dt);
  bool InTrackRoom(const UnitInfoData& dweller) const;
  void Append(UnitInfoData& dweller);

  std::vector<std::shared_ptr<UnitInfoData>> _currentDwellersTraining;
  bool _wasInitialized = false;
  int _freeRemainingTime = 0;
  int _unitTime = 0;
  int _costPerUnitTime = 0;
};

class DwellersTrainingAccountManager : public DwellersResourceTrainingManager<DwellersTrainingAccountManager> {
 public:
  static constexpr const char* _accountOfficeID = "zizeriz_module_account_office";
  engine::Task<> CollectAccountTrainingCompleted(std::shared_ptr<UnitInfoData> dweller) { return Collect(std::move(dweller)); }
  bool IsAtMaxAccountLevel(const UnitInfoData& dweller) const { return IsAtMaxLevel(dweller); }
  void IncreaseAccountLevel(UnitInfoData& dweller) { IncreaseLevel(dweller); }
};
class DwellersTrainingFoodManager : public DwellersResourceTrainingManager<DwellersTrainingFoodManager> {
 public:
  static constexpr const char* _kitchenID = "zizeriz_module_kitchen";
  engine::Task<> CollectFoodTrainingCompleted(std::shared_ptr<UnitInfoData> dweller) { return Collect(std::move(dweller)); }
  bool IsAtMaxFoodLevel(const UnitInfoData& dweller) const { return IsAtMaxLevel(dweller); }
  void IncreaseFoodLevel(UnitInfoData& dweller) { IncreaseLevel(dweller); }
};
class DwellersTrainingGunpowderManager : public DwellersResourceTrainingManager<DwellersTrainingGunpowderManager> {
 public:
  static constexpr const char* _armourerID = "zizeriz_module_armourer_academy";
  engine::Task<> CollectGunpowderTrainingCompleted(std::shared_ptr<UnitInfoData> dweller) {
    return Collect(std::move(dweller));
  }
  bool IsAtMaxGunpowderLevel(const UnitInfoData& dweller) const { return IsAtMaxLevel(dweller); }
  void IncreaseGunpowderLevel(UnitInfoData& dweller) { IncreaseLevel(dweller); }
};

}  // namespace burrow
