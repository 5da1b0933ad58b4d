/*
 * Carries out tutorial requests on the shelter, the camera and the spotlight, holding no state
 * beyond a hook that the scene fills in. Most requests are passed on as game events, so whoever
 * listens does the real work; a missing rotator or spotlight is logged and otherwise ignored.
 */
#include "tutorial/TutorialUtils.h"

#include <stdexcept>
#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "ui/services/UICallToAction.h"

namespace burrow {

void TutorialUtils::LockZizerizRotation(bool locked) {
  // Calling an empty std::function would throw, so it is tested before the call.
  if (!lockShelterRotation || !lockShelterRotation(locked)) {
    engine::Log::Error("[TutorialUtils]: no shelter rotator to lock");
  }
}

bool TutorialUtils::IsOnModuleColumn(int moduleColumn) {
  const PlayerData* player = PlayerData::Instance();
  return player && moduleColumn == player->CurrentZizerizColumn;
}

void TutorialUtils::ZizerizRotate(int column) { GameEvents::OnRotateZizerizToColumn.Invoke(column); }

// The shared pointer is taken by value, which keeps the room alive through the wait. The lock
// comes after the turn because a locked rotation forbids it.
engine::Task<void> TutorialUtils::ZizerizFocusCameraAsync(std::shared_ptr<ZizerizModuleData> module, bool lockCamera) {
  if (!module) throw std::invalid_argument("ZizerizFocusCameraAsync: no room to focus");
  const int column = module->Column;
  if (!IsOnModuleColumn(column)) {
    ZizerizRotate(column);
    auto wait = engine::Delay(500);
    co_await wait;
  }
  LockZizerizRotation(lockCamera);
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*module);
}

void TutorialUtils::CallToAction(const CallToActionData& actionData, std::function<void()> onButtonPressed) {
  UICallToAction* spotlight = UICallToAction::Instance();
  if (!spotlight) {
    engine::Log::Error("[TutorialUtils]: no call-to-action spotlight in the scene");
    return;
  }
  spotlight->StartCallToAction(actionData, std::move(onButtonPressed));
}

}  // namespace burrow
