// A second player for the chat's end-to-end tests: the whole client against a burrow-backend,
// in real time, taking commands on stdin and reporting on stdout, one line each, every
// report starting with "peer ". It quits when its stdin closes.
//
//   join CHANNEL                  subscribe
//   say CHANNEL TEXT              a chat line as the player
//   forge CHANNEL ID TEXT         a chat line naming another sender
//   member CHANNEL 0|1            a member notice (left or joined) about the player
//   mute ID SECONDS               mute a player's lines
//   online ID                     is that player online?     -> "peer online ID 0|1"
//   profanity TEXT                the word filter's answer   -> "peer profanity none|RESULT"
//   pause | resume                the application to the background and back
//
// Reports: "peer ready ID" once the game is initialised, "peer connected" and
// "peer disconnected" on each change, "peer joined CHANNEL", and for every record stored or
// loaded "peer message CHANNEL KIND ID TEXT" (the sender named in a chat line or notice).

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/Client.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"

namespace {

using burrow::ChatManager;

void Report(const std::string& line) {
  std::fputs(("peer " + line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  return rest;
}

class Peer {
 public:
  explicit Peer(engine::Engine& engine) : engine_(engine) {}

  // Once a frame: the chat's state, then every whole command line that has come.
  void Frame() {
    if (!ready_) return;
    ChatManager* chat = ChatManager::Instance();
    const bool connected = chat->Connected();
    if (connected != connected_) {
      connected_ = connected;
      Report(connected ? "connected" : "disconnected");
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
      char chunk[1024];
      const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
      if (n <= 0) {
        engine_.RequestQuit();
        return;
      }
      input_.append(chunk, static_cast<size_t>(n));
      for (size_t nl; (nl = input_.find('\n')) != std::string::npos;) {
        const std::string line = input_.substr(0, nl);
        input_.erase(0, nl + 1);
        Command(*chat, line);
      }
    }
  }

  void Initialised() {
    if (ready_) return;
    ready_ = true;
    ChatManager* chat = ChatManager::Instance();
    chat->OnMessageReceived.Add(this, [](std::string channel, burrow::ChatMessagePtr message) {
      std::string id, text;
      if (const auto* line = message->As<burrow::ChatMessage>()) {
        id = line->id;
        text = line->msg;
      } else if (const auto* member = message->As<burrow::TeamMemberUpdate>()) {
        id = member->id;
        text = member->j ? "joined" : "left";
      } else if (const auto* request = message->As<burrow::JoinRequestMessage>()) {
        id = request->id;
      }
      Report("message " + channel + " " + std::to_string(static_cast<int>(message->kind())) + " " + id + " " + text);
    });
    chat->OnChannelStatusChanged.Add(this, [](std::string channel, bool in) {
      if (in) Report("joined " + channel);
    });
    Report("ready " + burrow::PlayerProfile::id);
  }

 private:
  void Command(ChatManager& chat, const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "join") {
      burrow::ChannelSettings settings;
      in >> settings.id;
      chat.SubscribeToChannels({settings});
    } else if (verb == "say" || verb == "forge") {
      std::string channel, id = burrow::PlayerProfile::id;
      in >> channel;
      if (verb == "forge") in >> id;
      burrow::ChatMessage message;
      message.id = id;
      message.nm = "Peer";
      message.msg = Rest(in);
      chat.SendChatMessage(channel, message, false);
    } else if (verb == "member") {
      std::string channel;
      int joined = 0;
      in >> channel >> joined;
      burrow::TeamMemberUpdate notice;
      notice.id = burrow::PlayerProfile::id;
      notice.nm = "Peer";
      notice.j = joined != 0;
      chat.SendChatMessage(channel, notice, false);
    } else if (verb == "mute") {
      std::string id;
      int64_t seconds = 0;
      in >> id >> seconds;
      chat.MutedUsers->MuteUser(id, seconds * 1000);
    } else if (verb == "online") {
      std::string id;
      in >> id;
      Answer(chat.IsUserOnline(id), [id](bool online) { Report("online " + id + (online ? " 1" : " 0")); });
    } else if (verb == "profanity") {
      Answer(chat.CheckProfanity(Rest(in), false),
             [](const std::optional<std::string>& result) { Report("profanity " + result.value_or("none")); });
    } else if (verb == "pause" || verb == "resume") {
      engine_.SetApplicationPaused(verb == "pause");
    } else {
      Report("unknown " + verb);
    }
  }

  template <class T, class F>
  static void Answer(engine::Task<T> task, F report) {
    [](engine::Task<T> t, F r) -> engine::Task<void> { r(co_await t); }(std::move(task), std::move(report)).Forget();
  }

  engine::Engine& engine_;
  bool ready_ = false;
  bool connected_ = false;
  std::string input_;
};

// Re-posted each frame, like the client's own quit watch.
void EachFrame(engine::Engine& engine, Peer& peer) {
  engine.queue().Post([&engine, &peer] {
    peer.Frame();
    EachFrame(engine, peer);
  });
}

}  // namespace

int main(int argc, char** argv) {
  burrow::ParsedArguments parsed = burrow::ParseArguments(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  burrow::Client client(parsed.options, std::make_shared<engine::SystemClock>());
  if (!client.Start()) return 1;
  Peer peer(client.engine());
  int key = 0;
  burrow::GameEvents::OnInitialized.Add(&key, [&peer] { peer.Initialised(); });
  EachFrame(client.engine(), peer);
  client.engine().Run(60, 0);
  burrow::GameEvents::OnInitialized.RemoveAll(&key);
  client.Stop();
  return 0;
}
