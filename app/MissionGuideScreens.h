#pragma once

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace burrow {

// The mission guide's canvas and hand, its step lists from the data file, its fixed anchors
// on the HUD's and the pre-battle pop-up's buttons, and its look-ups of rooms and market
// slots. Built after the HUD and the pre-battle pop-up.
void BuildMissionGuide(engine::Engine& engine, engine::Camera& worldCamera);

}  // namespace burrow
