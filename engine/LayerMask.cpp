/*
 * Translates between layer names and numbers by scanning one small fixed table, and builds bit
 * masks from names through the same lookup.
 */
#include "engine/LayerMask.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<int, std::string_view>, 8> kNamed{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
    {8, "PlayerBattleUnit"},
    {9, "EnemyUnit"},
    {10, "Obstacle"},
}};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (const auto& [layer, n] : kNamed) {
    if (n == name) return layer;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  for (const auto& [l, n] : kNamed) {
    if (l == layer) return std::string(n);
  }
  return {};
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // The check keeps -1 out of the shift, which is undefined for negative counts. "UI" and
    // "Obstacle" give 32 | 1024 = 1056.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
