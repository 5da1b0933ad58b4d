#pragma once

namespace engine {

// Whether the application still runs: an engine is current and no quit was asked for. A
// routine on real-time waits checks it after each wait, as the game clock may be gone.
bool ApplicationIsRunning();

}  // namespace engine
