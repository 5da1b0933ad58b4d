#pragma once

#include <string>
#include <string_view>

namespace engine {

// The render layers by name: the engine's own ("Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5). The other numbers up to 31 have no name.
struct LayerMask {
  static constexpr int kLayers = 32;
  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // "" for a layer without a name or out of range.
  static std::string LayerToName(int layer);
};

}  // namespace engine
