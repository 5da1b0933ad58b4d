/*
 * Finds the rig's animator on its own object and moves the worn parts to the inventory's render
 * layer.
 */
#include "dwellers/CharacterVisualConfiguration.h"

#include "engine/LayerMask.h"

namespace burrow {

void CharacterVisualConfiguration::Awake() {
  if (auto* animator = GetComponent<engine::Animator>()) _animator = animator->refAs<engine::Animator>();
}

void CharacterVisualConfiguration::SetInventoryLayer() {
  const int layer = engine::LayerMask::NameToLayer(_inventoryLayer);
  for (engine::GameObject* part :
       {CurrentHelmet(), CurrentTorso(), CurrentLegs(), CurrentBackpack(), CurrentSkin(), CurrentHair()}) {
    // An empty slot is null and is skipped.
    if (part) part->set_layer(layer);
  }
}

}  // namespace burrow
