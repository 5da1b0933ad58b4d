#pragma once

namespace engine {
class Engine;
class GameObject;
}

namespace burrow {

// The inventory screen laid out in the window: the unit view with its slots and stats, the
// carousel, the storage tabs and grid, and the room's cards.
void BuildInventoryScreens(engine::Engine& engine);

// Makes `o` an item place as the storage draws it: background, rarity bar, icon and name,
// level, badge and durability pips; a tap selects it.
void BuildItemTile(engine::GameObject& o);

}  // namespace burrow
