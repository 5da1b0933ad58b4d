#pragma once

#include "engine/Ref.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace burrow {

// What the PvP tutorial points at on the PvP screen.
struct PvpScreenParts {
  engine::Ref<engine::GameObject> screen;  // carries the PvpScreenUI
  engine::Ref<engine::ui::Button> battleButton;
};

// The PvP screen with its map and cards, and the new-opponents notification.
PvpScreenParts BuildPvpScreens(engine::Engine& engine);

}  // namespace burrow
