/*
 * Builds two message pop-ups that share one look and differ in their component type and object
 * name. Build makes the overlay and the component, Sheet lays out the shade, texts and close
 * button under it, and the references come back in a Message to be copied into the component. The
 * title and message get no words here.
 */
#include "app/NotEnoughScreens.h"

#include <string>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "market/PopupBuyGunpowder.h"
#include "market/PopupResourceIsNotEnough.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

// Carries the references from Sheet to Build, so that the layout code needs no knowledge of the
// popup type.
struct Message {
  engine::Ref<Text> title, message;
  engine::Ref<Button> close;
};

// A dark sheet over the screen under it, which takes the taps until the message closes.
Message Sheet(engine::GameObject& root) {
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0.04f, 0.05f, 0.07f, 0.85f};
  engine::GameObject& sheet = Child(root, "Content");
  Place(sheet, {0.08f, 0.36f}, {0.92f, 0.64f});
  sheet.AddComponent<Image>().color = {0.13f, 0.15f, 0.2f, 1};
  Text& title = Label(sheet, "Title");
  Place(title.gameObject(), {0.05f, 0.74f}, {0.95f, 0.94f});
  title.fontSize = 42;
  title.color = {1, 0.82f, 0.3f, 1};
  title.raycastTarget = false;
  Text& message = Label(sheet, "Message");
  Place(message.gameObject(), {0.05f, 0.38f}, {0.95f, 0.72f});
  message.fontSize = 30;
  message.raycastTarget = false;
  Button& close = ColouredButton(sheet, "Close", "CLOSE", {0.35f, 0.35f, 0.38f, 1}, 34);
  Place(close.gameObject(), {0.3f, 0.07f}, {0.7f, 0.3f});
  return {title.refAs<Text>(), message.refAs<Text>(), close.refAs<Button>()};
}

// T needs the fields _txtTitle, _txtMessage and _btnClose. They are filled while the root is
// inactive, before the final SetActive(true).
template <class T>
void Build(engine::Engine& engine, const std::string& name) {
  // Both messages use 790, above the name pop-up's 775, which may open one of them.
  engine::GameObject& root = Overlay(engine, name, 790);
  root.SetActive(false);
  auto& popup = root.AddComponent<T>();
  const Message parts = Sheet(root);
  popup._txtTitle = parts.title;
  popup._txtMessage = parts.message;
  popup._btnClose = parts.close;
  root.SetActive(true);
}

}  // namespace

void BuildNotEnoughScreens(engine::Engine& engine) {
  Build<PopupBuyGunpowder>(engine, "PopupBuyGunpowder");
  Build<PopupResourceIsNotEnough>(engine, "PopupResourceIsNotEnough");
}

}  // namespace burrow
