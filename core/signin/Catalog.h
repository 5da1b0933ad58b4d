#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Json.h"

namespace burrow {

// The backend's item catalogs as read after the sign-in. So far the hard-currency packs, the
// skill record and the lootbox containers' item counts.
class Catalog : public EssentialSingleton<Catalog> {
 public:
  // A hard-currency pack sold for real money.
  struct CurrencyPack {
    std::string id;
    int amount = 0;
    int price = 0;  // hundredths of the currency unit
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

  // A lootbox container of the catalog.
  struct LootboxData {
    std::string id;
    int itemCount = 0;  // drop tables it rolls: the items a lootbox yields
  };

  // Set once every catalog has been read and handed to the store.
  static inline bool loaded = false;

  // In ascending order of price.
  std::vector<CurrencyPack> hcPacks;

  // Lootbox containers in the order read.
  std::vector<LootboxData> lootboxData;

  // The item count of the first container with this id; 0 with an error log when none has it.
  int GetLootboxMaxItem(const std::string& playfab_container_id) const;

 protected:
  void DestroyBehaviour() override;
};

}  // namespace burrow
