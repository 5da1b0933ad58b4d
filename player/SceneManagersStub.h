/*
 * Answers the calls of a game scene with neutral results: the start-up steps return at once, and
 * the lookups give NONE, zero, null or nullopt. The items feature is the exception, reported as
 * available, so code behind that check still runs. The shared state is the public roster, which a
 * test fills directly and the code under test reads through Dwellers().
 */
#pragma once

// Test support: the game scene's managers with nothing in them. A test's scene derives from
// it and overrides what its road reaches.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "player/GameSceneManagers.h"

namespace burrow::testing {

class SceneManagersStub : public GameSceneManagers {
 public:
  void BuildTutorialSteps() override {}
  FTUEStep TutorialStepByIndex(int) override { return FTUEStep::NONE; }
  FTUEStep TutorialLastStepSaved() override { return FTUEStep::NONE; }
  FTUEStep TutorialLastStep() override { return FTUEStep::NONE; }
  bool TutorialOverpassStep(FTUEStep, FTUEStep) override { return false; }
  void LoadDialogsState() override {}
  void LoadTravelDistances(const titledata::GameData&) override {}
  bool ItemsFeatureAvailable() override { return true; }
  void InitItems() override {}
  void InitCharactersVisualConfiguration() override {}
  void InitGlobalLocations() override {}
  void CleanPlayerDwellersData() override {}
  void InitDwellers() override {}
  void InitTrainingManagers() override {}
  void LoadPlayerCharacters() override {}
  void LoadPlayerCharactersEquippedItems() override {}
  // The result is set before the task is handed out, so a start-up that awaits it goes straight
  // on; without SetResult it would wait for good.
  engine::Task<void> InitShelter() override {
    engine::TaskCompletionSource<void> done;
    done.SetResult();
    return done.task();
  }
  int ShelterExperience() override { return 0; }
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string&) override { return nullptr; }
  void LoadCharactersActions() override {}
  std::optional<std::string> SelectedGlobalLocationUID() override { return std::nullopt; }
  void InitInventory() override {}
  void InitMoodDwellers() override {}
  void InitAirDrop() override {}
  void InitMissions() override {}
  void InitStory() override {}
  void InitFragments() override {}
  void InitSquadTeamUnits() override {}
  void InitSmartPacks() override {}
  void InitPVP() override {}
  void InitPVPTutorial() override {}
  // Hands out the list itself, not a copy: units added to it later are seen through a reference
  // taken earlier.
  const std::vector<std::shared_ptr<UnitInfoData>>& Dwellers() override { return roster; }

  std::vector<std::shared_ptr<UnitInfoData>> roster;
};

}  // namespace burrow::testing
