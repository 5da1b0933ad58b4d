// The battle scene's victory screen and loot objects as the scene builds them, in the
// tutorial: which steps the victory's close button and its back-from-battle button answer,
// with the hand on the one to press and the other way out locked, and the event battle's
// loot taken from its first loot object once the victory is closed.

#include "app/BattleResultScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/TutorialTableTest.h"
#include "backend/records/PointLocationData.h"
#include "battle/screens/BattleWinScreen.h"
#include "battle/screens/Lootables.h"
#include "core/GameEvents.h"
#include "engine/ClickableObject.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {
namespace {

using S = FTUEStep;

class BattleResultTutorialTest : public TutorialTableTest {
 protected:
  BattleResultTutorialTest() {
    auto& map = engine_.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
    auto point = std::make_shared<PointLocationData>();
    point->UID = "local_point_event_0";
    point->LootsData.resize(1);
    map.currentLocalPoint = point;
    BuildBattleResultScreens(engine_);
    engine_.Step(0.02);  // the loot objects fill themselves as they start
    GameEvents::OnBattleWinPopupWasClosed.Add(this, [this] { ++victoriesClosed_; });
  }
  ~BattleResultTutorialTest() override { GameEvents::OnBattleWinPopupWasClosed.RemoveAll(this); }

  engine::GameObject& Win() { return The<BattleWinScreen>().gameObject(); }
  engine::ui::Button& Close() { return Control(Win(), "Close"); }
  engine::ui::Button& Back() { return Control(Win(), "Back From Battle"); }
  // A won battle's screen through its whole sequence, in real time while the game clock stands.
  void PlayVictory() {
    GameEvents::BattleEnd.Invoke(true);
    engine_.set_timeScale(0);
    for (int i = 0; i < 200; ++i) engine_.Step(0.02);
    engine_.set_timeScale(1);
    ASSERT_TRUE(The<BattleWinScreen>().SequenceDone());
  }
  // The ways out of the victory a player can use, shown and enabled.
  std::string Usable() {
    std::string usable;
    for (engine::ui::Button* button : {&Close(), &Back()}) {
      if (button->gameObject().activeInHierarchy() && button->interactable) usable += button->gameObject().name() + ";";
    }
    return usable;
  }
  Lootable& Loot(const std::string& name) {
    for (const auto& loot : The<LootablesManager>()._lootables) {
      if (loot->gameObject().name() == name) return *loot;
    }
    throw std::runtime_error("no loot object " + name);
  }

  int victoriesClosed_ = 0;
};

struct VictoryCase {
  S step;         // announced during the fight; NONE: none
  S then;         // announced once the victory shows; NONE: none
  const char* hand;    // under the victory's content, or "hidden"
  const char* usable;  // the ways out a player can use
  const char* press;   // "Close" or "Back From Battle"
  int completions;
};

void PrintTo(const VictoryCase& c, std::ostream* os) {
  *os << FTUEStepName(c.step) << " then " << FTUEStepName(c.then) << ", pressing " << c.press;
}

class VictoryTutorialTest : public BattleResultTutorialTest, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(VictoryTutorialTest, EachStepLeavesOneWayOutWithTheHandOnItAndItsPressCompletesItOnce) {
  const VictoryCase& c = GetParam();
  if (c.step != S::NONE) Announce(c.step);
  PlayVictory();
  if (c.then != S::NONE) Announce(c.then);
  const std::string hand = c.hand;
  EXPECT_EQ(HandOn(Win()), hand == "hidden" ? hand : "BattleWinScreen/Victory Content/" + hand);
  EXPECT_EQ(Usable(), c.usable);
  ASSERT_TRUE(Control(Win(), c.press).Click());
  Control(Win(), c.press).Click();
  EXPECT_EQ(completions_, c.completions);
  EXPECT_EQ(HandOn(Win()), "hidden");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, VictoryTutorialTest,
    ::testing::Values(VictoryCase{S::FIRST_TIME_LOOT, S::NONE, "Close", "Close;", "Close", 1},
                      VictoryCase{S::NONE, S::SECOND_TIME_LOOT, "Close", "Close;", "Close", 1},
                      VictoryCase{S::NONE, S::FIRST_BATTLE_BACK, "Back From Battle", "Back From Battle;",
                                  "Back From Battle", 1},
                      VictoryCase{S::SECOND_BATTLE_BACK, S::NONE, "Back From Battle", "Back From Battle;",
                                  "Back From Battle", 1},
                      // A claim at another step completes nothing, even one the screen was shown for.
                      VictoryCase{S::NONE, S::NONE, "hidden", "Close;", "Close", 0},
                      VictoryCase{S::FIRST_TIME_LOOT, S::SELECT_EQUIP_FROM_FIRST_LOOT, "hidden", "Close;", "Close", 0},
                      VictoryCase{S::FIRST_BATTLE_BACK, S::SECOND_TIME_LOOT, "Close", "Close;", "Close", 1},
                      // The event's close only leads to its loot on the field.
                      VictoryCase{S::SELECT_EVENT_LOOT, S::NONE, "Close", "Close;", "Close", 0},
                      VictoryCase{S::SELECT_CITY_SECOND_TIME, S::NONE, "Close", "Close;", "Close", 0}));

TEST_F(BattleResultTutorialTest, TheEventLootIsTakenFromTheFirstLootObjectOnceTheVictoryIsClosed) {
  int inventories = 0;
  GameEvents::OnSelectedExploringTeamAtGlobalView.Add(this, [&inventories](UnitInfoData&) { ++inventories; });
  Lootable& first = Loot("Loot");
  ASSERT_TRUE(first.gameObject().activeInHierarchy());
  Announce(S::SELECT_EVENT_LOOT);
  EXPECT_EQ(HandOn(first.gameObject()), "hidden") << "no hand on the loot during the battle";
  first.Clickable()->Press();
  EXPECT_EQ(completions_, 0) << "the loot takes no taps during the battle";

  PlayVictory();
  EXPECT_EQ(HandOn(first.gameObject()), "hidden");
  ASSERT_TRUE(Close().Click());
  EXPECT_EQ(victoriesClosed_, 1);
  EXPECT_EQ(completions_, 0) << "the claim is not this step's";
  engine_.Step(1.0);  // the hand fades in
  EXPECT_EQ(HandOn(first.gameObject()), Path(Named(first.gameObject(), "FTUE Canvas")));
  Loot("Jail").Clickable()->Press();
  EXPECT_EQ(completions_, 0);
  EXPECT_EQ(inventories, 0);
  first.Clickable()->Press();
  first.Clickable()->Press();
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(inventories, 1) << "the squad's inventory shows the loot, once";
  EXPECT_EQ(HandOn(first.gameObject()), "hidden");
  GameEvents::OnSelectedExploringTeamAtGlobalView.RemoveAll(this);
}

TEST_F(BattleResultTutorialTest, AtAnyOtherStepTheLootIsNotSelectableAndItsTapsCompleteNothing) {
  Lootable& first = Loot("Loot");
  for (S step : {S::SELECT_EVENT_LOOT, S::CLOSE_EVENT_LOOT_INVENTORY}) Announce(step);
  EXPECT_EQ(HandOn(first.gameObject()), "hidden");
  EXPECT_FALSE(first.IsSelectable());
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  first.Clickable()->Press();
  EXPECT_EQ(completions_, 0);
}

}  // namespace
}  // namespace burrow
