#pragma once

// An off-screen road whose battles are seeded alike, with each battle's outcome in order.

#if BURROW_HAS_WINDOW

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "tests/BattleRoads.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {

class SeededBattleRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    BattleManager::Seed = 20261229;
    GameEvents::BattleEnd.Add(this, [this](bool won) { ends_.push_back(won); });
  }
  void TearDown() override {
    GameEvents::BattleEnd.RemoveAll(this);
    BattleManager::Seed.reset();
    OffscreenRoadTest::TearDown();
    ForgetRecoveryPlans();
  }

  bool SceneUp() const { return client_->engine().GetSceneByName("BattleMode").has_value(); }
  // How often `function` was called, by the backend's log lines.
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    const std::string line = "functionName: <i>" + function + "</i>";
    return static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(),
                                          [&](const engine::LogEntry& e) { return e.text.find(line) != std::string::npos; }));
  }
  // The battle being started is won once the server would pay it, and its end booked.
  void WinTheStartedBattle(const engine::LogCapture& log) {
    ASSERT_TRUE(StepUntil([this] { return SceneUp() && BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
    StepSeconds(11);  // the server pays a win only after its shortest battle
    ASSERT_TRUE(DefeatTheEnemies());
    ASSERT_TRUE(StepUntil([this] { return !ends_.empty(); }, 5));
    EXPECT_EQ(ends_, std::vector<bool>{true});
    ASSERT_TRUE(StepUntil([&] { return Calls(log, "processEndBattle") == 1; }, 10));
    StepSeconds(2);
  }

  std::vector<bool> ends_;  // each battle's outcome, won or not
};

}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
