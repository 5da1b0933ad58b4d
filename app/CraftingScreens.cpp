/*
 * Builds the crafting screen as a tree of objects in code and hands the parts to one CraftingUI
 * component. BuildCraftingScreens creates the root inactive, lets each section builder add its
 * objects under the same content panel and store references in the same CraftingUI, and activates
 * the root last, so the components wake with their references filled in. Places are given as
 * fractions of the parent, with 0 at the bottom and 1 at the top. Several sections share the same
 * area of the screen, and some of these start hidden.
 */
#include "app/CraftingScreens.h"

#include <array>
#include <string>

#include "core/AssetKeys.h"
#include "core/PopupLayout.h"
#include "core/ProgressBarController.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/CraftingUI.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using engine::ui::Toggle;
using Rarity = ItemData::ItemRarity;

constexpr int kScreenOrder = 670;  // over the room panel and the lab, under the market
constexpr Color kSheetColor{0.11f, 0.13f, 0.17f, 1};
constexpr Color kBandColor{0.16f, 0.19f, 0.24f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kSoftColor{0.75f, 0.78f, 0.85f, 1};
constexpr Color kGreyColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kGoColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kGoldColor{0.75f, 0.58f, 0.15f, 1};
constexpr Color kAdColor{0.3f, 0.42f, 0.7f, 1};
constexpr Color kBarColor{0.08f, 0.08f, 0.1f, 1};
constexpr Color kFillColor{0.35f, 0.7f, 0.4f, 1};
constexpr Color kTabColor{0.22f, 0.25f, 0.3f, 1};
constexpr Color kTabOnColor{0.45f, 0.36f, 0.12f, 1};
constexpr Color kDarkText{0.08f, 0.08f, 0.1f, 1};
// Rarity colours where the asset manager has none: common to legendary.
constexpr std::array<Color, 5> kRarityColors{{{0.6f, 0.6f, 0.6f, 1},
                                              {0.35f, 0.65f, 0.35f, 1},
                                              {0.3f, 0.5f, 0.85f, 1},
                                              {0.6f, 0.35f, 0.8f, 1},
                                              {0.9f, 0.6f, 0.15f, 1}}};

// The enum value is moved down by one to get the index: value 1 takes the first colour and value 5
// the last. Value 0 gives index -1, and that or anything above 5 falls back to grey instead of
// reading outside the array.
Color RarityColor(Rarity rarity) {
  const int i = static_cast<int>(rarity) - 1;
  return i >= 0 && i < 5 ? kRarityColors[static_cast<size_t>(i)] : kGreyColor;
}

// The image ignores taps by default, so decorations do not swallow those meant for a button. A
// panel that has to block what is below it must turn raycastTarget on again, as the content,
// claimed and info panels do. Callers can fetch the image without a null check because it is added
// here.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, Vector2 min, Vector2 max, Color color) {
  engine::GameObject& o = Child(parent, name);
  Place(o, min, max);
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return o;
}

// Has no image of its own; it gives its children a shared rectangle and lets them be shown or
// hidden with a single SetActive.
engine::GameObject& Group(engine::GameObject& parent, const std::string& name, Vector2 min, Vector2 max) {
  engine::GameObject& o = Child(parent, name);
  Place(o, min, max);
  return o;
}

// A button with a caption over a value: "Speed up" over its price.
Text& TwoLineButton(Button& button, const std::string& caption, int size) {
  // The search runs before the value label is added, so it meets the caption that came with the
  // button. That caption moves from its old place to the upper half, leaving the lower half free.
  if (auto* label = button.gameObject().GetComponentInChildren<Text>()) {
    label->text = caption;
    label->fontSize = size;
    Place(label->gameObject(), {0, 0.5f}, {1, 0.98f});
  }
  // The returned label is the empty lower line, two points smaller than the caption: size 28 gives
  // 26. The caller keeps it to write the price or the charges into.
  return LabelAt(button.gameObject(), "Value", "", {0, 0.04f}, {1, 0.5f}, size - 2);
}

// The tab's and the toggle's selected look, where there is no animation: a brighter face.
class TabLook : public engine::Component {
 public:
  // The builders set either tab or toggle, not both. If both were set, tab would win and the
  // toggle would be ignored; with neither, the look stays unselected.
  engine::Ref<CraftTypeTabController> tab;
  engine::Ref<Toggle> toggle;
  engine::Ref<Image> face;
  // Optional: the rarity toggles have a mark, the craft type tabs do not and show their state by
  // the face colour alone.
  engine::Ref<engine::GameObject> mark;
  // These defaults suit the craft type tabs. The rarity toggles overwrite both colours.
  Color off = kTabColor;
  Color on = kTabOnColor;

 protected:
  // Reads the state anew on every update instead of listening for changes, so the look stays right
  // whichever code moved the selection. A colour written to the face from elsewhere is overwritten
  // here.
  void Update() override {
    const bool selected = tab ? tab->IsSelected() : (toggle && toggle->isOn());
    if (face) face->color = selected ? on : off;
    if (mark) mark->SetActive(selected);
  }
};

// A tab stands for one weapon kind or one outfit kind; the caller passes NONE for the other. The
// strip is cut along its width by from and to, and the tab takes the full height.
CraftTypeTabController& Tab(engine::GameObject& parent, const std::string& name, float from, float to,
                            crafting::WeaponCraftingType weapon, ItemData::ClothType outfit) {
  engine::GameObject& o = Child(parent, name);
  Place(o, {from, 0}, {to, 1});
  o.SetActive(false);  // wakes with its parts in place
  Image& face = o.AddComponent<Image>();
  face.color = kTabColor;
  Button& button = o.AddComponent<Button>();
  // The parameter is declared under the controller's own constant, so the name the controller uses
  // exists on this animator. The visible change of colour comes from TabLook.
  o.AddComponent<engine::Animator>().AddBool(CraftTypeTabController::kSelectedParameter);
  auto& tab = o.AddComponent<CraftTypeTabController>();
  tab.weaponCraftType = weapon;
  tab.outfitCraftType = outfit;
  tab._button = button.refAs<Button>();
  tab._animator = o.GetComponent<engine::Animator>()->refAs<engine::Animator>();
  // The caption is left empty here, and the controller gets the reference through which it can be
  // written.
  tab._typeText = LabelAt(o, "Label", "", {0, 0}, {1, 1}, 24).refAs<Text>();
  auto& look = o.AddComponent<TabLook>();
  look.tab = tab.refAs<CraftTypeTabController>();
  look.face = face.refAs<Image>();
  o.SetActive(true);
  return tab;
}

engine::Ref<Toggle> RarityToggle(engine::GameObject& parent, Rarity rarity, float from, float to,
                                 engine::ui::ToggleGroup& group) {
  const std::string name = assetkeys::MemberName(rarity);
  engine::GameObject& o = Child(parent, name);
  Place(o, {from, 0}, {to, 1});
  Image& face = o.AddComponent<Image>();
  face.color = RarityColor(rarity);
  Toggle& toggle = o.AddComponent<Toggle>();
  // The four toggles are given the same group, so they act as one choice rather than as separate
  // switches.
  toggle.group = group.refAs<engine::ui::ToggleGroup>();
  LabelAt(o, "Label", name, {0, 0.1f}, {1, 1}, 20, kDarkText);
  // A bar under the selected one.
  engine::GameObject& mark = Panel(o, "Selected", {0.08f, 0.02f}, {0.92f, 0.14f}, {1, 1, 1, 1});
  auto& look = o.AddComponent<TabLook>();
  look.toggle = toggle.refAs<Toggle>();
  look.face = face.refAs<Image>();
  // Off and on are the same colour on purpose: the face has to keep showing its rarity, so the
  // selection is told by the white mark alone.
  look.off = RarityColor(rarity);
  look.on = RarityColor(rarity);
  look.mark = mark.ref();
  return toggle.refAs<Toggle>();
}

// A caption over a value, in a band of the recipe.
engine::Ref<Text> Figure(engine::GameObject& parent, const std::string& name, const std::string& caption, float from,
                         float to) {
  // The band uses the full height of its parent; from and to are its left and right edges.
  engine::GameObject& band = Panel(parent, name, {from, 0}, {to, 1}, kBandColor);
  LabelAt(band, "Caption", caption, {0, 0.55f}, {1, 0.95f}, 20, kSoftColor);
  // Only the value is returned, since the caption above it stays as written.
  return LabelAt(band, "Value", "", {0, 0.05f}, {1, 0.55f}, 30).refAs<Text>();
}

// Builds one line of the recipe list and fills the row component's references; the texts start
// empty.
CraftCostDisplayController& CostRow(engine::GameObject& list, int index) {
  engine::GameObject& o = Child(list, "Cost Row " + std::to_string(index));
  // Each row takes a fifth of the list, counted from the top, with a gap of 0.01 below it. Index 2
  // gives a top of 0.6 and a span from 0.41 to 0.6; index 4 ends at 0.01. An index of 5 would fall
  // below the list.
  const float top = 1 - 0.2f * static_cast<float>(index);
  Place(o, {0, top - 0.19f}, {1, top});
  auto& row = o.AddComponent<CraftCostDisplayController>();
  row.rarityBackgroundImage = Panel(o, "Rarity", {0, 0}, {0.36f, 1}, kGreyColor).GetComponent<Image>()->refAs<Image>();
  // The text is placed inside the coloured field, so the image reference has to be assigned on the
  // line before this one reads it.
  row.rarityText = LabelAt(row.rarityBackgroundImage->gameObject(), "Text", "", {0, 0}, {1, 1}, 20, kDarkText).refAs<Text>();
  engine::GameObject& rest = Panel(o, "Costs", {0.37f, 0}, {1, 1}, kBandColor);
  row.blueprintCostImage = Panel(rest, "Blueprint", {0.02f, 0.2f}, {0.12f, 0.8f}, kSoftColor).GetComponent<Image>()->refAs<Image>();
  row.blueprintCostText = LabelAt(rest, "Blueprints", "", {0.13f, 0}, {0.33f, 1}, 22).refAs<Text>();
  LabelAt(rest, "GP", "GP", {0.34f, 0}, {0.44f, 1}, 18, kSoftColor);
  row.gunpowdercostText = LabelAt(rest, "Gunpowder", "", {0.44f, 0}, {0.64f, 1}, 22).refAs<Text>();
  row.timeCostText = LabelAt(rest, "Time", "", {0.65f, 0}, {0.99f, 1}, 22).refAs<Text>();
  return row;
}

void BuildCounters(engine::GameObject& content, CraftingUI& ui) {
  engine::GameObject& row = Group(content, "Currencies", {0.02f, 0.855f}, {0.98f, 0.925f});
  row.SetActive(false);  // wakes once its texts are set
  auto& counters = row.AddComponent<CraftingBlueprintCurrencyDisplay>();
  engine::GameObject& start = Group(row, "Blueprints", {0, 0}, {0.66f, 1});
  counters.startCraftingCurrencyDisplay = start.ref();
  // Pointers to the component's own fields, so one loop can fill all five pairs. The order
  // matters: slot i is coloured and named after entry i of CraftingUI::blueprintRarities, and a
  // changed order in either place would put counts under the wrong rarity.
  const std::array<std::pair<engine::Ref<Image>*, engine::Ref<Text>*>, 5> slots{{
      {&counters.commonBlueprintImage, &counters.commonBlueprintText},
      {&counters.uncommonBlueprintImage, &counters.uncommonBlueprintText},
      {&counters.rareBlueprintImage, &counters.rareBlueprintText},
      {&counters.epicBlueprintImage, &counters.epicBlueprintText},
      {&counters.legendaryBlueprintImage, &counters.legendaryBlueprintText},
  }};
  for (size_t i = 0; i < slots.size(); ++i) {
    const Rarity rarity = CraftingUI::blueprintRarities[i];
    // Cells are a fifth of the row wide with a margin of 0.01 on both sides: i = 3 starts at 0.6
    // and spans 0.61 to 0.79.
    const float from = 0.2f * static_cast<float>(i);
    engine::GameObject& cell = Panel(start, assetkeys::MemberName(rarity), {from + 0.01f, 0}, {from + 0.19f, 1},
                                     RarityColor(rarity));
    // The name is cut to its first three characters to fit the narrow cell; a shorter name would
    // be taken whole.
    LabelAt(cell, "Kind", assetkeys::MemberName(rarity).substr(0, 3), {0.06f, 0.6f}, {1, 1}, 14, kDarkText);
    *slots[i].second = LabelAt(cell, "Count", "", {0.06f, 0.02f}, {0.6f, 0.58f}, 22, kDarkText).refAs<Text>();
    *slots[i].first =
        Panel(cell, "Icon", {0.6f, 0.1f}, {0.96f, 0.6f}, {1, 1, 1, 0.9f}).GetComponent<Image>()->refAs<Image>();
  }
  // Lies on the same rectangle as the blueprint counters and starts hidden. The display component
  // holds references to both, so it can swap one for the other, while gunpowder and gold sit
  // outside the swap.
  engine::GameObject& running = Group(row, "In Progress", {0, 0}, {0.66f, 1});
  LabelAt(running, "Words", "CRAFTING...", {0, 0}, {1, 1}, 26, kSoftColor);
  counters.inProgressCraftingCurrencyDisplay = running.ref();
  running.SetActive(false);
  engine::GameObject& gunpowder = Panel(row, "Gunpowder", {0.67f, 0}, {0.83f, 1}, kBandColor);
  LabelAt(gunpowder, "Kind", "GUNPOWDER", {0, 0.55f}, {1, 1}, 14, kSoftColor);
  counters.gunpowderText = LabelAt(gunpowder, "Count", "", {0, 0}, {1, 0.6f}, 22).refAs<Text>();
  engine::GameObject& hc = Panel(row, "HC", {0.84f, 0}, {1, 1}, kBandColor);
  LabelAt(hc, "Kind", "GOLD", {0, 0.55f}, {1, 1}, 14, kTitleColor);
  counters.hcText = LabelAt(hc, "Count", "", {0, 0}, {1, 0.6f}, 22).refAs<Text>();
  ui.currencyDisplay = counters.refAs<CraftingBlueprintCurrencyDisplay>();
  row.SetActive(true);
}

void BuildTabs(engine::GameObject& content, CraftingUI& ui) {
  engine::GameObject& area = Group(content, "Sub-types", {0.04f, 0.775f}, {0.96f, 0.84f});
  ui.subtypeArea = area.ref();
  using W = crafting::WeaponCraftingType;
  using C = ItemData::ClothType;
  // Both tab strips fill the whole area, so they would overlap if shown together. The weapon strip
  // starts visible and the outfit strip hidden.
  engine::GameObject& weapons = Group(area, "Weapon Tabs", {0, 0}, {1, 1});
  engine::GameObject& outfits = Group(area, "Outfit Tabs", {0, 0}, {1, 1});
  // Weapon and outfit kinds are paired by index, which keeps weaponTabButtons and armorTabButtons
  // in the same order: the same position in both lists means the matching kind.
  const std::array<std::pair<W, C>, 3> kinds{{{W::MELEE, C::MELEE}, {W::RANGED, C::RANGED}, {W::CHEMICAL, C::CHEMICAL}}};
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Three equal columns: i = 1 starts at 0.333 and its tab spans about 0.343 to 0.656, which
    // leaves a narrow gap to its neighbours.
    const float from = static_cast<float>(i) / 3;
    const std::string name = assetkeys::MemberName(kinds[i].first);
    ui.weaponTabButtons.push_back(
        Tab(weapons, "Weapons " + name, from + 0.01f, from + 0.323f, kinds[i].first, C::NONE).refAs<CraftTypeTabController>());
    ui.armorTabButtons.push_back(
        Tab(outfits, "Outfits " + name, from + 0.01f, from + 0.323f, W::NONE, kinds[i].second).refAs<CraftTypeTabController>());
  }
  ui.weaponTabGroup = weapons.ref();
  ui.armorTabGroup = outfits.ref();
  outfits.SetActive(false);
}

void BuildRecipe(engine::GameObject& content, CraftingUI& ui) {
  // What the selection crafts: its rarity and level window.
  engine::GameObject& selected = Panel(content, "Selected Rarity", {0.04f, 0.665f}, {0.96f, 0.76f}, kGreyColor);
  // The grey given above is just a starting colour; the reference lets CraftingUI recolour the
  // band.
  ui.selectedRarityBackground = selected.GetComponent<Image>()->refAs<Image>();
  ui.subtypeIcon = Panel(selected, "Sub-type Icon", {0.02f, 0.1f}, {0.16f, 0.9f}, {1, 1, 1, 0.9f}).GetComponent<Image>()->refAs<Image>();
  ui.selectedRarityText = LabelAt(selected, "Rarity", "", {0.18f, 0.45f}, {0.98f, 0.98f}, 32, kDarkText).refAs<Text>();
  LabelAt(selected, "Level Caption", "LEVEL", {0.18f, 0.04f}, {0.5f, 0.48f}, 22, kDarkText);
  ui.itemLevelTitleText = LabelAt(selected, "Levels", "", {0.5f, 0.04f}, {0.98f, 0.48f}, 26, kDarkText).refAs<Text>();

  // The four result rarities; there is none for common.
  engine::GameObject& rarities = Group(content, "Rarities", {0.04f, 0.575f}, {0.96f, 0.65f});
  ui.rarityPanel = rarities.ref();
  auto& group = rarities.AddComponent<engine::ui::ToggleGroup>();
  // Each toggle gets a quarter of the row less 0.005 on either side, so neighbours are 0.01 apart.
  ui.uncommonToggle = RarityToggle(rarities, Rarity::UNCOMMON, 0.005f, 0.245f, group);
  ui.rareToggle = RarityToggle(rarities, Rarity::RARE, 0.255f, 0.495f, group);
  ui.epicToggle = RarityToggle(rarities, Rarity::EPIC, 0.505f, 0.745f, group);
  ui.legendaryToggle = RarityToggle(rarities, Rarity::LEGENDARY, 0.755f, 0.995f, group);

  // Its costs and the start.
  engine::GameObject& start = Group(content, "Start", {0.04f, 0.3f}, {0.96f, 0.56f});
  // Costs and craft button share this parent, so they can be hidden together when the start is not
  // on offer.
  ui.startPanel = start.ref();
  engine::GameObject& figures = Group(start, "Figures", {0, 0.5f}, {1, 1});
  ui.timeText = Figure(figures, "Time", "TIME", 0, 0.32f);
  ui.gunpowderCostText = Figure(figures, "Gunpowder", "GUNPOWDER", 0.34f, 0.66f);
  // Put together by hand instead of with Figure, because CraftingUI needs references to the
  // background and to an icon beside the number.
  engine::GameObject& blueprints = Panel(figures, "Blueprints", {0.68f, 0}, {1, 1}, kGreyColor);
  ui.blueprintBackground = blueprints.GetComponent<Image>()->refAs<Image>();
  LabelAt(blueprints, "Caption", "BLUEPRINTS", {0, 0.55f}, {1, 0.95f}, 20, kDarkText);
  ui.blueprintCostImage =
      Panel(blueprints, "Blueprint", {0.08f, 0.08f}, {0.34f, 0.52f}, {1, 1, 1, 0.85f}).GetComponent<Image>()->refAs<Image>();
  ui.blueprintCostText = LabelAt(blueprints, "Value", "", {0.36f, 0.05f}, {0.98f, 0.55f}, 30, kDarkText).refAs<Text>();
  Button& craft = ButtonAt(start, "Craft", "CRAFT", {0.2f, 0.02f}, {0.8f, 0.4f}, kGoColor, 36);
  ui.craftButton = craft.refAs<Button>();
}

void BuildProgress(engine::GameObject& content, CraftingUI& ui) {
  // Covers the height from 0.3 to 0.65, which is the room of both the rarity toggles and the start
  // panel. It starts hidden because it would otherwise lie across them.
  engine::GameObject& progress = Group(content, "Progress", {0.04f, 0.3f}, {0.96f, 0.65f});
  ui.progressPanel = progress.ref();
  progress.SetActive(false);
  engine::GameObject& speedup = Group(progress, "Speed-up", {0, 0}, {1, 1});
  ui.speedupPanel = speedup.ref();
  engine::GameObject& bar = Panel(speedup, "Bar", {0.02f, 0.72f}, {0.98f, 0.9f}, kBarColor);
  auto& barController = bar.AddComponent<ProgressBarController>();
  // Panel has just added the image, so the pointer can be dereferenced without a check.
  Image& fill = *Panel(bar, "Fill", {0, 0}, {1, 1}, kFillColor).GetComponent<Image>();
  // The fill's rectangle spans the whole bar; the Filled type is what lets a part of it be drawn,
  // so progress does not need a change of size.
  fill.type = Image::Type::Filled;
  barController.progressBarFillImage = fill.refAs<Image>();
  barController.progressBarText = LabelAt(bar, "Time", "", {0, 0}, {1, 1}, 30).refAs<Text>();
  ui.progressBar = barController.refAs<ProgressBarController>();
  Button& gold = ButtonAt(speedup, "SpeedUp", "Speed up", {0.02f, 0.3f}, {0.48f, 0.62f}, kGoldColor, 28);
  // ButtonAt made the caption; this call shifts it up and yields the price line that CraftingUI
  // writes to.
  ui.hcPriceText = TwoLineButton(gold, "Speed up", 28).refAs<Text>();
  ui.hcButton = gold.refAs<Button>();
  Button& ad = ButtonAt(speedup, "WatchAd", "Watch Ad", {0.52f, 0.3f}, {0.98f, 0.62f}, kAdColor, 28);
  ui.adChargesText = TwoLineButton(ad, "Watch Ad", 28).refAs<Text>();
  ui.adButton = ad.refAs<Button>();
  // Put over the bar when the craft is done.
  engine::GameObject& claim = Group(progress, "Claim Panel", {0, 0}, {1, 1});
  ui.claimPanel = claim.ref();
  LabelAt(claim, "Ready", "READY!", {0, 0.7f}, {1, 0.92f}, 40, kFillColor);
  ui.claimButton = ButtonAt(claim, "Claim", "Claim", {0.2f, 0.3f}, {0.8f, 0.62f}, kGoColor, 36).refAs<Button>();
  // Within the progress panel the speed-up view is therefore the one showing at first. Claim and
  // speed-up fill the same rectangle and CraftingUI holds both.
  claim.SetActive(false);
}

void BuildClaimed(engine::GameObject& content, CraftingUI& ui) {
  engine::GameObject& panel = Panel(content, "Claimed Item", {0, 0.12f}, {1, 0.85f}, kSheetColor);
  panel.GetComponent<Image>()->raycastTarget = true;  // the views below take no taps
  ui.claimedItemPanel = panel.ref();
  LabelAt(panel, "Title", "NEW ITEM!", {0.04f, 0.86f}, {0.96f, 0.98f}, 40, kTitleColor);
  // The background is nested in the outline with a margin of 0.03 on each side, and that uncovered
  // rim is what appears as the frame. Both images are handed over so each can take its own colour.
  engine::GameObject& outline = Panel(panel, "Outline", {0.22f, 0.3f}, {0.78f, 0.84f}, kSoftColor);
  ui.claimedOutline = outline.GetComponent<Image>()->refAs<Image>();
  engine::GameObject& back = Panel(outline, "Background", {0.03f, 0.03f}, {0.97f, 0.97f}, kGreyColor);
  ui.claimedBackground = back.GetComponent<Image>()->refAs<Image>();
  ui.claimedItemImage = Panel(back, "Image", {0.12f, 0.3f}, {0.88f, 0.95f}, {1, 1, 1, 1}).GetComponent<Image>()->refAs<Image>();
  ui.claimedNameText = LabelAt(back, "Name", "", {0.02f, 0.02f}, {0.98f, 0.28f}, 28, kDarkText).refAs<Text>();
  engine::GameObject& level = Panel(panel, "Level Band", {0.3f, 0.19f}, {0.7f, 0.28f}, kBandColor);
  LabelAt(level, "Caption", "LEVEL", {0, 0}, {0.55f, 1}, 24, kSoftColor);
  ui.claimedLevelText = LabelAt(level, "Level", "", {0.55f, 0}, {1, 1}, 28).refAs<Text>();
  ui.doneButton = ButtonAt(panel, "Done", "Done", {0.25f, 0.03f}, {0.75f, 0.15f}, kGoColor, 36).refAs<Button>();
}

void BuildInfo(engine::GameObject& content, CraftingUI& ui) {
  engine::GameObject& panel = Panel(content, "Info Panel", {0, 0.12f}, {1, 0.85f}, kSheetColor);
  panel.GetComponent<Image>()->raycastTarget = true;
  ui.infoPanel = panel.ref();
  LabelAt(panel, "Title", "RECIPES OF THIS LEVEL", {0.04f, 0.9f}, {0.96f, 0.98f}, 30, kTitleColor);
  // Heads and rows have the same left and right edges, 0.04 and 0.96, so their columns line up:
  // the result column ends at 0.36 in both. A change of widths in CostRow needs the same change
  // here.
  engine::GameObject& heads = Group(panel, "Heads", {0.04f, 0.83f}, {0.96f, 0.89f});
  LabelAt(heads, "Result", "RESULT", {0, 0}, {0.36f, 1}, 18, kSoftColor);
  LabelAt(heads, "Blueprints", "BLUEPRINTS", {0.37f, 0}, {0.66f, 1}, 18, kSoftColor);
  LabelAt(heads, "Gunpowder", "GUNPOWDER", {0.66f, 0}, {0.82f, 1}, 18, kSoftColor);
  LabelAt(heads, "Time", "TIME", {0.82f, 0}, {1, 1}, 18, kSoftColor);
  engine::GameObject& list = Group(panel, "Rows", {0.04f, 0.03f}, {0.96f, 0.82f});
  // Five is as many as CostRow's fifths can hold, and the list keeps them in order from top to
  // bottom.
  for (int i = 0; i < 5; ++i) ui.infoCraftCosts.push_back(CostRow(list, i).refAs<CraftCostDisplayController>());
  panel.SetActive(false);
}

}  // namespace

CraftingUI& BuildCraftingScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "CraftingUI", kScreenOrder);
  root.SetActive(false);  // wakes with its controls set
  auto& ui = root.AddComponent<CraftingUI>();
  // Relies on Overlay having put a Canvas on the root; the pointer is not checked.
  ui.canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  engine::GameObject& content = Panel(root, "Content", {0, 0}, {1, 1}, kSheetColor);
  content.GetComponent<Image>()->raycastTarget = true;  // the shelter below takes no taps
  ui.content = content.ref();

  ui.headerText = LabelAt(content, "Header", "", {0.04f, 0.935f}, {0.66f, 0.99f}, 38, kTitleColor).refAs<Text>();
  ui.infoButton = ButtonAt(content, "Info", "INFO", {0.68f, 0.94f}, {0.82f, 0.985f}, kAdColor, 24).refAs<Button>();
  ui.backButton = ButtonAt(content, "Back", "BACK", {0.84f, 0.94f}, {0.98f, 0.985f}, kGreyColor, 24).refAs<Button>();
  BuildCounters(content, ui);
  BuildTabs(content, ui);
  BuildRecipe(content, ui);
  BuildProgress(content, ui);
  // The info and claimed panels both reach from 0.12 to 0.85. The counters start at 0.855 and the
  // header lies above them, so the back and info buttons stay uncovered.
  BuildInfo(content, ui);
  BuildClaimed(content, ui);
  root.SetActive(true);
  return ui;
}

}  // namespace burrow
