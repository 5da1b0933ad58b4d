/*
 * Brings one room into view in timed steps: turns the shelter if the room is in another column,
 * moves the camera, selects the room, then runs the callback. Taking the slot by value keeps it
 * alive across the waits.
 */
#include <stdexcept>
#include <utility>

#include "core/GameEvents.h"
#include "player/PlayerData.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

engine::Task<void> ZizerizManager::FocusModule(std::shared_ptr<ZizerizModuleData> slot, std::function<void()> callback) {
  if (!slot) throw std::invalid_argument("FocusModule: no room to focus");
  const PlayerData* player = PlayerData::Instance();
  // With no player the current column is unknown, so the turn is made anyway.
  if (!player || slot->Column != player->CurrentZizerizColumn) {
    GameEvents::OnRotateZizerizToColumn.Invoke(slot->Column);
    co_await engine::Delay(500);
  }
  co_await engine::Delay(100);
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*slot);
  co_await engine::Delay(200);
  GameEvents::OnSelectZizerizModule.Invoke(*slot);
  if (callback) callback();
}

}  // namespace burrow
