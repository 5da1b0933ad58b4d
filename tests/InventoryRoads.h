#pragma once

// What the roads that act in the drawn inventory share.

#include <functional>
#include <optional>

#include "backend/records/ItemData.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {

// The first stored weapon of the drawn weapons tab that `fits` takes (none in repair), where
// a tap reaches its button; none when no such tile is drawn.
struct DrawnTile {
  const InventoryItem* tile = nullptr;
  engine::Vector2 at{};
};
inline std::optional<DrawnTile> DrawnStoredWeapon(const engine::render::DrawList& frame, const InventoryManager& inventory,
                                                  const std::function<bool(const ItemData&)>& fits) {
  for (const auto& tile : inventory.StorageTiles()) {
    if (!tile || !tile->gameObject().activeInHierarchy() || !tile->Data()) continue;
    if (tile->GetItemType() != EquipType::Weapon || !fits(*tile->Data())) continue;
    if (PlayerProfile::IsItemInRepairWorkshop(tile->UID())) continue;
    const engine::render::DrawItem* item = frame.Find(*tile->_background, engine::render::DrawItem::Kind::Rect);
    if (!item) continue;
    const engine::render::PixelRect r = item->VisibleRect();
    if (r.w > 0 && r.h > 0 && engine::render::HitTest(frame, Centre(r)) == tile->_button.get()) {
      return DrawnTile{tile.get(), Centre(r)};
    }
  }
  return std::nullopt;
}

}  // namespace burrow::tests
