#pragma once

#include <vector>

#include "backend/records/FTUEStep.h"
#include "engine/Engine.h"
#include "ui/FTUEStepGroups.h"

namespace burrow {

// Build indices of the client's scenes.
inline constexpr int kStartScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kGameScene = 2;
inline constexpr int kShowoffScene = 3;

// Registers "start" (0), "menu" (1), "game" (2) and the intro "showoff" (3) with their builders.
void RegisterScenes(engine::Engine& engine);

// The start scene holds the persistent services of the cold start; the game scene the
// error path, the timer service and the background handler.
void BuildStartScene(engine::Engine& engine);
void BuildGameScene(engine::Engine& engine);
// The tutorial's step groups of the game scene, and the main list the scene's tutorial
// builds from them.
FTUEStepGroups TutorialStepGroups();
std::vector<FTUEStep> TutorialMainSteps();

}  // namespace burrow
