/*
 * Builds the shelter's own interface in code: each builder makes a tree of objects, places them by
 * anchors, and fills in the references and clicks their component works with. BuildShelterScreens
 * runs the builders one after another; the upgrade list is made first for the builders' counter,
 * which keeps a reference to it. Roots that carry a component are switched off before it is added
 * and on again once its fields are filled, so it is not active with empty references. Callbacks
 * capture an engine::Ref and test it, so an event that comes after the component is gone does
 * nothing. The tutorial's drag steps go to both the rotator and the swipe hand, from the same two
 * arrays.
 */
#include "app/ShelterScreens.h"

#include <string>
#include <utility>
#include <vector>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/Popup.h"
#include "pvp/PvpLeaderboardUI.h"
#include "pvp/PvpPillageReportUI.h"
#include "ui/CameraController.h"
#include "ui/ftue/FTUEElementListener.h"
#include "zizeriz/CancelBuildingMode.h"
#include "zizeriz/PopupBuyConstructor.h"
#include "zizeriz/PopupNoMoreZizerizSpaceForBuilding.h"
#include "zizeriz/UpgradeModulePanelButton.h"
#include "zizeriz/UpgradeModulesPanel.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizAmbienceSound.h"
#include "zizeriz/ZizerizResourceRecollectionIndicators.h"
#include "zizeriz/ZizerizRotationFTUE.h"

namespace burrow {

namespace {

using namespace layout;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using S = FTUEStep;
using Listener = FTUEElementListener;

constexpr engine::Color kPanelColor{0.1f, 0.12f, 0.16f, 0.96f};
constexpr engine::Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr engine::Color kButtonColor{0.25f, 0.3f, 0.38f, 1};

// Placed by its anchors inside its parent, `inset` canvas units in from their edges.
engine::GameObject& Anchor(engine::GameObject& o, engine::Vector2 min, engine::Vector2 max, float inset = 0) {
  // The size is the anchors' span of the parent plus sizeDelta, so a negative delta shrinks the
  // rectangle. In a parent 600 units wide, anchors from 0 to 0.5 span 300; an inset of 6 makes
  // sizeDelta -12 and the width 288, which leaves 6 units on either side when the pivot is in the
  // middle.
  RectTransform& rt = Rect(o);
  rt.anchorMin = min;
  rt.anchorMax = max;
  rt.sizeDelta = {-2 * inset, -2 * inset};
  rt.anchoredPosition3D = {};
  return o;
}
// A coloured panel with no inset, so its edges lie exactly on the anchors. Children placed in it
// use fractions of the panel, not of the screen.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, engine::Vector2 min, engine::Vector2 max) {
  engine::GameObject& box = Anchor(Child(parent, name), min, max);
  box.AddComponent<Image>().color = kPanelColor;
  return box;
}
// Lays out a text made elsewhere and hands the same one back, so a call can sit between Label and
// refAs. Texts give up their raycasts: many lie over a button, and would otherwise take the tap
// meant for it.
Text& Placed(Text& text, engine::Vector2 min, engine::Vector2 max, int fontSize, engine::Color color = {1, 1, 1, 1}) {
  Anchor(text.gameObject(), min, max, 6);
  text.fontSize = fontSize;
  text.color = color;
  text.raycastTarget = false;
  return text;
}
// Wraps LabelledButton with this screen's place, colour and text size. The caption fills the
// button and ignores raycasts, which leaves the Image behind it as the surface to tap. Callers
// that want another colour or size change it after this returns, because the values set here would
// overwrite theirs.
engine::ui::Button& Button(engine::GameObject& parent, const std::string& name, const std::string& label,
                           engine::Vector2 min, engine::Vector2 max) {
  engine::ui::Button& button = LabelledButton(parent, name, label);
  Anchor(button.gameObject(), min, max, 6);
  button.gameObject().AddComponent<Image>().color = kButtonColor;
  if (auto* text = button.gameObject().GetComponentInChildren<Text>()) {
    Rect(text->gameObject()).Stretch();
    text->fontSize = 30;
    text->raycastTarget = false;
  }
  return button;
}

// The tutorial's drags: the first and third go from face 0 to face 1, the others back.
constexpr S kDragsLeft[] = {S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME, S::HORIZONTAL_DRAG_ZIZERIZ_THIRD_TIME};
constexpr S kDragsRight[] = {S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME, S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME};

// Gives the rotator its input from outside: three class-wide events and the tutorial steps that
// turn or hold the shelter. The events belong to no single screen object, so the handlers are
// registered under the rotator's address and go through a Ref instead of capturing the reference
// itself.
void ConnectRotator(WorldRotator& rotator) {
  const engine::Ref<WorldRotator> self = rotator.refAs<WorldRotator>();
  // The screens above the shelter's layer tell it themselves.
  CameraController::OnWorldViewChanged.Add(&rotator, [self](bool shown) {
    if (self) self->SetWorldView(shown);
  });
  PvpLeaderboardUI::OnToggleLeaderboard.Add(&rotator, [self](bool shown) {
    if (self) self->SetLeaderboardActive(shown);
  });
  PvpPillageReportUI::OnTogglePillageReport.Add(&rotator, [self](bool shown) {
    if (self) self->SetPillageReportActive(shown);
  });
  using R = WorldRotator;
  std::vector<Listener::FTUEEvent> rows;
  // Left turns lead from face 0 to face 1 and right turns lead back, so the four drags in order go
  // 0, 1, 0, 1, 0. A step put in the wrong array would allow the turn away from the face the
  // tutorial wants.
  for (S step : kDragsLeft) rows.push_back(Listener::Row(step, rotator, &R::FTUEEnableLeftRotation, nullptr, true));
  for (S step : kDragsRight) rows.push_back(Listener::Row(step, rotator, &R::FTUEEnableRightRotation, nullptr, true));
  // The gym's slot stands on face 0, and no drag leads back there after the print shop's.
  rows.push_back(Listener::Row(S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM, rotator, &R::FTUETurnBackToFirstFace, nullptr, true));
  // The print shop's collection after the gym's build: face 1 again.
  rows.push_back(
      Listener::Row(S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, rotator, &R::FTUETurnToSecondFace, nullptr, true));
  // Home from the event, or resumed there: the third move is on face 1, from the print shop
  // to the dining hall.
  rows.push_back(Listener::Row(S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, rotator, &R::FTUETurnToSecondFace, nullptr, true));
  auto& listener = Listener::Add(rotator, std::move(rows), &R::FTUEDisable, nullptr);
  listener._canDebug = false;
  listener._answersWithoutHand = true;  // the drag is the action; the swipe hand shows it
}

// A hand over the shelter sweeping the way to swipe, with its text.
void BuildRotationHand(engine::Engine& engine) {
  // The root spans the screen and carries the component and its listener; everything visible goes
  // into the child canvas. The two are kept apart so that the picture can be hidden while the
  // component stays active to answer the tutorial.
  engine::GameObject& root = engine.CreateObject("ZizerizRotationFTUE");
  root.AddComponent<RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 450;
  root.SetActive(false);
  auto& hand = root.AddComponent<ZizerizRotationFTUE>();
  engine::GameObject& canvas = Child(root, "Hand Canvas");
  Rect(canvas).Stretch();
  engine::GameObject& finger = TapHand(canvas, "Hand", {0.5f, 0.5f});
  // TapHand may bring a caption of its own; it is replaced, because this hand asks for a drag and
  // not a tap. Without a caption the hand works as it is.
  if (auto* label = finger.GetComponentInChildren<Text>()) label->text = "SWIPE";
  Text& message = Label(canvas, "Message");
  RectTransform& rt = Rect(message.gameObject());
  rt.anchoredPosition3D = {0, 120, 0};
  rt.sizeDelta = {600, 60};
  message.fontSize = 36;
  message.color = {1, 0.85f, 0.2f, 1};
  message.raycastTarget = false;
  // Just the picture is hidden here. The root is switched on at the end, so the component is
  // active although nothing shows yet.
  canvas.SetActive(false);
  hand._canvas = canvas.ref();
  hand._objectToAnimate = finger.ref();
  hand._txtMessage = message.refAs<Text>();
  // The two sweeps mirror each other: left goes from 220 to -220 and right from -220 to 220, 440
  // units either way. Change the four numbers together, or one direction will look longer or off
  // centre.
  hand._startPositionLeft = 220;
  hand._endPositionLeft = -220;
  hand._startPositionRight = -220;
  hand._endPositionRight = 220;
  hand._animationTime = 1.2f;
  hand._delayAnimationTime = 0.6f;
  using H = ZizerizRotationFTUE;
  std::vector<Listener::FTUEEvent> rows;
  // These rows use the same step arrays as the rotator's, which keeps the direction the hand shows
  // equal to the direction the rotator allows in that step.
  for (S step : kDragsLeft) rows.push_back(Listener::Row(step, hand, &H::FTUEAnimateHandToLeft, nullptr, true));
  for (S step : kDragsRight) rows.push_back(Listener::Row(step, hand, &H::FTUEAnimateHandToRight, nullptr, true));
  auto& listener = Listener::Add(hand, std::move(rows), &H::FTUEResetState, nullptr);
  listener._canDebug = false;
  listener._answersWithoutHand = true;  // its own hand sweeps the way to drag
  root.SetActive(true);
}

// The list of upgradable rooms, over the middle of the shelter; its rows are made as needed.
UpgradeModulesPanel& BuildUpgradeList(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "UpgradeModulesPanel", 620);
  root.SetActive(false);
  auto& list = root.AddComponent<UpgradeModulesPanel>();
  engine::GameObject& box = Box(root, "Box", {0.06f, 0.2f}, {0.94f, 0.8f});
  Placed(Label(box, "Title", "UPGRADES AVAILABLE"), {0, 0.93f}, {1, 1}, 30, kTitleColor);
  // The list covers the builders' counter that opened it, so it carries its own close.
  OnClick(Button(box, "Close", "CLOSE", {0.3f, 0.015f}, {0.7f, 0.085f}), list.refAs<UpgradeModulesPanel>(),
          &UpgradeModulesPanel::CloseAvailableUpgradesPanel);
  engine::GameObject& view = Anchor(Child(box, "Scroll View"), {0, 0.1f}, {1, 0.93f}, 8);
  auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
  engine::GameObject& content = Child(view, "Content");
  RectTransform& contentRect = Rect(content);
  // The content is pinned to the top edge of the view and has its pivot there, so when its height
  // grows it extends downward and the first row stays in place. It starts with no height because
  // it has no rows yet.
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  contentRect.sizeDelta = {0, 0};
  scroll.content = contentRect.refAs<RectTransform>();
  list.upgradeButtonScrollRect = scroll.refAs<engine::ui::ScrollRect>();
  // Rows stack down from the top of the content, 76 canvas units each.
  list.upgradeButtonPrefab = [](engine::GameObject& parent) -> UpgradeModulePanelButton& {
    // The count is taken before the new row is added, so the first row gets index 0. The third
    // gets 2 and sits at -152; with rows 70 high in steps of 76, a gap of 6 remains between them.
    // This holds while the parent contains nothing but rows, since any other child would push the
    // next one down.
    const float index = static_cast<float>(parent.children().size());
    engine::GameObject& row = Child(parent, "Upgrade Row");
    // The row is returned switched off, and nothing here switches it on: whoever asks for a row
    // fills in the name and price and then shows it.
    row.SetActive(false);
    RectTransform& rt = Rect(row);
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, 70};
    rt.anchoredPosition3D = {0, -76 * index, 0};
    row.AddComponent<Image>().color = kButtonColor;
    auto& button = row.AddComponent<UpgradeModulePanelButton>();
    button.button = row.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    button.moduleNameText = Placed(Label(row, "Name"), {0, 0}, {0.65f, 1}, 30).refAs<Text>();
    button.moduleUpgradeSCCostText = Placed(Label(row, "Price"), {0.65f, 0}, {1, 1}, 30).refAs<Text>();
    return button;
  };
  // Switched on once with its fields filled, so the component gets its activation before the root
  // is hidden again.
  root.SetActive(true);
  root.SetActive(false);  // hidden until the builders' tooltip opens it
  return list;
}

// The builders' counter beside the shelter, and their pop-up.
void BuildBuilders(engine::Engine& engine, UpgradeModulesPanel& list) {
  engine::GameObject& root = Overlay(engine, "PopupBuyConstructor", 610);
  root.SetActive(false);
  auto& builders = root.AddComponent<PopupBuyConstructor>();
  builders.upgradeModulesPanel = list.refAs<UpgradeModulesPanel>();
  // In the HUD's status band, below the information and beside the dwellers' counter.
  engine::GameObject& counter = Box(root, "Builders Counter", {0.43f, 0.706f}, {0.76f, 0.766f});
  builders.mainHudDisplay = counter.ref();
  // The button has no caption of its own; the title and the count are laid over its upper and
  // lower halves. Both ignore raycasts, so a tap on either still reaches the button.
  builders.openConstructorPopupButton = Button(counter, "Open Builders", "", {0, 0}, {0.55f, 1}).refAs<engine::ui::Button>();
  Placed(Label(counter, "Builders Title", "BUILDERS"), {0, 0.5f}, {0.55f, 1}, 22, kTitleColor);
  builders.constructorsUsedText = Placed(Label(counter, "Builders", "1/1"), {0, 0}, {0.55f, 0.55f}, 28).refAs<Text>();
  builders.showTooltipButton = Button(counter, "Upgrades Tooltip", "UPGRADES", {0.55f, 0}, {1, 1}).refAs<engine::ui::Button>();
  builders.showTooltipButton->gameObject().GetComponentInChildren<Text>()->fontSize = 24;

  engine::GameObject& popup = Child(root, "Builders Popup");
  Rect(popup).Stretch();
  auto& canvas = popup.AddComponent<engine::ui::Canvas>();
  // The pop-up's canvas sorts at 640, above both the counter's overlay at 610 and the upgrade list
  // at 620.
  canvas.sortingOrder = 640;
  builders.mainCanvas = canvas.refAs<engine::ui::Canvas>();
  // The backdrop is made before the box because later siblings draw on top of earlier ones; the
  // other way round it would darken the box as well.
  engine::GameObject& shade = Child(popup, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.6f};
  engine::GameObject& box = Box(popup, "Content", {0.08f, 0.32f}, {0.92f, 0.68f});
  Placed(Label(box, "Title", "BUILDERS"), {0, 0.83f}, {1, 1}, 40, kTitleColor);
  Placed(Label(box, "Message", "Every builder is busy. Wait for one, recruit one more, or see what else can be upgraded."),
         {0, 0.64f}, {1, 0.83f}, 26);
  // One switch per builder there can be, recruited ones on; they only show, never take a tap.
  engine::GameObject& row = Anchor(Child(box, "Builders Row"), {0.05f, 0.52f}, {0.95f, 0.64f});
  builders.constructorTogglePrefab = [](engine::GameObject& parent) -> engine::ui::Toggle& {
    // Read before the child is added, so it is the number of builders already in the row. For the
    // third one it is 2: the name becomes "Builder 3" and the left edge lies at 144, as switches
    // 64 wide in steps of 72 leave 8 units between them.
    const float slot = static_cast<float>(parent.children().size());
    engine::GameObject& builder = Child(parent, "Builder " + std::to_string(static_cast<int>(slot) + 1));
    RectTransform& rt = Rect(builder);
    rt.anchorMin = rt.anchorMax = {0, 0.5f};
    rt.pivot = {0, 0.5f};
    rt.sizeDelta = {64, 56};
    rt.anchoredPosition3D = {slot * 72, 0, 0};
    Image& look = builder.AddComponent<Image>();
    // The unlit colour is set by hand because the listener below runs on a change of value, and a
    // switch that starts off may not have one.
    look.color = kButtonColor;
    auto& toggle = builder.AddComponent<engine::ui::Toggle>();
    toggle.interactable = false;
    // A recruited builder lights up.
    toggle.onValueChanged.AddSceneListener([lit = look.refAs<Image>()](bool on) {
      if (lit) lit->color = on ? kTitleColor : kButtonColor;
    });
    return toggle;
  };
  // The first switch comes from the same factory as later ones, so it takes slot 0 and further
  // ones made in this row continue from slot 1 without overlapping it.
  builders.constructorToggle = builders.constructorTogglePrefab(row).refAs<engine::ui::Toggle>();
  builders.recruitedConstructorsText = Placed(Label(box, "Recruited"), {0, 0.40f}, {1, 0.52f}, 28).refAs<Text>();
  engine::ui::Button& buy = Button(box, "Buy", "RECRUIT", {0.25f, 0.23f}, {0.75f, 0.39f});
  // Button has stretched the caption over the whole button. Its right edge is pulled in to 60
  // percent here, which leaves the remaining 40 for the cost.
  Rect(buy.gameObject().GetComponentInChildren<Text>()->gameObject()).anchorMax = {0.6f, 1};
  builders.buyButton = buy.refAs<engine::ui::Button>();
  builders.hcCostText = Placed(Label(buy.gameObject(), "HC Cost"), {0.6f, 0}, {1, 1}, 28, kTitleColor).refAs<Text>();
  builders.closeButton = Button(box, "Close", "CLOSE", {0.05f, 0.03f}, {0.48f, 0.2f}).refAs<engine::ui::Button>();
  engine::ui::Button& upgrades = Button(box, "Upgrades", "UPGRADES", {0.52f, 0.03f}, {0.95f, 0.2f});
  // The pop-up closes first, then the list opens over the shelter.
  const engine::Ref<PopupBuyConstructor> self = builders.refAs<PopupBuyConstructor>();
  upgrades.onClick.AddSceneListener([self] {
    if (!self) return;
    // The order matters: the pop-up sorts above the list, so the list would open underneath it if
    // the pop-up were still showing.
    self->ClosePopup();
    self->OnTooltipButtonClicked();
  });
  root.SetActive(true);
}

// Building mode's cancel panel above the footer.
void BuildCancelBuildingMode(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "CancelBuildingMode", 560);
  root.SetActive(false);
  auto& panel = root.AddComponent<CancelBuildingMode>();
  engine::GameObject& box = Box(root, "Box", {0.1f, 0.19f}, {0.9f, 0.27f});
  Placed(Label(box, "Message", "CHOOSE AN EMPTY SLOT"), {0, 0}, {0.62f, 1}, 28, kTitleColor);
  engine::ui::Button& cancel = Button(box, "Cancel", "CANCEL", {0.62f, 0}, {1, 1});
  // No click is attached here. The component receives the button through this field, so the field
  // has to be set before the root is switched on.
  panel._btnCancel = cancel.refAs<engine::ui::Button>();
  root.SetActive(true);
}

// A notice with one way out, the OK button that calls Close. At 760 it sorts above the shelter's
// other screens built here, the highest of which is the builders' pop-up at 640.
void BuildNoSpacePopup(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupNoMoreZizerizSpaceForBuilding", 760);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupNoMoreZizerizSpaceForBuilding>();
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.6f};
  engine::GameObject& box = Box(root, "Content", {0.08f, 0.38f}, {0.92f, 0.62f});
  // The component gets the box alone as its content; the backdrop is a sibling outside it, so what
  // is done to the content does not move or scale the shade.
  popup._content = box.ref();
  Placed(Label(box, "Title", "NO SPACE LEFT"), {0, 0.7f}, {1, 1}, 40, kTitleColor);
  Placed(Label(box, "Message", "Every slot of the shelter holds a room. Upgrade the rooms you have."), {0, 0.32f},
         {1, 0.7f}, 28);
  OnClick(Button(box, "Close", "OK", {0.3f, 0.04f}, {0.7f, 0.3f}), popup.refAs<PopupNoMoreZizerizSpaceForBuilding>(),
          &PopupNoMoreZizerizSpaceForBuilding::Close);
  // This hook is a static member, shared by the whole class and not tied to this object. It is set
  // before the root is switched on, so it is in place when the component becomes active.
  PopupNoMoreZizerizSpaceForBuilding::animateOpen = &PopupAnimator::OpenAnimated;
  root.SetActive(true);
}

// The arrows at the window's edges: those on the right lead from face 0 to face 1, those on
// the left back.
void BuildEdgeArrows(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "ZizerizResourceRecollectionIndicators", 400);
  root.SetActive(false);
  auto& arrows = root.AddComponent<ZizerizResourceRecollectionIndicators>();
  arrows._minProductionAmountToNotify = 1;
  const engine::Ref<ZizerizResourceRecollectionIndicators> self = arrows.refAs<ZizerizResourceRecollectionIndicators>();
  struct Arrow {
    // Points at the component's own field, so the loop below can make the button and store its
    // reference in one pass. The pointers are used within this function alone, while the component
    // is certain to exist.
    engine::Ref<engine::GameObject>* field;
    const char* label;
    bool right;
    float slot;  // top to bottom along the edge
  };
  const Arrow list[] = {
      {&arrows._foodIndicatorR, "FOOD >", true, 0},       {&arrows._moneyIndicatorR, "MONEY >", true, 1},
      {&arrows._gunpowderIndicatorR, "POWDER >", true, 2}, {&arrows._trainingIndicatorR, "TRAINING >", true, 3},
      {&arrows._foodIndicatorL, "< FOOD", false, 0},      {&arrows._moneyIndicatorL, "< MONEY", false, 1},
      {&arrows._gunpowderIndicatorL, "< POWDER", false, 2}, {&arrows._trainingIndicatorL, "< TRAINING", false, 3},
  };
  for (const Arrow& a : list) {
    // Slots run downward in steps of 0.06 and each arrow is 0.05 high, which leaves a gap of 0.01.
    // Slot 0 covers 0.41 to 0.46 and slot 3 covers 0.23 to 0.28. Left and right arrows of the same
    // slot share a height.
    const float top = 0.46f - 0.06f * a.slot;
    const engine::Vector2 min{a.right ? 0.78f : 0.0f, top - 0.05f};
    const engine::Vector2 max{a.right ? 1.0f : 0.22f, top};
    engine::ui::Button& button = Button(root, a.label, a.label, min, max);
    button.gameObject().GetComponent<Image>()->color = {0.85f, 0.6f, 0.15f, 0.95f};
    button.gameObject().GetComponentInChildren<Text>()->fontSize = 24;
    // The right edge shows the next face: a left turn.
    const bool toLeft = a.right;
    // The direction is captured by value because the table and its entries are gone once this
    // function returns, long before a tap can come.
    button.onClick.AddSceneListener([self, toLeft] {
      if (self) self->RotateZizeriz(toLeft);
    });
    *a.field = button.gameObject().ref();
  }
  root.SetActive(true);
}

}  // namespace

// The rotator is looked up once, so it has to exist before this call. If there is none, its events
// and tutorial steps are left unconnected and the other screens are still built.
void BuildShelterScreens(engine::Engine& engine) {
  if (WorldRotator* rotator = engine.FindObjectOfType<WorldRotator>()) ConnectRotator(*rotator);
  BuildRotationHand(engine);
  // The list is built first, as the argument, because the counter's component stores a reference
  // to it and its upgrade buttons open it.
  BuildBuilders(engine, BuildUpgradeList(engine));
  BuildCancelBuildingMode(engine);
  BuildNoSpacePopup(engine);
  BuildEdgeArrows(engine);
  engine.CreateObject("ZizerizAmbienceSound").AddComponent<ZizerizAmbienceSound>().clip = "zizeriz_ambience";
}

}  // namespace burrow
