/*
 * Turns calls on the chat client interface into direct calls on the backend's chat service, and
 * the events taken back into listener calls. Connect only notes the request; the next Service
 * opens the session and then delivers what the service has queued for it. A non-empty session_
 * marks a live session, and channels_ is cleared along with it when the session ends. Sending
 * calls are refused until the state is ConnectedToChat.
 */
#include "server/LocalChatClient.h"

#include <utility>

#include "engine/Log.h"

namespace platform {

LocalChatClient::LocalChatClient(std::shared_ptr<LocalBackend> backend, IChatListener& listener,
                                 ChatTransport transport)
    : backend_(std::move(backend)), listener_(listener), transport_(transport) {}

// Ends a live session without telling the listener. A null backend is never reached here, since
// Connect refuses one and session_ then stays empty.
LocalChatClient::~LocalChatClient() {
  if (!session_.empty()) backend_->Chat().Disconnect(session_);
}

bool LocalChatClient::Connect(const std::string& appId, const std::string& /*appVersion*/, const ChatAuthValues& auth) {
  if (pending_ || !session_.empty() || !backend_) return false;
  pending_ = PendingConnect{appId, auth};
  // Set directly and not through SetState, so the listener isn't called from inside Connect.
  state_ = ChatState::ConnectingToChat;
  return true;
}

void LocalChatClient::Service() {
  // Runs first, so events of a new session can be delivered in the same pass. A refused connect
  // leaves session_ empty and ends the pass at the next check.
  if (pending_) RunConnect();
  if (session_.empty()) return;
  Dispatch(backend_->Chat().Take(session_));
}

void LocalChatClient::RunConnect() {
  // Moved out and reset before any listener call: with pending_ still set, a Connect made from
  // OnDisconnected would be refused.
  const PendingConnect connect = std::move(*pending_);
  pending_.reset();
  const auto got = backend_->Chat().Connect(connect.appId, connect.auth.ticket, connect.auth.userId, transport_);
  if (got.session.empty()) {
    engine::Log::Warning("Chat: the connect was refused: " + got.error);
    SetState(ChatState::Disconnected);
    listener_.OnDisconnected();
    return;
  }
  // Stored ahead of the listener calls, so OnConnected may already subscribe or publish.
  session_ = got.session;
  SetState(ChatState::ConnectedToChat);
  listener_.OnConnected();
}

void LocalChatClient::Dispatch(const std::vector<ChatEvent>& events) {
  // A copy, because session_ can change under the loop when a listener call disconnects.
  const std::string session = session_;
  for (const ChatEvent& e : events) {
    // A listener that disconnected (or connected anew) hears nothing more of this session.
    if (session_ != session) return;
    switch (e.kind) {
      case ChatEvent::Kind::Messages:
        listener_.OnGetMessages(e.channel, e.senders, e.texts);
        break;
      case ChatEvent::Kind::Private:
        // Calling front() on an empty vector is undefined, so a missing sender or text becomes an
        // empty string.
        listener_.OnPrivateMessage(e.senders.empty() ? std::string() : e.senders.front(),
                                   e.texts.empty() ? std::string() : e.texts.front(), "");
        break;
      case ChatEvent::Kind::Subscribed:
        // Stops at the shorter list. With channels {a, b} and results {true, false} only a is
        // added, before the listener hears of it, so CanChatInChannel already answers rightly
        // inside OnSubscribed.
        for (size_t i = 0; i < e.channels.size() && i < e.results.size(); ++i) {
          if (e.results[i]) channels_.insert(e.channels[i]);
        }
        listener_.OnSubscribed(e.channels, e.results);
        break;
      case ChatEvent::Kind::Unsubscribed:
        for (const std::string& c : e.channels) channels_.erase(c);
        listener_.OnUnsubscribed(e.channels);
        break;
      case ChatEvent::Kind::Status:
        listener_.OnStatusUpdate(e.user, e.status, false, "");
        break;
      case ChatEvent::Kind::Closed:
        engine::Log::Info("Chat: the session was closed: " + e.reason);
        // Cleared before the listener is told, so a Connect made from OnDisconnected is accepted.
        session_.clear();
        channels_.clear();
        SetState(ChatState::Disconnected);
        listener_.OnDisconnected();
        return;
    }
  }
}

void LocalChatClient::SetState(ChatState state) {
  if (state_ == state) return;
  state_ = state;
  listener_.OnChatStateChange(state);
}

bool LocalChatClient::CanChat() const { return state_ == ChatState::ConnectedToChat; }

bool LocalChatClient::CanChatInChannel(const std::string& channel) const {
  return CanChat() && !channel.empty() && channels_.count(channel) > 0;
}

// An empty error means the service took the call; what is worded to fit the sentence, as in "a
// join was refused".
bool LocalChatClient::Done(const char* what, const std::string& error) {
  if (error.empty()) return true;
  engine::Log::Warning(std::string("Chat: ") + what + " was refused: " + error);
  return false;
}

bool LocalChatClient::Subscribe(const std::vector<std::string>& channels, int32_t /*lastMessageId*/,
                                int32_t messagesFromHistory) {
  // True means only that the request was accepted. The channel counts as joined once Service has
  // taken the Subscribed event.
  if (!CanChat()) return false;
  return Done("a join", backend_->Chat().Subscribe(session_, channels, messagesFromHistory));
}

bool LocalChatClient::Unsubscribe(const std::vector<std::string>& channels) {
  if (!CanChat()) return false;
  return Done("a leave", backend_->Chat().Unsubscribe(session_, channels));
}

bool LocalChatClient::PublishMessage(const std::string& channel, const std::string& message, bool forwardWebhook) {
  if (!CanChat()) return false;
  return Done("a publish", backend_->Chat().Publish(session_, channel, message, forwardWebhook));
}

// Nothing leaves the process, so there is nothing to encrypt.
bool LocalChatClient::SendPrivateMessage(const std::string& target, const std::string& message, bool /*encrypt*/) {
  if (!CanChat()) return false;
  return Done("a private text", backend_->Chat().SendPrivate(session_, target, message));
}

bool LocalChatClient::SetOnlineStatus(int32_t status) {
  if (!CanChat()) return false;
  return Done("a status", backend_->Chat().SetStatus(session_, status));
}

bool LocalChatClient::AddFriends(const std::vector<std::string>& users) {
  if (!CanChat()) return false;
  return Done("a watch", backend_->Chat().AddFriends(session_, users));
}

bool LocalChatClient::RemoveFriends(const std::vector<std::string>& users) {
  if (!CanChat()) return false;
  return Done("an unwatch", backend_->Chat().RemoveFriends(session_, users));
}

// Asked for here, so no listener call: the caller knows.
void LocalChatClient::Disconnect() {
  // Drops a connect that hasn't run yet, or the next Service would still open a session.
  pending_.reset();
  if (!session_.empty()) backend_->Chat().Disconnect(session_);
  session_.clear();
  channels_.clear();
  state_ = ChatState::Disconnected;
}

ChatClientFactory LocalChatClientFactory(std::shared_ptr<LocalBackend> backend) {
  return [backend = std::move(backend)](IChatListener& listener, ChatTransport transport) {
    return std::make_unique<LocalChatClient>(backend, listener, transport);
  };
}

}  // namespace platform
