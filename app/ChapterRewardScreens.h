#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The game scene's chapter reward pop-up: the crate, the row of reward tiles, the flights and
// the collect button.
void BuildChapterRewardScreens(engine::Engine& engine);

}  // namespace burrow
