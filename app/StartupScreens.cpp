/*
 * Builds the loading splash and the intro scene, passing the objects that change at run time to
 * SplashLoader and ShowoffManager. In the splash the loader gets the fill, the plate and the
 * version text, and the rest is fixed decoration. In the intro, a tap area over the whole screen
 * and the Continue button both lead to ShowoffManager::Next, and the battle is built last because
 * it needs the finished manager.
 */
#include "app/StartupScreens.h"

#include "app/ShowoffBattleScene.h"

#include <string>
#include <vector>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/ShowoffManager.h"
#include "ui/SplashLoader.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kSquadColor{0.35f, 0.85f, 0.45f, 1};

}  // namespace

void BuildSplash(engine::Engine& engine, SplashLoader& splash) {
  engine::GameObject& root = Overlay(engine, "Splash", 100);
  Image& backdrop = Span(Child(root, "Backdrop"), 0, 1, 0, 1).AddComponent<Image>();
  backdrop.color = {0.07f, 0.08f, 0.11f, 1};
  backdrop.raycastTarget = false;
  // No art: the logo is its name on a plate.
  engine::GameObject& logo = Child(root, "Logo");
  Rect(logo).sizeDelta = {360, 140};
  Rect(logo).set_anchoredPosition({0, 160});
  Image& plate = logo.AddComponent<Image>();
  plate.color = {0.85f, 0.6f, 0.2f, 1};
  plate.raycastTarget = false;
  Text& name = Label(logo, "Name", "BURROW");
  Rect(name.gameObject()).Stretch();
  name.fontSize = 56;
  name.raycastTarget = false;
  engine::GameObject& bar = Span(Child(root, "Progress"), 0.15f, 0.85f, 0.3f, 0.33f);
  Image& track = bar.AddComponent<Image>();
  track.color = {0.2f, 0.21f, 0.26f, 1};
  track.raycastTarget = false;
  // A child of the track, so its 0 to 1 span is the track's full width; being Filled, it can be
  // drawn in part through the fill amount.
  Image& fill = Span(Child(bar, "Fill"), 0, 1, 0, 1).AddComponent<Image>();
  fill.type = Image::Type::Filled;
  fill.color = kSquadColor;
  fill.raycastTarget = false;
  Text& version = Label(root, "Version");
  Span(version.gameObject(), 0.6f, 0.97f, 0.01f, 0.05f);
  version.fontSize = 22;
  version.raycastTarget = false;
  splash.progressBar = fill.refAs<Image>();
  // The ref goes to the plate's image, while the name is the plate object's child and so moves and
  // scales with it.
  splash._logoAnimation = plate.refAs<Image>();
  splash._txtVersion = version.refAs<Text>();
}

void BuildShowoffScene(engine::Engine& engine) {
  engine::GameObject& planes = engine.CreateObject("Plane Explosions");
  // Hidden from the start, and handed to the manager below together with the explosion times.
  planes.SetActive(false);

  // The dialog's words are the story box's, beneath; the intro's own canvas is its way on,
  // since the box takes no taps during the intro: a tap anywhere, where the box's hint
  // points too, or on Continue in the box's corner.
  engine::GameObject& dialog = Overlay(engine, "ShowoffDialog", 845);
  engine::GameObject& anywhere = Child(dialog, "Tap");
  Rect(anywhere).Stretch();
  auto& tap = anywhere.AddComponent<engine::ui::PointerArea>();
  engine::ui::Button& next = LabelledButton(dialog, "Continue", "Continue");
  Place(next.gameObject(), {0.6f, 0.035f}, {0.95f, 0.08f});
  next.gameObject().AddComponent<Image>().color = {0.3f, 0.55f, 0.35f, 1};

  engine::GameObject& root = engine.CreateObject("Showoff");
  auto& manager = root.AddComponent<ShowoffManager>();
  manager._dialogCanvas = dialog.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  manager._speedBackToZizeriz = 3;
  manager._planeExplosions = planes.ref();
  manager._timeToShowExplosions = 1.5f;
  manager._firstExplosion = 0.5f;
  manager._secondExplosion = 0.9f;
  manager._thirdExplosion = 1.3f;
  // Refs are captured instead of the local references, which end with this function, and are
  // tested at each tap. A release that ends a drag is ignored, so a swipe doesn't skip a step of
  // the story.
  tap.onPointerUp.AddListener([intro = manager.refAs<ShowoffManager>(), area = tap.refAs<engine::ui::PointerArea>()] {
    if (intro && area && !area->ReleasedFromDrag()) intro->Next();
  });
  // The same step as a tap on the open area, so either way on advances the intro identically.
  OnClick(next, manager.refAs<ShowoffManager>(), &ShowoffManager::Next);
  BuildShowoffBattle(engine, manager);
}

}  // namespace burrow
