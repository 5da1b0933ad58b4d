#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The new-invasion pop-up: the location's picture and text, its countdown and two buttons.
void BuildInvasionScreens(engine::Engine& engine);

}  // namespace burrow
