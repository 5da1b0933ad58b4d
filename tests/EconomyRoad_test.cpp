// Roads of the economy played end to end: the client's spending on a stepped clock, the
// in-process server's balances, and the totals the client shows afterwards.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {

class EconomyRoadTest : public RoadTest {};

TEST_F(EconomyRoadTest, TheClientShowsTheServersWallet) {
  engine::LogCapture log;
  ASSERT_TRUE(Launch());
  const PlayerData* player = PlayerData::Instance();
  ASSERT_NE(player, nullptr);
  const auto wallet = ServerState("virtualCurrency");
  EXPECT_EQ(player->HardCurrency, wallet["HC"].get<int>());
  EXPECT_EQ(player->Money, wallet["SC"].get<int>());
}

}  // namespace
}  // namespace burrow::tests
