#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The inventory screen laid out in the window: the unit view with its slots and stats, the
// carousel, the storage tabs and grid, and the room's cards.
void BuildInventoryScreens(engine::Engine& engine);

}  // namespace burrow
