#pragma once

namespace engine {
class Engine;
}

namespace burrow {

struct PvpScreenParts;

// The PvP tutorial's spotlights, world-view hand and gates on the controls it holds back.
void BuildPvpTutorialScreens(engine::Engine& engine, const PvpScreenParts& pvpScreen);

}  // namespace burrow
