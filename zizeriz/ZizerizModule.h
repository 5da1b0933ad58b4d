#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/services/Sfx.h"

namespace burrow {

class CAssistantController;
class CharacterBase;
class IconsManagerData;
class ZizerizModuleModelBasedOnLevel;
class ZizerizModuleUI;
class ZizerizModuleUpgradeVFX;
class ZizerizModuleWaypointsManager;

// The scene object of one room slot: shows its kind's model at its level, holds its
// dwellers' characters, produces while the game runs, and raises the collection, build and
// move events the shelter model sends to the server. It calls no server itself.
class ZizerizModule : public engine::Component {
 public:
  using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

  // The slot record, shared with the shelter model and the screens.
  const std::shared_ptr<ZizerizModuleData>& Data() const { return _data; }
  ZizerizModuleUI* UI() const;

  // Set-up, once, after the shelter has loaded the slot and rebuilt its dwellers list.
  void Init();
  // Production of `timeSinceLastProduction` seconds away: added to the stock at start-up,
  // replacing it on the return from the background; capped at the level's maximum.
  void LoadProductionSinceLastTime(float timeSinceLastProduction, bool fromBackground);
  // What may be collected within the player's capacity; negative above it.
  float GetAllowedAmountToRecollect() const;
  // Collects what fits: raises the collection and lowers the stock by the whole units.
  void Recollect();
  // As a tap on the room.
  void Select();
  // Puts a dweller in this room, or takes it off, at once and without events.
  void InstantMoveDweller(const std::string& dwellerUID, CharacterBase* character);
  void InstantRemoveDweller(const std::string& dwellerUID, CharacterBase* character);
  ZizerizModuleWaypointsManager* GetWaypointsManager() const;
  bool IsBarracks() const;
  // Whether this room's production routine is running.
  bool Producing() const;

  // ---- the assistant
  // The assistant comes into this room: at its assistant place on the first spawn, else at
  // its exit door.
  void SpawnAssistantInside(CAssistantController& tAssistant, bool tFirstSpawn);
  // Collects as the player's tap on the room's output does.
  void AssistantRecollect();
  // Collects the completed trainings of the dwellers inside, by the room's kind.
  void AssistantTrainingClaim();

  // ---- bound to the room's canvas
  void MoveDweller(std::string dwellerUID, std::string originModuleUID);
  void StartBuilding();
  void BuildingCompleted();
  // The shelter has set the slot back after the server refused an operation: an empty slot
  // loses its model and scaffolding, a built room takes its level and building state again.
  void RestoreState();

  // ---- set by the scene
  std::shared_ptr<ZizerizModuleData> _data;
  engine::Ref<ZizerizModuleUI> _ui;
  engine::Ref<engine::GameObject> _modelContainer;
  engine::Ref<engine::GameObject> _noBuildingCover;
  // One place per dweller: the dweller at list position i stands on entry i.
  std::vector<engine::Ref<engine::GameObject>> _dwellerSpawnpoints;
  engine::Ref<engine::GameObject> _dwellersContainer;
  engine::Ref<engine::GameObject> _assistantsContainer;
  std::vector<engine::Ref<engine::GameObject>> _walls;
  engine::Ref<engine::GameObject> _underConstruction;
  engine::Ref<engine::GameObject> _fireVFX;  // barracks only
  std::shared_ptr<IconsManagerData> _iconsManagerData;
  float _animationToHUDDuration = 0.6f;
  bool _canDebug = true;

  // ---- run time
  // The slot's current level row, refreshed at set-up, completion, upgrades and catch-up.
  ZizerizModuleData::Level _currentModuleLevel;
  bool _canProduce = false;
  // The dwellers of this room in arrival order; production is computed over them.
  std::vector<std::shared_ptr<UnitInfoData>> _dwellersData;
  engine::Ref<ZizerizModuleWaypointsManager> _waypointsManager;
  engine::Ref<ZizerizModuleUpgradeVFX> _upgradeVFX;
  engine::Ref<ZizerizModuleModelBasedOnLevel> _modelBasedOnLevel;
  // What the room held at its last production stamp (a partial collection leaves some): the
  // server counts the stock from there, and so does the return from the background.
  float _stockAtLastProduction = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsThisSlot(const std::string& moduleUID) const { return _data && _data->UID == moduleUID; }
  // Units per hour the room's dwellers add for its resource.
  float DwellersProductionPerHour() const;

  // Model of the kind, its components, the level model, the walls.
  void LoadModel(const std::shared_ptr<ZizerizModuleSettingData>& kind);
  void LoadModelBasedOnLevel(const ZizerizModuleSettingData& kind);
  void UpdateRoomModelAfterUpgrade();
  void SpawnDwellerInside(CharacterBase& character, size_t spawnpoint);
  // On the spawn point of its position in the slot's dwellers list.
  void SpawnDwellerAtItsPlace(CharacterBase& character);
  void AddDwellerRecord(const std::shared_ptr<UnitInfoData>& dweller);
  void InitWaypoints();

  // One production routine per room: starts one only when none runs.
  void StartProduction();
  // A production room below its cap whose routine has stopped produces again.
  void ResumeProductionBelowCap();
  engine::Routine Production();
  void ProductionTick(float refreshTime);
  void GetCurrentProduction(int productionToRecollect);
  void AnimateResourceRecollection();
  void SetFire(bool shown);
  void ShowUnderConstruction(bool shown);

  // ---- event handlers
  void CleanData();
  void CheckForRemovingDweller(std::string dwellerUID, std::string originModuleUID, std::string newModuleUID);
  void CharacterLeftItsRoom(UnitInfoData& dweller, std::string oldModuleUID, std::string newModuleUID);
  void UpgradeStarted(ZizerizModuleData& data, int cost);
  void UpgradeCompleted(ZizerizModuleData& data);
  void InstantUpgrade(ZizerizModuleData& data, int cost);
  void SpeedUpUpgrade(ZizerizModuleData& data, int cost);
  void UpgradeReaction(ZizerizModuleData& data, Sfx sfx);
  void ResumeBuildingAfterLoading(ZizerizModuleData& data, int64_t secondsLeft);
  void CompleteBuildingAfterLoading(ZizerizModuleData& data);
  void ShowUpgradeVFXs(std::string moduleUID);
  void MoveDeadDwellerOnBattle(std::string dwellerUID, std::string oldModuleUID, std::string newModuleUID);
  // Followed without effect on the room.
  void GenerateGold(int amount);
  void NoRoomEffect();

  engine::Ref<engine::GameObject> _model;  // the kind's model object
  engine::RoutineHandle _production;
};

}  // namespace burrow
