/*
 * Keeps its canvas on from Awake until Hide, turning the icon each frame while ShowMessage
 * reschedules itself to change the hint. Start draws the first index; from then on ShowMessage
 * draws the following one.
 */
#include "ui/FirstLoadingBlocker.h"

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace burrow {

void FirstLoadingBlocker::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(true);
  }
  GameEvents::OnHideFirstLoading.Add(this, &FirstLoadingBlocker::Hide);
}

void FirstLoadingBlocker::OnDestroy() { GameEvents::OnHideFirstLoading.Remove(this, &FirstLoadingBlocker::Hide); }

int FirstLoadingBlocker::DrawIndex() const {
  // No hints: no index to draw from an empty range.
  if (_informationMessages.empty()) return -1;
  return engine::SharedRandom().Range(0, static_cast<int>(_informationMessages.size()));
}

void FirstLoadingBlocker::Start() {
  _index = DrawIndex();
  ShowMessage();
}

void FirstLoadingBlocker::ShowMessage() {
  if (!Shown()) return;
  // The hint list is public, so an index drawn earlier is checked against its present size.
  if (_index >= 0 && static_cast<size_t>(_index) < _informationMessages.size() && _txtInfo) {
    _txtInfo->text = _informationMessages[static_cast<size_t>(_index)];
  }
  // An independent draw, so the same hint may come twice running.
  _index = DrawIndex();
  if (_index < 0) return;
  Invoke("ShowMessage", [this] { ShowMessage(); }, _delayBetweenMessages);
}

void FirstLoadingBlocker::Update() {
  if (!Shown() || !_loadingIcon) return;
  engine::Transform& icon = _loadingIcon->transform();
  // At 180 degrees per second, a 0.1 s frame turns it 18 degrees.
  icon.localRotation = icon.localRotation * engine::Quaternion::Euler(0, 0, _rotationSpeed * engine().deltaTime());
}

void FirstLoadingBlocker::Hide() {
  if (_canvas) _canvas->set_enabled(false);
  // Drops the pending ShowMessage call.
  CancelInvoke();
  set_enabled(false);
}

}  // namespace burrow
