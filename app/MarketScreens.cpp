/*
 * Registers the templates of the market's rows, then builds the market overlay and returns its
 * manager. A template function fills an object it is handed and stores refs to the parts in a slot
 * component, which works the row from then on. The manager receives template names and list
 * objects, so rows can be made by name and put into the lists. Two layout components reposition
 * the active children of those lists in LateUpdate, so adding or hiding a row needs no layout
 * call. The overlay stays inactive until its buttons, lists and tutorial listeners are connected.
 */
#include "app/MarketScreens.h"

#include <string>
#include <utility>
#include <vector>

#include "app/InventoryLayout.h"
#include "app/SmartPackScreens.h"
#include "app/StoreScreens.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/MarketManager.h"
#include "market/SlotMarketCrate.h"
#include "market/SlotMarketLootbox.h"
#include "market/UIStoreAssistantPanel.h"
#include "ui/GameHUD.h"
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
using Listener = FTUEElementListener;

constexpr Color kShadeColor{0, 0, 0, 0.85f};
constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kRowColor{0.2f, 0.22f, 0.28f, 1};
constexpr Color kTabColor{0.26f, 0.3f, 0.4f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kCloseColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kBadgeColor{0.95f, 0.25f, 0.2f, 1};

// The grid places its cells by this height and the spacing below, and the manager is handed the
// same two values. Change them here so both sides keep agreeing on where a row lies.
constexpr float kCellHeight = 420;
constexpr float kCellSpacing = 16;
// The distance from one store row to the next; a slot is made 14 shorter so that a gap shows
// between rows.
constexpr float kRowHeight = 190;
constexpr float kCaptionHeight = 70;
// At 190 a row, the offer slot takes 760 and is drawn 746 high.
constexpr float kOfferRows = 4;
// StoreSections recognises the tall slot by this object name alone. An offer object under another
// name would be given a single row.
constexpr const char* kOfferSlotName = "Offer Slot";

// Lays the building slots out two to a row, in child order, from the top.
class MarketGrid : public engine::Component {
 protected:
  // Counts just the active children, so a hidden slot leaves no hole and later ones move up. The
  // third shown slot has i 2, hence column 0 and row 1, and lies at y -(420 + 16) = -436. The
  // content's own height is not touched here, unlike in StoreSections.
  void LateUpdate() override {
    int i = 0;
    for (engine::GameObject* child : gameObject().children()) {
      RectTransform* rt = child->GetComponent<RectTransform>();
      if (!rt || !child->activeSelf()) continue;
      const float column = static_cast<float>(i % 2);
      rt->anchorMin = {0.5f * column, 1};
      rt->anchorMax = {0.5f * column + 0.5f, 1};
      rt->pivot = {0.5f, 1};
      // The anchors already give half the width, so the negative width trims the cell by the
      // spacing: 8 on either side, 16 between neighbours.
      rt->sizeDelta = {-kCellSpacing, kCellHeight};
      rt->set_anchoredPosition({0, -(kCellHeight + kCellSpacing) * static_cast<float>(i / 2)});
      ++i;
    }
  }
};

// Stacks the store's sections from the top; a section without slots takes no room and
// shows no caption.
class StoreSections : public engine::Component {
 protected:
  // Works from the top down in child order, carrying the height used so far in top. Everything is
  // computed afresh on each call, so no state is left over when rows come or go.
  void LateUpdate() override {
    float top = 0;
    for (engine::GameObject* section : gameObject().children()) {
      RectTransform* rt = section->GetComponent<RectTransform>();
      if (!rt) continue;
      float height = 0;
      float rows = 0;
      for (engine::GameObject* slot : section->children()) {
        // The caption is a child like the slots, but must not count as one; otherwise an empty
        // section would have a row and never close up.
        if (slot->name() == "Caption") continue;
        auto* slotRect = slot->GetComponent<RectTransform>();
        if (!slotRect || !slot->activeSelf()) continue;
        slotRect->anchorMin = {0.02f, 1};
        slotRect->anchorMax = {0.98f, 1};
        slotRect->pivot = {0.5f, 1};
        // The offer slot shows its picture above its rewards: it takes several rows.
        const float span = slot->name() == kOfferSlotName ? kOfferRows : 1;
        slotRect->sizeDelta = {0, kRowHeight * span - 14};
        // Rows hang below the caption: the first at -70, the next at -260, or at -830 if the first
        // was the offer slot with its four rows.
        slotRect->set_anchoredPosition({0, -kCaptionHeight - kRowHeight * rows});
        rows += span;
      }
      // A section that is inactive or has no active slots gets height 0, so the next section
      // starts at the same top. One ordinary row gives 70 + 190 = 260.
      const bool shown = section->activeSelf() && rows > 0;
      if (engine::GameObject* caption = FindCaption(*section)) caption->SetActive(shown);
      if (shown) height = kCaptionHeight + kRowHeight * rows;
      rt->anchorMin = {0, 1};
      rt->anchorMax = {1, 1};
      rt->pivot = {0.5f, 1};
      rt->sizeDelta = {0, height};
      rt->set_anchoredPosition({0, -top});
      top += height;
    }
    // The scroll content is made exactly as tall as the stacked sections, so scrolling ends at the
    // last one; with nothing shown it is 0.
    if (auto* own = GetComponent<RectTransform>()) own->sizeDelta.y = top;
  }

 private:
  static engine::GameObject* FindCaption(engine::GameObject& section) {
    // Looks at direct children only and gives null when none has the name, which the caller
    // checks.
    for (engine::GameObject* child : section.children()) {
      if (child->name() == "Caption") return child;
    }
    return nullptr;
  }
};

engine::Ref<Text> SlotText(engine::GameObject& row, const std::string& name, float x0, float x1, float y0, float y1,
                           int size, Color color = Color::white()) {
  // Starts with an empty text for the slot to fill in. The four fractions are x from, x to, y
  // from, y to within the row.
  return inventory_layout::Caption(row, name, x0, x1, y0, y1, size, {}, color).refAs<Text>();
}

// A crate's row: its picture, its name over its countdown or what it waits for, the "new"
// badge, and the advert button beside the adverts it still needs. A tap on the row views
// the crate; the "i" shows a short word on it.
void CrateSlot(engine::GameObject& o) {
  o.AddComponent<RectTransform>();
  o.AddComponent<Image>().color = kRowColor;
  Button& button = o.AddComponent<Button>();
  auto& slot = o.AddComponent<SlotMarketCrate>();
  const engine::Ref<SlotMarketCrate> self = slot.refAs<SlotMarketCrate>();
  slot._btnView = button.refAs<Button>();
  slot.Pivot = o.ref();
  // The daily and advert pictures share one box. The advert picture is switched off below, so a
  // fresh row starts as a daily crate.
  slot._imgDailyCrate = inventory_layout::Box(o, "Daily Picture", 0.02f, 0.2f, 0.1f, 0.9f, {0.8f, 0.6f, 0.3f, 1})
                            .refAs<Image>();
  slot._imgAdsCrate = inventory_layout::Box(o, "Advert Picture", 0.02f, 0.2f, 0.1f, 0.9f, {0.45f, 0.7f, 0.95f, 1})
                          .refAs<Image>();
  slot._imgAdsCrate->gameObject().SetActive(false);
  slot._txtTitle = SlotText(o, "Title", 0.23f, 0.8f, 0.55f, 0.95f, 40, kTitleColor);
  slot._timerIcon = inventory_layout::Box(o, "Timer Icon", 0.23f, 0.27f, 0.15f, 0.45f, {0.85f, 0.85f, 0.9f, 1})
                        .gameObject()
                        .ref();
  slot._txtTimeTitle = SlotText(o, "Time Title", 0.29f, 0.5f, 0.08f, 0.52f, 34, {0.75f, 0.78f, 0.85f, 1});
  slot._txtTimeTitle->text = "Opens in";
  slot._txtTimer = SlotText(o, "Timer", 0.5f, 0.75f, 0.08f, 0.52f, 38);
  // Shares its strip with the countdown and the advert count, so the word starts hidden; shown
  // together they would be drawn over one another.
  slot._txtAvailable = SlotText(o, "Available", 0.29f, 0.6f, 0.08f, 0.52f, 38, {0.45f, 0.9f, 0.45f, 1});
  slot._txtAvailable->text = "available";
  slot._txtAvailable->gameObject().SetActive(false);
  slot._txtFree = SlotText(o, "Free", 0.82f, 0.98f, 0.08f, 0.52f, 34, {0.45f, 0.9f, 0.45f, 1});
  slot._txtFree->text = "FREE";
  // The advert button goes with the adverts still needed: shown with them, hidden with them.
  engine::ui::Text& ads = *SlotText(o, "Ads Remaining", 0.29f, 0.6f, 0.08f, 0.52f, 36, {1, 0.75f, 0.4f, 1});
  ads.gameObject().SetActive(false);
  slot._txtAdsRemaining = ads.refAs<Text>();
  // A child of the count's text, so one switch hides both. Its anchors run past the parent, which
  // covers 0.29 to 0.6 of the row: 1.06 lands near 0.62 and 2.2 near 0.97, to the right of the
  // text.
  Button& watch = ButtonAt(ads.gameObject(), "Watch Ad", "WATCH AD", {1.06f, 0}, {2.2f, 1}, {0.2f, 0.5f, 0.3f, 1}, 34);
  OnClick(watch, self, &SlotMarketCrate::WatchAd);
  slot._btnWatchAd = watch.refAs<Button>();
  engine::GameObject& badge = inventory_layout::Box(o, "New", 0.82f, 0.98f, 0.55f, 0.9f, kBadgeColor).gameObject();
  inventory_layout::Caption(badge, "Label", 0, 1, 0, 1, 30, "NEW");
  badge.SetActive(false);
  slot._hasUpdates = badge.ref();

  // The footer's "i" and the word it opens over the row.
  engine::GameObject& footer = Child(o, "Footer");
  Place(footer, {0, 0}, {1, 1});
  auto& footerCanvas = footer.AddComponent<engine::ui::Canvas>();
  // The sorting orders build up: the panels at 691, this footer at 692, the information at 693.
  // The opened word thus covers the "i" that opened it.
  footerCanvas.sortingOrder = 692;
  slot._footerCanvas = footerCanvas.refAs<engine::ui::Canvas>();
  Button& info = ButtonAt(footer, "Info", "i", {0.14f, 0.62f}, {0.2f, 0.9f}, kTabColor, 30);
  OnClick(info, self, &SlotMarketCrate::ShowInfo);
  slot._btnOpen = info.gameObject().ref();
  engine::GameObject& panel = Child(o, "Information");
  Place(panel, {0, 0}, {1, 1});
  auto& infoCanvas = panel.AddComponent<engine::ui::Canvas>();
  infoCanvas.sortingOrder = 693;
  // Hidden by its canvas while the object stays active, so showing the word means enabling the
  // canvas and not activating the object.
  infoCanvas.set_enabled(false);
  panel.AddComponent<Image>().color = {0.1f, 0.11f, 0.15f, 0.97f};
  inventory_layout::Caption(panel, "Words", 0.03f, 0.8f, 0.1f, 0.9f, 32,
                            "A free crate: when its time is up, open it for its rewards.");
  Button& closeInfo = ButtonAt(panel, "Close Information", "X", {0.84f, 0.2f}, {0.97f, 0.8f}, kCloseColor, 36);
  OnClick(closeInfo, self, &SlotMarketCrate::CloseInfo);
  slot._infoCanvas = infoCanvas.refAs<engine::ui::Canvas>();
  slot._btnCloseInfo = closeInfo.refAs<Button>();
  // The row itself is the view button, while the "i", the close cross and the advert button are
  // buttons of their own with separate handlers.
  OnClick(button, self, &SlotMarketCrate::View);
}

// A lootbox's row: its picture, its name, and its price beside the currency's icon.
void LootboxSlot(engine::GameObject& o) {
  o.AddComponent<RectTransform>();
  o.AddComponent<Image>().color = {0.2f, 0.22f, 0.3f, 1};
  Button& button = o.AddComponent<Button>();
  auto& slot = o.AddComponent<SlotMarketLootbox>();
  // The row's button is handed to the slot without a click handler being attached here, unlike the
  // crate's row.
  slot._btnView = button.refAs<Button>();
  slot._imgLootbox = inventory_layout::Box(o, "Picture", 0.02f, 0.2f, 0.1f, 0.9f, {0.5f, 0.6f, 0.9f, 1}).refAs<Image>();
  slot._txtName = SlotText(o, "Name", 0.23f, 0.98f, 0.5f, 0.95f, 40, kTitleColor);
  slot._imgCostCurrency =
      inventory_layout::Box(o, "Currency", 0.23f, 0.29f, 0.12f, 0.45f, {1, 0.85f, 0.3f, 1}).refAs<Image>();
  slot._txtCost = SlotText(o, "Cost", 0.31f, 0.98f, 0.05f, 0.5f, 38);
}

// The assistant's time left, a row of the assistant list above the offers' rows, which the
// panel makes beside itself; the row is the countdown's container, hidden while no time runs.
void AssistantPanel(engine::GameObject& o) {
  o.AddComponent<RectTransform>();
  o.AddComponent<Image>().color = kRowColor;
  auto& panel = o.AddComponent<UIStoreAssistantPanel>();
  // The panel makes its offers by this name, so the name must match the one AssistantOffer is
  // registered under.
  panel._rowTemplate = kMarketAssistantOfferTemplate;
  inventory_layout::Caption(o, "Caption", 0.04f, 0.5f, 0.1f, 0.9f, 40, "TIME LEFT", kTitleColor);
  panel._timeLeftText = SlotText(o, "Time Left", 0.5f, 0.96f, 0.1f, 0.9f, 48);
  // The container is the row itself. Once hidden, it gets no place from StoreSections, and the
  // offers below move up.
  panel._timeLeftContainer = o.ref();
}

// One offer of assistant time: its days and, on the right, its price; the whole row buys.
void AssistantOffer(engine::GameObject& o) {
  o.AddComponent<RectTransform>();
  o.AddComponent<Image>().color = kRowColor;
  o.AddComponent<Button>();
  auto& offer = o.AddComponent<UIStoreAssistantButton>();
  offer._timeText = SlotText(o, "Days", 0.04f, 0.68f, 0.1f, 0.9f, 44);
  engine::GameObject& price = inventory_layout::Box(o, "Price Box", 0.7f, 0.97f, 0.15f, 0.85f, {0.3f, 0.6f, 0.35f, 1})
                                  .gameObject();
  // The price stays a bare number; the HUD's word for the currency stands beside it.
  offer._priceText = SlotText(price, "Offer Price", 0.04f, 0.5f, 0, 1, 48);
  inventory_layout::Caption(price, "Currency", 0.5f, 0.98f, 0, 1, 36, ResourceWords::kGold, kTitleColor);
}

// Both panels are laid over the same area, between the Close button, which ends at 0.095, and the
// tabs, which start at 0.9. They are hidden by their canvas only, so the objects stay active, and
// enabling both at once would draw one over the other.
engine::ui::Canvas& Panel(engine::GameObject& sheet, const std::string& name) {
  engine::GameObject& panel = Child(sheet, name);
  Place(panel, {0, 0.11f}, {1, 0.89f});
  auto& canvas = panel.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = 691;
  canvas.set_enabled(false);
  return canvas;
}

}  // namespace

// The returned reference is to a component on the overlay object, so it is good only while that
// object lives.
MarketManager& BuildMarketScreens(engine::Engine& engine) {
  engine.RegisterTemplate(kMarketCrateSlotTemplate, &CrateSlot);
  engine.RegisterTemplate(kMarketLootboxSlotTemplate, &LootboxSlot);
  engine.RegisterTemplate(kMarketAssistantPanelTemplate, &AssistantPanel);
  engine.RegisterTemplate(kMarketAssistantOfferTemplate, &AssistantOffer);

  // Under the HUD's header, whose counters stay in sight.
  engine::GameObject& root = Overlay(engine, "Market", 690);
  // Keeps the manager from waking before its template names, lists and buttons are set; the
  // matching activation is the last step before the return.
  root.SetActive(false);
  auto& market = root.AddComponent<MarketManager>();
  const engine::Ref<MarketManager> self = market.refAs<MarketManager>();
  market._crateSlotTemplate = kMarketCrateSlotTemplate;
  market._lootboxSlotTemplate = kMarketLootboxSlotTemplate;
  market._assistantPanelTemplate = kMarketAssistantPanelTemplate;
  market._smartPackSlotTemplate = kMarketSmartPackSlotTemplate;
  BuildStoreScreens(engine);
  market._hcPackSlotTemplate = kHcPackSlotTemplate;
  market._scPackSlotTemplate = kScPackSlotTemplate;
  market._foodPackSlotTemplate = kFoodPackSlotTemplate;
  market._gunpowderPackSlotTemplate = kGunpowderPackSlotTemplate;
  engine::GameObject& shade = Child(root, "Backdrop");
  // The backdrop and the sheet stop at the HUD header's lower edge, so the shade does not darken
  // the counters above.
  Place(shade, {0, 0}, {1, GameHUD::kHeaderBottom});
  shade.AddComponent<Image>().color = kShadeColor;
  engine::GameObject& sheet = Child(root, "Content");
  Place(sheet, {0.03f, 0.02f}, {0.97f, GameHUD::kHeaderBottom - 0.01f});
  sheet.AddComponent<Image>().color = kSheetColor;

  Button& buildings = ColouredButton(sheet, "Buildings Tab", "BUILDINGS", kTabColor, 44);
  Place(buildings.gameObject(), {0.02f, 0.9f}, {0.49f, 0.985f});
  OnClick(buildings, self, &MarketManager::TabProductionSelection);
  Button& store = ColouredButton(sheet, "Store Tab", "STORE", kTabColor, 44);
  Place(store.gameObject(), {0.51f, 0.9f}, {0.98f, 0.985f});
  OnClick(store, self, &MarketManager::TabTresauresSelection);

  engine::ui::Canvas& buildingsPanel = Panel(sheet, "Buildings Panel");
  market._buildingsPanel = buildingsPanel.refAs<engine::ui::Canvas>();
  engine::ui::ScrollRect& production = inventory_layout::VerticalScroll(buildingsPanel.gameObject(), "Production Scroll");
  // The scroll's content object itself serves as the list: slots put into it are its direct
  // children, which is where MarketGrid looks.
  engine::GameObject& grid = production.content->gameObject();
  grid.set_name("Production List");
  grid.AddComponent<MarketGrid>();
  market._productionList = grid.ref();
  market._productionScrollView = production.refAs<engine::ui::ScrollRect>();
  market._gridCellHeight = kCellHeight;
  market._gridSpacingY = kCellSpacing;

  engine::ui::Canvas& storePanel = Panel(sheet, "Store Panel");
  market._storePanel = storePanel.refAs<engine::ui::Canvas>();
  engine::ui::ScrollRect& list = inventory_layout::VerticalScroll(storePanel.gameObject(), "Store Scroll");
  engine::GameObject& sections = list.content->gameObject();
  sections.AddComponent<StoreSections>();
  market._marketScrollView = list.refAs<engine::ui::ScrollRect>();
  // The store is one long scroll, so both of the manager's scroll fields refer to the same view.
  market._tresauresScrollView = market._marketScrollView;
  // Pairs the address of a manager field with its caption, so a single loop can build the sections
  // and fill the fields. The order here is the order on the screen, as StoreSections stacks
  // children in the order they were made.
  const std::pair<engine::Ref<engine::GameObject>*, const char*> lists[] = {
      {&market._offerList, "OFFER"},         {&market._assistantList, "ASSISTANT"}, {&market._cratesList, "CRATES"},
      {&market._lootboxList, "LOOTBOXES"},   {&market._hcList, "GOLD"},             {&market._scList, "MONEY"},
      {&market._foodList, "FOOD"},           {&market._gunpowderList, "GUNPOWDER"},
  };
  for (const auto& [ref, caption] : lists) {
    engine::GameObject& section = Child(sections, std::string(caption) + " List");
    // The object must be named "Caption", as StoreSections finds it by that name and leaves it out
    // of the slots. Both y anchors are 1, which pins it to the section's top edge with no height
    // of its own.
    RectTransform& rt = Rect(inventory_layout::Caption(section, "Caption", 0.02f, 0.98f, 1, 1, 44, caption, kTitleColor)
                                 .gameObject());
    rt.pivot = {0.5f, 1};
    // Gives the collapsed caption its 70 units, hanging down from the top pivot, which is the room
    // StoreSections leaves above the first row.
    rt.sizeDelta = {0, kCaptionHeight};
    *ref = section.ref();
  }

  Button& close = ColouredButton(sheet, "Close", "Close", kCloseColor, 44);
  Place(close.gameObject(), {0.3f, 0.015f}, {0.7f, 0.095f});
  OnClick(close, self, &MarketManager::Close);
  market._btnClose = close.refAs<Button>();

  // The first crate is picked in the crates list, whose own hand goes on the "ftue" crate's slot.
  auto& cratesTutorial = market._cratesList->AddComponent<MarketCratesTutorial>();
  // This component sits on the crates list, so it can be added only after the loop above has
  // filled _cratesList.
  cratesTutorial._btnClose = close.refAs<Button>();
  // The crates have a hand of their own, apart from the one for the tabs, since each listener's
  // reset is given the hand that belongs to it.
  engine::GameObject& crateHand = TapHand(root, "FTUE Crate Indicator");
  crateHand.SetActive(false);
  std::vector<Listener::FTUEEvent> crateRows;
  // No target object is passed in this row, unlike the rows for the tabs below.
  crateRows.push_back(Listener::Row(S::SELECT_FTUE_CRATE_VIEW, cratesTutorial, &MarketCratesTutorial::FTUESelectFtueCrate));
  Listener& crateListener = Listener::Add(
      cratesTutorial.gameObject(), std::move(crateRows),
      Listener::DisableHidingHand(cratesTutorial, &MarketCratesTutorial::FTUEResetState, &crateHand), &crateHand);
  crateListener._canDebug = false;
  crateListener._answersWithoutHand = true;  // the hook puts the hand on the crate's slot

  // The tabs and the way back.
  engine::GameObject& hand = TapHand(root, "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  // The training and production steps both point at the Buildings tab but call different hooks, so
  // the manager can tell them apart.
  rows.push_back(Listener::Row(S::SELECT_MARKET_TRAINING_TAB, market, &MarketManager::FTUEEnableTrainingTab,
                               &buildings.gameObject()));
  rows.push_back(Listener::Row(S::SELECT_MARKET_PRODUCTION_TAB, market, &MarketManager::FTUEEnableProductionTab,
                               &buildings.gameObject()));
  // This step and the next both lead the player to the Close button, so the hand needs to be aimed
  // at it in each row.
  rows.push_back(Listener::Row(S::BACK_FROM_MARKET, market, &MarketManager::FTUEDisableAllExceptBack,
                               &close.gameObject()));
  // The map tab of the step after the production tab lies under the market.
  rows.push_back(Listener::Row(S::GO_TO_GLOBAL_VIEW_THIRD_TIME, market, &MarketManager::FTUEGuideBack,
                               &close.gameObject()));
  // The rows are moved into the listener, so the vector must not be used afterwards. The reset
  // callback gets the same hand the rows use.
  Listener& listener =
      Listener::Add(root, std::move(rows), Listener::DisableHidingHand(market, &MarketManager::FTUEResetState, &hand), &hand);
  listener._canDebug = false;
  // Comes after the listeners are added, so the market starts with its tutorial already connected.
  root.SetActive(true);
  return market;
}

}  // namespace burrow
