#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace burrow {

// How the market's pop-ups open: the scene's animator grows their content in (it sits above the
// market, so the game scene connects it); unset, or without content, the canvas is just enabled.
struct PopupOpening {
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animate;

  static void Open(engine::ui::Canvas& canvas, engine::GameObject* content) {
    if (animate && content) {
      animate(canvas, content->transform());
    } else {
      canvas.set_enabled(true);
    }
  }
};

}  // namespace burrow
