#pragma once

#include <memory>
#include <string>
#include <vector>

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
  std::unique_ptr<Component> Clone() const override {
    auto copy = std::make_unique<Renderer>();
    CopyTo(*copy);
    return copy;
  }

  Material& material() {
    if (!ownMaterial_ || ownMaterial_ != sharedMaterial) {
      ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
      sharedMaterial = ownMaterial_;
    }
    return *ownMaterial_;
  }

 protected:
  void CopyTo(Renderer& copy) const {
    copy.isVisible = isVisible;
    copy.size = size;
    copy.color = color;
    copy.sharedMaterial = sharedMaterial;
  }

 private:
  std::shared_ptr<Material> ownMaterial_;
};

// A mesh bent by a skeleton: the mesh by name, the bones that move its vertices (in the
// mesh's bone order) and the bone the whole skin hangs from. A bone gone reads as absent.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::string sharedMesh;
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  std::unique_ptr<Component> Clone() const override {
    auto copy = std::make_unique<SkinnedMeshRenderer>();
    CopyTo(*copy);
    copy->sharedMesh = sharedMesh;
    copy->bones = bones;
    copy->rootBone = rootBone;
    return copy;
  }
};

// Marks a part of the scene seen from one side only, like the face of a building: its
// renderers and world-space canvases are drawn while the camera looks at its front (the side
// its forward points away from, as a canvas's) within 45 degrees, and not from beside or
// behind it.
class OneSided : public Component {};

}  // namespace engine
