#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class CraftingUI;

// The crafting screen of the weapon and outfit workshops: its counters, sub-type tabs, rarity
// toggles, recipe, progress and claim views, the claimed item and the recipes' list.
CraftingUI& BuildCraftingScreens(engine::Engine& engine);

}  // namespace burrow
