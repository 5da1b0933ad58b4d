/*
 * Works out the shortest time in which a squad could beat a line-up. LeastTimeToWin adds up the
 * enemies' hit points, takes off what the spent power-ups and the blades' first blows could
 * remove, and divides the rest by the summed damage rate of the fighters. The rates come from
 * AttackOf, one fighter at a time, and the wait before the fight is added on top. SquadFighters
 * turns stored dweller and item records into the fighters that the calculation takes. Nothing is
 * kept between calls.
 */
#include "server/BattleBound.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Log.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform::server {
namespace {

constexpr double kDefaultSecondsBeforeFight = 4;
constexpr int kSniper = 1;
constexpr int kMotivation = 2;
constexpr int kParatrooper = 4;
constexpr int kAirStrike = 7;

// The config may be stored as an object or as JSON text. Anything else, text that fails to parse
// included, becomes an empty object, so bad data never throws out of here.
json::Value ConfigOf(const json::Value& powerup) {
  const json::Value& config = Field(powerup, "config");
  if (config.is_object()) return config;
  if (!config.is_string()) return json::Value::object();
  try {
    json::Value parsed = json::ParseValue(config.get<std::string>());
    return parsed.is_object() ? parsed : json::Value::object();
  } catch (const json::JsonError&) {
    return json::Value::object();
  }
}

// What the power-ups spent in the battle could add: hit points they take off at once, a
// damage modifier on every hit, fighters who join.
struct PowerupShare {
  std::vector<double> sniperShots;
  std::vector<double> airStrikes;
  double damageMod = 0;
  std::vector<BattleFighter> fighters;
};

PowerupShare ShareOf(const json::Value& powerupData, const std::vector<std::string>& used) {
  PowerupShare share;
  const json::Value& defs = List(powerupData, "powerups");
  const json::Value& ambush = List(powerupData, "ambushPowerupDwellers");
  // An id listed twice counts twice, and one without a definition adds nothing.
  for (const std::string& id : used) {
    const json::Value* def = FindById(defs, "id", id);
    if (!def) continue;
    const json::Value config = ConfigOf(*def);
    switch (Int(*def, "type")) {
      // Negative damage is raised to 0; otherwise a bad definition would add hit points to the
      // enemies and lengthen the bound.
      case kSniper: share.sniperShots.push_back(std::max(0.0, Number(config, "damage"))); break;
      case kAirStrike: share.airStrikes.push_back(std::max(0.0, Number(config, "damage"))); break;
      case kMotivation: share.damageMod += std::max(0.0, Number(config, "damageMod")); break;
      case kParatrooper: {
        // Level 1 reads row 0. A level past the table, such as 9 with one row, brings no fighter.
        const int row = std::max(0, Int(*def, "level") - 1);
        if (static_cast<size_t>(row) < ambush.size()) {
          const json::Value& r = ambush[static_cast<size_t>(row)];
          share.fighters.push_back({"", 0, Text(r, "weaponId"), Text(r, "armorId")});
        }
        break;
      }
      default: break;
    }
  }
  return share;
}

// Flat additions to an attack's base, not factors: each starts at 1 and the stats of outfit and
// weapon are summed onto it.
struct Boosts {
  double damage = 1;
  double chemicalDamage = 1;
  double chemicalKnowledge = 1;
};

void AddStats(const json::Value& custom, Boosts& boosts) {
  for (const json::Value& stat : List(custom, "stats")) {
    const std::string type = Text(stat, "type");
    const double value = Number(stat, "value");
    if (type == "damage") boosts.damage += value;
    if (type == "chemicalDamage") boosts.chemicalDamage += value;
    if (type == "chemicalKnowledge") boosts.chemicalKnowledge += value;
  }
}

// Null for an empty or unknown id. AttackOf takes a null weapon as unarmed, and a null outfit adds
// no stats.
json::Value CustomOf(const std::vector<CatalogItem>* catalog, const std::string& id) {
  if (id.empty()) return json::Value();
  const CatalogItem* item = FindCatalogItem(catalog, id);
  return item ? CustomDataOf(*item) : json::Value();
}

// One fighter's best: the most one attack can take off (its hit and its splashes), and the
// least time between two attacks; 0 s when nothing paces it.
struct Attack {
  double damage = 0;
  double seconds = 0;
  bool atOnce = false;  // a blade's first attack comes as soon as it reaches its target
};

constexpr int kKnife = 1;
constexpr int kBlade = 11;

Attack AttackOf(const WinBoundData& data, const BattleFighter& f, double damageMod, size_t enemies) {
  const json::Value weapon = CustomOf(data.catalog, f.weaponId);
  const json::Value cloth = CustomOf(data.catalog, f.clothId);
  Boosts boosts;
  AddStats(cloth, boosts);
  double physical = 0;
  double chemical = 0;
  double knowledgeFactor = 0;
  double fireMs = 0;
  if (weapon.is_object()) {
    AddStats(weapon, boosts);
    physical = Number(weapon, "damage");
    chemical = Number(weapon, "chemicalDamage");
    knowledgeFactor = Number(weapon, "chemicalKnowledgeFactor");
    fireMs = Number(weapon, "fire_rate");
  } else {
    // Unarmed: the fighter row after the current level's, and the definition's pace.
    const json::Value& rows = List(data.dwellers, "trainingData");
    // An empty table must be skipped: the clamp's upper limit would be -1, below its lower one.
    // With two rows, level 0 reads the first, and level 1 or 7 the last.
    if (!rows.empty()) {
      const size_t row = static_cast<size_t>(std::clamp<int64_t>(f.trainingLevel, 0, static_cast<int64_t>(rows.size()) - 1));
      physical = Number(rows[row], "newInitialDPS");
    }
    const json::Value* def = FindById(List(data.dwellers, "dwellers"), "uid", f.baseData);
    // Without a definition the pace is 0, which LeastTimeToWin takes as unlimited damage.
    fireMs = def ? Number(*def, "initialFireRate") : 0;
  }
  double base = 0;
  // Chemical damage replaces the physical kind, so the damage stats are ignored here. 20 chemical,
  // knowledge 1 + 3 and a factor of 0.5 give 20 + 1 + 2 = 23.
  if (chemical > 0) {
    base = chemical + boosts.chemicalDamage;
    if (boosts.chemicalKnowledge > 0 && knowledgeFactor > 0) base += boosts.chemicalKnowledge * knowledgeFactor;
  } else {
    base = physical + boosts.damage;
  }
  // Critical, and the motivation on top; hit points are floored after each hit, which can
  // take up to one more.
  const double hit = std::max(0.0, 2 * base * (1 + damageMod));
  const int weaponType = weapon.is_object() ? Int(weapon, "weapon_type") : 0;
  Attack attack{hit + 1, std::max(0.0, fireMs) / 1000, weaponType == kKnife || weaponType == kBlade};
  // The test for 0 keeps the unsigned subtraction from wrapping to a huge count.
  const size_t others = enemies > 0 ? enemies - 1 : 0;
  if (!weapon.is_object() || others == 0) return attack;
  for (const json::Value& skill : List(weapon, "skills")) {
    if (Text(skill, "type") != "splashDamage") continue;
    // effectPercentage is a fraction, while the knowledge part is in hundredths: 0.5 with factor
    // 10 and knowledge 4 gives (50 + 40) / 100 = 0.9.
    const double share = (Number(skill, "effectPercentage") * 100 +
                          Number(skill, "skillKnowledgeFactor") * boosts.chemicalKnowledge) / 100;
    // A hit skill fires once per attack; one queued by hits or by its cooldown as often as
    // its cooldown lets it between two attacks.
    const double cooldown = Number(skill, "cooldown");
    double times = 1;
    if (Text(skill, "triggerType") != "doHit") {
      // Rounded up, and at least once: a 2 s pace with a 0.5 s cooldown gives 4 splashes, a 1 s
      // pace with a 5 s cooldown gives 1.
      times = cooldown > 0 ? std::max(1.0, std::ceil(attack.seconds / cooldown)) : 0;
      if (times == 0) return {attack.damage, 0, attack.atOnce};  // unpaced: no bound
    }
    // Each other enemy's hit points are floored on their own, hence a + 1 for each. A hit of 22
    // with half splashed on one other adds 11 + 1.
    attack.damage += times * static_cast<double>(others) * (std::max(0.0, share) * hit + 1);
  }
  return attack;
}

}  // namespace

int64_t MsBeforeFight(const json::Value& settings) {
  const json::Value& value = Field(Field(settings, "battle"), "secondsBeforeFight");
  // A missing setting takes the default silently; only a bad value is logged.
  if (value.is_null()) return static_cast<int64_t>(kDefaultSecondsBeforeFight * 1000);
  // The type is tested first, so that the number is read only from a number. Both 0 and 3'600 are
  // accepted.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
      value.get<double>() > 3'600) {
    engine::Log::Warning(
        "Local backend: the server setting battle.secondsBeforeFight is not a number of seconds; 4 is used");
    return static_cast<int64_t>(kDefaultSecondsBeforeFight * 1000);
  }
  return static_cast<int64_t>(std::llround(value.get<double>() * 1000));
}

std::vector<double> LineUpHealth(const json::Value& enemiesTitle, const json::Value& lineUp) {
  std::vector<double> health;
  const json::Value& defs = List(enemiesTitle, "enemies");
  static const json::Value kNone = json::Value::array();
  const json::Value& list = lineUp.is_array() ? lineUp : kNone;
  // The definitions walked once for the whole line-up.
  std::vector<std::string> ids;
  // One id per entry, duplicates included, so that at[i] belongs to list[i].
  for (const json::Value& entry : list) ids.push_back(Text(entry, "enemy_id"));
  const std::vector<std::optional<size_t>> at = PlacesById(defs, "enemy_id", ids);
  for (size_t i = 0; i < list.size(); ++i) {
    if (!at[i]) continue;
    const json::Value& entry = list[i];
    // The float product decides the floor: 100 x 0.29 rounds to 29 in single precision, but comes
    // just under 29 in double and would floor to 28.
    const float hp = static_cast<float>(Int(defs[*at[i]], "hp")) * static_cast<float>(Number(entry, "factor"));
    health.push_back(std::max(0.0, std::floor(static_cast<double>(hp))));
  }
  return health;
}

std::vector<BattleFighter> SquadFighters(const std::vector<std::string>& squad, const json::Value& dwellers,
                                         const json::Value& items) {
  // Long lists: each walked once for the whole squad.
  return SquadFighters(squad, PlacesById(dwellers, "uid", squad), dwellers, items);
}

// `at` must hold one place per squad entry, in the same order. Dwellers without a place are
// dropped, so the result can be shorter than the squad.
std::vector<BattleFighter> SquadFighters(const std::vector<std::string>& squad,
                                         const std::vector<std::optional<size_t>>& at, const json::Value& dwellers,
                                         const json::Value& items) {
  // The items worn, none for an empty slot.
  std::vector<std::string> equipped;
  for (const std::optional<size_t>& place : at) {
    if (!place) continue;
    for (const char* slot : {"weaponEquippedUID", "clothEquippedUID"}) {
      std::string id = Text(dwellers[*place], slot);
      if (!id.empty()) equipped.push_back(std::move(id));
    }
  }
  const std::vector<std::optional<size_t>> itemAt = PlacesById(items, "instanceId", equipped);
  const auto catalogId = [&](const std::string& instanceId) -> std::string {
    if (instanceId.empty()) return "";
    // The id is always found, because the loop above collected the same two slots. A slot read
    // below but not there would index past the end of itemAt.
    const size_t k = static_cast<size_t>(std::find(equipped.begin(), equipped.end(), instanceId) - equipped.begin());
    return itemAt[k] ? Text(items[*itemAt[k]], "id") : "";
  };
  std::vector<BattleFighter> fighters;
  for (size_t i = 0; i < squad.size(); ++i) {
    if (!at[i]) continue;
    const json::Value& d = dwellers[*at[i]];
    const std::string base = Text(d, "baseData");
    // A record without baseData uses its own uid as the definition's id.
    fighters.push_back({base.empty() ? squad[i] : base, Int(d, "trainingLevel"),
                        catalogId(Text(d, "weaponEquippedUID")), catalogId(Text(d, "clothEquippedUID"))});
  }
  return fighters;
}

WinBound LeastTimeToWin(const WinBoundData& data, const json::Value& lineUp, const std::vector<BattleFighter>& squad,
                        const std::vector<std::string>& used) {
  WinBound bound;
  bound.beforeFightMs = MsBeforeFight(data.settings);
  const std::vector<double> health = LineUpHealth(data.enemies, lineUp);
  const PowerupShare share = ShareOf(data.powerups, used);

  double total = 0;
  double largest = 0;
  for (double h : health) {
    total += h;
    largest = std::max(largest, h);
  }
  // Each shot at most one enemy's hit points; each strike at most each one's.
  for (double shot : share.sniperShots) total -= std::min(shot + 1, largest);
  for (double strike : share.airStrikes) {
    // Capped by each enemy's full hit points, not by what earlier strikes left, which can only
    // shorten the bound.
    for (double h : health) total -= std::min(strike + 1, h);
  }

  std::vector<BattleFighter> fighters = squad;
  fighters.insert(fighters.end(), share.fighters.begin(), share.fighters.end());
  // In t seconds a fighter attacks at most t / pace times, a blade once more: its first
  // attack comes at once, any other weapon's a pace after the fight's start.
  double perSecond = 0;
  bool unpaced = false;
  for (const BattleFighter& f : fighters) {
    // The whole line-up counts for splashes throughout, as if no enemy fell before the end.
    const Attack a = AttackOf(data, f, share.damageMod, health.size());
    if (a.damage <= 0) continue;
    // Taken off once, outside the rate: a knife of 23 a second leaves 127 of 150, so 5'521 ms.
    if (a.atOnce) total -= a.damage;
    if (a.seconds <= 0) {
      unpaced = true;
    } else {
      perSecond += a.damage / a.seconds;
    }
  }
  bound.enemyHealth = std::max(0.0, total);
  bound.damagePerSecond = unpaced ? std::numeric_limits<double>::infinity() : perSecond;
  // Tested before the rate: power-ups alone can take all the hit points, and then an empty squad
  // still gets a finite time. It also keeps an unpaced fighter from reaching the division.
  if (bound.enemyHealth <= 0 || unpaced) {
    bound.leastMs = bound.beforeFightMs;
  } else if (perSecond <= 0) {
    bound.leastMs = kNoWinPossible;
  } else {
    // Rounded down so the bound never exceeds the computed time: 150 / 42 s is 3'571.4 ms and
    // counts as 3'571.
    bound.leastMs = bound.beforeFightMs + static_cast<int64_t>(std::floor(bound.enemyHealth / perSecond * 1000));
  }
  return bound;
}

}  // namespace platform::server
