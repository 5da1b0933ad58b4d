// The crate opening: the reward sequence on game time, the tiles it shows and their order,
// the pool of tiles, closing with the flights and the currency events, and the openings
// that must not disturb one another.

#include "items/crates/PopupOpenCrate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Type = PopupCrateRewardSlot::TypeCreateReward;
using R = ItemData::ItemRarity;

// The instance id is derived from the catalogue id: "rifle" becomes "rifle_instance".
PlayerItem Item(const std::string& id, int durability) {
  PlayerItem item;
  item.id = id;
  item.instanceId = id + "_instance";
  item.durability = durability;
  return item;
}

// Builds a player, a two-item catalogue and a wired pop-up, and records the events it fires in
// told, in order, so that a test can compare whole sequences.
class PopupOpenCrateTest : public ::testing::Test {
 protected:
  PopupOpenCrateTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->_durabilityColorHigh = {0, 1, 0, 1};
    player->_durabilityColorMedium = {1, 0.6f, 0, 1};
    player->_durabilityColorLow = {1, 0, 0, 1};
    auto& items = engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    ItemData rifle;
    rifle.ID = "rifle";
    rifle.Icon = "rifle_icon";
    rifle.Rarity = R::RARE;
    ItemData vest = rifle;
    vest.ID = "vest";
    vest.Icon = "vest_icon";
    vest.Rarity = R::EPIC;
    // Neither template has a Name, so item tiles leave their text off and Grid lists them by icon.
    items._catalogItems = {rifle, vest};

    engine::GameObject& o = engine.CreateObject("PopupOpenCrate");
    // The object is assembled while inactive and switched on once its parts are in place, because
    // the pop-up's Awake looks up the canvas.
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    o.AddComponent<engine::ui::RectTransform>();
    popup = &o.AddComponent<PopupOpenCrate>();
    popup->rewardSlotGridParent = Part(o, "Grid").ref();
    popup->_animationCanvas = o.ref();
    popup->_start = Part(o, "Start").ref();
    popup->_end = Part(o, "End").ref();
    popup->_endTarget = Part(o, "EndTarget").ref();
    popup->_crateAnimationContainer = Part(o, "Crate").ref();
    // Both factories ignore the parent they are given; ShowRewards puts the result under the
    // container itself.
    popup->_regularCrateAnimation = [this](engine::GameObject&) -> engine::GameObject& {
      return engine.CreateObject("RegularCrateAnimation");
    };
    popup->_adCrateAnimation = [this](engine::GameObject&) -> engine::GameObject& {
      return engine.CreateObject("AdCrateAnimation");
    };
    // Set explicitly because the tests calculate with them: a reward takes 0.5 + 0.25 seconds
    // after 1 second of lead-in.
    popup->_delayToStartShowingRewards = 1.0f;
    popup->_animationDuration = 0.5f;
    popup->_delayBetweenRewards = 0.25f;
    o.SetActive(true);

    GameEvents::OnCloseOpenCratePopup.Add(this, [this] { told.push_back("closed"); });
    GameEvents::OnFoodHasChanged.Add(this, [this] { told.push_back("food"); });
    GameEvents::OnSoftCurrencyHasChanged.Add(this, [this] { told.push_back("sc"); });
    GameEvents::OnHardCurrencyHasChanged.Add(this, [this] { told.push_back("hc"); });
    GameEvents::OnGunpowderHasChanged.Add(this, [this] { told.push_back("gunpowder"); });
    // Recorded as "fly" and the destination's number; in the expectations below, food is 1, SC 2,
    // HC 3 and gunpowder 9.
    GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
        this, [this](engine::ui::RectTransform&, TypePivotAnimationDestination to, engine::ui::SpriteRef, float,
                     engine::Ease, GameEvents::Callback, bool, engine::Vector2) {
          told.push_back("fly " + std::to_string(static_cast<int>(to)));
        });
  }
  // The handlers capture the fixture, so they are removed before its members go. The flight event
  // has a different signature and can't join the list of parameterless ones.
  ~PopupOpenCrateTest() override {
    for (auto* e : {&GameEvents::OnCloseOpenCratePopup, &GameEvents::OnFoodHasChanged,
                    &GameEvents::OnSoftCurrencyHasChanged, &GameEvents::OnHardCurrencyHasChanged,
                    &GameEvents::OnGunpowderHasChanged}) {
      e->RemoveAll(this);
    }
    GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
  }

  engine::GameObject& Part(engine::GameObject& under, const std::string& name) {
    engine::GameObject& part = engine.CreateObject(name);
    part.SetParent(&under);
    part.AddComponent<engine::ui::RectTransform>();
    return part;
  }
  // Moves game time on in steps of 0.05 seconds. The small margin keeps rounding in the sum from
  // adding a step: 0.3 is meant to be 6 steps, not 7.
  void Advance(double seconds) {
    for (double t = 0; t < seconds - 1e-6; t += 0.05) engine.Step(0.05);
  }
  // Goes through the game event rather than Show, so the subscription made in Awake is exercised
  // too. The parameter items is a named vector because the handler takes a non-const reference.
  void Open(PlayerCrateRewardData crate, std::vector<PlayerItem> items = {}) {
    GameEvents::OnCrateWasOpenedByPlayer.Invoke(std::move(crate), items);
  }
  // The grid's shown tiles in their order: type and amount text.
  std::vector<std::string> Grid() const {
    // A tile counts from the moment it is taken, before its reward has landed, so the grid is best
    // read between flights. The first tile is filled at 1.5 seconds and the next is taken at 1.75.
    std::vector<std::string> out;
    for (engine::GameObject* child : popup->rewardSlotGridParent->children()) {
      auto* tile = child->GetComponent<PopupCrateRewardSlot>();
      if (!tile || !tile->IsShowing()) continue;
      const auto* amount = tile->_txtAmount.get();
      out.push_back(std::to_string(static_cast<int>(tile->Type())) +
                    (amount->enabled() ? " " + amount->text : " " + tile->Icon()->name));
    }
    return out;
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  PopupOpenCrate* popup = nullptr;
  std::vector<std::string> told;
};

// The crate's numbers are HC, SC, food and gunpowder, so this one gives 5 HC and 100 SC. SC is
// shown first, whatever the order of the fields.
TEST_F(PopupOpenCrateTest, TilesComeOneByOneNewestFirstAndTheOpeningClosesOnlyAfterTheLast) {
  Open({"regular", 5, 100, 0, 0}, {Item("rifle", 3), Item("vest", 5)});
  EXPECT_TRUE(popup->Shown());
  ASSERT_NE(popup->CrateAnimation(), nullptr);
  EXPECT_EQ(popup->CrateAnimation()->name(), "RegularCrateAnimation");
  // Halfway through the first flight, which runs from 1.0 to 1.5 seconds.
  Advance(1.25);
  // The first flight: its copy has joined the end target and moves to its centre.
  ASSERT_EQ(popup->_endTarget->children().size(), 1u);
  const engine::GameObject* flying = popup->_endTarget->children()[0];
  EXPECT_EQ(flying->GetComponent<PopupCrateRewardSlot>()->_txtAmount->text, "x 100");
  Advance(0.3);
  EXPECT_TRUE(popup->_endTarget->children().empty()) << "the copy goes once it has landed";
  EXPECT_EQ(Grid(), std::vector<std::string>{"2 x 100"});
  // 1 + (2 + 2) x (0.5 + 0.25) seconds.
  Advance(2.35);
  // 3.9 seconds in, 0.1 before the unlock at 4.0. Close has to leave the canvas on and fire no
  // event.
  EXPECT_FALSE(popup->CanClose());
  popup->Close();
  EXPECT_TRUE(popup->Shown());
  EXPECT_TRUE(told.empty());
  // 4.05 seconds: the last delay is over, and the grid reads from the newest tile to the oldest.
  Advance(0.15);
  EXPECT_TRUE(popup->CanClose());
  EXPECT_EQ(Grid(), (std::vector<std::string>{"4 vest_icon", "4 rifle_icon", "3 x 5", "2 x 100"}));
}

TEST_F(PopupOpenCrateTest, AnItemTileShowsItsRarityAndItsDurabilityFromTheLastPip) {
  Open({"regular", 0, 0, 0, 0}, {Item("rifle", 3)});
  // One item is done at 1.75 seconds.
  Advance(2.0);
  const PopupCrateRewardSlot& tile = *popup->SlotPool().at(0);
  ASSERT_EQ(tile._durabilitySlots.size(), 5u);
  const engine::Color medium{1, 0.6f, 0, 1};
  EXPECT_EQ(player->GetDurabilityColorBasedOnUses(3), medium);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(tile._durabilitySlots[i]->enabled());
    // Durability 3 of 5 pips leaves indices 0 and 1 empty and fills 2 to 4.
    EXPECT_EQ(tile._durabilitySlots[i]->color, i < 2 ? tile._durabilityColorEmpty : medium);
  }
  EXPECT_TRUE(tile._imgBorderRarity->enabled());
  EXPECT_FALSE(tile._txtAmount->enabled());
}

TEST_F(PopupOpenCrateTest, AResourceTileNeverShowsPipsOrRarity) {
  PopupCrateRewardSlot& tile = PopupCrateRewardSlot::Build(*popup->rewardSlotGridParent);
  // A durability of 5 and a rarity are passed on purpose, to show that a resource ignores both.
  tile.Show(Type::FOOD, nullptr, 40, 5, R::LEGENDARY, false, 1);
  EXPECT_TRUE(tile.IsShowing());
  EXPECT_EQ(tile._txtAmount->text, "x 40");
  EXPECT_FALSE(tile._imgBorderRarity->enabled());
  EXPECT_FALSE(tile._imgBackgroundRarity->enabled());
  for (const auto& pip : tile._durabilitySlots) EXPECT_FALSE(pip->enabled());
  tile.Hide();
  EXPECT_FALSE(tile.IsShowing());
  // The type outlives Hide, which is why Close checks IsShowing before it launches a flight.
  EXPECT_EQ(tile.Type(), Type::FOOD);
  EXPECT_FALSE(tile.gameObject().activeSelf());
}

// The rifle in each case takes a tile but adds no flight and no counter event.
TEST_F(PopupOpenCrateTest, ClosingFliesTheResourcesThenTellsTheCountersOfTheGivenKindsOnly) {
  const struct {
    PlayerCrateRewardData crate;
    std::vector<std::string> told;
  } cases[] = {
      {{"regular", 5, 100, 0, 0}, {"fly 2", "fly 3", "closed", "sc", "hc"}},
      {{"lootbox_gold", 0, 0, 30, 7}, {"fly 1", "fly 9", "closed", "food", "gunpowder"}},
      {{"regular", 0, 0, 0, 0}, {"closed"}},
  };
  // The same pop-up serves all the cases, so tiles are reused. In the last case the second tile is
  // hidden but still typed as gunpowder from the case before, and it must not fly.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crate.type);
    Open(c.crate, {Item("rifle", 2)});
    // The longest case has three rewards and is done at 1 + 3 x 0.75 = 3.25 seconds.
    Advance(4.0);
    ASSERT_TRUE(popup->CanClose());
    told.clear();
    popup->Close();
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(popup->Shown());
    EXPECT_EQ(popup->CrateAnimation(), nullptr);
  }
}

TEST_F(PopupOpenCrateTest, AnEmptyOpeningClosesAfterTheFirstDelay) {
  Open({"regular", 0, 0, 0, 0});
  // Just short of the 1 second lead-in; the next advance reaches 1.05 and passes it.
  Advance(0.9);
  EXPECT_FALSE(popup->CanClose());
  Advance(0.15);
  EXPECT_TRUE(popup->CanClose());
  popup->Close();
  EXPECT_EQ(told, std::vector<std::string>{"closed"});
}

TEST_F(PopupOpenCrateTest, TheAdCrateHasItsOwnAnimation) {
  for (const char* type : {"ads", "ftue", "lootbox_gold"}) {
    Open({type, 0, 0, 0, 0});
    // Checked without advancing time: the animation is created before the coroutine's first wait.
    ASSERT_NE(popup->CrateAnimation(), nullptr);
    EXPECT_EQ(popup->CrateAnimation()->name(), std::string(type) == "ads" ? "AdCrateAnimation" : "RegularCrateAnimation");
    Advance(1.1);
    popup->Close();
  }
}

// Three rewards are done at 3.25 seconds and leave a pool of three tiles, typed SC, food and HC.
TEST_F(PopupOpenCrateTest, ALaterOpeningReusesTheTilesAndFliesOnlyItsOwn) {
  Open({"regular", 5, 100, 20, 0});
  Advance(4.0);
  popup->Close();
  // A copy, because SlotPool returns a reference to the live pool, which later openings may
  // change.
  const std::vector<engine::Ref<PopupCrateRewardSlot>> first = popup->SlotPool();
  ASSERT_EQ(first.size(), 3u);
  // One food tile: the first pooled tile, whose last type was SC.
  Open({"regular", 0, 0, 20, 0});
  Advance(2.0);
  ASSERT_EQ(popup->SlotPool().size(), 3u);
  EXPECT_EQ(popup->SlotPool()[0].get(), first[0].get());
  EXPECT_EQ(popup->SlotPool()[0]->Type(), Type::FOOD);
  told.clear();
  popup->Close();
  // The other two tiles still carry food and HC from the first opening; one flight proves that
  // hidden tiles stay out.
  EXPECT_EQ(told, (std::vector<std::string>{"fly 1", "closed", "food"}));
  Open({"regular", 1, 2, 3, 4});
  Advance(5.0);
  // Four kinds need one tile more than the pool held, so it grows by exactly one.
  EXPECT_EQ(popup->SlotPool().size(), 4u);
}

TEST_F(PopupOpenCrateTest, AnItemWithoutATemplateIsLeftOutAndTheOpeningStillCloses) {
  engine::LogCapture log;
  Open({"regular", 0, 0, 0, 0}, {Item("unknown", 3), Item("vest", 4)});
  // One tile only: 1 + 1 x 0.75 seconds.
  Advance(1.8);
  // The unknown item adds no delay, so the unlock comes at 1.75 seconds rather than 2.5.
  EXPECT_TRUE(popup->CanClose());
  EXPECT_EQ(Grid(), std::vector<std::string>{"4 vest_icon"});
  EXPECT_TRUE(log.Contains("no template for the item 'unknown'", engine::LogLevel::Error));
}

// The second crate arrives during the first one's lead-in and must change neither its id nor its
// tiles.
TEST_F(PopupOpenCrateTest, ASecondOpeningWaitsUntilTheFirstCloses) {
  Open({"regular", 0, 100, 0, 0});
  Advance(0.5);
  Open({"ads", 0, 0, 40, 0});
  EXPECT_EQ(popup->Waiting(), 1u);
  EXPECT_EQ(popup->CrateId(), "regular");
  Advance(1.5);
  EXPECT_EQ(Grid(), std::vector<std::string>{"2 x 100"});
  told.clear();
  // This one call closes the first opening and starts the second. The events recorded belong to
  // the first alone, and closing is locked again until the food tile is done.
  popup->Close();
  EXPECT_EQ(told, (std::vector<std::string>{"fly 2", "closed", "sc"}));
  EXPECT_EQ(popup->Waiting(), 0u);
  EXPECT_EQ(popup->CrateId(), "ads");
  EXPECT_TRUE(popup->Shown());
  EXPECT_FALSE(popup->CanClose());
  // The second opening's time counts from that Close, not from its arrival: 1 + 0.75 seconds.
  Advance(1.8);
  EXPECT_EQ(Grid(), std::vector<std::string>{"1 x 40"});
  told.clear();
  popup->Close();
  EXPECT_EQ(told, (std::vector<std::string>{"fly 1", "closed", "food"}));
}

}  // namespace
}  // namespace burrow
