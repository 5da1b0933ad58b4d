#include "app/CharacterHUDLayout.h"

#include <string>

#include "core/PopupLayout.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/DwellersManager.h"
#include "player/PlayerData.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

namespace {

using engine::Color;
using engine::Vector2;

// The character's own units are the rig's; a canvas unit is a centimetre in the shelter.
constexpr float kRig = 1.0f / DwellersManager::kCharacterScaleAtZizeriz;
// Just in front of the character, towards the camera (the rooms turn their dwellers round).
constexpr float kFront = 0.35f * kRig;
constexpr float kHeadTop = 0.7f;  // world units above the character's middle

constexpr Color kPanel{0.1f, 0.1f, 0.12f, 0.85f};
constexpr Color kFill{0.2f, 0.6f, 0.25f, 1};
constexpr Color kCollect{1, 0.8f, 0.15f, 1};
constexpr Color kDark{0.1f, 0.1f, 0.1f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMoodEmoji{1, 0.92f, 0.55f, 1};

engine::ui::RectTransform& Rect(engine::GameObject& o, Vector2 size, Vector2 at = {}) {
  auto& rect = *o.GetComponent<engine::ui::RectTransform>();
  rect.sizeDelta = size;
  rect.set_anchoredPosition(at);
  return rect;
}

engine::ui::Image& Panel(engine::GameObject& parent, const std::string& name, Vector2 size, Color color,
                         Vector2 at = {}) {
  engine::GameObject& o = layout::Child(parent, name);
  Rect(o, size, at);
  auto& image = o.AddComponent<engine::ui::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

engine::ui::Text& Caption(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                          Color color) {
  engine::ui::Text& label = layout::Label(parent, name, text);
  label.gameObject().GetComponent<engine::ui::RectTransform>()->Stretch();
  label.fontSize = size;
  label.color = color;
  label.raycastTarget = false;
  return label;
}

// A world-space canvas over the character, `height` world units above its middle, facing the
// camera the HUD is given.
engine::ui::Canvas& WorldCanvas(engine::GameObject& character, const std::string& name, Vector2 size, float height,
                                float across = 0, float front = kFront) {
  engine::GameObject& o = character.engine().CreateObject(name);
  o.SetParent(&character);
  o.transform().localPosition = {across * kRig, height * kRig, front};
  o.transform().localRotation = engine::Quaternion::Euler(0, 180, 0);
  o.AddComponent<engine::ui::RectTransform>();
  Rect(o, size);
  auto& canvas = o.AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  canvas.pixelsPerUnit = 100 * DwellersManager::kCharacterScaleAtZizeriz;
  o.AddComponent<BillboardBehavior>()._back = {0, 0, 1};  // read from the side it faces away from
  return canvas;
}

// The bar with the time left and the collect button, both hidden until the HUD shows them.
template <class HUD>
HUD& TrainingHUD(engine::GameObject& character, const std::string& name) {
  HUD& hud = character.AddComponent<HUD>();
  engine::ui::Canvas& canvas = WorldCanvas(character, name + " Canvas", {120, 40}, kHeadTop + 0.3f);
  hud._canvas = canvas.refAs<engine::ui::Canvas>();
  engine::GameObject& root = canvas.gameObject();

  engine::ui::Image& back = Panel(root, "Training Progress", {120, 34}, kPanel);
  engine::GameObject& progress = back.gameObject();
  engine::ui::Image& fill = Panel(progress, "Fill", {0, 0}, kFill);
  fill.gameObject().GetComponent<engine::ui::RectTransform>()->Stretch();
  fill.type = engine::ui::Image::Type::Filled;
  hud._imgFillProgressBar = fill.refAs<engine::ui::Image>();
  hud._txtProgressTime = Caption(progress, "Time", "", 24, kWhite).refAs<engine::ui::Text>();
  hud._trainingProgress = progress.ref();
  progress.SetActive(false);

  // Only its look: a tap on the dweller collects.
  engine::ui::Image& button = Panel(root, "Recollect", {120, 40}, kCollect);
  Caption(button.gameObject(), "Label", "COLLECT", 24, kDark);
  hud._btnRecollect = button.gameObject().ref();
  button.gameObject().SetActive(false);
  return hud;
}

}  // namespace

void BuildCharacterHUDs(engine::GameObject& character) {
  auto& fighter = TrainingHUD<CharacterZizerizTrainingHUD>(character, "Training HUD");
  // The first-collect hint sits over the collect button and shows with it.
  engine::ui::Image& hint = Panel(*fighter._btnRecollect.get(), "First Time Indicator", {150, 30}, kWhite, {0, 37});
  Caption(hint.gameObject(), "Label", "TAP THE DWELLER", 21, kDark);
  fighter._firstTimeIndicator = hint.gameObject().ref();
  // A player who has collected once needs no hint.
  hint.gameObject().SetActive(engine::PlayerPrefs::GetInt(PlayerData::FirstTimeCollectingTrainingKey) == 0);
  TrainingHUD<CharacterZizerizAccountTrainingHUD>(character, "Account Training HUD");
  TrainingHUD<CharacterZizerizFoodTrainingHUD>(character, "Food Training HUD");
  TrainingHUD<CharacterZizerizGunpowderTrainingHUD>(character, "Gunpowder Training HUD");

  // The name with its two buttons.
  auto& selection = character.AddComponent<CharacterZizerizSelectionHUD>();
  const engine::Ref<CharacterZizerizSelectionHUD> owner = selection.refAs<CharacterZizerizSelectionHUD>();
  engine::ui::Canvas& names = WorldCanvas(character, "Selection HUD Canvas", {200, 84}, kHeadTop + 0.55f);
  selection._canvas = names.refAs<engine::ui::Canvas>();
  engine::GameObject& nameRow = Panel(names.gameObject(), "Name", {200, 34}, kPanel, {0, 25}).gameObject();
  selection._txtName = Caption(nameRow, "Text", "", 24, kWhite).refAs<engine::ui::Text>();
  const auto button = [&names, &owner](const std::string& name, const std::string& label, float x,
                                       void (CharacterZizerizSelectionHUD::*op)()) -> engine::ui::Button& {
    engine::GameObject& o = Panel(names.gameObject(), name, {96, 40}, kCollect, {x, -20}).gameObject();
    o.GetComponent<engine::ui::Image>()->raycastTarget = true;
    Caption(o, "Label", label, 20, kDark);
    engine::ui::Button& b = o.AddComponent<engine::ui::Button>();
    layout::OnClick(b, owner, op);
    return b;
  };
  selection._btnMovement = button("Move", "MOVE", -52, &CharacterZizerizSelectionHUD::Move).refAs<engine::ui::Button>();
  selection._btnInventory =
      button("Inventory", "INVENTORY", 52, &CharacterZizerizSelectionHUD::Inventory).refAs<engine::ui::Button>();

  // Where the tutorial's hand points at this dweller: the body's outline, the hand laid beside
  // it clear of the name tags.
  // At the body's middle: a walking dweller faces sideways, and a step in front of it would
  // carry the outline, and the hand, off to that side.
  engine::ui::Canvas& tutorial = WorldCanvas(character, kTutorialHandCanvas, {56, 144}, 0, 0, 0);
  layout::TapHand(tutorial.gameObject(), "FTUE Indicator").SetActive(false);

  // The new-dweller badge, at the head's side.
  engine::ui::Canvas& badge = WorldCanvas(character, "New Unit Canvas", {64, 30}, kHeadTop + 0.05f, 0.55f);
  Caption(Panel(badge.gameObject(), "Badge", {64, 30}, kCollect).gameObject(), "Label", "NEW", 22, kDark);
  selection._newUnitCanvas = badge.refAs<engine::ui::Canvas>();

  // The mood bubble, over the head and clear of a training bar; wide enough that the emoji's
  // name reads.
  auto& mood = character.AddComponent<CharacterZizerizMoodHUD>();
  engine::ui::Canvas& bubble = WorldCanvas(character, "Mood HUD Canvas", {128, 56}, kHeadTop + 0.8f);
  engine::GameObject& back = Panel(bubble.gameObject(), "Bubble", {128, 56}, kWhite).gameObject();
  engine::ui::Image& emoji = Panel(back, "Emoji", {120, 48}, kMoodEmoji);
  mood._canvas = bubble.refAs<engine::ui::Canvas>();
  mood._imgEmoji = emoji.refAs<engine::ui::Image>();
}

}  // namespace burrow
