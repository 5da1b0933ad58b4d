#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace burrow {

// The battle scenes named by the battle points, each built from its description in the data
// folder: the controller with its places and timings, its camera and its HUD.
void RegisterBattleScene(engine::Engine& engine);
// The same from a description's text; throws std::runtime_error naming the fault.
void RegisterBattleScene(engine::Engine& engine, const std::string& description);

// The game scene's loading screen over the battle and the shelter hidden while it is on.
void BuildBattleLoading(engine::Engine& engine);

}  // namespace burrow
