/*
 * Sets up the manager and canvas that resource icons fly in, and supplies the start point and icon
 * table for the flight of bought hard currency. PurchaseStartPoint reads the canvas stored by
 * BuildResourceFlights, so it needs the manager that function returns.
 */
#include "app/FlightScreens.h"

#include "core/IconsManagerData.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "market/ResourceAnimationsManager.h"

namespace burrow {

namespace {

constexpr int kFlightsOrder = 895;  // over the pop-ups (up to 890), under the fade (900)

}  // namespace

ResourceAnimationsManager& BuildResourceFlights(engine::Engine& engine) {
  engine::GameObject& root = engine.CreateObject("ResourceAnimationsManager");
  // The canvas is a child of the manager's object and is stretched over the whole parent area, so
  // flights can cross the full window.
  engine::GameObject& canvasObject = engine.CreateObject("Animation Canvas");
  canvasObject.SetParent(&root);
  canvasObject.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = kFlightsOrder;
  auto& manager = root.AddComponent<ResourceAnimationsManager>();
  manager._animationCanvas = canvas.refAs<engine::ui::Canvas>();
  manager._amountAnimations = 5;
  manager._delayToSpawnEachResource = 0.08f;
  manager._centerOffsetRadius = 30;
  manager._animateScale = true;
  manager._animateScaleValue = 0.6f;
  // The resource's sprite, tinted warm: the drawing table knows few reward sprites, and a
  // bare white square over the rooms reads as a glitch.
  manager._animatedResourceTemplate = [&engine](engine::GameObject& parent) -> engine::GameObject& {
    engine::GameObject& icon = engine.CreateObject("Flying Resource");
    icon.SetParent(&parent);
    icon.AddComponent<engine::ui::RectTransform>().sizeDelta = {64, 64};
    auto& image = icon.AddComponent<engine::ui::Image>();
    image.color = {1, 0.85f, 0.25f, 1};
    // Icons pass over buttons in flight and must not swallow their taps.
    image.raycastTarget = false;
    icon.AddComponent<AnimatedResource>()._imgIcon = image.refAs<engine::ui::Image>();
    return icon;
  };
  return manager;
}

engine::ui::RectTransform& PurchaseStartPoint(ResourceAnimationsManager& flights) {
  engine::GameObject& canvas = flights._animationCanvas->gameObject();
  // Looks for an existing point first, so repeated calls return the same one instead of piling up
  // objects. The name here and in CreateObject below must match for that to work.
  if (engine::Transform* point = canvas.transform().Find("Purchase Start Point")) {
    return *point->gameObject().GetComponent<engine::ui::RectTransform>();
  }
  engine::GameObject& point = flights.gameObject().engine().CreateObject("Purchase Start Point");
  point.SetParent(&canvas);
  auto& rect = point.AddComponent<engine::ui::RectTransform>();
  rect.sizeDelta = {64, 64};  // centred: the anchors' default
  return rect;
}

// Builds a fresh table with a single entry on each call, so an icon type other than HC has no
// entry in it.
std::shared_ptr<IconsManagerData> PurchaseIcons() {
  auto icons = std::make_shared<IconsManagerData>();
  icons->Icons.push_back({layout::Sprite("icons/hc"), CConstants::IconsType::HC});
  return icons;
}

}  // namespace burrow
