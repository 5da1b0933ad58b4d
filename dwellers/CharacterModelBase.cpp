/*
 * Keeps the visible state of a character rig: which head, torso and legs objects are active, which
 * weapon model hangs on it and whether its outline is drawn. Body parts already exist and are
 * switched on and off, while weapon models are created and destroyed on each change. The
 * remembered indices and weapon item decide what the next call hides or keeps, so they have to
 * stay in step with what is shown.
 */
#include "dwellers/CharacterModelBase.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {

void CharacterModelBase::Awake() {
  // An outline assigned beforehand is kept; the search covers only this object's own components.
  if (!_outline) {
    if (auto* outline = GetComponent<engine::OutlineEffect>()) _outline = outline->refAs<engine::OutlineEffect>();
  }
}

void CharacterModelBase::EquipWeapon(const std::optional<ItemData>& item) {
  // The same item keeps its model: no flicker, no new muzzle or sound.
  if (item && _weaponItemData && item->ID == _weaponItemData->ID) return;
  // Remembered before the model is built, so the item counts as shown even if its template is
  // missing, and equipping the same id again does not retry.
  _weaponItemData = item;
  CreateWeaponModel(item);
}

void CharacterModelBase::SetWeaponModel(const std::optional<ItemData>& item) { CreateWeaponModel(item); }

void CharacterModelBase::CreateWeaponModel(const std::optional<ItemData>& item) {
  if (burrow::WeaponModel* held = _weaponModel.get()) engine().Destroy(held->gameObject());
  // Cleared before the early returns below, so bare hands and a missing template both leave
  // WeaponModel() null.
  _weaponModel = nullptr;
  if (!item) return;
  engine::Transform* pivot = _weaponPivot.get();
  engine::GameObject& parent = pivot ? pivot->gameObject() : gameObject();
  engine::GameObject* model = nullptr;
  if (!item->WeaponPrefab.empty()) {
    model = engine().Instantiate(item->WeaponPrefab);  // logs a missing template
    if (!model) return;
  } else {
    model = &engine().CreateObject(item->ID);
  }
  model->SetParent(&parent);
  auto* weapon = model->GetComponent<burrow::WeaponModel>();
  if (!weapon) weapon = &model->AddComponent<burrow::WeaponModel>();
  _weaponModel = weapon->refAs<burrow::WeaponModel>();
}

void CharacterModelBase::SwapPart(std::vector<engine::Ref<engine::GameObject>>& parts, const char* what, int from,
                                  int to, bool noneAtZero) {
  if (parts.empty()) return;  // a rig without parts of this kind: nothing to dress
  if (to < 0 || static_cast<size_t>(to) >= parts.size()) {
    if (noneAtZero && to == 0) {
      // Head 0 only hides the current one.
    } else {
      engine::Log::Error(std::string("CharacterModelBase '") + gameObject().name() + "': no " + what + " part " +
                         std::to_string(to) + " of " + std::to_string(parts.size()));
      return;
    }
  }
  const auto show = [&](int index, bool shown) {
    if (noneAtZero && index == 0) return;
    if (index < 0 || static_cast<size_t>(index) >= parts.size()) return;
    if (engine::GameObject* part = parts[static_cast<size_t>(index)].get()) part->SetActive(shown);
  };
  // Hiding comes first so that equipping the current index again leaves it shown: with from and to
  // both 1, part 1 goes off and then on.
  show(from, false);
  show(to, true);
}

void CharacterModelBase::EquipHead(int index) {
  SwapPart(_heads, "head", _currentHead, index, true);
  // Repeats SwapPart's range test, since that returns nothing. With three heads 0 to 2 are stored,
  // while 3 or -1 keeps the old index, which the next swap must hide.
  if (index == 0 || (index > 0 && static_cast<size_t>(index) < _heads.size())) _currentHead = index;
}

void CharacterModelBase::EquipTorso(int index) {
  SwapPart(_torsos, "torso", _currentTorso, index, false);
  if (index >= 0 && static_cast<size_t>(index) < _torsos.size()) _currentTorso = index;
}

void CharacterModelBase::EquipLegs(int index) {
  SwapPart(_legs, "legs", _currentLegs, index, false);
  if (index >= 0 && static_cast<size_t>(index) < _legs.size()) _currentLegs = index;
}

int CharacterModelBase::GetIndexByID(const std::vector<Equipment>& parts, const std::string& partId) {
  for (const Equipment& part : parts) {
    if (part.ID == partId) return part.index;
  }
  return -1;
}

void CharacterModelBase::ShowOutline(bool show) {
  _outlineShown = show;
  engine::OutlineEffect* outline = _outline.get();
  if (!outline) return;
  // Refreshed before enabling, so the outline does not come on with a stale set of renderers.
  if (show) outline->RefreshRenderers();
  outline->set_enabled(show);
}

bool CharacterModelBase::OutlineShown() const {
  // The component wins over the flag because other code may switch it off without going through
  // ShowOutline.
  if (const engine::OutlineEffect* outline = _outline.get()) return outline->enabled();
  return _outlineShown;
}

}  // namespace burrow
