#pragma once

#include <memory>

namespace engine {
class Engine;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace burrow {

class IconsManagerData;
class ResourceAnimationsManager;

// The game scene's resource flights: their manager with its settings and the canvas its
// icons fly in, over the HUD and the pop-ups, under the screen fade.
ResourceAnimationsManager& BuildResourceFlights(engine::Engine& engine);
// Where a bought pack's hard currency starts its flight: the middle of the window, where the
// store was; and the icon it flies.
engine::ui::RectTransform& PurchaseStartPoint(ResourceAnimationsManager& flights);
std::shared_ptr<IconsManagerData> PurchaseIcons();

}  // namespace burrow
