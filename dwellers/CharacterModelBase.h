#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "dwellers/WeaponModel.h"
#include "engine/Effects.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// The selection outline drawn around a model; others may switch it off directly.
class CharacterOutline : public engine::OutlineEffect {};

// The model rig of a character (dwellers, enemy soldiers, rescued survivors): interchangeable
// head, torso and legs parts, the weapon it holds and its selection outline.
class CharacterModelBase : public engine::Component {
 public:
  // A part id and the index of its object.
  struct Equipment {
    std::string ID;
    int index = 0;
  };

  // Set in the scene. Head 0 means no extra head part; one torso and one legs part show.
  std::vector<engine::Ref<engine::GameObject>> _heads;
  std::vector<engine::Ref<engine::GameObject>> _torsos;
  std::vector<engine::Ref<engine::GameObject>> _legs;
  // What the inventory's preview moves to its layer.
  std::vector<engine::Ref<engine::Transform>> _visiblePartsAtInventory;
  // Where weapon models go (the rig itself when unset) and the outline (found on wake).
  engine::Ref<engine::Transform> _weaponPivot;
  engine::Ref<engine::OutlineEffect> _outline;

  // Shows the item's weapon in place of the one held, unless it is the same item (by id);
  // none shows bare hands. The model is the item's weapon template; an item without one
  // gets a plain stand-in named by its id.
  void EquipWeapon(const std::optional<ItemData>& item);
  // Replaces the weapon model without the same-item check and without remembering the item.
  void SetWeaponModel(const std::optional<ItemData>& item);
  const std::optional<ItemData>& ShownWeapon() const { return _weaponItemData; }
  burrow::WeaponModel* WeaponModel() const { return _weaponModel.get(); }

  void EquipHead(int index);
  void EquipTorso(int index);
  void EquipLegs(int index);
  int CurrentHead() const { return _currentHead; }
  int CurrentTorso() const { return _currentTorso; }
  int CurrentLegs() const { return _currentLegs; }
  int CurrentBodyIndex() const { return _currentBodyIndex; }
  const std::vector<engine::Ref<engine::Transform>>& VisiblePartsAtInventory() const {
    return _visiblePartsAtInventory;
  }
  // The index of the first entry with this id, or -1.
  static int GetIndexByID(const std::vector<Equipment>& parts, const std::string& partId);

  // Showing first takes the rig's current renderers again (parts and weapon may have changed).
  void ShowOutline(bool show);
  // The outline component's own state when there is one.
  bool OutlineShown() const;
  engine::OutlineEffect* Outline() const { return _outline.get(); }

 protected:
  void Awake() override;

 private:
  void CreateWeaponModel(const std::optional<ItemData>& item);
  // Hides the part at `from` and shows the one at `to`; an index outside the list is
  // logged and left alone. `noneAtZero`: index 0 stands for no part.
  void SwapPart(std::vector<engine::Ref<engine::GameObject>>& parts, const char* what, int from, int to,
                bool noneAtZero);

  std::optional<ItemData> _weaponItemData;
  engine::Ref<burrow::WeaponModel> _weaponModel;
  int _currentHead = 0;
  int _currentTorso = 0;
  int _currentLegs = 0;
  int _currentBodyIndex = 0;
  bool _outlineShown = false;
};

}  // namespace burrow
