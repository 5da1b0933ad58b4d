/*
 * Builds the overlays a player passes on the way into a battle: the pre-battle pop-up, the warning
 * about full storage and the one about the squad's equipment. A builder puts its root to sleep,
 * adds the pop-up component, lays out the parts, stores references to them in the component's
 * fields, and wakes the root last. The pop-up classes decide later what to show, so many parts
 * start empty or hidden and several share one place. Presses reach the pop-ups through references
 * taken before the layout starts. Positions are fractions of the parent, given as left, right,
 * bottom, top.
 */
#include "app/PreBattleScreens.h"

#include <memory>
#include <string>
#include <vector>

#include "app/PowerupTiles.h"
#include "app/SpanLayout.h"
#include "backend/records/GlobalLocationData.h"
#include "battle/screens/EnemyInformation.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/CrateInfo.h"
#include "items/crates/PopupExplorerTeamEquipmentWarning.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryWidgets.h"
#include "pvp/PvpPoints.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/Popup.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kRowColor{0.2f, 0.22f, 0.28f, 1};
constexpr Color kCardColor{0.24f, 0.27f, 0.34f, 1};
constexpr Color kEnemyColor{0.36f, 0.2f, 0.2f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kGoColor{0.3f, 0.6f, 0.32f, 1};
constexpr Color kGreyColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kAlertColor{0.9f, 0.25f, 0.2f, 1};
constexpr Color kHealthHigh{0.35f, 0.85f, 0.45f, 1};
constexpr Color kHealthMiddle{0.95f, 0.75f, 0.25f, 1};
constexpr Color kStripColor{0.08f, 0.09f, 0.12f, 0.85f};
// The counts fit the fixed spacing used by the builders below. Cards stand 0.165 apart from 0.005,
// so the sixth ends at 0.99 and a seventh would start at 0.995 and run off the row.
constexpr int kSquadCards = 6;
constexpr int kEnemyCards = 6;
// Two rows of six. A thirteenth tile would get row 2 and a top of 0, which is below the grid.
constexpr int kRewardTiles = 12;
// Five at a spacing of 0.199: the last runs from 0.801 to 0.991, and a sixth would start at 1.
constexpr int kItemRows = 5;
constexpr int kBreakTiles = 6;

using span_layout::Caption;
using span_layout::Part;
using span_layout::Pressable;

// A full-screen pop-up: a dimmed backdrop (its button returned in `backdrop`) and the sheet.
engine::GameObject& Sheet(engine::GameObject& root, float from, float to, float bottom, float top,
                          engine::Ref<Button>* backdrop) {
  // The backdrop is made before the content, so the sheet is drawn over it.
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.8f};
  // With a null `backdrop` the shade gets no button. Both warnings pass null, so a press beside
  // their sheet closes nothing.
  if (backdrop) *backdrop = shade.AddComponent<Button>().refAs<Button>();
  engine::GameObject& content = Span(Child(root, "Content"), from, to, bottom, top);
  content.AddComponent<Image>().color = kSheetColor;
  return content;
}

// Builds one of the squad's places, a card that is a button as a whole. The same six cards stay
// for the life of the pop-up, which fills them through the stored references.
ExplorerInformation& SquadCard(engine::GameObject& row, int i) {
  // For i = 2 the card runs from 0.335 to 0.495, leaving a gap of 0.005 before the next one at
  // 0.5.
  const float from = 0.005f + 0.165f * static_cast<float>(i);
  engine::GameObject& o = Span(Child(row, "Explorer " + std::to_string(i)), from, from + 0.16f, 0, 1);
  o.SetActive(false);  // wakes with its parts in place
  o.AddComponent<Image>().color = kCardColor;
  auto& button = o.AddComponent<Button>();
  auto& card = o.AddComponent<ExplorerInformation>();
  card._btnSelection = button.refAs<Button>();
  // The listener holds a checked reference instead of the card itself, so a press that comes after
  // the card is gone does nothing.
  const engine::Ref<ExplorerInformation> self = card.refAs<ExplorerInformation>();
  button.onClick.AddListener([self] {
    if (self) self->Select();
  });
  card._imgSelection = Part(o, "Selection", 0, 1, 0.96f, 1, kTitleColor).refAs<Image>();
  card._imgExplorer = Part(o, "Portrait", 0.15f, 0.85f, 0.48f, 0.92f, {0.4f, 0.45f, 0.55f, 1}).refAs<Image>();
  card._txtName = Caption(o, "Name", "", 0.02f, 0.98f, 0.3f, 0.47f, 22).refAs<Text>();
  engine::GameObject& bar = Part(o, "HP Bar", 0.08f, 0.92f, 0.22f, 0.28f, {0.2f, 0.2f, 0.22f, 1}).gameObject();
  // The card keeps the whole bar as well as its fill. Hiding the bar takes the fill with it, as
  // the fill is its child.
  card._hpBar = bar.ref();
  Image& fill = Part(bar, "Fill", 0, 1, 0, 1, kHealthHigh);
  fill.type = Image::Type::Filled;
  card._imgHPFill = fill.refAs<Image>();
  // The high colour is the one the fill starts with, so a change to one constant changes both.
  card._colorHPHigh = kHealthHigh;
  card._colorHPMiddle = kHealthMiddle;
  card._colorHPLow = kAlertColor;
  card._colorDead = {0.6f, 0.6f, 0.6f, 1};
  card._weaponDurability = Part(o, "Weapon", 0.05f, 0.48f, 0.04f, 0.18f, kStripColor).gameObject().ref();
  // The number hangs on the strip stored just above, so the strip's field must be set first;
  // hiding the strip hides the number too.
  card._txtWeaponDurabiity = Caption(*card._weaponDurability, "Number", "", 0, 1, 0, 1, 20).refAs<Text>();
  card._clothDurability = Part(o, "Outfit", 0.52f, 0.95f, 0.04f, 0.18f, kStripColor).gameObject().ref();
  card._txtClothDurabiity = Caption(*card._clothDurability, "Number", "", 0, 1, 0, 1, 20).refAs<Text>();
  card._alertNonEquipped = Part(o, "Alert", 0.8f, 0.96f, 0.8f, 0.94f, kAlertColor).gameObject().ref();
  card._imgLocked = Part(o, "Locked", 0.3f, 0.7f, 0.6f, 0.85f, {0.25f, 0.22f, 0.2f, 1}).refAs<Image>();
  // This text takes the space of the name, the health bar and both durability strips, and comes
  // after them so that it is drawn on top.
  card._txtLocked = Caption(o, "Lock Text", "", 0.02f, 0.98f, 0.05f, 0.58f, 20).refAs<Text>();
  card._imgDead = Part(o, "Dead", 0.3f, 0.7f, 0.5f, 0.7f, kAlertColor).refAs<Image>();
  // Of the card's marks only this one is switched off here; the alert and the lock are left on as
  // built.
  card._imgDead->gameObject().SetActive(false);
  // The help's hand stands on the portrait, its words above it: over the card's top edge they
  // would cover the squad's tabs.
  card._pivotIndicator = Span(Child(o, "Indicator"), 0.5f, 0.5f, 0.48f, 0.48f).ref();
  // The card is now active itself, but it still hangs under the pop-up's root, which sleeps until
  // the whole pop-up is built.
  o.SetActive(true);
  return card;
}

// Uses the same spacing as SquadCard, so enemies line up under the squad. It has no button: an
// enemy can't be selected.
EnemyInformation& EnemyCard(engine::GameObject& row, int i) {
  const float from = 0.005f + 0.165f * static_cast<float>(i);
  engine::GameObject& o = Span(Child(row, "Enemy " + std::to_string(i)), from, from + 0.16f, 0, 1);
  auto& card = o.AddComponent<EnemyInformation>();
  card._imgBackground = Part(o, "Background", 0, 1, 0, 1, kEnemyColor).refAs<Image>();
  card._imgPic = Part(o, "Picture", 0.15f, 0.85f, 0.35f, 0.92f, {0.55f, 0.4f, 0.35f, 1}).refAs<Image>();
  // Body, head and helmet are made in this order because they overlap. The head starts at 0.65,
  // below the body's top at 0.7, and the helmet at 0.8, below the head's top at 0.88, so each
  // later one covers the edge of the one before.
  card.pvpBody = Part(o, "Body", 0.2f, 0.8f, 0.35f, 0.7f, {0.5f, 0.5f, 0.45f, 1}).refAs<Image>();
  card.pvpHead = Part(o, "Head", 0.3f, 0.7f, 0.65f, 0.88f, {0.75f, 0.6f, 0.5f, 1}).refAs<Image>();
  card.pvpHelm = Part(o, "Helmet", 0.28f, 0.72f, 0.8f, 0.92f, {0.4f, 0.45f, 0.3f, 1}).refAs<Image>();
  card._txtName = Caption(o, "Name", "", 0.02f, 0.98f, 0.12f, 0.34f, 20).refAs<Text>();
  engine::GameObject& bar = Part(o, "HP Bar", 0.08f, 0.92f, 0.04f, 0.1f, {0.2f, 0.2f, 0.22f, 1}).gameObject();
  card._hpProgressBar = bar.ref();
  Image& fill = Part(bar, "Fill", 0, 1, 0, 1, kAlertColor);
  fill.type = Image::Type::Filled;
  card._imgFill = fill.refAs<Image>();
  // Unlike a squad card's bar, an enemy's starts hidden.
  bar.SetActive(false);
  return card;
}

// Fills the grid from left to right, then downwards. For i = 7 the column is 1 and the row 1, so
// the tile runs from 0.17 to 0.33 across and from 0.02 to 0.5 in height.
RewardInformation& RewardTile(engine::GameObject& grid, int i) {
  const int column = i % 6;
  const int row = i / 6;
  const float from = 0.005f + 0.165f * static_cast<float>(column);
  const float top = 1.0f - 0.5f * static_cast<float>(row);
  engine::GameObject& o = Span(Child(grid, "Reward " + std::to_string(i)), from, from + 0.16f, top - 0.48f, top);
  auto& tile = o.AddComponent<RewardInformation>();
  tile._imgBackground = Part(o, "Background", 0, 1, 0, 1, kRowColor).refAs<Image>();
  tile._imgIcon = Part(o, "Icon", 0.2f, 0.8f, 0.4f, 0.95f, {0.85f, 0.8f, 0.6f, 1}).refAs<Image>();
  tile._txtAmount = Caption(o, "Amount", "", 0, 1, 0.02f, 0.4f, 26).refAs<Text>();
  // A tile starts hidden, so a place that gets no reward leaves no empty box.
  o.SetActive(false);
  return tile;
}

// The entries stand side by side in one strip, each with its border as a thin band along the top
// and the question mark to the left of the text.
CrateInfoSlotItem& ItemRow(engine::GameObject& strip, int i) {
  const float from = 0.005f + 0.199f * static_cast<float>(i);
  engine::GameObject& o = Span(Child(strip, "Items " + std::to_string(i)), from, from + 0.19f, 0, 1);
  auto& row = o.AddComponent<CrateInfoSlotItem>();
  row._imgBackground = Part(o, "Background", 0, 1, 0, 1, kRowColor).refAs<Image>();
  row._imgBorder = Part(o, "Border", 0, 1, 0.9f, 1, kTitleColor).refAs<Image>();
  row._imgQuestion = Part(o, "Question", 0.05f, 0.3f, 0.15f, 0.85f, kTitleColor).refAs<Image>();
  row._imgQuestion->sprite = Sprite("question");
  row._txtName = Caption(o, "Name", "", 0.32f, 1, 0.45f, 0.9f, 20).refAs<Text>();
  row._txtAmount = Caption(o, "Amount", "", 0.32f, 1, 0.05f, 0.45f, 22).refAs<Text>();
  o.SetActive(false);
  return row;
}

// Makes one supplies tile on demand; the pop-up holds this function as its template, and the
// pointer it gets back is never null.
PowerupDisplay_Equipped* LoadoutTile(engine::GameObject& content) {
  // The count is read before the new tile is added, so it is that tile's index. This holds only
  // while the content has no children but tiles.
  const int i = static_cast<int>(content.children().size());
  // The place repeats after six: with no children the tile starts at 0.005, with one at 0.17, and
  // with six at 0.005 again.
  const float from = 0.005f + 0.165f * static_cast<float>(i % 6);
  PowerupDisplay_Equipped& tile = EquippedPowerupTile(content, "Loadout " + std::to_string(i));
  // EquippedPowerupTile returns a tile that is awake but has no place yet, so it gets one here.
  Span(tile.gameObject(), from, from + 0.16f, 0, 1);
  return &tile;
}

// Lays the pop-up out from top to bottom: title, squad or supplies, enemies, rewards, and the
// buttons along the lower edge. The bands are set by hand and leave little room between them, so
// making one taller means moving its neighbours.
void BuildPreBattlePopup(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PreBattlePopup", 690);
  root.SetActive(false);
  auto& popup = root.AddComponent<PreBattlePopup>();
  const engine::Ref<PreBattlePopup> self = popup.refAs<PreBattlePopup>();
  // Sheet writes the backdrop's button into the pop-up's field, which the next line reads, so
  // these two can't be swapped.
  engine::GameObject& content = Sheet(root, 0.02f, 0.98f, 0.04f, 0.96f, &popup._btnBackgroundClose);
  OnClick(*popup._btnBackgroundClose, self, &PreBattlePopup::Close);
  popup._content = content.ref();

  popup._txtPointName = Caption(content, "Title", "", 0.02f, 0.82f, 0.93f, 0.99f, 46, kTitleColor).refAs<Text>();
  Button& close = Pressable(content, "Close", "X", 0.86f, 0.98f, 0.935f, 0.985f, kGreyColor);
  OnClick(close, self, &PreBattlePopup::Close);
  // Both ways of closing, this button and the backdrop, are kept in fields because the tutorial's
  // battle steps make them unusable for a time.
  popup._btnClose = close.refAs<Button>();

  // The squad: its name and power, the two lists' tabs and the lists.
  popup._txtSquadName = Caption(content, "Squad Name", "", 0.02f, 0.5f, 0.875f, 0.915f, 30).refAs<Text>();
  Caption(content, "Power Caption", "POWER", 0.5f, 0.66f, 0.875f, 0.915f, 26, kTitleColor);
  popup._txtExplorersPower = Caption(content, "Squad Power", "", 0.66f, 0.98f, 0.875f, 0.915f, 30).refAs<Text>();
  Image& powerBack = Part(content, "Power Bar", 0.02f, 0.98f, 0.862f, 0.872f, {0.2f, 0.2f, 0.22f, 1});
  Image& powerFill = Part(powerBack.gameObject(), "Fill", 0, 1, 0, 1, kHealthHigh);
  // The fill covers the whole bar, and its type lets the pop-up show only a part of it as the
  // squad's share of power.
  powerFill.type = Image::Type::Filled;
  popup._imgExplorersPower = powerFill.refAs<Image>();
  Button& squadTab = Pressable(content, "Squad Tab", "SQUAD", 0.02f, 0.3f, 0.815f, 0.855f, kRowColor);
  OnClick(squadTab, self, &PreBattlePopup::ShowSquadList);
  Button& powerupTab = Pressable(content, "Supplies Tab", "SUPPLIES", 0.32f, 0.6f, 0.815f, 0.855f, kRowColor);
  OnClick(powerupTab, self, &PreBattlePopup::ShowPowerupList);
  // The tab is kept as an object so that it can be shown or hidden as a whole; its badge is a
  // child and goes with it.
  popup.powerupTabObject = powerupTab.gameObject().ref();
  popup.unequippedPowerupBadge =
      Part(powerupTab.gameObject(), "Badge", 0.88f, 0.98f, 0.6f, 0.95f, kAlertColor).gameObject().ref();
  // Both lists end at 0.81, right under the tabs, and take the same place, so only one should be
  // active at a time. The supplies list is switched off below, which makes the squad the first one
  // seen.
  engine::GameObject& squadList = Span(Child(content, "Squad List"), 0.02f, 0.98f, 0.63f, 0.81f);
  popup._squadList = squadList.ref();
  for (int i = 0; i < kSquadCards; ++i) popup._explorers.push_back(SquadCard(squadList, i).refAs<ExplorerInformation>());
  engine::GameObject& powerupList = Span(Child(content, "Supplies List"), 0.02f, 0.98f, 0.67f, 0.81f);
  popup._powerupList = powerupList.ref();
  // One object is both the list and the holder of its tiles. Adding anything else to it would
  // shift the numbering in LoadoutTile.
  popup._powerupListContent = powerupList.ref();
  popup._loadoutTileTemplate = LoadoutTile;
  powerupList.SetActive(false);
  // This runs long after the builder has returned, so it captures a reference by value and gives
  // null once the content is gone. Each call makes a new hand, and the caller gets it to place or
  // remove.
  popup._helpIndicator = [content = content.ref()](const std::string& message) -> engine::GameObject* {
    if (!content) return nullptr;
    engine::GameObject& hand = TapHand(*content, "Help Indicator", {0.5f, 0});
    Text& bubble = Label(hand, "Bubble", message);
    // Above the hand and within the card: the cards beside it are drawn over it.
    Span(bubble.gameObject(), -0.3f, 1.3f, 1, 2.2f);
    bubble.fontSize = 20;
    bubble.color = kTitleColor;
    // The words lie over a card, and this lets a press on them through to it.
    bubble.raycastTarget = false;
    return &hand;
  };

  // The enemies.
  popup._txtEnemySquadName = Caption(content, "Enemy Squad Name", "", 0.02f, 0.5f, 0.575f, 0.615f, 30).refAs<Text>();
  Caption(content, "Enemy Power Caption", "POWER", 0.5f, 0.66f, 0.575f, 0.615f, 26, kTitleColor);
  popup._txtEnemiesPower = Caption(content, "Enemy Power", "", 0.66f, 0.98f, 0.575f, 0.615f, 30).refAs<Text>();
  engine::GameObject& enemies = Span(Child(content, "Enemies"), 0.02f, 0.98f, 0.43f, 0.57f);
  // The order of the cards in the vector is their order on screen, from left to right, as it is
  // for the squad, the rewards and the items.
  for (int i = 0; i < kEnemyCards; ++i) popup._enemies.push_back(EnemyCard(enemies, i).refAs<EnemyInformation>());

  // The rewards, the loot's items by rarity, the raid's points.
  Caption(content, "Rewards Caption", "REWARDS", 0.02f, 0.5f, 0.385f, 0.42f, 30, kTitleColor);
  engine::GameObject& rewards = Span(Child(content, "Rewards"), 0.02f, 0.98f, 0.235f, 0.385f);
  for (int i = 0; i < kRewardTiles; ++i) popup._rewards.push_back(RewardTile(rewards, i).refAs<RewardInformation>());
  engine::GameObject& items = Span(Child(content, "Items"), 0.02f, 0.98f, 0.165f, 0.225f);
  for (int i = 0; i < kItemRows; ++i) popup._itemSlots.push_back(ItemRow(items, i).refAs<CrateInfoSlotItem>());
  engine::GameObject& points = Span(Child(content, "PvP Points"), 0.02f, 0.98f, 0.115f, 0.155f);
  auto& pvp = points.AddComponent<PvpPoints>();
  // The two halves are stored first and then used as parents, so hiding one half takes its caption
  // and value along.
  pvp._winObject = Span(Child(points, "Win"), 0, 0.49f, 0, 1).ref();
  Caption(*pvp._winObject, "Caption", "WIN", 0, 0.4f, 0, 1, 26, kHealthHigh);
  pvp._txtWin = Caption(*pvp._winObject, "Value", "", 0.4f, 1, 0, 1, 28).refAs<Text>();
  pvp._loseObject = Span(Child(points, "Lose"), 0.51f, 1, 0, 1).ref();
  Caption(*pvp._loseObject, "Caption", "LOSE", 0, 0.4f, 0, 1, 26, kAlertColor);
  pvp._txtLose = Caption(*pvp._loseObject, "Value", "", 0.4f, 1, 0, 1, 28).refAs<Text>();
  popup.pvpPoints = pvp.refAs<PvpPoints>();
  // Hidden to begin with, as the points belong to raids and not to other battles.
  points.SetActive(false);
  auto& skips = content.AddComponent<TutorialStepsSkips>();
  // The tutorial's raid goes to battle without the capacity and equipment warnings.
  skips._tutorialStepsWhenSkip = {PVPTutorialSteps::START_BATTLE, PVPTutorialSteps::WAITING_BATTLE_RESULT};
  popup._tutorialStepsSkips = skips.refAs<TutorialStepsSkips>();

  // The food cost and GO.
  Caption(content, "Cost Caption", "FOOD COST", 0.02f, 0.3f, 0.03f, 0.1f, 30, kTitleColor);
  popup._txtBattleCost = Caption(content, "Battle Cost", "", 0.3f, 0.48f, 0.03f, 0.1f, 36).refAs<Text>();
  Button& go = Pressable(content, "GO", "GO", 0.55f, 0.98f, 0.025f, 0.105f, kGoColor);
  OnClick(go, self, &PreBattlePopup::GoToBattle);
  Button& home = Pressable(content, "Go Home", "HOME", 0.02f, 0.3f, 0.025f, 0.105f, kGreyColor);
  popup._btnGoHome = home.refAs<Button>();
  // HOME lies over the food cost's caption, so it stays hidden until it is wanted.
  home.gameObject().SetActive(false);
  // A static of the class, set before the root wakes so that the first opening already finds it.
  PreBattlePopup::animateOpen = &PopupAnimator::OpenAnimated;

  // Each of the tutorial's battles is entered through GO alone; the step completes once the
  // battle has loaded. Every other step gives the pop-up back its closing and its cards.
  using S = FTUEStep;
  using Listener = FTUEElementListener;
  // Made after the other parts of the sheet, so it is drawn over them. Both the rows and the reset
  // below work with this one hand.
  engine::GameObject& hand = TapHand(content, "FTUE Indicator");
  hand.SetActive(false);
  // One row for a step: when it is announced, the pop-up's method runs and the hand goes to GO. A
  // step left out of this list falls to the reset instead, which frees the pop-up, so a new
  // tutorial battle has to be added here.
  std::vector<Listener::FTUEEvent> rows;
  for (S step : {S::SELECT_BATTLE_BUTTON_FIRST_TIME, S::SELECT_BATTLE_BUTTON_SECOND_TIME,
                 S::SELECT_BATTLE_BUTTON_THIRD_TIME, S::SELECT_BATTLE_BUTTON_FOURTH_TIME,
                 S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME}) {
    rows.push_back(Listener::Row(step, popup, &PreBattlePopup::FTUEEnableBattleButton, &go.gameObject()));
  }
  // The rows are moved into the listener and must not be used after this call.
  Listener& listener = Listener::Add(popup.gameObject(), std::move(rows),
                                     Listener::DisableHidingHand(popup, &PreBattlePopup::FTUEResetState, &hand), &hand);
  listener._canDebug = false;
  root.SetActive(true);
}

// One pop-up serves four shortages: food, coins, item storage and gunpowder. It gets a message and
// an icon for each, and picks from them when it opens.
void BuildMaxCapacity(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupPreBattleMaxCapacity", 760);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupPreBattleMaxCapacity>();
  const engine::Ref<PopupPreBattleMaxCapacity> self = popup.refAs<PopupPreBattleMaxCapacity>();
  engine::GameObject& content = Sheet(root, 0.08f, 0.92f, 0.33f, 0.67f, nullptr);
  popup._content = content.ref();
  Caption(content, "Title", "NOT ENOUGH ROOM", 0.05f, 0.95f, 0.84f, 0.96f, 42, kTitleColor);
  popup._imgIcon = Part(content, "Icon", 0.38f, 0.62f, 0.56f, 0.82f, {0.8f, 0.6f, 0.3f, 1}).refAs<Image>();
  popup._txtMessage = Caption(content, "Message", "", 0.05f, 0.95f, 0.24f, 0.54f, 30).refAs<Text>();
  Button& cancel = Pressable(content, "Cancel", "CANCEL", 0.05f, 0.47f, 0.04f, 0.18f, kGreyColor);
  OnClick(cancel, self, &PopupPreBattleMaxCapacity::Cancel);
  popup._btnCancel = cancel.refAs<Button>();
  Button& go = Pressable(content, "Go To Battle", "GO TO BATTLE", 0.53f, 0.95f, 0.04f, 0.18f, kGoColor);
  OnClick(go, self, &PopupPreBattleMaxCapacity::GoToBattle);
  popup._btnGoToBattle = go.refAs<Button>();
  // Takes exactly the place of GO TO BATTLE and is drawn over it, so the pop-up has to show just
  // one of the two.
  Button& storage = Pressable(content, "Open Storage", "OPEN STORAGE", 0.53f, 0.95f, 0.04f, 0.18f, kGoColor);
  OnClick(storage, self, &PopupPreBattleMaxCapacity::OpenStorage);
  popup._btnOpenStorage = storage.refAs<Button>();
  popup._msgNotEnoughFood = "Your food storage can't hold this battle's food. Fight anyway and lose what doesn't fit?";
  popup._msgNotEnoughSoftCurrency =
      "Your coin storage can't hold this battle's coins. Fight anyway and lose what doesn't fit?";
  // The other three messages offer to fight on and lose the surplus. This one offers no such
  // choice, which is why the pop-up also has a button that leads to the storage.
  popup._msgNotEnoughStorage = "Your item storage has no room for this battle's items. Make room first.";
  popup._msgNotEnoughGunpowder =
      "Your gunpowder storage can't hold this battle's gunpowder. Fight anyway and lose what doesn't fit?";
  popup._iconFood = Sprite("food");
  popup._iconSoftCurrency = Sprite("coins");
  popup._iconWarehouse = Sprite("warehouse");
  popup._iconGunpowder = Sprite("gunpowder");
  root.SetActive(true);
}

// Shows an item that will wear out. Unlike SquadCard it returns the tile still asleep, so the
// pop-up has to activate the ones it fills.
InventoryItem& BreakTile(engine::GameObject& grid, int i) {
  const float from = 0.005f + 0.165f * static_cast<float>(i);
  engine::GameObject& o = Span(Child(grid, "Item " + std::to_string(i)), from, from + 0.16f, 0, 1);
  o.SetActive(false);  // wakes with its parts in place
  o.AddComponent<Image>().color = kRowColor;
  auto& tile = o.AddComponent<InventoryItem>();
  // The background is the image on the tile's own object, added two lines up; without that step
  // the lookup would find nothing to dereference.
  tile._background = o.GetComponent<Image>()->refAs<Image>();
  tile._rarityBorder = Part(o, "Rarity", 0, 1, 0.9f, 1, kTitleColor).refAs<Image>();
  tile._icon = Part(o, "Icon", 0.1f, 0.9f, 0.4f, 0.88f, Color::white()).refAs<Image>();
  tile._txtLevel = Caption(o, "Level", "", 0.05f, 0.95f, 0.2f, 0.4f, 20).refAs<Text>();
  // Five pips from left to right, the index being the durability step: pip 0 runs from 0.06 to
  // 0.21 and pip 4 from 0.78 to 0.93.
  for (int p = 0; p < 5; ++p) {
    const float at = 0.06f + 0.18f * static_cast<float>(p);
    tile._durabilitySlots.push_back(
        Part(o, "Pip " + std::to_string(p), at, at + 0.15f, 0.04f, 0.16f, kHealthHigh).refAs<Image>());
  }
  tile._durabilityColorEmpty = {0.3f, 0.3f, 0.32f, 1};
  return tile;
}

// One pop-up asks several questions about the squad. Its title, icons, messages and buttons are
// all built at once, and showing the right set for a question is left to the pop-up.
void BuildEquipmentWarning(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupExplorerTeamEquipmentWarning", 750);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupExplorerTeamEquipmentWarning>();
  const engine::Ref<PopupExplorerTeamEquipmentWarning> self = popup.refAs<PopupExplorerTeamEquipmentWarning>();
  engine::GameObject& content = Sheet(root, 0.06f, 0.94f, 0.3f, 0.7f, nullptr);
  popup._txtTitle = Caption(content, "Title", "", 0.04f, 0.96f, 0.85f, 0.97f, 42, kTitleColor).refAs<Text>();
  engine::GameObject& weapon = Part(content, "Weapon Icon", 0.2f, 0.48f, 0.66f, 0.82f, kRowColor).gameObject();
  Caption(weapon, "Label", "WEAPON", 0, 1, 0, 1, 26);
  popup._iconWeapon = weapon.ref();
  engine::GameObject& cloth = Part(content, "Outfit Icon", 0.52f, 0.8f, 0.66f, 0.82f, kRowColor).gameObject();
  Caption(cloth, "Label", "OUTFIT", 0, 1, 0, 1, 26);
  popup._iconCloth = cloth.ref();
  popup._iconDead = Part(content, "Dead Icon", 0.42f, 0.58f, 0.66f, 0.82f, kAlertColor).gameObject().ref();
  // Hidden at first because it stands in the middle and overlaps the weapon and outfit icons on
  // both sides.
  popup._iconDead->SetActive(false);
  engine::GameObject& grid = Span(Child(content, "Poor Condition Items"), 0.03f, 0.97f, 0.6f, 0.84f);
  popup.poorConditionItemGrid = grid.ref();
  for (int i = 0; i < kBreakTiles; ++i) popup.slotItems.push_back(BreakTile(grid, i).refAs<InventoryItem>());
  // The grid covers the whole band of the icons, so it takes their place when items are about to
  // break.
  grid.SetActive(false);
  // Makes a message that starts hidden. All of them share one box, so two shown together would be
  // drawn over each other. The content is captured by reference, which holds because the lambda is
  // used only inside this function.
  auto message = [&content](const std::string& name, const std::string& text) {
    Text& t = Caption(content, name, text, 0.05f, 0.95f, 0.25f, 0.58f, 30);
    t.gameObject().SetActive(false);
    return t.refAs<Text>();
  };
  popup._txtMessage = message("Message", "Your squad goes out without its full equipment.");
  popup._txtMessagePreBattle =
      message("Message Unequipped", "Some of your squad have no weapon or no outfit. Go into battle anyway?");
  popup._txtMessagePreBattleUnits =
      message("Message Incomplete", "Your squad has free places. Go into battle with fewer soldiers?");
  popup._txtMessagePreBattleFirstAssaultWeaponEquipment = message(
      "Message First Equipment", "Equip a better weapon first: tap a squad card to open its inventory. Go anyway?");
  popup._txtMessagePreBattleEquipmentWillBreak =
      message("Message Will Break", "These items wear out in this battle and will be destroyed. Go anyway?");
  Button& yes = Pressable(content, "Yes", "YES", 0.05f, 0.47f, 0.04f, 0.18f, kGoColor);
  OnClick(yes, self, &PopupExplorerTeamEquipmentWarning::Yes);
  popup._btnYes = yes.refAs<Button>();
  Button& no = Pressable(content, "No", "NO", 0.53f, 0.95f, 0.04f, 0.18f, kGreyColor);
  OnClick(no, self, &PopupExplorerTeamEquipmentWarning::No);
  popup._btnNo = no.refAs<Button>();
  // Shares its place with NO, so only one of them can be in use at a time.
  Button& reequip = Pressable(content, "Reequip", "RE-EQUIP", 0.53f, 0.95f, 0.04f, 0.18f, kRowColor);
  popup._btnReequip = reequip.refAs<Button>();  // the pop-up binds it itself
  // Centred and wide enough to overlap the buttons on both sides, so OK is meant to stand alone.
  Button& ok = Pressable(content, "Ok", "OK", 0.3f, 0.7f, 0.04f, 0.18f, kGoColor);
  OnClick(ok, self, &PopupExplorerTeamEquipmentWarning::Ok);
  popup._btnOk = ok.refAs<Button>();
  root.SetActive(true);
}

}  // namespace

// The three overlays hold no references to each other here, so none depends on another having been
// built before it.
void BuildPreBattleScreens(engine::Engine& engine) {
  BuildPreBattlePopup(engine);
  BuildMaxCapacity(engine);
  BuildEquipmentWarning(engine);
}

}  // namespace burrow
