#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The item details pop-up laid out in the window over the inventory screen, the taps on the
// unit's weapon and outfit slots, and the seams of the pop-up, the repair block and the
// screen's moves to the shelter, the workshops and the market above them.
void BuildItemInfoScreens(engine::Engine& engine);

}  // namespace burrow
