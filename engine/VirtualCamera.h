#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class Camera;

// A follow-camera rig. While enabled it turns itself towards its look-at point each frame
// (after Update) and, when it drives a camera, puts that camera at its own pose. Disabled,
// it leaves the camera to whoever moves it.
class VirtualCamera : public Component {
 public:
  // The point to aim at; none leaves the rotation alone.
  Ref<GameObject> lookAt;
  // The camera this rig drives; none drives nothing.
  Ref<Camera> output;

  void set_lookAt(GameObject* target) { lookAt = target ? target->ref() : Ref<GameObject>(); }

 protected:
  void LateUpdate() override;
};

}  // namespace engine
