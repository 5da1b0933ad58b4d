#pragma once

// The stat and skill records of the catalog's item templates, which the item model's
// templates carry as well.

#include <string>

#include "engine/Json.h"

namespace burrow::catalog {

// One stat bonus of an item.
struct Stats {
  std::string type;  // a stat id: "baseDamage", "criticalChance", "armor", ...
  int value = 0;
  BURROW_JSON_RECORD(Stats, type, value)
  friend bool operator==(const Stats&, const Stats&) = default;
};

// One skill of an item template; the title data's enemy definitions carry the same record.
struct Skill {
  std::string type;         // "stun", "splashDamage", "heal" or "revive"
  std::string triggerType;  // "doHit", "receiveHit" or "cooldown"
  float cooldown = 0;
  float chance = 0;
  float effectPercentage = 0;
  float duration = 0;
  int health = 0;
  float skillKnowledgeFactor = 0;
  BURROW_JSON_RECORD(Skill, type, triggerType, cooldown, chance, effectPercentage, duration, health,
                     skillKnowledgeFactor)
  friend bool operator==(const Skill&, const Skill&) = default;
};

}  // namespace burrow::catalog
