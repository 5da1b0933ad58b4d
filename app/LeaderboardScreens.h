/*
 * Declares one builder function, with the engine type only forward-declared.
 */
#pragma once

namespace engine {
class Engine;
}

namespace burrow {

void BuildLeaderboardScreens(engine::Engine& engine);

}  // namespace burrow
