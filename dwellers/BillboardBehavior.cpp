/*
 * Turns an object late in the frame so that its axes follow the camera's rotation, and skips the
 * work while nothing the turn depends on has changed. The StartGame event hands over the camera,
 * and SetCamera can replace or clear it. LateUpdate does nothing without a camera, so the object
 * then keeps its last rotation.
 */
#include <cstring>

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
    // Looked up once, on the first late update with a camera; a canvas or graphic added afterwards
    // goes unnoticed.
    _canvasLooked = true;
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
    _drawsItself = GetComponent<engine::ui::Graphic>() != nullptr;
  }
  // A canvas that shows nothing is turned in the frame it shows something again, before
  // it is drawn.
  if (_canvas && (!_canvas->enabled() || (!_drawsItself && !gameObject().anyChildActiveSelf()))) return;
  engine::Transform& self = transform();
  const engine::Transform* parent = self.parent();
  Turn now{camera->transform().rotation(), parent ? parent->rotation() : engine::Quaternion::identity(),
           self.localRotation, _back, _up};
  // By the bits: the same inputs give the same turn.
  if (_turned && std::memcmp(&now, &_lastTurn, sizeof(Turn)) == 0) return;
  self.set_rotation(engine::Quaternion::LookRotation(now.camera * _back, now.camera * _up));
  // Read back after the write, so the next frame compares against the rotation this turn produced.
  // Keeping the value from before it would make an unchanged object look changed.
  now.local = self.localRotation;
  _lastTurn = now;
  _turned = true;
}

}  // namespace burrow
