#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class ResourceAnimationsManager;

// The game scene's resource flights: their manager with its settings and the canvas its
// icons fly in, over the HUD and the pop-ups, under the screen fade.
ResourceAnimationsManager& BuildResourceFlights(engine::Engine& engine);

}  // namespace burrow
