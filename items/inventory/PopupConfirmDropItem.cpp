/*
 * Fills a popup with one item's icon and name and shows it by enabling its canvas; its buttons
 * share a handler that plays a click sound and hides it again.
 */
#include "items/inventory/PopupConfirmDropItem.h"

#include <memory>

#include "ui/services/SoundFxManager.h"

namespace burrow {

void PopupConfirmDropItem::Awake() {
  Hide();
  for (const auto* button : {&_btnClose, &_btnCancel, &_btnDrop}) {
    // The button is stored beside its listener id because OnDestroy needs both to take the
    // listener off again; unset buttons are skipped.
    if (*button) _listeners.emplace_back(*button, (*button)->onClick.AddListener([this] { ButtonPressed(); }));
  }
}

void PopupConfirmDropItem::OnDestroy() {
  for (const auto& [button, id] : _listeners) {
    if (button) button->onClick.RemoveListener(id);
  }
  _listeners.clear();
}

void PopupConfirmDropItem::Show(const ItemData& item) {
  if (engine::ui::Image* icon = _imgIcon.get()) {
    icon->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{item.IconName()});
  }
  if (engine::ui::Text* name = _txtName.get()) name->text = item.Name;
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
}

void PopupConfirmDropItem::Hide() {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
}

void PopupConfirmDropItem::ButtonPressed() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Hide();
}

}  // namespace burrow
