/*
 * Builds the crate and fragment overlays in code, together with the reward tile, reward grid and
 * crate animation they use. Each builder creates its root inactive, adds the component, fills in
 * its references and click handlers, and then activates the root. Sorting orders between 620 and
 * 770 decide which overlay lies above which. Some hooks are static members of the pop-up classes,
 * so they are shared by all instances and building again replaces them.
 */
#include "app/CrateScreens.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/CrateInfo.h"
#include "items/crates/FragmentsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "market/PopupConfirmOpenCrate.h"
#include "market/RewardedAdsManager.h"
#include "ui/Popup.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/ftue/TutorialSteps.h"
#include "workshops/crafting/CraftingUI.h"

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

constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kRowColor{0.2f, 0.22f, 0.28f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kEnabledColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kDisabledColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kBarBackColor{0.22f, 0.24f, 0.3f, 1};
constexpr Color kBarFillColor{0.35f, 0.75f, 0.4f, 1};
constexpr Color kAlertColor{0.95f, 0.25f, 0.2f, 1};

// Sets no rectangle: the caller places or stretches the box, or leaves it to the sheet, which
// stacks its children.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, Color color) {
  engine::GameObject& box = Child(parent, name);
  box.AddComponent<Image>().color = color;
  return box;
}

// A centred sheet over a dimmed backdrop; the backdrop's button is returned in `tapClose`.
engine::GameObject& Sheet(engine::GameObject& root, float width, float height, engine::Ref<Button>* tapClose) {
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.85f};
  // The backdrop becomes a button only if the caller asks for it. With a null pointer it just dims
  // the view, and the sheet has to be left through its own buttons.
  if (tapClose) *tapClose = shade.AddComponent<Button>().refAs<Button>();
  // The sheet is a sibling of the backdrop and not its child, so it is neither stretched nor
  // tinted with it.
  engine::GameObject& content = Box(root, "Content", kSheetColor);
  Rect(content).sizeDelta = {width, height};
  return content;
}


// A range row: its caption and its text, in a row object shown and hidden with it.
engine::Ref<Text> RangeRow(engine::GameObject& parent, const std::string& name, const std::string& caption) {
  // Flowed: the sheet stacks its rows from the top.
  engine::GameObject& row = Box(parent, name + "Row", kRowColor);
  RowText(row, "Caption", caption, 0.02f, 0.5f);
  // The text object carries the plain name and the row the name with "Row" added, so the two can
  // be told apart among the objects.
  return RowText(row, name, "", 0.5f, 0.98f);
}

// Makes a fixed pool of six rows and returns them in creation order, which is also their order on
// the sheet.
std::vector<engine::Ref<CrateInfoSlotItem>> RarityRows(engine::GameObject& parent) {
  std::vector<engine::Ref<CrateInfoSlotItem>> rows;
  for (int i = 0; i < 6; ++i) {
    engine::GameObject& row = Box(parent, "Rarity " + std::to_string(i), kRowColor);
    auto& item = row.AddComponent<CrateInfoSlotItem>();
    item._imgBackground = RowImage(row, "Background", 0, 1, kRowColor);
    // The border is a strip over the first 2% of the width at the row's left edge, clear of the
    // question mark that starts at 3%.
    item._imgBorder = RowImage(row, "Border", 0, 0.02f, kTitleColor);
    item._imgQuestion = RowImage(row, "Question", 0.03f, 0.12f, kTitleColor);
    item._imgQuestion->sprite = Sprite("question");
    item._txtName = RowText(row, "Name", "", 0.14f, 0.6f);
    item._txtAmount = RowText(row, "Amount", "", 0.6f, 0.98f);
    // All six start hidden, so a row that is not filled does not show up as an empty band.
    row.SetActive(false);
    rows.push_back(item.refAs<CrateInfoSlotItem>());
  }
  return rows;
}

}  // namespace

namespace {

// Lays the reward tiles out in rows of four, in child order.
class RewardGrid : public engine::Component {
 protected:
  // Works out all places again each frame, so tiles that are added, removed or hidden are reflowed
  // without anyone having to call the grid.
  void LateUpdate() override {
    int i = 0;
    for (engine::GameObject* child : gameObject().children()) {
      // Hidden children are skipped before i is raised, so they leave no hole between the visible
      // tiles.
      if (!child->activeSelf()) continue;
      RectTransform* rt = child->GetComponent<RectTransform>();
      if (!rt) continue;
      // Anchor and pivot are both at the top centre, so x counts from the middle of the grid and y
      // is the tile's upper edge, negative going down.
      rt->anchorMin = rt->anchorMax = {0.5f, 1};
      rt->pivot = {0.5f, 1};
      rt->sizeDelta = {200, 230};
      // The column is i % 4 and the row i / 4. Tile 5 is in column 1 of row 1, at x = -330 + 220 =
      // -110 and y = -20 - 250 = -270. Steps of 220 and 250 around tiles of 200 by 230 leave gaps
      // of 20, and the columns from -330 to 330 are centred.
      rt->set_anchoredPosition({-330.0f + 220.0f * static_cast<float>(i % 4), -20.0f - 250.0f * static_cast<float>(i / 4)});
      ++i;
    }
  }
};

}  // namespace

// The grid class is private to this source file; this call is how other code can put the layout on
// an object.
void AddRewardGrid(engine::GameObject& row) { row.AddComponent<RewardGrid>(); }

// Returns a factory and builds nothing yet; each call of the factory adds a new animation under
// the given parent. The name is captured as a pointer, not copied, so the string has to outlive
// the factory, as a literal does. It serves as both object name and sprite name.
std::function<engine::GameObject&(engine::GameObject& parent)> CrateAnimation(const char* name, engine::Color tint) {
  return [name, tint](engine::GameObject& parent) -> engine::GameObject& {
    engine::GameObject& animation = Child(parent, name);
    Rect(animation).Stretch();
    Image& image = animation.AddComponent<Image>();
    image.color = tint;
    image.sprite = Sprite(name);
    image.raycastTarget = false;
    animation.AddComponent<OpenCrateAnimation>();
    return animation;
  };
}

// The rarity back and border, the icon, the amount and the pips under it.
PopupCrateRewardSlot& RewardTile(engine::GameObject& parent) {
  // Build supplies the parts and this function just sizes and arranges them. The crate opening
  // uses it for the tiles in the grid and for the ones in flight, so the two look alike.
  PopupCrateRewardSlot& tile = PopupCrateRewardSlot::Build(parent);
  engine::GameObject& o = tile.gameObject();
  Rect(o).sizeDelta = {200, 230};
  // The back is added only if Build left the tile without an image, which avoids a second one on
  // the same object.
  if (!o.GetComponent<Image>()) {
    Image& back = o.AddComponent<Image>();
    back.color = kRowColor;
    back.raycastTarget = false;
  }
  Place(tile._imgBackgroundRarity->gameObject(), {0.04f, 0.04f}, {0.96f, 0.96f});
  Place(tile._imgBorderRarity->gameObject(), {0, 0.96f}, {1, 1});
  // The icon, then the amount (an item's name) above an item's pips at the bottom.
  Place(tile._imgIcon->gameObject(), {0.15f, 0.36f}, {0.85f, 0.92f});
  tile._imgIcon->color = {0.85f, 0.8f, 0.6f, 1};
  Place(tile._txtAmount->gameObject(), {0, 0.13f}, {1, 0.35f});
  tile._txtAmount->fontSize = 40;
  Place(tile._durabilityBackground->gameObject(), {0.1f, 0.03f}, {0.9f, 0.12f});
  tile._durabilityBackground->color = {0.1f, 0.1f, 0.12f, 1};
  const size_t pips = tile._durabilitySlots.size();
  for (size_t i = 0; i < pips; ++i) {
    // The pips share 0.92 of the width evenly, each 0.03 short of its share to leave a gap. With
    // five pips, pip 1 starts at 0.04 + 0.184 = 0.224 and ends at 0.224 + 0.184 - 0.03 = 0.378.
    // With no pips the loop does not run, so nothing is divided by zero.
    const float from = 0.04f + 0.92f * static_cast<float>(i) / static_cast<float>(pips);
    Place(tile._durabilitySlots[i]->gameObject(), {from, 0.15f}, {from + 0.92f / static_cast<float>(pips) - 0.03f, 0.85f});
  }
  for (auto* image : {tile._imgBackgroundRarity.get(), tile._imgBorderRarity.get(), tile._imgIcon.get()}) {
    image->raycastTarget = false;
  }
  return tile;
}

namespace {

void BuildCrateInfo(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupCrateInfo", 720);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupCrateInfo>();
  // The click handlers are bound to this reference and not to the bare component.
  const engine::Ref<PopupCrateInfo> self = popup.refAs<PopupCrateInfo>();
  engine::GameObject& content = Sheet(root, 900, 1300, &popup._btnTapToClose);
  // Sheet has just filled in this button, so it can be dereferenced. A tap beside the sheet runs
  // the same Close as the button at the bottom.
  OnClick(*popup._btnTapToClose, self, &PopupCrateInfo::Close);
  popup._content = content.ref();
  Text& title = Label(content, "Title");
  title.fontSize = 48;
  title.color = kTitleColor;
  popup._txtName = title.refAs<Text>();
  Image& picture = Child(content, "Picture").AddComponent<Image>();
  picture.color = {0.8f, 0.6f, 0.3f, 1};
  picture.raycastTarget = false;
  popup._imgCrate = picture.refAs<Image>();
  // Creation order is display order from here on, because the sheet stacks its children; moving a
  // line moves the row on screen.
  popup.foodRewardText = RangeRow(content, "Food", ResourceWords::kFood);
  popup.scRewardText = RangeRow(content, "SC", ResourceWords::kMoney);
  popup.hcRewardText = RangeRow(content, "HC", ResourceWords::kGold);
  popup._items = RarityRows(content);
  popup._crateContentDescription = Label(content, "Description").refAs<Text>();
  popup._txtUnavailableInfo = Label(content, "TimeLeft").refAs<Text>();
  popup._txtUnavailableAdsInfo = Label(content, "AdsLeft").refAs<Text>();
  // Both colours are handed to the pop-up so it can repaint its buttons as the crate becomes
  // available or not.
  popup._availableColor = kEnabledColor;
  popup._unavailableColor = kDisabledColor;
  Button& open = ColouredButton(content, "Open", "Open", kEnabledColor);
  OnClick(open, self, &PopupCrateInfo::Open);
  popup._btnOpen = open.refAs<Button>();
  Button& watch = ColouredButton(content, "WatchAd", "Watch Ad", kEnabledColor);
  OnClick(watch, self, &PopupCrateInfo::WatchAd);
  popup._btnWatchAd = watch.refAs<Button>();
  Button& close = ColouredButton(content, "Close", "Close", kDisabledColor);
  OnClick(close, self, &PopupCrateInfo::Close);
  popup._btnClose = close.refAs<Button>();
  // Static hooks, set on the class and not on this pop-up: they connect it to the animator and the
  // ads manager without a direct call from its own code.
  PopupCrateInfo::animateOpen = &PopupAnimator::OpenAnimated;
  PopupCrateInfo::showRewardedAd = &RewardedAdsManager::Show;
  // The tutorial's first crate opens through Open alone.
  engine::GameObject& hand = TapHand(content, "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  // Ties the tutorial step to the method that enables opening and to the button it concerns. The
  // listener below gets FTUEResetState and the hand for the way back.
  rows.push_back(Listener::Row(S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN, popup,
                               &PopupCrateInfo::FTUEEnableOpenCrateButton, &open.gameObject()));
  Listener& listener = Listener::Add(popup.gameObject(), std::move(rows),
                                     Listener::DisableHidingHand(popup, &PopupCrateInfo::FTUEResetState, &hand), &hand);
  listener._canDebug = false;
  root.SetActive(true);
}

// Called twice for the lootbox pop-up, so a reward row added here appears in both of its displays.
engine::Ref<CrateCurrencyContentDisplay> CurrencyBlock(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& block = Child(parent, name);
  auto& display = block.AddComponent<CrateCurrencyContentDisplay>();
  display.foodRewardText = RangeRow(block, "Food", ResourceWords::kFood);
  display.scRewardText = RangeRow(block, "SC", ResourceWords::kMoney);
  display.hcRewardText = RangeRow(block, "HC", ResourceWords::kGold);
  display.gunpowderRewardText = RangeRow(block, "Gunpowder", ResourceWords::kGunpowder);
  display.commonBlueprintRewardText = RangeRow(block, "Common", "Common blueprints");
  display.uncommonBlueprintRewardText = RangeRow(block, "Uncommon", "Uncommon blueprints");
  display.rareBlueprintRewardText = RangeRow(block, "Rare", "Rare blueprints");
  display.epicBlueprintRewardText = RangeRow(block, "Epic", "Epic blueprints");
  display.legendaryBlueprintRewardText = RangeRow(block, "Legendary", "Legendary blueprints");
  return display.refAs<CrateCurrencyContentDisplay>();
}

void BuildLootboxInformation(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupLootboxInformation", 720);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupLootboxInformation>();
  // Held in a local because this pop-up keeps its closing buttons in a list, which is filled once
  // the Close button exists too.
  engine::Ref<Button> tapClose;
  engine::GameObject& content = Sheet(root, 900, 1500, &tapClose);
  Text& title = Label(content, "Title");
  title.fontSize = 48;
  title.color = kTitleColor;
  popup.titleText = title.refAs<Text>();
  Image& picture = Child(content, "Picture").AddComponent<Image>();
  picture.color = {0.5f, 0.6f, 0.9f, 1};
  picture.raycastTarget = false;
  popup.lootboxImage = picture.refAs<Image>();
  // Two blocks with the same rows are built, one for each display field of the pop-up.
  popup.gridDisplay = CurrencyBlock(content, "Grid");
  popup.verticalDisplay = CurrencyBlock(content, "Vertical");
  popup._items = RarityRows(content);
  popup.contentsDescriptionText = Label(content, "Description").refAs<Text>();
  Button& buy = ColouredButton(content, "Buy", "", kEnabledColor);
  RowImage(buy.gameObject(), "Currency", 0.3f, 0.42f, kTitleColor);
  // Finds the icon by the name given to RowImage on the line above. The two strings must stay the
  // same, since the result of Find is used without a check.
  popup.costCurrencyIconImage = buy.gameObject().transform().Find("Currency")->gameObject().GetComponent<Image>()->refAs<Image>();
  popup.costText = RowText(buy.gameObject(), "Cost", "", 0.45f, 0.9f);
  popup.buyButton = buy.refAs<Button>();
  Button& close = ColouredButton(content, "Close", "Close", kDisabledColor);
  // Close button and backdrop are in one list, so the pop-up can treat them alike. No click
  // handler is attached in this builder; the component just receives the buttons.
  popup.closeButtons = {close.refAs<Button>(), tapClose};
  root.SetActive(true);
}

void BuildOverflowQuestion(engine::Engine& engine) {
  // Order 730 puts the question above the crate information at 720 and below the opening view at
  // 740.
  engine::GameObject& root = Overlay(engine, "PopupConfirmOpenCrateMaxResourceCapacity", 730);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupConfirmOpenCrateMaxResourceCapacity>();
  const engine::Ref<PopupConfirmOpenCrateMaxResourceCapacity> self =
      popup.refAs<PopupConfirmOpenCrateMaxResourceCapacity>();
  // No tap-to-close is requested, so a tap beside the sheet does not answer the question; Open or
  // Cancel has to be chosen.
  engine::GameObject& content = Sheet(root, 860, 640, nullptr);
  Text& title = Label(content, "Title", "STORAGE FULL");
  title.fontSize = 44;
  title.color = kTitleColor;
  Image& picture = Child(content, "Picture").AddComponent<Image>();
  picture.color = {0.8f, 0.6f, 0.3f, 1};
  picture.raycastTarget = false;
  popup._imgCratePreview = picture.refAs<Image>();
  popup._content = content.ref();
  popup._txtMessage = Label(content, "Message").refAs<Text>();
  Button& open = ColouredButton(content, "Open", "Open anyway", kEnabledColor);
  OnClick(open, self, &PopupConfirmOpenCrateMaxResourceCapacity::Open);
  popup._btnOpen = open.refAs<Button>();
  Button& cancel = ColouredButton(content, "Cancel", "Cancel", kDisabledColor);
  OnClick(cancel, self, &PopupConfirmOpenCrateMaxResourceCapacity::Cancel);
  popup._btnCancel = cancel.refAs<Button>();
  root.SetActive(true);
}

void BuildOpenCrate(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupOpenCrate", 740);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupOpenCrate>();
  const engine::Ref<PopupOpenCrate> self = popup.refAs<PopupOpenCrate>();
  // Made by hand instead of with Sheet, because the crate and the rewards use the whole screen and
  // need no centred panel.
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0.04f, 0.05f, 0.07f, 0.95f};
  Text& title = Label(root, "Title", "REWARDS");
  Place(title.gameObject(), {0, 0.86f}, {1, 0.92f});
  title.fontSize = 56;
  title.color = kTitleColor;
  engine::GameObject& crate = Child(root, "Crate");
  Place(crate, {0.35f, 0.66f}, {0.65f, 0.84f});
  popup._crateAnimationContainer = crate.ref();
  // The crate object is both the parent of the animation and the starting point of the reward
  // flight; the grid below is likewise both the tiles' parent and the end point.
  popup._start = crate.ref();
  // The pop-up receives two factories and can build the animation that fits the crate when it
  // opens.
  popup._regularCrateAnimation = CrateAnimation("crate_regular", {0.75f, 0.55f, 0.3f, 1});
  popup._adCrateAnimation = CrateAnimation("crate_ads", {0.45f, 0.6f, 0.85f, 1});
  engine::GameObject& grid = Child(root, "Rewards");
  Place(grid, {0.05f, 0.18f}, {0.95f, 0.64f});
  AddRewardGrid(grid);
  popup.rewardSlotGridParent = grid.ref();
  popup._end = grid.ref();
  // Stretched over the whole root, so the target inside it can be moved anywhere on the screen and
  // is not bound to the grid's rectangle.
  engine::GameObject& flight = Child(root, "Flight");
  Rect(flight).Stretch();
  popup._endTarget = Child(flight, "Target").ref();
  popup._animationCanvas = root.ref();
  popup._slotTemplate = &RewardTile;
  // The slot template yields the component, while this one has to yield the object, hence the
  // wrapper. The written return type keeps it a reference; without it the lambda would try to
  // return a copy.
  popup._animableTemplate = [](engine::GameObject& parent) -> engine::GameObject& {
    return RewardTile(parent).gameObject();
  };
  Button& close = ColouredButton(root, "Close", "Collect", kEnabledColor);
  Place(close.gameObject(), {0.3f, 0.06f}, {0.7f, 0.13f});
  OnClick(close, self, &PopupOpenCrate::Close);
  popup._btnClose = close.refAs<Button>();
  // The hand is a child of the close button, so it follows the button's place and is hidden along
  // with it.
  popup._ftueIndicator = TapHand(close.gameObject(), "TapHand").ref();
  popup._ftueIndicator->SetActive(false);
  // The tutorial's first crate is collected through the close button, which opens (with the
  // hand on it, shown by the pop-up) once the last tile has appeared.
  std::vector<Listener::FTUEEvent> rows;
  rows.push_back(Listener::Row(S::CLOSE_CRATE_REWARDS_POPUP, popup, &PopupOpenCrate::FTUEEnableClosePopup,
                               &close.gameObject(), true));
  engine::GameObject* hand = popup._ftueIndicator.get();
  Listener& listener = Listener::Add(popup.gameObject(), std::move(rows),
                                     Listener::DisableHidingHand(popup, &PopupOpenCrate::FTUEResetState, hand), hand);
  listener._canDebug = false;
  root.SetActive(true);
}

void BuildFragments(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "FragmentsHUD", 620);
  root.SetActive(false);
  auto& hud = root.AddComponent<FragmentsHUD>();
  const engine::Ref<FragmentsHUD> self = hud.refAs<FragmentsHUD>();
  auto& gate = root.AddComponent<TutorialStepsNotAllowed>();
  gate._pvpTutorialStepsNotAllowed = PvpTutorialLeadingSteps();
  // The hook is static and may be called after this object is gone, so it captures a Ref and tests
  // it. With the gate missing it answers false, meaning that no step is refused.
  FragmentsHUD::tutorialStepRefused = [gateRef = gate.refAs<TutorialStepsNotAllowed>()] {
    return gateRef && !gateRef->IsAllowed();
  };
  Button& info = ColouredButton(root, "FragmentsButton", "", {0.1f, 0.12f, 0.16f, 0.9f});
  RectTransform& infoRect = Rect(info.gameObject());
  // Under the dwellers' counter, clear of the resource counters on the left.
  infoRect.anchorMin = infoRect.anchorMax = {1, 1};
  infoRect.pivot = {1, 1};
  infoRect.sizeDelta = {220, 90};
  infoRect.set_anchoredPosition({-24, -396});
  OnClick(info, self, &FragmentsHUD::OpenPopupRepair);
  hud._btnInfo = info.gameObject().ref();
  // The button's own label is reused as the fragment counter and moved up to make room for the
  // bar. If there were no label, _txtFragments would stay empty.
  if (auto* label = info.gameObject().GetComponentInChildren<Text>()) {
    Place(label->gameObject(), {0, 0.3f}, {1, 1});
    label->fontSize = 36;
    hud._txtFragments = label->refAs<Text>();
  }
  engine::GameObject& bar = Box(info.gameObject(), "Bar", kBarBackColor);
  Place(bar, {0.05f, 0.08f}, {0.95f, 0.28f});
  // Indexing the returned pointer with 0 is the same as dereferencing it; Box has just added the
  // image, so it is there.
  Image& fill = Box(bar, "Fill", kBarFillColor).GetComponent<Image>()[0];
  Rect(fill.gameObject()).Stretch();
  fill.type = Image::Type::Filled;
  hud._imgProgressBarFill = fill.refAs<Image>();
  engine::GameObject& alert = Box(info.gameObject(), "Alert", kAlertColor);
  // The maximum lies beyond 1 on both axes, so the alert sticks out over the button's upper right
  // corner.
  Place(alert, {0.88f, 0.75f}, {1.02f, 1.05f});
  hud._btnInfoAlert = alert.ref();

  engine::GameObject& repairRoot = Child(root, "RepairPopup");
  Rect(repairRoot).Stretch();
  auto& repairCanvas = repairRoot.AddComponent<engine::ui::Canvas>();
  // A canvas of its own lifts the repair pop-up from the HUD's 620 to 760, above the crate
  // overlays. It is hidden by disabling the canvas while its object stays active, so showing it
  // means enabling the canvas.
  repairCanvas.sortingOrder = 760;
  repairCanvas.set_enabled(false);
  hud._popupRepair = repairCanvas.refAs<engine::ui::Canvas>();
  engine::GameObject& content = Sheet(repairRoot, 860, 760, nullptr);
  hud._contentRepair = content.ref();
  Text& title = Label(content, "Title", "RADIO FRAGMENTS");
  title.fontSize = 44;
  title.color = kTitleColor;
  Label(content, "Message", "Collect every fragment in battle to repair the radio.");
  hud._txtFragmentsPopup = Label(content, "Count").refAs<Text>();
  engine::GameObject& popupBar = Box(content, "Bar", kBarBackColor);
  Image& popupFill = Box(popupBar, "Fill", kBarFillColor).GetComponent<Image>()[0];
  Rect(popupFill.gameObject()).Stretch();
  popupFill.type = Image::Type::Filled;
  hud._imgProgressBarFillPopup = popupFill.refAs<Image>();
  // Starts in the disabled colour; the HUD gets both colours along with the button and can switch
  // between them.
  Button& repair = ColouredButton(content, "Repair", "Repair", kDisabledColor);
  OnClick(repair, self, &FragmentsHUD::OpenConfirmation);
  hud._btnRepair = repair.refAs<Button>();
  engine::GameObject& repairAlert = Box(repair.gameObject(), "Alert", kAlertColor);
  Place(repairAlert, {0.92f, 0.7f}, {1.0f, 1.0f});
  hud._btnRepairAlert = repairAlert.ref();
  hud._colorEnable = kEnabledColor;
  hud._colorDisable = kDisabledColor;
  // No reference to this button is stored, because nothing but its click is needed.
  OnClick(ColouredButton(content, "Close", "Close", kDisabledColor), self, &FragmentsHUD::ClosePopupRepair);

  engine::GameObject& confirmRoot = Child(root, "RepairConfirmation");
  Rect(confirmRoot).Stretch();
  auto& confirmCanvas = confirmRoot.AddComponent<engine::ui::Canvas>();
  // One step above the repair pop-up, so the confirmation covers it if both are open.
  confirmCanvas.sortingOrder = 770;
  confirmCanvas.set_enabled(false);
  hud._popupRepairConfirmation = confirmCanvas.refAs<engine::ui::Canvas>();
  engine::GameObject& confirm = Sheet(confirmRoot, 800, 420, nullptr);
  Label(confirm, "Message", "The radio is repaired!").fontSize = 40;
  OnClick(ColouredButton(confirm, "Close", "OK", kEnabledColor), self, &FragmentsHUD::ClosePopupConfirmation);
  FragmentsHUD::animateOpen = &PopupAnimator::OpenAnimated;
  root.SetActive(true);
  // The crafting events are static and can outlive the HUD, so each handler tests its Ref before
  // the call. The two opening events do the same thing, and one closing event serves both
  // workshops.
  CraftingUI::OnOpenArmorCraftingUI.Add(&hud, [self] {
    if (self) self->SetCraftingOpen(true);
  });
  CraftingUI::OnOpenWeaponCraftingUI.Add(&hud, [self] {
    if (self) self->SetCraftingOpen(true);
  });
  CraftingUI::OnCloseCraftingUI.Add(&hud, [self] {
    if (self) self->SetCraftingOpen(false);
  });
}

}  // namespace

// None of the builders uses what another has made, and their sorting orders are fixed numbers, so
// the order of these calls does not decide what covers what.
void BuildCrateScreens(engine::Engine& engine) {
  BuildCrateInfo(engine);
  BuildLootboxInformation(engine);
  BuildOverflowQuestion(engine);
  BuildOpenCrate(engine);
  BuildFragments(engine);
}

}  // namespace burrow
