#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// A scene light. It is switched on and off through `set_enabled`; the headless client only
// keeps its settings.
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1.0f;

  // Lights the scene now: enabled on an active object.
  bool isLit() const { return isActiveAndEnabled(); }
};

}  // namespace engine
