#include "workshops/powerups/PowerupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Type = Powerup::PowerupType;
constexpr float kFrame = 1.0f / 64;

Powerup Def(const std::string& id, Type type, int level, float cooldown) {
  Powerup p;
  p.id = id;
  p.type = type;
  p.level = level;
  p.cooldown = cooldown;
  p.config = "{}";
  return p;
}

struct PowerupManagerTest : ::testing::Test {
  PowerupManagerTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.Step(kFrame);
    player->SetFTUEWasCompleted(true);
    manager = &bed.engine.CreateObject("Powerups").AddComponent<PowerupManager>();
    TitleData::powerupData.powerups = {Def("sniper_1", Type::SNIPER, 1, 10), Def("sniper_2", Type::SNIPER, 2, 8),
                                       Def("aid_1", Type::FIRST_AID, 1, 20), Def("aid_3", Type::FIRST_AID, 3, 15)};
    PlayerPowerupsData& data = PlayerProfile::playerPowerupsData;
    data.powerupUnlocks = {{Type::SNIPER, 2}, {Type::FIRST_AID, 3}};
    data.unlockedEquipSlots = 3;
    // Entries keep the id they were made with; the battle uses the player's level now.
    data.powerupEquipped = {{"aid_1", 5}, {"sniper_1", 6}, {"sniper_2", 7}};
    data.powerupStorage = {{"sniper_2", 9}};
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e); });
  }
  ~PowerupManagerTest() override {
    GameEvents::OnThrowException.RemoveAll(this);
    PlayerProfile::playerPowerupsData = {};
    TitleData::powerupData = {};
  }
  std::vector<std::string> EquippedIds() const {
    std::vector<std::string> ids;
    for (const auto& e : PlayerProfile::playerPowerupsData.powerupEquipped) ids.push_back(e.id + "@" + std::to_string(e.readyTimestamp));
    return ids;
  }

  testing::CloudTestBed bed;
  PlayerData* player = nullptr;
  PowerupManager* manager = nullptr;
  std::vector<ErrorManager::GameException> reports;
};

TEST_F(PowerupManagerTest, TheLoadoutIsEachEntrysKindAtThePlayersLevelInOrder) {
  std::vector<std::string> ids;
  for (const Powerup& p : manager->GetEquippedPowerups()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"aid_3", "sniper_2", "sniper_2"}));
  EXPECT_EQ(manager->_storageController.MaxEquipCapacity(), 3);
  EXPECT_EQ(manager->_storageController.GetStoredPowerupsData().size(), 1u);
  EXPECT_EQ(manager->GetPowerup("aid_3").cooldown, 15);
}

TEST_F(PowerupManagerTest, ALoadoutEntryNoDefinitionNamesIsPassedOver) {
  PlayerProfile::playerPowerupsData.powerupEquipped = {{"retired_1", 4}, {"sniper_1", 6}};
  engine::LogCapture log;
  std::vector<std::string> ids;
  for (const Powerup& p : manager->GetEquippedPowerups()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"sniper_2"}));
  EXPECT_TRUE(log.Contains("retired_1", engine::LogLevel::Error));
  EXPECT_EQ(manager->GetPowerup("retired_1").type, Type::NONE);
}

TEST_F(PowerupManagerTest, SpendingTakesTheFirstEntryOfTheKindOnlyOnceTheServerBookedIt) {
  bed.cloud->hold = true;
  int spent = 0;
  ASSERT_TRUE(manager->SpendPowerup(Type::SNIPER, [&spent] { ++spent; }));
  bed.engine.StepFrames(3, kFrame);
  EXPECT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupSpent"});
  const engine::json::Value sent = engine::json::Value::parse(bed.cloud->calls.back().parameters);
  EXPECT_EQ(sent["powerupId"], "sniper_1");
  EXPECT_EQ(sent["readyTimestamp"], 6);
  EXPECT_EQ(EquippedIds().size(), 3u) << "nothing leaves before the reply";
  EXPECT_EQ(spent, 0);
  bed.cloud->Release();
  bed.engine.StepFrames(3, kFrame);
  EXPECT_EQ(spent, 1);
  EXPECT_EQ(EquippedIds(), (std::vector<std::string>{"aid_1@5", "sniper_2@7"}));
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(manager->SpendPowerup(Type::MEDIC));
}

TEST_F(PowerupManagerTest, AFailedSpendIsFatalAndKeepsTheEntry) {
  struct Case {
    const char* name;
    void (*reply)(testing::FakeCloud&);
  };
  const std::vector<Case> cases = {
      {"refused", [](testing::FakeCloud& c) { c.Answer("PowerupSpent", R"({"success":false,"errorCode":"NOPE"})"); }},
      {"failed", [](testing::FakeCloud& c) { c.Fail("PowerupSpent", 2, "down"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    bed.cloud->replies.clear();
    c.reply(*bed.cloud);
    int spent = 0;
    manager->SpendPowerup(Type::FIRST_AID, [&spent] { ++spent; });
    bed.engine.StepFrames(5, kFrame);
    EXPECT_EQ(spent, 0);
    EXPECT_EQ(EquippedIds().front(), "aid_1@5");
    // The service reports a failed call on its own too; the spend reports once.
    const auto spentReports = std::count_if(reports.begin(), reports.end(), [](const ErrorManager::GameException& e) {
      return e.type == ErrorManager::GameExceptionType::POWERUP_SPENT &&
             e.origin == ErrorManager::GameExceptionOrigin::CLIENT_LOGIC;
    });
    EXPECT_EQ(spentReports, 1);
  }
}

}  // namespace
}  // namespace burrow
