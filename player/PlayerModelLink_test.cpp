// The sign-in's view of the player model: the hooks the player data connects when it wakes.

#include "core/signin/PlayerModelLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

TEST(PlayerModelLinkTest, TheSignInSeesThePlayerDataWhileItIsThere) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  player.SetPlayerLevel(7);
  player.HardCurrency = 20;

  TitleData::LootboxData box;
  box.boxReward = {{{1, 5}, "A"}, {{6, 10}, "B"}};
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(), "B");
  EXPECT_EQ(PlayerModelLink::PlayerLevel(), 7);

  EXPECT_FALSE(PlayerModelLink::SetHardCurrency(20));  // the same balance changes nothing
  EXPECT_TRUE(PlayerModelLink::SetHardCurrency(35));
  EXPECT_EQ(player.HardCurrency, 35);

  EXPECT_FALSE(PlayerModelLink::GameWasInitialized());
  player.SetGameWasInitialized(true);
  EXPECT_TRUE(PlayerModelLink::GameWasInitialized());

  const std::optional<PlayerModelLink::PauseRecord> record = PlayerModelLink::PauseRecorder();
  ASSERT_TRUE(record);
  EXPECT_TRUE(*record);  // the player data's own backend service
  player.SetBackendService(nullptr);
  ASSERT_TRUE(PlayerModelLink::PauseRecorder());
  EXPECT_FALSE(*PlayerModelLink::PauseRecorder());

  engine.DestroyImmediate(player.gameObject());
  EXPECT_EQ(PlayerModelLink::PlayerLevel(), std::nullopt);
  EXPECT_EQ(box.GetRewardIdFromPlayerLevel(), "A");  // no player data: level 1
  EXPECT_FALSE(PlayerModelLink::SetHardCurrency(50));
  EXPECT_FALSE(PlayerModelLink::GameWasInitialized());
  EXPECT_FALSE(PlayerModelLink::PauseRecorder());
}

}  // namespace
}  // namespace burrow
