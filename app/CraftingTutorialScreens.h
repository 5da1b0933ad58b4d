#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The crafting tutorial in the game scene: its manager, its four steps and what they point
// at. Built after the room panel and the crafting screen.
void BuildCraftingTutorialScreens(engine::Engine& engine);

}  // namespace burrow
