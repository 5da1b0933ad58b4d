/*
 * Builds the inventory screen in code and hands its parts to the InventoryManager found in the
 * scene, which drives them afterwards. BuildInventoryScreens lays the parts out and calls the
 * helpers above it for tiles, slots, cards and rows. Two small components go on working at run
 * time: StorageGridFlow re-places the visible storage tiles each frame, and InventoryHeaderTabs
 * follows the manager's open and close events to swap storage and backpack. The tutorial rows of
 * the screen and the carousel are wired last, since they point at buttons and tiles that must
 * already exist.
 */
#include "app/InventoryScreens.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/InventoryLayout.h"
#include "backend/records/FTUEStep.h"
#include "core/PopupLayout.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemTexts.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

using namespace layout;
using namespace inventory_layout;
using engine::Color;
using engine::Ref;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kBackColor{0.07f, 0.08f, 0.1f, 1};
constexpr Color kPanelColor{0.14f, 0.15f, 0.19f, 1};
constexpr Color kTileColor{0.22f, 0.24f, 0.29f, 1};
constexpr Color kButtonColor{0.3f, 0.42f, 0.6f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kPipEmpty{0.3f, 0.3f, 0.32f, 1};
constexpr Color kAlertColor{0.9f, 0.25f, 0.2f, 1};
constexpr Color kHealthColor{0.35f, 0.85f, 0.45f, 1};
// Used for tiles and equipment slots alike. Pips divides its width by this count, so another value
// still fills the same span with wider or narrower pips.
constexpr int kPips = 5;
// The carousel's dots start at 0.2 and stand 0.06 apart, so the tenth ends at 0.2 + 0.54 + 0.04 =
// 0.78, short of the Next button at 0.84. An eleventh would touch that button.
constexpr int kIndicators = 10;
// BuildRoomCard's fixed spacing fits exactly this many: the fifth card ends at 0.992 of the row,
// and a sixth would start at 1.0, outside it.
constexpr int kCards = 5;
constexpr int kLootTiles = 4;  // the tutorial picks up to the fourth
// Two rows fill the storage panel over the footer; names of two words fit on two lines.
constexpr int kGridColumns = 5;
// The size of a grid cell, not of the tile: PlaceTile takes 8 off each side length, so a tile is
// 195 by 84 and neighbours stand 8 apart. Five columns take 1015.
constexpr float kTileWidth = 203;
constexpr float kTileHeight = 92;

// Makes a button whose own Image is the surface that takes the press; the label comes from
// Caption, which turns its taps off so that it does not block the button beneath. No click handler
// is attached here: the caller adds one or stores the button for its owner.
engine::ui::Button& Pressable(engine::GameObject& parent, const std::string& name, const std::string& label, float x0,
                              float x1, float y0, float y1, int size = 30) {
  engine::GameObject& o = Span(Child(parent, name), x0, x1, y0, y1);
  o.AddComponent<Image>().color = kButtonColor;
  auto& button = o.AddComponent<engine::ui::Button>();
  Caption(o, "Label", 0, 1, 0, 1, size, label);
  return button;
}

// Splits the span into equal cells and fills the middle 80% of each. For a tile's 0.06 to 0.94 a
// cell is 0.176 wide, so the first pip runs from 0.0776 to 0.2184. The result is ordered left to
// right, so an index in the list matches the place on screen.
std::vector<Ref<Image>> Pips(engine::GameObject& parent, float x0, float x1, float y0, float y1) {
  std::vector<Ref<Image>> pips;
  const float step = (x1 - x0) / kPips;
  for (int i = 0; i < kPips; ++i) {
    const float from = x0 + step * static_cast<float>(i);
    pips.push_back(Box(parent, "Pip " + std::to_string(i), from + step * 0.1f, from + step * 0.9f, y0, y1, kPipEmpty)
                       .refAs<Image>());
  }
  return pips;
}

// One storage place: background, rarity bar, icon and name, level, badge and pips; a tap
// selects it.
void BuildTile(engine::GameObject& o) {
  o.AddComponent<RectTransform>();
  // Held inactive while the parts are attached and switched on at the end, so the tile does not
  // become active with unset references.
  o.SetActive(false);
  o.AddComponent<Image>().color = kTileColor;
  auto& button = o.AddComponent<engine::ui::Button>();
  auto& tile = o.AddComponent<InventoryItem>();
  tile._button = button.refAs<engine::ui::Button>();
  tile._background = o.GetComponent<Image>()->refAs<Image>();
  tile._rarityBorder = Box(o, "Rarity", 0, 1, 0.9f, 1, kTitleColor).refAs<Image>();
  // Boxes take no taps unless asked to, so a press on the icon, a pip or a caption still reaches
  // the tile's button.
  Image& icon = Box(o, "Icon", 0.03f, 0.26f, 0.2f, 0.85f, Color::white());
  icon.preserveAspect = true;
  tile._icon = icon.refAs<Image>();
  tile._txtName = Caption(o, "Name", 0.28f, 0.98f, 0.38f, 0.89f, 20).refAs<Text>();
  tile._txtLevel = Caption(o, "Level", 0.28f, 0.8f, 0.13f, 0.4f, 20).refAs<Text>();
  tile._newAlert = Box(o, "New", 0.84f, 0.98f, 0.14f, 0.34f, kAlertColor).gameObject().ref();
  tile._durabilitySlots = Pips(o, 0.06f, 0.94f, 0.02f, 0.11f);
  tile._durabilityColorEmpty = kPipEmpty;
  // Made last and spanning the whole tile, as a tint at 0.45 alpha that leaves the contents
  // readable.
  tile._selection = Box(o, "Picked", 0, 1, 0, 1, {0.95f, 0.3f, 0.2f, 0.45f}).gameObject().ref();  // a trash pick
  tile._selection->SetActive(false);
  o.SetActive(true);
}

// Row-major from the top of the grid; the content grows with the rows. A tile is placed by
// its middle, where the tutorial's hand points.
void PlaceTile(const Ref<RectTransform>& content, InventoryItem& tile, int index) {
  RectTransform* rt = tile.gameObject().GetComponent<RectTransform>();
  // A tile without a RectTransform is left where it is, and the content's height is not changed
  // for it either.
  if (!rt) return;
  // Index 7 with five columns gives column 2 and row 1, the third place of the second row.
  const int column = index % kGridColumns;
  const int row = index / kGridColumns;
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {kTileWidth - 8, kTileHeight - 8};
  // Anchored to the content's top left corner, so y is negative going down. The half cell moves
  // from the cell's corner to its middle: index 7 lands at x = 203 * 2.5 = 507.5 and y = -92 * 1.5
  // = -138.
  rt->anchoredPosition3D = {kTileWidth * (static_cast<float>(column) + 0.5f),
                            -kTileHeight * (static_cast<float>(row) + 0.5f), 0};
  // The height is only ever raised here, so tiles may be placed in whatever order: index 7 asks
  // for 92 * 2 + 8 = 192. A list that should get shorter has to be reset by the caller first, as
  // StorageGridFlow does. With no content the tile is still placed.
  if (RectTransform* c = content.get()) {
    const float height = kTileHeight * static_cast<float>(row + 1) + 8;
    if (c->sizeDelta.y < height) c->sizeDelta.y = height;
  }
}

// The storage grid closes up over the tiles a tab or an empty slot hides, before each frame
// is drawn: the shown tiles stand one after another and the list is as tall as their rows.
// Nothing is done while the screen is closed.
class StorageGridFlow : public engine::Component {
 protected:
  // Recomputes the layout from scratch on each frame the screen is open, so whoever shows or hides
  // a tile does not have to ask for a new layout. Positions given earlier through _placeTile are
  // overwritten here.
  void LateUpdate() override {
    // The search runs once, and the flag is set even if nothing is found. The loop does not stop
    // at the first canvas, so the outermost one wins. Without any canvas the check below never
    // returns early and the layout runs every frame.
    if (!_canvasLooked) {
      _canvasLooked = true;
      for (engine::GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* canvas = o->GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
      }
    }
    if (_canvas && !_canvas->enabled()) return;
    auto* content = GetComponent<RectTransform>();
    if (!content) return;
    // PlaceTile can only raise the height, so it starts again from 0; otherwise the list would
    // stay as tall as it was with the most tiles shown. With no tile visible it stays 0.
    content->sizeDelta.y = 0;
    int index = 0;
    // The index advances only for a placed tile, which is what closes the gaps: with the second of
    // three tiles hidden, the third gets index 1. Children that are not InventoryItems are passed
    // over. The order on screen is the order of the children.
    for (engine::GameObject* child : gameObject().children()) {
      InventoryItem* tile = child->activeSelf() ? child->GetComponent<InventoryItem>() : nullptr;
      if (tile) PlaceTile(content->refAs<RectTransform>(), *tile, index++);
    }
  }

 private:
  engine::Ref<engine::ui::Canvas> _canvas;  // the root's: the screen is open while it draws
  bool _canvasLooked = false;
};

// Builds one equipment slot and returns references to its parts; the objects themselves hang under
// the parent. The slot only displays: it has no button, and its boxes and captions take no taps.
// The rarity background is made before the other children and covers the whole panel.
InventoryManager::SlotParts BuildSlot(engine::GameObject& parent, const std::string& name, float x0, float x1, float y0,
                                      float y1) {
  InventoryManager::SlotParts slot;
  Image& back = Box(parent, name, x0, x1, y0, y1, kPanelColor);
  engine::GameObject& o = back.gameObject();
  slot.rarityBackground = Box(o, "Rarity", 0, 1, 0, 1, kPanelColor).refAs<Image>();
  slot.rarityFrames = {Box(o, "Frame Top", 0, 1, 0.94f, 1, kTitleColor).refAs<Image>(),
                       Box(o, "Frame Bottom", 0, 1, 0, 0.06f, kTitleColor).refAs<Image>()};
  Caption(o, "Title", 0.02f, 0.3f, 0.55f, 0.92f, 24, name, kTitleColor);
  Image& icon = Box(o, "Icon", 0.3f, 0.62f, 0.3f, 0.92f, Color::white());
  icon.preserveAspect = true;
  slot.icon = icon.refAs<Image>();
  slot.level = Caption(o, "Level", 0.62f, 0.98f, 0.5f, 0.92f, 24).refAs<Text>();
  slot.alert = Caption(o, "Alert", 0.02f, 0.3f, 0.1f, 0.5f, 22, "EMPTY", kAlertColor).gameObject().ref();
  slot.pips = Pips(o, 0.32f, 0.98f, 0.08f, 0.24f);
  slot.emptySprite = std::make_shared<const engine::Sprite>(engine::Sprite{"empty slot"});
  return slot;
}

// The label serves as caption and as the stem of both object names. The value's text is written
// through the pointer, which must not be null, and also returned; the callers here use only the
// pointer, aimed at a field of the manager.
Ref<Text> StatRow(engine::GameObject& parent, const std::string& label, float y0, float y1, Ref<Text>* value) {
  Caption(parent, label + " Label", 0.03f, 0.6f, y0, y1, 26, label, kTitleColor);
  *value = Caption(parent, label + " Value", 0.6f, 0.97f, y0, y1, 28).refAs<Text>();
  return *value;
}

// Cards stand 0.198 apart and are 0.19 wide, which leaves a gap of 0.008. Card 0 covers 0.01 to
// 0.2 and card 4 covers 0.802 to 0.992.
ExplorerInformation& BuildRoomCard(engine::GameObject& row, int i) {
  const float from = 0.01f + 0.198f * static_cast<float>(i);
  engine::GameObject& o = Span(Child(row, "Room Card " + std::to_string(i)), from, from + 0.19f, 0, 1);
  o.SetActive(false);
  o.AddComponent<Image>().color = kPanelColor;
  auto& button = o.AddComponent<engine::ui::Button>();
  auto& card = o.AddComponent<ExplorerInformation>();
  card._btnSelection = button.refAs<engine::ui::Button>();
  const Ref<ExplorerInformation> self = card.refAs<ExplorerInformation>();
  // The handler holds a Ref and tests it at the press, so a card that is gone by then is ignored.
  button.onClick.AddListener([self] {
    if (self) self->Select();
  });
  card._imgSelection = Box(o, "Selection", 0, 1, 0.95f, 1, kTitleColor).refAs<Image>();
  card._txtName = Caption(o, "Name", 0.02f, 0.98f, 0.45f, 0.8f, 24).refAs<Text>();
  engine::GameObject& bar = Box(o, "HP Bar", 0.08f, 0.92f, 0.25f, 0.33f, kPipEmpty).gameObject();
  card._hpBar = bar.ref();
  Image& fill = Box(bar, "Fill", 0, 1, 0, 1, kHealthColor);
  // The Filled type lets the bar be drawn in part, as the share of health left, without resizing
  // its box.
  fill.type = Image::Type::Filled;
  card._imgHPFill = fill.refAs<Image>();
  // High and middle share one colour, so only the low range looks different.
  card._colorHPHigh = card._colorHPMiddle = kHealthColor;
  card._colorHPLow = kAlertColor;
  o.SetActive(true);
  return card;
}

// A fixed row of tiles (the backpack's, the loot's): made from the storage tile's template,
// placed once in a grid that scrolls when it is taller than its panel.
std::vector<Ref<InventoryItem>> TileRow(engine::Engine& engine, const std::string& tileTemplate, engine::GameObject& panel,
                                        const std::string& name, int count, bool backpack, bool loot) {
  // VerticalScroll has just set the scroll view's content, so it can be dereferenced at once.
  // These rows get no StorageGridFlow: the places given below stay as they are, even when a tile
  // is hidden.
  RectTransform& contentRect = *VerticalScroll(panel, name + " View").content;
  engine::GameObject& content = contentRect.gameObject();
  std::vector<Ref<InventoryItem>> row;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = engine.Instantiate(tileTemplate);
    // A tile that could not be made is skipped, but the next one still uses its own i. The grid
    // then keeps a gap while the returned list is shorter, so a position in the list need not
    // match the slot number in the name.
    if (!o) continue;
    o->SetParent(&content);
    o->set_name(name + " Slot " + std::to_string(i));
    auto* tile = o->GetComponent<InventoryItem>();
    tile->_isBackpack = backpack;
    tile->_isLootable = loot;
    PlaceTile(contentRect.refAs<RectTransform>(), *tile, i);
    row.push_back(tile->refAs<InventoryItem>());
  }
  return row;
}

// The backpack and storage header: its two tabs switch the panel below between the
// storage (with its tabs) and the backpack. It comes up on the storage at every opening.
class InventoryHeaderTabs : public engine::Component {
 public:
  // Both references are filled in by BuildInventoryScreens after the component has been added.
  // Awake's handlers read them when an event arrives, not when they subscribe, so it does not
  // matter if Awake runs first.
  engine::Ref<InventoryTabSelector> header;
  engine::Ref<engine::GameObject> storageTabsRow;

  // The player's own press, with its click sound. The opening and the tutorial call BackpackChosen
  // directly and so switch without a sound.
  void ShowBackpack() {
    InventoryManager* screen = InventoryManager::Instance();
    if (!screen) return;
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    BackpackChosen(*screen);
  }
  // The tutorial's backpack steps put their hand on the backpack's first place, or show the
  // loot carried there: it is shown.
  void TutorialBackpack() {
    // The step can begin while the screen is closed, and then nothing is done: the open handler
    // makes the same OnBackpackStep check when the screen comes up. The step is tested again here
    // because showing the backpack on another step would take the storage away.
    InventoryManager* screen = InventoryManager::Instance();
    if (screen && screen->IsOpen() && OnBackpackStep()) BackpackChosen(*screen);
  }
  // Asked at each opening and at each tutorial call. Without player data, or once the tutorial is
  // no longer in progress, the answer is false whatever the current step says, and the screen
  // opens on the storage.
  static bool OnBackpackStep() {
    const PlayerData* player = PlayerData::Instance();
    if (!player || !player->FTUEInProgress()) return false;
    const FTUEStep step = TutorialState::CurrentStep();
    return step == FTUEStep::SELECT_FIRST_LOOT_ITEM_TO_EQUIP || step == FTUEStep::SELECT_ITEM_FOR_STORAGE ||
           step == FTUEStep::CLOSE_EVENT_LOOT_INVENTORY;
  }
  // StorageChosen swaps only the header, the tabs row and the backpack panel. The storage itself
  // was put away by HideStorage in BackpackChosen, so the manager's ShowStorage has to follow.
  void ShowStorage() {
    InventoryManager* screen = InventoryManager::Instance();
    if (!screen) return;
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    StorageChosen(*screen);
    screen->ShowStorage();
  }

 protected:
  // Subscribes to the manager's static events under this component as the key. The handlers
  // capture a plain this, so they are valid only until OnDestroy removes them. On opening, the
  // header is opened first, then the tab is chosen, and the capacity text is refreshed last.
  void Awake() override {
    InventoryManager::OnOpen.Add(this, [this] {
      InventoryManager* screen = InventoryManager::Instance();
      if (!screen) return;
      if (InventoryTabSelector* h = header.get()) h->OpenInventory();
      if (OnBackpackStep()) {
        BackpackChosen(*screen);
      } else {
        StorageChosen(*screen);
      }
      screen->UpdateBackpackCapacityText();
    });
    // The backpack panel is put away on closing whichever tab was shown. The manager is looked up
    // again because it may no longer exist when the event arrives.
    InventoryManager::OnClose.Add(this, [this] {
      if (InventoryTabSelector* h = header.get()) h->CloseInventory();
      if (InventoryManager* screen = InventoryManager::Instance()) SetShown(screen->_backpackPanel, false);
    });
  }
  // Both removals are needed: the events are not tied to this object's life, and a handler left
  // behind would run on a destroyed component.
  void OnDestroy() override {
    InventoryManager::OnOpen.RemoveAll(this);
    InventoryManager::OnClose.RemoveAll(this);
  }

 private:
  static void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
  }
  // The backpack panel occupies the same box as the storage, so the storage and its tabs are
  // hidden before the panel is shown. The items are loaded on each call, so the tiles show what is
  // carried now.
  void BackpackChosen(InventoryManager& screen) {
    if (InventoryTabSelector* h = header.get()) h->MarkBackpackSelected();
    screen.HideStorage();
    SetShown(storageTabsRow, false);
    SetShown(screen._backpackPanel, true);
    screen.LoadBackpackItems();
  }
  void StorageChosen(InventoryManager& screen) {
    if (InventoryTabSelector* h = header.get()) h->MarkStorageSelected();
    SetShown(screen._backpackPanel, false);
    SetShown(storageTabsRow, true);
  }
};

// ---- the first-time tutorial inside the screen

using S = FTUEStep;
using Listener = FTUEElementListener;

// Gives null both for an index past the end, as with a row that came out short, and for a tile
// that is gone. ListenToTutorial then drops the guided steps that need it.
engine::GameObject* TileObject(const std::vector<Ref<InventoryItem>>& row, size_t index) {
  return index < row.size() && row[index] ? &row[index]->gameObject() : nullptr;
}

// The tutorial's steps in the screen. Each restricts the screen to the one control the step
// guides, with the hand on it; on the steps the details pop-up or the carousel guide, the
// screen stays locked behind them. A row whose control this screen lacks or never shows (the
// collect button, the loot row) is left out: it would lock the screen on a step nobody can
// finish. Every other step lifts the restrictions. Gives the steps answered.
std::vector<S> ListenToTutorial(InventoryManager& screen, engine::GameObject& root, InventoryItem& weaponTile,
                                InventoryItem& clothTile) {
  using M = InventoryManager;
  // The controls are read here once, when the rows are made, so the close button and the backpack
  // tiles must be stored in the manager before this runs. Setting them later would not reach the
  // listener.
  engine::GameObject* close = screen._btnCloseMainInventory ? &screen._btnCloseMainInventory->gameObject() : nullptr;
  engine::GameObject* backpack = TileObject(screen._backpackSlotItems, 0);
  // One line of the table. The two last fields together give the three cases: a control with
  // guided set gets the hand; no control with guided unset only locks the screen; no control with
  // guided set means the control is lacking, and the line is dropped.
  struct Step {
    S step;
    void (M::*restrict)();
    engine::GameObject* control;  // where the hand goes; null: the screen is locked behind another element
    bool guided;                  // the step is the screen's own press
  };
  const Step steps[] = {
      // A new player's storage sorts the outfit the tutorial gives first and the knife second;
      // the outfit keeps its place once the knife is worn.
      {S::SELECT_FIRST_WEAPON_AT_INVENTORY, &M::FTUEDisableAllExceptWeaponSlotItem, &weaponTile.gameObject(), true},
      {S::EQUIP_WEAPON, &M::FTUEDisableAll, nullptr, false},
      {S::SELECT_FIRST_CLOTH_AT_INVENTORY, &M::FTUEDisableAllExceptClothSlotItem, &clothTile.gameObject(), true},
      {S::EQUIP_CLOTH, &M::FTUEDisableAll, nullptr, false},
      {S::CLOSE_INVENTORY, &M::FTUEDisableAllExceptCloseButton, close, true},
      {S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, &M::FTUEDisableAllExceptFirstBackpackSlotItem, backpack, true},
      {S::SELECT_EQUIP_FROM_FIRST_LOOT, &M::FTUEDisableAll, nullptr, false},
      {S::FIRST_INTERACTION_CAROUSEL, &M::FTUEDisableAll, nullptr, false},
      {S::CLOSE_INVENTORY_FIRST_LOOT, &M::FTUEDisableAllExceptCloseButton, close, true},
      // No opening shows the loot row or fills it: its steps wait for a screen that does.
      {S::SELECT_LOOT_INVENTORY_ITEM_FIRST_TIME, &M::FTUEDisableAllExceptFirstLootSlotItem, nullptr, true},
      {S::SELECT_LOOT_INVENTORY_ITEM_SECOND_TIME, &M::FTUEDisableAllExceptSecondLootSlotItem, nullptr, true},
      {S::CLOSE_INVENTORY_SECOND_LOOT, &M::FTUEDisableAllExceptLootAndClose, close, true},
      {S::SELECT_RECOLLECTION_BUTTON, &M::FTUEDisableAllExceptRecollectButton, screen._collectButton.get(), true},
      {S::CLOSE_INVENTORY_AFTER_RECOLLECTION, &M::FTUEDisableAllExceptCloseButton, close, true},
      {S::SELECT_ITEM_FOR_STORAGE, &M::FTUEDisableAllExceptFirstBackpackSlotItem, backpack, true},
      // The pop-up's move to storage is reported by the screen: the pop-up shows its hand.
      {S::SELECT_SEND_TO_STORAGE, &M::FTUEDisableAll, nullptr, false},
      {S::CLOSE_EVENT_LOOT_INVENTORY, &M::FTUEDisableAllExceptLootAndClose, close, true},
  };
  engine::GameObject& hand = TapHand(root, "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  std::vector<S> answered;
  for (const Step& step : steps) {
    // EQUIP_WEAPON has no control but is not guided, so it is kept and locks the screen.
    // SELECT_LOOT_INVENTORY_ITEM_FIRST_TIME is guided with a null control, so it gets no row and
    // the screen is not restricted on that step.
    if (step.guided && !step.control) continue;
    rows.push_back(Listener::Row(step.step, screen, step.restrict, step.control));
    answered.push_back(step.step);
  }
  // The one hand is passed twice: to the listener, which puts it on a row's control, and to the
  // handler that hides it and calls FTUEResetState to lift the restrictions.
  Listener& listener =
      Listener::Add(root, std::move(rows), Listener::DisableHidingHand(screen, &M::FTUEResetState, &hand), &hand);
  listener._canDebug = false;
  screen._ftueListener = listener.refAs<Listener>();
  // Only the steps that really got a row are returned, so the carousel does not lock its buttons
  // on a step the screen leaves alone.
  return answered;
}

// The carousel pages only at its own step; on the screen's other steps both its buttons are
// locked, so the guided items go to the unit the tutorial means.
void ListenToTutorial(InventoryCarouselSelector& carousel, const std::vector<S>& screenSteps) {
  using C = InventoryCarouselSelector;
  // The carousel has a hand of its own, separate from the screen's, because on its step the
  // screen's row names no control.
  engine::GameObject& hand = TapHand(carousel.gameObject(), "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  for (const S step : screenSteps) {
    // The row needs the Next button already stored in the carousel, since it is dereferenced here.
    // On this step only FTUEEnableButtonNext is called, with the hand on Next.
    if (step == S::FIRST_INTERACTION_CAROUSEL) {
      rows.push_back(Listener::Row(step, carousel, &C::FTUEEnableButtonNext, &carousel._btnNext->gameObject()));
    } else {
      rows.push_back(Listener::Row(step, carousel, &C::FTUEDisableButtons));
    }
  }
  Listener& listener = Listener::Add(carousel.gameObject(), std::move(rows),
                                     Listener::DisableHidingHand(carousel, &C::FTUEResetState, &hand), &hand);
  listener._canDebug = false;
  carousel._ftueListener = listener.refAs<Listener>();
}

}  // namespace

// The way in for callers outside this file, as BuildTile is local to it.
void BuildItemTile(engine::GameObject& o) { BuildTile(o); }

// Needs an InventoryManager in the scene beforehand; without one nothing is created, not even the
// two helper managers. Much of the order below matters: the template is registered before any tile
// is made, and the tutorial reads the close button, the carousel's Next button and the backpack
// tiles after they are stored.
void BuildInventoryScreens(engine::Engine& engine) {
  InventoryManager* inventory = engine.FindObjectOfType<InventoryManager>();
  if (!inventory) return;
  engine.CreateObject("UIStatsManager").AddComponent<UIStatsManager>();
  engine.CreateObject("UISkillsManager").AddComponent<UISkillsManager>();

  engine::GameObject& root = Overlay(engine, "Inventory Screen", 98);
  inventory->_canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  // Opaque and taking taps: nothing of the shelter behind it is reached.
  Box(root, "Background", 0, 1, 0, 1, kBackColor, true);
  engine::GameObject& safe = Span(Child(root, "Safe Area"), 0, 1, 0, 1);
  inventory->safeArea = Rect(safe).refAs<RectTransform>();

  // ---- the unit view
  inventory->_txtName = Caption(safe, "Unit Name", 0.04f, 0.8f, 0.945f, 0.99f, 44, "", kTitleColor).refAs<Text>();
  auto& close = Pressable(safe, "Close", "CLOSE", 0.82f, 0.98f, 0.945f, 0.99f);
  // The handler captures nothing and asks for the manager at the press, so it needs no reference
  // of its own and does nothing if the manager is gone.
  close.onClick.AddListener([] {
    if (InventoryManager* screen = InventoryManager::Instance()) screen->Close(false);
  });
  inventory->_btnCloseMainInventory = close.refAs<engine::ui::Button>();

  // No rendered model in the window: the unit stands as the drawn figure every dweller shares.
  Image& model = Box(safe, "Unit Model", 0.03f, 0.45f, 0.66f, 0.935f, Color::white(), true);
  model.sprite = std::make_shared<const engine::Sprite>(engine::Sprite{"icons/dweller"});
  inventory->_renderedCharacter = model.refAs<Image>();
  inventory->_renderedCharacterGreyOut = Box(model.gameObject(), "Grey Out", 0, 1, 0, 1, {0, 0, 0, 0.55f}).gameObject().ref();
  auto& area = model.gameObject().AddComponent<engine::ui::PointerArea>();
  // A separate object outside the screen's tree stands for the shown unit. Health is added first,
  // so it is already there when CharacterBase is added. Automatic model creation is switched off,
  // in keeping with the drawn figure used in the window.
  engine::GameObject& mirrorObject = engine.CreateObject("Inventory Character");
  mirrorObject.AddComponent<Health>();
  auto& mirror = mirrorObject.AddComponent<CharacterBase>();
  mirror._canCreateModelAutomatically = false;
  mirror._startSelected = true;  // the one the screen's equips go to
  inventory->_mirrorCharacter = mirror.refAs<CharacterBase>();
  auto& rotator = model.gameObject().AddComponent<CharacterInventoryRotator>();
  rotator._rotator = mirrorObject.transform().ref();
  const Ref<CharacterInventoryRotator> turner = rotator.refAs<CharacterInventoryRotator>();
  // Turning lasts from press to release: the press switches the rotator on and the release
  // switches it off, so both handlers are needed. What turns is the mirror object's transform, set
  // as _rotator above.
  area.onPointerDown.AddListener([turner] {
    if (turner) turner->AreaRotationOn();
  });
  area.onPointerUp.AddListener([turner] {
    if (turner) turner->AreaRotationOff();
  });
  inventory->_rotator = turner;

  engine::GameObject& facts = Box(safe, "Unit Facts", 0.47f, 0.97f, 0.66f, 0.935f, kPanelColor).gameObject();
  engine::GameObject& bar = Box(facts, "Health Bar", 0.03f, 0.97f, 0.86f, 0.98f, kPipEmpty).gameObject();
  Image& fill = Box(bar, "Fill", 0, 1, 0, 1, kHealthColor);
  fill.type = Image::Type::Filled;
  inventory->_imgHealthFill = fill.refAs<Image>();
  inventory->_txtHealth = Caption(bar, "Health", 0, 1, 0, 1, 28).refAs<Text>();
  // Seven rows, each 0.12 high, run down from 0.84 to exactly 0, under the health bar that starts
  // at 0.86. An eighth row would need all these bounds changed.
  StatRow(facts, "DPS", 0.72f, 0.84f, &inventory->_txtDamage);
  StatRow(facts, "POWER", 0.6f, 0.72f, &inventory->_txtPower);
  StatRow(facts, "SQUAD POWER", 0.48f, 0.6f, &inventory->_txtSquadPower);
  StatRow(facts, "FIGHTER LVL", 0.36f, 0.48f, &inventory->_txtTrainingLevel);
  StatRow(facts, "ACCOUNT LVL", 0.24f, 0.36f, &inventory->_txtAccountLevel);
  StatRow(facts, "FOOD LVL", 0.12f, 0.24f, &inventory->_txtFoodLevel);
  StatRow(facts, "GUNPOWDER LVL", 0.0f, 0.12f, &inventory->_txtGunpowderLevel);
  inventory->_emptyPipColor = kPipEmpty;
  inventory->_positiveColor = kHealthColor;
  inventory->_negativeColor = kAlertColor;
  // Shares the DPS row's height and ends at 0.6, where that row's value begins. The manager gets
  // both the object, to show or hide it, and its text.
  engine::GameObject& dps = Caption(facts, "DPS Difference", 0.38f, 0.6f, 0.72f, 0.84f, 26).gameObject();
  inventory->_dpsDifference.root = dps.ref();
  inventory->_dpsDifference.text = dps.GetComponent<Text>()->refAs<Text>();

  inventory->_weaponSlot = BuildSlot(safe, "WEAPON", 0.03f, 0.495f, 0.59f, 0.655f);
  inventory->_clothSlot = BuildSlot(safe, "OUTFIT", 0.505f, 0.97f, 0.59f, 0.655f);

  engine::GameObject& stats = Box(safe, "Stats", 0.03f, 0.97f, 0.54f, 0.585f, kPanelColor).gameObject();
  for (int i = 0; i < 8; ++i) {
    // Four to a line, the first four in the upper half: i = 5 gives x0 = 0.25 and y0 = 0, the
    // second place of the lower line. The displays start hidden and are stored in this order.
    const float x0 = 0.25f * static_cast<float>(i % 4);
    const float y0 = i < 4 ? 0.5f : 0.0f;
    engine::GameObject& row = Span(Child(stats, "Stat " + std::to_string(i)), x0, x0 + 0.25f, y0, y0 + 0.5f);
    row.SetActive(false);
    auto& display = row.AddComponent<StatDisplay>();
    display.statName = Caption(row, "Name", 0.02f, 0.75f, 0, 1, 18).refAs<Text>();
    display.statValue = Caption(row, "Value", 0.75f, 0.98f, 0, 1, 22, "", kTitleColor).refAs<Text>();
    inventory->_statsContainers.push_back(display.refAs<StatDisplay>());
  }

  // ---- the carousel
  engine::GameObject& carouselObject = Span(Child(safe, "Carousel"), 0.03f, 0.97f, 0.497f, 0.533f);
  auto& carousel = carouselObject.AddComponent<InventoryCarouselSelector>();
  carousel._btnPrevious = Pressable(carouselObject, "Previous", "PREV", 0, 0.16f, 0, 1).refAs<engine::ui::Button>();
  carousel._btnNext = Pressable(carouselObject, "Next", "NEXT", 0.84f, 1, 0, 1).refAs<engine::ui::Button>();
  for (int i = 0; i < kIndicators; ++i) {
    const float x = 0.2f + 0.06f * static_cast<float>(i);
    Image& dot = Box(carouselObject, "Indicator " + std::to_string(i), x, x + 0.04f, 0.2f, 0.8f, Color::white());
    carousel._selectorIndicators.push_back(dot.refAs<Image>());
  }
  carousel._colorSelected = kTitleColor;
  carousel._colorNoSelected = {0.55f, 0.57f, 0.62f, 1};
  carousel._colorDead = kAlertColor;
  inventory->_carousel = carousel.refAs<InventoryCarouselSelector>();

  // ---- the storage tabs and grid
  engine::GameObject& tabsObject = Span(Child(safe, "Storage Tabs"), 0.03f, 0.78f, 0.414f, 0.45f);
  auto& tabs = tabsObject.AddComponent<InventoryStorageTabController>();
  tabs._btnAll = Pressable(tabsObject, "All", "ALL", 0, 0.24f, 0, 1, 26).refAs<engine::ui::Button>();
  tabs._btnWeapons = Pressable(tabsObject, "Weapons", "WEAPONS", 0.25f, 0.49f, 0, 1, 26).refAs<engine::ui::Button>();
  tabs._btnArmors = Pressable(tabsObject, "Armors", "ARMORS", 0.5f, 0.74f, 0, 1, 26).refAs<engine::ui::Button>();
  tabs._btnBlueprints = Pressable(tabsObject, "Blueprints", "BLUEPRINTS", 0.75f, 1, 0, 1, 22).refAs<engine::ui::Button>();
  tabs._blueprintsTab = tabs._btnBlueprints->gameObject().ref();
  tabs._activeColor = kButtonColor;
  tabs._inactiveColor = {0.2f, 0.25f, 0.32f, 1};
  inventory->_storageTabs = tabs.refAs<InventoryStorageTabController>();
  // Stands past the right edge of its parent on purpose of place: the tabs cover 0.03 to 0.78 of
  // the safe area, so 1.03 to 1.25 of that width falls at about 0.80 to 0.97. As a child of the
  // tabs row it is hidden together with it while the backpack is shown.
  Text& storageCount = Caption(tabsObject, "Storage Capacity", 1.03f, 1.25f, 0, 1, 28);
  inventory->_txtStorageCapacity = storageCount.refAs<Text>();

  engine::GameObject& storage = Box(safe, "Storage", 0.03f, 0.97f, 0.302f, 0.408f, kPanelColor).gameObject();
  inventory->_storagePanel = storage.ref();
  auto& scroll = VerticalScroll(storage, "Scroll View");
  RectTransform& contentRect = *scroll.content;
  engine::GameObject& content = contentRect.gameObject();
  // Sits on the scroll view's content, because it lays out the children of its own object and sets
  // that object's height.
  content.AddComponent<StorageGridFlow>();
  inventory->_storageScroll = scroll.refAs<engine::ui::ScrollRect>();
  inventory->_tileHolder = content.ref();
  // Registered once only, and before the first Instantiate below; the backpack and loot rows are
  // made from the same template.
  if (!engine.HasTemplate(inventory->_tileTemplate)) engine.RegisterTemplate(inventory->_tileTemplate, BuildTile);
  // The first two tiles are the screen's own, there for the tutorial's hand before the others
  // are made.
  InventoryItem* firstTiles[2] = {};
  // A tile that cannot be made leaves its entry null, and the check at the end then skips the
  // screen's and the carousel's tutorial rows. Being added first, these two are the first children
  // of the grid.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* tile = engine.Instantiate(inventory->_tileTemplate);
    if (!tile) continue;
    tile->SetParent(&content);
    tile->set_name("Slot_00" + std::to_string(i));
    firstTiles[i] = tile->GetComponent<InventoryItem>();
  }
  const Ref<RectTransform> grid = contentRect.refAs<RectTransform>();
  // Lets the manager place tiles without knowing the grid's measures. The Ref is captured by value
  // because the function object outlives this call, and PlaceTile copes with a content that is
  // gone.
  inventory->_placeTile = [grid](InventoryItem& tile, int index) { PlaceTile(grid, tile, index); };
  inventory->_blueprintsView = Caption(storage, "Blueprints", 0, 1, 0, 1, 30, "BLUEPRINTS").gameObject().ref();

  // ---- the backpack and the loot, in the storage's place
  engine::GameObject& backpack = Box(safe, "Backpack", 0.03f, 0.97f, 0.302f, 0.408f, kPanelColor).gameObject();
  inventory->_backpackPanel = backpack.ref();
  // The capacity comes from the manager, so the number of places drawn follows the limit it keeps.
  // The panel is hidden only after its tiles are in; InventoryHeaderTabs shows it when the
  // backpack is chosen.
  inventory->_backpackSlotItems = TileRow(engine, inventory->_tileTemplate, backpack, "Backpack", InventoryManager::_backpackCapacity, true, false);
  backpack.SetActive(false);
  engine::GameObject& loot = Box(safe, "Loot", 0.03f, 0.97f, 0.302f, 0.408f, kPanelColor).gameObject();
  inventory->_lootPanel = loot.ref();
  inventory->_lootSlotItems = TileRow(engine, inventory->_tileTemplate, loot, "Loot", kLootTiles, false, true);
  loot.SetActive(false);

  // ---- the backpack and storage header
  engine::GameObject& headerObject = Span(Child(safe, "Backpack Storage Header"), 0.03f, 0.97f, 0.455f, 0.492f);
  auto& header = headerObject.AddComponent<InventoryTabSelector>();
  engine::GameObject& headerContent = Span(Child(headerObject, "Content"), 0, 1, 0, 1);
  header._content = headerContent.ref();
  // Added to the header object and not to its Content, which is switched off below, so hiding the
  // Content does not switch the binding off with it.
  auto& binding = headerObject.AddComponent<InventoryHeaderTabs>();
  binding.header = header.refAs<InventoryTabSelector>();
  binding.storageTabsRow = tabsObject.ref();
  const Ref<InventoryHeaderTabs> bound = binding.refAs<InventoryHeaderTabs>();
  // Makes one tab and fills the TabParts given by reference, so the header must already exist. The
  // name is both object name and caption. The title ends at 0.6, which leaves the rest of the
  // backpack tab free for its count and the FULL mark.
  const auto headerTab = [&](const char* name, float x0, float x1, InventoryTabSelector::TabParts& parts,
                             void (InventoryHeaderTabs::*click)()) -> engine::GameObject& {
    engine::GameObject& o = Span(Child(headerContent, name), x0, x1, 0, 1);
    Image& back = o.AddComponent<Image>();
    back.color = kButtonColor;
    auto& button = o.AddComponent<engine::ui::Button>();
    // The click is a pointer to a member function called through the Ref. Both are captured by
    // value, since the handler is used long after this function and its locals are gone.
    button.onClick.AddListener([bound, click] {
      if (InventoryHeaderTabs* b = bound.get()) (b->*click)();
    });
    parts.background = back.refAs<Image>();
    parts.backgroundSelected = kButtonColor;
    parts.backgroundNotSelected = {0.2f, 0.25f, 0.32f, 1};
    parts.border = Box(o, "Border", 0, 1, 0, 0.08f, kTitleColor).refAs<Image>();
    parts.borderSelected = kTitleColor;
    parts.borderNotSelected = kPanelColor;
    parts.title = Caption(o, "Title", 0.04f, 0.6f, 0, 1, 28, name).refAs<Text>();
    return o;
  };
  engine::GameObject& backpackTab = headerTab("BACKPACK", 0, 0.495f, header._backpack, &InventoryHeaderTabs::ShowBackpack);
  inventory->_txtBackpackCapacity = Caption(backpackTab, "Capacity", 0.6f, 0.8f, 0, 1, 28).refAs<Text>();
  inventory->_backpackAlert = Caption(backpackTab, "Full", 0.8f, 0.98f, 0, 1, 24, "FULL", kAlertColor).gameObject().ref();
  inventory->_backpackAlert->SetActive(false);
  headerTab("STORAGE", 0.505f, 1, header._storage, &InventoryHeaderTabs::ShowStorage);
  header._colorSelected = Color::white();
  header._colorNotSelected = {0.6f, 0.62f, 0.66f, 1};
  headerContent.SetActive(false);
  inventory->_tabSelector = header.refAs<InventoryTabSelector>();
  {
    std::vector<FTUEElementListener::FTUEEvent> rows;
    // The same three steps as in OnBackpackStep, and the two lists must stay equal:
    // TutorialBackpack asks that method first, so a step added only here would do nothing.
    for (const FTUEStep step : {FTUEStep::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, FTUEStep::SELECT_ITEM_FOR_STORAGE,
                                FTUEStep::CLOSE_EVENT_LOOT_INVENTORY}) {
      rows.push_back(FTUEElementListener::Row(step, binding, &InventoryHeaderTabs::TutorialBackpack));
    }
    // Nothing has to be undone when these steps end, so both the handler and the hand are null.
    // The cast gives the null a member pointer type from which Add can tell its template
    // arguments.
    FTUEElementListener& listener =
        FTUEElementListener::Add(binding, std::move(rows), static_cast<void (InventoryHeaderTabs::*)()>(nullptr), nullptr);
    listener._canDebug = false;
    listener._answersWithoutHand = true;  // the screen's own listener shows the hand
  }

  // ---- the room's cards, where the squad's row stands
  engine::GameObject& cards = Child(root, "Room Cards");
  RectTransform& rt = Rect(cards);
  // Both anchors lie on the bottom edge, so the height comes from sizeDelta: the row is 330 tall
  // and starts 200 above the edge. Its width follows the screen from 0.02 to 0.98, with nothing
  // added.
  rt.anchorMin = {0.02f, 0};
  rt.anchorMax = {0.98f, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 330};
  rt.set_anchoredPosition({0, 200});
  cards.SetActive(false);
  auto& roomList = cards.AddComponent<ZizerizTeamInformation>();
  for (int i = 0; i < kCards; ++i) roomList._explorers.push_back(BuildRoomCard(cards, i).refAs<ExplorerInformation>());
  roomList._txtHeader = Caption(cards, "Room Title", 0, 1, 1.0f, 1.08f, 26, "", kTitleColor).refAs<Text>();
  inventory->_zizerizTeamInformation = roomList.refAs<ZizerizTeamInformation>();

  // The inner call runs first and wires the screen; the steps it returns become the carousel's
  // rows. The tiles are passed crosswise on purpose of order: the second is the weapon's and the
  // first the outfit's, as the step table expects.
  if (firstTiles[0] && firstTiles[1]) {
    ListenToTutorial(carousel, ListenToTutorial(*inventory, root, *firstTiles[1], *firstTiles[0]));
  }
}

}  // namespace burrow
