#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The layers by name: the engine's own ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4, "UI" 5) and the battle's ("PlayerBattleUnit" 8, "EnemyUnit" 9, "Obstacle" 10).
// The other numbers up to 31 have no name.
struct LayerMask {
  static constexpr int kLayers = 32;
  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // "" for a layer without a name or out of range.
  static std::string LayerToName(int layer);
  // The bits of the named layers; names no layer has add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
