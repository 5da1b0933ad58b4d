/*
 * Builds the supplies workshop screen in code: a tree of objects under one overlay root, with
 * references to its controls stored in the PowerupZizerizUI component along the way.
 * BuildSuppliesScreens makes the root and the three tile lists, then hands the same component to
 * helpers that add the production panel, the details pop-up and the context menu. The lists start
 * empty and come with functions that make their tiles, while the production panel's tiles are
 * built at once. The root stays inactive until the references are in place, so that the component
 * does not start half wired.
 */
#include "app/SuppliesScreens.h"

#include <string>

#include "app/PowerupTiles.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupZizerizUI.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

// Over the pre-battle pop-up, which opens this screen, and under the offers it raises.
constexpr int kScreenOrder = 705;
// The three orders rank the layers: 712 puts the details over the screen's 705, and 714 puts the
// context menu over both.
constexpr int kPopupOrder = 712;
constexpr int kMenuOrder = 714;

constexpr Color kSheet{0.1f, 0.11f, 0.14f, 1};
constexpr Color kSection{0.15f, 0.17f, 0.21f, 1};
constexpr Color kTitle{1, 0.82f, 0.3f, 1};
constexpr Color kText{0.95f, 0.95f, 0.95f, 1};
constexpr Color kDim{0.7f, 0.72f, 0.78f, 1};
constexpr Color kGo{0.3f, 0.55f, 0.35f, 1};
constexpr Color kHc{0.25f, 0.45f, 0.75f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.38f, 1};
constexpr Color kMenu{0.2f, 0.22f, 0.28f, 0.98f};

// Lays the shown tiles of a list in rows of `columns` cells from the top left.
class TileGrid : public engine::Component {
 public:
  // TileList overwrites columns and cell for its list, while gap keeps this default. The tile's
  // index is divided by columns, so it must not be zero.
  int columns = 5;
  engine::Vector2 cell{180, 210};
  engine::Vector2 gap{12, 14};

 protected:
  // Places the tiles again every frame, so whoever adds, removes or hides a tile has nothing to
  // report to the grid.
  void LateUpdate() override {
    int i = 0;
    for (engine::GameObject* child : gameObject().children()) {
      // A hidden tile is passed over without raising i, so the shown ones close up and leave no
      // hole.
      if (!child->activeSelf()) continue;
      auto* rt = child->GetComponent<engine::ui::RectTransform>();
      if (!rt) continue;
      // With anchors and pivot all at the top left, the anchored position is the offset between
      // the two top left corners, and going down means a negative y.
      rt->anchorMin = rt->anchorMax = {0, 1};
      rt->pivot = {0, 1};
      rt->sizeDelta = cell;
      // With 5 columns, cells of 190 by 210 and the default gap, the tile with index 6 falls in
      // column 1 of row 1: x = 1 * 202 and y = -1 * 224.
      const float x = static_cast<float>(i % columns) * (cell.x + gap.x);
      const float y = -static_cast<float>(i / columns) * (cell.y + gap.y);
      rt->set_anchoredPosition({x, y});
      ++i;
    }
  }
};

// A plain coloured panel that lets taps through. Callers whose panel must stop taps from reaching
// what lies behind it switch raycastTarget back on afterwards.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, Color color) {
  engine::GameObject& box = Child(parent, name);
  Image& image = box.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return box;
}

// min and max are fractions of the parent, counted from its bottom left corner. The text takes no
// taps, so it can lie on a button, as the speed-up price does, without stealing the press.
Text& Words(engine::GameObject& parent, const std::string& name, const std::string& text, int size, Color color,
            engine::Vector2 min, engine::Vector2 max) {
  Text& t = Label(parent, name, text);
  Place(t.gameObject(), min, max);
  t.fontSize = size;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

Button& PlacedButton(engine::GameObject& parent, const std::string& name, const std::string& label, Color color,
                     int size, engine::Vector2 min, engine::Vector2 max) {
  Button& b = ColouredButton(parent, name, label, color, size);
  Place(b.gameObject(), min, max);
  return b;
}

// A list's area: the scroll view whose content lays its tiles out.
engine::ui::ScrollRect& TileList(engine::GameObject& parent, const std::string& name, engine::Vector2 min,
                                 engine::Vector2 max, int columns, engine::Vector2 cell) {
  engine::GameObject& view = Child(parent, name);
  Place(view, min, max);
  auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
  engine::GameObject& content = Child(view, "Content");
  // The content fills the view, so the grid's top left corner is the view's own.
  Rect(content).Stretch();
  auto& grid = content.AddComponent<TileGrid>();
  grid.columns = columns;
  grid.cell = cell;
  scroll.content = Rect(content).refAs<engine::ui::RectTransform>();
  // Nine tiles at most fit the area; a scrolling view would clip the context menu the tiles
  // open above themselves.
  scroll.set_enabled(false);
  return scroll;
}

void BuildPopup(engine::GameObject& root, PowerupZizerizUI& ui) {
  engine::GameObject& object = Child(root, "PowerupZizerizUIPopup");
  Rect(object).Stretch();
  // Switched off while its component is being wired and on again at the end. The root is still
  // inactive then, so the pop-up only comes to life together with the whole screen.
  object.SetActive(false);
  object.AddComponent<engine::ui::Canvas>().sortingOrder = kPopupOrder;
  auto& popup = object.AddComponent<PowerupZizerizUIPopup>();
  popup.canvasGroup = object.AddComponent<engine::ui::CanvasGroup>().refAs<engine::ui::CanvasGroup>();
  engine::GameObject& shade = Child(object, "Backdrop");
  Rect(shade).Stretch();
  // The darkened area is itself the cancel button, covering the full screen. It is made before the
  // sheet, which therefore lies over it.
  shade.AddComponent<Image>().color = {0, 0, 0, 0.75f};
  popup.fullScreenCancelButton = shade.AddComponent<Button>().refAs<Button>();

  engine::GameObject& sheet = Box(object, "Sheet", kSection);
  Place(sheet, {0.06f, 0.24f}, {0.94f, 0.78f});
  sheet.GetComponent<Image>()->raycastTarget = true;  // a tap on the sheet is not a tap beside it
  // A reference into the pop-up's own member: the assignments below must land there, and would be
  // lost on a copy.
  PowerupDisplay_Details& details = popup.powerupDisplay;
  details.nameText = Words(sheet, "Name", "", 52, kTitle, {0.05f, 0.88f}, {0.95f, 0.97f}).refAs<Text>();
  details.levelText = Words(sheet, "Level", "", 36, kDim, {0.05f, 0.81f}, {0.95f, 0.88f}).refAs<Text>();
  PowerupDisplay& tile = StoredPowerupTile(sheet, "Tile");
  Place(tile.gameObject(), {0.36f, 0.55f}, {0.64f, 0.8f});
  // The tile only pictures the supply here, so its button is made to ignore presses.
  tile.button->interactable = false;
  details.powerupDisplay = tile.refAs<PowerupDisplay>();
  details.descriptionText =
      Words(sheet, "Description", "", 32, kText, {0.06f, 0.33f}, {0.94f, 0.54f}).refAs<Text>();
  // The captions are fixed words, so no reference to them is kept. Only the values under them are
  // handed to the pop-up.
  Words(sheet, "TimeCaption", "TIME", 28, kDim, {0.06f, 0.27f}, {0.48f, 0.33f});
  details.buildTimeText = Words(sheet, "Time", "", 38, kText, {0.06f, 0.2f}, {0.48f, 0.27f}).refAs<Text>();
  Words(sheet, "CostCaption", "GUNPOWDER", 28, kDim, {0.52f, 0.27f}, {0.94f, 0.33f});
  details.gunpowerderCostText = Words(sheet, "Cost", "", 38, kTitle, {0.52f, 0.2f}, {0.94f, 0.27f}).refAs<Text>();
  popup.footerText = Words(sheet, "Footer", "", 28, kDim, {0.05f, 0.13f}, {0.95f, 0.2f}).refAs<Text>();
  popup.buyButton = PlacedButton(sheet, "Buy", "PRODUCE", kGo, 40, {0.28f, 0.02f}, {0.72f, 0.12f}).refAs<Button>();
  object.SetActive(true);
  ui.powerupZizerizUIPopup = popup.refAs<PowerupZizerizUIPopup>();
}

void BuildMenu(engine::GameObject& root, PowerupZizerizUI& ui) {
  engine::GameObject& object = Child(root, "PowerupDisplayContextMenu");
  object.SetActive(false);
  object.AddComponent<engine::ui::Canvas>().sortingOrder = kMenuOrder;
  auto& menu = object.AddComponent<PowerupDisplayContextMenu>();
  engine::GameObject& rect = Box(object, "Rect", kMenu);
  engine::ui::RectTransform& rt = Rect(rect);
  // With both anchors on one point, sizeDelta is the full size: the menu measures 230 by 300 units
  // whatever its parent's size.
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.sizeDelta = {230, 300};
  // A tap in the gaps between the entries lands on the menu instead of on the tiles below it.
  rect.GetComponent<Image>()->raycastTarget = true;
  menu.contextMenuRect = rt.refAs<engine::ui::RectTransform>();
  // `top` is the entry's upper edge as a fraction of the menu. Each entry is 0.18 high and the
  // tops are 0.2 apart, leaving gaps of 0.02: Info spans 0.80 to 0.98, Add 0.60 to 0.78, and the
  // last one ends at the bottom, 0.00 to 0.18.
  const auto entry = [&rect](const char* name, const char* label, float top, Color color) {
    return PlacedButton(rect, name, label, color, 34, {0.05f, top - 0.18f}, {0.95f, top}).refAs<Button>();
  };
  menu.infoButton = entry("Info", "Info", 0.98f, kGrey);
  menu.addButton = entry("Add", "Add", 0.78f, kGo);
  menu.removeButton = entry("Remove", "Remove", 0.58f, kGo);
  menu.cancelButton = entry("Cancel", "Cancel", 0.38f, {0.7f, 0.28f, 0.25f, 1});
  menu.speedUpButton = entry("SpeedUp", "Speed up", 0.18f, kHc);
  menu.canvas = object.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  object.SetActive(true);
  ui.powerupDisplayContextMenu = menu.refAs<PowerupDisplayContextMenu>();
}

void BuildProductionPanel(engine::GameObject& content, PowerupZizerizUI& ui) {
  // Over the loadout and the produce button only: the queue and the stored list stay in view
  // while producing, as the tutorial points at them with the panel open.
  engine::GameObject& panel = Box(content, "ProductionPanel", {0.06f, 0.07f, 0.09f, 0.98f});
  // The panel's top edge at 0.39 runs between the loadout, which ends at 0.38, and the stored
  // list, which begins at 0.4. Moving either of them means moving this edge too.
  Place(panel, {0, 0}, {1, 0.39f});
  // The covered loadout and produce button must not be pressed through the panel.
  panel.GetComponent<Image>()->raycastTarget = true;
  ui.productionPanel = panel.AddComponent<engine::ui::CanvasGroup>().refAs<engine::ui::CanvasGroup>();
  Words(panel, "Title", "PRODUCE SUPPLIES", 44, kTitle, {0.04f, 0.84f}, {0.84f, 0.98f});
  ui.closeProductionPanelButton =
      PlacedButton(panel, "Close", "X", kGrey, 40, {0.86f, 0.83f}, {0.97f, 0.98f}).refAs<Button>();
  engine::GameObject& grid = Child(panel, "Tiles");
  Place(grid, {0.02f, 0.1f}, {0.98f, 0.82f});
  // Nine tiles in rows of five and four. Tile 6 is in column 1 of row 1: x = 0.01 + 0.198 = 0.208
  // and top = 0.99 - 0.5 = 0.49, so it spans 0.208 to 0.398 across and 0.01 to 0.49 up.
  for (int i = 0; i < 9; ++i) {
    PowerupDisplay_Produce& tile = ProducePowerupTile(grid, "Produce " + std::to_string(i));
    const float x = 0.01f + 0.198f * static_cast<float>(i % 5);
    const float top = 0.99f - 0.5f * static_cast<float>(i / 5);
    Place(tile.gameObject(), {x, top - 0.48f}, {x + 0.19f, top});
    // Pushed in reading order, so an index in this vector is also the tile's place on the panel.
    ui.producePowerupButtons.push_back(tile.refAs<PowerupDisplay_Produce>());
  }
  Words(panel, "Hint", "Tap a supply to see it and produce it.", 26, kDim, {0.04f, 0.01f}, {0.96f, 0.09f});
}

}  // namespace

void BuildSuppliesScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PowerupZizerizUI", kScreenOrder);
  // Inactive before the component is added. Everything below may then be filled in any order, up
  // to the activation at the end.
  root.SetActive(false);
  auto& ui = root.AddComponent<PowerupZizerizUI>();
  // Relies on Overlay having put a canvas on the root already.
  ui.canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();

  engine::GameObject& content = Box(root, "Content", kSheet);
  Rect(content).Stretch();
  content.GetComponent<Image>()->raycastTarget = true;  // the shelter behind takes no taps
  Words(content, "Title", "SUPPLIES WORKSHOP", 56, kTitle, {0.04f, 0.92f}, {0.84f, 0.98f});
  ui.closeButton = PlacedButton(content, "Close", "X", kGrey, 44, {0.86f, 0.92f}, {0.97f, 0.98f}).refAs<Button>();

  // ---- the queue and its speed-up
  engine::GameObject& queue = Box(content, "Queue", kSection);
  Place(queue, {0.02f, 0.7f}, {0.98f, 0.91f});
  Words(queue, "Caption", "PRODUCTION QUEUE", 34, kText, {0.03f, 0.84f}, {0.7f, 0.98f});
  // Smaller cells than in the other two lists, since this one stops at 0.72 of the width and
  // leaves the rest to the speed-up button.
  ui.productionQueueScrollRect = TileList(queue, "List", {0.02f, 0.03f}, {0.72f, 0.82f}, 5, {136, 150}).refAs<engine::ui::ScrollRect>();
  Button& speedUp = PlacedButton(queue, "SpeedUp", "SPEED UP", kHc, 34, {0.74f, 0.2f}, {0.98f, 0.8f});
  // Moves the button's own label into the upper half to make room for the price below it. The
  // lookup comes before the price is added, so it cannot pick up that text by mistake.
  if (auto* label = speedUp.gameObject().GetComponentInChildren<Text>()) Place(label->gameObject(), {0, 0.55f}, {1, 0.95f});
  ui.speedUpQueueButton = speedUp.refAs<Button>();
  ui.speedUpCostText = Words(speedUp.gameObject(), "Price", "0", 40, kTitle, {0, 0.08f}, {1, 0.5f}).refAs<Text>();

  // ---- the stored supplies
  engine::GameObject& stored = Box(content, "Stored", kSection);
  Place(stored, {0.02f, 0.4f}, {0.98f, 0.68f});
  Words(stored, "Caption", "STORED", 34, kText, {0.03f, 0.87f}, {0.6f, 0.98f});
  // The count and the limit are separate texts standing side by side. The slash belongs to the
  // second one, so the starting values read "0/0".
  Text& used = Words(stored, "Used", "0", 36, kTitle, {0.74f, 0.87f}, {0.86f, 0.98f});
  ui.currentStorageUsedText = used.refAs<Text>();
  Text& limit = Words(stored, "Max", "/0", 36, kText, {0.85f, 0.87f}, {0.97f, 0.98f});
  ui.maxStorageText = limit.refAs<Text>();
  ui.powerupInventoryScrollRect =
      TileList(stored, "List", {0.02f, 0.02f}, {0.98f, 0.86f}, 5, {190, 210}).refAs<engine::ui::ScrollRect>();

  // ---- the loadout
  engine::GameObject& loadout = Box(content, "Loadout", kSection);
  Place(loadout, {0.02f, 0.2f}, {0.98f, 0.38f});
  Words(loadout, "Caption", "LOADOUT", 34, kText, {0.03f, 0.8f}, {0.6f, 0.98f});
  ui.equippedScrollRect =
      TileList(loadout, "List", {0.02f, 0.03f}, {0.98f, 0.78f}, 5, {190, 210}).refAs<engine::ui::ScrollRect>();

  ui.openProductionPanelButton =
      PlacedButton(content, "Produce", "PRODUCE", kGo, 48, {0.25f, 0.06f}, {0.75f, 0.16f}).refAs<Button>();

  // Added after the loadout and the produce button, because it has to lie over both of them when
  // open.
  BuildProductionPanel(content, ui);
  // These three functions take the place of prefabs: each call builds a new tile under the given
  // parent. The return type is spelled out because a deduced one would drop the reference and
  // return by value. They capture nothing, so they stay valid after this function returns.
  ui.storedPowerupPrefab = [](engine::GameObject& parent) -> PowerupDisplay& {
    return StoredPowerupTile(parent, "Stored");
  };
  ui.queuedPowerupPrefab = [](engine::GameObject& parent) -> PowerupDisplay_Queued& {
    return QueuedPowerupTile(parent, "Queued");
  };
  ui.equippedPowerupPrefab = [](engine::GameObject& parent) -> PowerupDisplay_Equipped& {
    return EquippedPowerupTile(parent, "Equipped");
  };
  // The pop-up and the menu hang on the root, not on the content, and bring canvases with their
  // own sorting orders.
  BuildPopup(root, ui);
  BuildMenu(root, ui);
  root.SetActive(true);
}

}  // namespace burrow
