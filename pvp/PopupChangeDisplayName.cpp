#include "pvp/PopupChangeDisplayName.h"

#include "engine/ui/Controls.h"
#include "pvp/PVPTutorialManager.h"

namespace burrow {

PopupChangeDisplayName::ChangeNameButtonController::ChangeNameButtonController(engine::ui::Button& button)
    : button(button.refAs<engine::ui::Button>()) {
  listener_ = button.onClick.AddListener([] {
    const PVPTutorialManager* tutorial = PVPTutorialManager::Instance();
    if (tutorial && tutorial->IsTutorialFinished()) OnOpenChangeNamePopup.Invoke();
  });
}

void PopupChangeDisplayName::ChangeNameButtonController::Teardown() {
  if (!listener_) return;
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(*listener_);
  listener_.reset();
}

}  // namespace burrow
