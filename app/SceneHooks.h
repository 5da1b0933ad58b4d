#pragma once

namespace burrow {

// The subsystems below the game scene's managers reach them through hooks. The scene
// connects them when it is built; each looks the manager up when called, so with that
// manager absent it does what the subsystem does without one.
void ConnectSceneHooks();

}  // namespace burrow
