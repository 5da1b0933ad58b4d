#include "app/ChatConnection.h"

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "social/ChatManager.h"

namespace burrow {

void ChatConnection::Awake() { GameEvents::OnInitialized.Add(this, &ChatConnection::Initialised); }

void ChatConnection::OnDestroy() {
  GameEvents::OnInitialized.Remove(this, &ChatConnection::Initialised);
  // Only a live manager: the scene's end must not make one.
  if (ChatManager* chat = ChatManager::Current()) {
    chat->StopReconnect();
    chat->Disconnect();
  }
}

void ChatConnection::Initialised() {
  if (PlayerProfile::id.empty()) {
    engine::Log::Warning("<b>Chat</b> - no signed-in player to connect as");
    return;
  }
  ChatManager* chat = ChatManager::Instance();
  // A second initialisation of the same scene keeps a working connection.
  if (chat->userId == PlayerProfile::id && (chat->Connected() || chat->Connecting())) return;
  chat->StopReconnect();
  chat->Disconnect();
  chat->Connect(PlayerProfile::id, {});
}

}  // namespace burrow
