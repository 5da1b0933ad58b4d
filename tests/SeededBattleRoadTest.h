#pragma once

// An off-screen road whose battles are seeded alike, with each battle's outcome in order.

#if BURROW_HAS_WINDOW

#include <vector>

#include "battle/BattleManager.h"
#include "core/GameEvents.h"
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

  std::vector<bool> ends_;  // each battle's outcome, won or not
};

}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
