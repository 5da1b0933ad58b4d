// The alliance panel in the whole client against the backend in this process, played with
// taps where the 540 × 960 window draws its words; the other players act on the server
// straight, and through a chat session of their own where they must speak in a channel.

#include "app/AllianceScreens.h"

#include <gtest/gtest.h>

#if BURROW_HAS_WINDOW

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Client.h"
#include "app/DrawingTable.h"
#include "backend/records/TeamRecords.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Query.h"
#include "engine/ui/Screen.h"
#include "market/ResourcesDisplayers.h"
#include "platform/ChatClient.h"
#include "server/LocalBackend.h"
#include "server/LocalChatClient.h"
#include "server/ServerTestSupport.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/TeamManager.h"
#include "ui/GameHUD.h"
#include "ui/QuickNotificationPopup.h"
#include "ui/ShowoffManager.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

namespace fs = std::filesystem;
namespace json = engine::json;
using engine::render::DrawItem;

// The window, the UI's screen size, the canvas scale and the draw list all take this one size.
// Taps are aimed at points read from the draw list, so the four must agree or a tap would land
// beside its control.
constexpr int kWidth = 540, kHeight = 960;
// The price that LowRequirements writes into the game data. The tests spell out numbers that
// follow from it ("Costs 500 gold", 900 - 500 = 400 left, 499 as one short), so a new price means
// changing those too.
constexpr int kCost = 500;

engine::Vector2 Centre(const engine::render::PixelRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
// Joins an item's runs, so a line that is drawn in several pieces still compares as one string.
std::string PlainText(const DrawItem& item) {
  std::string text;
  for (const auto& run : item.runs) text += run.text;
  return text;
}

// What a sign-in gives back: the id names the player in other players' calls and on the server,
// while the ticket is what Call and Peer present to act as that player.
struct Player {
  std::string id, ticket, name;
};

// Another player's chat session: it joins a channel and speaks in it.
class Peer : private platform::IChatListener {
 public:
  // Connecting begins here, but the session moves on only when Service is called, which the
  // fixture does once per Step. A new Peer is therefore not ready to speak until some frames have
  // run; SayIn waits for that.
  Peer(std::shared_ptr<platform::LocalBackend> backend, const Player& p)
      : client_(std::move(backend), *this, platform::ChatTransport::Tcp) {
    client_.Connect(platform::ChatClients::AppId(), "", {p.id, p.ticket});
  }
  platform::LocalChatClient& client() { return client_; }
  std::vector<std::string> heard;

 private:
  // The session's state is polled through CanChat and CanChatInChannel instead of being followed
  // by callbacks, so apart from incoming messages the events need no handling.
  void OnDisconnected() override {}
  void OnConnected() override {}
  void OnGetMessages(const std::string&, const std::vector<std::string>&,
                     const std::vector<std::string>& messages) override {
    // Texts are kept as they arrive, still serialized and without their channel or sender. A test
    // looks for a piece of the serialized text rather than for a finished line.
    heard.insert(heard.end(), messages.begin(), messages.end());
  }
  void OnPrivateMessage(const std::string&, const std::string&, const std::string&) override {}
  void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override {}
  void OnUnsubscribed(const std::vector<std::string>&) override {}
  void OnStatusUpdate(const std::string&, int32_t, bool, const std::string&) override {}

  // Declared after `heard`, so it is built later and destroyed earlier: a message delivered at any
  // time in the client's life finds the vector alive.
  platform::LocalChatClient client_;
};

// Every player may join and found; founding costs 500 gold.
struct LowRequirements {
  // As a base class of the fixture this is built before the fixture's own members and destroyed
  // after them, so the data folder handed to the backend outlives it.
  LowRequirements()
      : data({{"teamRequirements", {{"joinMinLevel", 0}, {"createMinLevel", 0}, {"createCost", kCost}}}}) {}
  platform::testing::GameDataCopy data;
};

// Runs a real Client, a LocalBackend and an invisible window on one manual clock, where time moves
// only when a helper advances it. A test acts as the player through taps, acts as other players
// through direct server calls or a Peer, then steps frames until the panel shows the outcome. What
// is drawn and what the server stores are checked separately.
class AllianceScreensTest : protected LowRequirements, public ::testing::Test {
 protected:
  // TeamManager keeps its membership in static state, so it is reset before the client exists;
  // otherwise an earlier test's alliance could still be there. The screen size also comes before
  // Launch, so that the UI is built at the size that is drawn.
  void SetUp() override {
    TeamManager::Reset();
    engine::ui::Screen::SetSize(kWidth, kHeight);
    // The process id and the test's name keep the databases of tests running side by side apart.
    // Removing the folder first clears what a run with the same id may have left, so each test
    // starts with no players and no alliances.
    dir_ = fs::temp_directory_path() / ("burrow-alliance-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    platform::LocalBackendOptions o;
    o.databasePath = (dir_ / "backend.sqlite").string();
    o.dataFolder = data.path();
    // The lambda holds its own shared pointer to the clock that the client also runs on, so server
    // time and game time advance together and the clock lives as long as the backend needs it.
    o.nowMs = [clock = clock_] { return clock->UtcMilliseconds(); };
    // A fixed seed makes the backend's random choices repeat from run to run.
    o.randomSeed = 11;
    backend_ = std::make_shared<platform::LocalBackend>(std::move(o));
    std::string error;
    window_ = engine::render::SdlWindow::Open({.width = kWidth, .height = kHeight, .visible = false}, error);
    ASSERT_TRUE(window_) << error;
    // Must be in place before Launch, which waits for the count to leave zero. Added later, the
    // event could pass unseen and the wait would run to its limit.
    GameEvents::OnInitialized.Add(this, [this] { ++initialized_; });
    ASSERT_TRUE(Launch());
  }
  // Goes from users to what they use: chat peers and client first, then the backend, then the
  // window. It also runs when SetUp has failed, so client_ may still be null here.
  void TearDown() override {
    peers_.clear();
    if (client_) client_->Stop();
    client_.reset();
    GameEvents::OnInitialized.RemoveAll(this);
    TeamManager::Reset();
    // The database file lies inside dir_, so the backend is let go before the folder is removed.
    backend_.reset();
    window_.reset();
    engine::ui::Screen::SetSize(1080, 1920);
    fs::remove_all(dir_);
  }

  // Takes the client from start-up to the point where a test can begin: initialised, intro played,
  // START tapped, chat connected, no alliance, and the HUD's alliance button present. Returns
  // false at the first stage that does not come in its time, and SetUp then fails.
  bool Launch() {
    client_ = std::make_unique<Client>(ClientOptions{.dataDir = dir_.string(), .localBackend = backend_}, clock_);
    if (!client_->Start()) return false;
    // 60 * 60 frames of 1/60 second are one minute of game time at most; the loop ends as soon as
    // the event has raised the count.
    for (int frame = 0; frame < 60 * 60 && !initialized_; ++frame) Step();
    if (!initialized_ || !PlayIntro()) return false;
    // The intro is clicked through its buttons' events and needs no pointer. From here on the
    // engine reads the same touches_ object that input_ writes to, which is what makes Tap work.
    client_->engine().input().SetSource(touches_);
    TapText("START");
    StepSeconds(0.5);
    ChatManager* chat = ChatManager::Current();
    return StepUntil([&] { return chat && chat->Connected() && TeamManager::teamInfo.id.empty(); }, 20) &&
           StepUntil([] { return GameHUD::Instance() && GameHUD::Instance()->openAllianceButton; }, 5);
  }
  ShowoffManager* Intro() { return client_->engine().FindObjectOfType<ShowoffManager>(); }
  // Clicks through two dialogs, then waits for the ShowoffManager to disappear. When there is none
  // to begin with, there is nothing to play and that counts as success.
  bool PlayIntro() {
    if (!Intro()) return true;
    for (int dialog = 0; dialog < 2; ++dialog) {
      if (!StepUntil([this] { return Intro() && Intro()->_dialogCanvas && Intro()->_dialogCanvas->enabled(); }, 20)) {
        return false;
      }
      auto* button = Intro()->_dialogCanvas->gameObject().GetComponentInChildren<engine::ui::Button>();
      if (!button) return false;
      button->onClick.Invoke();
      // Gives the click a frame to take effect before the loop looks for an enabled dialog canvas
      // again; without it the dialog just answered could be taken for the next one.
      Step();
    }
    if (!StepUntil([this] { return Intro() == nullptr; }, 5)) return false;
    StepSeconds(1.5);  // the scene's last frames run on after the intro
    return true;
  }
  void StepSeconds(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) Step();
  }

  // The one place where time passes for everybody: clock, engine, then the peers' sessions. The
  // clock goes first, so code that reads the time during the frame sees the new value.
  void Step() {
    clock_->Advance(1.0 / 60);
    client_->engine().Step(1.0 / 60);
    // A game moment's dialog over the shelter is read through at once.
    DialogSystem* box = DialogSystem::Instance();
    // During the intro the dialogs are left alone, because PlayIntro waits for them and answers
    // them itself.
    if (box && box->IsDialogVisible() && !box->VisibleDialogID().empty() && !Intro()) box->CloseDialog();
    for (auto& peer : peers_) peer->client().Service();
  }
  // The condition is tested before the first frame, so one that already holds costs no time, and
  // once more after the last. The limit is game time: the default 10 seconds are about 600 frames,
  // however quickly they run.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Runs a task of the client's to its end.
  template <class T>
  void Await(engine::Task<T> task) {
    // A fatal assertion leaves only this helper, not the test that called it. On a timeout
    // GetResult is skipped, since the task has no result yet, and the test goes on to its next
    // line with the failure recorded.
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    task.GetResult();
  }

  // ---- the window

  const engine::render::DrawList& Draw() {
    // Builds the frame from the engine's present state and paints it. The list stays in frame_,
    // where Tap, HitTest and Shown read it; Step does not renew it, so after stepping it is out of
    // date until the next Draw.
    engine::render::DrawOptions options;
    options.ui = input_.state();
    UseGameDrawing(options);
    options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
    frame_ = engine::render::BuildDrawList(client_->engine(), kWidth, kHeight, options);
    window_->Render(frame_);
    return frame_;
  }
  // Lists the frame of the latest Draw for failure messages. It does not draw, so after a wait
  // that timed out it can show an earlier state than the panel is in now.
  std::string Shown() const {
    std::string out;
    for (const DrawItem& item : frame_.items) {
      const std::string text = item.kind == DrawItem::Kind::Text ? PlainText(item) : item.label;
      if (!text.empty()) out += "[" + text + "] ";
    }
    return out;
  }
  // Draws afresh and asks for a text item that equals `text` as a whole; a part of a longer line
  // does not count. It does not check whether something covers the words.
  bool Drawn(std::string_view text) {
    Draw();
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == text) return true;
    }
    return false;
  }
  // The frame between press and release lets the engine see them as two separate events. Both are
  // aimed with the same frame_, so the caller must have drawn just before.
  void Tap(engine::Vector2 at) {
    input_.PointerDown(at, frame_);
    Step();
    input_.PointerUp(at, frame_);
    Step();
  }
  // Taps the top-most words `text` where a control takes them.
  void TapText(std::string_view text) {
    Draw();
    // Later items are painted over earlier ones, so walking backwards meets the top-most match
    // first.
    for (auto it = frame_.items.rbegin(); it != frame_.items.rend(); ++it) {
      if (it->kind != DrawItem::Kind::Text || PlainText(*it) != text) continue;
      const engine::Vector2 at = Centre(it->VisibleRect());
      // Words with no control under them, such as a heading that reads the same as a button, are
      // passed over and the search goes on below. The centre of the visible part is used because a
      // scrolled line may be partly clipped.
      if (engine::render::HitTest(frame_, at)) {
        Tap(at);
        return;
      }
    }
    FAIL() << "no control reads \"" << text << "\" in " << Shown();
  }
  // Taps `button` where it is drawn, failing when something else takes the tap there.
  void TapButton(engine::ui::Button& button) {
    Draw();
    const DrawItem* item = frame_.Find(button);
    ASSERT_NE(item, nullptr) << button.gameObject().name() << " is not drawn";
    const engine::Vector2 at = Centre(item->VisibleRect());
    // Compares the control that was hit with the button itself, so a sheet or chooser lying over
    // it fails the test instead of silently receiving the tap.
    ASSERT_EQ(engine::render::HitTest(frame_, at), &button) << button.gameObject().name() << " is covered";
    Tap(at);
  }
  // Puts the text into the field directly, without a tap to focus it. The new text replaces the
  // old: the tests type a name over a suggested one, and an empty string to clear a search.
  void Type(const std::string& field, const std::string& text) {
    auto* input = engine::ui::FindControl<engine::ui::InputField>(Panel().gameObject(), field);
    ASSERT_NE(input, nullptr) << field;
    ASSERT_TRUE(input->Type(text));
  }
  void Shot(const std::string& name) {
    // The screenshot and paintedTexts both come from this painting, and painted.item is an index
    // into frame_.items, so the frame must not change between here and the loop below.
    Draw();
    const fs::path screens(BURROW_SCREENS_DIR);
    fs::create_directories(screens);
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot((screens / (name + ".png")).string(), error)) << error;
    // Every line of the panel and of the HUD's buttons fits its box as painted.
    const auto under = [](const engine::GameObject* o, const engine::GameObject* above) {
      // Climbs from the object through its parents. A null `above` yields false, so if the HUD has
      // no "Buttons" child its texts are simply not checked.
      for (; o && above; o = o->parent()) {
        if (o == above) return true;
      }
      return false;
    };
    const engine::GameObject* hudButtons = engine::ui::FindChild(GameHUD::Instance()->gameObject(), "Buttons");
    for (const auto& painted : window_->paintedTexts()) {
      if (painted.item >= frame_.items.size() || !painted.cut) continue;
      const engine::Component* source = frame_.items[painted.item].source.get();
      if (!source) continue;
      const engine::GameObject* o = &source->gameObject();
      EXPECT_FALSE(under(o, &Panel().gameObject()) || under(o, hudButtons))
          << name << ": \"" << painted.text << "\" of " << o->name() << " does not fit";
    }
  }

  // ---- the panel

  AlliancePanel& Panel() { return *client_->engine().FindObjectOfType<AlliancePanel>(); }
  // Opens the panel the way a player does, through the HUD's button. The short run afterwards lets
  // it begin loading; rows depend on a reply, so tests still wait for the ones they need.
  void OpenPanel() {
    TapText("ALLIANCE");
    ASSERT_TRUE(Panel().IsOpen());
    StepSeconds(0.3);
  }
  // The rows of a list of the panel, by the list's name.
  std::vector<engine::GameObject*> Rows(const std::string& list) {
    // An unknown list name gives an empty result, the same as a list with no rows. Wait for a row
    // or a count above zero first, or a misspelt name could pass as an empty list.
    engine::GameObject* found = engine::ui::FindChild(Panel().gameObject(), list);
    engine::GameObject* content = found ? engine::ui::FindChild(*found, "Content") : nullptr;
    std::vector<engine::GameObject*> rows;
    if (content) {
      for (engine::GameObject* row : content->children()) {
        if (row->activeSelf()) rows.push_back(row);
      }
    }
    return rows;
  }
  static std::string Words(engine::GameObject& row, const std::string& name) {
    auto* text = engine::ui::FindControl<engine::ui::Text>(row, name);
    // The marker keeps a missing text control apart from one that is there but blank.
    return text ? text->text : std::string("<none>");
  }
  // The row of `list` whose `column` reads `words`; null when none.
  engine::GameObject* Row(const std::string& list, const std::string& column, const std::string& words) {
    // Returns the first match. Lists change as replies and messages come in, so look the row up
    // again after stepping rather than keep the pointer.
    for (engine::GameObject* row : Rows(list)) {
      if (Words(*row, column) == words) return row;
    }
    return nullptr;
  }
  static engine::ui::Button* ButtonIn(engine::GameObject& row, const std::string& name) {
    engine::GameObject* o = engine::ui::FindChild(row, name);
    // A button that is absent and one that is switched off, itself or through a parent, both come
    // back as null. The tests read "may the player do this?" from that alone.
    return o && o->activeInHierarchy() ? o->GetComponent<engine::ui::Button>() : nullptr;
  }
  // Empty unless the toast's canvas is enabled, so an empty string means that no toast is up.
  // Words stay readable until the toast goes, which is why tests close an old one before waiting
  // for the next.
  std::string ToastWords() {
    auto* toast = client_->engine().FindObjectOfType<QuickNotificationPopup>();
    return toast && toast->_canvas && toast->_canvas->enabled() && toast->_txtMessage ? toast->_txtMessage->text
                                                                                      : std::string();
  }
  std::string Counter(ResourcesHUD kind) {
    GameHUD* hud = GameHUD::Instance();
    // Tries the header bar first and the side bar second, and takes the first that shows this
    // resource and has a text for it.
    for (const auto& bar : {hud->_resourcesDisplayerHeader, hud->_resourcesDisplayerSide}) {
      if (!bar || !bar->Shown(kind)) continue;
      if (const engine::ui::Text* t = bar->_texts[static_cast<size_t>(kind)].get()) return t->text;
    }
    return "<not shown>";
  }

  // ---- the server's side

  Player SignIn(const std::string& device, const std::string& name) {
    // Failures are recorded with EXPECT because a fatal assertion cannot be used in a function
    // that returns a value. The 10,000 gold given below pays for founding an alliance many times
    // over.
    const auto reply =
        backend_->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", device}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    Player p{reply.result.value("playFabId", ""), reply.result.value("sessionTicket", ""), name};
    EXPECT_TRUE(backend_->SetPlayerState(p.id, platform::kStateDisplayName, name));
    SetWallet(p.id, 10'000, 0);
    return p;
  }
  // Sets both amounts outright instead of adding to them. HC is the gold that founding charges,
  // shown by the HARD_COINS counter; SC is shown by SOFT_COINS. The write goes to the server
  // alone, behind the client's back.
  void SetWallet(const std::string& id, int hc, int sc) {
    EXPECT_TRUE(backend_->SetPlayerState(id, platform::kStateVirtualCurrency, {{"HC", hc}, {"SC", sc}}));
  }
  // Runs a server function as `p` and has its answer at once, with no frames needed. A refusal by
  // the function is not a reply error: it stands in the result's "error" text, which is empty on
  // success. Callers read it with "?" as the default, so a missing field fails as well.
  json::Value Call(const Player& p, std::string_view function, json::Value params = json::Value::object()) {
    params["version"] = "_16";
    const auto reply = backend_->Handle(
        "ExecuteCloudScript", {{"functionName", std::string(function)}, {"functionParameter", params}}, p.ticket);
    EXPECT_FALSE(reply.error);
    return reply.result.contains("functionResult") ? reply.result["functionResult"] : json::Value();
  }
  // Returns the new alliance's id. The player who founds it becomes its leader and pays the price
  // out of the gold SignIn gave.
  std::string Found(const Player& p, const std::string& name, TeamJoinMode mode) {
    const json::Value r = Call(p, "createTeam",
                               {{"joinMode", static_cast<int>(mode)}, {"badge", 0}, {"signature", "ours"}, {"name", name}});
    EXPECT_EQ(r.value("error", "?"), "") << name;
    return r["teamInfo"].value("id", "");
  }
  void Join(const Player& p, const std::string& team) {
    clock_->Advance(1);  // the order of joining decides who takes the lead
    EXPECT_EQ(Call(p, "joinTeam", {{"teamId", team}}).value("error", "?"), "");
  }
  int RoleOnServer(const std::string& team, const std::string& id) {
    // The question is asked as the first player made, member or not, so NewPlayer must have been
    // called at least once. The result is -1 for somebody who is not in the alliance.
    const Player& any = players_.front();
    const json::Value r = Call(any, "getTeamInfo", {{"teamId", team}, {"memberPosition", 0}, {"getMembers", true}});
    for (const json::Value& m : r["teamInfo"]["members"]) {
      if (m.value("id", "") == id) return m.value("role", -1);
    }
    return -1;
  }
  Player& NewPlayer(const std::string& name) {
    // The running count in the device name gives two players of the same name separate accounts:
    // the first "Bob" signs in as device-Bob-0.
    players_.push_back(SignIn("device-" + name + "-" + std::to_string(players_.size()), name));
    return players_.back();
  }
  // `p` joins `channel` in a chat session of its own and says `record` there.
  void SayIn(const Player& p, const std::string& channel, ChatMessageBase& record) {
    // Each call opens a new session, which stays connected until TearDown. The steps build on one
    // another: connected, then subscribed, then able to publish, with frames run between them
    // because a session advances only through Step.
    peers_.push_back(std::make_unique<Peer>(backend_, p));
    Peer& peer = *peers_.back();
    ASSERT_TRUE(StepUntil([&] { return peer.client().CanChat(); }));
    ASSERT_TRUE(peer.client().Subscribe({channel}, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return peer.client().CanChatInChannel(channel); }));
    ASSERT_TRUE(peer.client().PublishMessage(channel, record.Serialize(), true));
    StepSeconds(0.2);
  }
  void AskToJoin(const Player& p, const std::string& team) {
    // A request has two halves: the server is told that the player asks, and the message in the
    // channel is what gives the panel a row with its buttons.
    EXPECT_EQ(Call(p, "canSendJoinRequest", {{"teamId", team}}).value("error", "?"), "");
    JoinRequestMessage ask;
    ask.id = p.id;
    ask.nm = p.name;
    SayIn(p, team, ask);
  }

  fs::path dir_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalBackend> backend_;
  std::unique_ptr<Client> client_;
  std::unique_ptr<engine::render::SdlWindow> window_;
  std::shared_ptr<engine::PointerTouches> touches_ = std::make_shared<engine::PointerTouches>();
  // Built from touches_, so it has to stay declared after it.
  engine::render::UiInput input_{touches_};
  engine::render::DrawList frame_;
  std::deque<Player> players_;  // kept in place: tests hold references
  std::vector<std::unique_ptr<Peer>> peers_;
  int initialized_ = 0;
};

TEST_F(AllianceScreensTest, SearchListsEachAllianceWithTheButtonOfItsJoinMode) {
  const std::string open = Found(NewPlayer("Bob"), "Open Wolves", TeamJoinMode::open);
  Found(NewPlayer("Cid"), "Ask Foxes", TeamJoinMode::permission);
  Found(NewPlayer("Dan"), "Shut Bears", TeamJoinMode::closed);
  Join(NewPlayer("Eve"), open);

  OpenPanel();
  ASSERT_EQ(Panel().view(), AlliancePanel::View::Search);
  // A blank search lists alliances with room, closed ones too.
  ASSERT_TRUE(StepUntil([&] { return Rows("ResultList").size() == 3; })) << Shown();
  Shot("alliance-search");
  struct Case {
    std::string name, members, mode;
    bool join, request;
  };
  // Member counts follow from the set-up: Bob founded Open Wolves and Eve joined it, which makes
  // 2; the other two have only their founders. At most one of the two buttons shows per row, and a
  // closed alliance has neither.
  const Case cases[] = {
      {"Open Wolves", "2/50", "Anybody can join", true, false},
      {"Ask Foxes", "1/50", "Need permission", false, true},
      {"Shut Bears", "1/50", "Closed", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* row = Row("ResultList", "Name", c.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Words(*row, "Members"), c.members);
    EXPECT_EQ(Words(*row, "Mode"), c.mode);
    EXPECT_EQ(ButtonIn(*row, "JoinButton") != nullptr, c.join);
    EXPECT_EQ(ButtonIn(*row, "RequestButton") != nullptr, c.request);
  }

  // A search by name lists only what matches.
  Type("SearchInput", "fox");
  TapText("SEARCH");
  ASSERT_TRUE(StepUntil([&] { return Rows("ResultList").size() == 1; }));
  EXPECT_NE(Row("ResultList", "Name", "Ask Foxes"), nullptr);

  // A request reaches the server and says so.
  TapButton(*ButtonIn(*Row("ResultList", "Name", "Ask Foxes"), "RequestButton"));
  ASSERT_TRUE(StepUntil([&] { return !ToastWords().empty(); }));
  EXPECT_EQ(ToastWords(), "Your request was sent to Ask Foxes.");

  // Joining an open one turns the panel to it.
  Type("SearchInput", "");
  TapText("SEARCH");
  // Open Wolves was not in the filtered list, so its row shows that the reply to the blank search
  // has arrived.
  ASSERT_TRUE(StepUntil([&] { return Row("ResultList", "Name", "Open Wolves") != nullptr; }));
  TapButton(*ButtonIn(*Row("ResultList", "Name", "Open Wolves"), "JoinButton"));
  // Three members: Bob, Eve and now the player.
  ASSERT_TRUE(StepUntil([&] { return Panel().view() == AlliancePanel::View::Team && Rows("MemberList").size() == 3; }))
      << Shown();
  EXPECT_EQ(TeamManager::teamInfo.id, open);
  EXPECT_TRUE(Drawn("Open Wolves"));
  EXPECT_NE(Row("MemberList", "Name", "Bob"), nullptr);
  EXPECT_EQ(RoleOnServer(open, PlayerProfile::id), static_cast<int>(TeamRole::member));
}

TEST_F(AllianceScreensTest, FoundingChargesTheGoldAndTheCountersShowTheServersTotals) {
  // Founding must turn 900 gold into 400 and leave the 777 alone. These amounts are written on the
  // server only, so the counters match them only if the client takes over the server's totals.
  SetWallet(PlayerProfile::id, 900, 777);
  OpenPanel();
  TapText("CREATE");
  ASSERT_EQ(Panel().view(), AlliancePanel::View::Create);
  EXPECT_TRUE(Drawn("Costs 500 gold")) << Shown();
  TapText("SUGGEST");
  auto* name = engine::ui::FindControl<engine::ui::InputField>(Panel().gameObject(), "NameInput");
  EXPECT_FALSE(name->text.empty());
  Type("NameInput", "Stone Owls");
  Type("SignatureInput", "We dig deep");
  TapText("Need permission");
  Shot("alliance-create");
  // The same word opened this view from the search; here it submits the form.
  TapText("CREATE");

  ASSERT_TRUE(StepUntil([&] { return Panel().view() == AlliancePanel::View::Team && Rows("MemberList").size() == 1; }))
      << Shown() << " toast: " << ToastWords();
  const std::string id = TeamManager::teamInfo.id;
  EXPECT_EQ(TeamManager::teamInfo.role, static_cast<int>(TeamRole::leader));
  const json::Value wallet = *backend_->GetPlayerState(PlayerProfile::id, platform::kStateVirtualCurrency);
  EXPECT_EQ(wallet.value("HC", -1), 400);
  EXPECT_TRUE(StepUntil([&] { return Counter(ResourcesHUD::HARD_COINS) == "400"; }, 3))
      << Counter(ResourcesHUD::HARD_COINS);
  EXPECT_TRUE(StepUntil([&] { return Counter(ResourcesHUD::SOFT_COINS) == "777"; }, 3))
      << Counter(ResourcesHUD::SOFT_COINS);
  // Bob searches as an outsider, which shows that the name, the signature and the mode picked by
  // its button were all stored by the server and not just kept in the panel.
  const json::Value listed = Call(NewPlayer("Bob"), "searchTeam", {{"name", "stone"}});
  ASSERT_EQ(listed["teams"].size(), 1u);
  EXPECT_EQ(listed["teams"][0].value("joinMode", -1), static_cast<int>(TeamJoinMode::permission));
  EXPECT_EQ(listed["teams"][0].value("signature", ""), "We dig deep");
  EXPECT_EQ(listed["teams"][0].value("id", ""), id);
  EXPECT_TRUE(Drawn("Stone Owls"));
  EXPECT_TRUE(Drawn("Your role: Leader"));
  Shot("alliance-team-leader");
}

TEST_F(AllianceScreensTest, AFailedOperationShowsItsWordsAndChangesNothing) {
  Found(NewPlayer("Bob"), "Taken Name", TeamJoinMode::open);
  struct Case {
    std::string name;
    int gold;
    std::string words;
  };
  // Each case breaks one rule only: a name in use with gold to spare, a free name with one gold
  // less than the price of 500, and a name shorter than three letters.
  const Case cases[] = {
      {"Taken Name", 900, "That name is already taken."},
      {"Fresh Name", 499, "Not enough gold."},
      {"x", 900, "A name has 3 to 20 letters or digits, single spaces between words."},
  };
  OpenPanel();
  TapText("CREATE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWallet(PlayerProfile::id, c.gold, 0);
    Type("NameInput", c.name);
    auto* toast = client_->engine().FindObjectOfType<QuickNotificationPopup>();
    // Closes the toast of the case before, or the wait below would end at once on the old words.
    toast->Close();
    TapText("CREATE");
    ASSERT_TRUE(StepUntil([&] { return !ToastWords().empty(); }));
    EXPECT_EQ(ToastWords(), c.words);
    // The loop relies on this: the next case types into the same form without opening it again.
    EXPECT_EQ(Panel().view(), AlliancePanel::View::Create);
    EXPECT_TRUE(TeamManager::teamInfo.id.empty());
    EXPECT_EQ(backend_->GetPlayerState(PlayerProfile::id, platform::kStateVirtualCurrency)->value("HC", -1), c.gold);
  }
  // A text the panel has no words for is shown as it came.
  EXPECT_EQ(AlliancePanel::ErrorWords("gateway_down_42"), "gateway_down_42");
}

// What the player's role lets them do to a plain member and to a join request, as the
// server allows it.
TEST_F(AllianceScreensTest, TheButtonsOnOtherMembersFollowThePlayersRole) {
  struct Case {
    TeamRole role;
    bool kick, role_, accept;
  };
  // Rights shrink step by step: only a leader changes roles, a co-leader still removes members, a
  // recluiter only answers requests, and a plain member does none of these. `accept` stands for
  // the accept and the reject button together.
  const Case cases[] = {
      {TeamRole::leader, true, true, true},
      {TeamRole::coleader, true, false, true},
      {TeamRole::recluiter, false, false, true},
      {TeamRole::member, false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(AlliancePanel::RoleWords(c.role));
    // Alliances and players of earlier cases stay on the server, so the number keeps names apart:
    // "Crew 1", "Crew 2" and so on.
    const std::string suffix = std::to_string(++n);
    Player& founder = NewPlayer("Lead" + suffix);
    const std::string team = Found(founder, "Crew " + suffix, TeamJoinMode::open);
    Join(NewPlayer("Plain" + suffix), team);
    Await(TeamManager::JoinTeam(team));
    EXPECT_EQ(Call(founder, "changeTeamMemberRole", {{"userId", PlayerProfile::id}, {"role", static_cast<int>(c.role)}})
                  .value("error", "?"),
              "");
    // Clears a toast still up from the steps before, so the words read below belong to the change
    // of role.
    if (ToastWords().size()) client_->engine().FindObjectOfType<QuickNotificationPopup>()->Close();
    // The founder changed the role by a direct server call, so the client learns of it from this
    // fetch. A player who joined as a plain member and is given that same role sees no change,
    // hence no toast is expected in that case.
    Await(TeamManager::GetMyTeamInfo(false, true));
    ASSERT_EQ(TeamManager::teamInfo.role, static_cast<int>(c.role));
    if (c.role != TeamRole::member) {
      EXPECT_EQ(ToastWords(), "Your role in the alliance is now " + AlliancePanel::RoleWords(c.role) + ".");
    }
    AskToJoin(NewPlayer("Asker" + suffix), team);

    OpenPanel();
    ASSERT_TRUE(StepUntil([&] { return Row("MemberList", "Name", "Plain" + suffix) != nullptr; })) << Shown();
    ASSERT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Asker" + suffix + " asks to join") != nullptr; }))
        << Shown();
    // The references stay good through the checks below because none of those runs a frame.
    engine::GameObject& plain = *Row("MemberList", "Name", "Plain" + suffix);
    EXPECT_EQ(ButtonIn(plain, "KickButton") != nullptr, c.kick);
    EXPECT_EQ(ButtonIn(plain, "RoleButton") != nullptr, c.role_);
    engine::GameObject& ask = *Row("ChatList", "Text", "Asker" + suffix + " asks to join");
    EXPECT_EQ(ButtonIn(ask, "AcceptButton") != nullptr, c.accept);
    EXPECT_EQ(ButtonIn(ask, "RejectButton") != nullptr, c.accept);
    // Nobody acts on their own row, nor on a member ranked as high.
    engine::GameObject* own = Row("MemberList", "Name", PlayerProfile::name.empty() ? "(no name)" : PlayerProfile::name);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ButtonIn(*own, "KickButton"), nullptr);
    EXPECT_EQ(ButtonIn(*own, "RoleButton"), nullptr);
    if (c.role != TeamRole::leader) {
      engine::GameObject* lead = Row("MemberList", "Name", "Lead" + suffix);
      ASSERT_NE(lead, nullptr);
      EXPECT_EQ(ButtonIn(*lead, "KickButton"), nullptr);
    }
    if (c.role == TeamRole::leader) Shot("alliance-team-requests");
    TapText("CLOSE");
    EXPECT_FALSE(Panel().IsOpen());
    // The next case joins another alliance, so the player has to be out of this one first.
    Await(TeamManager::LeaveTeam());
  }
}

TEST_F(AllianceScreensTest, TheLeaderAdmitsRemovesAndPromotesAndTalksFromThePanel) {
  SetWallet(PlayerProfile::id, 900, 0);
  TeamInfo founding;
  founding.name = "Deep Moles";
  founding.joinMode = static_cast<int32_t>(TeamJoinMode::permission);
  Await(TeamManager::CreateOrUpdateTeam(founding, true));
  const std::string team = TeamManager::teamInfo.id;
  ASSERT_FALSE(team.empty());
  Player& bob = NewPlayer("Bob");
  // Bob asks on the server only, with no message in the channel, so no row appears for him; he is
  // admitted further down by a direct call.
  EXPECT_EQ(Call(bob, "canSendJoinRequest", {{"teamId", team}}).value("error", "?"), "");
  Player& dan = NewPlayer("Dan");
  OpenPanel();
  ASSERT_TRUE(StepUntil([&] { return Rows("MemberList").size() == 1; }));

  // Admitting: the request goes from the channel, the member comes in.
  AskToJoin(dan, team);
  ASSERT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Dan asks to join") != nullptr; })) << Shown();
  TapButton(*ButtonIn(*Row("ChatList", "Text", "Dan asks to join"), "AcceptButton"));
  ASSERT_TRUE(StepUntil([&] { return Row("MemberList", "Name", "Dan") != nullptr; })) << Shown() << ToastWords();
  EXPECT_EQ(RoleOnServer(team, dan.id), static_cast<int>(TeamRole::member));
  // An answered request leaves the list, and a line telling of the new member appears in the
  // channel instead.
  EXPECT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Dan asks to join") == nullptr; }));
  EXPECT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Dan joined") != nullptr; })) << Shown();

  // Refusing: the request goes, nobody comes in.
  Player& eli = NewPlayer("Eli");
  AskToJoin(eli, team);
  ASSERT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Eli asks to join") != nullptr; })) << Shown();
  TapButton(*ButtonIn(*Row("ChatList", "Text", "Eli asks to join"), "RejectButton"));
  EXPECT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Eli asks to join") == nullptr; }));
  EXPECT_EQ(RoleOnServer(team, eli.id), -1);
  // The player and Dan; Eli was refused.
  EXPECT_EQ(Rows("MemberList").size(), 2u);

  // Another member's line, muted away; the player's own line reaches the others.
  Await(TeamManager::AcceptJoinRequest(bob.id, bob.name, ""));
  ChatMessage hello;
  hello.msg = "hello <b>there</b>";
  hello.nm = bob.name;
  hello.id = bob.id;
  SayIn(bob, team, hello);
  ASSERT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Bob: hello <b>there</b>") != nullptr; })) << Shown();
  EXPECT_TRUE(Drawn("Bob: hello <b>there</b>")) << "a player's words are drawn as typed";
  Type("ChatInput", "hi all");
  TapText("SEND");
  const std::string mine = (PlayerProfile::name.empty() ? "(no name)" : PlayerProfile::name) + ": hi all";
  ASSERT_TRUE(StepUntil([&] { return Row("ChatList", "Text", mine) != nullptr; })) << Shown();
  EXPECT_EQ(ButtonIn(*Row("ChatList", "Text", mine), "MuteButton"), nullptr);
  // Bob's session from the line above. The reference survives the later SayIn because peers_ holds
  // pointers, and only the pointers move when it grows.
  Peer& bobs = *peers_.back();
  EXPECT_TRUE(StepUntil([&] {
    for (const std::string& text : bobs.heard) {
      if (text.find("\"hi all\"") != std::string::npos) return true;
    }
    return false;
  }));
  ChatMessage longLine;
  // Sixty letters without a space cannot be broken between words, and the ordinary words after
  // them must wrap. The screenshot's check then shows whether the row makes room for all of it.
  longLine.msg = std::string(60, 'w') + " and then some more words to read through until the line runs out of room";
  longLine.nm = bob.name;
  longLine.id = bob.id;
  SayIn(bob, team, longLine);
  // Five rows: Dan and Bob joining, Bob's two lines and the player's own.
  ASSERT_TRUE(StepUntil([&] { return Rows("ChatList").size() == 5; })) << Shown();
  Shot("alliance-team-chat");
  TapButton(*ButtonIn(*Row("ChatList", "Text", "Bob: hello <b>there</b>"), "MuteButton"));
  // Checked straight after the tap without waiting: muting has to take the line away within the
  // tap's own frames.
  EXPECT_EQ(Row("ChatList", "Text", "Bob: hello <b>there</b>"), nullptr);
  EXPECT_NE(Row("ChatList", "Text", mine), nullptr);

  // A new role from the chooser.
  ASSERT_TRUE(StepUntil([&] { return Row("MemberList", "Name", "Bob") != nullptr; }));
  TapButton(*ButtonIn(*Row("MemberList", "Name", "Bob"), "RoleButton"));
  EXPECT_TRUE(Drawn("New role for Bob")) << Shown();
  Shot("alliance-role-chooser");
  // TapText compares letter case too, so this finds the chooser's button and not a "Co-leader" in
  // the member list.
  TapText("CO-LEADER");
  EXPECT_TRUE(StepUntil([&] { return RoleOnServer(team, bob.id) == static_cast<int>(TeamRole::coleader); }));
  EXPECT_TRUE(StepUntil([&] {
    engine::GameObject* row = Row("MemberList", "Name", "Bob");
    return row && Words(*row, "Role") == "Co-leader";
  }));

  // Removing.
  TapButton(*ButtonIn(*Row("MemberList", "Name", "Dan"), "KickButton"));
  EXPECT_TRUE(StepUntil([&] { return RoleOnServer(team, dan.id) == -1; }));
  EXPECT_TRUE(StepUntil([&] { return Row("MemberList", "Name", "Dan") == nullptr; }));
  const std::string me = PlayerProfile::name.empty() ? "(no name)" : PlayerProfile::name;
  EXPECT_TRUE(StepUntil([&] { return Row("ChatList", "Text", "Dan was removed by " + me) != nullptr; }))
      << Shown();

  // Leaving turns the panel back to the search.
  TapText("LEAVE");
  // Bob is still in the alliance, so it lives on after the player has left and can be asked about
  // below.
  EXPECT_TRUE(StepUntil([&] { return Panel().view() == AlliancePanel::View::Search; }));
  EXPECT_EQ(RoleOnServer(team, PlayerProfile::id), -1);
}

TEST_F(AllianceScreensTest, ChangesMadeByOthersAreToldWhetherThePanelIsOpenOrNot) {
  Player& bob = NewPlayer("Bob");
  const std::string wolves = Found(bob, "Open Wolves", TeamJoinMode::open);
  Player& cid = NewPlayer("Cid");
  const std::string foxes = Found(cid, "Ask Foxes", TeamJoinMode::permission);
  ASSERT_FALSE(Panel().IsOpen());

  Await(TeamManager::JoinTeam(wolves));
  EXPECT_EQ(Call(bob, "kickTeamMember", {{"userId", PlayerProfile::id}}).value("error", "?"), "");
  // The removal happened on the server alone; this fetch is when the client compares and tells the
  // player, here with the panel closed.
  Await(TeamManager::GetMyTeamInfo(false, true));
  EXPECT_EQ(ToastWords(), "You were removed from your alliance.");

  Await(TeamManager::SendJoinRequest(foxes));
  EXPECT_EQ(Call(cid, "acceptJoinRequest", {{"userId", PlayerProfile::id}}).value("error", "?"), "");
  Await(TeamManager::GetMyTeamInfo(false, true));
  EXPECT_EQ(ToastWords(), "You were accepted into Ask Foxes.");
  EXPECT_FALSE(Panel().IsOpen());
  Shot("alliance-hud-toast");

  // Removed while looking at the alliance: the panel turns to the search.
  OpenPanel();
  ASSERT_EQ(Panel().view(), AlliancePanel::View::Team);
  ASSERT_TRUE(StepUntil([&] { return Rows("MemberList").size() == 2; }));
  // The toast about being accepted may still be up. Closing it makes sure that the words read next
  // come from the second removal.
  client_->engine().FindObjectOfType<QuickNotificationPopup>()->Close();
  EXPECT_EQ(Call(cid, "kickTeamMember", {{"userId", PlayerProfile::id}}).value("error", "?"), "");
  Await(TeamManager::GetMyTeamInfo(false, true));
  EXPECT_EQ(ToastWords(), "You were removed from your alliance.");
  EXPECT_EQ(Panel().view(), AlliancePanel::View::Search);
  // Being turned to the search is not enough: the view must also have loaded its list without the
  // player pressing SEARCH.
  EXPECT_TRUE(StepUntil([&] { return Row("ResultList", "Name", "Open Wolves") != nullptr; }));
}

}  // namespace
}  // namespace burrow

#endif  // BURROW_HAS_WINDOW
