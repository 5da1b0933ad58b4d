#pragma once

#include <functional>

#include "engine/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace burrow {

class PopupCrateRewardSlot;

// The game scene's crates: the crate and lootbox information pop-ups
// with the overflow question, the crate opening with its reward tiles, and the fragments HUD
// with its repair pop-up.
void BuildCrateScreens(engine::Engine& engine);

// A reward tile laid out for the reward screens, under `parent`.
PopupCrateRewardSlot& RewardTile(engine::GameObject& parent);
// Lays `row`'s shown tiles out in rows of four, in child order.
void AddRewardGrid(engine::GameObject& row);
// The template of a crate's opening animation: a tinted picture named `name` filling its parent.
std::function<engine::GameObject&(engine::GameObject& parent)> CrateAnimation(const char* name, engine::Color tint);

}  // namespace burrow
