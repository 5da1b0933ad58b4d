#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class PopupRepairWorkshop;

// The repair workshop's screen: its title, the slots in display order and the close control.
PopupRepairWorkshop& BuildRepairWorkshopScreen(engine::Engine& engine);

}  // namespace burrow
