#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The market's messages for an action short of gunpowder or of hard currency, each over
// whatever screen is open and closed back to it.
void BuildNotEnoughScreens(engine::Engine& engine);

}  // namespace burrow
