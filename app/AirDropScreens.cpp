/*
 * Builds the air drop's two overlays in code: the HUD button with its slide-in panel, and the
 * pop-up that shows claimed rewards. Small helpers make boxes, texts, badges, rows and tiles; the
 * two Build functions place them by fractions of their parent and hand references to the
 * AirDropHUD and PopupAirDropClaimReward components, which run the screens from then on. Each
 * overlay's root is switched off before its components are added and switched on after the last
 * field is set, so whatever runs on activation finds its references filled.
 */
#include "app/AirDropScreens.h"

#include <string>

#include "app/CrateScreens.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/crates/PopupOpenCrate.h"
#include "ui/ftue/TutorialSteps.h"
#include "world/events/AirDropHUD.h"
#include "world/events/PopupAirDropClaimReward.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kButtonColor{0.1f, 0.12f, 0.16f, 0.9f};
constexpr Color kTimerBackColor{0.05f, 0.06f, 0.08f, 1};
constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kTimerColor{1, 0.45f, 0.35f, 1};
constexpr Color kTextColor{0.95f, 0.95f, 0.95f, 1};
constexpr Color kEnabledColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kDisabledColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kAlertColor{0.95f, 0.25f, 0.2f, 1};
constexpr Color kTileColor{0.26f, 0.28f, 0.34f, 1};
// One row per reward-table entry the server sends, with room for one more.
constexpr int kTableRows = 5;
// The most items a draw gives with the server's table, and one more.
constexpr int kDrawnTiles = 6;
constexpr int kClaimTiles = 8;

// Takes no taps itself, so a box laid over a button leaves the button under it pressable. The
// timer background and the badges rely on this.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, Color color) {
  engine::GameObject& box = Child(parent, name);
  Image& image = box.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return box;
}

// Like Box, the text lets taps through. The countdown lies on the HUD button, and a text that
// caught taps would leave a dead patch there.
Text& Words(engine::GameObject& parent, const std::string& name, const std::string& text, int size, Color color) {
  Text& t = Label(parent, name, text);
  t.fontSize = size;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

// The badge's centre sits 6 units in from the parent's top-right corner on both axes. Being 30
// wide, it reaches 15 to each side and so sticks out 9 units past the corner. It starts hidden,
// and the caller keeps a reference to switch it on.
engine::GameObject& Badge(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& badge = Box(parent, name, kAlertColor);
  RectTransform& rt = Rect(badge);
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = {30, 30};
  rt.set_anchoredPosition({-6, -6});
  badge.SetActive(false);
  return badge;
}

// Under the missions' button on the right, the third of the column below the fragments',
// and above the shelter's top row.
void PlaceHudButton(engine::GameObject& o) {
  RectTransform& rt = Rect(o);
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.pivot = {1, 1};
  rt.sizeDelta = {220, 92};
  // With the pivot in the top-right corner the offsets are plain margins: 24 from the right edge,
  // and the button covers 598 to 690 units below the top.
  rt.set_anchoredPosition({-24, -598});
}

AirDropInfoSlotItem& TableRow(engine::GameObject& parent, int index) {
  engine::GameObject& row = Child(parent, "Rarity " + std::to_string(index));
  // Rows are counted from the top in steps of a fifth of the table, with 0.015 left as a gap. Row
  // 1 covers 0.615 to 0.8 and row 4 covers 0.015 to 0.2, so five rows fill the table; raising
  // kTableRows needs a smaller step here.
  const float top = 1 - 0.2f * static_cast<float>(index);
  Place(row, {0, top - 0.185f}, {1, top});
  auto& item = row.AddComponent<AirDropInfoSlotItem>();
  item._imgBackground = RowImage(row, "Background", 0, 1, kTileColor);
  item._imgBorder = RowImage(row, "Border", 0, 0.02f, kTitleColor);
  item._imgQuestion = RowImage(row, "Question", 0.03f, 0.13f, kTitleColor);
  item._imgQuestion->sprite = Sprite("question");
  // Dark words on the light rarity colours.
  const auto words = [&](const char* name, float from, float to) {
    engine::Ref<Text> text = RowText(row, name, "", from, to);
    text->fontSize = 40;
    text->color = {0.06f, 0.06f, 0.08f, 1};
    return text;
  };
  item._txtName = words("Name", 0.16f, 0.56f);
  item._txtAmount = words("Amount", 0.56f, 0.76f);
  item._txtChance = words("Chance", 0.76f, 0.98f);
  // Hidden until something fills it, so a row without an entry shows no empty bar.
  row.SetActive(false);
  return item;
}

AirDropInfoSlotItemReward& DrawnTile(engine::GameObject& parent, int index) {
  engine::GameObject& tile = Child(parent, "Drawn " + std::to_string(index));
  // Six tiles fit the strip: tile 0 covers 0.01 to 0.165 and tile 5 covers 0.835 to 0.99. A
  // seventh would start at 1.0, outside the parent, so kDrawnTiles and this step belong together.
  const float from = 0.01f + 0.165f * static_cast<float>(index);
  Place(tile, {from, 0}, {from + 0.155f, 1});
  auto& item = tile.AddComponent<AirDropInfoSlotItemReward>();
  // GetComponent gives a pointer, and [0] merely dereferences it. It cannot be null here because
  // Box has just added the Image.
  Image& back = Box(tile, "Background", kTileColor).GetComponent<Image>()[0];
  Rect(back.gameObject()).Stretch();
  item._imgBackground = back.refAs<Image>();
  Image& border = Box(tile, "Border", kTitleColor).GetComponent<Image>()[0];
  Place(border.gameObject(), {0, 0.92f}, {1, 1});
  item._imgBorder = border.refAs<Image>();
  Image& content = Box(tile, "Content", {0.85f, 0.8f, 0.6f, 1}).GetComponent<Image>()[0];
  Place(content.gameObject(), {0.12f, 0.1f}, {0.88f, 0.86f});
  item._imgContent = content.refAs<Image>();
  tile.SetActive(false);
  return item;
}

void BuildHUD(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "AirDropHUD", 626);
  root.SetActive(false);
  auto& gate = root.AddComponent<TutorialStepsNotAllowed>();
  gate._pvpTutorialStepsNotAllowed = PvpTutorialLeadingSteps();
  auto& hud = root.AddComponent<AirDropHUD>();
  const engine::Ref<AirDropHUD> self = hud.refAs<AirDropHUD>();
  hud._colorEnabled = kEnabledColor;
  hud._colorDisabled = kDisabledColor;

  // ---- the HUD button: its name over the countdown
  Button& info = ColouredButton(root, "AirDropButton", "AIR DROP", kButtonColor, 34);
  PlaceHudButton(info.gameObject());
  // The button's name moves to the upper half to make room for the countdown. It is looked up
  // before the timer's Text is added below, so the search cannot find the timer instead.
  if (auto* name = info.gameObject().GetComponentInChildren<Text>()) Place(name->gameObject(), {0, 0.52f}, {1, 0.98f});
  OnClick(info, self, &AirDropHUD::ShowPopup);
  hud._btnInfo = info.refAs<Button>();
  engine::GameObject& timerBack = Box(info.gameObject(), "TimerBackground", kTimerBackColor);
  Place(timerBack, {0.06f, 0.06f}, {0.94f, 0.5f});
  hud._imgBackgroundTimer = timerBack.GetComponent<Image>()->refAs<Image>();
  Text& timer = Words(info.gameObject(), "Timer", "", 36, kTimerColor);
  Place(timer.gameObject(), {0.06f, 0.06f}, {0.94f, 0.5f});
  hud._txtTimer = timer.refAs<Text>();
  hud._claimAlert = Badge(info.gameObject(), "Alert").ref();

  // ---- the panel
  engine::GameObject& panel = Child(root, "AirDropPopup");
  Rect(panel).Stretch();
  // The panel has a canvas of its own, so it can sort well above the HUD button's overlay (626)
  // while staying under the claim's reward pop-up (770).
  panel.AddComponent<engine::ui::Canvas>().sortingOrder = 760;
  hud._popup = panel.ref();
  engine::GameObject& shade = Child(panel, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.8f};
  Button& shadeButton = shade.AddComponent<Button>();
  OnClick(shadeButton, self, &AirDropHUD::ClosePopup);
  hud._btnBackgroundClose = shadeButton.refAs<Button>();

  engine::GameObject& content = Child(panel, "Content");
  Place(content, {0.05f, 0.2f}, {0.95f, 0.8f});
  // This image keeps taking taps, unlike the boxes. Without it a tap on an empty part of the sheet
  // would reach the backdrop behind and close the panel.
  content.AddComponent<Image>().color = kSheetColor;
  // The animated part is the sheet alone. The backdrop is its sibling, so moving the sheet leaves
  // the shade covering the whole screen.
  hud._animatedContent = Rect(content).refAs<RectTransform>();
  Text& title = Words(content, "Title", "AIR DROP", 56, kTitleColor);
  Place(title.gameObject(), {0.04f, 0.9f}, {0.84f, 0.98f});
  Button& close = ColouredButton(content, "Close", "X", kDisabledColor, 40);
  Place(close.gameObject(), {0.86f, 0.9f}, {0.98f, 0.98f});
  OnClick(close, self, &AirDropHUD::ClosePopup);

  engine::GameObject& timerRow = Box(content, "TimerBackground", kTimerBackColor);
  Place(timerRow, {0.2f, 0.81f}, {0.8f, 0.89f});
  hud._imgPopupTimer = timerRow.GetComponent<Image>()->refAs<Image>();
  Text& popupTimer = Words(content, "Timer", "", 48, kTimerColor);
  Place(popupTimer.gameObject(), {0.2f, 0.81f}, {0.8f, 0.89f});
  hud._txtPopupTimer = popupTimer.refAs<Text>();

  Text& tableTitle = Words(content, "TableTitle", "POSSIBLE REWARDS", 36, kTextColor);
  Place(tableTitle.gameObject(), {0.04f, 0.74f}, {0.96f, 0.8f});
  engine::GameObject& table = Child(content, "Table");
  Place(table, {0.04f, 0.38f}, {0.96f, 0.74f});
  for (int i = 0; i < kTableRows; ++i) {
    // Pushed in index order, so a slot's place in the vector is also its place on the screen,
    // counted from the top here and from the left for the drawn tiles below.
    hud._slotsRewardConfiguration.push_back(TableRow(table, i).refAs<AirDropInfoSlotItem>());
  }
  engine::GameObject& drawn = Child(content, "Drawn");
  Place(drawn, {0.04f, 0.19f}, {0.96f, 0.34f});
  for (int i = 0; i < kDrawnTiles; ++i) {
    hud._slotsRewardToBeClaimed.push_back(DrawnTile(drawn, i).refAs<AirDropInfoSlotItemReward>());
  }
  Button& claim = ColouredButton(content, "Claim", "CLAIM", kDisabledColor, 44);
  Place(claim.gameObject(), {0.25f, 0.03f}, {0.75f, 0.15f});
  OnClick(claim, self, &AirDropHUD::Claim);
  // The button starts unusable, and its starting colour is the same grey the HUD holds as its
  // disabled colour, so look and state agree until the HUD changes them.
  claim.interactable = false;
  hud._btnClaim = claim.refAs<Button>();
  hud._btnClaimAlert = Badge(claim.gameObject(), "Alert").ref();

  const engine::Ref<TutorialStepsNotAllowed> gateRef = gate.refAs<TutorialStepsNotAllowed>();
  // The hook is static and can outlive this screen, so it holds a reference to the gate and tests
  // it first. Once the gate is gone it answers false, meaning that no step is refused.
  AirDropHUD::tutorialStepRefused = [gateRef] { return gateRef && !gateRef->IsAllowed(); };
  root.SetActive(true);
}

void BuildClaimPopup(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupAirDropClaimReward", 770);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupAirDropClaimReward>();
  const engine::Ref<PopupAirDropClaimReward> self = popup.refAs<PopupAirDropClaimReward>();
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0.04f, 0.05f, 0.07f, 0.95f};
  Text& title = Words(root, "Title", "AIR DROP REWARDS", 56, kTitleColor);
  Place(title.gameObject(), {0.06f, 0.86f}, {1, 0.92f});
  engine::GameObject& crate = Child(root, "Crate");
  Place(crate, {0.35f, 0.66f}, {0.65f, 0.84f});
  popup._crateAnimationContainer = crate.ref();
  // The crate's object serves twice: it holds the crate's animation, and it is the point the
  // flying rewards start from.
  popup._start = crate.ref();
  popup._crateAnimationTemplate = CrateAnimation("crate_air_drop", {0.55f, 0.65f, 0.4f, 1});
  engine::GameObject& grid = Child(root, "Rewards");
  Place(grid, {0.05f, 0.18f}, {0.95f, 0.64f});
  AddRewardGrid(grid);
  for (int i = 0; i < kClaimTiles; ++i) {
    // Each tile hides itself when it wakes.
    PopupCrateRewardSlot& tile = RewardTile(grid);
    popup._rewardSlots.push_back(tile.refAs<PopupCrateRewardSlot>());
  }
  popup._end = grid.ref();
  // The flight layer covers the whole screen and is a sibling of the grid, so its target can be
  // moved about without disturbing the grid's layout.
  engine::GameObject& flight = Child(root, "Flight");
  Rect(flight).Stretch();
  popup._endTarget = Child(flight, "Target").ref();
  popup._animationCanvas = root.ref();
  // Stands in for a prefab: each call builds a new tile under the parent it is given and returns
  // the tile's object. Using RewardTile makes the flying reward look like those in the grid.
  popup._prefabToAnimate = [](engine::GameObject& parent) -> engine::GameObject& {
    return RewardTile(parent).gameObject();
  };
  Button& close = ColouredButton(root, "Close", "Close", kEnabledColor, 44);
  Place(close.gameObject(), {0.3f, 0.06f}, {0.7f, 0.13f});
  OnClick(close, self, &PopupAirDropClaimReward::Close);
  popup._btnClose = close.refAs<Button>();
  root.SetActive(true);
}

}  // namespace

// The two calls do not depend on each other's objects. What is drawn on top is decided by the
// sorting orders, not by the order of building.
void BuildAirDropScreens(engine::Engine& engine) {
  BuildHUD(engine);
  BuildClaimPopup(engine);
}

}  // namespace burrow
