#pragma once

#include <optional>

#include "backend/records/ItemData.h"
#include "engine/Object.h"

namespace burrow {

// The model rig of a character: the weapon it holds and its selection outline.
class CharacterModelBase : public engine::Component {
 public:
  // Shows the item's weapon model; none shows bare hands.
  void EquipWeapon(const std::optional<ItemData>& item) { _weapon = item; }
  const std::optional<ItemData>& ShownWeapon() const { return _weapon; }

  void ShowOutline(bool show) { _outlineShown = show; }
  bool OutlineShown() const { return _outlineShown; }

 private:
  std::optional<ItemData> _weapon;
  bool _outlineShown = false;
};

}  // namespace burrow
