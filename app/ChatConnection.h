#pragma once

#include <string>

#include "engine/Object.h"

namespace burrow {

// The game scene's hold on the chat: once the game is initialised the chat connects as the
// signed-in player, and when the scene goes (a restart, a sign-in as another player, the
// end of the run) it disconnects, so that each signed-in player has one connection. The
// alliance layer starts on the first connection of each scene, so its channel is joined on
// a live link and a change of membership while away is reported.
class ChatConnection : public engine::Component {
 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Initialised();

  bool awaitingAlliance_ = false;
};

}  // namespace burrow
