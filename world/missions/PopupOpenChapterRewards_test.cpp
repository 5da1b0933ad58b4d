// The chapter reward pop-up: the reveal on real time (its order, tiles and timing), closing
// refused until the last tile, the flights to the counters, and claims that must not share
// the one row of tiles.

#include "world/missions/PopupOpenChapterRewards.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "core/GameEvents.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/crates/ResourceUIAnimations.h"
#include "player/PlayerData.h"
#include "world/missions/MissionsManager.h"

namespace burrow {
namespace {

using Type = PopupCrateRewardSlot::TypeCreateReward;
using R = ItemData::ItemRarity;

// Builds a claimed chapter from plain numbers. A zero amount leaves no resource entry at all, so
// Chapter("chapter_1", 0, 0, 0, {"rifle"}) carries one item and an empty resource list, while
// gunpowder takes part only where a test passes it.
MissionChapterDataProgress Chapter(const std::string& uid, int sc, int food, int hc, std::vector<std::string> items,
                                   int gunpowder = 0) {
  MissionChapterDataProgress chapter;
  chapter.uid = uid;
  chapter.status = ChapterStatus::COLLECTED;
  // Not in the shown order, so that the order is the pop-up's own.
  for (const auto& [id, amount] : {std::pair<std::string, int>{"HC", hc}, {"GUNPOWDER", gunpowder}, {"FOOD", food},
                                   {"SC", sc}}) {
    if (amount) chapter.rewards.resources.push_back({id, amount});
  }
  chapter.rewards.items = std::move(items);
  return chapter;
}

// Drives a fully wired pop-up through the missions event and steps the engine by hand. The events
// under test and the resource flights are written to `told` in the order they happen, and `Reveal`
// turns the row of tiles into time-stamped text that a test can compare whole.
class PopupOpenChapterRewardsTest : public ::testing::Test {
 protected:
  explicit PopupOpenChapterRewardsTest(int tiles = 6) {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    auto& items = engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    ItemData rifle;
    rifle.ID = "rifle";
    rifle.Icon = "rifle_icon";
    rifle.Rarity = R::RARE;
    ItemData vest = rifle;
    vest.ID = "vest";
    vest.Icon = "vest_icon";
    vest.Rarity = R::EPIC;
    // The catalogue holds just these two templates; an item id outside it, such as "unknown", is
    // how a test reaches the branch for an item without a template.
    items._catalogItems = {rifle, vest};

    engine::GameObject& o = engine.CreateObject("PopupOpenChapterRewards");
    // The object stays inactive while its fields are filled and is switched on once the tiles,
    // anchors, template and delays are all in place.
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    o.AddComponent<engine::ui::RectTransform>();
    popup = &o.AddComponent<PopupOpenChapterRewards>();
    row = &Part(o, "Row");
    for (int i = 0; i < tiles; ++i) {
      PopupCrateRewardSlot& tile = PopupCrateRewardSlot::Build(*row);
      tile.gameObject().set_name("Tile" + std::to_string(i));
      popup->_rewardSlots.push_back(tile.refAs<PopupCrateRewardSlot>());
    }
    popup->_animationCanvas = o.ref();
    popup->_start = Part(o, "Start").ref();
    popup->_end = Part(o, "End").ref();
    popup->_endTarget = Part(o, "EndTarget").ref();
    popup->_crateAnimationContainer = Part(o, "Crate").ref();
    // The template ignores the parent it is handed and creates the object on its own, so a test
    // that finds it under the crate container knows that the pop-up put it there.
    popup->_crateTemplateAnimation = [this](engine::GameObject&) -> engine::GameObject& {
      return engine.CreateObject("CrateAnimation");
    };
    // Off the 0.05 s frame grid, so that each wait ends on a frame strictly after it.
    popup->_delayToStartShowingRewards = 1.01f;
    // With these values a reward flies for 0.5 s and the next starts 0.25 s later, so tiles follow
    // each other every 0.75 s.
    popup->_animationDuration = 0.5f;
    popup->_delayBetweenRewards = 0.25f;
    o.SetActive(true);

    MissionsManager::OnOpenChapterRewardsPopup.Add(this, [this] { told.push_back("open"); });
    MissionsManager::OnCloseChapterRewardsPopup.Add(
        this, [this](MissionChapterDataProgress& chapter) { told.push_back("close " + chapter.uid); });
    // Notes the flying tile, the destination's number and the duration cut to three characters:
    // 1.0f prints as "1.000000" and is kept as "1.0".
    GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
        this, [this](engine::ui::RectTransform& from, TypePivotAnimationDestination to, engine::ui::SpriteRef,
                     float duration, engine::Ease, GameEvents::Callback, bool, engine::Vector2) {
          told.push_back("fly " + from.gameObject().name() + " to " + std::to_string(static_cast<int>(to)) + " in " +
                         std::to_string(duration).substr(0, 3));
        });
  }
  // The events and the camera pointer are static and outlive the test. The handlers capture this
  // fixture, so leaving them in place would let a later test call into a destroyed object.
  ~PopupOpenChapterRewardsTest() override {
    MissionsManager::OnOpenChapterRewardsPopup.RemoveAll(this);
    MissionsManager::OnCloseChapterRewardsPopup.RemoveAll(this);
    GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
    ResourceUIAnimations::camera = nullptr;
  }

  engine::GameObject& Part(engine::GameObject& under, const std::string& name) {
    engine::GameObject& part = engine.CreateObject(name);
    part.SetParent(&under);
    part.AddComponent<engine::ui::RectTransform>();
    return part;
  }
  // Goes through the missions event and not through Show(), so each test also covers the pop-up's
  // own subscription.
  void Claim(MissionChapterDataProgress chapter) { MissionsManager::OnMissionChapterClaimReward.Invoke(chapter); }
  // Gives, for example, "Tile0 2 x 300" for a currency. When the amount text is disabled, as on an
  // item tile, the icon's name takes its place: "Tile3 4 vest_icon".
  static std::string Describe(const PopupCrateRewardSlot& tile) {
    const auto* amount = tile._txtAmount.get();
    return tile.gameObject().name() + " " + std::to_string(static_cast<int>(tile.Type())) +
           (amount->enabled() ? " " + amount->text : " " + tile.Icon()->name);
  }
  // The shown tiles in row order: name, kind, amount (an item's icon).
  std::vector<std::string> Row() const {
    std::vector<std::string> out;
    // Walks the row's children and not _rewardSlots, so the result follows the order on screen,
    // which the pop-up changes as tiles appear.
    for (engine::GameObject* child : row->children()) {
      auto* tile = child->GetComponent<PopupCrateRewardSlot>();
      if (tile && tile->IsShowing()) out.push_back(Describe(*tile));
    }
    return out;
  }
  // Steps `seconds` of 0.05 s frames, noting each tile as it appears with the time it did.
  std::vector<std::string> Reveal(double seconds) {
    std::vector<std::string> seen;
    // The small margin absorbs rounding in the repeated additions of 0.05; without it a sum that
    // ends just under `seconds` would run one frame too many.
    for (double t = 0; t < seconds - 1e-6; t += 0.05) {
      engine.Step(0.05);
      clock += 0.05;
      const std::vector<std::string> now = Row();
      // Compares counts, so at most one tile is noted per frame. That is enough while tiles appear
      // 0.75 s apart.
      if (now.size() > shown) {
        // The newest stands first.
        char at[16];
        std::snprintf(at, sizeof at, "%.2f ", clock);
        seen.push_back(at + now.front());
      }
      shown = now.size();
    }
    return seen;
  }
  // Steps through Reveal() and drops its result, which keeps `clock` and `shown` right for a later
  // Reveal() call.
  void Advance(double seconds) { Reveal(seconds); }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  PopupOpenChapterRewards* popup = nullptr;
  engine::GameObject* row = nullptr;
  std::vector<std::string> told;
  // Time stepped since the test began or last reset it. It carries over between calls: after
  // Reveal(0.95) and Advance(0.1) the next tile is still stamped 1.55 and not 0.50.
  double clock = 0;
  // Tiles visible after the last frame stepped; a test sets it back to zero once a close has
  // emptied the row.
  size_t shown = 0;
};

TEST_F(PopupOpenChapterRewardsTest, RevealsCurrenciesThenItemsInTurnEachAfterItsFlight) {
  // Real time: a paused game does not hold the reveal.
  engine.set_timeScale(0);
  // The helper stores HC, gunpowder, food and SC in that order, yet the tiles must come out as SC,
  // food, HC and then the items as claimed, vest before rifle.
  Claim(Chapter("chapter_1", 300, 120, 15, {"vest", "rifle"}, 9));
  EXPECT_TRUE(popup->Shown());
  EXPECT_EQ(told, std::vector<std::string>{"open"});
  ASSERT_NE(popup->CrateAnimation(), nullptr);
  EXPECT_EQ(popup->CrateAnimation()->parent(), popup->_crateAnimationContainer.get());

  EXPECT_TRUE(Reveal(0.95).empty());
  EXPECT_TRUE(popup->_endTarget->children().empty()) << "nothing flies before the delay";
  // Takes the clock from 0.95 to 1.05, the first frame past the 1.01 s delay, where the first copy
  // starts to fly.
  Advance(0.1);
  ASSERT_EQ(popup->_endTarget->children().size(), 1u);
  EXPECT_EQ(popup->_endTarget->children()[0]->GetComponentInChildren<PopupCrateRewardSlot>()->_txtAmount->text,
            "x 300");
  // Tile n shows at 1.01 + 0.75 n + 0.5 seconds, on the next 0.05 s frame; the gunpowder takes none.
  EXPECT_EQ(Reveal(5.0 - 1.05), (std::vector<std::string>{"1.55 Tile0 2 x 300", "2.30 Tile1 1 x 120",
                                                            "3.05 Tile2 3 x 15", "3.80 Tile3 4 vest_icon",
                                                            "4.55 Tile4 4 rifle_icon"}));
  EXPECT_TRUE(popup->CanClose());
  // The flights' tweens run on game time.
  engine.set_timeScale(1);
  // 0.8 s at normal speed is longer than the 0.5 s flight, so the copies have time to land.
  Advance(0.8);
  EXPECT_TRUE(popup->_endTarget->children().empty()) << "each copy goes once it has landed";
  EXPECT_FALSE(popup->_rewardSlots[5]->IsShowing());
}

TEST_F(PopupOpenChapterRewardsTest, ItemTilesShowFullDurabilityAndTheirRarityAndNoAmount) {
  Claim(Chapter("chapter_1", 0, 0, 0, {"rifle"}));
  Advance(2.0);
  const PopupCrateRewardSlot& tile = *popup->_rewardSlots[0];
  ASSERT_EQ(tile.Type(), Type::ITEM) << "the first item takes tile 0 when there are no currencies";
  for (const auto& pip : tile._durabilitySlots) EXPECT_TRUE(pip->enabled());
  EXPECT_TRUE(tile._imgBorderRarity->enabled());
  EXPECT_FALSE(tile._txtAmount->enabled());
}

TEST_F(PopupOpenChapterRewardsTest, ClosingDuringTheRevealDoesNothing) {
  Claim(Chapter("chapter_1", 300, 0, 0, {"vest"}));
  // The four moments are before the first flight, during it, just after tile 0 has shown, and
  // during the last flight. The last tile shows at 2.30, so even 2.2 is too early to close.
  for (double at : {0.0, 1.2, 1.6, 2.2}) {
    SCOPED_TRACE(at);
    Advance(at - clock);
    told.clear();
    popup->Close();
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(popup->Shown());
    EXPECT_NE(popup->CrateAnimation(), nullptr);
  }
  Advance(0.1);
  EXPECT_EQ(Row(), (std::vector<std::string>{"Tile1 4 vest_icon", "Tile0 2 x 300"}));
}

// One pop-up goes through all the cases in turn, so each also checks that nothing is left over
// from the one before.
TEST_F(PopupOpenChapterRewardsTest, ClosingFliesTheResourceTilesOnlyThenTellsTheChapter) {
  const struct {
    MissionChapterDataProgress chapter;
    std::vector<std::string> told;
  } cases[] = {
      {Chapter("chapter_1", 300, 120, 15, {"vest"}),
       {"fly Tile0 to 2 in 1.0", "fly Tile1 to 1 in 1.0", "fly Tile2 to 3 in 1.0", "close chapter_1"}},
      // Tile2 keeps the first case's HC while hidden: it flies no more.
      {Chapter("chapter_2", 0, 40, 0, {"rifle"}, 5), {"fly Tile0 to 1 in 1.0", "close chapter_2"}},
      {Chapter("chapter_3", 0, 0, 0, {"rifle"}), {"close chapter_3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chapter.uid);
    Claim(c.chapter);
    // The longest case has four tiles, the last of them at 3.80 s, so five seconds finish the
    // reveal in every case.
    Advance(5.0);
    ASSERT_TRUE(popup->CanClose());
    told.clear();
    popup->Close();
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(popup->Shown());
    EXPECT_EQ(popup->CrateAnimation(), nullptr);
    EXPECT_TRUE(Row().empty());
    shown = 0;
  }
}

TEST_F(PopupOpenChapterRewardsTest, AClaimDuringARevealWaitsForTheClose) {
  Claim(Chapter("chapter_1", 300, 0, 0, {}));
  Advance(1.2);
  Claim(Chapter("chapter_2", 0, 0, 15, {"vest"}));
  EXPECT_EQ(popup->Waiting(), 1u);
  EXPECT_EQ(popup->Chapter().uid, "chapter_1");
  // Runs from 1.2 to 2.2 s: the waiting claim neither restarts the first reveal nor adds a tile to
  // it.
  EXPECT_EQ(Reveal(1.0), std::vector<std::string>{"1.55 Tile0 2 x 300"});
  EXPECT_TRUE(popup->CanClose());
  told.clear();
  popup->Close();
  // The order matters: the first chapter's flight and close are reported before the second one
  // opens, because both use the same tiles.
  EXPECT_EQ(told, (std::vector<std::string>{"fly Tile0 to 2 in 1.0", "close chapter_1", "open"}));
  EXPECT_EQ(popup->Chapter().uid, "chapter_2");
  EXPECT_TRUE(popup->Shown());
  EXPECT_FALSE(popup->CanClose());
  shown = 0;
  // The second reveal is timed from the close that started it, so its tiles carry the usual 1.55
  // and 2.30.
  clock = 0;
  EXPECT_EQ(Reveal(2.6), (std::vector<std::string>{"1.55 Tile0 3 x 15", "2.30 Tile1 4 vest_icon"}));
  EXPECT_TRUE(popup->CanClose());
}

class PopupOpenChapterRewardsFewTilesTest : public PopupOpenChapterRewardsTest {
 protected:
  PopupOpenChapterRewardsFewTilesTest() : PopupOpenChapterRewardsTest(3) {}
};

// Four rewards meet three tiles and the rifle, last in order, is left out. Its tile would have
// shown at 3.80, so stepping to 4.0 proves that it never comes and that the pop-up can still be
// closed.
TEST_F(PopupOpenChapterRewardsFewTilesTest, MoreRewardsThanTilesShowWhatFitsAndStillClose) {
  engine::LogCapture log;
  Claim(Chapter("chapter_1", 300, 0, 15, {"vest", "rifle"}));
  EXPECT_EQ(Reveal(4.0), (std::vector<std::string>{"1.55 Tile0 2 x 300", "2.30 Tile1 3 x 15", "3.05 Tile2 4 vest_icon"}));
  EXPECT_TRUE(popup->CanClose());
  EXPECT_TRUE(popup->_endTarget->children().empty()) << "the left-out reward flies nothing";
  EXPECT_TRUE(log.Contains("more rewards than tiles", engine::LogLevel::Warning));
  popup->Close();
  EXPECT_EQ(told.back(), "close chapter_1");
}

// Neither the gunpowder nor the unknown item costs a tile or a delay: the vest still lands in tile
// 0 at 1.55, as a first reward does.
TEST_F(PopupOpenChapterRewardsTest, AnItemWithoutATemplateTakesNoTile) {
  engine::LogCapture log;
  Claim(Chapter("chapter_1", 0, 0, 0, {"unknown", "vest"}, 7));
  EXPECT_EQ(Reveal(2.0), std::vector<std::string>{"1.55 Tile0 4 vest_icon"});
  EXPECT_TRUE(popup->CanClose());
  EXPECT_TRUE(log.Contains("no template for the item 'unknown'", engine::LogLevel::Error));
}

TEST_F(PopupOpenChapterRewardsTest, TakesThePlayersCameraForTheFlightsWhenTheGameIsReady) {
  engine::GameObject& cam = engine.CreateObject("ZizerizCamera");
  player->_zizerizCamera = cam.AddComponent<engine::Camera>().refAs<engine::Camera>();
  GameEvents::OnInitialized.Invoke();
  EXPECT_EQ(popup->Camera(), player->ZizerizCamera());
  EXPECT_EQ(ResourceUIAnimations::camera, player->ZizerizCamera());
  // Gone with the pop-up: a later claim opens nothing.
  engine.DestroyImmediate(popup->gameObject());
  Claim(Chapter("chapter_1", 300, 0, 0, {}));
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace burrow
