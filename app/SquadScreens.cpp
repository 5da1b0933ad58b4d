/*
 * Builds the squad and shelter overlays in code: each builder makes its objects, adds the
 * component that drives them and hands it refs to the parts it will update. BuildSquadScreens runs
 * the builders and gives the barracks widget template to the rooms already in the scene. Objects
 * whose component has to find its parts on waking are switched off first, filled in, then switched
 * on, so the order inside those builders matters. The number given to Overlay sets the stacking:
 * the explorer row at 640 lies under the toast at 870, the block panels at 890 and the loading
 * cover at 900.
 */
#include "app/SquadScreens.h"

#include <memory>
#include <string>

#include "core/PopupLayout.h"
#include "core/VisualBehaviours.h"
#include "dwellers/BarracksSquadHUD.h"
#include "dwellers/HealthRecoveryManager.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryManager.h"
#include "ui/FirstLoadingBlocker.h"
#include "ui/FloatingWarningMessage.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kPlaceColor{0.35f, 0.85f, 0.45f, 1};
constexpr Color kEmptyPlaceColor{0.45f, 0.45f, 0.5f, 1};
constexpr Color kLockColor{0.25f, 0.22f, 0.2f, 1};
constexpr Color kStripColor{0.08f, 0.09f, 0.12f, 0.85f};
// Bound to the spacing in LayOutBarracksWidget: a seventh place would start at 0.998 of the
// strip's width and run out of it.
constexpr int kSquadPlaces = 6;
constexpr Color kTitle() { return {1, 0.82f, 0.3f, 1}; }

// A strip along the top of the barracks: "[n/cap]" then one square per place.
void LayOutBarracksWidget(BarracksSquadHUD& hud) {
  // The strip goes onto the widget's own object, which may or may not have a rect yet, so one is
  // added only when it is lacking.
  engine::GameObject& root = hud.gameObject();
  RectTransform* rt = root.GetComponent<RectTransform>();
  if (!rt) rt = &root.AddComponent<RectTransform>();
  // In the room canvas's units; its container sits near the top of the room.
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {560, 44};
  rt->set_anchoredPosition({0, 0});
  Image& strip = root.AddComponent<Image>();
  strip.color = kStripColor;
  strip.raycastTarget = false;
  Text& amount = Label(root, "Amount");
  Span(amount.gameObject(), 0.0f, 0.3f, 0, 1);
  amount.fontSize = 26;
  amount.raycastTarget = false;
  hud._txtAmount = amount.refAs<Text>();
  // No art: a place is its colour alone (a sprite's name would not fit in it).
  hud._unitAliveIcon = nullptr;
  hud._unitDeadIcon = nullptr;
  for (int i = 0; i < kSquadPlaces; ++i) {
    // The caption ends at 0.3 and the places follow it, 0.1 wide on a 0.113 step: place 0 spans
    // 0.32 to 0.42, place 5 spans 0.885 to 0.985.
    const float from = 0.32f + 0.113f * static_cast<float>(i);
    engine::GameObject& place = Span(Child(root, "Place " + std::to_string(i)), from, from + 0.1f, 0.1f, 0.9f);
    auto& slot = place.AddComponent<BarrackSquadSlot>();
    slot._colorEnable = kPlaceColor;
    slot._colorDisable = kEmptyPlaceColor;
    engine::GameObject& unit = Child(place, "Unit");
    Rect(unit).Stretch();
    Image& unitImage = unit.AddComponent<Image>();
    unitImage.raycastTarget = false;
    slot._unitIcon = unitImage.refAs<Image>();
    engine::GameObject& lock = Child(place, "Lock");
    Rect(lock).Stretch();
    Image& lockImage = lock.AddComponent<Image>();
    lockImage.color = kLockColor;
    lockImage.sprite = Sprite("lock");
    lockImage.raycastTarget = false;
    slot._lockIcon = lockImage.refAs<Image>();
    // Pushed in left-to-right order, so the index in _slots is the place's position on the strip.
    hud._slots.push_back(slot.refAs<BarrackSquadSlot>());
  }
}

void BuildPopulationCounter(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "SoldiersHUD", 97);  // under the inventory screen, which covers the shelter
  engine::GameObject& box = Child(root, "Counter");
  RectTransform& rt = Rect(box);
  rt.anchorMin = rt.anchorMax = {1, 1};
  // Anchor and pivot share the top right corner, so the offset is measured corner to corner: the
  // box ends 24 units in from the right edge and starts 320 below the top.
  rt.pivot = {1, 1};
  rt.sizeDelta = {220, 64};
  rt.set_anchoredPosition({-24, -320});
  Image& back = box.AddComponent<Image>();
  back.color = kStripColor;
  back.raycastTarget = false;
  // A thin bar along the bottom of the box, 0.15 of its 64 units, or 9.6 high. The Filled type
  // lets the counter show progress by the fill amount without resizing the rect.
  engine::GameObject& fill = Span(Child(box, "Fill"), 0, 1, 0, 0.15f);
  Image& fillImage = fill.AddComponent<Image>();
  fillImage.type = Image::Type::Filled;
  fillImage.color = kPlaceColor;
  fillImage.raycastTarget = false;
  Text& text = Label(box, "Amount");
  Rect(text.gameObject()).Stretch();
  text.fontSize = 40;
  text.raycastTarget = false;
  auto& counter = root.AddComponent<SoldiersHUD>();
  counter._content = box.ref();
  counter._txtTeamUnitsAmount = text.refAs<Text>();
  counter._imgProgressBarFill = fillImage.refAs<Image>();
}

void BuildToast(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "FloatingWarningMessage", 870);
  engine::GameObject& line = Child(root, "Message");
  RectTransform& rt = Rect(line);
  rt.anchorMin = {0.05f, 0.5f};
  rt.anchorMax = {0.95f, 0.5f};
  // The two anchors share one height, so the 90 is the line's real height, while the zero width
  // adds nothing to the 90% of the screen that the anchors span.
  rt.sizeDelta = {0, 90};
  line.SetActive(false);  // wakes with its text in place
  Text& text = line.AddComponent<Text>();
  text.fontSize = 28;
  text.raycastTarget = false;
  // The line is switched on below, so a zero alpha is what keeps the empty message invisible from
  // the start.
  line.AddComponent<engine::ui::CanvasGroup>().alpha = 0;
  auto& floating = line.AddComponent<FloatingBehavior>();
  floating._elementType = FloatingBehavior::ElementType::TEXT;
  floating._duration = 2.5f;
  floating._delayForAlpha = 1.5f;
  floating._minDistance = 80;
  floating._maxDistance = 120;
  line.SetActive(true);
  auto& toast = root.AddComponent<FloatingWarningMessage>();
  toast._txtMessage = text.refAs<Text>();
  toast._floatingBehavior = floating.refAs<FloatingBehavior>();
}

// Serves both block panels, which differ only in the component; Panel must be a component with a
// _blockPanel ref to a game object.
template <class Panel>
void BuildBlockPanel(engine::Engine& engine, const std::string& name) {
  engine::GameObject& root = Overlay(engine, name, 890);
  // The root stays off until _blockPanel is assigned, so that the component wakes with it set.
  root.SetActive(false);
  engine::GameObject& panel = Child(root, "Block Panel");
  Rect(panel).Stretch();
  panel.AddComponent<Image>().color = {0, 0, 0, 1};
  // Separate from the root's switch: the root is turned on at the end, but the black cover stays
  // off until something activates it, otherwise the screen would go black at once.
  panel.SetActive(false);
  root.AddComponent<Panel>()._blockPanel = panel.ref();
  root.SetActive(true);
}

void BuildFirstLoadingBlocker(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "FirstLoadingBlocker", 900);
  // Off while the parts are made, since the blocker's icon, text and messages are assigned only
  // after it is added.
  root.SetActive(false);
  engine::GameObject& cover = Child(root, "Cover");
  Rect(cover).Stretch();
  cover.AddComponent<Image>().color = {0.05f, 0.05f, 0.07f, 1};
  engine::GameObject& icon = Child(root, "Loading Icon");
  Rect(icon).sizeDelta = {80, 80};
  Image& iconImage = icon.AddComponent<Image>();
  iconImage.sprite = Sprite("loading");
  iconImage.color = kPlaceColor;
  Text& hint = Label(root, "Hint");
  RectTransform& rt = Rect(hint.gameObject());
  rt.anchorMin = {0.08f, 0.3f};
  rt.anchorMax = {0.92f, 0.3f};
  // As the anchors meet at 0.3 of the height, the hint is a band 120 units high around that level,
  // across 84% of the width.
  rt.sizeDelta = {0, 120};
  hint.fontSize = 26;
  auto& blocker = root.AddComponent<FirstLoadingBlocker>();
  blocker._rotationSpeed = 180;
  blocker._loadingIcon = iconImage.refAs<Image>();
  blocker._txtInfo = hint.refAs<Text>();
  blocker._delayBetweenMessages = 4;
  blocker._informationMessages = {"Dwellers in the barracks form your squad.",
                                  "Wounded dwellers heal over time in the shelter.",
                                  "Upgrade the barracks to open more squad places."};
  root.SetActive(true);
}

// Matches the step in BuildCard: a sixth card would start at 1.0, wholly outside the row.
constexpr int kCards = 5;
constexpr Color kCardColor{0.12f, 0.13f, 0.17f, 0.97f};
constexpr Color kHealthHigh{0.35f, 0.85f, 0.45f, 1};
constexpr Color kHealthMiddle{0.95f, 0.75f, 0.25f, 1};
constexpr Color kHealthLow{0.9f, 0.3f, 0.25f, 1};

Image& Part(engine::GameObject& parent, const std::string& name, float from, float to, float bottom, float top,
            Color color) {
  Image& image = Span(Child(parent, name), from, to, bottom, top).AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

Text& Caption(engine::GameObject& parent, const std::string& name, float from, float to, float bottom, float top,
              int size) {
  Text& text = Label(parent, name);
  Span(text.gameObject(), from, to, bottom, top);
  text.fontSize = size;
  text.raycastTarget = false;
  return text;
}

// Builds one card as a child of the row and returns its component. Card i starts at 0.01 + 0.198 *
// i and is 0.19 wide, so card 0 spans 0.01 to 0.2 and card 4 spans 0.802 to 0.992, with a gap of
// 0.008 between neighbours.
ExplorerInformation& BuildCard(engine::GameObject& row, int i) {
  const float from = 0.01f + 0.198f * static_cast<float>(i);
  engine::GameObject& o = Span(Child(row, "Explorer " + std::to_string(i)), from, from + 0.19f, 0, 1);
  o.SetActive(false);  // wakes with its parts in place
  o.AddComponent<Image>().color = kCardColor;
  auto& button = o.AddComponent<engine::ui::Button>();
  auto& card = o.AddComponent<ExplorerInformation>();
  card._btnSelection = button.refAs<engine::ui::Button>();
  // The listener holds a ref rather than a plain reference to the card, and tests it on each
  // press, so a press after the card is gone does nothing.
  const engine::Ref<ExplorerInformation> self = card.refAs<ExplorerInformation>();
  button.onClick.AddListener([self] {
    if (self) self->Select();
  });
  card._imgSelection = Part(o, "Selection", 0, 1, 0.96f, 1, kTitle()).refAs<Image>();
  card._imgExplorer = Part(o, "Portrait", 0.15f, 0.85f, 0.45f, 0.92f, {0.4f, 0.45f, 0.55f, 1}).refAs<Image>();
  card._txtName = Caption(o, "Name", 0.02f, 0.98f, 0.3f, 0.45f, 20).refAs<Text>();
  engine::GameObject& bar = Part(o, "HP Bar", 0.08f, 0.92f, 0.22f, 0.28f, {0.2f, 0.2f, 0.22f, 1}).gameObject();
  card._hpBar = bar.ref();
  // The parent here is the bar, not the card, so 0 to 1 covers exactly the bar and the fill hides
  // with it when _hpBar is switched off.
  Image& fill = Part(bar, "Fill", 0, 1, 0, 1, kHealthHigh);
  fill.type = Image::Type::Filled;
  card._imgHPFill = fill.refAs<Image>();
  card._colorHPHigh = kHealthHigh;
  card._colorHPMiddle = kHealthMiddle;
  card._colorHPLow = kHealthLow;
  card._middleHPValue = 0.5f;
  card._lowHPValue = 0.25f;
  card._colorDead = {0.6f, 0.6f, 0.6f, 1};
  card._weaponDurability = Part(o, "Weapon", 0.05f, 0.48f, 0.04f, 0.18f, kStripColor).gameObject().ref();
  // Uses the ref assigned just above as the parent, so the durability panel has to be made first;
  // the number then shows and hides with its panel. The outfit pair below works the same way.
  card._txtWeaponDurabiity = Caption(*card._weaponDurability, "Number", 0, 1, 0, 1, 18).refAs<Text>();
  card._clothDurability = Part(o, "Outfit", 0.52f, 0.95f, 0.04f, 0.18f, kStripColor).gameObject().ref();
  card._txtClothDurabiity = Caption(*card._clothDurability, "Number", 0, 1, 0, 1, 18).refAs<Text>();
  card._alertNonEquipped = Part(o, "Alert", 0.8f, 0.96f, 0.8f, 0.94f, kHealthLow).gameObject().ref();
  card._imgLocked = Part(o, "Locked", 0.3f, 0.7f, 0.6f, 0.85f, kLockColor).refAs<Image>();
  card._txtLocked = Caption(o, "Lock Text", 0.02f, 0.98f, 0.05f, 0.58f, 18).refAs<Text>();
  card._imgDead = Part(o, "Dead", 0.3f, 0.7f, 0.5f, 0.7f, kHealthLow).refAs<Image>();
  // A new card starts without the dead mark; the ref stays valid for turning it on later.
  card._imgDead->gameObject().SetActive(false);
  o.SetActive(true);
  return card;
}

void BuildExplorerRow(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "ExploringTeamInformation", 640);
  engine::GameObject& row = Child(root, "Row");
  RectTransform& rt = Rect(row);
  // Both anchors lie on the bottom edge and the pivot is at the row's bottom, so the row is 330
  // high and grows upwards from the offset set below.
  rt.anchorMin = {0.02f, 0};
  rt.anchorMax = {0.98f, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 330};
  rt.set_anchoredPosition({0, 200});  // above the footer's tabs
  // Nothing in this function turns the row on again. The cards switch themselves on in BuildCard,
  // but they stay hidden as long as the row above them is off.
  row.SetActive(false);
  auto& team = row.AddComponent<ExploringTeamInformation>();
  for (int i = 0; i < kCards; ++i) team._explorers.push_back(BuildCard(row, i).refAs<ExplorerInformation>());
  // Made under the root and not under the row, so hiding the row doesn't hide the warning; that is
  // why it gets its own switch-off below.
  engine::GameObject& warning = Part(root, "Equipment Warning", 0.1f, 0.9f, 0.28f, 0.31f, kStripColor).gameObject();
  team._equipmentWarningPanel = warning.ref();
  team._txtWarningMessage = Caption(warning, "Message", 0, 1, 0, 1, 24).refAs<Text>();
  warning.SetActive(false);
  // The inventory manager has to exist by now to receive the row. Without one the row is still
  // built, but no manager is given it here.
  if (InventoryManager* inventory = InventoryManager::Instance()) {
    inventory->_exploringTeamInformation = team.refAs<ExploringTeamInformation>();
  }
}

}  // namespace

void BuildSquadScreens(engine::Engine& engine) {
  engine.CreateObject("HealthRecoveryManager").AddComponent<HealthRecoveryManager>();
  // A static hook shared by all the widgets, set before the template component is made below.
  BarracksSquadHUD::buildLayout = LayOutBarracksWidget;
  // The rooms make their widget from this one's name.
  engine::GameObject& squadTemplate = engine.CreateObject("Barracks Squad HUD");
  // The template is switched off before its component is added, so it doesn't show as a widget of
  // its own.
  squadTemplate.SetActive(false);
  auto& widget = squadTemplate.AddComponent<BarracksSquadHUD>();
  // Reaches only the rooms found at this moment; a room created later has to get its template some
  // other way.
  for (ZizerizModuleUI* room : engine.FindObjectsOfType<ZizerizModuleUI>()) {
    room->_barracksSquadHUDTemplate = widget.refAs<BarracksSquadHUD>();
  }
  BuildPopulationCounter(engine);
  BuildToast(engine);
  BuildBlockPanel<UIBlockPanelNoTimer>(engine, "UIBlockPanelNoTimer");
  BuildBlockPanel<UIBlockPanelWithTimer>(engine, "UIBlockPanelWithTimer");
  BuildFirstLoadingBlocker(engine);
  BuildExplorerRow(engine);
}

}  // namespace burrow
