#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The battle scene's result screens (victory and defeat, with their destroyed-items panels)
// and its loot objects: three loot boxes, the second also the jail of the rescued, and the
// dead backpack. Built into the battle scene with the rest of it.
void BuildBattleResultScreens(engine::Engine& engine);

}  // namespace burrow
