// A second player for the chat's end-to-end tests: the whole client against a burrow-backend,
// in real time, taking commands on stdin and reporting on stdout, one line each, every
// report starting with "peer ". It quits when its stdin closes.
//
//   join CHANNEL                  subscribe
//   say CHANNEL TEXT              a chat line as the player
//   forge CHANNEL ID TEXT         a chat line naming another sender
//   member CHANNEL 0|1            a member notice (left or joined) about the player
//   forgedelete CHANNEL SENDER TTD  a delete notice for SENDER's last line there (TTD 0), or
//                                 for the last join request there (TTD 1)
//   forgerequest CHANNEL ID       a join request naming another player
//   mute ID SECONDS               mute a player's lines
//   online ID                     is that player online?     -> "peer online ID 0|1"
//   profanity TEXT                the word filter's answer   -> "peer profanity none|RESULT"
//   pause | resume                the application to the background and back
//
// Its window (off screen, 540 × 960), played as a person plays it, one action a frame:
//   click TEXT                    press and release on the control drawn reading TEXT
//                                 -> "peer clicked TEXT", or "peer noclick TEXT :: SHOWN"
//   clickobj NAME                 the same on the drawn object named NAME
//   type TEXT | erase N           keys into the focused field     -> "peer typed"
//   drawn TEXT                    is TEXT drawn as a whole line?  -> "peer drawn 0|1 TEXT"
//   shot PATH                     a screenshot of what is drawn   -> "peer shot"
//   team                          the membership now              -> "peer team ID ROLE PREV"
//
// Reports: "peer ready ID" once the game is initialised, "peer connected" and
// "peer disconnected" on each change, "peer joined CHANNEL", and for every record stored or
// loaded "peer message CHANNEL KIND ID TEXT" (the sender named in a chat line or notice);
// "peer team ID ROLE PREV" whenever the membership changes and "peer teamstatus N" for each
// change of membership someone else made.

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <functional>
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
#include "social/TeamManager.h"

#if BURROW_HAS_WINDOW
#include "app/DrawingTable.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Screen.h"
#include "tests/DrawnFrame.h"
#endif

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
    RunAction();
    const burrow::PlayerTeamInfo& team = burrow::TeamManager::teamInfo;
    if (team.id != teamId_ || team.role != teamRole_) {
      teamId_ = team.id;
      teamRole_ = team.role;
      ReportTeam();
    }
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
    burrow::TeamManager::OnMyTeamStatusChanged.Add(this, [](burrow::TeamManager::MyTeamStatus status) {
      Report("teamstatus " + std::to_string(static_cast<int>(status)));
    });
    Report("ready " + burrow::PlayerProfile::id);
  }

#if BURROW_HAS_WINDOW
  // The window the player looks at, and the player's finger on it.
  bool OpenWindow(std::string& error) {
    window_ = engine::render::SdlWindow::Open({.width = kWidth, .height = kHeight, .visible = false}, error);
    if (!window_) return false;
    engine_.input().SetSource(touches_);
    return true;
  }
#endif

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
    } else if (verb == "forgedelete") {
      std::string channel, sender;
      int ttd = 0;
      in >> channel >> sender >> ttd;
      burrow::DeleteRequestMessage notice;
      notice.ttd = static_cast<burrow::ChatMessageType>(ttd);
      if (const auto* history = chat.GetChannelHistory(channel)) {
        for (const burrow::ChatMessagePtr& record : *history) {
          const auto* line = record->As<burrow::ChatMessage>();
          const bool match = ttd == 0 ? line && line->id == sender
                                      : record->kind() == burrow::ChatMessageType::teamJoinRequest;
          if (match) notice.guid = record->Id().value_or("");
        }
      }
      chat.SendChatMessage(channel, notice, false);
      Report("forged " + notice.guid);
    } else if (verb == "forgerequest") {
      std::string channel;
      burrow::JoinRequestMessage request;
      in >> channel >> request.id;
      request.nm = "Peer";
      chat.SendChatMessage(channel, request, false);
      Report("forged request");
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
    } else if (verb == "team") {
      ReportTeam();
    } else if (!WindowCommand(verb, in)) {
      Report("unknown " + verb);
    }
  }

  static void ReportTeam() {
    const burrow::PlayerTeamInfo& team = burrow::TeamManager::teamInfo;
    const auto word = [](const std::string& id) { return id.empty() ? std::string("-") : id; };
    Report("team " + word(team.id) + " " + std::to_string(team.role) + " " + word(team.prev));
  }

  // One queued action a frame; an action that is not done stays at the front.
  void RunAction() {
    if (!actions_.empty() && actions_.front()()) actions_.pop_front();
  }

#if BURROW_HAS_WINDOW
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  const engine::render::DrawList& Draw() {
    engine::render::DrawOptions options;
    options.ui = ui_.state();
    burrow::UseGameDrawing(options);
    options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
    frame_ = engine::render::BuildDrawList(engine_, kWidth, kHeight, options);
    window_->Render(frame_);
    return frame_;
  }
  // Presses at what `find` points to on a fresh frame, releases a frame later.
  void QueueTap(const std::string& what, std::function<std::optional<engine::Vector2>()> find) {
    auto at = std::make_shared<std::optional<engine::Vector2>>();
    actions_.push_back([this, what, find, at] {
      Draw();
      *at = find();
      if (!*at) {
        Report("noclick " + what + " :: " + burrow::tests::ShownOn(frame_));
        actions_.pop_front();  // the release goes with it
        return false;
      }
      ui_.PointerDown(**at, frame_);
      return true;
    });
    actions_.push_back([this, what, at] {
      ui_.PointerUp(**at, frame_);
      Report("clicked " + what);
      return true;
    });
  }
  bool WindowCommand(const std::string& verb, std::istringstream& in) {
    if (!window_) {
      if (verb == "click" || verb == "clickobj" || verb == "type" || verb == "erase" || verb == "drawn" ||
          verb == "shot") {
        Report("nowindow");
        return true;
      }
      return false;
    }
    if (verb == "click") {
      const std::string text = Rest(in);
      QueueTap(text, [this, text] { return burrow::tests::ControlReading(frame_, text); });
    } else if (verb == "clickobj") {
      std::string name;
      in >> name;
      QueueTap(name, [this, name]() -> std::optional<engine::Vector2> {
        for (auto it = frame_.items.rbegin(); it != frame_.items.rend(); ++it) {
          const engine::Component* source = it->source.get();
          if (!source || source->gameObject().name() != name) continue;
          const engine::Vector2 at = burrow::tests::Centre(it->VisibleRect());
          if (engine::render::HitTest(frame_, at)) return at;
        }
        return std::nullopt;
      });
    } else if (verb == "type") {
      const std::string text = Rest(in);
      for (char c : text) {
        actions_.push_back([this, c] {
          ui_.TextTyped(std::string(1, c));
          return true;
        });
      }
      actions_.push_back([] {
        Report("typed");
        return true;
      });
    } else if (verb == "erase") {
      int count = 0;
      in >> count;
      actions_.push_back([this, count] {
        for (int i = 0; i < count; ++i) ui_.Backspace();
        Report("typed");
        return true;
      });
    } else if (verb == "drawn") {
      const std::string text = Rest(in);
      actions_.push_back([this, text] {
        Draw();
        Report(std::string("drawn ") + (burrow::tests::Reads(frame_, text) ? "1 " : "0 ") + text);
        return true;
      });
    } else if (verb == "shot") {
      const std::string path = Rest(in);
      actions_.push_back([this, path] {
        Draw();
        std::string error;
        Report(window_->SaveScreenshot(path, error) ? "shot" : "noshot " + error);
        return true;
      });
    } else {
      return false;
    }
    return true;
  }
  std::unique_ptr<engine::render::SdlWindow> window_;
  std::shared_ptr<engine::PointerTouches> touches_ = std::make_shared<engine::PointerTouches>();
  engine::render::UiInput ui_{touches_};
  engine::render::DrawList frame_;
#else
  bool WindowCommand(const std::string& verb, std::istringstream&) {
    if (verb != "click" && verb != "clickobj" && verb != "type" && verb != "erase" && verb != "drawn" && verb != "shot")
      return false;
    Report("nowindow");
    return true;
  }
#endif

  template <class T, class F>
  static void Answer(engine::Task<T> task, F report) {
    [](engine::Task<T> t, F r) -> engine::Task<void> { r(co_await t); }(std::move(task), std::move(report)).Forget();
  }

  engine::Engine& engine_;
  bool ready_ = false;
  bool connected_ = false;
  std::string input_;
  std::deque<std::function<bool()>> actions_;
  std::string teamId_;
  int32_t teamRole_ = -1;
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
#if BURROW_HAS_WINDOW
  engine::ui::Screen::SetSize(540, 960);
#endif
  burrow::Client client(parsed.options, std::make_shared<engine::SystemClock>());
  if (!client.Start()) return 1;
  Peer peer(client.engine());
#if BURROW_HAS_WINDOW
  std::string error;
  if (!peer.OpenWindow(error)) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
#endif
  int key = 0;
  burrow::GameEvents::OnInitialized.Add(&key, [&peer] { peer.Initialised(); });
  EachFrame(client.engine(), peer);
  client.engine().Run(60, 0);
  burrow::GameEvents::OnInitialized.RemoveAll(&key);
  client.Stop();
  return 0;
}
