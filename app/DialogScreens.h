#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class DialogSystem;

// The game scene's dialog box: the portraits at either side, the crossed name labels, the line
// and the next marker over a full-screen tap area, with the game-moment dialogs of the data file.
DialogSystem& BuildDialogBox(engine::Engine& engine);

}  // namespace burrow
