/*
 * Builds the item details pop-up over the inventory screen and joins it to the rest of the game.
 * BuildItemInfoScreens finds the InventoryManager, fills the static hooks, builds the pop-up and
 * then makes the weapon and outfit slots tappable. Small helpers create widgets and return
 * references, which BuildPopup stores in the pop-up's fields, so the pop-up's own methods can fill
 * them later. Taps run methods of ItemInfoPopup, except for the two storage moves, which run
 * methods of InventoryManager. The pop-up and the inventory screen hold references to the same two
 * move buttons, so hiding one through either holder hides it for both.
 */
#include "app/ItemInfoScreens.h"

#include "app/RepairPickerScreens.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/InventoryLayout.h"
#include "backend/records/FTUEStep.h"
#include "core/PopupLayout.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/ItemInfoPopup.h"
#include "items/inventory/ItemTexts.h"
#include "market/RewardedAdsManager.h"
#include "ui/Popup.h"
#include "ui/ftue/FTUEElementListener.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/RepairStatus.h"
#include "zizeriz/GameUtils.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

namespace {

using namespace layout;
using namespace inventory_layout;
using engine::Color;
using engine::Ref;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kSheetColor{0.12f, 0.13f, 0.17f, 1};
constexpr Color kPanelColor{0.18f, 0.2f, 0.25f, 1};
constexpr Color kButtonColor{0.3f, 0.42f, 0.6f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kPipEmpty{0.3f, 0.3f, 0.32f, 1};
constexpr Color kAlertColor{0.9f, 0.25f, 0.2f, 1};
constexpr Color kGoodColor{0.35f, 0.85f, 0.45f, 1};
// Number of marks in a durability strip. Marks divides its width by this, so it must stay above
// zero.
constexpr int kMarks = 5;
// Settings UID by which the shelter is searched for the repair workshop; it must match the
// module's UID exactly, or the lookup finds no room.
constexpr const char* kRepairWorkshopKind = "zizeriz_module_repair_workshop";

// Makes a captioned button whose tap runs op on owner. T is deduced from both the Ref and the
// method pointer, so the two must name the same class; this is how the same helper serves the
// pop-up's buttons and the inventory screen's. Coordinates are fractions of the parent.
template <class T>
Button& Pressable(engine::GameObject& parent, const std::string& name, const std::string& label, float x0, float x1,
                  float y0, float y1, const Ref<T>& owner, void (T::*op)(), Color color = kButtonColor) {
  engine::GameObject& o = Span(Child(parent, name), x0, x1, y0, y1);
  // The image sits on the button's own object, so the coloured area and the button share one
  // rectangle.
  o.AddComponent<Image>().color = color;
  Button& button = o.AddComponent<Button>();
  Caption(o, "Label", 0, 1, 0, 1, 28, label);
  OnClick(button, owner, op);
  return button;
}

// Splits the strip into kMarks equal cells and leaves a tenth of a cell free at both sides of a
// mark. From 0.05 to 0.95 a cell is 0.18 wide, so mark 0 runs from 0.068 to 0.212. The result is
// in left-to-right order, and the marks start in the empty colour.
std::vector<Ref<Image>> Marks(engine::GameObject& parent, float x0, float x1, float y0, float y1) {
  std::vector<Ref<Image>> marks;
  const float step = (x1 - x0) / kMarks;
  for (int i = 0; i < kMarks; ++i) {
    const float from = x0 + step * static_cast<float>(i);
    marks.push_back(Box(parent, "Mark " + std::to_string(i), from + step * 0.1f, from + step * 0.9f, y0, y1, kPipEmpty)
                        .refAs<Image>());
  }
  return marks;
}

// Lays out stat rows in two columns, left to right and then down. They start hidden, and the
// ItemStats component gets them in that same order. With rows at 0 the loop is skipped, so nothing
// is divided by zero.
Ref<ItemStats> Stats(engine::GameObject& parent, float x0, float x1, float y0, float y1, int rows, Ref<Text>* description) {
  engine::GameObject& o = Span(Child(parent, "Stats"), x0, x1, y0, y1);
  ItemStats& stats = o.AddComponent<ItemStats>();
  // A null pointer leaves itemDescription unassigned. BuildPopup passes null because it hands the
  // description text to the item's facts instead.
  if (description) stats.itemDescription = *description;
  for (int i = 0; i < rows; ++i) {
    const float x = static_cast<float>(i % 2) * 0.5f;
    // i / 2 is a whole-number line index and (rows + 1) / 2 the line count rounded up, so an odd
    // last row still gets its line. With 4 rows there are 2 lines: row 3 has x = 0.5, top = 1 - 1
    // * 0.5 = 0.5 and bottom = 0.
    const float top = 1 - static_cast<float>(i / 2) * (1.0f / static_cast<float>((rows + 1) / 2));
    const float bottom = top - 1.0f / static_cast<float>((rows + 1) / 2);
    engine::GameObject& row = Span(Child(o, "Stat " + std::to_string(i)), x, x + 0.5f, bottom, top);
    row.SetActive(false);
    StatDisplay& display = row.AddComponent<StatDisplay>();
    display.statName = Caption(row, "Name", 0.02f, 0.7f, 0, 1, 22).refAs<Text>();
    display.statValue = Caption(row, "Value", 0.7f, 0.98f, 0, 1, 24, "", kTitleColor).refAs<Text>();
    stats.statDisplays.push_back(display.refAs<StatDisplay>());
  }
  return stats.refAs<ItemStats>();
}

// Stacks the skill rows from the top down in equal heights, hidden at first as in Stats. With 2
// rows, row 1 has its top at 0.5 and its bottom at 0.
Ref<ItemSkills> Skills(engine::GameObject& parent, float x0, float x1, float y0, float y1, int rows) {
  engine::GameObject& o = Span(Child(parent, "Skills"), x0, x1, y0, y1);
  ItemSkills& skills = o.AddComponent<ItemSkills>();
  for (int i = 0; i < rows; ++i) {
    const float top = 1 - static_cast<float>(i) / static_cast<float>(rows);
    engine::GameObject& row = Span(Child(o, "Skill " + std::to_string(i)), 0, 1, top - 1.0f / static_cast<float>(rows), top);
    row.SetActive(false);
    SkillDisplay& display = row.AddComponent<SkillDisplay>();
    display._skillDescription = Caption(row, "Text", 0.02f, 0.98f, 0, 1, 22).refAs<Text>();
    skills.skillDisplays.push_back(display.refAs<SkillDisplay>());
  }
  return skills.refAs<ItemSkills>();
}

// Name, rarity, kind, picture, value with its label and icon, and marks, in one block.
void FactsBlock(engine::GameObject& block, ItemInfoPopup::Facts& facts, bool large) {
  // The block must already carry an Image, since the result is used without a check; both callers
  // pass an object made by Box. Description, stats and skills are not set here: BuildPopup adds
  // them, and the worn item gets a description alone.
  facts.contentBackground = block.GetComponent<Image>()->refAs<Image>();
  facts.rarityBorder = Box(block, "Border", 0, 1, 0.97f, 1, kTitleColor).refAs<Image>();
  facts.rarityBackground = Box(block, "Rarity Background", 0.02f, 0.3f, 0.08f, 0.9f, kPanelColor).refAs<Image>();
  // Picture, rarity marks and durability marks are children of the rarity background, so their
  // coordinates are fractions of it and they move with it. The picture starts at 0.2, above the
  // durability strip, which ends at 0.16.
  Image& preview = Box(facts.rarityBackground->gameObject(), "Preview", 0.08f, 0.92f, 0.2f, 0.92f, Color::white());
  preview.preserveAspect = true;
  facts.preview = preview.refAs<Image>();
  facts.rarityMarks = {Box(facts.rarityBackground->gameObject(), "Rarity Mark 0", 0, 1, 0, 0.05f, kTitleColor).refAs<Image>(),
                       Box(facts.rarityBackground->gameObject(), "Rarity Mark 1", 0, 1, 0.95f, 1, kTitleColor).refAs<Image>()};
  facts.durabilitySlots = Marks(facts.rarityBackground->gameObject(), 0.05f, 0.95f, 0.06f, 0.16f);
  const int big = large ? 40 : 30;
  facts.name = Caption(block, "Name", 0.33f, 0.98f, 0.78f, 0.95f, big, "", kTitleColor).refAs<Text>();
  facts.rarity = Caption(block, "Rarity", 0.33f, 0.98f, 0.66f, 0.78f, 24).refAs<Text>();
  facts.type = Caption(block, "Kind", 0.33f, 0.98f, 0.55f, 0.66f, 24, "", {0.7f, 0.72f, 0.78f, 1}).refAs<Text>();
  // Both icons take the same rectangle beside the single attack row, so there is room to show one
  // kind of damage at a time.
  facts.physicalIcon = Box(block, "Physical Icon", 0.33f, 0.37f, 0.4f, 0.52f, {0.85f, 0.6f, 0.3f, 1}).refAs<Image>();
  facts.chemicalIcon = Box(block, "Chemical Icon", 0.33f, 0.37f, 0.4f, 0.52f, {0.4f, 0.85f, 0.35f, 1}).refAs<Image>();
  facts.attackLabel = Caption(block, "Attack Label", 0.39f, 0.78f, 0.4f, 0.52f, 24).refAs<Text>();
  facts.attackValue = Caption(block, "Attack Value", 0.78f, 0.98f, 0.4f, 0.52f, 30).refAs<Text>();
  facts.defenseIcon = Box(block, "Defense Icon", 0.33f, 0.37f, 0.27f, 0.39f, {0.4f, 0.6f, 0.95f, 1}).refAs<Image>();
  facts.defenseLabel = Caption(block, "Defense Label", 0.39f, 0.78f, 0.27f, 0.39f, 24).refAs<Text>();
  facts.defenseValue = Caption(block, "Defense Value", 0.78f, 0.98f, 0.27f, 0.39f, 30).refAs<Text>();
}

// The tutorial's steps in the pop-up: its equip button for the first weapon, the first cloth
// and the first loot, and its move to storage, which the screen below reports; it steps aside
// for the screen's steps after an equip.
void ListenToTutorial(ItemInfoPopup& popup) {
  using S = FTUEStep;
  using P = ItemInfoPopup;
  using Listener = FTUEElementListener;
  // Both buttons are used without a check, so this must run after BuildPopup has stored them.
  engine::GameObject& equip = popup._btnEquip->gameObject();
  engine::GameObject& storage = popup._btnStorage->gameObject();
  // The hand goes inside the content sheet if there is one, otherwise straight on the pop-up's
  // object.
  engine::GameObject& holder = popup._content ? *popup._content : popup.gameObject();
  engine::GameObject& hand = TapHand(holder, "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  // These three steps share one reaction: the pop-up's other controls are put aside and the equip
  // button is the target.
  for (const S step : {S::EQUIP_WEAPON, S::EQUIP_CLOTH, S::SELECT_EQUIP_FROM_FIRST_LOOT}) {
    rows.push_back(Listener::Row(step, popup, &P::FTUEAllDisableExceptEquip, &equip));
  }
  rows.push_back(Listener::Row(S::SELECT_SEND_TO_STORAGE, popup, &P::FTUEAllDisableExceptStorage, &storage));
  // The details stay open after an equip; the steps that follow point at the screen below.
  for (const S step : {S::SELECT_FIRST_CLOTH_AT_INVENTORY, S::CLOSE_INVENTORY, S::FIRST_INTERACTION_CAROUSEL}) {
    // No target object is given here, since the pop-up closes on these steps and has nothing left
    // to point at.
    rows.push_back(Listener::Row(step, popup, &P::ClosePopup));
  }
  // FTUEResetState is the counterpart of the two disabling methods above: it is handed over with
  // the hand so that the pop-up can be put back to its normal state. The rows are moved into the
  // listener, so the local vector must not be used after this.
  Listener& listener =
      Listener::Add(popup.gameObject(), std::move(rows), Listener::DisableHidingHand(popup, &P::FTUEResetState, &hand),
                    &hand);
  listener._canDebug = false;
  popup._ftueListener = listener.refAs<Listener>();
}

// Creates the whole pop-up and stores its parts in the component's fields. The root stays inactive
// until the end, so the component first becomes active with its fields assigned. New parts belong
// between the two SetActive calls on the root.
void BuildPopup(engine::Engine& engine, InventoryManager& inventory) {
  // Over the squad's cards, which the inventory shows along its foot: under them the
  // pop-up's buttons would take no tap.
  engine::GameObject& root = Overlay(engine, "Item Info Popup", 650);
  root.SetActive(false);
  ItemInfoPopup& popup = root.AddComponent<ItemInfoPopup>();
  const Ref<ItemInfoPopup> self = popup.refAs<ItemInfoPopup>();
  // Relies on Overlay having put a Canvas on the root; the pointer is not checked.
  popup._canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  // The shade takes the taps meant for the inventory below.
  Box(root, "Shade", 0, 1, 0, 1, kShade, true);
  engine::GameObject& content = Box(root, "Content", 0.03f, 0.97f, 0.07f, 0.93f, kSheetColor, true).gameObject();
  popup._content = content.ref();

  engine::GameObject& head = Box(content, "Item", 0.02f, 0.98f, 0.74f, 0.98f, kPanelColor).gameObject();
  FactsBlock(head, popup._item, true);
  Caption(head, "Level Title", 0.33f, 0.6f, 0.08f, 0.24f, 24, "REQUIRED LVL", {0.7f, 0.72f, 0.78f, 1});
  // The two backgrounds share one rectangle and the level number is created after them, in the
  // same place, so that one number serves both the allowed and the not allowed look.
  popup._requirementAllowedBackground = Box(head, "Level Allowed", 0.6f, 0.72f, 0.08f, 0.24f, kGoodColor).refAs<Image>();
  popup._requirementNotAllowedBackground =
      Box(head, "Level Not Allowed", 0.6f, 0.72f, 0.08f, 0.24f, kAlertColor).gameObject().ref();
  popup._txtRequiredLevel = Caption(head, "Required Level", 0.6f, 0.72f, 0.08f, 0.24f, 28).refAs<Text>();
  // The pop-up's field wants an Image, while the visible sign is the caption's word. An Image is
  // therefore added to the caption's object and made fully transparent below, so it does not cover
  // the word with a solid block.
  popup._imgUpArrow = Caption(head, "Up", 0.73f, 0.85f, 0.08f, 0.24f, 28, "UP", kGoodColor).gameObject().AddComponent<Image>().refAs<Image>();
  popup._imgUpArrow->color = {0, 0, 0, 0};
  popup._imgDownArrow =
      Caption(head, "Down", 0.85f, 0.98f, 0.08f, 0.24f, 28, "DOWN", kAlertColor).gameObject().AddComponent<Image>().refAs<Image>();
  popup._imgDownArrow->color = {0, 0, 0, 0};

  Ref<Text> description = Caption(content, "Description", 0.03f, 0.97f, 0.66f, 0.735f, 24).refAs<Text>();
  popup._item.description = description;
  // Four stats make two lines of two. The null means the description stays with _item.description,
  // set just above.
  popup._item.stats = Stats(content, 0.03f, 0.97f, 0.57f, 0.655f, 4, nullptr);
  popup._item.skills = Skills(content, 0.03f, 0.97f, 0.51f, 0.565f, 2);

  popup._txtRequirement = Caption(content, "Requirement", 0.03f, 0.97f, 0.465f, 0.505f, 26, "", kAlertColor).refAs<Text>();
  // The notice for a downed unit and the storage tab's text occupy the same line of the sheet, so
  // showing both at once would print one over the other.
  popup._txtDeadUnit = Caption(content, "Dead Unit", 0.03f, 0.97f, 0.425f, 0.465f, 26, "THIS UNIT IS DOWN", kAlertColor).refAs<Text>();
  popup._txtStorageTab = Caption(content, "Storage Tab", 0.03f, 0.97f, 0.425f, 0.465f, 24).refAs<Text>();
  engine::GameObject& gym = Box(content, "Gym Hint", 0.03f, 0.97f, 0.37f, 0.42f, {0.35f, 0.22f, 0.12f, 1}).gameObject();
  Caption(gym, "Text", 0.02f, 0.6f, 0, 1, 24, "Train in the gym to level up", kTitleColor);
  Pressable(gym, "Gym", "GO TO GYM", 0.62f, 0.98f, 0.1f, 0.9f, self, &ItemInfoPopup::GymIndications);
  // The reference is to the whole strip, so hiding it takes the text and the gym button away
  // together.
  popup._gymWarning = gym.ref();

  engine::GameObject& worn = Box(content, "Equipped", 0.02f, 0.98f, 0.21f, 0.36f, kPanelColor).gameObject();
  // The title reaches past the top of its block on purpose of space: the block is 0.15 of the
  // sheet high, so 1.06 ends at 0.21 + 1.06 * 0.15 = 0.369, just under the gym strip that starts
  // at 0.37. Raising it further would run into that strip.
  Caption(worn, "Title", 0.33f, 0.98f, 0.9f, 1.06f, 20, "NOW EQUIPPED", {0.7f, 0.72f, 0.78f, 1});
  FactsBlock(worn, popup._equipped, false);
  popup._equipped.description = Caption(worn, "Description", 0.33f, 0.98f, 0.02f, 0.26f, 20).refAs<Text>();
  // The outer block is kept as one object, so the comparison with the worn item can be shown or
  // hidden as a whole.
  popup._itemEquippedInfo = worn.ref();

  // The repair block: progress, its two speed-ups and the claim.
  engine::GameObject& repairObject = Box(content, "Repair Status", 0.02f, 0.98f, 0.14f, 0.2f, kPanelColor).gameObject();
  RepairStatus& repair = BuildRepairStatusBlock(repairObject, 22);
  // The idle sentence fills the same area as the repair progress. Adding it to hideDuringRepairs
  // lets the repair block take it away while a repair is shown.
  repair.hideDuringRepairs.push_back(Caption(repairObject, "Idle", 0.02f, 0.98f, 0, 1, 22,
                                             "Worn items are repaired in the repair workshop", {0.7f, 0.72f, 0.78f, 1})
                                         .gameObject()
                                         .ref());
  // The pop-up holds the block through the ItemRepairBlock type, not as the RepairStatus built
  // here.
  popup._repairStatus = repair.refAs<ItemRepairBlock>();

  // The buttons.
  Button& equip = Pressable(content, "Equip", "EQUIP", 0.02f, 0.33f, 0.02f, 0.1f, self, &ItemInfoPopup::Equip);
  popup._btnEquip = equip.refAs<Button>();
  // Equals the colour Pressable gives the button by default, so the enabled state looks the same
  // before and after the pop-up has recoloured it. Change the two together.
  popup._equipEnabledColor = kButtonColor;
  popup._equipDisabledColor = {0.32f, 0.33f, 0.36f, 1};
  popup._equipAlert = Box(equip.gameObject(), "Alert", 0.86f, 0.98f, 0.6f, 0.95f, kAlertColor).gameObject().ref();
  // Takes exactly the place of the equip button, so the pop-up has to show one or the other.
  popup._btnUnequip = Pressable(content, "Unequip", "UNEQUIP", 0.02f, 0.33f, 0.02f, 0.1f, self, &ItemInfoPopup::Unequip).refAs<Button>();
  // The label is chosen when the pop-up is built, so the crafting data must be loaded by then;
  // this function does not look at it again.
  Button& drop = Pressable(content, "Drop", TitleData::craftingData.IsFeatureAvailable() ? "DISASSEMBLE" : "DROP", 0.35f,
                           0.6f, 0.02f, 0.1f, self, &ItemInfoPopup::Drop, {0.55f, 0.25f, 0.22f, 1});
  popup._btnDrop = drop.refAs<Button>();
  popup._imgDrop = Box(drop.gameObject(), "Icon", 0.02f, 0.16f, 0.2f, 0.8f, Color::white()).refAs<Image>();
  // Both pictures are handed over, and neither is assigned to the icon here; that choice is left
  // to the pop-up.
  popup._trashSprite = Sprite("trash");
  popup._disassembleSprite = Sprite("disassemble");
  Button& repairButton = Pressable(content, "Repair", "REPAIR", 0.62f, 0.98f, 0.02f, 0.1f, self, &ItemInfoPopup::Repair);
  popup._btnRepair = repairButton.refAs<Button>();
  // The tooltip component sits on the repair button's own object, so it follows the button when
  // that is hidden or moved.
  ButtonTooltip& tooltip = repairButton.gameObject().AddComponent<ButtonTooltip>();
  popup._repairTooltip = tooltip.refAs<ButtonTooltip>();
  // The two moves change what the inventory holds, so their taps are bound to the screen and not
  // to the pop-up.
  const Ref<InventoryManager> screen = inventory.refAs<InventoryManager>();
  // Only one of the two moves is offered at a time, in one place.
  popup._btnStorage = Pressable(content, "To Storage", "TO STORAGE", 0.02f, 0.98f, 0.095f, 0.135f, screen,
                                &InventoryManager::SendToStorage)
                          .refAs<Button>();
  popup._btnBackpack = Pressable(content, "To Backpack", "TO BACKPACK", 0.02f, 0.98f, 0.095f, 0.135f, screen,
                                 &InventoryManager::SendToBackpack)
                           .refAs<Button>();
  // Both moves start hidden because they share one rectangle; until one is chosen, neither can be
  // tapped.
  popup._btnStorage->gameObject().SetActive(false);
  popup._btnBackpack->gameObject().SetActive(false);
  // The screen's move buttons stand on its details.
  inventory._btnToStorage = popup._btnStorage->gameObject().ref();
  inventory._btnToBackpack = popup._btnBackpack->gameObject().ref();
  // A child of the root, not of the sheet: it stands in the strip above the sheet, which ends at
  // 0.93 of the height.
  popup._btnClose = Pressable(root, "Close", "CLOSE", 0.72f, 0.97f, 0.935f, 0.975f, self, &ItemInfoPopup::Close).refAs<Button>();
  // Placed after the buttons and the sheet exist, which the listener points at, and before the
  // root is activated.
  ListenToTutorial(popup);
  root.SetActive(true);
  // Told last, so the inventory screen receives a pop-up that is complete and active. It gets a
  // plain pointer; the component belongs to the root object.
  inventory.SetItemInfoPopup(&popup);
}

// The unit's weapon and outfit places take taps: their item's details, or the warnings.
void SlotTaps(InventoryManager& inventory) {
  const Ref<InventoryManager> screen = inventory.refAs<InventoryManager>();
  // The tap area is the icon's parent, the whole slot, so an empty slot without a visible icon can
  // still be tapped. A slot with no icon reference or no parent is skipped and stays without a
  // tap.
  const auto tappable = [&](const InventoryManager::SlotParts& slot, void (InventoryManager::*op)()) {
    if (!slot.icon || !slot.icon->gameObject().parent()) return;
    engine::GameObject& place = *slot.icon->gameObject().parent();
    // Without this the slot's background would let taps through to whatever lies behind it.
    if (Image* back = place.GetComponent<Image>()) back->raycastTarget = true;
    Button& button = place.AddComponent<Button>();
    OnClick(button, screen, op);
  };
  tappable(inventory._weaponSlot, &InventoryManager::ShowItemInfoForUnequipWeapon);
  tappable(inventory._clothSlot, &InventoryManager::ShowItemInfoForUnequipCloth);
}

// The pop-up's and the repair block's needs that sit above the items.
void ConnectSeams() {
  // These hooks are static members, shared by all instances and set before the pop-up is built.
  // They let the pop-up and the inventory call the market, the workshops and the shelter without
  // naming them in their own code.
  ItemInfoPopup::animateOpen = &PopupAnimator::OpenAnimated;
  ItemInfoPopup::showRewardedAd = &RewardedAdsManager::Show;
  // The shelter is looked up on each call, not captured, so one created after this point is still
  // found. With no shelter or no such room the result is null, which callers must expect. The
  // pointer returned does not pass ownership.
  PopupRepairWorkshop::findWorkshopRoom = []() -> const ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    const ZizerizModule* room = shelter ? shelter->GetZizerizModuleBySettingsUID(kRepairWorkshopKind) : nullptr;
    return room ? room->Data().get() : nullptr;
  };
  ItemInfoPopup::repairWorkshopRoom = &PopupRepairWorkshop::WorkshopModuleData;
  ItemInfoPopup::repairSlotIdOf = &PopupRepairWorkshop::GetRepairSlotIdFromItemInstance;
  ItemInfoPopup::itemRepairCosts = &PopupRepairWorkshop::GetItemRepairCosts;
  ItemInfoPopup::speedUpCost = &PopupRepairWorkshop::GetSpeedUpCost;
  ItemInfoPopup::remainingRepairTime = &PopupRepairWorkshop::RemainingRepairTime;
  // Same lookup as above, but for a kind the caller names, and the data returned can be modified.
  ItemInfoPopup::findRoomByKind = [](const std::string& kind) -> ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    const ZizerizModule* room = shelter ? shelter->GetZizerizModuleBySettingsUID(kind) : nullptr;
    return room ? room->Data().get() : nullptr;
  };
  InventoryManager::needHelpFirstEquipment = &GameUtils::NeedHelpFirstEquipmentAfterFTUE;
  InventoryManager::stopHelpFirstEquipment = &GameUtils::StopHelpForEquipmentAfterFTUE;
}

}  // namespace

// Needs the inventory screen to exist already, with its slots laid out. If there is none it
// returns before anything is done, so the static hooks stay unset too. Call it once per screen,
// because a further run would add another pop-up and another Button on each slot.
void BuildItemInfoScreens(engine::Engine& engine) {
  InventoryManager* inventory = engine.FindObjectOfType<InventoryManager>();
  if (!inventory) return;
  ConnectSeams();
  BuildPopup(engine, *inventory);
  SlotTaps(*inventory);
}

}  // namespace burrow
