#pragma once

#include "engine/Engine.h"

namespace burrow {

// Build indices of the client's scenes.
inline constexpr int kStartScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kGameScene = 2;

// Registers "start" (0), "menu" (1) and "game" (2) with their builders.
void RegisterScenes(engine::Engine& engine);

}  // namespace burrow
