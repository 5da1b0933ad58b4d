// The raids' opponent squad: six copies of the PvP enemy definition marked per member, each
// member's enemy entry from its training and items, the squad's power and the raid's cost.

#include "pvp/PVPManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AssetManager.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"

namespace burrow {
namespace {

using T = enemy::EnemyType;

// The assets' enemy definitions: another kind first, then the PvP one.
std::shared_ptr<EnemyDatasData> Definitions(bool withPvp) {
  auto collection = std::make_shared<EnemyDatasData>();
  // Placed first and under another UID, so a lookup that simply took the first definition would
  // show up in the tests.
  auto assault = std::make_shared<EnemyData>();
  assault->UID = "enemy_ge_assault";
  assault->Type = T::ASSAULT;
  collection->enemyDatas.push_back(assault);
  // Without this entry the lookup of the PvP enemy fails, which is how the tests reach the
  // missing-definition path.
  if (withPvp) {
    auto pvp = std::make_shared<EnemyData>();
    pvp->UID = "enemy_pvp";
    // The definition starts as ASSAULT, so a copy that turns up as MELEE can only have got that
    // from being marked.
    pvp->Type = T::ASSAULT;
    pvp->prefab = "Enemies/Pvp";
    pvp->Model = "Models/Pvp";
    pvp->DeathSFX = "pvp_death";
    collection->enemyDatas.push_back(pvp);
  }
  return collection;
}

// Sets only what the marking of a copy needs. Damage, power and defence keep their defaults until
// a test or Gun fills them.
ItemData Weapon(std::string id, ItemData::AttackRange range) {
  ItemData item;
  item.Type = ItemData::ItemType::WEAPON;
  item.ID = std::move(id);
  item.Range = range;
  return item;
}

// The default level 1 keeps both reads inside the test table: power asks for row 0, the other
// values for row 1.
PVPManager::PvpSquadMember Member(std::string weapon, std::string armor, int training = 1, std::string id = "d") {
  PVPManager::PvpSquadMember m;
  m.dwellerId = std::move(id);
  m.training = training;
  m.weaponId = std::move(weapon);
  m.armorId = std::move(armor);
  return m;
}

// Training rows whose every column differs from row to row, so a row read one off shows.
std::vector<titledata::TrainingDataByLevel> TrainingRows() {
  std::vector<titledata::TrainingDataByLevel> rows;
  for (int i = 0; i < 5; ++i) {
    // Row 2, for example, holds health 120, damage 22, skill power 3.5 and power 7. The half in
    // each skill power makes the rounding down visible.
    titledata::TrainingDataByLevel row;
    row.newInitialMaxHealth = 100 + 10 * i;
    row.newInitialDPS = 20 + i;
    row.skillPower = 1.5f + static_cast<float>(i);
    row.power = 5 + i;
    rows.push_back(row);
  }
  return rows;
}

using DT = ItemData::DamageType;

// Takes both damage values whatever the type, so a test can give the unused one a large number and
// see that it is left out.
ItemData Gun(std::string id, DT type, int damage, int chemical, int fireRate, std::vector<ItemData::Stat> stats = {}) {
  ItemData item = Weapon(std::move(id), ItemData::AttackRange::LONG_RANGE);
  item.TypeDamage = type;
  item.Damage = damage;
  item.ChemicalDamage = chemical;
  item.FireRate = fireRate;
  item.Stats = std::move(stats);
  return item;
}

// Power and defence are not parameters; tests that need them set them on the returned item.
ItemData Outfit(std::string id, std::vector<ItemData::Stat> stats = {}) {
  ItemData item;
  item.Type = ItemData::ItemType::EQUIPMENT;
  item.ID = std::move(id);
  item.Stats = std::move(stats);
  return item;
}

catalog::Skill SkillOf(std::string type) {
  catalog::Skill skill;
  skill.type = std::move(type);
  return skill;
}

// The title data is static and outlives a test, so the fixture saves it, puts its own tables in
// and restores the old ones at the end. The three components are what the code under test reaches
// through its Instance() calls.
class PVPManagerTest : public ::testing::Test {
 protected:
  PVPManagerTest() {
    // The fire rate for unarmed members comes from the first definition only, so one dweller is
    // enough.
    titledata::Dweller first;
    first.initialFireRate = 800;
    TitleData::dwellers.dwellers = {first};
    TitleData::dwellers.trainingData = TrainingRows();
  }
  ~PVPManagerTest() override {
    TitleData::dwellers = savedDwellers_;
    TitleData::pvpOpponentsData = savedPvp_;
  }

  // An entry of this exact text and level was logged.
  bool Logged(const std::string& text, engine::LogLevel level) const {
    // Compares the whole text, unlike LogCapture's Contains, which the tests also use with only
    // part of a message.
    for (const auto& entry : log_.entries()) {
      if (entry.level == level && entry.text == text) return true;
    }
    return false;
  }

  // Members are initialised before the constructor body runs, so these copies hold the values from
  // before the fixture writes its own tables.
  const titledata::Dwellers savedDwellers_ = TitleData::dwellers;
  const PVPManager::PvpOpponentsData savedPvp_ = TitleData::pvpOpponentsData;
  // Must stay declared above the component references, since their initialisers create objects in
  // it.
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::LogCapture log_;
  AssetManager& assets_ = engine_.CreateObject("AssetManager").AddComponent<AssetManager>();
  PVPManager& pvp_ = engine_.CreateObject("PVPManager").AddComponent<PVPManager>();
  PlayerItemsManager& items_ = engine_.CreateObject("PlayerItemsManager").AddComponent<PlayerItemsManager>();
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
    // A copy must not be the asset's own object, or marking it would change the definition for
    // everyone.
    EXPECT_NE(copy.get(), assets_.GetEnemyData("enemy_pvp").get());
  }
  EXPECT_NE(copies[0].get(), copies[5].get());
  // A second set-up starts over with fresh copies.
  copies[0]->SetPvpInfo("x", "y", nullptr);
  pvp_.SetupPvpEnemies();
  ASSERT_EQ(pvp_.PvpEnemies().size(), 6u);
  // Place 0 was marked just before the second set-up, so an unmarked one proves the list was
  // rebuilt and not kept.
  EXPECT_FALSE(pvp_.PvpEnemies()[0]->IsPvpEnemy());
  EXPECT_EQ(assets_.GetEnemyData("enemy_pvp")->Type, T::ASSAULT);  // the asset itself untouched
}

TEST_F(PVPManagerTest, EachSquadMemberMarksItsOwnCopyByItsWeapon) {
  assets_.enemyData = Definitions(true);
  // The id "lost" is deliberately absent here: that member stands for a weapon without a template,
  // which comes out as MELEE.
  items_._catalogItems = {Weapon("rifle", ItemData::AttackRange::LONG_RANGE),
                          Weapon("knife", ItemData::AttackRange::MELEE)};
  std::optional<std::vector<EnemyData>> definitions;
  std::optional<std::vector<titledata::LocalPointEnemy>> entries;
  // SetupPvpEnemies is not called first, so this also covers the places being built on demand.
  pvp_.GetSquadAsEnemies({Member("knife", "coat"), Member("rifle", "vest"), Member("lost", "")}, definitions, entries);
  ASSERT_TRUE(definitions && entries);
  ASSERT_EQ(definitions->size(), 3u);
  EXPECT_EQ(entries->size(), 3u);
  const auto& copies = pvp_.PvpEnemies();
  ASSERT_EQ(copies.size(), 6u);
  // Lists all six places, because the three without a member must stay exactly as they were
  // cloned.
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
    if (i < definitions->size()) {
      // The list holds copies of the marked places, not the places themselves.
      EXPECT_TRUE((*definitions)[i].IsPvpEnemy());
      EXPECT_EQ((*definitions)[i].Type, expected[i].type);
      EXPECT_EQ((*definitions)[i].PvpWeaponId(), expected[i].weapon);
      EXPECT_NE(&(*definitions)[i], copies[i].get());
    }
  }
  // An unknown weapon or an empty armour slot is ordinary input here and must not be logged as a
  // fault.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error) + log_.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(PVPManagerTest, FaultsAreLoggedNotFatal) {
  std::optional<std::vector<EnemyData>> definitions;
  std::optional<std::vector<titledata::LocalPointEnemy>> entries;
  // No definition: no places, so no member is marked; its entry is still made.
  assets_.enemyData = Definitions(false);
  // The first attempt finds no definition and leaves the places empty, which is what lets the
  // later call with a full definition set build them.
  pvp_.GetSquadAsEnemies({Member("rifle", "vest")}, definitions, entries);
  EXPECT_TRUE(pvp_.PvpEnemies().empty());
  EXPECT_TRUE(log_.Contains("PVPManager: no enemy definition [enemy_pvp] for the raids", engine::LogLevel::Error));
  EXPECT_TRUE(Logged("<color=red>PvpManager</color> PVP Enemy data invalid!", engine::LogLevel::Error));
  ASSERT_TRUE(definitions && entries);
  EXPECT_TRUE(definitions->empty());
  EXPECT_EQ(entries->size(), 1u);
  EXPECT_EQ(pvp_.GetPvpEnemy(Member("rifle", "vest"), 0), nullptr);
  // Seven members: the seventh has no place and is dropped from both lists; without an item
  // template every weapon is melee.
  assets_.enemyData = Definitions(true);
  log_.Clear();
  // All seven share the id "d" until the last is renamed, so the id of the final entry tells
  // whether the seventh slipped in.
  std::vector<PVPManager::PvpSquadMember> squad(7, Member("rifle", "vest"));
  squad[6].dwellerId = "seventh";
  pvp_.GetSquadAsEnemies(squad, definitions, entries);
  ASSERT_EQ(pvp_.PvpEnemies().size(), 6u);
  for (const auto& copy : pvp_.PvpEnemies()) {
    EXPECT_TRUE(copy->IsPvpEnemy());
    EXPECT_EQ(copy->Type, T::MELEE);
  }
  ASSERT_TRUE(definitions && entries);
  EXPECT_EQ(definitions->size(), 6u);
  ASSERT_EQ(entries->size(), 6u);
  EXPECT_EQ(entries->back().uid, "d");
  EXPECT_TRUE(Logged("PVPManager: opponent squad of 7 members, only 6 places", engine::LogLevel::Warning));
  // An empty squad: an error, and both lists none (whatever they held before).
  log_.Clear();
  // The lists still hold six entries from the call above, so having no value afterwards shows that
  // they were reset.
  pvp_.GetSquadAsEnemies({}, definitions, entries);
  EXPECT_FALSE(definitions.has_value());
  EXPECT_FALSE(entries.has_value());
  EXPECT_TRUE(Logged("<color=red>PvpManager</color> Squad is null or empty!", engine::LogLevel::Error));
}

TEST_F(PVPManagerTest, TrainingRowsPowerOneBelowTheOthers) {
  // Unarmed: health, damage and skill power from row `training`, power from row
  // `training` − 1, the first dweller's fire rate (800), no stats, no skills.
  const struct {
    int training, hp, dps, skill, power;
  } cases[] = {
      {1, 110, 26, 2, 5},  // 1000 × 21 ÷ 800 = 26.25
      {2, 120, 27, 3, 6},  // 27.5 truncated; floor(3.5)
      {4, 140, 30, 5, 8},  // floor(5.5)
  };
  // Each level is checked against all the values together, because power must lag one row behind
  // while the rest agree on theirs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.training);
    const auto member = Member("", "", c.training);
    EXPECT_EQ(PVPManager::CalculateMaxHealth(member), c.hp);
    EXPECT_EQ(PVPManager::CalculateDPS(member), c.dps);
    EXPECT_EQ(PVPManager::CalulateSkillPower(member), c.skill);
    EXPECT_EQ(PVPManager::GetSquadMemberPower(member), c.power);
    EXPECT_FALSE(PVPManager::GetStatsFromItems(member).has_value());
    EXPECT_TRUE(PVPManager::GetSkillsFromItems(member).empty());
  }
  // Level 4 asks for row 4, the last of the five, so no case here is held to the table's ends.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
  // Without dweller definitions an unarmed member has no fire rate, hence no damage.
  TitleData::dwellers.dwellers.clear();
  // The training row still gives damage 22; the result is 0 because the fire rate falls back to 0
  // and the division is skipped.
  EXPECT_EQ(PVPManager::CalculateDPS(Member("", "", 2)), 0);
}

TEST_F(PVPManagerTest, DamagePerSecondByWeaponAndOutfit) {
  // The unused damage figures are large on purpose: counting the acid gun's 500 plain damage or
  // the rifle's 900 chemical damage would throw the result far off. The "odd" type is cast from 3
  // to reach the switch's default branch.
  items_._catalogItems = {
      Gun("acid", DT::CHEMICAL, 99, 30, 1500, {{"chemicalDamage", 10}, {"damage", 500}}),
      Gun("rifle", DT::PHYSICAL, 40, 900, 750, {{"damage", 5}}),
      Gun("plain", DT::NONE, 40, 900, 2000),
      Gun("odd", static_cast<DT>(3), 40, 30, 1000),
      Gun("jammed", DT::PHYSICAL, 40, 30, 0),
      Outfit("vest", {{"damage", 7}, {"chemicalDamage", 3}, {"armor", 50}}),
  };
  const struct {
    const char* weapon;
    const char* armor;
    int dps;
  } cases[] = {
      {"acid", "", 26},          // 1000 × (30 + 10) ÷ 1500, truncated
      {"acid", "vest", 28},      // + the outfit's 3: 43000 ÷ 1500
      {"rifle", "", 60},         // 1000 × (40 + 5) ÷ 750
      {"rifle", "vest", 69},     // (45 + 7) → 69.33
      {"plain", "", 20},         // no type: the weapon's damage, not the training's
      {"odd", "vest", 0},        // a type outside the three
      {"jammed", "vest", 0},     // fire rate 0
      {"lost", "vest", 36},      // no template: training damage 22 + 7 at 800
      {"", "nothing", 27},       // neither template
  };
  // Level 2 gives a training damage of 22, which matters only in the rows without a weapon
  // template: 22000 / 800 is 27.5, cut to 27.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.weapon) + "/" + c.armor);
    EXPECT_EQ(PVPManager::CalculateDPS(Member(c.weapon, c.armor, 2)), c.dps);
  }
}

TEST_F(PVPManagerTest, ItemsAddPowerHealthStatsAndSkills) {
  // Damage appears twice to check that repeats within one item are summed, and armor is shared
  // with the coat to check the sum across items.
  ItemData gun = Gun("rifle", DT::PHYSICAL, 40, 0, 1000, {{"damage", 5}, {"armor", 2}, {"damage", 1}});
  gun.Power = 4;
  gun.Defense = 100;  // a weapon's defence is not read
  gun.Skills = {SkillOf("stun")};
  ItemData coat = Outfit("coat", {{"evasion", 3}, {"armor", 4}});
  coat.Power = 30;
  // A fraction this close to 13 tells rounding down from rounding to nearest.
  coat.Defense = 12.9f;
  coat.Skills = {SkillOf("heal"), SkillOf("revive")};
  items_._catalogItems = {gun, coat};
  const auto armed = Member("rifle", "coat", 2);
  // Level 2 reads power row 1, which is 6; the coat adds 30 and the rifle 4.
  EXPECT_EQ(PVPManager::GetSquadMemberPower(armed), 6 + 30 + 4);
  EXPECT_EQ(PVPManager::CalculateMaxHealth(armed), 120 + 12);
  // Summed by type, in the order each type first appears: weapon's first, then outfit's.
  const std::vector<titledata::EnemyStat> stats{{"damage", 6}, {"armor", 6}, {"evasion", 3}};
  EXPECT_EQ(PVPManager::GetStatsFromItems(armed), stats);
  const std::vector<titledata::EnemyStat> outfitOnly{{"evasion", 3}, {"armor", 4}};
  // With no weapon the outfit's own order decides, so evasion now comes before armor.
  EXPECT_EQ(PVPManager::GetStatsFromItems(Member("", "coat", 2)), outfitOnly);
  const std::vector<catalog::Skill> skills{SkillOf("stun"), SkillOf("heal"), SkillOf("revive")};
  EXPECT_EQ(PVPManager::GetSkillsFromItems(armed), skills);
  EXPECT_EQ(PVPManager::GetSkillsFromItems(Member("lost", "coat", 2)),
            std::vector<catalog::Skill>(skills.begin() + 1, skills.end()));
  // The squad's power is its members' sum; none gives 0 with a warning.
  EXPECT_EQ(PVPManager::GetSquadPower({armed, Member("", "", 3)}), 40 + 7);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(PVPManager::GetSquadPower({}), 0);
  EXPECT_TRUE(Logged("<color=red>PvpManager</color> No squad assigned!", engine::LogLevel::Warning));
}

TEST_F(PVPManagerTest, SquadOfFourFillsFourPlacesAndEntriesInOrder) {
  assets_.enemyData = Definitions(true);
  ItemData gun = Gun("rifle", DT::PHYSICAL, 40, 0, 500, {{"armor", 2}});
  gun.Power = 4;
  gun.Skills = {SkillOf("stun")};
  ItemData coat = Outfit("coat");
  coat.Defense = 3.5f;
  items_._catalogItems = {gun, coat, Weapon("knife", ItemData::AttackRange::MELEE)};
  // Levels and equipment differ from member to member, so an entry or a copy landing in the wrong
  // place fails the checks below.
  const std::vector<PVPManager::PvpSquadMember> squad{Member("rifle", "coat", 3, "ann"), Member("knife", "", 1, "bob"),
                                                      Member("", "coat", 2, "cid"), Member("rifle", "", 4, "dot")};
  std::optional<std::vector<EnemyData>> definitions;
  std::optional<std::vector<titledata::LocalPointEnemy>> entries;
  pvp_.GetSquadAsEnemies(squad, definitions, entries);
  ASSERT_TRUE(definitions && entries);
  ASSERT_EQ(definitions->size(), 4u);
  ASSERT_EQ(entries->size(), 4u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto& place = *pvp_.PvpEnemies()[i];
    EXPECT_EQ(place.IsPvpEnemy(), i < 4);
    // The last two places have no member and no list element, so indexing the squad or the lists
    // with them would run past the end.
    if (i >= 4) continue;
    EXPECT_EQ(place.PvpWeaponId(), squad[i].weaponId);
    EXPECT_EQ(place.PvpArmorId(), squad[i].armorId);
    EXPECT_EQ((*definitions)[i].PvpWeaponId(), squad[i].weaponId);
    EXPECT_EQ((*definitions)[i].PvpArmorId(), squad[i].armorId);
    EXPECT_EQ((*entries)[i].uid, squad[i].dwellerId);
    EXPECT_EQ((*entries)[i].weapon, squad[i].weaponId);
    EXPECT_EQ((*entries)[i].power, PVPManager::GetSquadMemberPower(squad[i]));
  }
  EXPECT_EQ((*definitions)[0].Type, T::ASSAULT);
  EXPECT_EQ((*definitions)[1].Type, T::MELEE);
  const titledata::LocalPointEnemy& e = (*entries)[0];
  EXPECT_EQ(e.uid, "ann");
  EXPECT_EQ(e.faction, "NONE");
  EXPECT_EQ(e.type, "INFANTRY");
  EXPECT_EQ(e.scale, 1.f);
  // Level 3 reads row 3 for health, 130, and the coat's 3.5 is rounded down to 3.
  EXPECT_EQ(e.hp, 130 + 3);
  EXPECT_EQ(e.dps, 80.f);  // 1000 × 40 ÷ 500
  // Row 3 holds 4.5. The value is rounded down to a whole number before the entry stores it as a
  // float.
  EXPECT_EQ(e.skillPower, 4.f);
  EXPECT_EQ(e.head + e.torso + e.legs, 0);
  EXPECT_EQ(e.weapon, "rifle");
  EXPECT_EQ(e.stats, (std::vector<titledata::EnemyStat>{{"armor", 2}}));
  EXPECT_EQ(e.skills, std::vector<catalog::Skill>{SkillOf("stun")});
  EXPECT_EQ(e.moveSpeed, 1.f);
  EXPECT_EQ(e.radiusAttack, 0.5f);
  EXPECT_EQ(e.radiusDetection, 10.f);
  EXPECT_EQ(e.unarmedFireRate, 1000.f);
  // Power reads row 2, which is 7, and adds the rifle's 4; the coat has no power set.
  EXPECT_EQ(e.power, 7 + 4);
  // The knife carries no stats and bob wears no outfit, so the missing result must arrive in the
  // entry as an empty list.
  EXPECT_TRUE((*entries)[1].stats.empty());
  EXPECT_EQ((*entries)[2].hp, 120 + 3);
  // Same as the first member despite the higher level, because a weapon's damage replaces the
  // training damage.
  EXPECT_EQ((*entries)[3].dps, 80.f);
}

TEST_F(PVPManagerTest, TrainingOutsideTheTableIsHeldToItsEnds) {
  // Each row names a value that leaves the table. At level 0 only power does, asking for row -1.
  // At level 5 only health does, since power still finds row 4. At level 9 both do, and the
  // warning checked is the one for power's row 8.
  const struct {
    int training, hp, power;
    const char* warning;  // the row a value asked for
  } cases[] = {
      {0, 100, 5, "training level 0 has no training row -1; row 0 used"},
      {5, 140, 9, "training level 5 has no training row 5; row 4 used"},
      {9, 140, 9, "training level 9 has no training row 8; row 4 used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.training);
    // Cleared for each case so that a warning from an earlier level cannot satisfy the check.
    log_.Clear();
    const auto member = Member("", "", c.training, "zed");
    EXPECT_EQ(PVPManager::CalculateMaxHealth(member), c.hp);
    EXPECT_EQ(PVPManager::GetSquadMemberPower(member), c.power);
    EXPECT_TRUE(log_.Contains(std::string("<color=red>PvpManager</color> Member zed at ") + c.warning,
                              engine::LogLevel::Warning));
  }
  // No table: every training value is 0, with a warning.
  TitleData::dwellers.trainingData.clear();
  log_.Clear();
  const auto member = Member("", "", 2, "zed");
  EXPECT_EQ(PVPManager::CalculateMaxHealth(member), 0);
  EXPECT_EQ(PVPManager::CalulateSkillPower(member), 0);
  EXPECT_EQ(PVPManager::GetSquadMemberPower(member), 0);
  // The fire rate of 800 is still there; the damage is 0 because neither a training row nor a
  // weapon supplies one.
  EXPECT_EQ(PVPManager::CalculateDPS(member), 0);
  EXPECT_TRUE(Logged("<color=red>PvpManager</color> No training rows for member zed at level 2",
                     engine::LogLevel::Warning));
}

TEST_F(PVPManagerTest, CostOfBattleByTargetLevel) {
  TitleData::pvpOpponentsData.costOfBattlePerTargetLevel = {10, 20, 30, 40, 50};
  // Levels 4 and 5 sit on either side of the table's end: both cost 50, but only 5 is warned
  // about. Level -1 also gets the last entry and not the first.
  const struct {
    int level, cost;
    bool warned;
  } cases[] = {{0, 10, false}, {2, 30, false}, {4, 50, false}, {5, 50, true}, {7, 50, true}, {-1, 50, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    log_.Clear();
    EXPECT_EQ(PVPManager::GetCostOfBattlePerTargetLevel(c.level), c.cost);
    const std::string warning = "<color=red>PvpManager</color> Index out of Range for Cost of PvP Battle (" +
                                std::to_string(c.level) + "). Returning highest cost.";
    EXPECT_EQ(Logged(warning, engine::LogLevel::Warning), c.warned);
    // The count catches a second or differently worded warning that the exact text check would
    // miss.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u);
  }
  PVPManager::PvpPlayerData opponent;
  opponent.playerLevel = 3;
  // The opponent's player level serves as the target level: index 3 in the table costs 40.
  EXPECT_EQ(PVPManager::GetCostOfBattle(opponent), 40);
  TitleData::pvpOpponentsData.costOfBattlePerTargetLevel.clear();
  // Level 0 would be a valid index in a filled table, so the 0 returned here comes from the check
  // for an empty one.
  EXPECT_EQ(PVPManager::GetCostOfBattlePerTargetLevel(0), 0);
  EXPECT_TRUE(Logged("<color=red>PvpManager</color> Pvp Battle Costs undefined!", engine::LogLevel::Error));
}

}  // namespace
}  // namespace burrow
