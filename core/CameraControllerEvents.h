#pragma once

#include "engine/Event.h"

namespace burrow {

// The camera controller (with the screens, above the game subsystems) announces the world
// view's drags here, for the world view's locations below it.
struct CameraControllerEvents {
  // A world-view drag moved in this frame.
  static inline engine::Event<> OnWorldViewStartDragging;
  // The world-view drag ended.
  static inline engine::Event<> OnWorldViewStopDragging;
};

}  // namespace burrow
