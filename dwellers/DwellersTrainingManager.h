#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace burrow {

// The fighter trainings of the gym dwellers: counts each down per frame, completes it, takes
// off the list those that left the gym or reached its cap, starts the next one after a pause
// and sells the rest of a running one for hard currency. The character starts and collects a
// training; the player data tells the server.
class DwellersTrainingManager : public Singleton<DwellersTrainingManager> {
 public:
  // A dweller newly on the list / taken off it.
  static inline engine::Event<UnitInfoData&> OnStartTrainingDweller;
  static inline engine::Event<UnitInfoData&> OnStopTrainingDweller;
  // A dweller's pause after a collection ran out; its character starts the next training.
  static inline engine::Event<UnitInfoData&> OnRestartTraining;

  // Seconds between a collection (or speed-up) and the next training's start; set in the scene.
  float TimeToRestartTraining = 5;
  // The level-up effect a character shows on a collection (a template path) and its place
  // under the character; set in the scene.
  std::string _vfxLevelUp;
  engine::Vector3 _vfxOffset{};
  const std::string& VFXLevelUp() const { return _vfxLevelUp; }
  engine::Vector3 VFXOffset() const { return _vfxOffset; }

  // Takes the speed-up prices of the game data and starts with an empty list.
  void Init();
  bool WasInitialized() const { return _wasInitialized; }

  // The training runs for its whole duration; the dweller joins the list unless it is on it.
  void StartTraining(UnitInfoData& dweller);
  // The dweller trains for the next fighter row's duration; that row.
  DwellerTrainingSettingsData::TrainingSetting PrepareDwellerTraining(UnitInfoData& dweller);
  // A running training goes on with `secondsLeft`.
  void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft);
  // The training is over and waits for its collection (not for a dweller at its gym's cap).
  void MarkTrainingAsCompleted(UnitInfoData& dweller);
  void CollectTrainingCompleted(UnitInfoData& dweller);
  // The level a collection reaches before the server answers: one more, at least 2.
  static void IncreaseTrainingLevel(UnitInfoData& dweller);

  // Whether the dweller's room caps its fighter level; a room that cannot be found caps.
  static bool IsAtMaxGymTrainingLevel(const UnitInfoData& dweller);
  // Hard currency to finish the running training now.
  int GetTrainingCost(const UnitInfoData& dweller) const;
  // Finishes and collects the running training for its price; the level and the hard
  // currency are the server's once it answers.
  engine::Task<> SpeedUpTraining(UnitInfoData& dweller);

  bool Exist(const std::string& uid) const;
  void RemoveFromList(const UnitInfoData& dweller);
  // The dwellers counted down, in the order they joined.
  const std::vector<std::shared_ptr<UnitInfoData>>& CurrentDwellersTraining() const { return _currentDwellersTraining; }

 protected:
  void Update() override;

 private:
  void Append(UnitInfoData& dweller);
  void CountDown(float seconds);
  void CheckForRemovingUnits();
  void CheckRestartTraining(float seconds);

  std::vector<std::shared_ptr<UnitInfoData>> _currentDwellersTraining;
  // Dwellers whose pause ran out and whose restart was raised; raised again only after a new
  // pause, since a dweller at the top row never starts and would be told every frame.
  std::vector<std::string> _restartRaised;
  bool _wasInitialized = false;
  int _freeRemainingTime = 0;
  int _unitTime = 0;
  int _costPerUnitTime = 0;
};

}  // namespace burrow
