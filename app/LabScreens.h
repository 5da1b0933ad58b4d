#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The research lab: its panel with the kinds' tiles and the running research's footer, and
// its details pop-up with the start button; and the market's messages for gunpowder or hard
// currency too short.
void BuildLabScreens(engine::Engine& engine);

}  // namespace burrow
