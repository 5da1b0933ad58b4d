#pragma once

namespace engine {
class Engine;
}

namespace burrow {

// The display-name pop-up.
void BuildNameScreens(engine::Engine& engine);

}  // namespace burrow
