#pragma once

#include <optional>

#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

// A scene object that takes taps: a press on the boxes its renderers and its children's are
// drawn as (Renderer::size), seen through `camera`, raises onPress; the finger leaving the
// screen afterwards over the object raises onRelease in the next frame's update (as a
// pointer area's release, the frame whose input shows the touch ended).
class ClickableObject : public Component {
 public:
  // The camera the object is tapped through; none: the scene's main camera.
  Ref<Camera> camera;
  Event<> onPress;
  Event<> onRelease;
  // Taps count only while it can open and no inventory covers the scene; the owner sets both
  // (the help message and crate pop-ups, the inventory screen).
  bool CanOpen = true;
  bool inventoryOpen = false;

  // The camera taps go through now; null when it is gone or switched off.
  Camera* TapCamera() const;
  // How far along `ray` (from its origin, forward only) it meets the nearest shown box of this
  // object and its active children, as `seenBy` draws them; none when it misses.
  std::optional<float> Raycast(const Ray& ray, const Camera& seenBy) const;

  // The nearest object under `viewport` (0..1 across the view from the left, 0..1 up from the
  // bottom) among the active, enabled clickable objects of `engine`, each seen through its own
  // camera; null when none is hit.
  static ClickableObject* Under(const Engine& engine, Vector2 viewport);

  bool TakesTaps() const { return CanOpen && !inventoryOpen; }

  // What the window's input calls on the object pressed; nothing while it takes no taps.
  void Press();
  void Release();
  // The press taken ends with no release: the finger left the screen elsewhere.
  void CancelPress() { pressed_ = false; }
  // Run the press and release actions directly, whatever the flags.
  void Select() { onPress.Invoke(); }
  void ReleaseNow() { onRelease.Invoke(); }

 protected:
  void Update() override;

 private:
  bool releasePending_ = false;
  bool pressed_ = false;
};

}  // namespace engine
