/*
 * Shows or hides the pointing hand together with the canvas that Awake finds on the same object;
 * an absent one is skipped, but HandShown needs both.
 */
#include "workshops/powerups/PopupPowerupTutorial.h"

#include "engine/ui/Canvas.h"

namespace burrow {

void PopupPowerupTutorial::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
}

void PopupPowerupTutorial::PointModuleHand(bool enabled) {
  if (_canvas) _canvas->set_enabled(enabled);
  if (_pointModuleHand) _pointModuleHand->SetActive(enabled);
}

bool PopupPowerupTutorial::HandShown() const {
  return _canvas && _canvas->enabled() && _pointModuleHand && _pointModuleHand->activeSelf();
}

}  // namespace burrow
