/*
 * Holds the pivots of a character rig, its animator and the parts it currently wears, one slot per
 * kind. Other code reads the pivots and fills the slots; SetInventoryLayer then works on whatever
 * the slots hold at that moment, so a part put on later needs another call.
 */
#pragma once

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// The look of one character model rig: where cloned parts go and which ones it wears.
class CharacterVisualConfiguration : public engine::Component {
 public:
  // The render layer of the inventory's preview.
  static constexpr const char* _inventoryLayer = "UI";

  // Set in the scene.
  engine::Ref<engine::Transform> _headPivot;
  engine::Ref<engine::Transform> _torsoPivot;
  engine::Ref<engine::Transform> _legsPivot;
  engine::Ref<engine::Transform> _skinPivot;
  engine::Ref<engine::Transform> _hairPivot;
  engine::Ref<engine::Transform> _backpackPivot;

  // The pivot getters give null when the scene left the pivot unset, so callers have to check.
  engine::Transform* HeadPivot() const { return _headPivot.get(); }
  engine::Transform* TorsoPivot() const { return _torsoPivot.get(); }
  engine::Transform* LegsPivot() const { return _legsPivot.get(); }
  engine::Transform* SkinPivot() const { return _skinPivot.get(); }
  engine::Transform* HairPivot() const { return _hairPivot.get(); }
  engine::Transform* BackpackPivot() const { return _backpackPivot.get(); }
  // Null until Awake has run, and afterwards too if the object has no animator component.
  engine::Animator* Animator() const { return _animator.get(); }

  engine::GameObject* CurrentHelmet() const { return _currentHelmet.get(); }
  // Setting a part only records it: the previous one is neither destroyed nor detached here, and
  // null empties the slot.
  void set_CurrentHelmet(engine::GameObject* part) { _currentHelmet = RefOf(part); }
  engine::GameObject* CurrentTorso() const { return _currentTorso.get(); }
  void set_CurrentTorso(engine::GameObject* part) { _currentTorso = RefOf(part); }
  engine::GameObject* CurrentLegs() const { return _currentLegs.get(); }
  void set_CurrentLegs(engine::GameObject* part) { _currentLegs = RefOf(part); }
  engine::GameObject* CurrentSkin() const { return _currentSkin.get(); }
  void set_CurrentSkin(engine::GameObject* part) { _currentSkin = RefOf(part); }
  engine::GameObject* CurrentHair() const { return _currentHair.get(); }
  void set_CurrentHair(engine::GameObject* part) { _currentHair = RefOf(part); }
  engine::GameObject* CurrentBackpack() const { return _currentBackpack.get(); }
  void set_CurrentBackpack(engine::GameObject* part) { _currentBackpack = RefOf(part); }

  // The worn parts go on the "UI" layer, for the inventory's camera.
  void SetInventoryLayer();

 protected:
  void Awake() override;

 private:
  // Lets the setters accept null, which must not be dereferenced to get a reference.
  static engine::Ref<engine::GameObject> RefOf(engine::GameObject* o) { return o ? o->ref() : nullptr; }

  engine::Ref<engine::Animator> _animator;
  // Held as references rather than raw pointers, because a worn part can be destroyed while this
  // component lives on.
  engine::Ref<engine::GameObject> _currentHelmet;
  engine::Ref<engine::GameObject> _currentTorso;
  engine::Ref<engine::GameObject> _currentLegs;
  engine::Ref<engine::GameObject> _currentSkin;
  engine::Ref<engine::GameObject> _currentHair;
  engine::Ref<engine::GameObject> _currentBackpack;
};

}  // namespace burrow
