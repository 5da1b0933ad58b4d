// The crate screens as the scene builds them, in the tutorial: its first crate is picked in
// the crates tab, opened through the information pop-up's Open and collected through the
// opening's close button, each alone usable with the hand on it, each press completing its
// step once; at any other step the screens are free and their presses complete nothing.

#include "app/CrateScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TutorialTableTest.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/SlotData.h"
#include "core/signin/TitleData.h"
#include "items/crates/CrateInfo.h"
#include "items/crates/PopupOpenCrate.h"
#include "app/MarketScreens.h"
#include "market/MarketManager.h"

namespace burrow {
namespace {

using S = FTUEStep;

std::shared_ptr<SlotCrateData> Crate(const std::string& type) {
  auto settings = std::make_shared<SlotCrateSettingData>();
  settings->type = type;
  settings->duration = 7200;
  settings->boxReward = {{{1, 100}, "reward_1"}};
  auto slot = std::make_shared<SlotCrateData>();
  slot->Type = type;
  slot->SettingsData = std::move(settings);
  // Long run out against the server clock (none here: 0), so that it opens.
  slot->TimestampStart = -7200LL * 1000;
  return slot;
}

class CrateTutorialTest : public TutorialTableTest {
 protected:
  CrateTutorialTest() {
    titledata::LootboxReward reward;
    reward.id = "reward_1";
    reward.food = {50};
    TitleData::lootboxData.rewards = {reward};
    player_->SlotsCrateData = {Crate("ads"), Crate("ftue")};
    BuildCrateScreens(engine_);
    BuildMarketScreens(engine_);
    GameEvents::OnInitialized.Invoke();
    GameEvents::OnViewCrateInfo.Add(this, [this](SlotCrateData& slot) { viewed_.push_back(slot.Type); });
  }
  ~CrateTutorialTest() override {
    GameEvents::OnViewCrateInfo.RemoveAll(this);
    TitleData::lootboxData = {};
  }

  // The crates list, whose own listener guides the first crate.
  engine::GameObject& Tab() { return *The<MarketManager>()._cratesList; }
  engine::GameObject& Info() { return The<PopupCrateInfo>().gameObject(); }
  engine::GameObject& Opening() { return The<PopupOpenCrate>().gameObject(); }
  void OpenTab() { GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES); }
  void ViewFtueCrate() { GameEvents::OnViewCrateInfo.Invoke(*player_->SlotsCrateData[1]); }
  void Collect() {
    std::vector<PlayerItem> items;
    PlayerCrateRewardData crate;
    crate.type = "ftue";
    crate.food = 50;
    GameEvents::OnCrateWasOpenedByPlayer.Invoke(crate, items);
  }
  // Until the opening's last tile has appeared.
  void PlayOpening() {
    for (int i = 0; i < 100 && !The<PopupOpenCrate>().CanClose(); ++i) engine_.Step(0.05);
    ASSERT_TRUE(The<PopupOpenCrate>().CanClose());
  }
  // The named controls of `root` a player can use now.
  static std::string Usable(engine::GameObject& root, const std::vector<std::string>& names) {
    std::string usable;
    for (const std::string& name : names) {
      const auto& button = Control(root, name);
      if (button.gameObject().activeInHierarchy() && button.interactable) usable += name + ";";
    }
    return usable;
  }
  std::string TabUsable() {
    return Usable(Tab(), {"Crate ftue", "Crate ads"}) + Usable(The<MarketManager>().gameObject(), {"Close"});
  }
  std::string InfoUsable() { return Usable(Info(), {"Open", "Close", "Backdrop"}); }

  std::vector<std::string> viewed_;
};

TEST_F(CrateTutorialTest, TheFirstCrateIsPickedFromItsSlotAloneWhereverTheTabLaysItOut) {
  OpenTab();
  Announce(S::SELECT_FTUE_CRATE_VIEW);
  const std::string slot = "Market/Content/Store Panel/Store Scroll/Content/CRATES List/Crate ftue";
  EXPECT_EQ(HandOn(Tab()), slot);
  EXPECT_EQ(TabUsable(), "Crate ftue;");
  // Opened again, the market keeps its slots: the hand and the lock stay.
  OpenTab();
  EXPECT_EQ(HandOn(Tab()), slot);
  EXPECT_EQ(TabUsable(), "Crate ftue;");
  EXPECT_FALSE(Control(Tab(), "Crate ads").Click());

  ASSERT_TRUE(Control(Tab(), "Crate ftue").Click());
  EXPECT_EQ(viewed_, std::vector<std::string>{"ftue"});
  EXPECT_TRUE(The<PopupCrateInfo>().Shown());
  Control(Tab(), "Crate ftue").Click();
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(HandOn(Tab()), "hidden");
  EXPECT_EQ(TabUsable(), "Crate ftue;Crate ads;Close;");
}

TEST_F(CrateTutorialTest, TheFirstCrateOpensThroughOpenAlone) {
  ViewFtueCrate();
  Announce(S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN);
  EXPECT_EQ(HandOn(Info()), "PopupCrateInfo/Content/Open");
  EXPECT_EQ(InfoUsable(), "Open;");
  ASSERT_TRUE(Control(Info(), "Open").Click());
  EXPECT_FALSE(The<PopupCrateInfo>().Shown());
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(HandOn(Info()), "hidden");
  ViewFtueCrate();
  EXPECT_EQ(InfoUsable(), "Open;Close;Backdrop;");
}

TEST_F(CrateTutorialTest, TheFirstCratesRewardsAreCollectedOnceTheLastTileHasAppeared) {
  for (bool stepFirst : {true, false}) {
    SCOPED_TRACE(stepFirst ? "the step, then the opening" : "the opening, then the step");
    if (stepFirst) Announce(S::CLOSE_CRATE_REWARDS_POPUP);
    Collect();
    if (stepFirst) {
      EXPECT_EQ(HandOn(Opening()), "hidden");
      EXPECT_FALSE(Control(Opening(), "Close").interactable);
    }
    PlayOpening();
    if (!stepFirst) Announce(S::CLOSE_CRATE_REWARDS_POPUP);
    EXPECT_EQ(HandOn(Opening()), "PopupOpenCrate/Close");
    ASSERT_TRUE(Control(Opening(), "Close").Click());
    EXPECT_FALSE(The<PopupOpenCrate>().Shown());
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(HandOn(Opening()), "hidden");
  }
}

TEST_F(CrateTutorialTest, AtAnyOtherStepTheCrateScreensAreFreeAndTheirPressesCompleteNothing) {
  struct Case {
    S before;  // a step of the screens' tables announced first; NONE: none
    S step;    // a step of none of them; NONE: none announced
  };
  const Case cases[] = {
      {S::NONE, S::NONE},
      {S::SELECT_FTUE_CRATE_VIEW, S::SELECT_CRATES_BUTTON_FIRST_TIME},
      {S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN, S::SELECT_COMMAND_CENTER_FOR_UPGRADE},
      {S::CLOSE_CRATE_REWARDS_POPUP, S::SELECT_COMMAND_CENTER_FOR_UPGRADE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FTUEStepName(c.before));
    OpenTab();
    ViewFtueCrate();
    if (c.before != S::NONE) Announce(c.before);
    if (c.step != S::NONE) Announce(c.step);
    for (engine::GameObject* screen : {&Tab(), &Info(), &Opening()}) EXPECT_EQ(HandOn(*screen), "hidden");
    EXPECT_EQ(TabUsable(), "Crate ftue;Crate ads;Close;");
    ASSERT_TRUE(Control(Tab(), "Crate ftue").Click());
    EXPECT_EQ(InfoUsable(), "Open;Close;Backdrop;");
    ASSERT_TRUE(Control(Info(), "Open").Click());
    Collect();
    PlayOpening();
    ASSERT_TRUE(Control(Opening(), "Close").Click());
    EXPECT_EQ(completions_, 0);
  }
}

}  // namespace
}  // namespace burrow
