#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/Pointer.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Signal.h"

namespace burrow {

// A control whose tap also reaches the control below it: its own callbacks run, then the
// tap goes to the first control under the finger other than itself.
class ClickThroughUI : public engine::ui::Selectable, public engine::render::IPointerClickHandler {
 public:
  engine::ui::Signal<> OnClicked;  // set in the scene

  void OnPointerClick(const engine::render::PointerEventData& data) override;
};

// A control whose tap does nothing when it ends a drag.
class ButtonIgnoreDrag : public engine::ui::Selectable,
                         public engine::render::IPointerClickHandler,
                         public engine::render::IDragHandler {
 public:
  engine::ui::Signal<> OnClicked;  // set in the scene
  bool isDragging = false;

  void OnPointerClick(const engine::render::PointerEventData& data) override;
  void OnBeginDrag(const engine::render::PointerEventData& data) override;
  void OnEndDrag(const engine::render::PointerEventData& data) override;
};

// A button's tooltip: shown while the button is held, when its owner allows it; it hides
// `hideDelay` seconds of game time after the release.
class ButtonTooltip : public engine::Component {
 public:
  // ---- set in the scene
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::GameObject> tooltip;  // the tooltip's object
  float hideDelay = 1;
  // Set by the screen that owns the button, cleared when it closes.
  std::function<bool()> CanOpenTooltip;

  // Bound to the button's press and release.
  void ShowTooltip();
  void HideTooltip();
  bool hiding() const { return static_cast<bool>(hideRoutine); }

 private:
  engine::Routine HideLater();
  engine::RoutineHandle hideRoutine{};
};

// A button image that ignores touches on its transparent pixels.
class AlphaButton : public engine::Component {
 public:
  float AlphaThreshold = 0.1f;  // set in the scene

 protected:
  void Start() override;
};

}  // namespace burrow
