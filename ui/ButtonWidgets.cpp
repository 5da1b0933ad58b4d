/*
 * Small button behaviours for taps, drags, tooltips and transparent images. Each reacts to pointer
 * or scene callbacks and keeps at most a flag or a pending routine between them.
 */
#include "ui/ButtonWidgets.h"

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

void ClickThroughUI::OnPointerClick(const engine::render::PointerEventData& data) {
  OnClicked.Invoke();
  if (!data.frame) return;
  for (engine::Component* hit : engine::render::RaycastAll(*data.frame, data.pixel)) {
    // The control a hit graphic belongs to, inside its canvas.
    for (engine::GameObject* o = &hit->gameObject(); o; o = o->parent()) {
      auto* control = o->GetComponent<engine::ui::Selectable>();
      if (control == this) break;
      if (control) {
        engine::render::SendClick(*control, data);
        return;
      }
      if (o->GetComponent<engine::ui::Canvas>()) break;
    }
  }
}

void ButtonIgnoreDrag::OnPointerClick(const engine::render::PointerEventData&) {
  // Relies on the click arriving before OnEndDrag clears the flag.
  if (!isDragging) OnClicked.Invoke();
}

void ButtonIgnoreDrag::OnBeginDrag(const engine::render::PointerEventData&) { isDragging = true; }

void ButtonIgnoreDrag::OnEndDrag(const engine::render::PointerEventData&) { isDragging = false; }

void ButtonTooltip::ShowTooltip() {
  if (!CanOpenTooltip || !CanOpenTooltip()) return;
  if (tooltip) tooltip->SetActive(true);
  // A hide still pending from an earlier release would otherwise close the tooltip while the
  // button is held again.
  if (hideRoutine) StopCoroutine(hideRoutine);
  hideRoutine = {};
}

void ButtonTooltip::HideTooltip() {
  if (!tooltip || !tooltip->activeSelf()) return;
  if (hideRoutine) StopCoroutine(hideRoutine);
  hideRoutine = StartCoroutine(HideLater());
}

engine::Routine ButtonTooltip::HideLater() {
  co_await engine::WaitForSeconds{hideDelay};
  if (tooltip) tooltip->SetActive(false);
  hideRoutine = {};
}

void AlphaButton::Start() {
  if (auto* image = GetComponent<engine::ui::Image>()) image->alphaHitTestMinimumThreshold = AlphaThreshold;
}

}  // namespace burrow
