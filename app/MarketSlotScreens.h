#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The market's building slot, one cell of the buildings panel's two-column grid.
inline constexpr const char* kMarketBuildingSlotTemplate = "market/building_slot";

// Registers the building slot's template with its tutorial rows.
void BuildMarketSlotScreens(engine::Engine& engine);

}  // namespace burrow
