/*
 * Turns the rig before copying its pose, so the camera gets the rotation of this same frame.
 */
#include "engine/VirtualCamera.h"

#include "engine/Camera.h"

namespace engine {

void VirtualCamera::LateUpdate() {
  if (lookAt) transform().LookAt(lookAt->transform().position());
  if (output) {
    Transform& cam = output->transform();
    cam.set_position(transform().position());
    cam.set_rotation(transform().rotation());
  }
}

}  // namespace engine
