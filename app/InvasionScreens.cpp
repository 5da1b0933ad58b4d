/*
 * Builds the pop-up that announces an event, as a tree of UI objects with one PopupNewEvent
 * component at its root. The builder creates the controls, places them by fractions of their
 * parent and stores references in the component, which does the work at run time. Taps on the
 * shade, Later and X lead to Close, and a tap on Show me leads to ShowMe. A tutorial listener on
 * the same root ties two tutorial steps to the component's methods.
 */
#include "app/InvasionScreens.h"

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/ftue/TutorialSteps.h"
#include "world/events/PopupNewEvent.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kTimerColor{1, 0.45f, 0.35f, 1};
constexpr Color kShowMeColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kLaterColor{0.35f, 0.38f, 0.45f, 1};


}  // namespace

void BuildInvasionScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupNewEvent", 740);
  // Inactive from before the first component is added until the last line of the function, so the
  // pop-up does not come up half wired: fields such as _content and _btnShowMe are still unset
  // here.
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupNewEvent>();
  // Read through the world view's gate: no new event comes up while the tutorial leads.
  root.AddComponent<TutorialStepsSkips>()._tutorialStepsWhenSkip = PvpTutorialLeadingSteps();
  // The click handlers below get this reference rather than a plain pointer to the component.
  const engine::Ref<PopupNewEvent> self = popup.refAs<PopupNewEvent>();

  // A tap anywhere outside the panel closes it.
  engine::GameObject& shade = Child(root, "TapToClose");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0.02f, 0.03f, 0.05f, 0.8f};
  Button& tapToClose = shade.AddComponent<Button>();
  OnClick(tapToClose, self, &PopupNewEvent::Close);
  popup._btnTapToClose = tapToClose.refAs<Button>();
  Text& tapText = Label(root, "TapToCloseText", "Tap to close");
  Place(tapText.gameObject(), {0.08f, 0.12f}, {0.92f, 0.16f});
  tapText.fontSize = 30;
  // A text that took taps would swallow those landing on it; without them the tap reaches the
  // shade's button behind.
  tapText.raycastTarget = false;
  popup._txtTapToClose = tapText.refAs<Text>();

  engine::GameObject& content = Child(root, "Content");
  Place(content, {0.08f, 0.22f}, {0.92f, 0.8f});
  content.AddComponent<Image>().color = {0.1f, 0.11f, 0.14f, 0.98f};
  popup._content = content.ref();
  Text& title = Label(content, "Title", "INVASION!");
  Place(title.gameObject(), {0.06f, 0.86f}, {0.84f, 0.97f});  // clear of the close button
  title.fontSize = 56;
  title.color = kTitleColor;
  engine::GameObject& preview = Child(content, "Preview");
  Place(preview, {0.1f, 0.46f}, {0.9f, 0.84f});
  Image& picture = preview.AddComponent<Image>();
  picture.color = {0.55f, 0.5f, 0.45f, 1};
  popup._imgPreview = picture.refAs<Image>();
  Text& description = Label(content, "Description");
  Place(description.gameObject(), {0.06f, 0.3f}, {0.94f, 0.45f});
  description.fontSize = 34;
  popup._txtDescription = description.refAs<Text>();
  Text& timer = Label(content, "Timer", "00:00:00");
  Place(timer.gameObject(), {0.06f, 0.2f}, {0.94f, 0.3f});
  timer.fontSize = 52;
  timer.color = kTimerColor;
  popup._txtTimer = timer.refAs<Text>();

  Button& showMe = ColouredButton(content, "ShowMe", "Show me", kShowMeColor);
  // Shares a row with Later: that button covers 0.06 to 0.48 of the panel's width and this one
  // 0.52 to 0.94, which leaves a gap of 0.04 between them.
  Place(showMe.gameObject(), {0.52f, 0.04f}, {0.94f, 0.16f});
  OnClick(showMe, self, &PopupNewEvent::ShowMe);
  popup._btnShowMe = showMe.refAs<Button>();
  Button& later = ColouredButton(content, "SeeLater", "Later", kLaterColor);
  Place(later.gameObject(), {0.06f, 0.04f}, {0.48f, 0.16f});
  OnClick(later, self, &PopupNewEvent::Close);
  popup._btnSeeLater = later.refAs<Button>();
  Button& close = ColouredButton(content, "Close", "X", kLaterColor);
  Place(close.gameObject(), {0.86f, 0.9f}, {0.98f, 0.99f});
  OnClick(close, self, &PopupNewEvent::Close);
  popup._btnClose = close.refAs<Button>();

  // The tutorial's event: its step asks for it and is done once the pop-up shows it; the next
  // one leaves the pop-up only through Show me.
  using Listener = FTUEElementListener;
  engine::GameObject& hand = TapHand(content, "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  // This row names no control for the hand, while the next passes the Show me button, so it is
  // this one that relies on _answersWithoutHand below.
  rows.push_back(Listener::Row(FTUEStep::SHOW_FIRST_EVENT, popup, &PopupNewEvent::FTUEShowFirstEvent));
  rows.push_back(
      Listener::Row(FTUEStep::SELECT_SHOW_ME, popup, &PopupNewEvent::FTUEFirstTimeShowEvent, &showMe.gameObject()));
  Listener& listener =
      Listener::Add(root, std::move(rows), Listener::DisableHidingHand(popup, &PopupNewEvent::FTUEDisabled, &hand), &hand);
  listener._canDebug = false;
  listener._answersWithoutHand = true;  // the showing is the pop-up's own, handless
  root.SetActive(true);
}

}  // namespace burrow
