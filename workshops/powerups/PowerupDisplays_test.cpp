/*
 * Exercises the power-up tiles, the details pop-up and the context menu on a small scene built in
 * code, with no scene asset. A base fixture sets up a stopped clock, a server time, a few icon
 * assets and a screen, and builds tiles with all their parts wired. A derived fixture adds a
 * definition catalogue, a lab and a wired pop-up. Each test calls Setup, clicks or raises an
 * event, then reads back texts, colours, fill amounts and active flags. Definitions, unlock rows
 * and the room hook live in statics, so the fixture's destructor puts those back.
 */
#include "workshops/powerups/PowerupDisplays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/AssetManager.h"
#include "core/PowerupAssetCollection.h"
#include "core/ServerClock.h"
#include "core/signin/TitleData.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "workshops/powerups/PowerupController.h"
#include "workshops/powerups/PowerupDefinitions.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupScreenHooks.h"

namespace burrow {
namespace {

using Type = Powerup::PowerupType;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

// Server time in milliseconds: an entry ending at kNow + 50'000 reads "50s" on its tile.
constexpr int64_t kNow = 1'800'000'000'000;
// The four colours differ from each other and from white, so a tile that mixes up icon and
// hexagon, or leaves one untinted, fails the comparison.
constexpr Color kSniperIcon{0.9f, 0.8f, 0.1f, 1};
constexpr Color kSniperHex{0.2f, 0.3f, 0.4f, 1};
constexpr Color kNoneIcon{0.5f, 0.5f, 0.5f, 1};
constexpr Color kNoneHex{0.1f, 0.1f, 0.1f, 1};

// Keeps the server clock inside a component, because running the clock takes a reference to an
// owner in the scene.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// Research values grow with the level, so a test can tell which row a text came from. Level 1
// gives 40 s, 2500 and lab level 2; level 2 gives 80 s, 5000 and lab level 3. Build time and
// production cost are the same for all rows.
Powerup Row(const std::string& id, Type type, int level) {
  Powerup p;
  p.id = id;
  p.type = type;
  p.level = level;
  p.config = "{}";
  p.buildTime = 100;
  p.gunpowderCost = 1200;
  p.labUpgradeTime = 40 * level;
  p.labUpgradeCost = 2500 * level;
  p.labUpgradeModuleLevel = level + 1;
  p.description = "Level {0}";
  return p;
}

// An image without a sprite reads as "none", so a missing icon fails as a text mismatch instead of
// a null dereference.
std::string Sprite(const Image& image) { return image.sprite ? image.sprite->name : "none"; }

// Shared scene for the tile and menu tests, and the base of the pop-up fixture.
class PowerupTilesTest : public ::testing::Test {
 protected:
  PowerupTilesTest() {
    auto& clockOwner = engine_.CreateObject("Clock").AddComponent<ClockOwner>();
    clockOwner.clock.Set(kNow);
    clockOwner.clock.Run(clockOwner.ref());
    auto collection = std::make_shared<PowerupAssetCollection>();
    // Only SNIPER and NONE have assets. NONE is what a locked loadout slot is expected to show.
    collection->powerups = {
        {Type::SNIPER, std::make_shared<engine::Sprite>(engine::Sprite{"powerups/sniper"}), kSniperIcon, kSniperHex},
        {Type::NONE, std::make_shared<engine::Sprite>(engine::Sprite{"powerups/none"}), kNoneIcon, kNoneHex}};
    engine_.CreateObject("Assets").AddComponent<AssetManager>().powerupCollection = collection;
    screen_ = &engine_.CreateObject("Screen");
    screen_->AddComponent<engine::ui::RectTransform>().Stretch();
    screen_->AddComponent<engine::ui::Canvas>();
  }
  // Both are static and would leak into the next test. The hook matters most: the pop-up fixture
  // stores a lambda there that captures the fixture itself, which would dangle once the fixture is
  // gone.
  ~PowerupTilesTest() override {
    TitleData::powerupData = {};
    PowerupScreenHooks::roomOfType = nullptr;
  }

  // Without a parent the object goes under the screen, so every object made here sits below the
  // canvas and has a RectTransform.
  engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(parent ? parent : screen_);
    o.AddComponent<engine::ui::RectTransform>();
    return o;
  }
  // Adds a child object carrying one component and returns a reference of that exact type, ready
  // to assign to a scene field.
  template <class T>
  engine::Ref<T> Part(engine::GameObject& parent, const std::string& name) {
    return Object(name, &parent).AddComponent<T>().template refAs<T>();
  }
  // A tile with every part; it wakes once they are set.
  template <class T>
  T& Tile() {
    engine::GameObject& o = Object("Tile");
    // Inactive while it is assembled, since the tile's Awake must find its button and images
    // already assigned.
    o.SetActive(false);
    T& tile = o.AddComponent<T>();
    tile.button = o.AddComponent<Button>().template refAs<Button>();
    tile.powerupImage = Part<Image>(o, "Icon");
    tile.hexagonImage = Part<Image>(o, "Hexagon");
    tile.kindNameText = Part<Text>(o, "Name");
    // Each check is settled at compile time by the fields the tile type declares, so one builder
    // serves every tile. This one holds for the queued tile, the only one with an overlay and a
    // time text.
    if constexpr (requires { tile.progressOverlayImage; }) {
      tile.progressOverlayImage = Part<Image>(o, "Overlay");
      tile.progressTimeText = Part<Text>(o, "Time");
    }
    if constexpr (requires { tile.emptyText; }) tile.emptyText = Part<Text>(o, "Empty");
    // Holds for the research tile, whose level text and its parent object are set together.
    if constexpr (requires { tile.levelText; }) {
      tile.levelDisplayParent = Object("LevelParent", &o).ref();
      tile.levelText = Part<Text>(o, "Level");
    }
    // Holds for two types, the produce tile and the research tile.
    if constexpr (requires { tile.lockedDisplay; }) tile.lockedDisplay = Object("Locked", &o).ref();
    o.SetActive(true);
    return tile;
  }

  // A stopped clock: the remaining times read exactly.
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  // Set in the constructor and owned by the engine; it is the default parent in Object.
  engine::GameObject* screen_ = nullptr;
  engine::LogCapture log_;
};

// Runs the same tile unlocked and then locked. Colours and the lock change with the flag, while
// the sprite, the kind name and the click stay the same.
TEST_F(PowerupTilesTest, AProduceTileOfALockedKindIsWhiteWithItsLockShown) {
  for (const bool unlocked : {true, false}) {
    auto& tile = Tile<PowerupDisplay_Produce>();
    int clicks = 0;
    // Counts a click only when the callback receives this very tile, so passing a different one
    // would leave the count at 0.
    tile.Setup(Row("sniper_1", Type::SNIPER, 1), unlocked, [&](PowerupDisplay& t) { clicks += &t == &tile; });
    EXPECT_EQ(tile.powerupImage->color, unlocked ? kSniperIcon : Color::white()) << unlocked;
    EXPECT_EQ(tile.hexagonImage->color, unlocked ? kSniperHex : Color::white()) << unlocked;
    EXPECT_EQ(tile.lockedDisplay->activeSelf(), !unlocked);
    EXPECT_EQ(Sprite(*tile.powerupImage), "powerups/sniper");
    EXPECT_EQ(tile.kindNameText->text, "SNIPER");
    // The locked kind's tile still opens its details.
    tile.button->Click();
    EXPECT_EQ(clicks, 1) << unlocked;
  }
}

// Two tiles of the same kind hear the same event, and the one whose entry matches both id and end
// time must react.
TEST_F(PowerupTilesTest, OnlyTheQueuesHeadShowsItsProgressAndTime) {
  const Powerup sniper = Row("sniper_1", Type::SNIPER, 1);
  auto& head = Tile<PowerupDisplay_Queued>();
  auto& second = Tile<PowerupDisplay_Queued>();
  // Ends 50 s from now against a build time of 100 s, so progress is 1 - 50/100 = 0.5 and the
  // overlay still covers half.
  const PowerupCrafting headEntry{PlayerPowerupData{"sniper_1", kNow + 50'000}};
  // Same id, a later end: another entry.
  const PowerupCrafting secondEntry{PlayerPowerupData{"sniper_1", kNow + 150'000}};
  head.Setup(sniper, headEntry);
  second.Setup(sniper, secondEntry);
  EXPECT_EQ(head.progressOverlayImage->fillAmount(), 1.0f) << "not started: fully covered";

  // Raised on the manager's static event rather than called on a tile, which also proves that
  // enabled tiles are subscribed.
  PowerupManager::OnCraftingUpdated.Invoke(headEntry);
  EXPECT_NEAR(head.Progress(), 0.5f, 1e-4);
  EXPECT_NEAR(head.progressOverlayImage->fillAmount(), 0.5f, 1e-4);
  EXPECT_TRUE(head.progressTimeText->gameObject().activeSelf());
  EXPECT_EQ(head.progressTimeText->text, "50s");
  EXPECT_EQ(second.Progress(), 0.0f);
  EXPECT_EQ(second.progressOverlayImage->fillAmount(), 1.0f);
  EXPECT_FALSE(second.progressTimeText->gameObject().activeSelf());
  // The cancel names the record in production.
  EXPECT_EQ(second.GetPlayerPowerupData().readyTimestamp, kNow + 150'000);
  EXPECT_TRUE(head.IsSamePowerup(sniper, headEntry));
  EXPECT_FALSE(head.IsSamePowerup(sniper, secondEntry));

  // A disabled tile stops following the head.
  head.gameObject().SetActive(false);
  // A marker value: had the disabled tile still followed the event, progress would have gone back
  // to 0.5.
  head.SetProgress(0.1f);
  PowerupManager::OnCraftingUpdated.Invoke(headEntry);
  EXPECT_EQ(head.Progress(), 0.1f);
}

// Covers both durations a queued tile can run over, the build time and the lab time, each set to
// 0.
TEST_F(PowerupTilesTest, AnEntryOfNoDurationIsDoneRatherThanDividedByZero) {
  Powerup instant = Row("sniper_1", Type::SNIPER, 1);
  instant.buildTime = 0;
  instant.labUpgradeTime = 0;
  auto& tile = Tile<PowerupDisplay_Queued>();
  // The end is still 20 s away, so a plain ratio would be 20/0. The tile must report full progress
  // instead.
  const PowerupCrafting entry{PlayerPowerupData{"sniper_1", kNow + 20'000}};
  tile.Setup(instant, entry);
  tile.OnCraftingUpdated(entry);
  EXPECT_EQ(tile.Progress(), 1.0f);
  // Back to 0 first, so that the second check can't pass on the value left by the production
  // update.
  tile.SetProgress(0);
  tile.OnUpgradeUpdated(entry);
  EXPECT_EQ(tile.Progress(), 1.0f);
  EXPECT_EQ(tile.progressOverlayImage->fillAmount(), 0.0f);
}

// Takes one slot through filled, empty and locked in turn, so each step also checks that the
// previous state's parts were switched off.
TEST_F(PowerupTilesTest, LoadoutSlotsFilledEmptyAndLocked) {
  auto& slot = Tile<PowerupDisplay_Equipped>();
  int clicks = 0;
  const auto click = [&](PowerupDisplay&) { ++clicks; };

  // Goes through the form that takes a record. The slot's own override must still run, or its
  // state would stay LOCKED, and the record must be kept for GetPlayerPowerupData.
  slot.Setup(Row("sniper_2", Type::SNIPER, 2), PlayerPowerupData{"sniper_2", 7}, click);
  EXPECT_EQ(slot.Shows(), PowerupDisplay_Equipped::State::POWERUP);
  EXPECT_TRUE(slot.powerupImage->gameObject().activeSelf());
  EXPECT_FALSE(slot.emptyText->gameObject().activeSelf());
  EXPECT_EQ(slot.GetPlayerPowerupData().id, "sniper_2");
  EXPECT_EQ(slot.hexagonImage->color, kSniperHex);
  EXPECT_TRUE(slot.button->Click());

  slot.SetupEmpty({});
  EXPECT_TRUE(slot.emptyText->gameObject().activeSelf());
  EXPECT_FALSE(slot.powerupImage->gameObject().activeSelf());
  EXPECT_EQ(slot.hexagonImage->color, slot.emptyHexagonColor);
  EXPECT_FALSE(slot.button->Click()) << "an empty slot without a click can't be pressed";

  // The same empty state with a callback: the callback alone decides whether the slot can be
  // pressed.
  slot.SetupEmpty(click);
  EXPECT_TRUE(slot.button->Click()) << "the pre-battle pop-up's empty slot opens the workshop";

  slot.SetupLocked();
  EXPECT_EQ(slot.Shows(), PowerupDisplay_Equipped::State::LOCKED);
  EXPECT_FALSE(slot.emptyText->gameObject().activeSelf());
  EXPECT_TRUE(slot.powerupImage->gameObject().activeSelf());
  EXPECT_EQ(Sprite(*slot.powerupImage), "powerups/none");
  EXPECT_EQ(slot.powerupImage->color, kNoneIcon);
  EXPECT_EQ(slot.hexagonImage->color, kNoneHex);
  EXPECT_FALSE(slot.button->Click());
  // One press on the filled slot and one on the empty slot with a callback; the two refused
  // presses add nothing.
  EXPECT_EQ(clicks, 2);
}

TEST_F(PowerupTilesTest, ResearchButtonsShowLevelOrMaxAndKeepColoursOnlyWhenUnlockedAndCleared) {
  // Two sniper levels make level 2 the top of its kind, so s2 reads "MAX" while s1 still shows its
  // number.
  const PowerupController catalogue(nullptr, {Row("s1", Type::SNIPER, 1), Row("s2", Type::SNIPER, 2)}, {}, {});
  struct Case {
    const char* id;
    bool unlocked, cleared;
    const char* level;
    bool coloured;
  };
  // Colours need both flags. The second row, unlocked but not cleared, is the one that is white
  // and yet can be pressed.
  const std::vector<Case> cases = {
      {"s1", true, true, "1", true},  {"s1", true, false, "1", false}, {"s1", false, true, "1", false},
      {"s2", true, true, "MAX", true}, {"s2", false, false, "MAX", false},
  };
  for (const Case& c : cases) {
    auto& tile = Tile<PowerupDisplay_Upgrade>();
    // The callback is empty but typed. Whether the button can be pressed must follow the unlocked
    // flag here, not the presence of a click.
    tile.Setup(*catalogue.FindPowerup(c.id), PowerupDisplay::OnPowerupClicked{}, c.unlocked, c.cleared);
    const std::string at = std::string(c.id) + " unlocked " + std::to_string(c.unlocked) + " cleared " +
                           std::to_string(c.cleared);
    EXPECT_EQ(tile.levelText->text, c.level) << at;
    EXPECT_EQ(tile.hexagonImage->color, c.coloured ? kSniperHex : Color::white()) << at;
    EXPECT_EQ(tile.lockedDisplay->activeSelf(), !c.unlocked) << at;
    EXPECT_EQ(tile.levelDisplayParent->activeSelf(), c.unlocked) << at;
    // White but unlocked can still be pressed.
    EXPECT_EQ(tile.button->interactable, c.unlocked) << at;
  }
}

// Adds a wired pop-up, a catalogue of three definitions and a lab at level 2 to the tile scene.
class PowerupPopupTest : public PowerupTilesTest {
 protected:
  PowerupPopupTest()
      : catalogue_(nullptr,
                   {Row("s1", Type::SNIPER, 1), Row("s2", Type::SNIPER, 2), Row("m1", Type::MEDIC, 1)}, {}, {}) {
    engine::GameObject& o = Object("Popup");
    // As with the tiles, the pop-up is activated only after its parts are set, so its Awake can
    // hook up the buttons.
    o.SetActive(false);
    popup_ = &o.AddComponent<PowerupZizerizUIPopup>();
    popup_->canvasGroup = o.AddComponent<engine::ui::CanvasGroup>().refAs<engine::ui::CanvasGroup>();
    popup_->footerText = Part<Text>(o, "Footer");
    popup_->buyButton = Part<Button>(o, "Buy");
    popup_->fullScreenCancelButton = Part<Button>(o, "Cancel");
    popup_->powerupDisplay.nameText = Part<Text>(o, "Name");
    popup_->powerupDisplay.levelText = Part<Text>(o, "Level");
    popup_->powerupDisplay.nextLevelText = Part<Text>(o, "Next");
    popup_->powerupDisplay.buildTimeText = Part<Text>(o, "Time");
    popup_->powerupDisplay.gunpowerderCostText = Part<Text>(o, "Cost");
    o.SetActive(true);
    // Pairs of a workshop level and the kinds unlocked there. The sniper appears at -1 and at 3,
    // to check that the negative row isn't taken for an unlocking level.
    TitleData::powerupData.unlockTypesPerLevel = {{-1, {Type::SNIPER}}, {1, {Type::MEDIC}}, {3, {Type::SNIPER}}};
    lab_.CurrentLevel = 2;
    // Reads hasLab_ on each call, so a test can take the lab away after the fixture is built. Any
    // other room type gives null.
    PowerupScreenHooks::roomOfType = [this](ZizerizModuleSettingData::ZizerizModuleTypes type) -> ZizerizModuleData* {
      return type == ZizerizModuleSettingData::ZizerizModuleTypes::SUPPLIES_LAB && hasLab_ ? &lab_ : nullptr;
    };
  }
  // Dereferences the look-up unchecked, so the id must be s1, s2 or m1.
  const PowerupDefinition& Def(const char* id) { return *catalogue_.FindPowerup(id); }

  PowerupController catalogue_;
  PowerupZizerizUIPopup* popup_ = nullptr;
  ZizerizModuleData lab_;
  bool hasLab_ = true;
};

// One pop-up is set up repeatedly without being closed, so each Setup must replace the button and
// footer left by the one before.
TEST_F(PowerupPopupTest, ProductionPopUpBuysWithoutClosingAndInformationNamesTheUnlockingLevel) {
  std::vector<std::string> bought;
  EXPECT_FALSE(popup_->IsOpen());
  popup_->Setup(Def("s1"), [&](const PowerupDefinition& p) { bought.push_back(p.id); });
  EXPECT_TRUE(popup_->IsOpen());
  EXPECT_EQ(popup_->canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(popup_->buyButton->gameObject().activeSelf());
  EXPECT_EQ(popup_->Footer(), PowerupZizerizUIPopup::defaultFooterText);
  EXPECT_EQ(popup_->powerupDisplay.levelText->text, "Level 1");
  EXPECT_EQ(popup_->powerupDisplay.gunpowerderCostText->text, "1,200");
  // The production time of 100 s, written as minutes and seconds.
  EXPECT_EQ(popup_->powerupDisplay.buildTimeText->text, "1m 40s");
  popup_->buyButton->Click();
  EXPECT_EQ(bought, std::vector<std::string>{"s1"});
  EXPECT_TRUE(popup_->IsOpen()) << "the owner closes it";

  // The row of level -1 is passed over; the sniper unlocks at 3, unlocked or not.
  popup_->Setup(Def("s2"), {});
  EXPECT_FALSE(popup_->buyButton->gameObject().activeSelf());
  EXPECT_EQ(popup_->Footer(), "Unlock at Workshop level 3");
  popup_->Setup(Def("m1"), {});
  EXPECT_EQ(popup_->Footer(), "Unlock at Workshop level 1");

  // Leaves only the negative row, so no level unlocks the sniper. The footer falls back to the
  // default text and the log names the kind.
  TitleData::powerupData.unlockTypesPerLevel = {{-1, {Type::SNIPER}}};
  popup_->Setup(Def("s1"), {});
  EXPECT_EQ(popup_->Footer(), PowerupZizerizUIPopup::defaultFooterText);
  EXPECT_TRUE(log_.Contains("Powerup SNIPER isn't unlockable?"));

  int closes = 0;
  popup_->OnClose = [&] { ++closes; };
  // Closing hides the pop-up through its canvas group and must also stop it blocking input, or the
  // invisible pop-up would swallow clicks.
  popup_->fullScreenCancelButton->Click();
  EXPECT_FALSE(popup_->IsOpen());
  EXPECT_EQ(popup_->canvasGroup->alpha, 0.0f);
  EXPECT_FALSE(popup_->canvasGroup->blocksRaycasts);
  EXPECT_EQ(closes, 1);
}

TEST_F(PowerupPopupTest, ResearchPopUpFootersFollowTheLabLevel) {
  // s1 -> s2 needs lab level 3.
  struct Case {
    int labLevel;
    bool withAction;
    const char* footer;
  };
  // Without an action the footer depends on the lab. At level 2 the required 3 is named; at level
  // 3 the requirement is met, so the default text stays.
  const std::vector<Case> cases = {
      {2, false, "Upgrade at Research Lab level 3"},
      {3, false, PowerupZizerizUIPopup::defaultFooterText},  // another research runs
      {3, true, PowerupZizerizUIPopup::defaultFooterText},
  };
  for (const Case& c : cases) {
    lab_.CurrentLevel = c.labLevel;
    // Closed first, so that IsOpen afterwards proves this Setup opened it and not the round
    // before.
    popup_->ClosePopup();
    // The null branch becomes an empty BuyAction. Time, cost and required lab level are expected
    // from s2, the level being researched: 80 s, 5000 and level 3.
    popup_->Setup(Def("s1"), &Def("s2"),
                  c.withAction ? PowerupZizerizUIPopup::BuyAction([](const PowerupDefinition&) {}) : nullptr);
    EXPECT_TRUE(popup_->IsOpen()) << c.labLevel;
    EXPECT_EQ(popup_->Footer(), c.footer) << c.labLevel << " " << c.withAction;
    EXPECT_EQ(popup_->buyButton->gameObject().activeSelf(), c.withAction);
    EXPECT_EQ(popup_->powerupDisplay.nextLevelText->text, "Level 2");
    EXPECT_EQ(popup_->powerupDisplay.buildTimeText->text, "1m 20s");
    EXPECT_EQ(popup_->powerupDisplay.gunpowerderCostText->text, "5,000");
  }
  popup_->powerupDisplay.SetFreeCostText();
  EXPECT_EQ(popup_->powerupDisplay.gunpowerderCostText->text, "FREE");

  popup_->ClosePopup();
  hasLab_ = false;
  // With no lab to read, Setup logs and leaves the pop-up closed.
  popup_->Setup(Def("s1"), &Def("s2"), {});
  EXPECT_FALSE(popup_->IsOpen());
  EXPECT_TRUE(log_.Contains("Cannot find Lab Module!"));
}

// Checks which buttons show, where the menu opens relative to the screen, and that choosing an
// entry runs its action and closes the menu.
TEST_F(PowerupTilesTest, TheMenuShowsTheGivenEntriesOpensAwayFromTheEdgeAndClosesAfterAnEntry) {
  engine::ui::Screen::SetSize(540, 960);
  engine::GameObject& o = Object("Menu");
  o.SetActive(false);
  auto& menu = o.AddComponent<PowerupDisplayContextMenu>();
  menu.canvas = o.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
  menu.contextMenuRect = Part<engine::ui::RectTransform>(o, "Rect");
  menu.cancelButton = Part<Button>(o, "Cancel");
  menu.infoButton = Part<Button>(o, "Info");
  menu.addButton = Part<Button>(o, "Add");
  menu.removeButton = Part<Button>(o, "Remove");
  menu.speedUpButton = Part<Button>(o, "SpeedUp");
  o.SetActive(true);
  EXPECT_FALSE(menu.IsShown());

  // Both anchors at one point make a 10 by 10 box centred at that share of the width, for example
  // x = 486 on the 540 wide screen for 0.9.
  const auto pivotAt = [&](float x) -> engine::GameObject& {
    engine::GameObject& p = Object("Pivot");
    auto& rt = *p.GetComponent<engine::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {x, 0.5f};
    rt.sizeDelta = {10, 10};
    return p;
  };
  std::vector<std::string> ran;
  engine::GameObject& left = pivotAt(0.0f);
  menu.Setup(left, {}, [&] { ran.push_back("info"); }, [&] { ran.push_back("add"); }, {}, {});
  EXPECT_TRUE(menu.IsShown());
  EXPECT_EQ(o.parent(), &left);
  // The menu's pivot follows the tile's horizontal position. At the left edge it is 0, so the menu
  // extends to the right; at 0.9 most of it lies to the left of the tile.
  EXPECT_NEAR(menu.contextMenuRect->pivot.x, 0.0f, 0.02f);
  EXPECT_EQ(menu.contextMenuRect->pivot.y, 0.0f);
  const std::vector<std::pair<const engine::Ref<Button>*, bool>> shown = {
      {&menu.cancelButton, false}, {&menu.infoButton, true},     {&menu.addButton, true},
      {&menu.removeButton, false}, {&menu.speedUpButton, false}};
  for (const auto& [b, visible] : shown) EXPECT_EQ((*b)->gameObject().activeSelf(), visible) << (*b)->gameObject().name();
  EXPECT_EQ(menu.GetAddButton(), &menu.addButton->gameObject());

  menu.addButton->Click();
  EXPECT_EQ(ran, std::vector<std::string>{"add"});
  EXPECT_FALSE(menu.IsShown());

  // The same menu is reused on another tile with only an info action, so the add action from the
  // first Setup must not linger.
  menu.Setup(pivotAt(0.9f), {}, [&] { ran.push_back("info"); }, {}, {}, {});
  EXPECT_NEAR(menu.contextMenuRect->pivot.x, 0.9f, 0.02f);
  menu.infoButton->Click();
  EXPECT_EQ(ran, (std::vector<std::string>{"add", "info"}));
  // The screen size is static, so it is set again for whatever test runs next.
  engine::ui::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace burrow
