/*
 * Swaps a room's model in two steps: the old object goes at once, a coroutine instantiates the new
 * one at the frame's end.
 */
#include "zizeriz/ZizerizModuleModelBasedOnLevel.h"

#include "engine/Engine.h"

namespace burrow {

void ZizerizModuleModelBasedOnLevel::SetNewRoomModel(const std::string& newRoom) {
  if (engine::GameObject* shown = _currentRoomModel.get()) engine().DestroyImmediate(*shown);
  _currentRoomModel.reset();
  if (_pendingSwap) StopCoroutine(_pendingSwap);
  _pendingSwap = StartCoroutine(LoadNewRoomModel(newRoom));
}

engine::Routine ZizerizModuleModelBasedOnLevel::LoadNewRoomModel(std::string newRoom) {
  co_await engine::WaitForEndOfFrame{};
  // Cleared when the wait is over, so a later swap does not stop a routine already past it.
  _pendingSwap = {};
  engine::GameObject* model = engine().Instantiate(newRoom);
  if (!model) co_return;
  model->SetParent(_roomModelContainer ? _roomModelContainer.get() : &gameObject());
  model->transform().localPosition = {};
  _currentRoomModel = model->ref();
}

}  // namespace burrow
