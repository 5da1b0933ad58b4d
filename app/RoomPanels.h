#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The game scene's selected-room panel with its information and upgrade sheets, and the
// offer of the soft currency an upgrade lacks.
void BuildRoomPanels(engine::Engine& engine);

}  // namespace burrow
