/*
 * Opens a notice when building fails for lack of space and announces its opening and closing
 * through events.
 */
#include "zizeriz/PopupNoMoreZizerizSpaceForBuilding.h"

#include "core/GameEvents.h"
#include "engine/ui/Canvas.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void PopupNoMoreZizerizSpaceForBuilding::Awake() {
  if (auto* canvas = gameObject().GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  // Hides through HidePopup and not Close, so start-up plays no sound and raises no closing event.
  HidePopup();
  GameEvents::OnTryingBuildingNewModuleButNotSpaceAvailable.Add(this, [this] { ShowPopup(); });
}

void PopupNoMoreZizerizSpaceForBuilding::OnDestroy() {
  GameEvents::OnTryingBuildingNewModuleButNotSpaceAvailable.RemoveAll(this);
}

void PopupNoMoreZizerizSpaceForBuilding::ShowPopup() {
  // Goes out before the canvas check, so listeners hear of the opening even if there is no canvas.
  GameEvents::OnOpenNoMoreZizerizSpacePopup.Invoke();
  if (!_canvas) return;
  // The hook needs _content to animate; lacking either, the canvas is enabled directly.
  if (animateOpen && _content) {
    animateOpen(*_canvas, _content->transform());
  } else {
    _canvas->set_enabled(true);
  }
}

void PopupNoMoreZizerizSpaceForBuilding::Close() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  HidePopup();
  GameEvents::OnCloseNoMoreZizerizSpacePopup.Invoke();
}

void PopupNoMoreZizerizSpaceForBuilding::HidePopup() {
  if (_canvas) _canvas->set_enabled(false);
}

bool PopupNoMoreZizerizSpaceForBuilding::Shown() const { return _canvas && _canvas->enabled(); }

}  // namespace burrow
