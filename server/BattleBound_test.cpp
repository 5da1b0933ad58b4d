// The least time to win, on a small fixture: enemies "a" (100 hp) and "b" (50 hp); dweller
// "d" fights unarmed at 5 (level 0) or 9 (level 1 and past the table) every 0.5 s; weapon
// "w" hits 10 every 2 s with a damage stat of 3, outfit "c" adds damage 2, the chemical
// weapon "x" hits 20 chemical every second with a knowledge factor 0.5 and a knowledge stat
// of 3, weapon "s" hits 10 every second and splashes half of it, knife "k" hits 10 a second.

#include "server/BattleBound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace platform::server {
namespace {

CatalogItem Item(const std::string& id, const std::string& custom) {
  CatalogItem item;
  item.itemId = id;
  item.customData = custom;
  return item;
}

const std::vector<CatalogItem> kCatalog = {
    Item("w", R"({"damage": 10, "fire_rate": 2000, "stats": [{"type": "damage", "value": 3}]})"),
    Item("c", R"({"stats": [{"type": "damage", "value": 2}, {"type": "armor", "value": 9}]})"),
    Item("x", R"({"damage": 0, "chemicalDamage": 20, "chemicalKnowledgeFactor": 0.5, "fire_rate": 1000,
                  "stats": [{"type": "chemicalKnowledge", "value": 3}]})"),
    Item("k", R"({"damage": 10, "fire_rate": 1000, "weapon_type": 1})"),
    Item("s", R"({"damage": 10, "fire_rate": 1000, "skills": [{"type": "splashDamage", "triggerType": "doHit",
                  "cooldown": 5, "effectPercentage": 0.5, "skillKnowledgeFactor": 0}]})"),
};

const json::Value kEnemies = {{"enemies", json::Value::array({{{"enemy_id", "a"}, {"hp", 100}},
                                                               {{"enemy_id", "b"}, {"hp", 50}}})}};
const json::Value kDwellers = {
    {"trainingData", json::Value::array({{{"newInitialDPS", 5}}, {{"newInitialDPS", 9}}})},
    {"dwellers", json::Value::array({{{"uid", "d"}, {"initialFireRate", 500}}})}};
const json::Value kPowerups = {
    {"powerups", json::Value::array({{{"id", "sniper"}, {"type", 1}, {"level", 1}, {"config", R"({"damage": 30})"}},
                                     {{"id", "strike"}, {"type", 7}, {"level", 1}, {"config", R"({"damage": 40})"}},
                                     {{"id", "speech"}, {"type", 2}, {"level", 1}, {"config", R"({"damageMod": 0.5})"}},
                                     {{"id", "para"}, {"type", 4}, {"level", 1}, {"config", "{}"}},
                                     {{"id", "para9"}, {"type", 4}, {"level", 9}, {"config", "{}"}}})},
    {"ambushPowerupDwellers", json::Value::array({{{"training", 5}, {"weaponId", "w"}, {"armorId", ""}}})}};

const json::Value kBoth = json::Value::array({{{"enemy_id", "a"}, {"factor", 1}}, {{"enemy_id", "b"}, {"factor", 1}}});

BattleFighter Unarmed(int level) { return {"d", level, "", ""}; }

TEST(BattleBound, TheLeastTimeToWinCountsEveryHitCriticalAndEveryPowerupAtItsBest) {
  const json::Value settings = json::Value::object();
  const WinBoundData data{settings, kEnemies, kDwellers, kPowerups, &kCatalog};
  struct Case {
    const char* name;
    std::vector<BattleFighter> squad;
    std::vector<std::string> used;
    int64_t leastMs;
  };
  // 150 hp; each attack takes 2 x base (+ 1 for the floor), the first one at once.
  const Case cases[] = {
      // 2 x (5 + 1) + 1 = 13 every 0.5 s, the first a pace in: 4000 + 150 / 26 s.
      {"unarmed at level 0: the next level's row", {Unarmed(0)}, {}, 9'769},
      // 2 x (9 + 1) + 1 = 21 every 0.5 s: 4000 + 150 / 42 s.
      {"unarmed at level 1", {Unarmed(1)}, {}, 7'571},
      {"unarmed past the table: its last row", {Unarmed(7)}, {}, 7'571},
      // 2 x (10 + 1 + 3 + 2) + 1 = 33 every 2 s: 4000 + 150 / 16.5 s.
      {"a weapon, its stats and the outfit's", {{"d", 1, "w", "c"}}, {}, 13'090},
      // 2 x (20 + 1 + (1 + 3) x 0.5) + 1 = 47 every 1 s: 4000 + 150 / 47 s.
      {"a chemical weapon with knowledge", {{"d", 1, "x", ""}}, {}, 7'191},
      // 2 x 11 + 1, and half of 22 + 1 splashed on the other enemy: 35 every 1 s.
      {"a splash on the other enemy", {{"d", 1, "s", ""}}, {}, 8'285},
      // 150 - 31 = 119 at 42 per s.
      {"a sniper's shot", {Unarmed(1)}, {"sniper"}, 6'833},
      // 150 - 41 - 41 = 68 at 42 per s.
      {"an air strike on each enemy", {Unarmed(1)}, {"strike"}, 5'619},
      // 2 x 10 x 1.5 + 1 = 31 every 0.5 s: 119 / 62 s.
      {"a motivation speech on every hit", {Unarmed(1)}, {"speech"}, 6'419},
      // The paratrooper with "w": 2 x 14 + 1 = 29 every 2 s: 150 at 56.5 per s.
      {"a paratrooper joins", {Unarmed(1)}, {"para"}, 6'654},
      // 2 x 11 + 1 = 23, the first at once: 4000 + (150 - 23) / 23 s.
      {"a knife's first attack at once", {{"d", 1, "k", ""}}, {}, 9'521},
      {"a paratrooper of a level without dwellers, an unknown power-up", {Unarmed(1)}, {"para9", "nothing"}, 7'571},
      {"two fighters", {Unarmed(1), Unarmed(1)}, {}, 5'785},
      {"nobody to fight", {}, {}, kNoWinPossible},
      {"nobody to fight, but an air strike takes all", {}, {"strike", "strike", "strike"}, 4'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LeastTimeToWin(data, kBoth, c.squad, c.used).leastMs, c.leastMs);
  }
}

TEST(BattleBound, TheLineUpIsFactoredAsTheBattleMakesItAndUnknownEnemiesAreLeftOut) {
  EXPECT_EQ(LineUpHealth(kEnemies, json::Value::array({{{"enemy_id", "a"}, {"factor", 1.12}},
                                                       {{"enemy_id", "b"}, {"factor", 0.5}},
                                                       {{"enemy_id", "zz"}, {"factor", 3}}})),
            (std::vector<double>{112, 25}));
  EXPECT_EQ(LineUpHealth(kEnemies, json::Value("not a list")), std::vector<double>{});
  const json::Value settings = json::Value::object();
  const WinBoundData data{settings, kEnemies, kDwellers, kPowerups, &kCatalog};
  // No enemy to beat: the time before the first shot alone.
  EXPECT_EQ(LeastTimeToWin(data, json::Value::array({{{"enemy_id", "zz"}, {"factor", 1}}}), {Unarmed(1)}, {}).leastMs,
            4'000);
}

TEST(BattleBound, TheTimeBeforeTheFightIsAServerSettingWithItsDefault) {
  engine::LogCapture log;
  EXPECT_EQ(MsBeforeFight(json::Value::object()), 4'000);
  EXPECT_EQ(MsBeforeFight({{"battle", {{"secondsBeforeFight", 2.5}}}}), 2'500);
  EXPECT_EQ(MsBeforeFight({{"battle", {{"secondsBeforeFight", 0}}}}), 0);
  for (const json::Value& bad : {json::Value("four"), json::Value(-1), json::Value::array({4})}) {
    EXPECT_EQ(MsBeforeFight({{"battle", {{"secondsBeforeFight", bad}}}}), 4'000) << bad.dump();
  }
  EXPECT_TRUE(log.Contains("battle.secondsBeforeFight"));
  const json::Value settings = {{"battle", {{"secondsBeforeFight", 1}}}};
  const WinBoundData data{settings, kEnemies, kDwellers, kPowerups, &kCatalog};
  EXPECT_EQ(LeastTimeToWin(data, kBoth, {Unarmed(1)}, {}).leastMs, 4'571);
}

TEST(BattleBound, TheSquadIsTakenFromItsStoredRecordsAndItems) {
  const json::Value dwellers = json::Value::array(
      {{{"uid", "u1"}, {"baseData", "d"}, {"trainingLevel", 3}, {"weaponEquippedUID", "i1"}, {"clothEquippedUID", "gone"}},
       {{"uid", "u2"}, {"trainingLevel", 1}}});
  const json::Value items = json::Value::array({{{"id", "w"}, {"instanceId", "i1"}}});
  const std::vector<BattleFighter> squad = SquadFighters({"u1", "nobody", "u2"}, dwellers, items);
  ASSERT_EQ(squad.size(), 2u);
  EXPECT_EQ(squad[0].baseData, "d");
  EXPECT_EQ(squad[0].trainingLevel, 3);
  EXPECT_EQ(squad[0].weaponId, "w");
  EXPECT_EQ(squad[0].clothId, "");
  EXPECT_EQ(squad[1].baseData, "u2");
  EXPECT_EQ(squad[1].weaponId, "");
}

}  // namespace
}  // namespace platform::server
