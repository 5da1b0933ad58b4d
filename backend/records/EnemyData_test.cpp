#include "backend/records/EnemyData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace burrow {
namespace {

using T = enemy::EnemyType;
using F = enemy::EnemyFaction;
using Range = ItemData::AttackRange;

EnemyData Definition(std::string uid, T type) {
  EnemyData d;
  d.UID = std::move(uid);
  d.Type = type;
  d.Faction = F::GE;
  d.prefab = "Enemies/" + d.UID;
  d.Model = "Models/" + d.UID;
  d.Pic = "cards/" + d.UID;
  d.shouldMoveAtBattleStart = true;
  d.DeathSFX = "death_" + d.UID;
  return d;
}

// The catalog of the table: a knife, a rifle and an item of a range with no member.
const ItemData* Catalog(const std::string& id) {
  static const std::map<std::string, ItemData> items = [] {
    std::map<std::string, ItemData> m;
    for (const auto& [itemId, range] : {std::pair{"knife", Range::MELEE}, std::pair{"rifle", Range::LONG_RANGE},
                                        std::pair{"odd", static_cast<Range>(5)}}) {
      ItemData item;
      item.ID = itemId;
      item.Range = range;
      m[itemId] = item;
    }
    return m;
  }();
  const auto it = items.find(id);
  return it == items.end() ? nullptr : &it->second;
}

// Each row starts from a definition of `before` (a PvP member first when `pvpBefore`) and
// applies one step: a clone of `cloneFrom`, or SetPvpInfo with `weapon`.
TEST(EnemyDataTest, CloneSetPvpInfoAndTheNameTheyLeave) {
  const EnemyData tank = Definition("tank", T::TANK_0);
  const EnemyData pvpSource = Definition("enemy_pvp", T::ASSAULT);
  EnemyData member = Definition("member", T::NONE);
  member.SetPvpInfo("rifle", "vest", Catalog);
  const struct Case {
    const char* what;
    T before;
    bool pvpBefore;
    const EnemyData* cloneFrom;
    const char* weapon;
    T type;
    bool pvp;
    const char* weaponId;
    const char* name;
  } cases[] = {
      {"a fresh copy is no PvP member", T::NONE, false, &pvpSource, nullptr, T::ASSAULT, false, "", "ASSAULT"},
      {"a clone of a PvP member is none", T::NONE, false, &member, nullptr, T::ASSAULT, false, "", "ASSAULT"},
      {"a clone keeps the copy's PvP fields", T::MELEE, true, &tank, nullptr, T::TANK_0, true, "old_gun", "TANK"},
      {"a weapon the catalog lacks", T::ASSAULT, false, nullptr, "ghost", T::MELEE, true, "ghost", "INFANTRY"},
      {"an empty weapon id", T::ASSAULT, false, nullptr, "", T::MELEE, true, "", "INFANTRY"},
      {"a melee weapon", T::ASSAULT, false, nullptr, "knife", T::MELEE, true, "knife", "INFANTRY"},
      {"a long-range weapon", T::MELEE, false, nullptr, "rifle", T::ASSAULT, true, "rifle", "ASSAULT"},
      {"another range keeps the kind", T::DOG, false, nullptr, "odd", T::DOG, true, "odd", "DOG"},
      {"a second SetPvpInfo replaces the first", T::MELEE, true, nullptr, "rifle", T::ASSAULT, true, "rifle",
       "ASSAULT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyData d = Definition("copy", c.before);
    if (c.pvpBefore) d.SetPvpInfo("old_gun", "old_armor", Catalog);
    d.Type = c.before;
    if (c.cloneFrom) {
      d.Clone(*c.cloneFrom);
      EXPECT_EQ(d.UID, c.cloneFrom->UID);
      EXPECT_EQ(d.Faction, c.cloneFrom->Faction);
      EXPECT_EQ(d.prefab, c.cloneFrom->prefab);
      EXPECT_EQ(d.Model, c.cloneFrom->Model);
      EXPECT_EQ(d.Pic, c.cloneFrom->Pic);
      EXPECT_EQ(d.shouldMoveAtBattleStart, c.cloneFrom->shouldMoveAtBattleStart);
      EXPECT_EQ(d.DeathSFX, c.cloneFrom->DeathSFX);
      EXPECT_EQ(d.PvpArmorId(), c.pvpBefore ? "old_armor" : "");
    } else {
      d.SetPvpInfo(c.weapon, std::string("armor_of_") + c.weapon, Catalog);
      EXPECT_EQ(d.PvpArmorId(), std::string("armor_of_") + c.weapon);
      EXPECT_EQ(d.UID, "copy");  // nothing else changes
      EXPECT_EQ(d.Model, "Models/copy");
    }
    EXPECT_EQ(d.Type, c.type);
    EXPECT_EQ(d.IsPvpEnemy(), c.pvp);
    EXPECT_EQ(d.PvpWeaponId(), c.weaponId);
    EXPECT_EQ(d.GetNameFromType(), c.name);
  }
}

TEST(EnemyDataTest, TheNameOfAGivenKindOrOfItsOwn) {
  const struct {
    T type;
    const char* name;
  } cases[] = {
      {T::NONE, "ENEMY"},    {T::MELEE, "INFANTRY"}, {T::ASSAULT, "ASSAULT"},   {T::VEHICLE, "APC"},
      {T::PROJECTILE, "ENEMY"}, {T::TANK_0, "TANK"}, {T::TURRET_0, "TURRET"},  {T::DOG, "DOG"},
      {T::TANK_0_GE, "TANK"}, {T::PUMA, "PUMA"},     {T::TANK_1, "TANK"},       {T::GRENADIER, "ENEMY"},
      {static_cast<T>(40), "ENEMY"},
  };
  const EnemyData dog = Definition("dog", T::DOG);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(dog.GetNameFromType(c.type), c.name);  // the given kind, not the dog's
    EXPECT_EQ(Definition("own", c.type).GetNameFromType(), c.name);
  }
}

TEST(EnemyDataTest, SetPvpInfoWithoutACatalogMakesAMeleeMember) {
  EnemyData d = Definition("copy", T::ASSAULT);
  d.SetPvpInfo("rifle", "vest", nullptr);
  EXPECT_EQ(d.Type, T::MELEE);
  EXPECT_TRUE(d.IsPvpEnemy());
}

}  // namespace
}  // namespace burrow
