/*
 * Builds the pop-ups that come up when an action lacks a resource or the storage is full, laying
 * out their widgets in code and handing references to them to the popup components.
 * BuildBuyPopupScreens is the entry point: it sets the opening animation, makes the adverts'
 * manager, then runs one builder per kind of popup. Each builder follows the same order: an
 * inactive overlay, the popup component, a sheet with its widgets, the click handlers, and last
 * the overlay switched on. Texts and icons that depend on the case are left blank for the popup to
 * fill. Two static hooks join the storage popup to the shelter, so the popup needs no direct call
 * to its manager.
 */
#include "app/BuyPopupScreens.h"

#include <memory>
#include <string>
#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/CConstants.h"
#include "core/IconsManagerData.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "market/PopupBuyFood.h"
#include "market/PopupBuyGunpowder.h"
#include "market/PopupBuyingMaxCapacity.h"
#include "market/PopupBuySoftCurrency.h"
#include "market/PopupOpening.h"
#include "market/PopupResourceIsNotEnough.h"
#include "market/RewardedAdsManager.h"
#include "ui/Popup.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kRowColor{0.22f, 0.24f, 0.3f, 1};
// Offers are built with this colour on the buy button and also get it as `_colorEnable`, so a
// fresh button already looks enabled. Change the two together.
constexpr Color kEnabledColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kDisabledColor{0.45f, 0.3f, 0.3f, 1};
constexpr Color kGreyColor{0.35f, 0.35f, 0.38f, 1};

// A dark backdrop over the screen under it, which takes the taps, and the sheet in the middle.
engine::GameObject& Sheet(engine::GameObject& root, float bottom, float top) {
  // The backdrop's image stays a raycast target, unlike the decorative images below; turning that
  // off would let taps through to the screen beneath.
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0.04f, 0.05f, 0.07f, 0.85f};
  engine::GameObject& sheet = Child(root, "Content");
  // Callers choose only the vertical span; the sides stay fixed. Widgets are then placed in
  // fractions of the sheet, not of the screen.
  Place(sheet, {0.06f, bottom}, {0.94f, top});
  sheet.AddComponent<Image>().color = kSheetColor;
  return sheet;
}

Text& Words(engine::GameObject& parent, const std::string& name, const std::string& text, engine::Vector2 min,
            engine::Vector2 max, int size, Color color = Color::white()) {
  // Plain wording that never takes a tap, so it cannot block a button it overlaps. The reference
  // returned lets a caller keep the text and fill it later.
  Text& label = Label(parent, name, text);
  Place(label.gameObject(), min, max);
  label.fontSize = size;
  label.color = color;
  label.raycastTarget = false;
  return label;
}

std::shared_ptr<IconsManagerData> StoreIcons() {
  // Built on the first call and shared from then on, so later calls load no sprites again. It has
  // entries for food, money and gunpowder only; another resource type needs its pair added to this
  // list.
  static const std::shared_ptr<IconsManagerData> icons = [] {
    auto data = std::make_shared<IconsManagerData>();
    using Icon = CConstants::IconsType;
    for (const auto& [type, name] : {std::pair{Icon::FOOD, "icons/food"}, std::pair{Icon::MONEY, "icons/money"},
                                     std::pair{Icon::GUNPOWDER, "icons/gunpowder"}}) {
      data->Icons.push_back({Sprite(name), type});
    }
    return data;
  }();
  return icons;
}

// The offer of `word` for hard currency: the amount, a buy button with the price, cancel and close.
template <class T>
void BuildOffer(engine::Engine& engine, const std::string& name, const std::string& title, const std::string& word,
                const char* icon) {
  engine::GameObject& root = Overlay(engine, name, 790);
  // The overlay stays off until the last line, so the popup does not run with its references still
  // unset. Keep the wiring between the two SetActive calls.
  root.SetActive(false);
  auto& popup = root.AddComponent<T>();
  // T must derive from PopupBuyResource: the handlers below are that base's methods, so one
  // reference type serves the three offers.
  const engine::Ref<PopupBuyResource> self = popup.template refAs<PopupBuyResource>();
  engine::GameObject& content = Sheet(root, 0.33f, 0.67f);
  popup._content = content.ref();
  // The title stops at 0.85 of the width to leave the corner from 0.86 to the close button.
  Words(content, "Title", title, {0.05f, 0.8f}, {0.85f, 0.95f}, 42, kTitleColor);
  // With `word` as "Food" this reads "Buy the Food you lack with gold?".
  Words(content, "Message", "Buy the " + word + " you lack with gold?", {0.05f, 0.64f}, {0.95f, 0.8f}, 30);
  Image& row = Child(content, "AmountRow").AddComponent<Image>();
  Place(row.gameObject(), {0.1f, 0.42f}, {0.9f, 0.6f});
  row.color = kRowColor;
  row.raycastTarget = false;
  RowImage(row.gameObject(), "Icon", 0.02f, 0.16f, Color::white())->sprite = Sprite(icon);
  RowText(row.gameObject(), "Caption", word, 0.18f, 0.6f)->fontSize = 32;
  popup._txtNewAmount = RowText(row.gameObject(), "Amount", "", 0.6f, 0.98f);
  popup._txtNewAmount->fontSize = 36;
  Button& buy = Child(content, "Buy").AddComponent<Button>();
  // Fractions of a sheet that is 0.88 wide and 0.34 high: the left edge falls at 0.06 + 0.52 *
  // 0.88 = 0.518 of the root, the bottom at 0.33 + 0.08 * 0.34 = 0.357.
  Place(buy.gameObject(), {0.52f, 0.08f}, {0.92f, 0.34f});
  buy.gameObject().AddComponent<Image>().color = kEnabledColor;
  RowText(buy.gameObject(), "Caption", "Buy", 0.05f, 0.45f)->fontSize = 32;
  RowImage(buy.gameObject(), "HC", 0.47f, 0.62f, Color::white())->sprite = Sprite("icons/hc");
  popup._txtCost = RowText(buy.gameObject(), "Price", "", 0.64f, 0.98f);
  popup._txtCost->fontSize = 34;
  // The search finds the button's first text, the caption, so the price is listed separately.
  // Neither may take the tap meant for the button.
  for (Text* text : {buy.gameObject().GetComponentInChildren<Text>(), popup._txtCost.get()}) {
    if (text) text->raycastTarget = false;
  }
  OnClick(buy, self, &PopupBuyResource::Buy);
  popup._btnBuy = buy.refAs<Button>();
  popup._colorEnable = kEnabledColor;
  popup._colorDisable = kDisabledColor;
  Button& cancel = ColouredButton(content, "Cancel", "Cancel", kGreyColor, 32);
  Place(cancel.gameObject(), {0.08f, 0.08f}, {0.48f, 0.34f});
  OnClick(cancel, self, &PopupBuyResource::Cancel);
  popup._btnCancel = cancel.refAs<Button>();
  Button& close = ColouredButton(content, "Close", "X", kGreyColor, 34);
  Place(close.gameObject(), {0.86f, 0.8f}, {0.97f, 0.96f});
  OnClick(close, self, &PopupBuyResource::Close);
  popup._btnClose = close.refAs<Button>();
  root.SetActive(true);
}

// The storage-full warning. Its icon and message start empty; the popup has the icon table to
// choose from, and its upgrade button leads to the room through the hooks set at the end.
void BuildMaxCapacity(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupBuyingMaxCapacity", 795);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupBuyingMaxCapacity>();
  const auto self = popup.refAs<PopupBuyingMaxCapacity>();
  engine::GameObject& content = Sheet(root, 0.32f, 0.68f);
  Words(content, "Title", "STORAGE FULL", {0.05f, 0.82f}, {0.95f, 0.96f}, 42, kTitleColor);
  Image& icon = Child(content, "Icon").AddComponent<Image>();
  Place(icon.gameObject(), {0.42f, 0.62f}, {0.58f, 0.8f});
  icon.raycastTarget = false;
  popup._imgIconResource = icon.refAs<Image>();
  popup._txtMessage = Words(content, "Message", "", {0.05f, 0.3f}, {0.95f, 0.6f}, 28).refAs<Text>();
  popup._iconsManagerData = StoreIcons();
  Button& upgrade = ColouredButton(content, "GoUpgrade", "GO UPGRADE", kEnabledColor, 32);
  Place(upgrade.gameObject(), {0.52f, 0.06f}, {0.92f, 0.26f});
  OnClick(upgrade, self, &PopupBuyingMaxCapacity::GoUpgradeModule);
  popup._btnGoUpgrade = upgrade.refAs<Button>();
  Button& close = ColouredButton(content, "Close", "CLOSE", kGreyColor, 32);
  Place(close.gameObject(), {0.08f, 0.06f}, {0.48f, 0.26f});
  OnClick(close, self, &PopupBuyingMaxCapacity::Close);
  popup._btnClose = close.refAs<Button>();
  root.SetActive(true);

  // The shelter is looked up at each call, not captured now, so this popup can be built before any
  // shelter exists. Without one the answer is null, which callers must expect.
  PopupBuyingMaxCapacity::storageRoomOf = [](PopupBuyingMaxCapacity::Resources resource) -> ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter ? shelter->GetSupportModuleBasedOnResource(resource) : nullptr;
  };
  // FocusModule wants the shared pointer, while the popup has only a reference, so the slot is
  // found by the object's address; an equal copy would not match. With no shelter or no matching
  // slot nothing happens, and `then` is not called.
  PopupBuyingMaxCapacity::focusRoom = [](ZizerizModuleData& room, std::function<void()> then) {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    if (!shelter) return;
    for (const std::shared_ptr<ZizerizModuleData>& slot : shelter->ZizerizModulesData()) {
      if (slot.get() == &room) {
        // Moving `then` inside the loop is sound because the return follows at once. The focus
        // runs on its own; nobody here waits for it.
        ZizerizManager::FocusModule(slot, std::move(then)).Forget();
        return;
      }
    }
  };
}

// The hard-currency case, with two ways on: buy the pack previewed here, or go to the shop. Title,
// info, icon, amount and price are blank until the popup fills them.
void BuildNotEnoughGold(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupResourceIsNotEnough", 800);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupResourceIsNotEnough>();
  const auto self = popup.refAs<PopupResourceIsNotEnough>();
  engine::GameObject& content = Sheet(root, 0.3f, 0.7f);
  popup._content = content.ref();
  popup._txtTitle = Words(content, "Title", "", {0.05f, 0.84f}, {0.95f, 0.97f}, 44, kTitleColor).refAs<Text>();
  popup._txtInfo = Words(content, "Info", "", {0.05f, 0.72f}, {0.95f, 0.84f}, 30).refAs<Text>();
  popup._messageNotEnoughHardCurrency = "You don't have enough Gold for this.";
  Image& preview = Child(content, "Preview").AddComponent<Image>();
  // The sheet is stacked in bands that do not overlap: preview from 0.42 up, amount 0.3 to 0.41,
  // buy 0.17 to 0.28, bottom buttons 0.03 to 0.14. A taller band needs its neighbours moved.
  Place(preview.gameObject(), {0.36f, 0.42f}, {0.64f, 0.7f});
  preview.raycastTarget = false;
  popup._imgIcon = preview.refAs<Image>();
  Image& row = Child(content, "AmountRow").AddComponent<Image>();
  Place(row.gameObject(), {0.25f, 0.3f}, {0.75f, 0.41f});
  row.color = kRowColor;
  row.raycastTarget = false;
  RowImage(row.gameObject(), "HC", 0.04f, 0.2f, Color::white())->sprite = Sprite("icons/hc");
  popup._txtAmount = RowText(row.gameObject(), "Amount", "", 0.24f, 0.96f);
  popup._txtAmount->fontSize = 36;
  Button& buy = Child(content, "Buy").AddComponent<Button>();
  Place(buy.gameObject(), {0.3f, 0.17f}, {0.7f, 0.28f});
  buy.gameObject().AddComponent<Image>().color = kEnabledColor;
  popup._txtPrice = RowText(buy.gameObject(), "Price", "", 0.05f, 0.95f);
  popup._txtPrice->fontSize = 34;
  // The price is this button's only caption and covers most of it, so it must let taps through.
  popup._txtPrice->raycastTarget = false;
  OnClick(buy, self, &PopupResourceIsNotEnough::Buy);
  popup._btnBuy = buy.refAs<Button>();
  Button& shop = ColouredButton(content, "GoToShop", "GO TO SHOP", kEnabledColor, 30);
  Place(shop.gameObject(), {0.52f, 0.03f}, {0.92f, 0.14f});
  OnClick(shop, self, &PopupResourceIsNotEnough::GoToShop);
  popup._btnGoToShop = shop.refAs<Button>();
  Button& cancel = ColouredButton(content, "Cancel", "CLOSE", kGreyColor, 30);
  Place(cancel.gameObject(), {0.08f, 0.03f}, {0.48f, 0.14f});
  OnClick(cancel, self, &PopupResourceIsNotEnough::Cancel);
  popup._btnCancel = cancel.refAs<Button>();
  root.SetActive(true);
}

}  // namespace

void BuildBuyPopupScreens(engine::Engine& engine) {
  // Set before the popups are made, so that the hook is in place by the time the first of them
  // becomes active.
  PopupOpening::animate = &PopupAnimator::OpenAnimated;
  engine::GameObject& ads = engine.CreateObject("RewardedAdsManager");
  ads.AddComponent<RewardedAdsManager>();
  BuildOffer<PopupBuySoftCurrency>(engine, "PopupBuySoftCurrency", "NOT ENOUGH MONEY", "Money", "icons/money");
  BuildOffer<PopupBuyFood>(engine, "PopupBuyFood", "NOT ENOUGH FOOD", "Food", "icons/food");
  BuildOffer<PopupBuyGunpowder>(engine, "PopupBuyGunpowder", "NOT ENOUGH GUNPOWDER", "Gunpowder", "icons/gunpowder");
  BuildMaxCapacity(engine);
  BuildNotEnoughGold(engine);
}

}  // namespace burrow
