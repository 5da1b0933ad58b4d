// Whole battles of the late-game squad in the battle scene, with the in-process server: the
// food paid on entry, the loading screen's second, one end decided by the fight and booked
// once, the way back into the shelter, and a loss by time-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleHUD.h"
#include "battle/BattleManager.h"
#include "core/GameEvents.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "tests/LargeProfile.h"
#include "tests/RoadTest.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

// A completed point the late-game squad beats under the seed below, in about 24 s of game
// time: long enough for the server to pay a win (the locations past it beat the squad).
constexpr const char* kLocation = "global_location_5";
constexpr const char* kPoint = "local_point_5_1";
constexpr uint32_t kSeed = 20261229;

class BattleSceneRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    BattleManager::Seed = kSeed;
    GameEvents::BattleEnd.Add(this, [this](bool won) { ends_.push_back(won); });
    GameEvents::OnLoadingBattleHasFinished.Add(this, [this] { loadingFinishedAt_ = Frame(); });
  }
  void TearDown() override {
    GameEvents::BattleEnd.RemoveAll(this);
    GameEvents::OnLoadingBattleHasFinished.RemoveAll(this);
    if (client_) client_->engine().sceneLoaded.RemoveAll(this);
    BattleManager::Seed.reset();
    RoadTest::TearDown();
    ForgetRecoveryPlans();
  }
  int64_t Frame() { return client_->engine().frameCount(); }
  bool GameObjectActive(const char* name) {
    const engine::GameObject* o = client_->engine().Find(name);
    return o && o->activeSelf();
  }

  // The point on the world map, as the pre-battle pop-up finds it.
  PointLocationData& SelectPoint(const std::string& locationUid = kLocation, const std::string& pointUid = kPoint) {
    if (Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) GameEvents::OnChangeGameView.Invoke();
    GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
    for (const auto& location : map.GlobalLocations()) {
      if (location->UID == locationUid) map.GlobalLocationSelected = location;
    }
    PointLocationData* point = map.GetLocalPointDataBasedOnUID(pointUid);
    EXPECT_NE(point, nullptr);
    return *point;
  }
  // The pre-battle pop-up's start, until it is built.
  void Start(PointLocationData& point) {
    client_->engine().sceneLoaded.Add(this, [this](engine::Scene s) {
      if (s.name == "BattleMode") sceneLoadedAt_ = Frame();
    });
    GameEvents::OnShowLoadingBattle.Invoke();
    GameEvents::GoToBattle.Invoke(point);
  }
  bool SceneUp() { return client_->engine().GetSceneByName("BattleMode").has_value(); }
  double ServerFood() { return ServerState("playerProgressData")["foodAmount"].get<double>(); }
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    const std::string line = "functionName: <i>" + function + "</i>";
    return static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(),
                                          [&](const engine::LogEntry& e) { return e.text.find(line) != std::string::npos; }));
  }
  // Each squad item's durability by instance id, on the server.
  std::map<std::string, int> ServerWear() {
    std::map<std::string, int> wear;
    const json::Value items = ServerState("items");
    for (const json::Value& item : items) {
      wear[item["instanceId"].get<std::string>()] = item["durability"].get<int>();
    }
    return wear;
  }

  std::vector<bool> ends_;
  int64_t sceneLoadedAt_ = -1;
  int64_t loadingFinishedAt_ = -1;
};

TEST_F(BattleSceneRoadTest, AWonBattleIsPaidForOnceAndTheWayBackUnloadsTheSceneIntoTheShelter) {
  LaunchLateGame();
  engine::LogCapture log;
  PointLocationData& point = SelectPoint();
  const double food = ServerFood();
  const int sc = ServerState("virtualCurrency")["SC"].get<int>();

  Start(point);
  ASSERT_TRUE(StepUntil([&] { return ServerFood() == food - point.BattleCost; }, 5)) << "the server's cost";
  ASSERT_TRUE(StepUntil([&] { return loadingFinishedAt_ >= 0; }, 5));
  ASSERT_GE(sceneLoadedAt_, 0);
  // One second of game time at 60 frames a second after the scene came up.
  EXPECT_NEAR(static_cast<double>(loadingFinishedAt_ - sceneLoadedAt_), 60, 2);
  EXPECT_FALSE(GameObjectActive("Zizeriz")) << "the shelter is hidden under the battle";

  const int64_t fightFrom = Frame();
  ASSERT_TRUE(StepUntil([&] { return !ends_.empty(); }, 150)) << "the fight decides";
  EXPECT_GT(Frame() - fightFrom, 60 * 10) << "long enough for the server to pay";
  EXPECT_EQ(ends_, std::vector<bool>{true});
  ASSERT_TRUE(StepUntil([&] { return Calls(log, "processEndBattle") == 1; }, 10));
  StepSeconds(2);
  EXPECT_EQ(ends_.size(), 1u);
  EXPECT_EQ(Calls(log, "processEndBattle"), 1);
  EXPECT_EQ(Calls(log, "removeFood"), 1);

  // The client shows the server's totals; progress and wear agree.
  const json::Value wallet = ServerState("virtualCurrency");
  EXPECT_GT(wallet["SC"].get<int>(), sc) << "a replay of a completed point still pays";
  EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
  EXPECT_EQ(Player().HardCurrency, wallet["HC"].get<int>());
  EXPECT_EQ(Player().Food, std::floor(ServerFood()));
  const std::map<std::string, int> wear = ServerWear();
  for (const auto& item : PlayerItemsManager::Instance()->PlayerItems()) {
    const auto it = wear.find(item.instanceId);
    ASSERT_NE(it, wear.end()) << item.instanceId << " is not on the server";
    EXPECT_EQ(item.durability, it->second) << item.instanceId;
  }

  // The win pop-up's closing, until it is built.
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  ASSERT_TRUE(StepUntil([&] { return !SceneUp(); }, 2));
  StepSeconds(0.5);
  EXPECT_EQ(BattleManager::Instance(), nullptr);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_TRUE(GameObjectActive("Zizeriz"));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The fastest win the sample data allows: the late-game squad against the first point's two
// soldiers, won seconds after the entry, is paid like any other.
TEST_F(BattleSceneRoadTest, TheStrongestSquadsFastestWinIsPaid) {
  LaunchLateGame();
  engine::LogCapture log;
  PointLocationData& point = SelectPoint("global_location_0", "local_point_0_0");
  const int sc = ServerState("virtualCurrency")["SC"].get<int>();
  const double food = ServerFood();
  Start(point);
  ASSERT_TRUE(StepUntil([&] { return ServerFood() == food - point.BattleCost; }, 5)) << "the server's cost";
  const int64_t enteredMs = clock_->UtcMilliseconds();
  ASSERT_TRUE(StepUntil([&] { return !ends_.empty(); }, 30)) << "the fight decides";
  EXPECT_EQ(ends_, std::vector<bool>{true});
  const int64_t wonAfterMs = clock_->UtcMilliseconds() - enteredMs;
  EXPECT_LT(wonAfterMs, 8'000) << "a win in the seconds its loading, run-in and first shots take";
  ASSERT_TRUE(StepUntil([&] { return Calls(log, "processEndBattle") == 1; }, 10));
  StepSeconds(1);
  EXPECT_FALSE(log.Contains("processEndBattle gives nothing"));
  EXPECT_EQ(ServerState("virtualCurrency")["SC"].get<int>(), sc + 60) << "the point's 60 SC";
  EXPECT_EQ(Player().Money, sc + 60);
}

TEST_F(BattleSceneRoadTest, ALossByTimeUpIsBookedAsALossAndPaysNothing) {
  LaunchLateGame();
  engine::LogCapture log;
  PointLocationData& point = SelectPoint();
  point.BattleTime = 1;  // over long before either side falls
  const int sc = ServerState("virtualCurrency")["SC"].get<int>();
  const int hc = ServerState("virtualCurrency")["HC"].get<int>();
  Start(point);
  ASSERT_TRUE(StepUntil([&] { return !ends_.empty(); }, 20));
  EXPECT_EQ(ends_, std::vector<bool>{false});
  const BattleManager* battle = BattleManager::Instance();
  ASSERT_NE(battle, nullptr);
  EXPECT_FALSE(battle->GetEnemiesAlive().empty()) << "the time ran out, nobody fell";
  ASSERT_TRUE(StepUntil([&] { return Calls(log, "processEndBattle") == 1; }, 10));
  StepSeconds(1);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"].get<int>(), sc);
  EXPECT_EQ(ServerState("virtualCurrency")["HC"].get<int>(), hc);
  EXPECT_EQ(Player().Money, sc);
  EXPECT_EQ(ends_.size(), 1u);
  // The defeat screen's back, until it is built.
  BattleManager::Instance()->Back();
  ASSERT_TRUE(StepUntil([&] { return !SceneUp(); }, 2));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Game time stopped for 600 frames in mid-fight holds the whole battle: afterwards it goes on
// as it would have, every later hit exactly 600 frames late.
TEST_F(BattleSceneRoadTest, GameTimeStoppedSixHundredFramesMidFightChangesNothing) {
  LaunchLateGame();
  const FoughtBattle straight = FightBattle(client_->engine(), kLocation, kPoint, [this](int64_t) { Step(); });

  Quit();
  backend_.reset();
  SeedLargeProfile((dir_ / "backend.sqlite").string(), PlayerId(), [clock = clock_] { return clock->UtcMilliseconds(); });
  MakeBackend();
  ForgetRecoveryPlans();
  ASSERT_TRUE(Launch());
  constexpr int64_t kStopAt = 60 * 6;
  constexpr int64_t kStopped = 600;
  int hitsWhileStopped = -1;
  size_t hitsBefore = 0;
  float remainingAtStop = -1, remainingAfter = -1;
  const FoughtBattle held = FightBattle(client_->engine(), kLocation, kPoint, [&](int64_t fightFrame) {
    if (fightFrame == kStopAt) {
      const size_t before = hitsBefore = HitLog::Entries().size();
      remainingAtStop = client_->engine().FindObjectOfType<BattleHUD>()->RemainingBattleTime();
      client_->engine().set_timeScale(0);
      for (int i = 0; i < kStopped; ++i) Step();
      client_->engine().set_timeScale(1);
      hitsWhileStopped = static_cast<int>(HitLog::Entries().size() - before);
      remainingAfter = client_->engine().FindObjectOfType<BattleHUD>()->RemainingBattleTime();
    } else {
      Step();
    }
  });

  ASSERT_TRUE(straight.ended);
  ASSERT_TRUE(held.ended);
  EXPECT_EQ(hitsWhileStopped, 0);
  EXPECT_EQ(remainingAtStop, remainingAfter) << "the countdown stood still";
  EXPECT_EQ(straight.squadHealth, held.squadHealth);
  EXPECT_EQ(straight.won, held.won);
  EXPECT_EQ(held.fightFrames, straight.fightFrames + kStopped);
  ASSERT_EQ(straight.hits.size(), held.hits.size());
  int later = 0;
  for (size_t i = 0; i < straight.hits.size(); ++i) {
    HitRecord expected = straight.hits[i];
    if (i >= hitsBefore) {
      expected.frame += kStopped;
      ++later;
    }
    const HitRecord& got = held.hits[i];
    ASSERT_TRUE(expected == got) << "hit " << i << ": " << expected.attacker << " → " << expected.target << " "
                                 << expected.damage << " at " << expected.frame << ", held: " << got.attacker << " → "
                                 << got.target << " " << got.damage << " at " << got.frame;
  }
  EXPECT_GT(hitsBefore, 5u) << "the stop fell in mid-fight";
  EXPECT_GT(later, 20);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
