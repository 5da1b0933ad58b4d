/*
 * Assembles the dialog box once, as an overlay that DialogSystem then drives. The dialogs are
 * loaded and handed over first; then the tap area, panel, portraits, labels and marker are
 * created, and references to the parts DialogSystem needs go into its fields. Input takes one
 * path: a press on the full-screen tap area calls DialogSystem::Next, and the pictures and labels
 * placed over it let taps through. The root stays inactive during the wiring and is switched on
 * last.
 */
#include "app/DialogScreens.h"

#include <string>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "world/story/DialogSystem.h"

namespace burrow {

namespace {

using namespace layout;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr engine::Color kBoxColor{0.09f, 0.11f, 0.15f, 0.96f};
constexpr engine::Color kNameColor{1, 0.82f, 0.3f, 1};

engine::ui::Image& Portrait(engine::GameObject& root, const std::string& name, engine::Vector2 min, engine::Vector2 max) {
  engine::GameObject& portrait = Child(root, name);
  Place(portrait, min, max);
  Image& image = portrait.AddComponent<Image>();
  // Must not catch taps: a portrait covers part of the tap area, and a press on it still has to
  // reach DialogSystem::Next.
  image.raycastTarget = false;
  image.preserveAspect = true;
  return image;
}

Text& Name(engine::GameObject& root, const std::string& name, engine::Vector2 min, engine::Vector2 max) {
  Text& label = Label(root, name);
  Place(label.gameObject(), min, max);
  label.fontSize = 44;
  label.color = kNameColor;
  label.raycastTarget = false;
  return label;
}

}  // namespace

DialogSystem& BuildDialogBox(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "DialogSystem", 800);
  // Inactive until the fields below are set, so nothing that waits for an active root meets a
  // half-wired DialogSystem.
  root.SetActive(false);
  auto& box = root.AddComponent<DialogSystem>();
  box.Use(DialogSystem::LoadDialogs(std::string(BURROW_DATA_DIR) + "/world/dialogs.json"));
  const engine::Ref<DialogSystem> self = box.refAs<DialogSystem>();

  // A tap anywhere reads on: the box holds the screen while a character talks.
  engine::GameObject& tap = Child(root, "Tap");
  Rect(tap).Stretch();
  OnClick(tap.AddComponent<Button>(), self, &DialogSystem::Next);
  tap.AddComponent<Image>().color = {0, 0, 0, 0.35f};

  engine::GameObject& panel = Child(root, "Box");
  Place(panel, {0.03f, 0.03f}, {0.97f, 0.27f});
  Image& back = panel.AddComponent<Image>();
  back.color = kBoxColor;
  back.raycastTarget = false;

  // Both portraits start at 0.27 of the height, the panel's top edge, so they stand on the box;
  // move them together with it.
  box._imgCharacterLeft = Portrait(root, "CharacterLeft", {0.04f, 0.27f}, {0.38f, 0.47f}).refAs<Image>();
  box._imgCharacter = Portrait(root, "CharacterRight", {0.62f, 0.27f}, {0.96f, 0.47f}).refAs<Image>();
  // Crossed: the left label names a speaker standing at the right, and the other way round.
  box._txtCharacterName = Name(root, "CharacterName", {0.06f, 0.21f}, {0.6f, 0.26f}).refAs<Text>();
  box._txtCharacterNameRight = Name(root, "CharacterNameRight", {0.4f, 0.21f}, {0.94f, 0.26f}).refAs<Text>();

  Text& line = Label(root, "Dialog");
  Place(line.gameObject(), {0.06f, 0.08f}, {0.94f, 0.2f});
  line.fontSize = 40;
  line.raycastTarget = false;
  box._txtDialog = line.refAs<Text>();

  engine::GameObject& next = Child(root, "NextDialog");
  Place(next, {0.84f, 0.04f}, {0.95f, 0.075f});
  Image& marker = next.AddComponent<Image>();
  marker.color = kNameColor;
  marker.raycastTarget = false;
  marker.sprite = Sprite("next");
  box._imgNextDialog = marker.refAs<Image>();

  engine::GameObject& hint = TapHand(root, "Indicator", {0.5f, 0.5f});
  Place(hint, {0.72f, 0.1f}, {0.82f, 0.15f});
  // Stays hidden when the root is switched on; DialogSystem reaches it through _indicator.
  hint.SetActive(false);
  box._indicator = hint.ref();

  root.SetActive(true);
  return box;
}

}  // namespace burrow
