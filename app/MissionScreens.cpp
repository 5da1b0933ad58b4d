/*
 * Builds the missions interface in code: the HUD button, the missions pop-up, the chapter reward
 * panel, the first-time walkthrough and the over-capacity confirmation, all under one root. Small
 * helpers make the repeated parts, and BuildMissionScreens stores references to them in a
 * MissionsHUD, whose methods the buttons call. The root stays inactive until every reference and
 * static hook is set, so the components wake fully wired. The layers stack by sorting order: root
 * 625, pop-up 760, reward panel 770, walkthrough 780, confirmation 790. Last, the crafting and
 * repair workshop events are connected, so that the HUD is told when those screens open and close.
 */
#include "app/MissionScreens.h"

#include <memory>
#include <string>

#include "core/IconsManagerData.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "app/InventoryLayout.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/Popup.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "world/missions/MissionsHUD.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kPanelColor{0.18f, 0.2f, 0.26f, 1};
constexpr Color kRowColor{0.22f, 0.24f, 0.3f, 1};
constexpr Color kRowSelectedColor{0.32f, 0.42f, 0.3f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kTextColor{0.92f, 0.92f, 0.92f, 1};
constexpr Color kEnabledColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kDisabledColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kShowColor{0.25f, 0.4f, 0.65f, 1};
constexpr Color kBarBackColor{0.1f, 0.11f, 0.14f, 1};
constexpr Color kBarFillColor{0.35f, 0.75f, 0.4f, 1};
constexpr Color kAlertColor{0.95f, 0.25f, 0.2f, 1};
constexpr Color kTileColor{0.26f, 0.28f, 0.34f, 1};
constexpr int kRows = 5;
// The tiles are placed by a fixed step of 0.24 of the panel's width, which has room for four;
// raising this count or kChapterTiles needs a new step in RewardSlot or ChapterTile.
constexpr int kRewardTiles = 4;
constexpr int kChapterTiles = 4;
constexpr float kRowHeight = 110;
constexpr float kSheetWidth = 1000;
constexpr float kSheetHeight = 1700;

// Leaves the image's raycastTarget at its default. Callers whose box is mere decoration over
// something tappable switch it off themselves.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, Color color) {
  engine::GameObject& box = Child(parent, name);
  box.AddComponent<Image>().color = color;
  return box;
}


Text& Words(engine::GameObject& parent, const std::string& name, const std::string& text, int size, Color color) {
  Text& t = Label(parent, name, text);
  t.fontSize = size;
  t.color = color;
  // Words often lie on buttons and rows, and must not take the taps meant for them.
  t.raycastTarget = false;
  return t;
}

// Hides a layer by disabling its canvas, not by deactivating the object: the components below it
// stay active, and whoever opens the layer has to enable the canvas.
engine::ui::Canvas& OwnCanvas(engine::GameObject& o, int sortingOrder) {
  Rect(o).Stretch();
  auto& canvas = o.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.set_enabled(false);
  return canvas;
}

// A progress bar spread from `min` to `max`; its fill is returned.
engine::Ref<Image> Bar(engine::GameObject& parent, const std::string& name, engine::Vector2 min, engine::Vector2 max) {
  engine::GameObject& back = Box(parent, name, kBarBackColor);
  Place(back, min, max);
  // GetComponent gives a pointer, so [0] is a plain dereference of the image that Box has just
  // added.
  Image& fill = Box(back, "Fill", kBarFillColor).GetComponent<Image>()[0];
  Rect(fill.gameObject()).Stretch();
  // The fill is stretched over the whole back and stays that size; being of the Filled type, it
  // shows progress through its fill amount, not through its width.
  fill.type = Image::Type::Filled;
  fill.raycastTarget = false;
  return fill.refAs<Image>();
}

// A small red square on its parent's top right corner.
engine::GameObject& Badge(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& badge = Box(parent, name, kAlertColor);
  RectTransform& rt = Rect(badge);
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = {30, 30};
  // The centre sits 6 left of and 6 below the corner. Half of the 30-unit square is 15, so the
  // badge sticks out 9 units past the parent on both sides.
  rt.set_anchoredPosition({-6, -6});
  badge.GetComponent<Image>()->raycastTarget = false;
  badge.SetActive(false);
  return badge;
}

// A tap hand that starts hidden. The HUD keeps the returned object and decides when it shows,
// unlike the walkthrough's hands, which are left on.
engine::GameObject& Hint(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& hand = TapHand(parent, name);
  hand.SetActive(false);
  return hand;
}

MissionInfoItem& Row(engine::GameObject& list, int index) {
  engine::GameObject& row = Box(list, "Mission Row " + std::to_string(index), kRowColor);
  RectTransform& rt = Rect(row);
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {-16, kRowHeight - 10};
  // Rows hang from the top of the list, one every 110 units and 100 high, which leaves a gap of
  // 10. Row 0 starts at 0, row 4 at -440 and ends at -540, inside the 550 units of content.
  rt.set_anchoredPosition({0, -static_cast<float>(index) * kRowHeight});
  auto& item = row.AddComponent<MissionInfoItem>();
  // The row is its own content, so hiding _content hides the background, the button and the labels
  // together.
  item._content = row.ref();
  item._background = row.GetComponent<Image>()->refAs<Image>();
  Button& button = row.AddComponent<Button>();
  item._button = button.refAs<Button>();
  OnClick(button, item.refAs<MissionInfoItem>(), &MissionInfoItem::Select);
  item._icon = RowImage(row, "Icon", 0.01f, 0.1f, Color::white());
  item._txtInfo = RowText(row, "Name", "", 0.12f, 0.75f);
  item._txtInfo->fontSize = 38;
  item._txtProgress = RowText(row, "Progress", "", 0.76f, 0.9f);
  item._txtProgress->fontSize = 38;
  engine::GameObject& check = Words(row, "Check", "OK", 34, kBarFillColor).gameObject();
  Across(*check.GetComponent<Text>(), 0.88f, 0.96f);
  item._check = check.ref();
  item._alert = Badge(row, "Alert").ref();
  // The regular background equals the colour the row is built with, so a row that was never
  // selected looks the same as one that was deselected. Change the two together.
  item._txtColorRegular = kTextColor;
  item._backgroundColorRegular = kRowColor;
  item._txtColorSelected = Color::white();
  item._backgroundColorSelected = kRowSelectedColor;
  row.SetActive(false);
  return item;
}

// Children are added from back to front: the rarity back, its border, the icon, then the amount,
// which overlaps the icon's lower edge and has to be drawn after it.
MissionRewardSlot& RewardSlot(engine::GameObject& parent, int index) {
  engine::GameObject& tile = Box(parent, "Reward " + std::to_string(index), kTileColor);
  // Tile 0 spans 0.03 to 0.25 and tile 3 spans 0.75 to 0.97, which leaves equal margins of 0.03. A
  // tile 4 would run from 0.99 to 1.21, out of the panel.
  const float from = 0.03f + 0.24f * static_cast<float>(index);
  Place(tile, {from, 0}, {from + 0.22f, 1});
  auto& slot = tile.AddComponent<MissionRewardSlot>();
  engine::GameObject& back = Box(tile, "Rarity Back", kTileColor);
  Rect(back).Stretch();
  back.GetComponent<Image>()->raycastTarget = false;
  slot._imgBackgroundRarity = back.GetComponent<Image>()->refAs<Image>();
  engine::GameObject& border = Box(tile, "Rarity Border", kTitleColor);
  Place(border, {0, 0}, {1, 0.06f});
  slot._imgBorderRarity = border.GetComponent<Image>()->refAs<Image>();
  engine::GameObject& icon = Box(tile, "Icon", Color::white());
  Place(icon, {0.15f, 0.3f}, {0.85f, 0.95f});
  slot._imgIcon = icon.GetComponent<Image>()->refAs<Image>();
  Text& amount = Words(tile, "Amount", "", 36, Color::white());
  Place(amount.gameObject(), {0, 0.02f}, {1, 0.32f});
  slot._txtAmount = amount.refAs<Text>();
  tile.SetActive(false);
  return slot;
}

// One tile carries two alternative faces, an item with its rarity and count, and a resource with
// its amount. Both fill the whole tile and neither is hidden here; the component has a reference
// to each, so that it can show the one that fits the reward.
MissionChapterRewardItem& ChapterTile(engine::GameObject& parent, int index) {
  engine::GameObject& tile = Box(parent, "Chapter Reward " + std::to_string(index), kTileColor);
  const float from = 0.03f + 0.24f * static_cast<float>(index);
  Place(tile, {from, 0}, {from + 0.22f, 1});
  auto& item = tile.AddComponent<MissionChapterRewardItem>();
  item._content = tile.ref();
  engine::GameObject& itemPart = Child(tile, "Items");
  Rect(itemPart).Stretch();
  item._itemInfo = itemPart.ref();
  engine::GameObject& picture = Box(itemPart, "Picture", Color::white());
  Place(picture, {0.25f, 0.5f}, {0.75f, 0.92f});
  item._imgItem = picture.GetComponent<Image>()->refAs<Image>();
  Text& rarity = Words(itemPart, "Rarity", "", 26, Color::white());
  Place(rarity.gameObject(), {0, 0.26f}, {1, 0.48f});
  item._txtItemRarity = rarity.refAs<Text>();
  Text& count = Words(itemPart, "Amount", "", 34, Color::white());
  Place(count.gameObject(), {0, 0.02f}, {1, 0.26f});
  item._txtItemAmount = count.refAs<Text>();
  engine::GameObject& resourcePart = Child(tile, "Resource");
  Rect(resourcePart).Stretch();
  item._resourceInfo = resourcePart.ref();
  engine::GameObject& icon = Box(resourcePart, "Icon", Color::white());
  Place(icon, {0.2f, 0.35f}, {0.8f, 0.92f});
  item._resourceIcon = icon.GetComponent<Image>()->refAs<Image>();
  Text& amount = Words(resourcePart, "Amount", "", 36, Color::white());
  Place(amount.gameObject(), {0, 0.02f}, {1, 0.32f});
  item._txtResourceAmount = amount.refAs<Text>();
  tile.SetActive(false);
  return item;
}

// Where the details' claim and show buttons sit; the walkthrough's own buttons cover them.
const engine::Vector2 kClaimMin{0.05f, 0.07f}, kClaimMax{0.48f, 0.115f};
// These are fractions of a 1000 by 1700 area: claim spans 50 to 480 across, show 520 to 950, and
// both run from 119 to 195.5 up from the bottom. They match only on parents of that same size.
const engine::Vector2 kShowMin{0.52f, 0.07f}, kShowMax{0.95f, 0.115f};

// Used for the real HUD button and for the walkthrough's copy, so the copy lands exactly on top.
// That holds because the copy's parent is stretched over the root.
void PlaceHudButton(engine::GameObject& o) {
  RectTransform& rt = Rect(o);
  // Under the fragments' button on the right.
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.pivot = {1, 1};
  rt.sizeDelta = {220, 90};
  rt.set_anchoredPosition({-24, -500});
}

// Built on the first call and shared from then on: later calls return the same object, so a change
// made through one pointer is seen by all its holders. SC and MONEY_REWARD share one picture.
std::shared_ptr<IconsManagerData> RewardIcons() {
  static const std::shared_ptr<IconsManagerData> icons = [] {
    auto data = std::make_shared<IconsManagerData>();
    using Icon = CConstants::IconsType;
    for (const auto& [type, name] :
         {std::pair{Icon::FOOD_REWARD, "icons/food"}, std::pair{Icon::SC, "icons/money"},
          std::pair{Icon::MONEY_REWARD, "icons/money"}, std::pair{Icon::HC, "icons/gold"}}) {
      data->Icons.push_back({Sprite(name), type});
    }
    return data;
  }();
  return icons;
}

}  // namespace

void BuildMissionScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "MissionsHUD", 625);
  // Must come before the components are added. Were the root active, they could wake with their
  // references still empty.
  root.SetActive(false);
  auto& gate = root.AddComponent<TutorialStepsNotAllowed>();
  // The gate holds the list of tutorial steps that bar the missions; it takes effect through the
  // tutorialStepRefused hook set near the end.
  gate._pvpTutorialStepsNotAllowed = PvpTutorialLeadingSteps();
  auto& hud = root.AddComponent<MissionsHUD>();
  // The button handlers and the event callbacks hold this reference and not a raw pointer, so that
  // they can tell when the HUD is gone.
  const engine::Ref<MissionsHUD> self = hud.refAs<MissionsHUD>();
  hud._iconsManagerData = RewardIcons();

  // ---- the HUD button
  Button& info = ColouredButton(root, "MissionsButton", "MISSIONS", {0.1f, 0.12f, 0.16f, 0.9f}, 40);
  PlaceHudButton(info.gameObject());
  OnClick(info, self, &MissionsHUD::OpenPopup);
  hud._btnInfo = info.gameObject().ref();
  hud._alert = Badge(info.gameObject(), "Alert").ref();
  {
    // Fixed left of the button rather than laid beside it: laid-beside hands are painted over
    // every screen, and this one must stay under the pop-up it points the way to.
    engine::GameObject& hand = TapHand(info.gameObject(), "FirstTimeHint", {1, 0.5f});
    RectTransform& rt = Rect(hand);
    rt.anchorMin = rt.anchorMax = {0, 0.5f};
    rt.set_anchoredPosition({-8, 0});
    hand.SetActive(false);
    hud._firstTimeIndicator = hand.ref();
  }

  // ---- the pop-up
  engine::GameObject& popupRoot = Child(root, "MissionsPopup");
  auto& popupCanvas = OwnCanvas(popupRoot, 760);
  hud._popup = popupCanvas.refAs<engine::ui::Canvas>();
  engine::GameObject& shade = Child(popupRoot, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.85f};
  Button& shadeButton = shade.AddComponent<Button>();
  // The backdrop is added before the sheet, so it lies beneath it. A tap beside the sheet closes
  // the pop-up just as BACK does.
  OnClick(shadeButton, self, &MissionsHUD::ClosePopup);
  hud._btnBackFromBackground = shadeButton.refAs<Button>();
  engine::GameObject& sheet = Box(popupRoot, "Content", kSheetColor);
  Rect(sheet).sizeDelta = {kSheetWidth, kSheetHeight};
  hud._popupContent = sheet.ref();
  Text& heading = Words(sheet, "Heading", "MISSIONS", 52, kTitleColor);
  Place(heading.gameObject(), {0, 0.94f}, {1, 0.99f});

  // The chapter panel.
  engine::GameObject& chapter = Box(sheet, "Chapter", kPanelColor);
  Place(chapter, {0.03f, 0.76f}, {0.97f, 0.93f});
  hud._chapterRewardsContent = chapter.ref();
  Text& chapterTitle = Words(chapter, "Title", "", 40, kTitleColor);
  Place(chapterTitle.gameObject(), {0.02f, 0.68f}, {0.98f, 0.98f});
  hud._chapterRewardTxtTitle = chapterTitle.refAs<Text>();
  hud._chapterRewardProgressBarFill = Bar(chapter, "Bar", {0.03f, 0.42f}, {0.78f, 0.6f});
  Text& percentage = Words(chapter, "Percentage", "", 40, Color::white());
  Place(percentage.gameObject(), {0.8f, 0.38f}, {0.98f, 0.64f});
  hud._chapterRewardTxtProgress = percentage.refAs<Text>();
  Button& rewardInfo = ColouredButton(chapter, "ChapterRewardButton", "REWARD", kShowColor, 40);
  Place(rewardInfo.gameObject(), {0.03f, 0.05f}, {0.48f, 0.33f});
  OnClick(rewardInfo, self, &MissionsHUD::OpenRewardPopup);
  hud._btnChapterInfo = rewardInfo.refAs<Button>();
  hud._chapterClaimAlert = Badge(rewardInfo.gameObject(), "Alert").ref();
  hud._collectChapterRewardIndicator = Hint(rewardInfo.gameObject(), "CollectHint").ref();

  // The mission list.
  engine::GameObject& listPanel = Box(sheet, "List", kPanelColor);
  Place(listPanel, {0.03f, 0.43f}, {0.97f, 0.75f});
  hud._missionsListContent = listPanel.ref();
  engine::ui::ScrollRect& scroll = inventory_layout::VerticalScroll(listPanel, "Missions Scroll");
  engine::GameObject& rows = scroll.content->gameObject();
  // The height covers all five rows, 5 * 110 = 550, whether or not they are shown, and follows
  // kRows and kRowHeight when these change.
  scroll.content->sizeDelta = {0, kRowHeight * kRows};
  // Pushed from the top down, so a position in _missionInfoItems is also the row's place on the
  // screen.
  for (int i = 0; i < kRows; ++i) hud._missionInfoItems.push_back(Row(rows, i).refAs<MissionInfoItem>());

  // The details.
  engine::GameObject& details = Box(sheet, "Details", kPanelColor);
  Place(details, {0.03f, 0.05f}, {0.97f, 0.42f});
  hud._missionDetailContent = details.ref();
  engine::GameObject& icon = Box(details, "Icon", Color::white());
  Place(icon, {0.03f, 0.8f}, {0.13f, 0.97f});
  hud._missionIcon = icon.GetComponent<Image>()->refAs<Image>();
  Text& description = Words(details, "Description", "", 38, kTextColor);
  Place(description.gameObject(), {0.15f, 0.74f}, {0.98f, 0.98f});
  hud._missionDetailTxtDescription = description.refAs<Text>();
  hud._missionDetailProgressBarFill = Bar(details, "Bar", {0.03f, 0.63f}, {0.78f, 0.71f});
  Text& progress = Words(details, "Progress", "", 38, Color::white());
  Place(progress.gameObject(), {0.8f, 0.6f}, {0.98f, 0.74f});
  hud._missionDetailTxtProgress = progress.refAs<Text>();
  engine::GameObject& tiles = Child(details, "Rewards");
  // The details panel covers 0.05 to 0.42 of the sheet, so the tiles' lower edge is at 0.05 + 0.2
  // * 0.37 = 0.124 of it, just above the claim and show buttons, which end at 0.115.
  Place(tiles, {0, 0.2f}, {1, 0.58f});
  for (int i = 0; i < kRewardTiles; ++i) {
    hud._missionDetailRewardSlots.push_back(RewardSlot(tiles, i).refAs<MissionRewardSlot>());
  }
  // The buttons sit on the sheet, so that the walkthrough's copies line up with them.
  Button& claim = ColouredButton(sheet, "Claim", "CLAIM", kEnabledColor, 40);
  Place(claim.gameObject(), kClaimMin, kClaimMax);
  OnClick(claim, self, &MissionsHUD::ClaimMissionReward);
  hud._btnClaim = claim.refAs<Button>();
  Button& show = ColouredButton(sheet, "Show", "SHOW", kShowColor, 40);
  Place(show.gameObject(), kShowMin, kShowMax);
  OnClick(show, self, &MissionsHUD::ShowMissionIndication);
  hud._btnShow = show.refAs<Button>();
  // A child of the show button, so it moves and disappears with it.
  hud._showButtonIndicator = Hint(show.gameObject(), "ShowHint").ref();

  Button& back = ColouredButton(sheet, "Back", "BACK", kDisabledColor, 40);
  Place(back.gameObject(), {0.35f, 0.005f}, {0.65f, 0.045f});
  OnClick(back, self, &MissionsHUD::ClosePopup);
  hud._btnBack = back.refAs<Button>();

  engine::GameObject& noMore = Child(sheet, "NoMoreChapters");
  // This area lies across both the mission list and the details, so the message starts hidden and
  // is meant for when those panels are not shown.
  Place(noMore, {0.05f, 0.3f}, {0.95f, 0.7f});
  Text& noMoreText = Words(noMore, "Message", "Every chapter is done. New missions are coming soon!", 44, kTextColor);
  Rect(noMoreText.gameObject()).Stretch();
  noMore.SetActive(false);
  hud._noMoreChaptersContent = noMore.ref();

  // ---- the chapter reward panel
  engine::GameObject& rewardRoot = Child(root, "ChapterRewardPopup");
  auto& rewardCanvas = OwnCanvas(rewardRoot, 770);
  hud._chapterRewardPopup = rewardCanvas.refAs<engine::ui::Canvas>();
  engine::GameObject& rewardShade = Child(rewardRoot, "Backdrop");
  Rect(rewardShade).Stretch();
  // Unlike the missions pop-up's backdrop, this one carries no button: a tap beside the sheet does
  // not close the panel, and CLOSE is there for that.
  rewardShade.AddComponent<Image>().color = {0, 0, 0, 0.6f};
  engine::GameObject& rewardSheet = Box(rewardRoot, "Content", kSheetColor);
  Rect(rewardSheet).sizeDelta = {900, 760};
  hud._popupRewardContent = rewardSheet.ref();
  Text& rewardTitle = Words(rewardSheet, "Title", "CHAPTER REWARD", 48, kTitleColor);
  Place(rewardTitle.gameObject(), {0, 0.86f}, {1, 0.98f});
  engine::GameObject& chapterTiles = Child(rewardSheet, "Rewards");
  Place(chapterTiles, {0, 0.42f}, {1, 0.84f});
  for (int i = 0; i < kChapterTiles; ++i) {
    hud._chapterRewardSlots.push_back(ChapterTile(chapterTiles, i).refAs<MissionChapterRewardItem>());
  }
  hud._chapterRewardPopupProgressBarFill = Bar(rewardSheet, "Bar", {0.05f, 0.3f}, {0.76f, 0.38f});
  Text& rewardPercentage = Words(rewardSheet, "Percentage", "", 40, Color::white());
  Place(rewardPercentage.gameObject(), {0.78f, 0.27f}, {0.97f, 0.41f});
  hud._chapterRewardPopupTxtProgress = rewardPercentage.refAs<Text>();
  // Built in the disabled colour, so the button does not look ready before the HUD has judged the
  // chapter. The HUD gets both colours below to repaint it.
  Button& chapterClaim = ColouredButton(rewardSheet, "ChapterClaim", "CLAIM", kDisabledColor, 40);
  Place(chapterClaim.gameObject(), {0.05f, 0.05f}, {0.48f, 0.2f});
  OnClick(chapterClaim, self, &MissionsHUD::ClaimChapterReward);
  hud._btnChapterClaim = chapterClaim.refAs<Button>();
  hud._btnChapterClaimAlert = Badge(chapterClaim.gameObject(), "Alert").ref();
  hud._confirmCollectChapterRewardIndicator = Hint(chapterClaim.gameObject(), "ConfirmHint").ref();
  hud._colorEnabled = kEnabledColor;
  hud._colorDisabled = kDisabledColor;
  Button& rewardClose = ColouredButton(rewardSheet, "Close", "CLOSE", kDisabledColor, 40);
  Place(rewardClose.gameObject(), {0.52f, 0.05f}, {0.95f, 0.2f});
  OnClick(rewardClose, self, &MissionsHUD::CloseRewardPopup);

  // ---- the walkthrough's block, over everything but its own buttons
  engine::GameObject& block = Child(root, "FirstTimeBlock");
  Rect(block).Stretch();
  // Above the pop-up at 760 and the reward panel at 770, so it can cover either, but below the
  // confirmation at 790, which stays usable when a claim in the walkthrough brings it up.
  block.AddComponent<engine::ui::Canvas>().sortingOrder = 780;
  // A light shade: the screen under it stays readable while only the walkthrough's buttons take taps.
  block.AddComponent<Image>().color = {0, 0, 0, 0.35f};
  block.AddComponent<engine::ui::PointerArea>();  // swallows the taps around the buttons
  block.SetActive(false);
  hud._blockFirstTimeCanvas = block.ref();
  Button& firstInfo = ColouredButton(block, "FirstTimeInfo", "MISSIONS", {0.1f, 0.12f, 0.16f, 0.9f}, 40);
  PlaceHudButton(firstInfo.gameObject());
  // The walkthrough's buttons call the same MissionsHUD methods as the buttons they cover, so a
  // guided tap does the real work and a change to those methods affects both.
  OnClick(firstInfo, self, &MissionsHUD::OpenPopup);
  hud._btnFirstTimeInfo = firstInfo.refAs<Button>();
  // Left active and not stored anywhere: the hand shows and hides with its button.
  TapHand(firstInfo.gameObject(), "Hand");
  engine::GameObject& frame = Child(block, "Frame");
  // Same size as the missions sheet, with the same default anchors, so kClaimMin to kShowMax pick
  // out the same spots in both. Resizing or moving one without the other would pull the copies off
  // the buttons below.
  Rect(frame).sizeDelta = {kSheetWidth, kSheetHeight};
  Button& firstClaim = ColouredButton(frame, "FirstTimeClaim", "CLAIM", kEnabledColor, 40);
  Place(firstClaim.gameObject(), kClaimMin, kClaimMax);
  OnClick(firstClaim, self, &MissionsHUD::ClaimMissionReward);
  hud._btnFirstTimeClaim = firstClaim.refAs<Button>();
  Button& firstShow = ColouredButton(frame, "FirstTimeShow", "SHOW", kShowColor, 40);
  Place(firstShow.gameObject(), kShowMin, kShowMax);
  OnClick(firstShow, self, &MissionsHUD::ShowMissionIndication);
  hud._btnFirstTimeShow = firstShow.refAs<Button>();
  TapHand(firstShow.gameObject(), "Hand");

  // ---- the capacity confirmation
  engine::GameObject& confirmRoot = Child(root, "ConfirmClaimOverCapacity");
  Rect(confirmRoot).Stretch();
  // Off while its component and references are put in place, as with the root.
  confirmRoot.SetActive(false);
  confirmRoot.AddComponent<engine::ui::Canvas>().sortingOrder = 790;
  auto& confirm = confirmRoot.AddComponent<PopupConfirmClaimMissionRewardMaxResourceCapacity>();
  const auto confirmRef = confirm.refAs<PopupConfirmClaimMissionRewardMaxResourceCapacity>();
  engine::GameObject& confirmShade = Child(confirmRoot, "Backdrop");
  Rect(confirmShade).Stretch();
  confirmShade.AddComponent<Image>().color = {0, 0, 0, 0.7f};
  engine::GameObject& confirmSheet = Box(confirmRoot, "Content", kSheetColor);
  Rect(confirmSheet).sizeDelta = {860, 520};
  Text& missionMessage = Words(confirmSheet, "MissionMessage",
                               "This mission's reward is more than your storage holds. The rest will be lost.", 40,
                               kTextColor);
  Place(missionMessage.gameObject(), {0.05f, 0.4f}, {0.95f, 0.92f});
  confirm._txtMissionMessage = missionMessage.refAs<Text>();
  Text& chapterMessage = Words(confirmSheet, "ChapterMessage",
                               "This chapter's reward is more than your storage holds. The rest will be lost.", 40,
                               kTextColor);
  // Both messages occupy the same rectangle, so just one of them can be shown at a time. The
  // component holds a reference to each, to choose between the mission's and the chapter's
  // wording.
  Place(chapterMessage.gameObject(), {0.05f, 0.4f}, {0.95f, 0.92f});
  confirm._txtChapterMessage = chapterMessage.refAs<Text>();
  Button& confirmClaim = ColouredButton(confirmSheet, "Claim", "CLAIM", kEnabledColor, 40);
  Place(confirmClaim.gameObject(), {0.05f, 0.07f}, {0.48f, 0.3f});
  OnClick(confirmClaim, confirmRef, &PopupConfirmClaimMissionRewardMaxResourceCapacity::Claim);
  Button& confirmCancel = ColouredButton(confirmSheet, "Cancel", "CANCEL", kDisabledColor, 40);
  Place(confirmCancel.gameObject(), {0.52f, 0.07f}, {0.95f, 0.3f});
  OnClick(confirmCancel, confirmRef, &PopupConfirmClaimMissionRewardMaxResourceCapacity::Cancel);
  // The root is still inactive, so nothing wakes yet; the confirmation comes alive together with
  // the root below.
  confirmRoot.SetActive(true);

  // This hook and the next are static members of MissionsHUD, shared by its instances: a second
  // build replaces them. They are set before the root is activated, so they are in place when the
  // HUD wakes.
  MissionsHUD::animateOpen = &PopupAnimator::OpenAnimated;
  const engine::Ref<TutorialStepsNotAllowed> gateRef = gate.refAs<TutorialStepsNotAllowed>();
  // Once the gate is destroyed this answers false, which means not refused, so a missing gate
  // never blocks the missions.
  MissionsHUD::tutorialStepRefused = [gateRef] { return gateRef && !gateRef->IsAllowed(); };
  root.SetActive(true);
  // These events are static and can outlive the HUD, hence the check of self in each callback. The
  // HUD's address is the key of the subscriptions. Armor and weapon crafting both report through
  // SetCraftingOpen(true), and the one close event answers for either.
  CraftingUI::OnOpenArmorCraftingUI.Add(&hud, [self] {
    if (self) self->SetCraftingOpen(true);
  });
  CraftingUI::OnOpenWeaponCraftingUI.Add(&hud, [self] {
    if (self) self->SetCraftingOpen(true);
  });
  CraftingUI::OnCloseCraftingUI.Add(&hud, [self] {
    if (self) self->SetCraftingOpen(false);
  });
  // Reported apart from crafting, so that closing one kind of workshop does not cancel what was
  // said about the other.
  PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Add(&hud, [self] {
    if (self) self->SetRepairWorkshopOpen(true);
  });
  PopupRepairWorkshop::OnCloseRepairWorkshopPopup.Add(&hud, [self] {
    if (self) self->SetRepairWorkshopOpen(false);
  });
}

}  // namespace burrow
