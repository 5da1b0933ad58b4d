// The raids' opponent squad: six copies of the PvP enemy definition, marked per member.

#include "pvp/PVPManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AssetManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"

namespace burrow {
namespace {

using T = enemy::EnemyType;

// The assets' enemy definitions: another kind first, then the PvP one.
std::shared_ptr<EnemyDatasData> Definitions(bool withPvp) {
  auto collection = std::make_shared<EnemyDatasData>();
  auto assault = std::make_shared<EnemyData>();
  assault->UID = "enemy_ge_assault";
  assault->Type = T::ASSAULT;
  collection->enemyDatas.push_back(assault);
  if (withPvp) {
    auto pvp = std::make_shared<EnemyData>();
    pvp->UID = "enemy_pvp";
    pvp->Type = T::ASSAULT;
    pvp->prefab = "Enemies/Pvp";
    pvp->Model = "Models/Pvp";
    pvp->DeathSFX = "pvp_death";
    collection->enemyDatas.push_back(pvp);
  }
  return collection;
}

ItemData Weapon(std::string id, ItemData::AttackRange range) {
  ItemData item;
  item.Type = ItemData::ItemType::WEAPON;
  item.ID = std::move(id);
  item.Range = range;
  return item;
}

PVPManager::PvpSquadMember Member(std::string weapon, std::string armor) {
  PVPManager::PvpSquadMember m;
  m.weaponId = std::move(weapon);
  m.armorId = std::move(armor);
  return m;
}

class PVPManagerTest : public ::testing::Test {
 protected:
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::LogCapture log_;
  AssetManager& assets_ = engine_.CreateObject("AssetManager").AddComponent<AssetManager>();
  PVPManager& pvp_ = engine_.CreateObject("PVPManager").AddComponent<PVPManager>();
};

TEST_F(PVPManagerTest, SetUpBuildsSixSeparateCopiesOfThePvpEnemy) {
  assets_.enemyData = Definitions(true);
  pvp_.SetupPvpEnemies();
  const auto& copies = pvp_.PvpEnemies();
  ASSERT_EQ(copies.size(), 6u);
  for (const auto& copy : copies) {
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->UID, "enemy_pvp");
    EXPECT_EQ(copy->Model, "Models/Pvp");
    EXPECT_EQ(copy->DeathSFX, "pvp_death");
    EXPECT_FALSE(copy->IsPvpEnemy());
    EXPECT_NE(copy.get(), assets_.GetEnemyData("enemy_pvp").get());
  }
  EXPECT_NE(copies[0].get(), copies[5].get());
  // A second set-up starts over with fresh copies.
  copies[0]->SetPvpInfo("x", "y", nullptr);
  pvp_.SetupPvpEnemies();
  ASSERT_EQ(pvp_.PvpEnemies().size(), 6u);
  EXPECT_FALSE(pvp_.PvpEnemies()[0]->IsPvpEnemy());
  EXPECT_EQ(assets_.GetEnemyData("enemy_pvp")->Type, T::ASSAULT);  // the asset itself untouched
}

TEST_F(PVPManagerTest, EachSquadMemberMarksItsOwnCopyByItsWeapon) {
  assets_.enemyData = Definitions(true);
  auto& items = engine_.CreateObject("PlayerItemsManager").AddComponent<PlayerItemsManager>();
  items._catalogItems = {Weapon("rifle", ItemData::AttackRange::LONG_RANGE),
                         Weapon("knife", ItemData::AttackRange::MELEE)};
  pvp_.SetOpponentSquad({Member("knife", "coat"), Member("rifle", "vest"), Member("lost", "")});
  const auto& copies = pvp_.PvpEnemies();
  ASSERT_EQ(copies.size(), 6u);
  const struct {
    bool pvp;
    T type;
    const char* weapon;
    const char* armor;
  } expected[] = {{true, T::MELEE, "knife", "coat"}, {true, T::ASSAULT, "rifle", "vest"},
                  {true, T::MELEE, "lost", ""},      {false, T::ASSAULT, "", ""},
                  {false, T::ASSAULT, "", ""},       {false, T::ASSAULT, "", ""}};
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copies[i]->IsPvpEnemy(), expected[i].pvp);
    EXPECT_EQ(copies[i]->Type, expected[i].type);
    EXPECT_EQ(copies[i]->PvpWeaponId(), expected[i].weapon);
    EXPECT_EQ(copies[i]->PvpArmorId(), expected[i].armor);
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error) + log_.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(PVPManagerTest, FaultsAreLoggedNotFatal) {
  // No definition: no copies, and an opponent squad marks nothing.
  assets_.enemyData = Definitions(false);
  pvp_.SetOpponentSquad({Member("rifle", "vest")});
  EXPECT_TRUE(pvp_.PvpEnemies().empty());
  EXPECT_TRUE(log_.Contains("PVPManager: no enemy definition [enemy_pvp] for the raids", engine::LogLevel::Error));
  // Seven members: the seventh has no place; without an item model every weapon is melee.
  assets_.enemyData = Definitions(true);
  std::vector<PVPManager::PvpSquadMember> squad(7, Member("rifle", "vest"));
  pvp_.SetOpponentSquad(squad);
  ASSERT_EQ(pvp_.PvpEnemies().size(), 6u);
  for (const auto& copy : pvp_.PvpEnemies()) {
    EXPECT_TRUE(copy->IsPvpEnemy());
    EXPECT_EQ(copy->Type, T::MELEE);
  }
  EXPECT_TRUE(log_.Contains("PVPManager: opponent squad of 7 members, only 6 places", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace burrow
