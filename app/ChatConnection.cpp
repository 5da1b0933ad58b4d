#include "app/ChatConnection.h"

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "social/ChatManager.h"
#include "social/TeamManager.h"

namespace burrow {

namespace {
// Whose membership the alliance layer holds; another player signing in starts it afresh.
std::string& AlliancePlayer() {
  static std::string id;
  return id;
}
}  // namespace

void ChatConnection::Awake() { GameEvents::OnInitialized.Add(this, &ChatConnection::Initialised); }

void ChatConnection::OnDestroy() {
  GameEvents::OnInitialized.Remove(this, &ChatConnection::Initialised);
  // Only a live manager: the scene's end must not make one.
  if (ChatManager* chat = ChatManager::Current()) {
    chat->StopReconnect();
    chat->Disconnect();
  }
}

void ChatConnection::Update() {
  if (!awaitingAlliance_) return;
  ChatManager* chat = ChatManager::Current();
  if (!chat || !chat->Connected()) return;
  awaitingAlliance_ = false;
  TeamManager::GetMyTeamInfo(/*fromLogin=*/true, /*remote=*/true).Forget();
}

void ChatConnection::Initialised() {
  if (PlayerProfile::id.empty()) {
    engine::Log::Warning("<b>Chat</b> - no signed-in player to connect as");
    return;
  }
  if (AlliancePlayer() != PlayerProfile::id) {
    TeamManager::ResetMembership();
    AlliancePlayer() = PlayerProfile::id;
  }
  awaitingAlliance_ = true;
  ChatManager* chat = ChatManager::Instance();
  // A second initialisation of the same scene keeps a working connection.
  if (chat->userId == PlayerProfile::id && (chat->Connected() || chat->Connecting())) return;
  chat->StopReconnect();
  chat->Disconnect();
  chat->Connect(PlayerProfile::id, {});
}

}  // namespace burrow
