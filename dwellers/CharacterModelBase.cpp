#include "dwellers/CharacterModelBase.h"

#include "engine/Engine.h"

namespace burrow {

void CharacterModelBase::EquipWeapon(const std::optional<ItemData>& item) {
  _weapon = item;
  if (engine::GameObject* held = _weaponModel.get()) engine().Destroy(*held);
  _weaponModel = nullptr;
  if (!item) return;
  engine::GameObject& model = engine().CreateObject(item->ID);
  engine::Transform* pivot = _weaponPivot.get();
  model.SetParent(pivot ? &pivot->gameObject() : &gameObject());
  _weaponModel = model.ref();
}

void CharacterModelBase::ShowOutline(bool show) {
  _outlineShown = show;
  if (CharacterOutline* outline = _outline.get()) outline->set_enabled(show);
}

bool CharacterModelBase::OutlineShown() const {
  if (const CharacterOutline* outline = _outline.get()) return outline->enabled();
  return _outlineShown;
}

}  // namespace burrow
