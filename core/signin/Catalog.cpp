#include "core/signin/Catalog.h"

#include "engine/Log.h"

namespace burrow {

// Also runs for a duplicate destroyed on wake, so the start scene waits for a fresh load.
void Catalog::DestroyBehaviour() { loaded = false; }

int Catalog::GetLootboxMaxItem(const std::string& playfab_container_id) const {
  for (const LootboxData& box : lootboxData) {
    if (box.id == playfab_container_id) return box.itemCount;
  }
  engine::Log::Error("Can't find lootbox id [" + playfab_container_id + "].");
  return 0;
}

}  // namespace burrow
