#pragma once

#include <optional>

#include "backend/records/ItemData.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// The selection outline drawn around a model; others may switch it off directly.
class CharacterOutline : public engine::Component {};

// The model rig of a character: the weapon it holds and its selection outline.
class CharacterModelBase : public engine::Component {
 public:
  // Set in the scene: where weapon models go (the rig itself when unset) and the outline.
  engine::Ref<engine::Transform> _weaponPivot;
  engine::Ref<CharacterOutline> _outline;

  // Shows the item's weapon model (an object named by the item's id) in place of the one
  // held; none shows bare hands.
  void EquipWeapon(const std::optional<ItemData>& item);
  const std::optional<ItemData>& ShownWeapon() const { return _weapon; }
  engine::GameObject* WeaponModel() const { return _weaponModel.get(); }

  void ShowOutline(bool show);
  // The outline component's own state when there is one.
  bool OutlineShown() const;
  CharacterOutline* Outline() const { return _outline.get(); }

 private:
  std::optional<ItemData> _weapon;
  engine::Ref<engine::GameObject> _weaponModel;
  bool _outlineShown = false;
};

}  // namespace burrow
