// The result screens and the loot objects over a bare scene: what the victory shows of the
// server's booking and when, the presses out of each screen, the defeat's tip and raid
// layout, and the loot objects' filling, jail and taps.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/records/UnitInfoData.h"
#include "battle/screens/BattleLoseScreen.h"
#include "battle/screens/BattleResultCards.h"
#include "battle/screens/BattleWinScreen.h"
#include "battle/screens/Lootables.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/DwellersManager.h"
#include "engine/ClickableObject.h"
#include "engine/Effects.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/DestroyedItemsPanel.h"
#include "items/crates/PopupOpenCrate.h"
#include "player/BattleRewardEvents.h"
#include "player/InventoryEvents.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpPoints.h"
#include "world/map/GlobalLocationsManager.h"

// Loot records name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace burrow {
namespace {

using Slot = PopupCrateRewardSlot::TypeCreateReward;

// Holds a bare scene for both result screens: a map whose current point is `point_`, and builders
// that wire only the fields a test needs. No BattleManager is created, so the explorer and enemy
// cards stay unfilled here. `map_` and everything the builders return belong to `engine_` and are
// only borrowed.
class ResultScreensTest : public ::testing::Test {
 protected:
  ResultScreensTest() {
    // The sink is global, so the destructor puts it back; until then log lines from the code under
    // test are swallowed.
    engine::Log::SetSink([](const engine::LogEntry&) {});
    map_ = &engine_.CreateObject("Map").AddComponent<GlobalLocationsManager>();
    point_ = std::make_shared<PointLocationData>();
    point_->UID = "point";
    // The map and the fixture share one record, so a test that edits `point_` changes what the
    // screen reads at its next lookup.
    map_->currentLocalPoint = point_;
    engine_.RegisterTemplate("tile", [](engine::GameObject& o) { o.AddComponent<DestroyedItemDisplayer>(); });
    engine_.RegisterTemplate("blueprint", [](engine::GameObject&) {});
    // Counts how often the victory announces its close. The handler captures `this`, and the event
    // outlives the fixture, so it has to be removed in the destructor or a later test would call
    // into a dead object.
    GameEvents::OnBattleWinPopupWasClosed.Add(this, [this] { ++closed_; });
  }
  ~ResultScreensTest() override {
    GameEvents::OnBattleWinPopupWasClosed.RemoveAll(this);
    engine::Log::SetSink(nullptr);
  }

  // The object is handed back inactive with its canvas already on it. Callers add the screen, fill
  // its fields and only then activate it, so that the screen wakes with its fields set and finds
  // the canvas.
  engine::GameObject& Screen(const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    return o;
  }
  // The panel's object stays inactive, so a test can tell from `activeSelf` whether the screen has
  // shown it. The template names must match those registered in the constructor.
  DestroyedItemsPanel& Panel(engine::GameObject& parent) {
    engine::GameObject& o = engine_.CreateObject("Destroyed");
    o.SetParent(&parent);
    auto& panel = o.AddComponent<DestroyedItemsPanel>();
    panel._destroyedItemTemplate = "tile";
    panel._blueprintTemplate = "blueprint";
    o.SetActive(false);
    return panel;
  }
  engine::ui::Text& Text(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    return o.AddComponent<engine::ui::Text>();
  }

  // A raid's points widget with both of its values.
  PvpPoints& Points(engine::GameObject& parent) {
    engine::GameObject& o = engine_.CreateObject("PvP");
    o.SetParent(&parent);
    auto& points = o.AddComponent<PvpPoints>();
    points._txtWin = Text(o, "Win").refAs<engine::ui::Text>();
    points._winObject = points._txtWin->gameObject().ref();
    points._txtLose = Text(o, "Lose").refAs<engine::ui::Text>();
    points._loseObject = points._txtLose->gameObject().ref();
    return points;
  }
  // A raid whose points before it differ from the profile's, under the title data's factors.
  void Raid(bool raid) {
    // The opponent's id and name are set or cleared together, so that one fixture can switch
    // between a raid and an ordinary point within a loop.
    point_->pvpOpponentPlayerId = raid ? "p2" : "";
    point_->pvpOpponentPlayerName = raid ? "RIVAL" : "";
    point_->pvpPreBattlePlayerPoints = 1000;
    point_->pvpPreBattleOpponentPoints = 1400;
    // Loops call this more than once, so the manager is created only the first time. The pair is
    // the rating factors 400 and 32, which the expected points in the tests are worked out from.
    if (!PVPManager::Instance()) engine_.CreateObject("PvP Manager").AddComponent<PVPManager>().elo = {400, 32};
  }

  // Builds a victory screen with four resource slots, four item slots and short delays, then
  // activates it. Fields that are left unset, such as the banner and the moving stats, exercise
  // the screen's handling of empty references.
  BattleWinScreen& Win() {
    engine::GameObject& o = Screen("Win");
    auto& win = o.AddComponent<BattleWinScreen>();
    for (int i = 0; i < 4; ++i) {
      win.rewardSlots.push_back(PopupCrateRewardSlot::Build(o).refAs<PopupCrateRewardSlot>());
      win._itemSlots.push_back(PopupCrateRewardSlot::Build(o).refAs<PopupCrateRewardSlot>());
    }
    win._btnBackText = Text(o, "Label").refAs<engine::ui::Text>();
    // The screen writes this label only when destroyed items arrive or when they have been shown,
    // so the starting text has to be supplied here.
    win._btnBackText->text = BattleWinScreen::kLabelHome;
    engine::GameObject& button = engine_.CreateObject("Close");
    button.SetParent(&o);
    win._btnBack = button.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    engine::GameObject& rewards = engine_.CreateObject("Rewards");
    rewards.SetParent(&o);
    win._rewardsPanel = rewards.ref();
    win._destroyedItemsPanel = Panel(o).refAs<DestroyedItemsPanel>();
    // With these two waits of half a second and the fixed ones of 250 and 1000 milliseconds, the
    // sequence lasts 0.5 + 0.5 + 0.25 + 1 = 2.25 seconds.
    win._delayToShowEndBattle = 0.5f;
    win._timeToHideAnimation = 0.5f;
    engine::GameObject& units = engine_.CreateObject("Units");
    units.SetParent(&o);
    win._firstNewUnitReward = units.ref();
    win._txtUnitsReward = Text(units, "Amount").refAs<engine::ui::Text>();
    o.SetActive(true);
    return win;
  }
  // Through the whole victory sequence, in real time while the game clock stands.
  void PlayVictory() {
    // The screen must exist before this event, since raising it is what starts the sequence. The
    // 200 steps of 0.02 make 4 seconds, well past the 2.25 the sequence needs; game time is
    // stopped to show that its waits do not depend on it.
    GameEvents::BattleEnd.Invoke(true);
    engine_.set_timeScale(0);
    for (int i = 0; i < 200; ++i) engine_.Step(0.02);
    engine_.set_timeScale(1);
  }
  // Reads the visible tiles back in slot order as pairs of type and amount. Hidden slots are
  // skipped, and a tile without an amount counts as 0.
  static std::vector<std::pair<Slot, int>> Shown(const std::vector<engine::Ref<PopupCrateRewardSlot>>& slots) {
    std::vector<std::pair<Slot, int>> out;
    for (const auto& s : slots) {
      if (!s->gameObject().activeSelf()) continue;
      const std::string amount = s->_txtAmount->enabled() ? s->_txtAmount->text : "";
      // The amount text starts with two characters that are not part of the number, so they are
      // cut off before parsing. A non-empty text with no digits after them would make `stoi`
      // throw.
      out.emplace_back(s->Type(), amount.empty() ? 0 : std::stoi(amount.substr(2)));
    }
    return out;
  }
  // Raises the server's booking with only the given figures set. The second argument is the common
  // blueprints; the four other rarities are zero and so get no tile.
  static void Credit(int food, int commonBlueprints, int sc = 0) {
    BattleRewardsCredited credited;
    credited.food = food;
    credited.sc = sc;
    credited.blueprints = profile::Blueprints(commonBlueprints, 0, 0, 0, 0);
    BattleRewardEvents::OnBattleRewardsCredited.Invoke(credited);
  }
  // One weapon and one common blueprint are lost, which gives the panel two tiles.
  static void Destroyed() {
    ItemData gun;
    gun.Type = ItemData::ItemType::WEAPON;
    DestroyedItemsData data({gun}, profile::Blueprints(1, 0, 0, 0, 0));
    GameEvents::OnDestroyedItemsAfterBattle.Invoke(data);
  }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  GlobalLocationsManager* map_ = nullptr;
  std::shared_ptr<PointLocationData> point_;
  int closed_ = 0;
};

TEST_F(ResultScreensTest, TheVictoryShowsWhatTheServerBookedInOrderAndRedrawsWhenTheReplyLandsLate) {
  // The point's own figures differ: only the booking counts.
  point_->FoodReward = 999;
  point_->SoftCurrencyReward = 999;
  BattleWinScreen& win = Win();
  Credit(50, 2);  // soft currency 0: no tile
  PlayVictory();
  EXPECT_TRUE(win.IsOpen());
  EXPECT_TRUE(win.SequenceDone());
  // Food takes the first slot because soft currency of 0 uses none. Blueprint tiles carry the type
  // NONE, so the second pair is the two common blueprints.
  EXPECT_EQ(Shown(win.rewardSlots), (std::vector<std::pair<Slot, int>>{{Slot::FOOD, 50}, {Slot::NONE, 2}}));

  // A later booking (the reply landed after the tiles were shown) redraws them.
  Credit(20, 0, 300);
  // The second booking replaces the first and is not added to it: food is 20, not 70, and the
  // blueprints are gone. Soft currency now comes first because tiles follow a fixed order, not the
  // order of arrival.
  EXPECT_EQ(Shown(win.rewardSlots), (std::vector<std::pair<Slot, int>>{{Slot::SC, 300}, {Slot::FOOD, 20}}));
}

// The point names two survivors; the screen counts those the server took in, and only once
// it has said.
// A raid's victory shows the points it won from the figures before the raid, and only those.
TEST_F(ResultScreensTest, ARaidsVictoryShowsOnlyThePointsWon) {
  for (const bool raid : {true, false}) {
    SCOPED_TRACE(raid);
    Raid(raid);
    BattleWinScreen& win = Win();
    // Wiring this after the screen is active is early enough, because the screen reads it only
    // when it draws the rewards.
    win.pvpPointsRewardDisplay = Points(win.gameObject()).refAs<PvpPoints>();
    PlayVictory();
    PvpPoints& points = *win.pvpPointsRewardDisplay;
    EXPECT_EQ(points.gameObject().activeSelf(), raid);
    if (raid) {
      // 1000 against 1400 at 400 and 32: 32 x 10 / 11.
      EXPECT_EQ(points._txtWin->text, "29");
      EXPECT_TRUE(points._winObject->activeSelf());
      EXPECT_FALSE(points._loseObject->activeSelf());
    }
    // Each round builds a new screen. The old one has to go at once, or it would still be
    // subscribed and answer the next round's events as well.
    engine_.DestroyImmediate(win.gameObject());
  }
}

// The point lists two survivors throughout, yet the count follows each booking: none before the
// first, then 1, 0 and 2. As the sequence is already over, each booking has to redraw the screen
// by itself.
TEST_F(ResultScreensTest, TheSurvivorsShownAreThoseTheServerTookIn) {
  point_->CharactersUIDReward = {"d1", "d2"};
  BattleWinScreen& win = Win();
  PlayVictory();
  ASSERT_TRUE(win.SequenceDone());
  EXPECT_FALSE(win._firstNewUnitReward->activeSelf()) << "nothing booked yet";
  struct Case {
    std::vector<std::string> survivors;
    bool shown;
    // Null where the counter is hidden: the screen does not rewrite the text then, so it still
    // holds the previous count and is not checked.
    const char* text;
  };
  const Case cases[] = {{{"d2"}, true, "x1"}, {{}, false, nullptr}, {{"d1", "d2"}, true, "x2"}};
  for (const Case& c : cases) {
    BattleRewardsCredited credited;
    credited.survivors = c.survivors;
    BattleRewardEvents::OnBattleRewardsCredited.Invoke(credited);
    EXPECT_EQ(win._firstNewUnitReward->activeSelf(), c.shown) << c.survivors.size();
    if (c.text) {
      EXPECT_EQ(win._txtUnitsReward->text, c.text);
    }
  }
}

// The point's loot carries durabilities of 5 and 5 while the grant says 3 and 1, so the lit pips
// show which source was used. No item catalogue is set up, so the tiles must also appear for items
// the screen can't look up.
TEST_F(ResultScreensTest, TheItemTilesShowTheGrantedItemsWithTheServersDurabilitiesEvenWhenTheyComeLate) {
  point_->LootsData.push_back({"loot", "Crate", {"gun", "coat"}, {5, 5}});
  BattleWinScreen& win = Win();
  PlayVictory();
  EXPECT_TRUE(Shown(win._itemSlots).empty()) << "the point's own loot and draw are not what was granted";
  std::vector<PlayerItemReward> granted{{"gun", "i1", false, false, "", 3}, {"coat", "i2", false, false, "", 1}};
  BattleRewardEvents::OnRecievedRewardItems.Invoke(granted);
  ASSERT_EQ(Shown(win._itemSlots).size(), 2u);
  // Counts the lit pips, taking as lit each one whose colour differs from the slot's empty colour.
  const auto pips = [](const PopupCrateRewardSlot& slot) {
    int lit = 0;
    for (const auto& pip : slot._durabilitySlots) lit += pip->color == slot._durabilityColorEmpty ? 0 : 1;
    return lit;
  };
  EXPECT_EQ(pips(*win._itemSlots[0]), 3);
  EXPECT_EQ(pips(*win._itemSlots[1]), 1);
  EXPECT_EQ(win._itemSlots[0]->Type(), Slot::ITEM);
}

TEST_F(ResultScreensTest, DestroyedItemsTakeTwoPressesOutOfEitherScreenAndOtherwiseOneCloses) {
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed);
    // The counter belongs to the fixture and is shared by both rounds, so it starts again from
    // zero.
    closed_ = 0;
    BattleWinScreen& win = Win();
    if (destroyed) Destroyed();  // before the screen opens, as the player data raises it
    PlayVictory();
    EXPECT_EQ(win._btnBackText->text, destroyed ? "OK" : "HOME");
    // With destroyed items waiting, the first press swaps the rewards for the panel and must not
    // announce a close; without them the same press closes the screen.
    win.OnCloseButtonPressed();
    if (destroyed) {
      EXPECT_EQ(closed_, 0);
      EXPECT_EQ(win._btnBackText->text, "HOME");
      EXPECT_TRUE(win._destroyedItemsPanel->gameObject().activeSelf());
      EXPECT_FALSE(win._rewardsPanel->activeSelf());
      EXPECT_EQ(win._destroyedItemsPanel->transform().gameObject().children().size(), 2u) << "the gun and its blueprint";
      win.OnCloseButtonPressed();
    }
    EXPECT_EQ(closed_, 1);
    // A further press on a closed screen must not raise the event again, since listeners such as
    // the loot objects act on it.
    win.OnCloseButtonPressed();
    EXPECT_EQ(closed_, 1) << "closed once";
    engine_.DestroyImmediate(win.gameObject());
  }
}

TEST_F(ResultScreensTest, TheVictorySequenceEndsWhenTheApplicationStopsDuringAWait) {
  BattleWinScreen& win = Win();
  GameEvents::BattleEnd.Invoke(true);
  // The quit comes during the first wait. When the sequence resumes it has to stop before it
  // enables the canvas, so the screen neither opens nor counts as done although 4 seconds are
  // stepped.
  engine_.RequestQuit();
  for (int i = 0; i < 200; ++i) engine_.Step(0.02);
  EXPECT_FALSE(win.IsOpen());
  EXPECT_FALSE(win.SequenceDone());
}

// A tip and the raid's points exclude each other: a raid shows its points even when a tip is
// available. Each case gets its own screen, which is destroyed at the end of the round so that it
// can't hear the next one's events.
TEST_F(ResultScreensTest, TheDefeatPicksATipOutsideARaidAndShowsThePointsLostForARaid) {
  struct Case {
    bool raid;
    std::vector<std::string> tips;
    bool tipShown, pvpShown;
    const char* header;
  };
  const Case cases[] = {
      {false, {"one tip"}, true, false, "ENEMY SQUAD"},
      {false, {}, false, false, "ENEMY SQUAD"},  // no tip to pick: none, and no crash
      {true, {"one tip"}, false, true, "RIVAL'S SQUAD"},
  };
  for (const Case& c : cases) {
    // Two cases share a header, so the number of tips is added to tell their failures apart.
    SCOPED_TRACE(c.header + std::to_string(c.tips.size()));
    Raid(c.raid);
    engine::GameObject& o = Screen("Lose");
    auto& lose = o.AddComponent<BattleLoseScreen>();
    lose._warningMessages = c.tips;
    lose._txtWarningMessage = Text(o, "Tip").refAs<engine::ui::Text>();
    lose.warningMessageObj = lose._txtWarningMessage->gameObject().ref();
    lose.pvpPoints = Points(o).refAs<PvpPoints>();
    lose.enemySquadHeaderText = Text(o, "Header").refAs<engine::ui::Text>();
    lose._txtTimesUp = Text(o, "Times Up").gameObject().ref();
    lose._txtTimesUp->SetActive(false);
    o.SetActive(true);
    // Both outcomes come through the same event, so the defeat screen has to ignore a win before
    // it is tried with a loss.
    GameEvents::BattleEnd.Invoke(true);
    EXPECT_FALSE(lose.IsOpen()) << "a win is not its outcome";
    GameEvents::BattleEnd.Invoke(false);
    // These steps make 2.4 seconds, enough for the defeat's sequence to finish.
    for (int i = 0; i < 120; ++i) engine_.Step(0.02);
    EXPECT_TRUE(lose.IsOpen());
    EXPECT_TRUE(lose.SequenceDone());
    EXPECT_EQ(lose.warningMessageObj->activeSelf(), c.tipShown);
    // Without tips the text keeps the empty string it was created with.
    EXPECT_EQ(lose._txtWarningMessage->text, c.tips.empty() ? "" : c.tips[0]);
    EXPECT_EQ(lose.pvpPoints->gameObject().activeSelf(), c.pvpShown);
    if (c.raid) {
      // 1000 against 1400 at 400 and 32: a chance of 1 / (10 + 1), 3 points lost; only those.
      EXPECT_EQ(lose.pvpPoints->_txtLose->text, "-3");
      EXPECT_FALSE(lose.pvpPoints->_winObject->activeSelf());
      EXPECT_TRUE(lose.pvpPoints->_loseObject->activeSelf());
    }
    EXPECT_EQ(lose.enemySquadHeaderText->text, c.header);
    EXPECT_FALSE(lose._txtTimesUp->activeSelf());
    // The notice follows its own event and not the defeat itself: it is still hidden after the
    // whole sequence and appears as soon as the event is raised.
    GameEvents::OnBattleTimesUp.Invoke();
    EXPECT_TRUE(lose._txtTimesUp->activeSelf());
    engine_.DestroyImmediate(o);
  }
}

TEST_F(ResultScreensTest, ADefeatWithDestroyedItemsShowsThemOnTheFirstBackPress) {
  engine::GameObject& o = Screen("Lose");
  auto& lose = o.AddComponent<BattleLoseScreen>();
  lose._btnBackText = Text(o, "Label").refAs<engine::ui::Text>();
  lose._destroyedItemsPanel = Panel(o).refAs<DestroyedItemsPanel>();
  o.SetActive(true);
  GameEvents::BattleEnd.Invoke(false);
  // Here the items arrive after the battle's end, the other way round from the victory test, and
  // no time is stepped: the label and the press must work without waiting for the sequence.
  Destroyed();
  EXPECT_EQ(lose._btnBackText->text, "OK");
  lose.OnBackButtonPressed();
  EXPECT_EQ(lose._btnBackText->text, "HOME");
  EXPECT_TRUE(lose._destroyedItemsPanel->gameObject().activeSelf());
  // The first press uses up the waiting state, so the items are not shown a second time.
  EXPECT_FALSE(lose.DestroyedItemsWaiting());
}

// ---- loot objects

class LootTest : public ResultScreensTest {
 protected:
  LootTest() {
    roster_ = &engine_.CreateObject("Roster").AddComponent<DwellersManager>();
    for (const char* uid : {"d1", "d2"}) {
      auto dweller = std::make_shared<UnitInfoData>();
      dweller->UID = uid;
      dweller->BaseData.Name = std::string("Name ") + uid;
      roster_->Dwellers.push_back(dweller);
    }
    engine_.RegisterTemplate("survivor", [](engine::GameObject& o) { o.AddComponent<BattleRewardSurvivor>(); });
    engine_.RegisterTemplate("model", [](engine::GameObject& o) { o.AddComponent<engine::Renderer>(); });
  }
  // The renderer, the click target and the marker are in place before the object is activated, so
  // that the loot finds them when it wakes.
  Lootable& Loot(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetActive(false);
    if (parent) o.SetParent(parent);
    o.AddComponent<engine::Renderer>();
    o.AddComponent<engine::ClickableObject>();
    auto& loot = o.AddComponent<Lootable>();
    engine::GameObject& marker = engine_.CreateObject("Marker");
    marker.SetParent(&o);
    loot._indicative = marker.ref();
    o.SetActive(true);
    return loot;
  }
  // Builds a manager with the given number of loot objects, the second of which is the jail, and a
  // dead backpack. `objects` must be at least 2, as index 1 is used unconditionally; `pivots` may
  // be 0 when no survivor is placed. It does not fill anything: the test sets up the point and
  // calls `Fill` itself.
  LootablesManager& Manager(int objects, int pivots) {
    engine::GameObject& o = engine_.CreateObject("Lootables");
    o.SetActive(false);
    auto& manager = o.AddComponent<LootablesManager>();
    for (int i = 0; i < objects; ++i) manager._lootables.push_back(Loot("Loot " + std::to_string(i)).refAs<Lootable>());
    Lootable& jail = *manager._lootables[1];
    for (int i = 0; i < pivots; ++i) {
      engine::GameObject& pivot = engine_.CreateObject("Pivot");
      pivot.SetParent(&jail.gameObject());
      jail._characterPivots.push_back(pivot.transform().ref());
    }
    engine::GameObject& door = engine_.CreateObject("Door");
    door.SetParent(&jail.gameObject());
    jail._door = door.transform().ref();
    jail._jailDebris = door.AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
    jail._survivorTemplate = "survivor";
    jail._survivorModelTemplate = "model";
    // The jail takes one second of game time to open, which the steps in the jail test are
    // measured against.
    jail._openJailAnimationDelay = 1;
    jail._delayBetweenSurvivors = 0.5f;
    manager._deadBackpack = Loot("Backpack").refAs<Lootable>();
    o.SetActive(true);
    return manager;
  }
  DwellersManager* roster_ = nullptr;
};

// With one loot on the point the first of the three objects takes its id, label, items and
// durabilities, and the others are hidden. The point's food goes along with that first object.
TEST_F(LootTest, OneLootShowsTheFirstObjectOnlyAndTheDeadBackpackStaysHidden) {
  point_->LootsData.push_back({"loot_1", "Small crate", {"gun"}, {4}});
  point_->FoodReward = 30;
  LootablesManager& manager = Manager(3, 3);
  manager.Fill();
  const Lootable& first = *manager._lootables[0];
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_FALSE(manager._lootables[1]->gameObject().activeSelf());
  EXPECT_FALSE(manager._lootables[2]->gameObject().activeSelf());
  EXPECT_FALSE(manager._deadBackpack->gameObject().activeSelf());
  EXPECT_TRUE(manager._deadBackpack->IsDeadBackpack);
  EXPECT_EQ(first.UID, "loot_1");
  EXPECT_EQ(first.gameObject().name(), "Small crate") << "its box is labelled with the loot";
  EXPECT_EQ(first.ItemIDs, std::vector<std::string>{"gun"});
  EXPECT_EQ(first.ItemsDurability, std::vector<int>{4});
  ASSERT_TRUE(first.ResourceRewards);
  // The whole map is compared, so resources the point does not give must leave no entry, not even
  // one of zero.
  EXPECT_EQ(*first.ResourceRewards, (std::map<CConstants::IconsType, int>{{CConstants::IconsType::FOOD_REWARD, 30}}));
}

TEST_F(LootTest, ALootboxPointShowsItsBoxAsTheFirstObjectHoldingNothingAndAPointWithNeitherShowsNone) {
  LootablesManager& manager = Manager(3, 3);
  manager.Fill();
  for (const auto& loot : manager._lootables) EXPECT_FALSE(loot->gameObject().activeSelf()) << loot->gameObject().name();

  point_->lootbox = titledata::LootboxReward{};
  point_->lootbox->id = "reward_invasion_1";
  // The same manager is filled a second time after the point has changed, so `Fill` has to work
  // from the point as it is now and bring back an object it hid before.
  manager.Fill();
  const Lootable& box = *manager._lootables[0];
  EXPECT_TRUE(box.gameObject().activeSelf());
  EXPECT_EQ(box.UID, "reward_invasion_1");
  EXPECT_TRUE(box.ItemIDs.empty()) << "the box's items go to the squad, not to the field";
  EXPECT_FALSE(manager._lootables[1]->gameObject().activeSelf());
  EXPECT_FALSE(manager._lootables[2]->gameObject().activeSelf());
}

TEST_F(LootTest, TwoSurvivorsStandAtTheFirstTwoOfThreePivotsAndRunOutWhenTheJailHasOpenedOnGameTime) {
  point_->LootsData.push_back({"loot_1", "Crate", {}, {}});
  point_->CharactersUIDReward = {"d1", "d2"};
  LootablesManager& manager = Manager(3, 3);
  manager.Fill();
  // The jail is the second object. One loot alone would leave it hidden; the two survivors are
  // what make it appear.
  Lootable& jail = *manager._lootables[1];
  EXPECT_TRUE(jail.gameObject().activeSelf()) << "shown for its survivors though the point has one loot";
  ASSERT_EQ(jail.Survivors().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(jail.Survivors()[i]->transform().parent(), jail._characterPivots[i].get());
    EXPECT_EQ(jail.Survivors()[i]->Scale(), LootablesManager::kSurvivorScale);
    ASSERT_NE(jail.Survivors()[i]->Model(), nullptr);
  }
  // The model is named after the dweller in the roster whose id the point lists, here d2.
  EXPECT_EQ(jail.Survivors()[1]->Model()->name(), "Name d2");
  EXPECT_TRUE(jail._characterPivots[2]->gameObject().children().empty());

  // Closing the victory screen is the signal that starts the door.
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  const engine::Quaternion start = jail._door->localRotation;
  // Game time stands: the door stands too, however much real time passes.
  engine_.set_timeScale(0);
  // These steps make 3 seconds of real time, three times the opening delay, so a door driven by
  // real time would be open by now.
  for (int i = 0; i < 60; ++i) engine_.Step(0.05);
  EXPECT_FALSE(jail.JailOpened());
  EXPECT_EQ(jail._door->localRotation.eulerAngles().z, start.eulerAngles().z);
  engine_.set_timeScale(1);
  // Half of the one second delay: the door is still on its way and the survivors must wait.
  engine_.Step(0.5);
  EXPECT_FALSE(jail.JailOpened());
  EXPECT_FALSE(jail.Survivors()[0]->IsRunning());
  // Game time is now 0.5 + 0.55 = 1.05 seconds, past the delay of 1, and the short step after it
  // brings it to 1.07.
  engine_.Step(0.55);
  engine_.Step(0.02);
  EXPECT_TRUE(jail.JailOpened());
  // Euler angles are read here in the range from 0 to 360, so a turn of -150 degrees comes out as
  // 360 - 150 = 210.
  EXPECT_NEAR(jail._door->localRotation.eulerAngles().z, 210, 0.5) << "swung 150 degrees back about its forward axis";
  EXPECT_EQ(jail._jailDebris->PlayCount(), 1);
}

// A survivor stands in the jail in its dweller's own model, dressed in the empty armour; a
// dweller whose definition names no model gets the jail's stand-in.
TEST_F(LootTest, ASurvivorComesOutInItsOwnModelWithoutEquipment) {
  // The reference rig supplies the bone and the torso mesh that the empty armour names. The mesh
  // object, its `sharedMesh` and the armour's `ArmorTorsoID` all use the same name, and the last
  // check looks for that name on the survivor.
  engine::GameObject& reference = engine_.CreateObject("Reference Rig");
  engine_.CreateObject("Bip001").SetParent(&reference);
  engine::GameObject& torso = engine_.CreateObject("torso_empty");
  torso.SetParent(&reference);
  torso.AddComponent<engine::SkinnedMeshRenderer>().sharedMesh = "torso_empty";
  auto& looks = engine_.CreateObject("Looks").AddComponent<CharactersVisualConfigurationManager>();
  looks._originalRig = reference.ref();
  looks._materialForNewPart = std::make_shared<engine::Material>();
  ItemData empty;
  empty.Type = ItemData::ItemType::EQUIPMENT;
  empty.ID = CharactersVisualConfigurationManager::kDefaultEmptyArmorID;
  empty.ArmorTorsoID = "torso_empty";
  looks._itemsToBeEquipped = {empty};
  // The rig, the material and the item list are set before `Init`, which prepares the looks from
  // them.
  looks.Init();
  engine_.RegisterTemplate("dweller model", [this](engine::GameObject& model) {
    engine_.CreateObject("Bip001").SetParent(&model);
    auto& look = model.AddComponent<CharacterVisualConfiguration>();
    engine::GameObject& pivot = engine_.CreateObject("Torso Pivot");
    pivot.SetParent(&model);
    look._torsoPivot = pivot.transform().ref();
  });
  // Only d2 gets a model. The name of d1's stays empty, so both branches are covered by one jail.
  roster_->Dwellers[1]->BaseData.Model = "dweller model";
  point_->LootsData.push_back({"loot_1", "Crate", {}, {}});
  point_->CharactersUIDReward = {"d1", "d2"};
  LootablesManager& manager = Manager(3, 3);
  manager.Fill();
  const Lootable& jail = *manager._lootables[1];
  ASSERT_EQ(jail.Survivors().size(), 2u);
  EXPECT_EQ(jail.Survivors()[0]->Model()->GetComponent<CharacterVisualConfiguration>(), nullptr) << "the stand-in";
  const auto* look = jail.Survivors()[1]->Model()->GetComponent<CharacterVisualConfiguration>();
  ASSERT_NE(look, nullptr) << "the dweller's own model";
  ASSERT_NE(look->CurrentTorso(), nullptr);
  EXPECT_EQ(look->CurrentTorso()->GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh, "torso_empty");
}

// Follows the openable state through the events that change it: closed at first, opened by a
// closed help message, blocked by the open inventory, and opened again by the end of the victory
// screen. The handler counts only the presses that get through.
TEST_F(LootTest, ATapBeforeTheVictoryClosesDoesNothingAndAClosedHelpMessageMakesItOpenable) {
  point_->LootsData.push_back({"loot_1", "Crate", {}, {}});
  LootablesManager& manager = Manager(3, 0);
  manager.Fill();
  Lootable& loot = *manager._lootables[0];
  engine::ClickableObject& tap = *loot.Clickable();
  int taps = 0;
  tap.onPress.Add(this, std::function<void()>([&taps] { ++taps; }));
  tap.Press();
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(loot._indicative->activeSelf());
  GameEvents::HelpMessageOpened.Invoke();
  GameEvents::HelpMessageClosed.Invoke();
  tap.Press();
  EXPECT_EQ(taps, 1) << "a closed help message leaves it openable, even before the victory";
  InventoryEvents::OnOpen.Invoke();
  tap.Press();
  EXPECT_EQ(taps, 1) << "not under the inventory";
  InventoryEvents::OnClose.Invoke();
  // The help message is opened again first, so that the last tap shows the victory's close making
  // the loot openable by itself.
  GameEvents::HelpMessageOpened.Invoke();
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  EXPECT_TRUE(loot._indicative->activeSelf());
  tap.Press();
  EXPECT_EQ(taps, 2);
  // The handler refers to the local counter, so it is removed before that goes out of scope.
  tap.onPress.RemoveAll(this);
}

TEST_F(LootTest, ASurvivorStopsWithinATenthOfItsLastWaypoint) {
  engine::GameObject& o = engine_.CreateObject("Survivor");
  auto& survivor = o.AddComponent<BattleRewardSurvivor>();
  survivor._speedMovement = 0.2f;
  survivor.Init("model", 10);
  survivor.Run({{4, 0, 0}});
  // The loop stops as soon as the survivor does; the 100 steps are only a limit, so that one that
  // never arrives fails the next check instead of hanging the test.
  for (int i = 0; i < 100 && survivor.IsRunning(); ++i) engine_.Step(0.1);
  EXPECT_FALSE(survivor.IsRunning());
  EXPECT_LT(engine::Vector3::Distance(o.transform().position(), {4, 0, 0}), 0.1f);
  // With a single waypoint the index stays at 0: on arrival it must not move past the end of the
  // list.
  EXPECT_EQ(survivor.CurrentWaypointIndex(), 0u);
}

}  // namespace
}  // namespace burrow
