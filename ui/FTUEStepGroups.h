#pragma once

#include <vector>

#include "backend/records/FTUEStep.h"

namespace burrow {

// The first-time tutorial's steps in their groups, each switched on or off by its flag, as
// the game scene sets them on the tutorial's manager.
struct FTUEStepGroups {
  bool _welcomeStepsEnabled = false;
  std::vector<FTUEStep> _welcomeSteps;
  bool _zizerizFirstContactStepsEnabled = false;
  std::vector<FTUEStep> _zizerizFirstContactSteps;
  bool _unitsMovementStepsEnabled = false;
  std::vector<FTUEStep> _unitsMovementBetweenModulesSteps;
  bool _unitsEquipmentStepsEnabled = false;
  std::vector<FTUEStep> _unitsEquipmentSteps;
  bool _firstTravelStepsEnabled = false;
  std::vector<FTUEStep> _firstTravelSteps;
  bool _firstBattleStepsEnabled = false;
  std::vector<FTUEStep> _firstBattleSteps;
  bool _secondBattleStepsEnabled = false;
  std::vector<FTUEStep> _secondBattleSteps;
  bool _secondTravelStepsEnabled = false;
  std::vector<FTUEStep> _secondTravelSteps;
  bool _backpackRecollectionStepsEnabled = false;
  std::vector<FTUEStep> _backpackRecollectionSteps;
  bool _zizerizManagermentAfterBattlesStepsEnabled = false;
  std::vector<FTUEStep> _zizerizManagementAfterBattlesSteps;
  bool _prepartionForTankStepsEnabled = false;
  std::vector<FTUEStep> _preparationForTanSteps;
  bool _tankEventStepsEnabled = false;
  std::vector<FTUEStep> _tankEventSteps;
  bool _backToZizerizForSuppliesStepsEnabled = false;
  std::vector<FTUEStep> _backToZizerizForSuppliesSteps;
  bool _backToEventStepsEnabled = false;
  std::vector<FTUEStep> _backToEventSteps;
  // Played apart from the tutorial's order: never part of the main list.
  bool _freeActionsStepsEnabled = false;
  std::vector<FTUEStep> _freeActionsSteps;

  // The main list: the enabled groups' steps from welcome to back to the event, in order.
  std::vector<FTUEStep> MainList() const;
};

}  // namespace burrow
