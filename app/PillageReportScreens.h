/*
 * Declares one builder and only forward-declares the engine it takes by reference.
 */
#pragma once

namespace engine {
class Engine;
}

namespace burrow {

void BuildPillageReportScreens(engine::Engine& engine);

}  // namespace burrow
