#include "core/GameEvents.h"
#include "dwellers/CharacterBattleParts.h"
#include "player/PlayerData.h"

namespace burrow {

void BillboardBehavior::Awake() { GameEvents::StartGame.Add(this, &BillboardBehavior::StartGame); }

void BillboardBehavior::OnDestroy() { GameEvents::StartGame.Remove(this, &BillboardBehavior::StartGame); }

void BillboardBehavior::StartGame(PlayerData& aPlayerData) { SetCamera(aPlayerData.ZizerizCamera()); }

void BillboardBehavior::SetCamera(engine::Camera* aCamera) {
  _camera = aCamera ? aCamera->refAs<engine::Camera>() : engine::Ref<engine::Camera>();
}

void BillboardBehavior::LateUpdate() {
  engine::Camera* camera = _camera.get();
  if (!camera) return;
  if (!_canvasLooked) {
    _canvasLooked = true;
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
    _drawsItself = GetComponent<engine::ui::Graphic>() != nullptr;
  }
  // A canvas that shows nothing is turned in the frame it shows something again, before
  // it is drawn.
  if (_canvas && (!_canvas->enabled() || (!_drawsItself && !gameObject().anyChildActiveSelf()))) return;
  const engine::Quaternion turn = camera->transform().rotation();
  transform().set_rotation(engine::Quaternion::LookRotation(turn * _back, turn * _up));
}

}  // namespace burrow
