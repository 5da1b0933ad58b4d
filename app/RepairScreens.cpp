/*
 * Builds the repair workshop's overlay: a title row, a container for slots, and two callbacks with
 * which the workshop component makes a slot and puts it in a row. How many slots there are is
 * therefore the workshop's decision. Each slot has an inactive and an active face over the same
 * area, and its controller receives references to the parts of both. Slot and screen are kept
 * inactive while their references are filled in and are activated last, so their components wake
 * with everything linked.
 */
#include "app/RepairScreens.h"

#include <string>

#include "app/InventoryScreens.h"
#include "app/RepairPickerScreens.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/inventory/InventoryWidgets.h"
#include "ui/GameHUD.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairSlotController.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kSheetColor{0.11f, 0.13f, 0.17f, 0.98f};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kSoftColor{0.75f, 0.78f, 0.85f, 1};
constexpr Color kGreyColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kGoColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kGoldColor{0.75f, 0.58f, 0.15f, 1};
constexpr Color kAdColor{0.3f, 0.42f, 0.7f, 1};
constexpr Color kLockedColor{0.17f, 0.17f, 0.19f, 1};
constexpr Color kOpenColor{0.18f, 0.24f, 0.3f, 1};
constexpr Color kPremiumColor{0.32f, 0.26f, 0.12f, 1};
constexpr Color kBarColor{0.08f, 0.08f, 0.1f, 1};
constexpr Color kFillColor{0.35f, 0.7f, 0.4f, 1};

// The slots' list, from the title down; a slot takes one of its rows.
constexpr float kListTop = 0.9f;
// Four rows fit: the last ends near 0.9 - 4 * 0.215 = 0.04 of the content's height. A fifth would
// start there and run below the sheet, so this value also limits how many slots can be seen.
constexpr float kRowHeight = 0.215f;

// A coloured rectangle that ignores taps. A caller that needs it to stop them turns
// `raycastTarget` back on, as the workshop's content does.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, Vector2 min, Vector2 max, Color color) {
  engine::GameObject& o = Child(parent, name);
  Place(o, min, max);
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return o;
}

// A button with a caption over a value: "SPEED UP" over its price.
Text& TwoLineButton(Button& button, const std::string& caption, int size) {
  // Runs before the value text is added, so the first Text found is the button's own caption. That
  // caption is replaced: the advert button is created as AD and ends as WATCH AD.
  if (auto* label = button.gameObject().GetComponentInChildren<Text>()) {
    label->text = caption;
    label->fontSize = size;
    Place(label->gameObject(), {0, 0.5f}, {1, 1});
  }
  return LabelAt(button.gameObject(), "Value", "", {0, 0.04f}, {1, 0.5f}, size + 4);
}

// Returns the slot active, with its handlers bound through `self`. The rectangle given here is
// only a start; `placeSlot` sets the real row.
RepairSlotController& BuildSlot(engine::GameObject& container, int index) {
  engine::GameObject& o = Child(container, "Repair Slot " + std::to_string(index));
  Place(o, {0.03f, 0}, {0.97f, kRowHeight});
  o.SetActive(false);  // wakes with its parts in place
  auto& slot = o.AddComponent<RepairSlotController>();
  const engine::Ref<RepairSlotController> self = slot.refAs<RepairSlotController>();

  // The idle, locked and on-sale faces.
  engine::GameObject& inactive = Child(o, "Inactive");
  Place(inactive, {0, 0}, {1, 1});
  slot.inactiveGroup = inactive.ref();
  slot.lockedBackground = Panel(inactive, "Locked", {0, 0}, {1, 1}, kLockedColor).ref();
  slot.unlockedBackground = Panel(inactive, "Unlocked", {0, 0}, {1, 1}, kOpenColor).ref();
  slot.premiumBackground = Panel(inactive, "Premium", {0, 0}, {1, 1}, kPremiumColor).ref();
  slot.detailsText = LabelAt(inactive, "Details", "", {0.04f, 0.08f}, {0.62f, 0.7f}, 26, kSoftColor).refAs<Text>();
  Button& add = ButtonAt(inactive, "AddItem", "ADD ITEM", {0.64f, 0.2f}, {0.97f, 0.7f}, kGoColor, 28);
  OnClick(add, self, &RepairSlotController::AddItemPressed);
  slot.addItemButton = add.refAs<Button>();
  // Same rectangle as the add button, so the two are alternatives; with both on, one would cover
  // the other.
  Button& buy = ButtonAt(inactive, "Buy", "BUY", {0.64f, 0.2f}, {0.97f, 0.7f}, kGoldColor, 24);
  slot.buyPriceText = TwoLineButton(buy, "BUY", 24).refAs<Text>();
  OnClick(buy, self, &RepairSlotController::BuyPressed);
  slot.buyButton = buy.refAs<Button>();

  // The running and ready faces.
  engine::GameObject& active = Panel(o, "Active", {0, 0}, {1, 1}, kOpenColor);
  slot.activeGroup = active.ref();
  engine::GameObject& item = Child(active, "Item");
  Place(item, {0.02f, 0.06f}, {0.36f, 0.72f});
  BuildItemTile(item);
  // `BuildItemTile` has to run first, because the InventoryItem it puts on the tile is
  // dereferenced directly.
  slot.itemWidget = item.GetComponent<InventoryItem>()->refAs<InventoryItem>();
  engine::GameObject& bar = Panel(active, "Progress", {0.39f, 0.5f}, {0.97f, 0.72f}, kBarColor);
  Image& fill = *Panel(bar, "Fill", {0, 0}, {1, 1}, kFillColor).GetComponent<Image>();
  fill.type = Image::Type::Filled;
  slot.progressFill = fill.refAs<Image>();
  slot.progressText = LabelAt(bar, "Time", "", {0, 0}, {1, 1}, 26).refAs<Text>();
  slot.progressBar = bar.ref();
  Button& ad = ButtonAt(active, "SpeedUpAd", "AD", {0.39f, 0.06f}, {0.63f, 0.45f}, kAdColor, 22);
  slot.speedUpAdText = TwoLineButton(ad, "WATCH AD", 20).refAs<Text>();
  OnClick(ad, self, &RepairSlotController::SpeedUpAdPressed);
  slot.speedUpAdButton = ad.refAs<Button>();
  Button& gold = ButtonAt(active, "SpeedUpGold", "SPEED UP", {0.66f, 0.06f}, {0.97f, 0.45f}, kGoldColor, 22);
  slot.speedUpGoldText = TwoLineButton(gold, "SPEED UP", 20).refAs<Text>();
  OnClick(gold, self, &RepairSlotController::SpeedUpGoldPressed);
  slot.speedUpGoldButton = gold.refAs<Button>();
  // The ready mark takes the bar's exact rectangle, and the claim button overlaps both speed-ups.
  // The running parts and the ready parts therefore have to be switched as two sets.
  slot.readyMarker = LabelAt(active, "Ready", "READY!", {0.39f, 0.5f}, {0.97f, 0.72f}, 34, kFillColor).gameObject().ref();
  Button& claim = ButtonAt(active, "Claim", "CLAIM", {0.52f, 0.06f}, {0.97f, 0.45f}, kGoColor, 30);
  OnClick(claim, self, &RepairSlotController::ClaimPressed);
  slot.claimButton = claim.refAs<Button>();

  // A child of the slot and not of a face, so the title stays when the faces change. It starts at
  // 0.74, clear of their contents, which reach 0.72 at most.
  slot.titleText = LabelAt(o, "Title", "", {0.04f, 0.74f}, {0.96f, 0.97f}, 28, kTitleColor).refAs<Text>();
  o.SetActive(true);
  return slot;
}

}  // namespace

// Below the HUD's header, which shows the currencies while the workshop is open.
PopupRepairWorkshop& BuildRepairWorkshopScreen(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupRepairWorkshop", 650);
  root.SetActive(false);
  auto& workshop = root.AddComponent<PopupRepairWorkshop>();
  const engine::Ref<PopupRepairWorkshop> self = workshop.refAs<PopupRepairWorkshop>();
  workshop.canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  engine::GameObject& content = Panel(root, "Content", {0, 0}, {1, GameHUD::kHeaderBottom}, kSheetColor);
  content.GetComponent<Image>()->raycastTarget = true;  // the shelter below takes no taps
  workshop.content = content.ref();
  workshop.titleText = LabelAt(content, "Title", "", {0.04f, 0.92f}, {0.84f, 0.99f}, 40, kTitleColor).refAs<Text>();
  Button& close = ButtonAt(content, "Close", "X", {0.86f, 0.925f}, {0.98f, 0.99f}, kGreyColor, 36);
  OnClick(close, self, &PopupRepairWorkshop::CloseButtonPressed);
  workshop.closeButton = close.refAs<Button>();

  engine::GameObject& list = Child(content, "Slots");
  Place(list, {0, 0}, {1, 1});
  workshop.slotContainer = list.ref();
  // The counter lives in the lambda and grows with each call, so names run Repair Slot 0, Repair
  // Slot 1 in order of creation, whatever row a slot takes.
  workshop.slotTemplate = [count = 0](engine::GameObject& container) mutable -> RepairSlotController& {
    return BuildSlot(container, count++);
  };
  workshop.placeSlot = [](RepairSlotController& slot, int position) {
    // Rows count from zero at the top. Position 1 gives top 0.9 - 0.215 = 0.685 and bottom 0.685 -
    // 0.215 + 0.01 = 0.48; the 0.01 is the gap above the next row, which starts at 0.47.
    const float top = kListTop - kRowHeight * static_cast<float>(position);
    Place(slot.gameObject(), {0.03f, top - kRowHeight + 0.01f}, {0.97f, top});
  };
  // The picker is a screen of its own, linked while the workshop is still inactive so that the
  // link exists when it wakes.
  workshop.selectRepairItemPopup = BuildRepairPickerScreen(engine).refAs<PopupSelectRepairItem>();
  root.SetActive(true);
  return workshop;
}

}  // namespace burrow
