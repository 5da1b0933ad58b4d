/*
 * Declares the concrete side of the GameSceneManagers interface, through which player data code
 * reaches the scene's managers. The calls range from bulk start-up steps to single queries and
 * edits on items, dwellers, locations and the tutorial. The object keeps almost nothing itself:
 * its one data member is the dweller list behind Dwellers(), and other state is reached through
 * the managers. Results come back as values, optionals, references or plain pointers, so the
 * return type tells a caller whether it holds a copy of its own or a view of data kept elsewhere.
 */
#pragma once

#include "player/GameSceneManagers.h"

namespace burrow {

// The game scene's managers as the player data's start-up calls them: each looked up in the
// scene when called, so an optional one that is absent does nothing.
class GameSceneManagersImpl : public GameSceneManagers {
 public:
  // Each method overrides one of GameSceneManagers, so a signature changed here must be changed in
  // the base too; otherwise the override keyword makes the build fail.
  void BuildTutorialSteps() override;
  FTUEStep TutorialStepByIndex(int index) override;
  FTUEStep TutorialLastStepSaved() override;
  FTUEStep TutorialLastStep() override;
  bool TutorialOverpassStep(FTUEStep step, FTUEStep stepToCheck) override;
  void LoadDialogsState() override;
  void LoadTravelDistances(const titledata::GameData& gameData) override;
  bool ItemsFeatureAvailable() override;
  void InitItems() override;
  void InitCharactersVisualConfiguration() override;
  void InitGlobalLocations() override;
  void CleanPlayerDwellersData() override;
  void InitDwellers() override;
  void InitTrainingManagers() override;
  void LoadPlayerCharacters() override;
  void LoadPlayerCharactersEquippedItems() override;
  // The one call that returns a task: its return does not mean the work is finished, and a caller
  // that needs the shelter ready has to wait on the task.
  engine::Task<void> InitShelter() override;
  int ShelterExperience() override;
  // A plain pointer carries no ownership, unlike the shared_ptr lists below, so holding it does
  // not keep the module alive.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) override;
  void LoadCharactersActions() override;
  std::optional<std::string> SelectedGlobalLocationUID() override;
  void InitInventory() override;
  void InitMoodDwellers() override;
  void InitAirDrop() override;
  void InitMissions() override;
  void InitStory() override;
  void InitFragments() override;
  void InitSquadTeamUnits() override;
  void InitSmartPacks() override;
  void InitPVP() override;
  void InitPVPTutorial() override;
  // Hands out a reference, not a copy. The list behind it is a member of this object, so a caller
  // that keeps the reference sees whatever a later call puts there; copy the vector to keep a
  // stable list.
  const std::vector<std::shared_ptr<UnitInfoData>>& Dwellers() override;
  void MarkTrainingAsCompleted(UnitInfoData& dweller) override;
  void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft) override;
  void LoadZizerizModulesFromBackground(int64_t now) override;
  void UpdatePlayerMissions(const PlayerMissionsData& data) override;
  // Returned by value: edits touch only the caller's copy, and UpdatePlayerItemData is the call
  // that takes an edited item back.
  profile::PlayerItem GetPlayerItemByInstanceId(const std::string& instanceId) override;
  void UpdatePlayerItemData(const profile::PlayerItem& item, bool notify) override;
  void AddToPlayerItemsList(const profile::PlayerItem& item) override;
  void MarkAsStorage(const std::string& instanceId) override;
  std::vector<DwellerData> GetDwellersDataFromCarousel() override;
  void StartTraining(UnitInfoData& dweller) override;
  void CollectTrainingCompleted(UnitInfoData& dweller) override;
  float TimeToRestartTraining() override;
  // An empty optional is distinct from a defense of 0, so test it before reading the value.
  std::optional<float> GetClothDefense(const std::string& instanceId) override;
  GlobalLocationData* GetGlobalLocationDataByUID(const std::string& uid) override;
  void ShowMap() override;
  void HideMap() override;
  void ProcessStoryProgress(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints) override;
  void SetCurrentLocalPoint(PointLocationData& point) override;
  PointLocationData* CurrentLocalPoint() override;
  GlobalLocationData* SelectedGlobalLocation() override;
  GlobalLocationData* GetGlobalLocationOfPoint(const PointLocationData& point) override;
  PointLocationData* GetLocalPointDataBasedOnUID(const std::string& uid) override;
  std::vector<std::shared_ptr<UnitInfoData>> SquadUnits() override;
  void ChangeUnitsAtBattleState(bool inBattle) override;
  void ReviveAllAfterLosingBattle() override;
  std::optional<DwellerData> GetDwellerDataByUID(const std::string& uid) override;
  void NewUnitsFromBattleReward(const std::vector<DwellerData>& rescued) override;
  // The three non-const references are outputs for the caller. toDestroy has the type
  // RemoveBrokenItems takes, so its ids can be passed straight on.
  void UpdateDurabilityItemsOnBattle(std::vector<std::string>& toDestroy, std::vector<profile::PlayerItem>& worn,
                                     profile::Blueprints& gained) override;
  void RemoveBrokenItems(const std::vector<std::string>& instanceIds) override;
  std::optional<ItemData> GetItemDataByInstanceId(const std::string& instanceId) override;
  void NewItemsFromRewards(const std::vector<PlayerItemReward>& items) override;
  void ProcessFragments(int amount) override;
  void CheckFirstStarterPack() override;
  void FadeIn() override;

  FTUEStep TutorialStablePreviousStep(FTUEStep step, FTUEResumeViews& views) override;
  void TutorialSetCurrentStep(FTUEStep step) override;
  FTUEStep TutorialCurrentStep() override;
  int TutorialCurrentIndex() override;
  int TutorialLastStepIndex() override;
  void TutorialSaveCurrentStep() override;
  int TutorialLastImportantStepIndex() override;
  void TrackTutorialComplete() override;
  void TutorialResumeFromHere() override;
  void TutorialCancelProgress() override;
  ZizerizModuleData* ZizerizModuleDataAt(int index) override;
  void SelectZizerizModule(int index) override;
  void InstantMoveDweller(const std::string& dwellerUID, int toRoomIndex, int fromRoomIndex) override;
  bool ItemDataIsAtBackpack(const std::string& itemId) override;
  bool BackpackIsEmpty() override;
  void SelectGlobalLocation(const std::string& uid) override;
  bool ItemIsAtBackpack(const std::string& instanceId) override;
  bool SendItemFromStorageToBackpack(const std::string& instanceId) override;
  void EquippedFirstDweller() override;
  std::vector<profile::PlayerItem> PlayerItems() override;
  std::string GetNonEquippedWeaponInstanceId() override;
  void MarkAsEquipped(const std::string& instanceId) override;
  void CleanPlayerItemsEquipped() override;
  GlobalLocationData* CityGlobalLocation() override;
  GlobalLocationData* TankGlobalLocation() override;

 private:
  // Holding shared_ptrs keeps these dwellers alive until the list is refilled or this object goes.
  std::vector<std::shared_ptr<UnitInfoData>> ownedDwellers_;  // what Dwellers() last handed out
};

}  // namespace burrow
