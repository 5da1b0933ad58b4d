#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class ShowoffManager;

// The intro's battle in the "showoff" scene: its camera, a staged squad against a few
// raiders as labelled boxes with their bars, and the sums of both sides with the stage of
// the story above them. The manager gets the camera to switch off when the intro ends.
void BuildShowoffBattle(engine::Engine& engine, ShowoffManager& manager);

}  // namespace burrow
