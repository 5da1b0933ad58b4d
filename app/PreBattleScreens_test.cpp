// The pre-battle pop-up as the scene builds it, in the tutorial: at each of the tutorial's
// battles only GO can be used, with the hand on it, and the step completes once the battle
// GO started has loaded; any other step gives the pop-up back its ways out.

#include "app/PreBattleScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TutorialTableTest.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/UnitInfoData.h"
#include "battle/screens/PreBattlePopup.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/render/DrawList.h"
#include "items/PlayerItemsManager.h"

namespace burrow {
namespace {

using S = FTUEStep;
using engine::render::DrawItem;
constexpr int kWidth = 540, kHeight = 960;

std::string PlainText(const DrawItem& item) {
  std::string text;
  for (const auto& run : item.runs) text += run.text;
  return text;
}

class PreBattleTutorialTest : public TutorialTableTest {
 protected:
  PreBattleTutorialTest() {
    // A full squad in sound equipment, so that GO goes straight into the battle.
    auto& squad = engine_.CreateObject("SquadTeamUnitsManager").AddComponent<SquadTeamUnitsManager>();
    auto& items = engine_.CreateObject("PlayerItemsManager").AddComponent<PlayerItemsManager>();
    for (const char* uid : {"dweller_0", "dweller_1"}) {
      auto unit = std::make_shared<UnitInfoData>();
      unit->UID = uid;
      unit->Health = 100;
      unit->WeaponEquippedUID = std::string(uid) + "_weapon";
      unit->ClothEquippedUID = std::string(uid) + "_cloth";
      for (const std::string* instance : {&unit->WeaponEquippedUID, &unit->ClothEquippedUID}) {
        profile::PlayerItem item;
        item.instanceId = *instance;
        item.durability = 4;
        items.AddToPlayerItemsList(item);
      }
      squad.allUnits.push_back(std::move(unit));
    }
    player_->Food = 100;
    BuildPreBattleScreens(engine_);
    point_.UID = "local_point_0_0";
    point_.BattleCost = 10;
    GameEvents::GoToBattle.Add(this, [this](PointLocationData&) { ++battles_; });
  }
  ~PreBattleTutorialTest() override { GameEvents::GoToBattle.RemoveAll(this); }

  engine::GameObject& Root() { return The<PreBattlePopup>().gameObject(); }
  void Open() { GameEvents::OnOpenPreBattleDetails.Invoke(point_); }
  // What a player can use in the open pop-up besides GO.
  std::string Usable() {
    std::string usable;
    if (Control(Root(), "Close").interactable) usable += "close ";
    if (Control(Root(), "Backdrop").interactable) usable += "backdrop ";
    if (Control(Root(), "Explorer 0").interactable) usable += "card";
    return usable;
  }
  // GO, then the loading of the battle it started comes to its end.
  void PressGoAndLoad() {
    battles_ = 0;
    EXPECT_TRUE(Control(Root(), "GO").Click());
    EXPECT_EQ(battles_, 1) << "GO went into the battle";
    GameEvents::OnLoadingBattleHasFinished.Invoke();
  }

  PointLocationData point_;
  int battles_ = 0;
};

TEST_F(PreBattleTutorialTest, EachTutorialBattleGoesThroughGoAloneAndCompletesOnceLoaded) {
  for (S step : {S::SELECT_BATTLE_BUTTON_FIRST_TIME, S::SELECT_BATTLE_BUTTON_SECOND_TIME,
                 S::SELECT_BATTLE_BUTTON_THIRD_TIME, S::SELECT_BATTLE_BUTTON_FOURTH_TIME,
                 S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME}) {
    SCOPED_TRACE(FTUEStepName(step));
    Open();
    Announce(step);
    EXPECT_EQ(HandOn(Root()), Path(Named(Root(), "GO")));
    EXPECT_EQ(Usable(), "");
    EXPECT_FALSE(Control(Root(), "Close").Click());
    ASSERT_TRUE(The<PreBattlePopup>().Shown());
    PressGoAndLoad();
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(HandOn(Root()), "hidden");
    // A later loading is another battle's.
    GameEvents::OnLoadingBattleHasFinished.Invoke();
    EXPECT_EQ(completions_, 1);
    Open();
    EXPECT_EQ(Usable(), "close backdrop card") << "the completed step lets go of the pop-up";
  }
}

TEST_F(PreBattleTutorialTest, AnyOtherStepFreesThePopUpAndItsBattlesCompleteNothing) {
  struct Case {
    S before;  // the step announced before, NONE: none
    S step;
  };
  const Case cases[] = {
      {S::NONE, S::NONE},
      {S::SELECT_BATTLE_BUTTON_FIRST_TIME, S::SELECT_FIRST_LOCAL_POINT},
      {S::SELECT_BATTLE_BUTTON_SECOND_TIME, S::FIRST_BATTLE_LOOT_FIRST_RESOURCE},
      {S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME, S::SELECT_ENTER_CITY_SECOND_TIME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FTUEStepName(c.step));
    Open();
    if (c.before != S::NONE) Announce(c.before);
    if (c.step != S::NONE) Announce(c.step);
    EXPECT_EQ(HandOn(Root()), "hidden");
    EXPECT_EQ(Usable(), "close backdrop card");
    PressGoAndLoad();
    EXPECT_EQ(completions_, 0);
  }
}

// Past the tutorial, before the first better weapon is worn, the first card carries the help
// "EQUIP A BETTER WEAPON": its hand and words stand on that card, clear of the squad's tabs
// above, of the card's own name below and of the cards beside it, drawn over it.
TEST_F(PreBattleTutorialTest, TheFirstEquipmentHelpStandsOnTheFirstCardClearOfTheTabs) {
  player_->SetFTUEWasCompleted(true);
  Open();
  ASSERT_TRUE(The<PreBattlePopup>().Shown());
  engine::render::DrawOptions options;
  options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
  const engine::render::DrawList frame = engine::render::BuildDrawList(engine_, kWidth, kHeight, options);
  const auto drawn = [&](const engine::GameObject& o) {
    for (const DrawItem& item : frame.items) {
      if (item.source && &item.source->gameObject() == &o) return item.VisibleRect();
    }
    return engine::render::PixelRect{};
  };
  const auto text = [&](const std::string& words) {
    for (const DrawItem& item : frame.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == words) return item.VisibleRect();
    }
    return engine::render::PixelRect{};
  };
  const engine::render::PixelRect card = drawn(Named(Root(), "Explorer 0"));
  const engine::render::PixelRect help = text("EQUIP A BETTER WEAPON"), tap = text("TAP");
  ASSERT_FALSE(card.Empty());
  ASSERT_FALSE(help.Empty()) << "no help drawn";
  ASSERT_FALSE(tap.Empty()) << "no hand drawn";
  for (const engine::render::PixelRect& r : {help, tap}) {
    EXPECT_GE(r.y, card.y) << "above the card's top, over the tabs";
    EXPECT_LE(r.y + r.h, card.y + card.h);
    for (const char* other : {"SQUAD", "SUPPLIES", "dweller_0"}) {
      const engine::render::PixelRect o = text(other);
      if (!o.Empty()) {
        EXPECT_TRUE(r.Intersect(o).Empty()) << "over " << other;
      }
    }
    // The cards beside the first are drawn after it, over whatever of it reaches them.
    EXPECT_GE(r.x, card.x);
    EXPECT_LE(r.x + r.w, card.x + card.w);
  }
}

}  // namespace
}  // namespace burrow
