#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// Drawing settings shared by the renderers that use them.
struct Material {
  std::string name;
  Vector2 mainTextureOffset{};
};

// Draws its object with a material. The scene (or a test) says whether it is on screen.
class Renderer : public Component {
 public:
  bool isVisible = true;
  // Where there is no art: the extent of the box drawn for it, centred on its object, in its
  // object's space (so scaled with it), and the box's colour.
  Vector3 size{1, 1, 1};
  Color color{0.55f, 0.6f, 0.7f, 1};
  // The material as assigned, possibly shared with other renderers.
  std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();

  // This renderer's own copy of its material, made on first use, so that changing it
  // leaves the other renderers alone. From then on it is also the shared material.
  Material& material() {
    if (!ownMaterial_ || ownMaterial_ != sharedMaterial) {
      ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
      sharedMaterial = ownMaterial_;
    }
    return *ownMaterial_;
  }

 private:
  std::shared_ptr<Material> ownMaterial_;
};

// Marks a part of the scene seen from one side only, like the face of a building: its
// renderers and world-space canvases are drawn while the camera looks at its front (the side
// its forward points away from, as a canvas's) within 45 degrees, and not from beside or
// behind it.
class OneSided : public Component {};

}  // namespace engine
