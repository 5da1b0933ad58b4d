/*
 * Builds the views of the smart packs: a pop-up, a bar of HUD buttons and an offer slot for the
 * market. Each is a function that furnishes an object it is given, and BuildSmartPackScreens
 * registers the three as templates. It then gives the manager the names of the pop-up and the bar,
 * the icon set and two containers to put them in. The views start without prices, times and pack
 * pictures, and their component receives references to the empty texts and images to fill. Reward
 * slots and HUD buttons are made in a fixed number and start hidden.
 */
#include "app/SmartPackScreens.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/InventoryLayout.h"
#include "core/CConstants.h"
#include "core/IconsManagerData.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "market/SmartPackViews.h"
#include "market/SmartPacksManager.h"
#include "ui/GameHUD.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RawImage;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kShadeColor{0.04f, 0.05f, 0.07f, 0.85f};
constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kSlotColor{0.22f, 0.24f, 0.3f, 1};
constexpr Color kBuyColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kCloseColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kBonusColor{0.85f, 0.25f, 0.2f, 1};
constexpr Color kOldPriceColor{0.7f, 0.7f, 0.72f, 1};

// These counts are upper limits: the slots are made up front, and nothing here adds more when a
// pack has more rewards or more packs are active.
constexpr int kPopupSlots = 6;
constexpr int kMarketSlots = 6;
constexpr int kHudButtons = 3;

// The icon set is built on the first call and kept for the life of the program. The pop-up, the
// market slot and the manager hold the same object, so a change made through one of them shows in
// all.
std::shared_ptr<IconsManagerData> RewardIcons() {
  static const std::shared_ptr<IconsManagerData> icons = [] {
    auto data = std::make_shared<IconsManagerData>();
    using Icon = CConstants::IconsType;
    for (const auto& [type, name] :
         {std::pair{Icon::HC_REWARD, "icons/hc"}, std::pair{Icon::MONEY_REWARD, "icons/money_reward"},
          std::pair{Icon::ASSISTANT_ICON, "icons/assistant"}, std::pair{Icon::FOOD_REWARD, "icons/food_reward"},
          std::pair{Icon::UNIT_REWARD, "icons/dweller"}}) {
      data->Icons.push_back({Sprite(name), type});
    }
    return data;
  }();
  return icons;
}

// Makes the text empty; the words come later through the returned reference.
engine::Ref<Text> Words(engine::GameObject& parent, const std::string& name, engine::Vector2 min, engine::Vector2 max,
                        int size, Color color = Color::white()) {
  return LabelAt(parent, name, {}, min, max, size, color).refAs<Text>();
}

// A pack's picture goes into a RawImage, which takes a texture directly, unlike the Image used for
// icons and panels. It ignores raycasts so that it does not block the buttons around it.
engine::Ref<RawImage> Picture(engine::GameObject& parent, const std::string& name, engine::Vector2 min,
                              engine::Vector2 max) {
  engine::GameObject& o = Child(parent, name);
  Place(o, min, max);
  RawImage& image = o.AddComponent<RawImage>();
  image.raycastTarget = false;
  return image.refAs<RawImage>();
}

// The reward slots in one row from `x0` to `x1`: each an icon over its "x1500".
std::vector<engine::Ref<SmartPackItem>> RewardRow(engine::GameObject& parent, int count, float x0, float x1, float y0,
                                                  float y1, int fontSize) {
  engine::GameObject& row = Child(parent, "Rewards");
  Place(row, {x0, y0}, {x1, y1});
  std::vector<engine::Ref<SmartPackItem>> slots;
  // Slots share the row equally and give up 0.01 at each side. With six slots the width is 0.167;
  // the third starts at 0.333 and covers 0.343 to 0.49, so neighbours are 0.02 apart.
  const float width = 1.0f / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = Child(row, "Reward " + std::to_string(i));
    const float from = width * static_cast<float>(i);
    Place(o, {from + 0.01f, 0}, {from + width - 0.01f, 1});
    Image& back = o.AddComponent<Image>();
    back.color = kSlotColor;
    back.raycastTarget = false;
    auto& slot = o.AddComponent<SmartPackItem>();
    Image& icon = Child(o, "Icon").AddComponent<Image>();
    Place(icon.gameObject(), {0.15f, 0.38f}, {0.85f, 0.95f});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    slot._icon = icon.refAs<Image>();
    slot._txtAmount = Words(o, "Amount", {0.02f, 0.02f}, {0.98f, 0.36f}, fontSize);
    // Hidden until a reward is put in, so a pack with three rewards does not show three empty
    // tiles. The view's component has to switch on the slots it uses.
    o.SetActive(false);
    // The order of the list is the order on screen, from left to right.
    slots.push_back(slot.refAs<SmartPackItem>());
  }
  return slots;
}

// The pop-up: the pack's picture on top, its name, label and description, the rewards, the
// bonus badge, the former price struck through beside the buy button, the countdown.
void Popup(engine::GameObject& o) {
  o.AddComponent<RectTransform>().Stretch();
  auto& canvas = o.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = 765;
  // The canvas is switched off and not the object, so the component stays active while the pop-up
  // is out of sight. Opening it means switching the canvas on.
  canvas.set_enabled(false);
  auto& popup = o.AddComponent<SmartPackPopup>();
  const engine::Ref<SmartPackPopup> self = popup.refAs<SmartPackPopup>();
  popup._iconsManagerData = RewardIcons();

  engine::GameObject& shade = Child(o, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = kShadeColor;
  engine::GameObject& sheet = Child(o, "Content");
  Place(sheet, {0.04f, 0.16f}, {0.96f, 0.86f});
  sheet.AddComponent<Image>().color = kSheetColor;

  popup._imgBackground = Picture(sheet, "Picture", {0.02f, 0.6f}, {0.98f, 0.99f});
  // On a dark band: the picture under it may be any colour.
  Image& band = Child(sheet, "Label Back").AddComponent<Image>();
  Place(band.gameObject(), {0.02f, 0.92f}, {0.6f, 0.99f});
  band.color = {0, 0, 0, 0.55f};
  band.raycastTarget = false;
  // The label is a child of the band, so its fractions are those of the band and it moves along if
  // the band is placed elsewhere.
  popup._txtLabel = Words(band.gameObject(), "Label", {0.03f, 0}, {0.97f, 1}, 34, kTitleColor);
  popup._txtTitle = Words(sheet, "Title", {0.04f, 0.52f}, {0.96f, 0.59f}, 50, kTitleColor);
  popup._txtDescription = Words(sheet, "Description", {0.04f, 0.45f}, {0.96f, 0.52f}, 32);
  popup._packItems = RewardRow(sheet, kPopupSlots, 0.02f, 0.98f, 0.27f, 0.44f, 30);

  Image& badge = Child(sheet, "Bonus").AddComponent<Image>();
  Place(badge.gameObject(), {0.76f, 0.62f}, {0.97f, 0.75f});
  badge.color = kBonusColor;
  badge.raycastTarget = false;
  popup._txtExtra = Words(badge.gameObject(), "Extra", {0, 0}, {1, 1}, 36);

  // The former price, with a line through it (text tags draw no strike).
  popup._txtOldPrice = Words(sheet, "Old Price", {0.04f, 0.14f}, {0.36f, 0.24f}, 40, kOldPriceColor);
  // The line is a child of the price text, so it hides and moves with it. It covers the left 62
  // percent of the rectangle whatever the length of the price, so a much longer price would outrun
  // it.
  Image& strike = Child(popup._txtOldPrice->gameObject(), "Strike").AddComponent<Image>();
  // Through the words, which sit at the top of their rectangle.
  Place(strike.gameObject(), {0, 0.77f}, {0.62f, 0.82f});
  strike.color = kBonusColor;
  strike.raycastTarget = false;

  Button& buy = ColouredButton(sheet, "Buy", "", kBuyColor, 48);
  Place(buy.gameObject(), {0.38f, 0.12f}, {0.96f, 0.26f});
  // The button is made without a caption, and its own text becomes the price field. The price is
  // thus the caption, and a tap on it is a tap on the button.
  popup._txtNewPrice = buy.gameObject().GetComponentInChildren<Text>()->refAs<Text>();
  OnClick(buy, self, &SmartPackPopup::BuyPackButtonPressed);
  popup._txtTimeLeftText = Words(sheet, "Time Left", {0.04f, 0.02f}, {0.96f, 0.1f}, 36);
  // Made after the picture, whose upper right corner it overlaps; as the later sibling it draws on
  // top.
  Button& close = ColouredButton(sheet, "Close", "X", kCloseColor, 40);
  Place(close.gameObject(), {0.86f, 0.91f}, {0.98f, 0.99f});
  OnClick(close, self, &SmartPackPopup::Close);
}

// The HUD bar: an image button per active pack, each with its countdown under it.
void Buttons(engine::GameObject& o) {
  // Right edge, below the header's counters and the missions' button, above the footer.
  o.AddComponent<RectTransform>();
  // The root takes a strip at the right edge of its container, and the buttons divide that strip
  // in fractions of it.
  Place(o, {0.8f, 0.32f}, {0.98f, 0.62f});
  o.AddComponent<engine::ui::CanvasGroup>();
  auto& bar = o.AddComponent<SmartPackButtons>();
  const float height = 1.0f / static_cast<float>(kHudButtons);
  for (int i = 0; i < kHudButtons; ++i) {
    engine::GameObject& b = Child(o, "Pack Button " + std::to_string(i));
    // Buttons are stacked from the top. With three of them the height is 0.333; the second has its
    // top at 0.667 and its bottom at 0.343, where the extra 0.01 forms the gap to the third.
    const float top = 1 - height * static_cast<float>(i);
    Place(b, {0, top - height + 0.01f}, {1, top});
    b.AddComponent<Image>().color = {0.1f, 0.11f, 0.15f, 0.7f};
    Button& button = b.AddComponent<Button>();
    auto& pack = b.AddComponent<SmartPackButton>();
    engine::GameObject& picture = Child(b, "Icon");
    Place(picture, {0.1f, 0.3f}, {0.9f, 1});
    RawImage& image = picture.AddComponent<RawImage>();
    image.raycastTarget = false;
    pack._buttonImage = image.refAs<RawImage>();
    Image& back = Child(b, "Time Back").AddComponent<Image>();
    Place(back.gameObject(), {0, 0}, {1, 0.28f});
    back.color = {0, 0, 0, 0.6f};
    back.raycastTarget = false;
    pack._txtTimeLeft = Words(back.gameObject(), "Time Left", {0, 0}, {1, 1}, 28);
    // Each click goes to the button's own component and not to the bar, so that component has to
    // know which pack it stands for.
    OnClick(button, pack.refAs<SmartPackButton>(), &SmartPackButton::ButtonPressed);
    // Hidden until a pack is assigned. The list below keeps the order from top to bottom, so
    // filling it from the front leaves no hole above a visible button.
    b.SetActive(false);
    bar._buttons.push_back(pack.refAs<SmartPackButton>());
  }
}

// The market's offer slot: the store picture with the bonus badge, the rewards, the price
// button and the countdown.
void MarketSlot(engine::GameObject& o) {
  // The rectangle is left unplaced: whoever creates the slot in the market decides where it goes
  // and how large it is. All parts inside are in fractions, so they follow that size.
  o.AddComponent<RectTransform>();
  o.AddComponent<Image>().color = kSlotColor;
  auto& slot = o.AddComponent<MarketSmartPackSlot>();
  const engine::Ref<MarketSmartPackSlot> self = slot.refAs<MarketSmartPackSlot>();
  slot._iconsManagerData = RewardIcons();
  slot._imgBackground = Picture(o, "Picture", {0.01f, 0.42f}, {0.99f, 0.99f});
  Image& badge = Child(o, "Bonus").AddComponent<Image>();
  Place(badge.gameObject(), {0.78f, 0.72f}, {0.98f, 0.97f});
  badge.color = kBonusColor;
  badge.raycastTarget = false;
  slot._txtExtra = Words(badge.gameObject(), "Extra", {0, 0}, {1, 1}, 34);
  slot._packItems = RewardRow(o, kMarketSlots, 0.01f, 0.99f, 0.2f, 0.41f, 26);
  Button& buy = ColouredButton(o, "Offer Buy", "", kBuyColor, 44);
  Place(buy.gameObject(), {0.5f, 0.02f}, {0.99f, 0.18f});
  // As in the pop-up, the button's own text serves as the price field.
  slot._txtNewPrice = buy.gameObject().GetComponentInChildren<Text>()->refAs<Text>();
  OnClick(buy, self, &MarketSmartPackSlot::BuyPackButtonPressed);
  slot._txtTimeLeftText = Words(o, "Offer Time Left", {0.02f, 0.04f}, {0.49f, 0.16f}, 28);
}

}  // namespace

// Has to run before the manager creates a view, since it looks for the templates by name and puts
// the views into the containers set here. The market slot's template is registered too, but its
// name is not handed to the manager.
void BuildSmartPackScreens(engine::Engine& engine, SmartPacksManager& manager) {
  engine.RegisterTemplate(kSmartPackPopupTemplate, &Popup);
  engine.RegisterTemplate(kSmartPackButtonsTemplate, &Buttons);
  engine.RegisterTemplate(kMarketSmartPackSlotTemplate, &MarketSlot);
  manager._smartPackPopupTemplate = kSmartPackPopupTemplate;
  manager._smartPackButtonsTemplate = kSmartPackButtonsTemplate;
  manager._iconsManagerData = RewardIcons();
  // Over the market and the other pop-ups, under the dialogs.
  engine::GameObject& popups = Overlay(engine, "SmartPackPopups", 765);
  // The container sorts at 765, the same order the pop-up sets on its own canvas; keep the two
  // numbers equal when moving it.
  manager._popupContainer = popups.GetComponent<RectTransform>()->refAs<RectTransform>();
  // With the HUD's other buttons, under the screens that cover the shelter.
  engine::GameObject& hud = Overlay(engine, "SmartPackHUD", 615);
  // At 615 the bar lies above the builders' counter at 610 and below the upgrade list at 620,
  // which covers it when open.
  manager._uiContainer = hud.GetComponent<RectTransform>()->refAs<RectTransform>();
}

}  // namespace burrow
