/*
 * Adds the power-up tutorial's manager and its hand overlay to the engine's scene. The overlay's
 * root sleeps while it is put together, so the pop-up component has its hand before it wakes.
 */
#include "app/PowerupTutorialScreens.h"

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "workshops/powerups/PopupPowerupTutorial.h"
#include "workshops/powerups/PowerupTutorialManager.h"

namespace burrow {

void BuildPowerupTutorialScreens(engine::Engine& engine) {
  engine.CreateObject("PowerupTutorialManager").AddComponent<PowerupTutorialManager>();

  // The room hand: a canvas of its own under the spotlight, hidden until something shows it.
  engine::GameObject& root = engine.CreateObject("PopupPowerupTutorial");
  root.SetActive(false);
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = 880;
  // Hiding is done by the canvas, not the root: the root ends up active, so its component can run
  // while nothing is drawn.
  canvas.set_enabled(false);
  engine::GameObject& hand = layout::TapHand(root, "PointModuleHand", {0.5f, 0.5f});
  hand.SetActive(false);
  root.AddComponent<PopupPowerupTutorial>()._pointModuleHand = hand.ref();
  root.SetActive(true);
}

}  // namespace burrow
