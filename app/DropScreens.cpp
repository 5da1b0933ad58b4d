/*
 * Builds the controls for dropping items: a row of trash controls inside the existing inventory
 * screen, and a separate confirmation pop-up. The builders create the objects and store references
 * in InventoryManager and PopupConfirmDropMultipleItems, which hold the behaviour; no press is
 * handled here. The pop-up's list is filled later from a registered tile template, with a callback
 * that gives a tile its place by index. The inventory has to exist before BuildDropScreens runs
 * for the trash row to be added.
 */
#include "app/DropScreens.h"

#include <string>

#include "app/InventoryLayout.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/PopupConfirmDropMultipleItems.h"

namespace burrow {

namespace {

using namespace layout;
using namespace inventory_layout;
using engine::Color;
using engine::Ref;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kPanelColor{0.2f, 0.22f, 0.28f, 1};
constexpr Color kTileColor{0.25f, 0.27f, 0.33f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kConfirmColor{0.7f, 0.3f, 0.22f, 1};
constexpr Color kCancelColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kTrashColor{0.45f, 0.25f, 0.22f, 1};
constexpr Color kPipEmpty{0.3f, 0.3f, 0.32f, 1};
constexpr const char* kDropTileTemplate = "inventory/drop_slot";
constexpr int kPips = 5;
constexpr int kListColumns = 5;
// The pitch of the grid, not the tile's size: PlaceListTile makes a tile 10 smaller each way, 166
// by 140, to leave gaps. Five columns span 5 * 176 = 880 units, which the list has to be wide
// enough to hold.
constexpr float kListTileWidth = 176;
constexpr float kListTileHeight = 150;
constexpr int kBlueprintDisplays = 5;

// The spans are fractions of the parent, so a button scales with its row or sheet. The label fills
// the whole button; pass an empty one when the caller adds its own contents.
Button& Pressable(engine::GameObject& parent, const std::string& name, const std::string& label, float x0, float x1,
                  float y0, float y1, Color color, int size = 32) {
  engine::GameObject& o = Span(Child(parent, name), x0, x1, y0, y1);
  o.AddComponent<Image>().color = color;
  Button& button = o.AddComponent<Button>();
  Caption(o, "Label", 0, 1, 0, 1, size, label);
  return button;
}

// A listed item: rarity back and border, icon, level and pips; it takes no taps.
void BuildDropTile(engine::GameObject& o) {
  o.AddComponent<RectTransform>();
  // Inactive while the fields are filled in, so the tile becomes active only with its references
  // in place.
  o.SetActive(false);
  Image& back = o.AddComponent<Image>();
  back.color = kTileColor;
  back.raycastTarget = false;
  auto& tile = o.AddComponent<InventoryItem>();
  tile._background = back.refAs<Image>();
  tile._rarityBorder = Box(o, "Rarity", 0, 1, 0.9f, 1, kTitleColor).refAs<Image>();
  Image& icon = Box(o, "Icon", 0.05f, 0.95f, 0.42f, 0.88f, Color::white());
  icon.preserveAspect = true;
  tile._icon = icon.refAs<Image>();
  tile._txtLevel = Caption(o, "Level", 0.05f, 0.95f, 0.2f, 0.42f, 24).refAs<Text>();
  // The pips share 0.88 of the width, from 0.06 to 0.94, in cells of 0.176, with a tenth of a cell
  // left free on either side. Pip 0 therefore runs from 0.0776 to 0.2184.
  const float step = 0.88f / kPips;
  for (int i = 0; i < kPips; ++i) {
    const float from = 0.06f + step * static_cast<float>(i);
    // Added from left to right, so the index in _durabilitySlots matches the pip's position.
    tile._durabilitySlots.push_back(
        Box(o, "Pip " + std::to_string(i), from + step * 0.1f, from + step * 0.9f, 0.04f, 0.16f, kPipEmpty).refAs<Image>());
  }
  tile._durabilityColorEmpty = kPipEmpty;
  o.SetActive(true);
}

// Row-major from the top of the list; the content grows with the rows.
void PlaceListTile(const Ref<RectTransform>& content, InventoryItem& tile, int index) {
  RectTransform* rt = tile.gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const int column = index % kListColumns;
  const int row = index / kListColumns;
  // Anchor and pivot are both the top left corner, so offsets count from there and y goes negative
  // downwards.
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  rt->sizeDelta = {kListTileWidth - 10, kListTileHeight - 10};
  // Index 7 is column 2, row 1: x = 5 + 176 * 2 = 357 and y = -5 - 150 = -155.
  rt->anchoredPosition3D = {5 + kListTileWidth * static_cast<float>(column), -5 - kListTileHeight * static_cast<float>(row), 0};
  if (RectTransform* c = content.get()) {
    const float height = kListTileHeight * static_cast<float>(row + 1) + 10;
    // Only ever grows, so tiles may be placed in any order: index 7 asks for 150 * 2 + 10 = 310,
    // and a later tile in row 0 leaves that alone. Placing fewer tiles does not shrink it.
    if (c->sizeDelta.y < height) c->sizeDelta.y = height;
  }
}

// The trash button with its picture and, in trash mode, its action beside it; the cancel
// button and the count of picks, in a row under the storage grid.
void BuildTrashControls(InventoryManager& inventory) {
  engine::ui::RectTransform* safeArea = inventory.safeArea.get();
  // Without a safe area there is nothing to attach to, and the inventory's trash fields stay as
  // they were.
  if (!safeArea) return;
  engine::GameObject& safe = safeArea->gameObject();
  engine::GameObject& row = Span(Child(safe, "Trash Controls"), 0.03f, 0.97f, 0.263f, 0.298f);

  // The label is left empty because the picture and the mode text, added below, share the button's
  // face.
  Button& trash = Pressable(row, "Trash", "", 0, 0.42f, 0, 1, kTrashColor);
  inventory.trashButton = trash.refAs<Button>();
  inventory._btnTrash = trash.gameObject().ref();
  inventory.trashButtonImage = Box(trash.gameObject(), "Picture", 0.02f, 0.4f, 0.08f, 0.92f, kTitleColor).refAs<Image>();
  inventory.trashSprite = Sprite("trash");
  inventory.disassembleSprite = Sprite("disassemble");
  inventory.trashModeDisplayText =
      Caption(trash.gameObject(), "Trash Mode", 0.42f, 0.99f, 0, 1, 26, "", Color::white()).refAs<Text>();

  engine::GameObject& count = Box(row, "Picked", 0.44f, 0.76f, 0, 1, kPanelColor).gameObject();
  inventory.trashModeSelectedItemsText = Caption(count, "Count", 0.02f, 0.98f, 0, 1, 26, "", kTitleColor).refAs<Text>();

  inventory.cancelTrashButton =
      Pressable(row, "Cancel Trash", "CANCEL", 0.78f, 1, 0, 1, kCancelColor, 28).refAs<Button>();
}

void BuildDropConfirmation(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupConfirmDropMultipleItems", 725);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupConfirmDropMultipleItems>();
  auto& canvas = *root.GetComponent<engine::ui::Canvas>();
  // Closing works through the canvas, not the root: the root ends up active, so the component is
  // live while nothing shows.
  canvas.set_enabled(false);  // closed until a request comes
  popup._canvas = canvas.refAs<engine::ui::Canvas>();
  // Dimmed and taking taps: nothing behind is reached.
  Box(root, "Backdrop", 0, 1, 0, 1, {0, 0, 0, 0.8f}, true);
  engine::GameObject& sheet = Box(root, "Sheet", 0.04f, 0.96f, 0.2f, 0.8f, kSheetColor, true).gameObject();

  popup._txtTitle = Caption(sheet, "Title", 0.04f, 0.84f, 0.91f, 0.98f, 48, "", kTitleColor).refAs<Text>();
  Button& close = Pressable(sheet, "Close", "X", 0.87f, 0.97f, 0.91f, 0.98f, kCancelColor);
  popup._txtMessage = Caption(sheet, "Message", 0.04f, 0.96f, 0.79f, 0.9f, 32).refAs<Text>();

  engine::GameObject& list = Box(sheet, "Items", 0.04f, 0.96f, 0.42f, 0.78f, kPanelColor).gameObject();
  auto& scroll = VerticalScroll(list, "Scroll View");
  RectTransform& contentRect = *scroll.content;
  engine::GameObject& content = contentRect.gameObject();
  popup._scroll = scroll.refAs<engine::ui::ScrollRect>();
  popup._content = content.ref();
  // The template name is registered once per engine, so building the pop-up again reuses it. The
  // pop-up keeps the name, not a tile.
  if (!engine.HasTemplate(kDropTileTemplate)) engine.RegisterTemplate(kDropTileTemplate, BuildDropTile);
  popup.itemSlotPrefab = kDropTileTemplate;
  // The callback outlives this function, so it captures a Ref instead of a C++ reference;
  // PlaceListTile checks it before resizing the content.
  const Ref<RectTransform> grid = contentRect.refAs<RectTransform>();
  popup._placeTile = [grid](InventoryItem& tile, int index) { PlaceListTile(grid, tile, index); };

  engine::GameObject& blueprints = Box(sheet, "Blueprints", 0.04f, 0.96f, 0.15f, 0.4f, kPanelColor).gameObject();
  popup._blueprintPanel = blueprints.ref();
  Caption(blueprints, "Caption", 0.02f, 0.98f, 0.8f, 0.98f, 26, "BLUEPRINTS YOU GET", kTitleColor);
  // Five slots share 0.96 of the panel, 0.192 each less a gap of 0.01: slot 0 spans 0.02 to 0.202
  // and slot 4 spans 0.788 to 0.97.
  const float width = 0.96f / kBlueprintDisplays;
  for (int i = 0; i < kBlueprintDisplays; ++i) {
    const float x0 = 0.02f + width * static_cast<float>(i);
    engine::GameObject& slot = Span(Child(blueprints, "Blueprint " + std::to_string(i)), x0, x0 + width - 0.01f, 0.05f, 0.78f);
    auto& display = slot.AddComponent<InventoryBlueprintItemBase>();
    display._background = Box(slot, "Background", 0, 1, 0, 1, kTileColor).refAs<Image>();
    display._border = Box(slot, "Border", 0, 1, 0.9f, 1, kTitleColor).refAs<Image>();
    // The picture's sprite names the rarity; the amount under it.
    display._content = Box(slot, "Picture", 0.04f, 0.96f, 0.42f, 0.86f, Color::white()).refAs<Image>();
    display._amountText = Caption(slot, "Amount", 0.04f, 0.96f, 0.04f, 0.4f, 40).refAs<Text>();
    // Pushed in left-to-right order; the number of displays is fixed here, whatever the drop
    // yields.
    popup.blueprintDisplays.push_back(display.refAs<InventoryBlueprintItemBase>());
  }

  Button& confirm = Pressable(sheet, "Confirm", "CONFIRM", 0.52f, 0.96f, 0.03f, 0.12f, kConfirmColor, 36);
  popup._btnDropAll = confirm.refAs<Button>();
  Button& cancel = Pressable(sheet, "Cancel", "CANCEL", 0.04f, 0.48f, 0.03f, 0.12f, kCancelColor, 36);
  // The X in the corner and the CANCEL button go into the same list, so the pop-up can treat them
  // alike.
  popup.cancelButtons = {cancel.refAs<Button>(), close.refAs<Button>()};
  root.SetActive(true);
}

}  // namespace

void BuildDropScreens(engine::Engine& engine) {
  // With no InventoryManager in the scene the trash row is skipped, but the confirmation pop-up is
  // still built.
  if (InventoryManager* inventory = engine.FindObjectOfType<InventoryManager>()) BuildTrashControls(*inventory);
  BuildDropConfirmation(engine);
}

}  // namespace burrow
