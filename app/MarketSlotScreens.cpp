#include "app/MarketSlotScreens.h"

#include <string>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/SlotMarketBuilding.h"
#include "ui/ftue/FTUEElementListener.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using S = FTUEStep;

constexpr Color kCellColor{0.2f, 0.22f, 0.28f, 1};
constexpr Color kPreviewColor{0.85f, 0.8f, 0.6f, 1};
constexpr Color kMaskColor{1, 1, 1, 0.12f};
constexpr Color kLockColor{0.08f, 0.08f, 0.1f, 0.92f};
constexpr Color kInfoColor{0.12f, 0.13f, 0.17f, 0.97f};
constexpr Color kBadgeColor{0.85f, 0.2f, 0.2f, 1};
constexpr Color kAvailableColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kSmallButtonColor{0.35f, 0.35f, 0.38f, 1};

Text& Reading(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
              engine::Vector2 min, engine::Vector2 max) {
  Text& t = Label(parent, name, text);
  t.fontSize = fontSize;
  t.raycastTarget = false;
  Place(t.gameObject(), min, max);
  return t;
}

Image& Picture(engine::GameObject& parent, const std::string& name, Color color, engine::Vector2 min,
               engine::Vector2 max) {
  Image& image = Child(parent, name).AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  Place(image.gameObject(), min, max);
  return image;
}

Button& SmallButton(engine::GameObject& parent, const std::string& name, const std::string& word, Color color,
                    engine::Vector2 min, engine::Vector2 max) {
  Button& button = Child(parent, name).AddComponent<Button>();
  button.gameObject().AddComponent<Image>().color = color;
  Place(button.gameObject(), min, max);
  Reading(button.gameObject(), "Label", word, 30, {0, 0}, {1, 1});
  return button;
}

// The market slot of the tutorial's first room.
constexpr const char* kDiningHallSlot = "production_0";

// Top to bottom: the title, the picture with the info button and the "new" badge, the short
// text, and the footer with the build time, the count and the price to tap; the lock covers
// the footer's place, the information panel the picture and the text.
void BuildSlot(engine::GameObject& cell) {
  cell.AddComponent<RectTransform>();
  Image& back = cell.AddComponent<Image>();
  back.color = kCellColor;
  back.raycastTarget = false;
  auto& slot = cell.AddComponent<SlotMarketBuilding>();
  const engine::Ref<SlotMarketBuilding> owner = slot.refAs<SlotMarketBuilding>();
  slot._colorEnable = {1, 0.82f, 0.3f, 1};
  slot._colorDisable = {0.6f, 0.6f, 0.62f, 1};
  slot._colorAvailableEnable = {0.95f, 0.95f, 0.95f, 1};
  slot._colorAvailableDisable = {0.6f, 0.6f, 0.62f, 1};
  slot._colorCostEnable = {0.3f, 0.55f, 0.35f, 1};
  slot._colorCostDisable = {0.62f, 0.25f, 0.22f, 1};

  slot._txtTitle = Reading(cell, "Title", "", 34, {0.03f, 0.88f}, {0.97f, 0.99f}).refAs<Text>();
  Image& preview = Picture(cell, "Preview", kPreviewColor, {0.05f, 0.5f}, {0.95f, 0.87f});
  preview.preserveAspect = true;
  slot._imgPreview = preview.refAs<Image>();
  slot._imgPreviewMask = Picture(cell, "PreviewMask", kMaskColor, {0.05f, 0.5f}, {0.95f, 0.87f}).refAs<Image>();
  engine::GameObject& badge = Picture(cell, "New", kBadgeColor, {0.05f, 0.79f}, {0.3f, 0.87f}).gameObject();
  Reading(badge, "Label", "NEW", 26, {0, 0}, {1, 1});
  slot._hasUpdates = badge.ref();
  slot._txtDescription = Reading(cell, "Description", "", 26, {0.04f, 0.35f}, {0.96f, 0.5f}).refAs<Text>();

  engine::GameObject& footer = Child(cell, "Footer");
  Place(footer, {0, 0}, {1, 0.35f});
  slot._footerCanvas = footer.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
  slot._imgTimerIcon = Picture(footer, "TimerIcon", {1, 1, 1, 1}, {0.04f, 0.66f}, {0.14f, 0.96f}).refAs<Image>();
  slot._imgTimerIcon->sprite = Sprite("icon_timer");
  slot._txtTimer = Reading(footer, "Timer", "", 28, {0.16f, 0.64f}, {0.62f, 0.98f}).refAs<Text>();
  slot._txtBuiltCap = Reading(footer, "BuiltCap", "", 28, {0.64f, 0.64f}, {0.96f, 0.98f}).refAs<Text>();
  Button& select = Child(footer, "Buy Button").AddComponent<Button>();
  Image& costBack = select.gameObject().AddComponent<Image>();
  Place(select.gameObject(), {0.05f, 0.06f}, {0.95f, 0.6f});
  slot._imgCostBackground = costBack.refAs<Image>();
  slot._txtCost = Reading(select.gameObject(), "Cost", "", 36, {0.05f, 0}, {0.6f, 1}).refAs<Text>();
  Reading(select.gameObject(), "Currency", "SC", 30, {0.6f, 0}, {0.95f, 1});
  OnClick(select, owner, &SlotMarketBuilding::Select);
  slot._btnSelect = select.refAs<Button>();
  slot.Pivot = select.gameObject().ref();  // the mission guide points at the price

  engine::GameObject& available = Picture(cell, "Available", kAvailableColor, {0.7f, 0.79f}, {0.95f, 0.87f}).gameObject();
  Reading(available, "Label", "BUILD", 24, {0, 0}, {1, 1});
  slot._availablePanel = available.ref();

  engine::GameObject& lock = Picture(cell, "Lock", kLockColor, {0, 0}, {1, 0.35f}).gameObject();
  slot._txtRequiredLevel = Reading(lock, "RequiredLevel", "", 32, {0.04f, 0.52f}, {0.96f, 0.95f}).refAs<Text>();
  slot._txtRequiredModule = Reading(lock, "RequiredModule", "", 26, {0.04f, 0.08f}, {0.96f, 0.5f}).refAs<Text>();
  slot._lockPanel = lock.ref();

  engine::GameObject& info = Picture(cell, "InfoPanel", kInfoColor, {0.03f, 0.35f}, {0.97f, 0.88f}).gameObject();
  slot._txtInfo = Reading(info, "Text", "", 26, {0.04f, 0.04f}, {0.84f, 0.96f}).refAs<Text>();
  OnClick(SmallButton(info, "CloseInfo", "X", kSmallButtonColor, {0.85f, 0.8f}, {0.99f, 0.99f}), owner,
          &SlotMarketBuilding::CloseInfo);
  info.SetActive(false);
  slot._infoPanel = info.ref();
  // Over the picture's corner, drawn after the panel it opens: on top when that is closed.
  Button& infoButton = SmallButton(cell, "Info", "i", kSmallButtonColor, {0.82f, 0.5f}, {0.95f, 0.6f});
  OnClick(infoButton, owner, &SlotMarketBuilding::ShowInfo);
  slot._btnInfo = infoButton.refAs<Button>();

  // The hand stands on the price of every slot; the operations hide it on the slots the step
  // does not pick.
  engine::GameObject& hand = TapHand(select.gameObject(), "Hand");
  hand.SetActive(false);
  slot._ftueIndicator = hand.ref();
  using Listener = FTUEElementListener;
  std::vector<Listener::FTUEEvent> rows;
  rows.push_back(Listener::Row(S::SELECT_SLOT_MARKET_GYM, slot, &SlotMarketBuilding::FTUEEnableBuildGymSlot,
                               &select.gameObject()));
  rows.push_back(Listener::Row(S::SELECT_TRAINING_MODULE_FROM_MARKET, slot,
                               &SlotMarketBuilding::FTUEEnableFirstTrainingSlot, &select.gameObject()));
  // The dining hall's step ends at the room's build control, so its slot is guided but left
  // free: a tap there opens building mode and completes nothing. The other slots stay shut.
  Listener::FTUEEvent diningHall =
      Listener::Row(S::SELECT_DINNER_HALL_BUILDING, slot, &SlotMarketBuilding::FTUEResetState, &select.gameObject());
  diningHall.callbackConfiguration.AddSceneListener(slot, [owner] {
    if (!owner) return;
    if (Button* info = owner->_btnInfo.get()) info->interactable = false;
    if (owner->Data() && owner->Data()->UID == kDiningHallSlot) return;
    if (Button* button = owner->_btnSelect.get()) button->interactable = false;
    if (engine::GameObject* pointer = owner->_ftueIndicator.get()) pointer->SetActive(false);
  });
  rows.push_back(std::move(diningHall));
  // At another step the slots are free, and the hand goes away.
  Listener::Add(slot.gameObject(), std::move(rows),
                Listener::DisableHidingHand(slot, &SlotMarketBuilding::FTUEResetState, &hand), &hand)
      ._canDebug = false;
}

}  // namespace

void BuildMarketSlotScreens(engine::Engine& engine) {
  if (!engine.HasTemplate(kMarketBuildingSlotTemplate)) engine.RegisterTemplate(kMarketBuildingSlotTemplate, &BuildSlot);
}

}  // namespace burrow
