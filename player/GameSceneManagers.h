#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Task.h"

namespace burrow {

struct ZizerizModuleData;
struct GlobalLocationData;
struct PointLocationData;
struct ItemData;
struct PlayerItemReward;
struct StoryCheckpoint;
struct DwellerData;
struct PlayerMissionsData;
namespace profile {
struct PlayerItem;
struct Blueprints;
}

// What the game scene's start-up needs of the managers of the later subsystems. The player
// data runs the start-up and calls them through this; the scene (which sees every manager)
// hands it the implementation, so the player data never links against those folders.
// Optional managers absent from the scene make their calls do nothing.
class GameSceneManagers {
 public:
  virtual ~GameSceneManagers() = default;

  // Raised with a manager's name when its Init runs, only when listened to.
  static inline engine::Event<std::string> OnManagerInit;
  static void Announce(const char* manager) {
    if (!OnManagerInit.empty()) OnManagerInit.Invoke(manager);
  }

  // The tutorial's manager (FTUEManager).
  virtual void BuildTutorialSteps() = 0;
  virtual FTUEStep TutorialStepByIndex(int index) = 0;
  virtual FTUEStep TutorialLastStepSaved() = 0;
  virtual FTUEStep TutorialLastStep() = 0;
  virtual bool TutorialOverpassStep(FTUEStep step, FTUEStep stepToCheck) = 0;

  virtual void LoadDialogsState() = 0;
  virtual void LoadTravelDistances(const titledata::GameData& gameData) = 0;

  virtual bool ItemsFeatureAvailable() = 0;
  virtual void InitItems() = 0;
  virtual void InitCharactersVisualConfiguration() = 0;
  virtual void InitGlobalLocations() = 0;
  virtual void CleanPlayerDwellersData() = 0;
  virtual void InitDwellers() = 0;
  virtual void InitTrainingManagers() = 0;
  virtual void LoadPlayerCharacters() = 0;
  virtual void LoadPlayerCharactersEquippedItems() = 0;
  // Completes once the shelter has loaded and set the player data's capacities.
  virtual engine::Task<void> InitShelter() = 0;
  virtual int ShelterExperience() = 0;
  virtual ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) = 0;
  virtual void LoadCharactersActions() = 0;
  // The UID of the location selected on the world map; none while none is.
  virtual std::optional<std::string> SelectedGlobalLocationUID() = 0;
  virtual void InitInventory() = 0;
  virtual void InitMoodDwellers() = 0;
  virtual void InitAirDrop() = 0;
  virtual void InitMissions() = 0;
  virtual void InitStory() = 0;
  virtual void InitFragments() = 0;
  virtual void InitSquadTeamUnits() = 0;
  virtual void InitSmartPacks() = 0;
  virtual void InitPVP() = 0;
  virtual void InitPVPTutorial() = 0;

  // The dweller roster (null entries allowed); empty without a roster.
  virtual const std::vector<std::shared_ptr<UnitInfoData>>& Dwellers() = 0;

  // ---- what the player data's requests and recoveries use; by default (no such manager
  // in the scene) nothing happens and nothing is found.
  // The training manager: a finished training waits for collection; a running one goes on.
  virtual void MarkTrainingAsCompleted(UnitInfoData& dweller);
  virtual void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft);
  // The shelter recomputes its timers and stocks from the server time (ms).
  virtual void LoadZizerizModulesFromBackground(int64_t now);
  // The dweller's scene character, when it has hit points: reset to 0, then healed by `health`.
  virtual void ResetCharacterHealth(const UnitInfoData& dweller, int health);
  virtual void UpdatePlayerMissions(const PlayerMissionsData& data);
  // The item model: an all-empty record when the item is not owned.
  virtual profile::PlayerItem GetPlayerItemByInstanceId(const std::string& instanceId);
  // The owned item is in the backpack now (the record's flag follows only on saving).
  virtual bool ItemIsAtBackpack(const std::string& instanceId);
  // Moves a stored item into the squad's backpack; false when it is full or the item isn't stored.
  virtual bool SendItemFromStorageToBackpack(const std::string& instanceId);
  virtual void UpdatePlayerItemData(const profile::PlayerItem& item, bool notify);
  virtual void AddToPlayerItemsList(const profile::PlayerItem& item);
  virtual void MarkAsStorage(const std::string& instanceId);
  // The server records of the dwellers shown in the inventory's carousel.
  virtual std::vector<DwellerData> GetDwellersDataFromCarousel();

  // The fighter-training manager: the dweller joins the training list with its full
  // duration; a collected training no longer waits; the pause before the next training (s).
  virtual void StartTraining(UnitInfoData& dweller);
  virtual void CollectTrainingCompleted(UnitInfoData& dweller);
  virtual float TimeToRestartTraining();
  // A dweller's scene character; `setHitPoints` (current, maximum) is empty when the
  // character has no hit-point component.
  struct DwellerCharacter {
    std::shared_ptr<UnitInfoData> dweller;
    std::function<void(int current, int maximum)> setHitPoints;
  };
  // The roster's scene characters in order; none without characters.
  virtual std::vector<DwellerCharacter> DwellerCharacters();
  // The defense of the equipped cloth's item template; none when the item has no template.
  virtual std::optional<float> GetClothDefense(const std::string& instanceId);

  // The world map: a location by uid (null when none), and its content shown or hidden.
  virtual GlobalLocationData* GetGlobalLocationDataByUID(const std::string& uid);
  virtual void ShowMap();
  virtual void HideMap();
  // The story takes the checkpoint a reply reached and the checkpoints it carries.
  virtual void ProcessStoryProgress(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints);

  // ---- battles
  // The world map's point being fought (null when none) and the selected location.
  virtual void SetCurrentLocalPoint(PointLocationData& point);
  virtual PointLocationData* CurrentLocalPoint();
  virtual GlobalLocationData* SelectedGlobalLocation();
  // The location holding the point; null when none.
  virtual GlobalLocationData* GetGlobalLocationOfPoint(const PointLocationData& point);
  // The first point with that uid across all locations; null when none.
  virtual PointLocationData* GetLocalPointDataBasedOnUID(const std::string& uid);
  // The squad in squad order, its in-battle marks, and its return after a lost battle.
  virtual std::vector<std::shared_ptr<UnitInfoData>> SquadUnits();
  virtual void ChangeUnitsAtBattleState(bool inBattle);
  virtual void ReviveAllAfterLosingBattle();
  // The server record of any possible dweller; none for an unknown uid.
  virtual std::optional<DwellerData> GetDwellerDataByUID(const std::string& uid);
  virtual void NewUnitsFromBattleReward(const std::vector<DwellerData>& rescued);
  // The item model's battle wear (see PlayerItemsManager), removals, templates and grants.
  virtual void UpdateDurabilityItemsOnBattle(std::vector<std::string>& toDestroy,
                                             std::vector<profile::PlayerItem>& worn, profile::Blueprints& gained);
  virtual void RemoveBrokenItems(const std::vector<std::string>& instanceIds);
  virtual std::optional<ItemData> GetItemDataByInstanceId(const std::string& instanceId);
  virtual void NewItemsFromRewards(const std::vector<PlayerItemReward>& items);
  virtual void ProcessFragments(int amount);
  virtual void CheckFirstStarterPack();
  virtual void FadeIn();
  virtual void SetFogDistances(float start, float end);

  // ---- the tutorial's resume (without a tutorial manager: no step, nothing resumes)
  virtual FTUEStep TutorialStablePreviousStep(FTUEStep step, FTUEResumeViews& views);
  virtual void TutorialSetCurrentStep(FTUEStep step);
  virtual FTUEStep TutorialCurrentStep();
  virtual int TutorialCurrentIndex();
  // The main list's last index, and that of its last step the server is told of (-1: none).
  virtual int TutorialLastStepIndex();
  virtual int TutorialLastImportantStepIndex();
  virtual void TutorialResumeFromHere();
  // Stores the current index as the step to play next.
  virtual void TutorialSaveCurrentStep();
  virtual void TutorialCancelProgress();
  // The install attribution's event of a completed tutorial.
  virtual void TrackTutorialComplete();
  // The shelter's room slot records in the scene's order (null past the end); the scene room
  // at that index selected as a tap would; a dweller's character put into one scene room and
  // taken out of another at once, without movement events.
  virtual ZizerizModuleData* ZizerizModuleDataAt(int index);
  virtual void SelectZizerizModule(int index);
  virtual void InstantMoveDweller(const std::string& dwellerUID, int toRoomIndex, int fromRoomIndex);
  // The item model's first-items operations.
  virtual bool ItemDataIsAtBackpack(const std::string& itemId);
  virtual bool BackpackIsEmpty();
  // The game data's two first-time items go onto the second scene character.
  virtual void EquippedFirstDweller();
  virtual std::vector<profile::PlayerItem> PlayerItems();
  // The first owned weapon nobody wears; empty when none.
  virtual std::string GetNonEquippedWeaponInstanceId();
  virtual void MarkAsEquipped(const std::string& instanceId);
  virtual void CleanPlayerItemsEquipped();
  // The dweller's scene character takes its record's equipment and values again.
  virtual void ReloadDwellerCharacter(const std::string& dwellerUID);
  // The world map's first city and its tank event; null when the map has none. A location's
  // map object takes the tutorial's guidance.
  virtual GlobalLocationData* CityGlobalLocation();
  virtual GlobalLocationData* TankGlobalLocation();
  virtual void SetGlobalLocationFTUEState(const std::string& uid);
  // The location whose map the next entering loads.
  virtual void SelectGlobalLocation(const std::string& uid);
};

}  // namespace burrow
