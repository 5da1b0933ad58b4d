#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class SplashLoader;

// The start scene's splash: the logo, the progress bar the loader fills and the version.
void BuildSplash(engine::Engine& engine, SplashLoader& splash);

// The intro scene "showoff": a staged squad against a few raiders, the story after the fight
// and its dialog with the continue button, drawn over the game while the world is hidden.
void BuildShowoffScene(engine::Engine& engine);

}  // namespace burrow
