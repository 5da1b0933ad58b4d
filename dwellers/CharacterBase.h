#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/FTUEStep.h"
#include "backend/records/ItemData.h"
#include "backend/records/UnitInfoData.h"
#include "core/CConstants.h"
#include "engine/Animator.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
}

namespace burrow {

class Health;
class CharacterModelBase;
class CharacterVisualConfiguration;
class CharacterZizerizSelectionHUD;
class CharacterZizerizTrainingHUD;
class CharacterZizerizAccountTrainingHUD;
class CharacterZizerizFoodTrainingHUD;
class CharacterZizerizGunpowderTrainingHUD;
class CharacterZizerizMoodHUD;
class CharacterZizerizAnimationController;
class BillboardBehavior;
class FTUEUseAllowed;
struct ZizerizModuleData;
enum class MarketFocusType : int32_t;

// A dweller's character in the scene: its dweller's state, what it wears, the values derived
// from both, and its reactions to taps, the tutorial, trainings, the squad's return and battle.
class CharacterBase : public engine::Component {
 public:
  // A character was tapped and selected.
  static inline engine::Event<CharacterBase&> OnSelected;

  // The dweller this character shows; null until it is set up.
  std::shared_ptr<UnitInfoData> _unitInfoData;
  // Longest press, in seconds, that still counts as a tap.
  float _timeAllowedToBeSelected = 0.25f;
  // How long taps stay locked after a collection, in seconds of game time.
  static constexpr float kCollectionLock = 2.0f;

  void Awake() override;

  // Its own health object, or the one it shares (see ShareHealth) while that lives.
  Health* health() const { return _sharedHealth ? _sharedHealth.get() : _health; }
  // Another character's health object stands in for this one's own: the inventory's display
  // character shows the unit's. Null goes back to its own. Only its own raises its death.
  void ShareHealth(Health* other);
  const std::optional<ItemData>& Weapon() const { return _weaponEquiped; }
  const std::optional<ItemData>& Cloth() const { return _clothEquiped; }
  bool Selected() const { return _selected; }
  bool Selectable() const { return _isSelectable; }
  bool CanBeSelected() const { return _canBeSelected; }

  // Takes the templates of the items the state says are worn.
  void EquipBasedOnData();
  // Health values from the state: a stored -1 starts at the fighter level's maximum, which the
  // worn outfit's defense then raises. `isNewUnit` for a dweller that just joined.
  void LoadInfoData(bool isNewUnit);
  // Damage per second, from the next fighter row or the worn weapon.
  int GetDPS() const;
  // The state's power from its level, damage and maximum health.
  void CalculatePower();
  // The current fighter row's power plus the worn items'.
  int GetTotalPower() const;

  // Press and release on the character.
  void Select();
  void Release();
  // A tap: collects what is finished, else selects or deselects the character. The tap
  // component's release calls this one.
  void ClickSelection();
  // Taps are accepted again after a collection.
  void Resume() { _canBeSelected = true; }
  // The highlight goes, outline and all.
  void Deselect();

  // The tutorial's selection rules.
  void FTUEUnselectable();
  void FTUEFirstDwellerSelectable() { OnlySelectable("dweller_0", "dweller_0"); }
  void FTUESecondDwellerSelectable() { OnlySelectable("dweller_2", "dweller_2"); }
  void FTUEEnableUnitForRecollection() { OnlySelectable("dweller_1", "dweller_1"); }
  void FTUEFirstTimeDwellerMovementSelection() { OnlySelectable("", "dweller_0"); }
  void FTUESecondTimeDwellerMovementSelection() { OnlySelectable("", "dweller_2"); }
  void FTUEResetState();
  void StepUnanswered(FTUEStep) { FTUEResetState(); }

  // The next fighter training, unless one runs or waits for its collection, or the top row
  // is reached.
  void StartTraining();
  // Starts the next training when the restart is for this character's dweller.
  void RestartTrainingDweller(UnitInfoData& state);
  void OnDestroy() override;

  // The dweller left the gym for another kind of room: its fighter track is cleared, running
  // or completed, as the server's move clears it.
  virtual void CancelTraining();

  // ---- the model: its rig, animator and look
  // Set in the scene: the parent of the model.
  engine::Ref<engine::Transform> _modelContainer;
  // Build the model when the component wakes (when a state with a model is bound by then).
  bool _canCreateModelAutomatically = true;

  // Binds the state and builds its model (a battle's copies).
  void Init(std::shared_ptr<UnitInfoData> state);
  // Replaces the model by a new one of the definition's template; nothing without one.
  void SetModel(const UnitInfoData& state);
  void DestroyModel();
  // Remember and show an item; none shows bare hands or the empty armour.
  void EquipWeapon(const std::optional<ItemData>& item);
  void EquipCloth(const std::optional<ItemData>& item);
  // Takes a worn-out item off: forgotten (with its id) and no longer shown.
  void TakeOffWeapon();
  void TakeOffCloth();
  // Only show an item.
  void SetWeapon(const std::optional<ItemData>& item);
  void SetCloth(const std::optional<ItemData>& item);
  // Swaps the model animator's controller.
  void SetAnimator(std::shared_ptr<const engine::AnimatorController> controller) {
    if (engine::Animator* anim = _anim.get()) anim->runtimeAnimatorController = std::move(controller);
  }
  engine::Animator* Animator() const { return _anim.get(); }
  engine::GameObject* Model() const { return _model.get(); }
  engine::Transform* ModelContainer() const { return _modelContainer.get(); }
  CharacterVisualConfiguration* VisualConfiguration() const { return _visualConfiguration.get(); }
  CharacterModelBase* ModelBase() const { return _modelBase.get(); }

  // ---- equipment written into the state, derived values, properties
  // An item was put on this character (instance id, template); the other is for the
  // inventory's mirror character and is not raised.
  engine::Event<std::string, ItemData> OnItemEquiped;
  engine::Event<std::string, ItemData> OnItemUnequiped;

  // Whether this copy is the one the inventory shows; editor value for the start.
  bool _startSelected = false;
  // The tutorial pointer, the blob shadow, the recovery effect and the two health bars.
  engine::Ref<engine::GameObject> _FTUEIndicator;
  engine::Ref<engine::GameObject> _blobShadow;
  engine::Ref<engine::GameObject> _healthRecoveryVFX;
  engine::Ref<engine::GameObject> _hpHUDZizeriz;
  engine::Ref<engine::GameObject> _hpHUDBattle;
  // Head and legs variants.
  std::vector<engine::Ref<engine::GameObject>> _heads;
  std::vector<engine::Ref<engine::GameObject>> _legs;
  // The HUDs over the character; unset ones are looked for on the object and its children.
  engine::Ref<CharacterZizerizSelectionHUD> _selectionAtZizerizHUD;
  engine::Ref<CharacterZizerizTrainingHUD> _trainingHUD;
  engine::Ref<CharacterZizerizAccountTrainingHUD> _accountTrainingHUD;
  engine::Ref<CharacterZizerizFoodTrainingHUD> _foodTrainingHUD;
  engine::Ref<CharacterZizerizGunpowderTrainingHUD> _gunpowderTrainingHUD;
  engine::Ref<CharacterZizerizMoodHUD> _moodHUD;
  engine::Ref<BillboardBehavior> _battleHUD;
  bool _canDebug = false;

  const std::shared_ptr<UnitInfoData>& UnitInfo() const { return _unitInfoData; }
  void set_UnitInfo(std::shared_ptr<UnitInfoData> state) { _unitInfoData = std::move(state); }
  bool IsSelected() const { return _isSelected; }
  void set_IsSelected(bool value) { _isSelected = value; }
  const std::string& Name() const { return _name; }
  void set_Name(std::string value) { _name = std::move(value); }
  const std::string& WeaponID() const { return _weaponEquipedUID; }
  const std::string& ClothID() const { return _clothEquipedUID; }
  bool IsOnBattle() const { return _isOnBattle; }
  void set_IsOnBattle(bool value) { _isOnBattle = value; }
  int SpawnPointIndex() const { return _spawnPointIndex; }
  void set_SpawnPointIndex(int value) { _spawnPointIndex = value; }
  BillboardBehavior* BattleHUD() const { return _battleHUD.get(); }
  int CurrentHead() const { return _currentHead; }
  int CurrentLegs() const { return _currentLegs; }

  // Put on / take off, written into the state (and its health values for an outfit).
  void AssignWeapon(const std::string& id, const ItemData& item);
  void AssignCloth(const std::string& id, const ItemData& item);
  void ClearWeapon();
  void ClearCloth();
  // The inventory's put-on and take-off, for the character it shows only.
  void EquipItem(const std::string& id, const ItemData& item);
  void UnequipItem(const std::string& id, const ItemData& item);
  int GetCurrentPower() const { return GetTotalPower(); }
  // The chemical knowledge the dweller would have with `candidate` put on.
  int GetTotalChemicalKnowledge(const std::optional<ItemData>& candidate) const;
  float GetCurrentHealthPercentage() const;
  void ActivateBlobShadow(bool active);
  void ShowHPBattleHUD();
  void EquipHead(int index);
  void EquipLegs(int index);
  void CleanData();
  void UnloadData() { CleanData(); }

  // ---- reactions
  // Fighter training: the HUD's collect (also the assistant's); resumes after load.
  void RecollectTrainingCompleted();
  void ResumeTraining(UnitInfoData& state, int seconds);
  void ResumeTrainingCompleted(UnitInfoData& state);
  // The level-up effect, 300 ms of real time from now.
  void ShowVFXTrainingCollected();
  // Back in the shelter.
  void BackToZizeriz();
  void BackToZizerizAfterDead(const std::string& uid);
  void ZizerizView();
  void ExploringTeamDefeated();
  // Battle copies.
  void TakeDamage(float damage, CConstants::DamageTypes type);
  void Dead();
  void Revive(float hp);
  void BattleEnd(bool won);
  bool BattleEnded() const { return _battleEnd; }
  bool MoodForCollection() const;
  void MoveToModule(const std::string& /*uid*/, ZizerizModuleData& /*room*/) {}

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;

 private:
  // Only `uid` takes taps (none for an empty one); the pointer goes over `pointerOver`.
  void OnlySelectable(const std::string& uid, const std::string& pointerOver);
  std::string UID() const { return _unitInfoData ? _unitInfoData->UID : std::string(); }
  bool IsThisDweller(const std::string& uid) const { return _unitInfoData && _unitInfoData->UID == uid; }
  void Subscribe();
  void Unsubscribe();
  void TurnOutlineOff();
  void InitTrainingHUDs();
  void HealthFromState();
  void HomeFromBarracks(bool backInside);
  engine::Camera* ShelterCamera() const;
  engine::Routine LevelUpEffect();
  engine::Routine WaitThenReturnFromDefeat();

  // Handlers.
  void HelpOpened() { _helpOpened = true; }
  void HelpClosed() { _helpOpened = false; }
  void NotSelectable() { _isSelectable = false; }
  void SelectableUnlessTutorial();
  void DeselectOnRoom(ZizerizModuleData&) { Deselect(); }
  void DeselectOnMarket(MarketFocusType) { Deselect(); }
  void DeselectOnInventory(const std::string&) { Deselect(); }
  void SelectCharacterForMovement(const std::string&, const std::string&, const std::string&) { Deselect(); }
  void StarMovementBetweenModules(const std::string& uid, const std::string&, const std::string&);
  void FinishMovementBetweenModules(UnitInfoData& state, const std::string&, const std::string&);
  void CancelDwellerMovement(UnitInfoData& state);
  void SpeedUpTraining(const std::string& uid);
  void SpeedUpResourceTraining(UnitInfoData& state);
  void CharacterSelected(CharacterBase& character);
  // Tap rules between the press and the selection.
  void SelectingTap();

  Health* _health = nullptr;  // its own
  engine::Ref<Health> _sharedHealth;
  engine::Ref<engine::GameObject> _model;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<CharacterModelBase> _modelBase;
  engine::Ref<CharacterVisualConfiguration> _visualConfiguration;
  CharacterZizerizAnimationController* _zizerizAnimationController = nullptr;
  FTUEUseAllowed* _ftueUseControl = nullptr;
  std::optional<ItemData> _weaponEquiped;
  std::optional<ItemData> _clothEquiped;
  std::string _weaponEquipedUID;
  std::string _clothEquipedUID;
  std::string _name;
  DwellerTrainingSettingsData::TrainingSetting _currentTraingSettings{};
  float _timeWasPressed = 0;
  int _currentHead = 0;
  int _currentLegs = 0;
  int _spawnPointIndex = 0;
  bool _isSelectable = true;
  bool _canBeSelected = true;
  bool _selected = false;
  bool _helpOpened = false;
  bool _ftueState = false;
  bool _battleEnd = false;
  // A defeat heard while the shelter was hidden behind the battle: the return waits for it.
  bool _returnFromDefeatPending = false;
  bool _isOnBattle = false;
  bool _isSelected = true;
  bool _subscribed = false;
  bool _recoveryShown = false;

  // Dresses the rig in the definition's empty armour.
  void DressEmptyArmour();
};

}  // namespace burrow
