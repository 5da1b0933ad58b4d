/*
 * Builds the screens shown after a battle and the loot objects on the battlefield, entirely in
 * code. Small helpers create and place the parts and return them, and the builders store
 * references to those parts in the fields of the screen, card and loot components, which do the
 * work at run time. Positions on the screens are fractions of the parent's rect, from 0 to 1.
 * Templates are registered first, as the components know them only by name. Each root stays
 * inactive until its fields, clicks and tutorial listeners are set, and is activated last.
 */
#include "app/BattleResultScreens.h"

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/screens/BattleLoseScreen.h"
#include "battle/screens/BattleResultCards.h"
#include "battle/screens/BattleWinScreen.h"
#include "backend/records/UnitInfoData.h"
#include "battle/screens/Lootables.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "player/TutorialState.h"
#include "dwellers/CharacterBattleParts.h"
#include "engine/ClickableObject.h"
#include "engine/Effects.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/DestroyedItemsPanel.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryWidgets.h"
#include "pvp/PvpPoints.h"
#include "ui/ftue/FTUEElementListener.h"

namespace burrow {

namespace {

using engine::Color;
using engine::Ref;
using engine::ui::Image;
using engine::ui::Text;
using namespace layout;

constexpr Color kShade{0.04f, 0.05f, 0.07f, 0.9f};
constexpr Color kPanel{0.14f, 0.15f, 0.18f, 1};
constexpr Color kCard{0.22f, 0.24f, 0.28f, 1};
constexpr Color kGold{0.95f, 0.78f, 0.3f, 1};
constexpr Color kRed{0.85f, 0.3f, 0.25f, 1};
constexpr Color kGreen{0.3f, 0.8f, 0.4f, 1};
constexpr Color kButton{0.3f, 0.55f, 0.3f, 1};
constexpr Color kLootBox{0.6f, 0.45f, 0.25f, 1};
constexpr Color kJail{0.45f, 0.45f, 0.5f, 1};
// Each count is both the number of slots built and the divisor for their width, so raising one
// narrows every slot in that row.
constexpr int kExplorerCards = 5;
constexpr int kEnemyCards = 6;
constexpr int kRewardTiles = 6;
constexpr int kItemTiles = 4;
constexpr float kSlide = 1080;  // the panels come in from beside the screen

constexpr const char* kVictoryBanner = "battle/victory banner";
constexpr const char* kDefeatBanner = "battle/defeat banner";
constexpr const char* kDestroyedTile = "battle/destroyed item";
constexpr const char* kBlueprintTile = "battle/destroyed blueprint";
constexpr const char* kSurvivor = "battle/survivor";
constexpr const char* kSurvivorModel = "battle/survivor model";

// Taps pass through by default; a caller asks for raycast only where the graphic must catch them,
// as a button's face or a screen's shade does.
Image& Fill(engine::GameObject& o, Color color, bool raycast = false) {
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = raycast;
  return image;
}

// from and to run across the parent's width, bottom and top up its height. The Image comes back
// rather than its object, so a caller can set its type or keep a reference to it.
Image& Part(engine::GameObject& parent, const std::string& name, float from, float to, float bottom, float top,
            Color color) {
  return Fill(Span(Child(parent, name), from, to, bottom, top), color);
}

// The text takes no taps, so one that lands on a button's label still reaches the button's own
// image.
Text& Caption(engine::GameObject& parent, const std::string& name, const std::string& text, float from, float to,
              float bottom, float top, int size) {
  Text& t = Label(parent, name, text);
  Span(t.gameObject(), from, to, bottom, top);
  t.fontSize = size;
  t.raycastTarget = false;
  return t;
}

// Lays its active children side by side across its width, in order.
class SpreadChildren : public engine::Component {
 public:
  // A fraction of the row's width, taken off both sides of each child, so neighbours stand 0.04
  // apart.
  float gap = 0.02f;

 protected:
  // Works the places out afresh on every call, so tiles may be added, hidden or destroyed at any
  // time without telling the row.
  void LateUpdate() override {
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* child : gameObject().children()) {
      // A child already marked destroyed may still be listed; skipping it keeps it from leaving an
      // empty place.
      if (child->activeSelf() && !child->destroyed()) shown.push_back(child);
    }
    // At least four columns, so a few tiles keep a quarter of the width each and line up from the
    // left instead of stretching. Two children take 0.02 to 0.23 and 0.27 to 0.48, and the right
    // half stays empty; six children get a sixth each. The minimum also keeps the divisor above
    // zero when nothing is shown.
    const float n = static_cast<float>(std::max<size_t>(shown.size(), 4));
    for (size_t i = 0; i < shown.size(); ++i) {
      const float from = static_cast<float>(i) / n;
      Span(*shown[i], from + gap, from + 1 / n - gap, 0, 1);
    }
  }
};

// Lays out and colours a slot whose parts Build has already made. count is the number of columns
// the row is divided into, and i must be below it: tile 1 of 4 spans 0.26 to 0.49.
PopupCrateRewardSlot& Tile(engine::GameObject& row, int i, int count) {
  PopupCrateRewardSlot& tile = PopupCrateRewardSlot::Build(row);
  engine::GameObject& o = tile.gameObject();
  const float w = 1.0f / static_cast<float>(count);
  Span(o, w * static_cast<float>(i) + 0.01f, w * static_cast<float>(i + 1) - 0.01f, 0, 1);
  Fill(o, kCard);
  Span(tile._imgBackgroundRarity->gameObject(), 0.04f, 0.96f, 0.04f, 0.96f);
  Span(tile._imgBorderRarity->gameObject(), 0, 1, 0.94f, 1);
  // The icon, then the amount (an item's name) above an item's pips at the bottom.
  Span(tile._imgIcon->gameObject(), 0.15f, 0.85f, 0.4f, 0.92f);
  tile._imgIcon->color = {0.85f, 0.8f, 0.6f, 1};
  Span(tile._txtAmount->gameObject(), 0, 1, 0.15f, 0.4f);
  tile._txtAmount->fontSize = 26;
  Span(tile._durabilityBackground->gameObject(), 0.1f, 0.9f, 0.03f, 0.13f);
  tile._durabilityBackground->color = {0.1f, 0.1f, 0.12f, 1};
  const size_t pips = tile._durabilitySlots.size();
  for (size_t p = 0; p < pips; ++p) {
    // The pips share 0.92 of the bar, each giving up 0.03 as the gap to the next. Four pips are
    // 0.2 wide and start at 0.04, 0.27, 0.5 and 0.73. The width stays above zero up to 30 pips,
    // and with no pips the loop, and so the division, is never reached.
    const float from = 0.04f + 0.92f * static_cast<float>(p) / static_cast<float>(pips);
    Span(tile._durabilitySlots[p]->gameObject(), from, from + 0.92f / static_cast<float>(pips) - 0.03f, 0.15f, 0.85f);
  }
  for (Image* image : {tile._imgBackgroundRarity.get(), tile._imgBorderRarity.get(), tile._imgIcon.get()}) {
    image->raycastTarget = false;
  }
  return tile;
}

// Fills column i of a fixed five-way split: card 0 spans 0.01 to 0.19 and card 4 spans 0.81 to
// 0.99.
ExplorerInformation& ExplorerCard(engine::GameObject& row, int i) {
  const float w = 1.0f / kExplorerCards;
  engine::GameObject& o = Span(Child(row, "Explorer " + std::to_string(i)), w * static_cast<float>(i) + 0.01f,
                               w * static_cast<float>(i + 1) - 0.01f, 0, 1);
  o.SetActive(false);  // wakes with its parts in place
  Fill(o, kCard);
  auto& card = o.AddComponent<ExplorerInformation>();
  card._imgExplorer = Part(o, "Portrait", 0.15f, 0.85f, 0.45f, 0.92f, {0.4f, 0.45f, 0.55f, 1}).refAs<Image>();
  card._txtName = Caption(o, "Name", "", 0.02f, 0.98f, 0.28f, 0.45f, 22).refAs<Text>();
  engine::GameObject& bar = Part(o, "HP Bar", 0.08f, 0.92f, 0.1f, 0.2f, {0.2f, 0.2f, 0.22f, 1}).gameObject();
  // The card gets two handles: the whole bar's object here, and below it the fill alone, the part
  // that shows the health.
  card._hpBar = bar.ref();
  Image& fill = Part(bar, "Fill", 0, 1, 0, 1, kGreen);
  // A filled image can be drawn in part while its rect goes on spanning the whole bar, so health
  // changes need no new layout.
  fill.type = Image::Type::Filled;
  card._imgHPFill = fill.refAs<Image>();
  // Only the colours are chosen here; the health at which one gives way to the next is up to the
  // card.
  card._colorHPHigh = kGreen;
  card._colorHPMiddle = kGold;
  card._colorHPLow = kRed;
  card._colorDead = {0.6f, 0.6f, 0.6f, 1};
  card._imgDead = Part(o, "Dead", 0.3f, 0.7f, 0.55f, 0.8f, kRed).refAs<Image>();
  // Switched off by its own flag, so activating the card below doesn't bring the mark up with it.
  card._imgDead->gameObject().SetActive(false);
  o.SetActive(true);
  return card;
}

// Unlike ExplorerCard it isn't switched off while it is built. Both screens call this under a root
// that is still inactive, so the card wakes with the root, after its parts are set.
ResultEnemyCard& EnemyCard(engine::GameObject& row, int i) {
  const float w = 1.0f / kEnemyCards;
  engine::GameObject& o = Span(Child(row, "Enemy " + std::to_string(i)), w * static_cast<float>(i) + 0.01f,
                               w * static_cast<float>(i + 1) - 0.01f, 0, 1);
  Fill(o, kCard);
  auto& card = o.AddComponent<ResultEnemyCard>();
  card._imgEnemy = Part(o, "Portrait", 0.15f, 0.85f, 0.45f, 0.92f, {0.55f, 0.35f, 0.3f, 1}).refAs<Image>();
  card._txtName = Caption(o, "Name", "", 0.02f, 0.98f, 0.26f, 0.44f, 18).refAs<Text>();
  engine::GameObject& bar = Part(o, "HP Bar", 0.08f, 0.92f, 0.06f, 0.22f, {0.2f, 0.2f, 0.22f, 1}).gameObject();
  Image& fill = Part(bar, "Fill", 0, 1, 0, 1, kRed);
  fill.type = Image::Type::Filled;
  card._imgHPFill = fill.refAs<Image>();
  card._txtHealth = Caption(bar, "Value", "", 0, 1, 0, 1, 16).refAs<Text>();
  return card;
}

// The squad's row and the enemies' row, each starting beside the screen.
struct CardPanels {
  // Handles only: the objects belong to the scene, and each screen copies these into its own
  // fields once the panels are built.
  Ref<engine::Transform> explorers, enemies;
  std::vector<Ref<ExplorerInformation>> explorerCards;
  std::vector<Ref<ResultEnemyCard>> enemyCards;
  Ref<Text> enemyHeader;
};

// Used by both screens, so a change to the rows shows on the victory and the defeat alike. The
// cards are made in order from the left, and the vectors keep that order.
CardPanels Cards(engine::GameObject& content) {
  CardPanels out;
  engine::GameObject& squad = Span(Child(content, "Explorers Stats"), 0.03f, 0.97f, 0.62f, 0.76f);
  // The anchors already mark the resting place; only the offset moves the panel away, here to the
  // left, while the enemies' panel starts as far to the right.
  Rect(squad).set_anchoredPosition({-kSlide, 0});
  for (int i = 0; i < kExplorerCards; ++i) out.explorerCards.push_back(ExplorerCard(squad, i).refAs<ExplorerInformation>());
  engine::GameObject& foes = Span(Child(content, "Enemies Stats"), 0.03f, 0.97f, 0.44f, 0.6f);
  Rect(foes).set_anchoredPosition({kSlide, 0});
  out.enemyHeader = Caption(foes, "Header", battle_result::kEnemySquad, 0, 1, 0.8f, 1, 26).refAs<Text>();
  // The enemies' cards get a row of their own below the header, which takes the top fifth; the
  // squad's cards sit directly in their panel, which has no header.
  engine::GameObject& row = Span(Child(foes, "Cards"), 0, 1, 0, 0.78f);
  for (int i = 0; i < kEnemyCards; ++i) out.enemyCards.push_back(EnemyCard(row, i).refAs<ResultEnemyCard>());
  out.explorers = squad.transform().ref();
  out.enemies = foes.transform().ref();
  return out;
}

// Both callers give it the band from 0.11 to 0.42. On the win screen that is exactly where the
// rewards are, and on the lose screen it covers the tip and the PvP points, so the panel starts
// hidden.
DestroyedItemsPanel& DestroyedPanel(engine::GameObject& content, float bottom, float top) {
  engine::GameObject& o = Span(Child(content, "Destroyed Items"), 0.05f, 0.95f, bottom, top);
  Fill(o, kPanel);
  Caption(o, "Title", "DESTROYED ITEMS", 0, 1, 0.84f, 1, 28);
  engine::GameObject& items = Span(Child(o, "Items"), 0.03f, 0.97f, 0.44f, 0.82f);
  // The container starts empty, and the spreader places whatever tiles are later put into it; the
  // blueprints' container works the same way.
  items.AddComponent<SpreadChildren>();
  Caption(o, "Blueprints Title", "BLUEPRINTS GAINED", 0, 1, 0.32f, 0.42f, 22);
  engine::GameObject& blueprints = Span(Child(o, "Blueprints"), 0.03f, 0.97f, 0.03f, 0.3f);
  blueprints.AddComponent<SpreadChildren>();
  auto& panel = o.AddComponent<DestroyedItemsPanel>();
  panel._destroyedItemTemplate = kDestroyedTile;
  panel._blueprintTemplate = kBlueprintTile;
  panel._destroyedItemsContainer = items.transform().ref();
  panel._blueprintsContainer = blueprints.transform().ref();
  o.SetActive(false);
  return panel;
}

// Hands back two things: the button as the result and its label through text, so that a screen can
// reword the label later. The button ends at 0.09, just under the panels that start at 0.11.
engine::ui::Button& WideButton(engine::GameObject& content, const std::string& name, const std::string& label,
                               Ref<Text>& text) {
  engine::GameObject& o = Span(Child(content, name), 0.3f, 0.7f, 0.03f, 0.09f);
  Fill(o, kButton, true);
  auto& button = o.AddComponent<engine::ui::Button>();
  text = Caption(o, "Label", label, 0, 1, 0, 1, 34).refAs<Text>();
  return button;
}

void RegisterTemplates(engine::Engine& engine) {
  // One name answers for all six templates, since they are registered together in a single pass;
  // building the screens again on the same engine then skips the lot.
  if (engine.HasTemplate(kVictoryBanner)) return;
  // Makes a builder for each banner. The returned lambda keeps the text as a bare pointer and runs
  // long after this call, so pass only string literals or text that lasts as long.
  const auto banner = [](const char* text, Color color) {
    return [text, color](engine::GameObject& o) {
      o.AddComponent<engine::ui::RectTransform>().Stretch();
      Text& t = Label(o, "Title", text);
      // Inset like the screens' cards, so the title doesn't touch the screen's edge.
      Span(t.gameObject(), 0.04f, 0.96f, 0, 1);
      t.fontSize = 72;
      t.color = color;
      t.raycastTarget = false;
    };
  };
  engine.RegisterTemplate(kVictoryBanner, banner("VICTORY", kGold));
  engine.RegisterTemplate(kDefeatBanner, banner("DEFEAT", kRed));
  engine.RegisterTemplate(kDestroyedTile, [](engine::GameObject& o) {
    // The rect is left without a size because the row the tile lands in spreads its children on
    // its own; a banner has no such row and stretches itself.
    o.AddComponent<engine::ui::RectTransform>();
    auto& tile = o.AddComponent<DestroyedItemDisplayer>();
    tile._background = Part(o, "Background", 0, 1, 0, 1, kCard).refAs<Image>();
    tile._border = Part(o, "Border", 0, 1, 0.94f, 1, kCard).refAs<Image>();
    tile._icon = Part(o, "Icon", 0.1f, 0.9f, 0.3f, 0.9f, {0.85f, 0.8f, 0.6f, 1}).refAs<Image>();
    tile._brokenIcon = Part(o, "Broken", 0.6f, 0.98f, 0.62f, 0.98f, kRed).refAs<Image>();
    tile._levelText = Caption(o, "Level", "", 0, 1, 0.02f, 0.28f, 22).refAs<Text>();
  });
  engine.RegisterTemplate(kBlueprintTile, [](engine::GameObject& o) {
    o.AddComponent<engine::ui::RectTransform>();
    auto& tile = o.AddComponent<InventoryBlueprintItemBase>();
    tile._background = Part(o, "Background", 0, 1, 0, 1, kCard).refAs<Image>();
    tile._border = Part(o, "Border", 0, 1, 0.9f, 1, kCard).refAs<Image>();
    tile._content = Part(o, "Blueprint", 0.2f, 0.8f, 0.4f, 0.88f, {0.4f, 0.6f, 0.9f, 1}).refAs<Image>();
    tile._content->sprite = Sprite("blueprint");
    tile._amountText = Caption(o, "Amount", "", 0, 1, 0.02f, 0.38f, 24).refAs<Text>();
  });
  // A survivor comes from two templates: this one gives the mover and an empty Model object, and
  // kSurvivorModel gives the visible box. BuildLoot names both on the jail.
  engine.RegisterTemplate(kSurvivor, [](engine::GameObject& o) {
    engine::GameObject& model = engine::Engine::Current().CreateObject("Model");
    model.SetParent(&o);
    auto& survivor = o.AddComponent<BattleRewardSurvivor>();
    survivor._modelContainer = model.transform().ref();
    survivor._speedMovement = 0.3f;  // three units a second at the jail's scale
    survivor._speedRotation = 6;
  });
  engine.RegisterTemplate(kSurvivorModel, [](engine::GameObject& o) {
    auto& box = o.AddComponent<engine::Renderer>();
    box.size = {0.7f, 1.6f, 0.7f};
    box.color = {0.35f, 0.7f, 0.55f, 1};
  });
}

// The tutorial claims a battle's rewards through the close button and leaves a battle
// through the back-from-battle button, which it alone shows; at each of these steps the
// other way out is locked, and every other step hides and locks the back-from-battle button.
// A step whose close only leads on has its hand there too, the step being another's.
void ListenToTutorial(BattleWinScreen& screen, engine::ui::Button& close, engine::ui::Button& back,
                      engine::GameObject& content) {
  using S = FTUEStep;
  using Listener = FTUEElementListener;
  using W = BattleWinScreen;
  // The lambdas below outlive this call and may outlive the buttons, so they hold references that
  // can be tested rather than plain C++ ones.
  const Ref<engine::ui::Button> closeRef = close.refAs<engine::ui::Button>();
  const Ref<engine::GameObject> backRef = back.gameObject().ref();
  const auto showBack = [backRef](bool shown) {
    if (backRef) backRef->SetActive(shown);
  };
  engine::ui::Signal<> lockBack;
  lockBack.AddSceneListener(screen, &W::FTUEResetState);
  lockBack.AddSceneListener(screen, &W::FTUEDisableBack);
  lockBack.AddSceneListener(screen, [showBack] { showBack(false); });
  engine::GameObject& hand = TapHand(content, "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  // The event's loot is taken on the field, and the city's second visit starts on the world
  // map the event's second win leads to: the close only leads to them.
  screen._closeLeadsOn = {S::SELECT_EVENT_LOOT, S::SELECT_CITY_SECOND_TIME};
  std::vector<S> claims = {S::FIRST_TIME_LOOT, S::SECOND_TIME_LOOT};
  // The steps whose close only leads on need the same lock and the same hand, so they are taken
  // from the screen's own list. A step added there gets its row here too, which makes four rows
  // for now.
  claims.insert(claims.end(), screen._closeLeadsOn.begin(), screen._closeLeadsOn.end());
  for (S step : claims) {
    // Filled in by hand because the lock has several listeners and the hand belongs on the close
    // button, while Listener::Row is used below for a single method and its pivot.
    Listener::FTUEEvent row;
    row.step = step;
    row.callbackConfiguration = lockBack;
    row.pivotIndicator = close.gameObject().ref();
    rows.push_back(std::move(row));
  }
  for (S step : {S::FIRST_BATTLE_BACK, S::SECOND_BATTLE_BACK}) {
    Listener::FTUEEvent row = Listener::Row(step, screen, &W::FTUEEnableBack, &back.gameObject());
    // Row already has the screen enable the way back; this adds what is seen of it, showing the
    // button and turning the close button off so that only one way out answers.
    row.callbackConfiguration.AddSceneListener(screen, [showBack, closeRef] {
      showBack(true);
      if (closeRef) closeRef->interactable = false;
    });
    rows.push_back(std::move(row));
  }
  // At any other step the back button is locked and hidden, and the hand goes as well.
  engine::ui::Signal<> disable = Listener::DisableHidingHand(screen, &W::FTUEResetState, &hand);
  // The disable signal already resets the screen and hides the hand; these two lines add the same
  // locking and hiding of the back button that the claim steps use.
  disable.AddSceneListener(screen, &W::FTUEDisableBack);
  disable.AddSceneListener(screen, [showBack] { showBack(false); });
  Listener& listener = Listener::Add(screen.gameObject(), std::move(rows), std::move(disable), &hand);
  listener._canDebug = false;
}

// The screen component is added halfway, as the tile loops push straight into its lists. That
// works because the root is inactive throughout: nothing on it wakes until the last line, when all
// fields are set.
void BuildWinScreen(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "BattleWinScreen", 700);
  root.SetActive(false);  // wakes with its parts in place
  engine::GameObject& content = Child(root, "Victory Content");
  Rect(content).Stretch();
  Fill(content, kShade, true);  // takes the taps meant for the battle behind it
  engine::GameObject& banners = Span(Child(content, "Banner"), 0, 1, 0.84f, 0.94f);
  engine::GameObject& inside = Span(Child(content, "Banner Inside"), 0, 1, 0.8f, 0.9f);
  const CardPanels cards = Cards(content);
  engine::GameObject& rewards = Span(Child(content, "Rewards"), 0.05f, 0.95f, 0.11f, 0.42f);
  Fill(rewards, kPanel);
  Text& caption = Caption(rewards, "Caption", "REWARDS", 0, 1, 0.88f, 1, 28);
  engine::GameObject& row = Span(Child(rewards, "Resources"), 0.02f, 0.98f, 0.5f, 0.86f);
  auto& screen = root.AddComponent<BattleWinScreen>();
  // Six resource tiles go across the panel; the four item tiles get only its lower left, leaving
  // the lower right to the survivors, fragments and PvP strips.
  for (int i = 0; i < kRewardTiles; ++i) screen.rewardSlots.push_back(Tile(row, i, kRewardTiles).refAs<PopupCrateRewardSlot>());
  engine::GameObject& items = Span(Child(rewards, "Items"), 0.02f, 0.6f, 0.04f, 0.46f);
  for (int i = 0; i < kItemTiles; ++i) screen._itemSlots.push_back(Tile(items, i, kItemTiles).refAs<PopupCrateRewardSlot>());
  engine::GameObject& units = Part(rewards, "Survivors", 0.62f, 0.98f, 0.32f, 0.46f, kCard).gameObject();
  Caption(units, "Label", "SURVIVORS", 0, 0.6f, 0, 1, 22);
  screen._txtUnitsReward = Caption(units, "Amount", "", 0.6f, 1, 0, 1, 26).refAs<Text>();
  engine::GameObject& fragments = Part(rewards, "Fragments", 0.62f, 0.98f, 0.18f, 0.31f, kCard).gameObject();
  Caption(fragments, "Label", "FRAGMENTS", 0, 0.6f, 0, 1, 22);
  screen._txtFragmentsReward = Caption(fragments, "Amount", "", 0.6f, 1, 0, 1, 26).refAs<Text>();
  engine::GameObject& pvp = Part(rewards, "PvP Points", 0.62f, 0.98f, 0.04f, 0.17f, kCard).gameObject();
  Caption(pvp, "Label", "PVP POINTS", 0, 0.6f, 0, 1, 22);
  auto& won = pvp.AddComponent<PvpPoints>();
  // Only the winning half of PvpPoints is filled in; the lose screen fills the other half on its
  // own copy. The component sits on the very object it is given to show, so while that is hidden
  // the screen has to reach it through pvpPointsRewardDisplay.
  won._winObject = pvp.ref();
  won._txtWin = Caption(pvp, "Amount", "", 0.6f, 1, 0, 1, 26).refAs<Text>();
  // All three strips start hidden, since a battle need not give any of these rewards.
  for (engine::GameObject* o : {&units, &fragments, &pvp}) o->SetActive(false);
  DestroyedItemsPanel& destroyed = DestroyedPanel(content, 0.11f, 0.42f);
  Ref<Text> label;
  engine::ui::Button& close = WideButton(content, "Close", BattleWinScreen::kLabelHome, label);
  engine::GameObject& home = Span(Child(content, "Back From Battle"), 0.02f, 0.2f, 0.94f, 0.99f);
  Fill(home, kCard, true);
  auto& homeButton = home.AddComponent<engine::ui::Button>();
  Caption(home, "Label", "BACK", 0, 1, 0, 1, 24);
  home.SetActive(false);  // the tutorial shows it
  engine::GameObject& message =
      Caption(content, "Win Message", "THE SQUAD WON THE BATTLE", 0.04f, 0.96f, 0.77f, 0.8f, 24).gameObject();

  screen._delayToShowEndBattle = 1.0f;
  screen._timeToHideAnimation = 0.6f;
  screen._speedStatsMovement = 0.4f;
  // Zero is the panels' anchored place, so each travels the full 1080 of kSlide, from opposite
  // sides. If the offsets set in Cards change, these can stay as they are.
  screen._explorersDestination = 0;
  screen._enemiesDestination = 0;
  screen._victoryOffset = 40;
  screen._speedVictoryMovement = 0.5f;
  screen._animation = kVictoryBanner;
  screen._animationContainer = banners.transform().ref();
  screen._animationContainerInside = inside.transform().ref();
  screen._winMessage = message.ref();
  screen._btnBack = close.refAs<engine::ui::Button>();
  screen._btnBackText = label;
  screen._explorersInfo = cards.explorerCards;
  screen._enemiesInfo = cards.enemyCards;
  screen.enemySquadHeaderText = cards.enemyHeader;
  screen._explorersStats = cards.explorers;
  screen._enemiesStats = cards.enemies;
  screen._victoryContent = content.ref();
  screen._btnBackFromBattle = home.ref();
  screen._destroyedItemsPanel = destroyed.refAs<DestroyedItemsPanel>();
  screen._rewardsPanel = rewards.ref();
  screen._firstNewUnitReward = units.ref();
  screen._fragmentsReward = fragments.ref();
  screen.pvpPointsRewardDisplay = won.refAs<PvpPoints>();
  screen._txtRewards = caption.refAs<Text>();
  const Ref<BattleWinScreen> self = screen.refAs<BattleWinScreen>();
  OnClick(close, self, &BattleWinScreen::OnCloseButtonPressed);
  OnClick(homeButton, self, &BattleWinScreen::BackFromBattle);
  // The back-from-battle button's way home.
  BattleWinScreen::OnBack.Add(&screen, [] {
    // Looked up on each tap rather than captured, so the screen can be built before there is a
    // battle; without a manager the tap does nothing.
    if (BattleManager* battle = BattleManager::Instance()) battle->Back();
  });
  // Done while the root is still inactive, because the tutorial's listener is put on the screen's
  // own object and should wake together with it.
  ListenToTutorial(screen, close, homeButton, content);
  root.SetActive(true);
}

// Follows the win screen's pattern with a single way out: no rewards, no tutorial rows and no
// second button. Nothing is pushed into the component while the parts are made, so it can be added
// after them.
void BuildLoseScreen(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "BattleLoseScreen", 700);
  root.SetActive(false);
  engine::GameObject& content = Child(root, "Defeat Content");
  Rect(content).Stretch();
  Fill(content, kShade, true);
  engine::GameObject& banners = Span(Child(content, "Banner"), 0, 1, 0.84f, 0.94f);
  engine::GameObject& inside = Span(Child(content, "Banner Inside"), 0, 1, 0.84f, 0.94f);
  engine::GameObject& timesUp = Caption(content, "Times Up", "TIME'S UP!", 0.04f, 0.96f, 0.78f, 0.83f, 40).gameObject();
  timesUp.GetComponent<Text>()->color = kGold;
  // Off by default, because not every defeat comes from the clock; the screen gets the object as
  // _txtTimesUp.
  timesUp.SetActive(false);
  const CardPanels cards = Cards(content);
  engine::GameObject& tip = Part(content, "Tip", 0.05f, 0.95f, 0.26f, 0.4f, kPanel).gameObject();
  Caption(tip, "Title", "TIP", 0, 1, 0.7f, 1, 24);
  Text& tipText = Caption(tip, "Text", "", 0.04f, 0.96f, 0.05f, 0.7f, 26);
  engine::GameObject& pvp = Part(content, "PvP Points", 0.25f, 0.75f, 0.2f, 0.25f, kCard).gameObject();
  Caption(pvp, "Label", "PVP POINTS LOST", 0, 0.7f, 0, 1, 24);
  auto& lost = pvp.AddComponent<PvpPoints>();
  lost._loseObject = pvp.ref();
  lost._txtLose = Caption(pvp, "Amount", "", 0.7f, 1, 0, 1, 26).refAs<Text>();
  pvp.SetActive(false);
  DestroyedItemsPanel& destroyed = DestroyedPanel(content, 0.11f, 0.42f);
  Ref<Text> label;
  engine::ui::Button& back = WideButton(content, "Back", "BACK", label);

  auto& screen = root.AddComponent<BattleLoseScreen>();
  screen._delayToShowEndBattle = 1.0f;
  screen._timeToHideAnimation = 0.6f;
  screen._speedStatsMovement = 0.4f;
  screen._animation = kDefeatBanner;
  screen._animationContainer = banners.transform().ref();
  screen._animationContainerInside = inside.transform().ref();
  screen._btnBack = back.refAs<engine::ui::Button>();
  screen._btnBackText = label;
  screen._txtTimesUp = timesUp.ref();
  screen._explorersInfo = cards.explorerCards;
  screen._enemiesInfo = cards.enemyCards;
  screen.enemySquadHeaderText = cards.enemyHeader;
  screen._explorersStats = cards.explorers;
  screen._enemiesStats = cards.enemies;
  // The screen gets the text here and the whole tip box as warningMessageObj, so the box can be
  // switched off as one. The text is built empty and reads only as a title until a message is put
  // in.
  screen._txtWarningMessage = tipText.refAs<Text>();
  screen._warningMessages = {"Equip better weapons and outfits in the inventory before a battle.",
                             "Train your dwellers: a higher level hits harder and lasts longer.",
                             "Power-ups can turn a battle: use them while the fight is on."};
  screen.pvpPoints = lost.refAs<PvpPoints>();
  screen.warningMessageObj = tip.ref();
  screen._destroyedItemsPanel = destroyed.refAs<DestroyedItemsPanel>();
  OnClick(back, screen.refAs<BattleLoseScreen>(), &BattleLoseScreen::OnBackButtonPressed);
  root.SetActive(true);
}

// Makes a tappable box with a marker above it, placed relative to parent. It comes back inactive,
// so the caller can add more parts, as the jail does, and must activate it afterwards.
Lootable& LootObject(engine::GameObject& parent, const std::string& name, engine::Vector3 at, Color color) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetActive(false);
  o.SetParent(&parent);
  o.transform().localPosition = at;
  auto& box = o.AddComponent<engine::Renderer>();
  box.size = {1.6f, 1.2f, 1.2f};
  box.color = color;
  o.AddComponent<engine::ClickableObject>();
  engine::GameObject& marker = parent.engine().CreateObject("Open");
  marker.SetParent(&o);
  marker.transform().localPosition = {0, 1.3f, 0};
  auto& markerBox = marker.AddComponent<engine::Renderer>();
  markerBox.size = {0.5f, 0.5f, 0.5f};
  markerBox.color = kGold;
  auto& loot = o.AddComponent<Lootable>();
  loot._indicative = marker.ref();
  return loot;
}

// The event battle's loot is taken from the first loot object, the one standing for the
// point's loot: a tap on it answers the step and shows the squad's inventory, where the won
// items were carried; every other step leaves it unselectable. Its hand stands over it on a
// canvas that faces the battle camera.
void ListenToTutorial(Lootable& loot) {
  engine::GameObject& o = loot.gameObject();
  const Ref<Lootable> self = loot.refAs<Lootable>();
  if (auto* clickable = o.GetComponent<engine::ClickableObject>()) {
    clickable->onPress.Add(clickable, [self] {
      // The listener stays on the box for good, so it checks on every tap that the loot still
      // exists, can be selected and is the one the tutorial waits for; at other times this handler
      // ignores the tap.
      if (!self || !self->IsSelectable() || !self->FTUEWaiting()) return;
      self->CheckFTUEStepCompleted();
      // A default UnitInfoData is sent just to raise the event, so its listeners learn nothing
      // about the squad from it.
      UnitInfoData squad;
      GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(squad);
    });
  }
  engine::GameObject& canvas = o.engine().CreateObject("FTUE Canvas");
  canvas.SetParent(&o);
  canvas.transform().localPosition = {0, 1.0f, 0};
  // At 100 pixels per unit this makes the canvas 1 by 0.8 units in the world; change the two
  // numbers together to keep the hand's size.
  canvas.AddComponent<engine::ui::RectTransform>().sizeDelta = {100, 80};
  auto& world = canvas.AddComponent<engine::ui::Canvas>();
  world.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  world.pixelsPerUnit = 100;
  auto& billboard = canvas.AddComponent<BillboardBehavior>();
  billboard._back = {0, 0, 1};  // a world canvas is drawn facing the way the camera looks
  engine::GameObject& hand = TapHand(canvas, "FTUE Indicator");
  hand.SetActive(false);
  using Listener = FTUEElementListener;
  // The hand waits for the victory's close: the loot is not taken during the fight.
  Listener::FTUEEvent row =
      Listener::Row(FTUEStep::SELECT_EVENT_LOOT, loot, &Lootable::FTUESelectable, &canvas, /*hideIndicator=*/true);
  row.callbackConfiguration.AddSceneListener(billboard, [b = billboard.refAs<BillboardBehavior>()] {
    // The camera is fetched when the step comes up, not while building, when there may be no
    // battle yet.
    BattleManager* battle = BattleManager::Instance();
    if (b && battle) b->SetCamera(battle->_camera.get());
  });
  std::vector<Listener::FTUEEvent> rows;
  rows.push_back(std::move(row));
  Listener& listener = Listener::Add(loot.gameObject(), std::move(rows),
                                     Listener::DisableHidingHand(loot, &Lootable::FTUEDisableSelection, &hand), &hand);
  listener._canDebug = false;
  GameEvents::OnBattleWinPopupWasClosed.Add(&loot, [guide = listener.refAs<Listener>()] {
    // Both the listener's own step and the tutorial's saved step must match, so closing the
    // victory at another step, or while the two disagree, leaves the hand hidden. The reference is
    // tested first because the event can outlive the loot.
    if (guide && guide->GetCurrentStep() == FTUEStep::SELECT_EVENT_LOOT &&
        TutorialState::CurrentStep() == FTUEStep::SELECT_EVENT_LOOT) {
      guide->ShowWaitingIndicator();
    }
  });
}

// Everything hangs under one inactive root, so the manager and its loot wake only when the lists
// and the jail's parts are complete.
void BuildLoot(engine::Engine& engine) {
  engine::GameObject& root = engine.CreateObject("Lootables");
  root.SetActive(false);
  auto& manager = root.AddComponent<LootablesManager>();
  // The first entry matters: the tutorial is attached to the front of this list further down, so a
  // new loot object belongs after it.
  manager._lootables.push_back(LootObject(root, "Loot", {-4.5f, 0.6f, 8}, kLootBox).refAs<Lootable>());
  Lootable& jail = LootObject(root, "Jail", {7, 0.9f, -4}, kJail);
  // The jail starts as an ordinary loot box and is then enlarged, so it relies on LootObject
  // having added the renderer.
  jail.GetComponent<engine::Renderer>()->size = {3, 1.8f, 2};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& pivot = engine.CreateObject("Pivot " + std::to_string(i));
    pivot.SetParent(&jail.gameObject());
    // Three places in a line along the jail's width, at -0.9, 0 and 0.9.
    pivot.transform().localPosition = {-0.9f + 0.9f * static_cast<float>(i), 0, 0};
    jail._characterPivots.push_back(pivot.transform().ref());
  }
  engine::GameObject& door = engine.CreateObject("Door");
  door.SetParent(&jail.gameObject());
  // Half of the jail's depth of 2 is 1, so the door stands 0.05 beyond the box's face. It is a
  // bare object without a renderer of its own.
  door.transform().localPosition = {0, 0, -1.05f};
  jail._door = door.transform().ref();
  engine::GameObject& ceiling = engine.CreateObject("Ceiling");
  ceiling.SetParent(&jail.gameObject());
  ceiling.transform().localPosition = {0, 1, 0};
  jail._jailCeiling = ceiling.ref();
  // The debris plays from the ceiling's own object, so switching the ceiling off takes the
  // particles with it.
  jail._jailDebris = ceiling.AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
  jail._survivorTemplate = kSurvivor;
  jail._survivorModelTemplate = kSurvivorModel;
  jail._openJailAnimationDelay = 0.8f;
  jail._delayBetweenSurvivors = 0.4f;
  manager._lootables.push_back(jail.refAs<Lootable>());
  manager._lootables.push_back(LootObject(root, "Loot 3", {6, 0.6f, 9}, kLootBox).refAs<Lootable>());
  // Kept in a field of its own and not in the list, which is why it is activated separately below.
  manager._deadBackpack = LootObject(root, "Dead Backpack", {-7, 0.4f, -4}, kLootBox).refAs<Lootable>();
  ListenToTutorial(*manager._lootables.front());
  // These only set the objects' own flags, as the root above them is still off; the root's
  // activation then brings them all up at once.
  for (const auto& loot : manager._lootables) loot->gameObject().SetActive(true);
  manager._deadBackpack->gameObject().SetActive(true);
  root.SetActive(true);
}

}  // namespace

// The templates go first: both screens are active by the time their builders return, and they and
// the jail hold nothing but template names.
void BuildBattleResultScreens(engine::Engine& engine) {
  RegisterTemplates(engine);
  BuildWinScreen(engine);
  BuildLoseScreen(engine);
  BuildLoot(engine);
}

}  // namespace burrow
