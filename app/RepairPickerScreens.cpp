/*
 * Builds the pop-up in which a worn item is picked for repair, and the repair status block, which
 * can also be placed under another parent. Small helpers make boxes, texts and buttons placed by
 * their lower-left and upper-right corners as shares of the parent. The builders store references
 * to these in the PopupSelectRepairItem, RepairStatus and InventoryItem components, which fill in
 * the empty texts later. The picker's root is off during the build and is switched on at the end,
 * when the references are in place.
 */
#include "app/RepairPickerScreens.h"

#include <string>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/inventory/InventoryWidgets.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairStatus.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::Ref;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

// Over the item details (650) and the workshop, under the buy pop-up (790) and the warnings.
constexpr int kPickerOrder = 725;
// The list has a fixed number of tiles, all made during the build; at 190 each its content is 2280
// wide.
constexpr int kListTiles = 12;
constexpr float kTileWidth = 190;

constexpr Color kShade{0, 0, 0, 0.7f};
constexpr Color kSheet{0.1f, 0.11f, 0.14f, 1};
constexpr Color kPanel{0.15f, 0.17f, 0.21f, 1};
constexpr Color kTitle{1, 0.82f, 0.3f, 1};
constexpr Color kText{0.95f, 0.95f, 0.95f, 1};
constexpr Color kDim{0.7f, 0.72f, 0.78f, 1};
constexpr Color kGo{0.3f, 0.55f, 0.35f, 1};
constexpr Color kHc{0.25f, 0.45f, 0.75f, 1};
constexpr Color kAd{0.55f, 0.4f, 0.15f, 1};
constexpr Color kPipEmpty{0.25f, 0.25f, 0.28f, 1};
constexpr Color kTile{0.2f, 0.22f, 0.27f, 1};

engine::GameObject& Box(engine::GameObject& parent, const std::string& name, Color color, engine::Vector2 min,
                        engine::Vector2 max) {
  engine::GameObject& box = Child(parent, name);
  Place(box, min, max);
  Image& image = box.AddComponent<Image>();
  image.color = color;
  // Boxes let taps through unless the caller turns this back on, as the picker does for its shade
  // and sheet. Otherwise a decorative box over a button would take the button's taps.
  image.raycastTarget = false;
  return box;
}

engine::GameObject& Group(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& group = Child(parent, name);
  // Fills the parent and draws nothing; it exists so that several parts can be switched or moved
  // together.
  Rect(group).Stretch();
  return group;
}

Text& Words(engine::GameObject& parent, const std::string& name, const std::string& text, int size, Color color,
            engine::Vector2 min, engine::Vector2 max) {
  Text& t = Label(parent, name, text);
  Place(t.gameObject(), min, max);
  t.fontSize = size;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

// A button whose taps its owner wires when it wakes.
Button& PlacedButton(engine::GameObject& parent, const std::string& name, const std::string& label, Color color,
                     int size, engine::Vector2 min, engine::Vector2 max) {
  Button& b = ColouredButton(parent, name, label, color, size);
  Place(b.gameObject(), min, max);
  return b;
}

// One item tile: rarity bar, icon, pips, the selection frame and the lock of an empty place.
InventoryItem& ItemTile(engine::GameObject& o, bool tappable) {
  o.AddComponent<Image>().color = kTile;
  // A tile that is only for display gets no Button, and its _button reference stays unset.
  Button* button = tappable ? &o.AddComponent<Button>() : nullptr;
  auto& tile = o.AddComponent<InventoryItem>();
  if (button) tile._button = button->refAs<Button>();
  tile._background = o.GetComponent<Image>()->refAs<Image>();
  // Child order matters from here on: later children are drawn over earlier ones, so the lock,
  // made last, covers the icon and the pips.
  tile._selection = Box(o, "Picked", {0.3f, 0.75f, 1, 0.35f}, {0, 0}, {1, 1}).ref();
  tile._selection->SetActive(false);
  tile._rarityBorder = Box(o, "Rarity", kTitle, {0, 0.9f}, {1, 1}).GetComponent<Image>()->refAs<Image>();
  Image& icon = *Box(o, "Icon", Color::white(), {0.12f, 0.22f}, {0.88f, 0.86f}).GetComponent<Image>();
  // Keeps an icon's proportions when its box is not square.
  icon.preserveAspect = true;
  tile._icon = icon.refAs<Image>();
  for (int i = 0; i < 5; ++i) {
    // Five pips at a pitch of 0.176, each 0.136 wide with 0.04 between them. The first spans 0.08
    // to 0.216 and the last 0.784 to 0.92, which leaves equal margins on both sides.
    const float from = 0.06f + 0.176f * static_cast<float>(i);
    tile._durabilitySlots.push_back(
        Box(o, "Pip " + std::to_string(i), kPipEmpty, {from + 0.02f, 0.04f}, {from + 0.156f, 0.14f})
            .GetComponent<Image>()
            ->refAs<Image>());
  }
  tile._durabilityColorEmpty = kPipEmpty;
  tile._lock = Box(o, "Lock", {0.05f, 0.05f, 0.07f, 0.6f}, {0, 0}, {1, 1}).GetComponent<Image>()->refAs<Image>();
  return tile;
}

// The list's tiles stand side by side from the left; the content is as wide as they are.
void PlaceListTile(engine::GameObject& tile, engine::GameObject& content, int index) {
  // Anchored to the content's left edge and stretched over its height, with the pivot on the left,
  // so the x position is the tile's left edge. Tile 0 spans 7 to 183 and tile 1 spans 197 to 373;
  // the 14 taken off the height leaves 7 above and below.
  auto& rt = Rect(tile);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {0, 1};
  rt.pivot = {0, 0.5f};
  rt.sizeDelta = {kTileWidth - 14, -14};
  rt.set_anchoredPosition({kTileWidth * static_cast<float>(index) + 7, 0});
  // Sets the width to end with this tile, so tiles must be placed in rising order; placing a lower
  // index last would shrink the content.
  Rect(content).sizeDelta.x = kTileWidth * static_cast<float>(index + 1);
}

}  // namespace

RepairStatus& BuildRepairStatusBlock(engine::GameObject& parent, int fontSize) {
  // The component goes on the parent and not on the panel it shows and hides, so it stays active
  // while the panel is off. Font sizes below are offsets from fontSize, down to 6 less, so the
  // value passed in must be well above 6.
  RepairStatus& block = parent.AddComponent<RepairStatus>();
  // Its panel shows only with a repair running: otherwise what it replaces shows through.
  engine::GameObject& running = Box(parent, "Running", kPanel, {0, 0}, {1, 1});
  block.displayDuringRepairs.push_back(running.ref());

  engine::GameObject& progress = Group(running, "In Progress");
  block.repairInProgress = progress.ref();
  engine::GameObject& bar = Box(progress, "Bar", kPipEmpty, {0.02f, 0.2f}, {0.4f, 0.8f});
  Image& fill = *Box(bar, "Fill", kGo, {0, 0}, {1, 1}).GetComponent<Image>();
  // A filled image draws only a share of itself, so progress can be shown without resizing the
  // bar.
  fill.type = Image::Type::Filled;
  block.progressBarFillImage = fill.refAs<Image>();
  block.progressBarText = Words(bar, "Time", "", fontSize, kText, {0, 0}, {1, 1}).refAs<Text>();
  // The button's own label is empty because two texts take its place: the caption in the upper
  // half and the time reduction in the lower.
  Button& ad = PlacedButton(progress, "Speed Up Ad", "", kAd, fontSize, {0.42f, 0.08f}, {0.64f, 0.92f});
  Words(ad.gameObject(), "Caption", "AD", fontSize, kText, {0, 0.5f}, {1, 1});
  block.speedUpAdTimeText = Words(ad.gameObject(), "Reduction", "", fontSize - 4, kText, {0, 0}, {1, 0.5f}).refAs<Text>();
  block.speedUpAdButton = ad.refAs<Button>();
  Button& hc = PlacedButton(progress, "Speed Up HC", "", kHc, fontSize, {0.66f, 0.08f}, {0.98f, 0.92f});
  Words(hc.gameObject(), "Caption", "FINISH", fontSize - 4, kText, {0, 0.5f}, {1, 1});
  block.speedUpHCCostText = Words(hc.gameObject(), "Price", "", fontSize, kTitle, {0.05f, 0}, {0.7f, 0.5f}).refAs<Text>();
  Words(hc.gameObject(), "Currency", "HC", fontSize - 6, kText, {0.7f, 0}, {0.98f, 0.5f});
  block.speedUpHCButton = hc.refAs<Button>();

  engine::GameObject& ready = Group(running, "Ready");
  block.readyToClaim = ready.ref();
  Words(ready, "Ready", "READY", fontSize + 4, kTitle, {0.02f, 0}, {0.5f, 1});
  block.claimRepairedItemButton = PlacedButton(ready, "Claim", "CLAIM", kGo, fontSize, {0.52f, 0.08f}, {0.98f, 0.92f})
                                      .refAs<Button>();
  // The running and the ready group lie in the same panel, so only one may show. The block starts
  // with the progress group on, this one off and the whole panel hidden.
  ready.SetActive(false);
  running.SetActive(false);
  return block;
}

// Overlay supplies the canvas that is read back from the root below. Of the picker's buttons only
// Close gets its handler here; the others are passed on as references.
PopupSelectRepairItem& BuildRepairPickerScreen(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupSelectRepairItem", kPickerOrder);
  root.SetActive(false);
  auto& picker = root.AddComponent<PopupSelectRepairItem>();
  const Ref<PopupSelectRepairItem> self = picker.refAs<PopupSelectRepairItem>();
  picker.canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  // The shade takes the taps meant for the screens below.
  Box(root, "Shade", kShade, {0, 0}, {1, 1}).GetComponent<Image>()->raycastTarget = true;
  engine::GameObject& sheet = Box(root, "Sheet", kSheet, {0.03f, 0.16f}, {0.97f, 0.84f});
  // A tap between the sheet's controls ends at the sheet and does not reach what lies behind it.
  sheet.GetComponent<Image>()->raycastTarget = true;

  picker.selectedItemNameText = Words(sheet, "Name", "", 44, kTitle, {0.04f, 0.9f}, {0.8f, 0.98f}).refAs<Text>();
  OnClick(PlacedButton(sheet, "Close", "CLOSE", kPanel, 30, {0.8f, 0.91f}, {0.97f, 0.98f}), self,
          &PopupSelectRepairItem::ClosePopup);

  // The chosen item, large, with what each way of repairing costs.
  engine::GameObject& large = Child(sheet, "Selected Item");
  Place(large, {0.04f, 0.6f}, {0.36f, 0.88f});
  // The same tile as in the list, but without a button, since it only shows the choice.
  picker.selectedItemDisplay = ItemTile(large, false).refAs<InventoryItem>();
  engine::GameObject& facts = Box(sheet, "Costs", kPanel, {0.39f, 0.6f}, {0.96f, 0.88f});
  Words(facts, "Cost Caption", "COST", 30, kDim, {0.05f, 0.72f}, {0.5f, 0.95f});
  picker.repairCostText = Words(facts, "Cost", "", 40, kTitle, {0.05f, 0.5f}, {0.75f, 0.74f}).refAs<Text>();
  Words(facts, "Cost Currency", "SC", 30, kText, {0.75f, 0.5f}, {0.95f, 0.74f});
  Words(facts, "Duration Caption", "TIME", 30, kDim, {0.05f, 0.26f}, {0.5f, 0.5f});
  picker.repairDurationText = Words(facts, "Duration", "", 40, kText, {0.05f, 0.04f}, {0.95f, 0.28f}).refAs<Text>();

  // The two repair buttons, or in their place the running repair's block.
  engine::GameObject& actions = Group(sheet, "Actions");
  // The same rectangle as the status block's further down, because one replaces the other. Change
  // both together.
  Place(actions, {0.04f, 0.4f}, {0.96f, 0.58f});
  Button& now = PlacedButton(actions, "Repair Now", "", kHc, 34, {0, 0.05f}, {0.48f, 0.95f});
  Words(now.gameObject(), "Caption", "REPAIR NOW", 34, kText, {0, 0.5f}, {1, 0.95f});
  picker.repairNowHCCostText = Words(now.gameObject(), "Price", "", 36, kTitle, {0.05f, 0.05f}, {0.7f, 0.5f}).refAs<Text>();
  Words(now.gameObject(), "Currency", "HC", 28, kText, {0.7f, 0.05f}, {0.95f, 0.5f});
  picker.repairNowButton = now.refAs<Button>();
  picker.repairStartButton =
      PlacedButton(actions, "Start Repair", "START REPAIR", kGo, 34, {0.52f, 0.05f}, {1, 0.95f}).refAs<Button>();
  engine::GameObject& warning = Box(sheet, "No Slot Warning", {0.35f, 0.16f, 0.14f, 1}, {0.04f, 0.33f}, {0.96f, 0.39f});
  Words(warning, "Text", "NO FREE REPAIR SLOT", 30, kText, {0, 0}, {1, 1});
  picker.noAvailableSlotsWarning = warning.ref();
  // Hidden at first; its strip, 0.33 to 0.39, is kept free between the list's caption and the
  // actions, so showing it moves nothing.
  warning.SetActive(false);

  engine::GameObject& status = Child(sheet, "Repair Status");
  Place(status, {0.04f, 0.4f}, {0.96f, 0.58f});
  RepairStatus& block = BuildRepairStatusBlock(status, 32);
  // The block cannot know what its panel covers, so the caller names it. Without this the two
  // repair buttons would stay active under a running repair.
  block.hideDuringRepairs.push_back(actions.ref());
  picker.repairStatus = block.refAs<RepairStatus>();

  // The worn items in storage, side by side.
  Words(sheet, "List Caption", "WORN ITEMS IN STORAGE", 28, kDim, {0.04f, 0.26f}, {0.96f, 0.32f});
  engine::GameObject& view = Box(sheet, "Items", kPanel, {0.02f, 0.03f}, {0.98f, 0.26f});
  auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
  scroll.horizontal = true;
  scroll.vertical = false;
  engine::GameObject& content = Child(view, "Content");
  auto& contentRect = Rect(content);
  // Pinned to the left edge at full height. As both x anchors are 0, sizeDelta.x is the actual
  // width, which starts at 0 and grows with each tile placed.
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {0, 1};
  contentRect.pivot = {0, 0.5f};
  contentRect.sizeDelta = {0, 0};
  scroll.content = contentRect.refAs<engine::ui::RectTransform>();
  picker.inventoryScrollRect = scroll.refAs<engine::ui::ScrollRect>();
  for (int i = 0; i < kListTiles; ++i) {
    engine::GameObject& tile = Child(content, "Slot " + std::to_string(i));
    PlaceListTile(tile, content, i);
    // Slots are stored in the order they stand on screen, so itemSlots[i] is the tile "Slot i".
    picker.itemSlots.push_back(ItemTile(tile, true).refAs<InventoryItem>());
  }
  // Must come after the last slot is stored, since the picker may wake here and use its
  // references.
  root.SetActive(true);
  return picker;
}

}  // namespace burrow
