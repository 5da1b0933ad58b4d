#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CConstants.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Camera;
class ClickableObject;
class ParticleSystem;
}  // namespace engine

namespace burrow {

class BattleManager;
struct UnitInfoData;

// The light beam of a loot model.
class LootModel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> BeamVFX;
};

// One rescued dweller's figure: it runs out of the jail along the escape path.
class BattleRewardSurvivor : public engine::Component {
 public:
  float _speedMovement = 1;
  float _speedRotation = 1;  // radians per second
  engine::Ref<engine::Transform> _modelContainer;

  // A copy of the model template under the container, named after the dweller.
  void Init(const std::string& modelTemplate, float scale, const std::string& label = {});
  void Run(std::vector<engine::Vector3> waypoints);

  bool IsRunning() const { return _isRunning; }
  size_t CurrentWaypointIndex() const { return _currentWaypointIndex; }
  float Scale() const { return _scaleValue; }
  engine::GameObject* Model() const { return _model.get(); }

 protected:
  void Update() override;

 private:
  engine::Ref<engine::GameObject> _model;
  engine::Ref<engine::Animator> _animator;
  bool _isRunning = false;
  std::vector<engine::Vector3> _waypoints;
  size_t _currentWaypointIndex = 0;
  float _scaleValue = 1;
};

// One loot object of the battle scene (the second also the jail of the rescued): it shows the
// loot and becomes tappable, with its marker and beam, once the victory pop-up is closed. It
// grants nothing: the server did at the end of the battle.
class Lootable : public engine::Component {
 public:
  std::string UID;
  std::string Name;
  std::vector<std::string> ItemIDs;
  std::vector<int> ItemsDurability;
  std::optional<std::map<CConstants::IconsType, int>> ResourceRewards;
  bool IsDeadBackpack = false;
  engine::Ref<BattleManager> battleManager;
  engine::Ref<engine::GameObject> BeamVFX;

  engine::Ref<engine::GameObject> _indicative;
  std::vector<engine::Ref<engine::Transform>> _characterPivots;
  std::string _survivorTemplate;       // object template carrying a BattleRewardSurvivor
  std::string _survivorModelTemplate;  // the figure's model
  float _openJailAnimationDelay = 1;
  float _delayBetweenSurvivors = 0.5f;
  engine::Ref<engine::ParticleSystem> _jailDebris;
  engine::Ref<engine::Transform> _door;
  engine::Ref<engine::GameObject> _jailCeiling;

  void RemoveItem(const std::string& itemId);
  void AddItem(const std::string& itemId);
  void RemoveResourceItem(CConstants::IconsType kind);
  void LoadResourceReward(CConstants::IconsType kind, int amount);
  void LoadCharacters(const std::vector<std::shared_ptr<UnitInfoData>>& survivors);
  void SetClickableCamera(engine::Camera* camera);

  void FTUESelectable() { _ftueState = true; }
  void FTUEDisableSelection() { _isSelectable = false; }
  void CheckFTUEStepCompleted();
  bool FTUEWaiting() const { return _ftueState; }
  void FTUEResetState();

  engine::ClickableObject* Clickable() const;
  const std::vector<engine::Ref<BattleRewardSurvivor>>& Survivors() const { return _survivors; }
  bool IsSelectable() const { return _isSelectable; }
  bool JailOpened() const { return _jailOpened; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BattleVictoryWasClosed();
  void SetCanOpen(bool canOpen);
  void SetInventoryOpen(bool open);
  engine::Routine OpenJail();

  engine::Ref<engine::ClickableObject> _clickable;
  std::vector<engine::Ref<BattleRewardSurvivor>> _survivors;
  bool _ftueState = false;
  bool _isSelectable = true;
  bool _jailOpened = false;
};

// Fills the battle scene's loot objects and jail from the point being fought and wires them to
// the battle camera when the fight starts.
class LootablesManager : public engine::Component {
 public:
  static constexpr float kSurvivorScale = 10;

  std::vector<engine::Ref<Lootable>> _lootables;
  engine::Ref<Lootable> _deadBackpack;
  std::vector<std::shared_ptr<UnitInfoData>> _survivorsData;

  // The battle environment's hand-off of the loot model: its beam goes to the first loot
  // object, hidden until the victory pop-up closes.
  void SetLootModel(engine::GameObject& lootModel);
  void Fill();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BattleStart(int battleTime);
};

}  // namespace burrow
