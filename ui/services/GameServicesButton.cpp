/*
 * Colours a button by the login state and toggles that state on a click; the colour follows the
 * login event, so it changes with the outcome and not with the click.
 */
#include "ui/services/GameServicesButton.h"

#include "ui/services/GameServicesMgr.h"

namespace burrow {

void GameServicesButton::Awake() {
  GameServicesMgr::OnLoginStateChanged.Add(this, &GameServicesButton::UpdateInfo);
  // The event tells only of later outcomes, so the state at waking is read here.
  UpdateInfo(GameServicesMgr::IsConnected());
}

void GameServicesButton::OnDestroy() { GameServicesMgr::OnLoginStateChanged.Remove(this, &GameServicesButton::UpdateInfo); }

void GameServicesButton::UpdateInfo(bool connected) {
  if (engine::ui::Graphic* background = buttonBackground.get()) {
    background->color = connected ? connectedColor : disconnectedColor;
  }
}

void GameServicesButton::OnClickGameServices() {
  GameServicesMgr* manager = GameServicesMgr::Instance();
  if (!manager) return;
  if (GameServicesMgr::IsConnected()) {
    manager->Logout();
  } else {
    manager->Login();
  }
}

}  // namespace burrow
