#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/records/ItemData.h"
#include "backend/records/UnitInfoData.h"
#include "engine/Animator.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class CharacterModelBase;
class CharacterVisualConfiguration;
class Health;

// A dweller's character in the scene: its dweller's state, what it wears, the values derived
// from both, and the taps that select it or collect its trainings.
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

  Health* health() const { return _health; }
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
  // A tap: collects what is finished, else selects or deselects the character.
  void ClickSelection();
  // Taps are accepted again after a collection.
  void Resume() { _canBeSelected = true; }
  void Deselect() { _selected = false; }

  // The tutorial's selection rules.
  void FTUEUnselectable();
  void FTUEFirstDwellerSelectable() { OnlySelectable("dweller_0"); }
  void FTUESecondDwellerSelectable() { OnlySelectable("dweller_2"); }
  void FTUEEnableUnitForRecollection() { OnlySelectable("dweller_1"); }
  void FTUEFirstTimeDwellerMovementSelection() { FTUEUnselectable(); }
  void FTUESecondTimeDwellerMovementSelection() { FTUEUnselectable(); }
  void FTUEResetState();

  // The next fighter training, unless one runs or waits for its collection, or the top row
  // is reached.
  void StartTraining();
  // Starts the next training when the restart is for this character's dweller.
  void RestartTrainingDweller(UnitInfoData& state);
  void OnDestroy() override;

  // Leaving a training room ends the dweller's training; the trainings own that for now.
  virtual void CancelTraining() {}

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

 private:
  // The definition's empty armour on the model, when there is one.
  void DressEmptyArmour();
  engine::Ref<engine::GameObject> _model;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<CharacterModelBase> _modelBase;
  engine::Ref<CharacterVisualConfiguration> _visualConfiguration;
  // ---- end of the model

 private:
  void OnlySelectable(const std::string& uid);
  std::string UID() const { return _unitInfoData ? _unitInfoData->UID : std::string(); }

  Health* _health = nullptr;
  std::optional<ItemData> _weaponEquiped;
  std::optional<ItemData> _clothEquiped;
  std::string _weaponEquipedUID;
  std::string _clothEquipedUID;
  float _timeWasPressed = 0;
  bool _isSelectable = true;
  bool _canBeSelected = true;
  bool _selected = false;
  bool _helpOpened = false;
  bool _ftueState = false;
};

}  // namespace burrow
