#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// Throwing items away in the window: the inventory's trash controls and the drop and
// disassemble confirmation.
void BuildDropScreens(engine::Engine& engine);

}  // namespace burrow
