/*
 * Runs the alliance operations on a manual clock and checks the calls they send, the chat traffic
 * they cause and the membership they leave behind. TeamTest puts a scripted cloud client and a
 * recording chat switch in place of the process-wide clients, so its cases choose each server
 * reply; TeamServerTest passes unscripted calls on to the in-process server. Time moves only when
 * a test steps the engine, so a task that is complete without a step never waited. Manager,
 * preferences and clients are shared statics, so the fixture resets or restores them around each
 * test, and table tests clean up again between cases.
 */
#include "social/TeamManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/BackendClient.h"
#include "platform/ChatClient.h"
#include "platform/ChatTestSwitch.h"
#include "platform/CloudOnlyBackendClient.h"
#include "server/LocalBackend.h"
#include "server/LocalChatClient.h"
#include "server/ServerTestSupport.h"
#include "social/ChatMessages.h"
#include "social/SocialTestSupport.h"

namespace burrow {
namespace {

using engine::json::Value;
using Status = TeamManager::MyTeamStatus;

constexpr double kFrame = 0.1;
// The fixture writes this id into the backend's data folder and also hands it to the chat clients,
// so both sides name the same chat application. TeamServerTest replaces it with the id from the
// real game data.
constexpr const char* kAppId = "5b0e1c9e-3f0a-4a57-9d0e-2c4f1e7a9b31";
constexpr const char* kTeam = "team_7";
constexpr const char* kOtherTeam = "team_9";

// Cloud functions answered from a script, at once; every call is kept with its keys and the
// time it was made.
class ScriptedCloud : public platform::CloudOnlyBackendClient {
 public:
  // One recorded request. The parameters are a parsed copy, so they stay readable after the
  // request object is gone.
  struct Call {
    std::string function;
    Value params;
    double at = 0;  // monotonic seconds
  };
  // The result may be empty only when fail is set: ExecuteCloudScript checks fail first and then
  // dereferences result without another test.
  struct Reply {
    std::optional<Value> result;
    bool fail = false;
  };

  // The clock is the one the engine runs on, so the recorded call times can be compared directly
  // with the seconds a test has stepped.
  explicit ScriptedCloud(std::shared_ptr<engine::ManualClock> clock) : clock_(std::move(clock)) {}

  std::vector<Call> calls;
  // Answers the functions without a scripted reply, when set.
  std::shared_ptr<platform::LocalBackend> server;
  // By function, used in order; the last one stays. Without one: an empty object.
  std::map<std::string, std::deque<Reply>> replies;

  // Appends to the queue and does not replace what is there. With A and B queued, the calls get A,
  // B, B and so on, so a test that wants a new reply at once has to clear the old ones first.
  void Answer(const std::string& function, const std::string& json) {
    replies[function].push_back(Reply{Value::parse(json), false});
  }
  // A lone failure stays in the queue like any last reply, so one Fail makes every later call to
  // that function fail too.
  void Fail(const std::string& function) { replies[function].push_back(Reply{std::nullopt, true}); }

  std::vector<Call> CallsTo(const std::string& function) const {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.function == function; });
    return out;
  }

  // Calls back before it returns, either onResult or onError and never both. That is why many
  // tests can read a finished task without running a frame. A scripted reply wins over the server,
  // and the empty object is used only when neither is there.
  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest& req,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult> onResult,
                          platform::ErrorCallback onError) override {
    // Recorded before the reply is chosen, so failed requests count as calls too; the retry tests
    // rely on that.
    calls.push_back(Call{req.functionName, Value::parse(req.functionParameter.dump()), clock_->MonotonicSeconds()});
    Reply reply{Value::object(), false};
    if (auto it = replies.find(req.functionName); it != replies.end() && !it->second.empty()) {
      reply = it->second.front();
      // The reply was copied one line earlier, so removing the front is harmless here. The last
      // entry is kept to answer all further calls.
      if (it->second.size() > 1) it->second.pop_front();
    } else if (server) {
      // The server learns who is calling from the session ticket inside the function's own
      // parameters, so the ticket is taken out and passed separately as well.
      Value params = calls.back().params;
      const std::string ticket = params.value("sessionTicket", "");
      const auto answer = server->Handle(
          "ExecuteCloudScript", {{"functionName", req.functionName}, {"functionParameter", params}}, ticket);
      if (answer.error) {
        onError(*answer.error);
        return;
      }
      // A request can reach the server and still have its script fail. Such an error sits inside a
      // successful answer, and it is turned into onError here so that callers see both kinds of
      // failure the same way.
      const auto error = answer.result.find("error");
      if (error != answer.result.end() && !error->is_null()) {
        onError(platform::MakeBackendError(platform::BackendErrorCode::Unknown, error->dump()));
        return;
      }
      // A script that returns nothing gives a null value, which still fills the optional, so the
      // dereference below holds.
      reply.result = answer.result.value("functionResult", Value());
    }
    if (reply.fail) {
      onError(platform::MakeBackendError(platform::BackendErrorCode::Unknown, "the server is down"));
      return;
    }
    platform::ExecuteCloudScriptResult r;
    r.functionName = req.functionName;
    r.functionResult = *reply.result;
    onResult(r);
  }

 private:
  std::shared_ptr<engine::ManualClock> clock_;
};

// Builds the reply as raw text with the role as a number. The id and name are pasted in unescaped,
// so callers must pass strings without quotes or backslashes. Unlike Membership, it also sends
// lastLeave and prev.
std::string Info(const std::string& id, TeamRole role, const std::string& name = "Alpha") {
  return R"({"teamInfo":{"id":")" + id + R"(","lastLeave":5,"prev":"p","name":")" + name + R"(","role":)" +
         std::to_string(static_cast<int>(role)) + "}}";
}

// An empty id means no alliance, and the name is then left empty as well. The role is set in
// either case, which lets tests build a role without an alliance.
PlayerTeamInfo Membership(const std::string& id, TeamRole role) {
  PlayerTeamInfo p;
  p.id = id;
  p.role = static_cast<int32_t>(role);
  if (!id.empty()) p.name = "Alpha";
  return p;
}

// The player signed in to the in-process chat service through the test switch; the cloud
// functions come from the script.
class TeamTest : public ::testing::Test {
 public:
  // The game data of `dataFolder` (with its chat application id), else none.
  explicit TeamTest(std::string dataFolder = {}, std::string appId = kAppId) {
    if (dataFolder.empty()) {
      // The temporary stream is flushed and closed at the end of this statement, so the file is
      // complete before the backend is built on the folder below.
      std::ofstream(folder_.path() / "server" / "backend.json") << R"({"chatAppId":")" << appId << R"("})";
      dataFolder = folder_.path().string();
    }
    platform::LocalBackendOptions o;
    o.dataFolder = dataFolder;
    // The server's time comes from the same manual clock, so server timestamps and engine frames
    // advance together. The lambda holds its own reference to the clock.
    o.nowMs = [clock = clock_] { return clock->UtcMilliseconds(); };
    backend_ = std::make_shared<platform::LocalBackend>(o);
    // Signing in fills myId and otherId as a side effect, so both calls must come before the
    // player's profile is set from myId below.
    me = SignIn("device-me");
    other = SignIn("device-other");
    // Each of the three setters returns what was installed before; the destructor puts those
    // values back, so later tests in the process find the clients as they were.
    previousAppId_ = platform::ChatClients::SetAppId(appId);
    previousFactory_ = platform::ChatClients::SetFactory(net->Wrap(platform::LocalChatClientFactory(backend_)));
    previousClient_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = me;
    PlayerProfile::id = myId;
    PlayerProfile::name = "Me";
    // Reset drops every listener, so the status listener has to be added after it. A test that
    // calls Reset itself loses this listener and must add it again if it reads statuses.
    TeamManager::Reset();
    TeamManager::OnMyTeamStatusChanged.Add(this, [this](Status s) { statuses.push_back(s); });
    chat = ChatManager::Instance();
  }
  ~TeamTest() override {
    // The manager's handlers come off first and the engine goes next, while the test's own clients
    // are still installed. Only then are the previous clients put back.
    TeamManager::Reset();
    engine_.reset();
    platform::BackendClient::Set(std::move(previousClient_));
    platform::ChatClients::SetFactory(std::move(previousFactory_));
    platform::ChatClients::SetAppId(std::move(previousAppId_));
    MyProfile::sessionTicket.clear();
    PlayerProfile::id.clear();
    PlayerProfile::name.clear();
  }

  // Creates the account on a device's first login and returns the session ticket. Any device other
  // than device-me writes otherId, so signing in a third device here would make the tests lose
  // track of the second player.
  std::string SignIn(const std::string& device) {
    const auto reply =
        backend_->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", device}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    (device == "device-me" ? myId : otherId) = reply.result.value("playFabId", "");
    return reply.result.value("sessionTicket", "");
  }
  void Run(double seconds) {
    // The added half rounds to the nearest frame. In floating point 0.3 / 0.1 comes out just under
    // 3, and plain truncation would run two frames instead of three.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // Connected; in the alliance channel when the stored and the server's membership name it.
  void Start(const PlayerTeamInfo& membership) {
    // Stored and live membership are made equal before Init, so starting up sees no change. The
    // ASSERT lines leave only this helper when they fail; the calling test still runs on.
    chat->Connect(myId, {});
    Run(0.3);
    ASSERT_TRUE(chat->Connected());
    Store(membership);
    TeamManager::teamInfo = membership;
    TeamManager::Init();
    Run(0.5);
    if (!membership.id.empty()) {
      ASSERT_TRUE(chat->CanChatInChannel(membership.id));
    }
    // From here on a test sees only its own effects: the calls made while starting are dropped,
    // and the two marks skip the chat traffic sent so far.
    cloud->calls.clear();
    published_ = net->published().size();
    privates_ = net->privates().size();
  }
  static void Store(const PlayerTeamInfo& p) {
    // Uses the same preference key as the manager, so the value stands for the membership handled
    // in an earlier run.
    engine::PlayerPrefs::SetString("teamInfo", engine::json::ToValue(p).dump());
  }
  std::vector<std::string> Channels() const {
    std::vector<std::string> out;
    for (const auto& s : chat->channelSettings) out.push_back(s->id);
    return out;
  }
  // What was published since Start, one line each: channel, record, forward flag.
  std::vector<std::string> Published() const {
    // Reads from the published_ mark onward without moving it. A test with several steps sets the
    // mark to the current size before each step; otherwise it would see the earlier lines again.
    std::vector<std::string> out;
    for (size_t i = published_; i < net->published().size(); ++i) {
      const auto& p = net->published()[i];
      out.push_back(p.channel + " " + Describe(p.text) + (p.forwardWebhook ? " fwd" : ""));
    }
    return out;
  }
  std::vector<std::string> Privates() const {
    std::vector<std::string> out;
    for (size_t i = privates_; i < net->privates().size(); ++i) {
      const auto& p = net->privates()[i];
      out.push_back(Name(p.target) + " " + Describe(p.text));
    }
    return out;
  }
  // The backend hands out the player ids at run time, so they are replaced by fixed words that the
  // expected tables can spell out.
  std::string Name(const std::string& id) const { return id == myId ? "ME" : id == otherId ? "OTHER" : id; }
  // Turns a wire record into one short line. A kick of the second player, with j false and kn set,
  // reads \"left OTHER/Other by Me\"; without kn the \"by\" part is missing, as for a player who
  // leaves. Text that does not parse gives a question mark.
  std::string Describe(const std::string& text) const {
    const std::unique_ptr<ChatMessageBase> m = ChatMessageBase::Deserialize(text);
    if (!m) return "?";
    if (const auto* u = m->As<TeamMemberUpdate>()) {
      return std::string(u->j ? "joined " : "left ") + Name(u->id) + "/" + u->nm + (u->kn ? " by " + *u->kn : "");
    }
    if (const auto* r = m->As<JoinRequestMessage>()) return "request " + Name(r->id) + "/" + r->nm;
    if (const auto* d = m->As<DeleteRequestMessage>()) {
      return "delete " + d->guid + " kind " + std::to_string(static_cast<int>(d->ttd));
    }
    if (const auto* rpc = m->As<RPCMessage>()) return "rpc " + std::to_string(static_cast<int>(rpc->rpcType));
    return "other";
  }
  // Sums up a task as text: \"pending\" when unfinished, empty on success, \"team:\" plus the
  // message for a TeamError and \"other:\" for any other exception. The prefix lets tests check
  // the exception's type along with its text.
  template <class T>
  static std::string FailureOf(const engine::Task<T>& task) {
    if (!task.IsCompleted()) return "pending";
    if (!task.IsFaulted()) return "";
    try {
      // GetResult rethrows the stored exception. TeamError has to be caught first, because it is
      // itself a std::exception and the second handler would take it.
      task.GetResult();
    } catch (const TeamError& e) {
      return std::string("team:") + e.what();
    } catch (const std::exception& e) {
      return std::string("other:") + e.what();
    }
    return "?";
  }

  // Declaration order matters in this block: the cloud client and the engine are built from
  // clock_, so clock_ must stay above both.
  social_test::TempFolder folder_{"burrow-team-manager"};
  engine::LogCapture log;
  engine::ScopedPreferenceStore prefs;
  engine::ScopedApplicationHost host_{std::make_shared<engine::BasicApplicationHost>()};
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalBackend> backend_;
  // Wraps the real in-process chat clients, so messages are delivered and also kept in published()
  // and privates() for the tests to read.
  std::shared_ptr<platform::ChatTestSwitch> net = platform::ChatTestSwitch::Create();
  std::shared_ptr<ScriptedCloud> cloud = std::make_shared<ScriptedCloud>(clock_);
  std::string previousAppId_;
  platform::ChatClientFactory previousFactory_;
  std::shared_ptr<platform::IBackendClient> previousClient_;
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(clock_);
  std::string myId;
  std::string otherId;
  // These two hold session tickets, while myId and otherId above hold player ids. Server calls
  // take the ticket; messages and operations on members take the id.
  std::string me;
  std::string other;
  ChatManager* chat = nullptr;
  std::vector<Status> statuses;
  // Index of the first message that Published() reports; privates_ does the same for Privates().
  size_t published_ = 0;
  size_t privates_ = 0;
};

// ---------------------------------------------------------------- the role table

TEST(TeamConstTest, RolesGrantWhatTheServerAllows) {
  using P = TeamConst::TeamRolePermissions;
  struct Case {
    TeamRole role;
    P expected;
  };
  // Leader and co-leader differ only in the last flag, and the recruiter role keeps only the
  // first.
  const std::vector<Case> cases = {
      {TeamRole::leader, {true, true, true, true}},
      {TeamRole::coleader, {true, true, true, false}},
      {TeamRole::recluiter, {true, false, false, false}},
      {TeamRole::member, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    EXPECT_EQ(TeamConst::TEAM_ROLES_PERMISSIONS().at(c.role), c.expected);
    // The same answer must come out when the role is read from a membership, where it is stored as
    // a plain number.
    EXPECT_EQ(Permissions(Membership(kTeam, c.role)), c.expected);
  }
  EXPECT_EQ(TeamConst::JOIN_MODE_DESCRIPTION().at(TeamJoinMode::open), "Anybody can join");
  EXPECT_EQ(TeamConst::JOIN_MODE_DESCRIPTION().at(TeamJoinMode::closed), "Closed");
  EXPECT_EQ(TeamConst::JOIN_MODE_DESCRIPTION().at(TeamJoinMode::permission), "Need permission");
  EXPECT_TRUE(IsLeader(Membership(kTeam, TeamRole::leader)));
  // The role alone does not make a leader: without an alliance id the answer is no, even though
  // the role field says leader.
  EXPECT_FALSE(IsLeader(Membership("", TeamRole::leader)));
  EXPECT_FALSE(IsLeader(Membership(kTeam, TeamRole::coleader)));
}

// ---------------------------------------------------------------- membership changes

TEST_F(TeamTest, MembershipChangesReportStatusAndSwitchTheChannel) {
  struct Case {
    const char* name;
    PlayerTeamInfo stored;  // the last handled membership
    std::string answer;     // the server's
    bool remote;            // false: the player's own reload
    std::vector<Status> expected;
    std::vector<std::string> channels;
  };
  // A status is reported only for remote changes, and only for entering, leaving or a new role in
  // the same alliance. Moving from team_7 straight to team_9 reports nothing yet still switches
  // the channel. The player's own changes are silent, but the channel follows them as well.
  const std::vector<Case> cases = {
      {"removed while away", Membership(kTeam, TeamRole::member), Info("", TeamRole::member), true, {Status::kicked}, {}},
      {"admitted while away", Membership("", TeamRole::member), Info(kTeam, TeamRole::member), true, {Status::accepted},
       {kTeam}},
      {"promoted while away", Membership(kTeam, TeamRole::member), Info(kTeam, TeamRole::coleader), true,
       {Status::roleChanged}, {kTeam}},
      {"nothing changed", Membership(kTeam, TeamRole::member), Info(kTeam, TeamRole::member), true, {}, {kTeam}},
      {"moved straight to another", Membership(kTeam, TeamRole::member), Info(kOtherTeam, TeamRole::member), true, {},
       {kOtherTeam}},
      {"own leave", Membership(kTeam, TeamRole::member), Info("", TeamRole::member), false, {}, {}},
      {"own join", Membership("", TeamRole::member), Info(kTeam, TeamRole::member), false, {}, {kTeam}},
      {"own role change", Membership(kTeam, TeamRole::leader), Info(kTeam, TeamRole::coleader), false, {}, {kTeam}},
  };
  chat->Connect(myId, {});
  Run(0.3);
  ASSERT_TRUE(chat->Connected());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The process-wide state of the previous case is cleared, and its channels are left below. The
    // chat connection itself is shared by all cases.
    TeamManager::Reset();
    TeamManager::OnMyTeamStatusChanged.Add(this, [this](Status s) { statuses.push_back(s); });
    chat->UnsubscribeToChannels({TeamManager::AllianceChannel(kTeam), TeamManager::AllianceChannel(kOtherTeam)});
    Run(0.3);
    cloud->replies.clear();
    Store(c.stored);
    // Remote cases skip this block and go without an explicit Init: the reload with fromLogin set
    // is enough to get changes reported and stored. With fromLogin false that does not happen, so
    // Init has to come first here.
    if (!c.remote) {
      // Started with what was stored: nothing to report; then the player's own reload.
      TeamManager::teamInfo = c.stored;
      TeamManager::Init();
      Run(0.3);
    }
    cloud->Answer("getMyTeamInfo", c.answer);
    // Cleared after Init, so that only what the reload below reports is compared.
    statuses.clear();
    const auto task = TeamManager::GetMyTeamInfo(/*fromLogin=*/c.remote, /*remote=*/c.remote);
    Run(0.5);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(statuses, c.expected);
    EXPECT_EQ(Channels(), c.channels);
    const PlayerTeamInfo answered = engine::json::Parse<GetMyTeamInfoResponse>(c.answer).teamInfo;
    // After a handled change the live, the previous and the stored membership must all be equal.
    // If one lagged behind, the next comparison would report the same change a second time.
    EXPECT_EQ(TeamManager::teamInfo, answered);
    EXPECT_EQ(TeamManager::prevInfo, answered);
    EXPECT_EQ(engine::json::Parse<PlayerTeamInfo>(engine::PlayerPrefs::GetString("teamInfo")), answered);
    // Being listed in channelSettings is not enough; the subscription must also have gone through
    // at the chat service.
    for (const auto& id : c.channels) EXPECT_TRUE(chat->CanChatInChannel(id)) << id;
  }
}

TEST_F(TeamTest, TheMembershipWaitsForTheNextPreferenceSave) {
  const std::filesystem::path file = folder_.path() / "prefs.json";
  // Puts a file-backed store in place for this test, so that a value set in memory can be told
  // apart from one written to disk.
  engine::ScopedPreferenceStore stored(std::make_shared<engine::PreferenceStore>(file.string()));
  cloud->Answer("getMyTeamInfo", Info(kTeam, TeamRole::member));
  const auto task = TeamManager::GetMyTeamInfo(true, true);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_TRUE(stored.store().HasKey("teamInfo"));
  // The manager sets the value but does not save. The file appears only with the Save below, and a
  // second store opened on the same path then reads the membership back.
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(stored.store().Save());
  EXPECT_EQ(engine::json::Parse<PlayerTeamInfo>(engine::PreferenceStore(file.string()).GetString("teamInfo")).id,
            kTeam);
}

TEST_F(TeamTest, AnUnreadableStoredMembershipIsIgnored) {
  engine::PlayerPrefs::SetString("teamInfo", "{not json");
  cloud->Answer("getMyTeamInfo", Info(kTeam, TeamRole::member));
  const auto task = TeamManager::GetMyTeamInfo(true, true);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // Broken text counts as no stored membership, so the server's team_7 looks like an admission.
  // Had team_7 been stored, nothing would be reported.
  EXPECT_EQ(statuses, (std::vector<Status>{Status::accepted}));
}

TEST_F(TeamTest, UntilInitAChangeNeitherReportsNorStores) {
  cloud->Answer("getMyTeamInfo", Info(kTeam, TeamRole::member));
  const auto task = TeamManager::GetMyTeamInfo(false, true);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // The reload itself fills teamInfo. Reporting and storing are done by the handler on
  // TeamInfoUpdated, which is not registered yet, so the two checks below find nothing.
  EXPECT_EQ(TeamManager::teamInfo.id, kTeam);
  EXPECT_TRUE(statuses.empty());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("teamInfo"));
}

TEST_F(TeamTest, ASecondInitRegistersEachHandlerOnce) {
  Start(Membership("", TeamRole::member));
  TeamManager::Init();
  TeamManager::Init();
  // Start has already called Init once, so this is the state after three calls. A handler
  // registered each time would give 3 here and three reloads for one notification.
  EXPECT_EQ(TeamManager::TeamInfoUpdated.size(), 1u);
  EXPECT_EQ(chat->OnRPC.size(), 1u);
  // A notification reloads once.
  cloud->calls.clear();
  auto rpc = std::make_shared<RPCMessage>();
  rpc->rpcType = RPCMessage::RPCType::updateTeam;
  chat->OnRPC.Invoke(rpc);
  EXPECT_EQ(cloud->CallsTo("getMyTeamInfo").size(), 1u);
  // Other notifications are not for the alliance.
  rpc->rpcType = RPCMessage::RPCType::attacked;
  // The same message object is sent again with another type, and the count stays at one because
  // only updateTeam leads to a reload.
  chat->OnRPC.Invoke(rpc);
  EXPECT_EQ(cloud->CallsTo("getMyTeamInfo").size(), 1u);
  // Without a connection watchdog only that registration is left out.
  EXPECT_TRUE(log.Contains("TeamManager: no connection watchdog", engine::LogLevel::Warning));
  TeamManager::Reset();
  EXPECT_EQ(TeamManager::TeamInfoUpdated.size(), 0u);
  EXPECT_EQ(chat->OnRPC.size(), 0u);
  EXPECT_EQ(TeamManager::teamInfo, PlayerTeamInfo{});
}

TEST_F(TeamTest, AResumeReloadsTheMembershipThroughTheWatchdog) {
  // The watchdog must exist before Init, since Init registers with the instance it finds at that
  // moment.
  ConnectionStatus& watchdog = engine_->CreateObject("ConnectionStatus").AddComponent<ConnectionStatus>();
  ASSERT_EQ(ConnectionStatus::Instance(), &watchdog);
  // Other code may listen to this event too, so the test counts from the size it finds instead of
  // assuming an empty list.
  const size_t before = watchdog.OnUnpause.size();
  TeamManager::Init();
  TeamManager::Init();
  EXPECT_EQ(watchdog.OnUnpause.size(), before + 1);
  cloud->calls.clear();
  cloud->Answer("getMyTeamInfo", Info(kTeam, TeamRole::member));
  watchdog.OnUnpause.Invoke();
  EXPECT_EQ(cloud->CallsTo("getMyTeamInfo").size(), 1u);
  // A resume is the server's own change.
  EXPECT_EQ(statuses, (std::vector<Status>{Status::accepted}));
  TeamManager::Reset();
  EXPECT_EQ(watchdog.OnUnpause.size(), before);
}

// ---------------------------------------------------------------- reload with the server down

TEST_F(TeamTest, AReloadTriesTenTimesWithGrowingWaitsThenEndsQuietly) {
  cloud->Fail("getMyTeamInfo");
  const auto task = TeamManager::GetMyTeamInfo(false, true);
  // Steps ten times finer than kFrame, so each wait of a multiple of 100 ms can be checked to
  // within 10 ms.
  constexpr double kStep = 0.01;
  double completedAt = -1;
  // At most 7 s of stepped time, enough for the expected 5.5 s; if the task never ends, the loop
  // stops and completedAt stays negative.
  for (int i = 0; i < 700 && completedAt < 0; ++i) {
    engine_->Step(kStep);
    if (task.IsCompleted()) completedAt = clock_->MonotonicSeconds();
  }
  const auto calls = cloud->CallsTo("getMyTeamInfo");
  ASSERT_EQ(calls.size(), 10u);
  // Call k comes (1 + ... + k-1) x 100 ms after the first failure.
  double expected = 0;
  for (size_t k = 0; k < calls.size(); ++k) {
    SCOPED_TRACE(k + 1);
    // k counts from zero, so the expected times are 0, 0.1, 0.3, 0.6 and so on up to 4.5 s for the
    // tenth call.
    expected += static_cast<double>(k) * 0.1;
    const double after = calls[k].at - calls[0].at;
    EXPECT_GE(after, expected - 1e-6);
    EXPECT_LT(after, expected + kStep + 1e-6);
  }
  ASSERT_GE(completedAt, 0);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  const double waited = completedAt - calls[0].at;
  // The tenth failure is also followed by its wait of 1 s: 4.5 + 1.0 gives 5.5 s. The task then
  // ends without an exception although nothing was loaded.
  EXPECT_GE(waited, 5.5 - 1e-6);
  EXPECT_LT(waited, 5.5 + kStep + 1e-6);
  size_t logged = 0;
  for (const auto& e : log.entries()) logged += e.text.starts_with("TeamManager: loading the membership failed") ? 1 : 0;
  EXPECT_EQ(logged, 10u);
  // Runs well past the longest wait to show that no further attempt is scheduled.
  Run(5);
  EXPECT_EQ(cloud->CallsTo("getMyTeamInfo").size(), 10u);
}

TEST_F(TeamTest, AReloadSucceedsOnALaterAttempt) {
  cloud->Fail("getMyTeamInfo");
  cloud->Fail("getMyTeamInfo");
  cloud->Answer("getMyTeamInfo", Info(kTeam, TeamRole::member));
  const auto task = TeamManager::GetMyTeamInfo(false, false);
  // The two failures cost waits of 0.1 and 0.2 s, so the third call comes after about 0.3 s, well
  // inside this second.
  Run(1.0);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(cloud->CallsTo("getMyTeamInfo").size(), 3u);
  EXPECT_EQ(TeamManager::teamInfo.id, kTeam);
}

// ---------------------------------------------------------------- an alliance's pages

Value Page(const std::string& id, std::vector<std::pair<std::string, int>> members, int next) {
  // One page of the server's answer. The next argument is the position the following request must
  // send, and -1 marks the last page.
  Value list = Value::array();
  for (const auto& [name, xp] : members) list.push_back({{"id", "id-" + name}, {"name", name}, {"xp", xp}, {"role", 3}});
  return {{"error", ""},
          {"teamInfo", {{"id", id}, {"name", "Alpha"}, {"badge", 4}, {"members", list}}},
          {"memberPosition", next}};
}

TEST_F(TeamTest, AnAllianceIsPagedSortedByXpAndRanked) {
  struct Case {
    const char* name;
    std::vector<std::optional<Value>> pages;  // none: a failed request
    std::vector<std::string> order;           // names by rank; empty with `none`
    bool none;
    std::vector<int> positions;  // memberPosition sent with each request
  };
  // Two full pages with many equal xp: an unstable sort reorders them.
  std::vector<std::pair<std::string, int>> first, second;
  std::vector<std::string> byXp[3];
  // Forty members named m100 to m139, twenty to a page, with xp 2, 1 and 0 shared out by i % 3.
  // Each xp value therefore occurs on both pages.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "m" + std::to_string(100 + i);
    (i < 20 ? first : second).push_back({name, i % 3});
    byXp[i % 3].push_back(name);
  }
  // Highest xp first, and within equal xp the order in which the pages delivered the members:
  // m102, m105 and so on, then the xp 1 group from m101, then the xp 0 group from m100.
  std::vector<std::string> stable = byXp[2];
  stable.insert(stable.end(), byXp[1].begin(), byXp[1].end());
  stable.insert(stable.end(), byXp[0].begin(), byXp[0].end());
  // The failed page is asked for again at the same position, hence 0, 2, 2. In the five-page case
  // p6 is scripted but must not be fetched. When every request fails, five are made and the result
  // is none, not an empty alliance.
  const std::vector<Case> cases = {
      {"two pages of equal xp", {Page(kTeam, first, 20), Page(kTeam, second, -1)}, stable, false, {0, 20}},
      {"one page",
       {Page(kTeam, {{"a", 5}, {"b", 9}, {"c", 5}, {"d", 7}}, -1)},
       {"b", "d", "a", "c"},
       false,
       {0}},
      {"pages without end stop at five",
       {Page(kTeam, {{"p1", 1}}, 1), Page("x", {{"p2", 2}}, 2), Page("x", {{"p3", 3}}, 3), Page("x", {{"p4", 4}}, 4),
        Page("x", {{"p5", 5}}, 5), Page("x", {{"p6", 6}}, 6)},
       {"p5", "p4", "p3", "p2", "p1"},
       false,
       {0, 1, 2, 3, 4}},
      {"a failed page is asked again",
       {Page(kTeam, {{"a", 1}, {"b", 1}}, 2), std::nullopt, Page(kTeam, {{"c", 1}}, -1)},
       {"a", "b", "c"},
       false,
       {0, 2, 2}},
      {"every request failed", {std::nullopt}, {}, true, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    cloud->calls.clear();
    for (const auto& p : c.pages) {
      if (p) {
        cloud->replies["getTeamInfo"].push_back({*p, false});
      } else {
        // In the last case this is the only entry, so it stays and fails all five requests.
        cloud->Fail("getTeamInfo");
      }
    }
    const auto task = TeamManager::GetTeamData(kTeam, true);
    // Complete without a single frame, so a failed page is asked for again at once, unlike the
    // membership reload with its growing waits.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const std::optional<TeamInfo> team = task.GetResult();
    std::vector<int> positions;
    for (const auto& call : cloud->CallsTo("getTeamInfo")) {
      // The fallback is a value no case expects, so a request without the key fails the comparison
      // instead of passing as position 0 or -1.
      positions.push_back(call.params.value("memberPosition", -99));
      EXPECT_EQ(call.params.value("teamId", ""), kTeam);
      EXPECT_EQ(call.params.value("getMembers", false), true);
    }
    EXPECT_EQ(positions, c.positions);
    ASSERT_EQ(team.has_value(), !c.none);
    if (!team) continue;
    EXPECT_EQ(team->id, kTeam);  // the first page's record is kept
    EXPECT_EQ(team->badge, 4);
    std::vector<std::string> order;
    std::vector<int> ranks;
    for (const auto& m : team->members) {
      order.push_back(m.name);
      ranks.push_back(m.position);
    }
    EXPECT_EQ(order, c.order);
    std::vector<int> expectedRanks(order.size());
    // Ranks start at 1 and run on without gaps; members with equal xp still get different ranks.
    for (size_t i = 0; i < expectedRanks.size(); ++i) expectedRanks[i] = static_cast<int>(i + 1);
    EXPECT_EQ(ranks, expectedRanks);
  }
}

// ---------------------------------------------------------------- chat traffic of each operation

template <class T>
engine::Task<void> Done(engine::Task<T> task) {
  // Drops the result so that operations with different result types fit one function type. An
  // exception in the awaited task passes through to the returned one, so FailureOf still sees it.
  co_await task;
}

TEST_F(TeamTest, EachOperationAnnouncesWhatOthersMustSee) {
  using Op = std::function<engine::Task<void>(TeamTest&)>;
  struct Case {
    const char* name;
    bool inTeam;
    std::string function;
    std::string reply;
    Op op;
    std::vector<std::string> published;
    std::vector<std::string> privates;
    std::string teamAfter;
  };
  // Members in the channel are told by a published record, the player concerned by a private
  // message. Accepting first deletes the request and then announces the new member. The errors
  // no_pending_request and already_in_team do not fail the accept: the stale request is removed
  // and nobody is announced.
  const std::vector<Case> cases = {
      {"join", false, "joinTeam", Info(kTeam, TeamRole::member),
       [](TeamTest&) { return TeamManager::JoinTeam(kTeam); }, {"team_7 joined ME/Me fwd"}, {}, kTeam},
      {"leave", true, "leaveTeam", Info("", TeamRole::member), [](TeamTest&) { return TeamManager::LeaveTeam(); },
       {"team_7 left ME/Me fwd"}, {}, ""},
      {"kick", true, "kickTeamMember", R"({"error":"","members":[]})",
       [](TeamTest& t) { return Done(TeamManager::KickTeamMember(t.otherId, "Other")); },
       {"team_7 left OTHER/Other by Me fwd"}, {"OTHER rpc 1"}, kTeam},
      {"role change", true, "changeTeamMemberRole", R"({"error":"","members":[]})",
       [](TeamTest& t) { return Done(TeamManager::ChangeTeamMemberRole(t.otherId, TeamRole::coleader)); }, {},
       {"OTHER rpc 1"}, kTeam},
      {"update in the channel", true, "updateTeam", Info(kTeam, TeamRole::leader, "Beta"),
       [](TeamTest&) { return Done(TeamManager::CreateOrUpdateTeam(TeamInfo{}, false)); }, {"team_7 rpc 1"}, {},
       kTeam},
      {"create before joining the channel", false, "createTeam", Info(kOtherTeam, TeamRole::leader),
       [](TeamTest&) { return Done(TeamManager::CreateOrUpdateTeam(TeamInfo{}, true)); }, {}, {}, kOtherTeam},
      {"send a request", false, "canSendJoinRequest", R"({"success":true,"errorCode":"","error":""})",
       [](TeamTest&) { return TeamManager::SendJoinRequest(kTeam); }, {"team_7 request ME/Me fwd"}, {}, ""},
      {"reject", true, "", "",
       [](TeamTest&) {
         // Rejecting runs synchronously and returns no task, so a finished one is handed back to
         // fit the table.
         TeamManager::RejectJoinRequest("g-1");
         return engine::Task<void>::CompletedTask();
       },
       {"team_7 delete g-1 kind 1 fwd"}, {}, kTeam},
      {"accept", true, "acceptJoinRequest", R"({"error":"","members":[]})",
       [](TeamTest& t) { return TeamManager::AcceptJoinRequest(t.otherId, "Other", "g-1"); },
       {"team_7 delete g-1 kind 1 fwd", "team_7 joined OTHER/Other fwd"}, {"OTHER rpc 1"}, kTeam},
      {"accept a request that is gone", true, "acceptJoinRequest", R"({"error":"no_pending_request","members":[]})",
       [](TeamTest& t) { return TeamManager::AcceptJoinRequest(t.otherId, "Other", "g-1"); },
       {"team_7 delete g-1 kind 1 fwd"}, {}, kTeam},
      {"accept a player now elsewhere", true, "acceptJoinRequest", R"({"error":"already_in_team","members":[]})",
       [](TeamTest& t) { return TeamManager::AcceptJoinRequest(t.otherId, "Other", "g-1"); },
       {"team_7 delete g-1 kind 1 fwd"}, {}, kTeam},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeamManager::Reset();
    // Leaves both channels the previous case may have joined, since a case starting outside an
    // alliance must not be able to publish there. The frames let the change take effect before
    // Start.
    chat->UnsubscribeToChannels({TeamManager::AllianceChannel(kTeam), TeamManager::AllianceChannel(kOtherTeam)});
    Run(0.3);
    cloud->replies.clear();
    // Cases inside an alliance start as its leader, so the player's role never stands in the way
    // of an operation.
    Start(c.inTeam ? Membership(kTeam, TeamRole::leader) : Membership("", TeamRole::member));
    if (!c.function.empty()) cloud->Answer(c.function, c.reply);
    const auto task = c.op(*this);
    Run(1.0);
    EXPECT_EQ(FailureOf(task), "");
    // Compared as an ordered list, so an extra message or a swapped pair fails as well as a
    // missing one.
    EXPECT_EQ(Published(), c.published);
    EXPECT_EQ(Privates(), c.privates);
    EXPECT_EQ(TeamManager::teamInfo.id, c.teamAfter);
    if (!c.function.empty()) {
      EXPECT_EQ(cloud->CallsTo(c.function).size(), 1u);
    }
  }
}

TEST_F(TeamTest, OperationsSendTheirKeys) {
  Start(Membership(kTeam, TeamRole::leader));
  cloud->Answer("updateTeam", Info(kTeam, TeamRole::leader));
  TeamInfo data;
  data.name = "Beta";
  data.badge = 6;
  data.joinMode = static_cast<int32_t>(TeamJoinMode::permission);
  // Adds the wallet to the reply already in the queue. The operation must take the currencies from
  // it while reading the membership from the same answer.
  cloud->replies["updateTeam"].front().result->operator[]("virtualCurrency") = {
      {"success", true}, {"error", ""}, {"HC", 12}, {"SC", 34}};
  const auto update = TeamManager::CreateOrUpdateTeam(data, false);
  ASSERT_TRUE(update.IsCompletedSuccessfully());
  EXPECT_EQ(update.GetResult(), (TeamCurrencies{true, "", 12, 34}));
  const Value sent = cloud->CallsTo("updateTeam").at(0).params;
  EXPECT_EQ(sent.value("name", ""), "Beta");
  EXPECT_EQ(sent.value("badge", 0), 6);
  EXPECT_EQ(sent.value("joinMode", -1), 2);
  ASSERT_TRUE(sent.contains("signature"));
  EXPECT_EQ(sent["signature"], "");

  // The answer lists members with short keys, r being the role: the other player is now leader (0)
  // and this player co-leader (1).
  cloud->Answer("changeTeamMemberRole",
                R"({"error":"","members":[{"i":")" + otherId + R"(","n":"Other","r":0},{"i":")" + myId +
                    R"(","n":"Me","r":1}]})");
  int updates = 0;
  // Counts own changes as 1 and remote ones as 100, so a total of 1 proves a single update that
  // was not marked remote.
  TeamManager::TeamInfoUpdated.Add(this, [&updates](bool remote) { updates += remote ? 100 : 1; });
  const auto change = TeamManager::ChangeTeamMemberRole(otherId, TeamRole::leader);
  ASSERT_TRUE(change.IsCompletedSuccessfully());
  EXPECT_EQ(change.GetResult().size(), 2u);
  EXPECT_EQ(cloud->CallsTo("changeTeamMemberRole").at(0).params.value("role", -1), 0);
  EXPECT_EQ(cloud->CallsTo("changeTeamMemberRole").at(0).params.value("userId", ""), otherId);
  // Handing over the lead makes the player co-leader at once, as the player's own change.
  EXPECT_EQ(TeamManager::teamInfo.role, static_cast<int32_t>(TeamRole::coleader));
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(statuses.empty());
  // The same role again changes nothing here.
  const auto again = TeamManager::ChangeTeamMemberRole(otherId, TeamRole::leader);
  // The scripted answer is still queued and again names this player co-leader. That equals the
  // current role, so no update is raised.
  ASSERT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_EQ(updates, 1);
}

TEST_F(TeamTest, ServerErrorsFailWithTheirText) {
  struct Case {
    const char* name;
    std::string function;
    std::function<std::string(TeamTest&)> run;
    std::string reply;  // empty: the gateway fails
    std::string failure;
  };
  // An error text in the server's reply becomes a TeamError with that text, while a failed gateway
  // call keeps its own exception type and shows up as \"other:\". For accepting, team_full is a
  // real failure, unlike the two stale-request errors.
  const std::vector<Case> cases = {
      {"join refused", "joinTeam", [](TeamTest&) { return FailureOf(TeamManager::JoinTeam(kTeam)); },
       R"({"error":"team_full"})", "team:team_full"},
      {"kick refused", "kickTeamMember",
       [](TeamTest& t) { return FailureOf(TeamManager::KickTeamMember(t.otherId, "Other")); },
       R"({"error":"no_permission"})", "team:no_permission"},
      {"accept with another error", "acceptJoinRequest",
       [](TeamTest& t) { return FailureOf(TeamManager::AcceptJoinRequest(t.otherId, "Other", "g")); },
       R"({"error":"team_full"})", "team:team_full"},
      {"request refused", "canSendJoinRequest", [](TeamTest&) { return FailureOf(TeamManager::SendJoinRequest(kTeam)); },
       R"({"error":"team_closed"})", "team:team_closed"},
      {"the gateway fails a leave", "leaveTeam", [](TeamTest&) { return FailureOf(TeamManager::LeaveTeam()); }, "",
       "other:the server is down"},
  };
  // Started once for all cases: a refused operation must change nothing, so each case finds the
  // player still in team_7, and the last check in the loop confirms it.
  Start(Membership(kTeam, TeamRole::leader));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    published_ = net->published().size();
    privates_ = net->privates().size();
    if (c.reply.empty()) {
      cloud->Fail(c.function);
    } else {
      cloud->Answer(c.function, c.reply);
    }
    EXPECT_EQ(c.run(*this), c.failure);
    // Gives the chat time to deliver, so an announcement sent in spite of the error would be seen
    // by the checks below.
    Run(0.5);
    EXPECT_TRUE(Published().empty());
    EXPECT_TRUE(Privates().empty());
    EXPECT_EQ(TeamManager::teamInfo.id, kTeam);
  }
}

TEST_F(TeamTest, ChatBoundOperationsFailBeforeAnyServerCall) {
  struct Case {
    const char* name;
    bool connected;  // else also out of the channel
    std::function<std::string()> run;
  };
  // The case with the chat down has to stay first. The loop connects when a case needs it but
  // never disconnects, so a later entry with connected set to false would in fact run connected.
  const std::vector<Case> cases = {
      {"join while the chat is down", false, [] { return FailureOf(TeamManager::JoinTeam(kTeam)); }},
      {"leave out of the channel", true, [] { return FailureOf(TeamManager::LeaveTeam()); }},
      {"kick out of the channel", true, [] { return FailureOf(TeamManager::KickTeamMember("x", "X")); }},
      {"accept out of the channel", true, [] { return FailureOf(TeamManager::AcceptJoinRequest("x", "X", "g")); }},
      {"reject out of the channel", true,
       [] {
         try {
           TeamManager::RejectJoinRequest("g");
         } catch (const TeamError& e) {
           return std::string("team:") + e.what();
         }
         return std::string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.connected && !chat->Connected()) {
      chat->Connect(myId, {});
      Run(0.3);
    }
    // In an alliance on the server's word, but the channel is not joined.
    TeamManager::teamInfo = Membership(kTeam, TeamRole::leader);
    cloud->calls.clear();
    EXPECT_EQ(c.run(), "team:no_connection");
    // Failing before the request matters: the server's change could not be taken back if the
    // announcement to the others then proved impossible.
    EXPECT_TRUE(cloud->calls.empty());
  }
  // A request is checked by the server first, then needs the chat.
  chat->Disconnect();
  // The unscripted check gets an empty object, which counts as permission, so the request gets
  // past the server and then fails on the missing connection.
  Run(0.3);
  cloud->calls.clear();
  EXPECT_EQ(FailureOf(TeamManager::SendJoinRequest(kTeam)), "team:no_connection");
  EXPECT_EQ(cloud->CallsTo("canSendJoinRequest").size(), 1u);
}

TEST_F(TeamTest, ARoleChangeWhileTheChatIsDownSendsNothing) {
  TeamManager::teamInfo = Membership(kTeam, TeamRole::leader);
  cloud->Answer("changeTeamMemberRole", R"({"error":"","members":[]})");
  const auto task = TeamManager::ChangeTeamMemberRole(otherId, TeamRole::member);
  Run(0.5);
  // Unlike a kick, a role change does not need the chat: the server call is made and succeeds, and
  // only the private notice to the member is left out.
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(cloud->CallsTo("changeTeamMemberRole").size(), 1u);
  EXPECT_TRUE(net->privates().empty());
}

// ---------------------------------------------------------------- search and history

TEST_F(TeamTest, SearchPicksItsFunctionAndYieldsNoneOnFailure) {
  struct Case {
    const char* name;
    std::string text;
    std::string function;
    bool fail;
  };
  // Blanks are ignored only when choosing the function: an all-blank text asks for random
  // alliances, and \" Alp \" is searched for. The text itself is sent unchanged, blanks included.
  const std::vector<Case> cases = {
      {"empty", "", "getRandomTeams", false},
      {"blanks", " \t ", "getRandomTeams", false},
      {"a name", " Alp ", "searchTeam", false},
      {"a failed search", "Alp", "searchTeam", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    cloud->calls.clear();
    if (c.fail) {
      cloud->Fail(c.function);
    } else {
      cloud->Answer(c.function, R"({"teams":[{"members":3,"name":"Alpha","id":"team_7"},{"name":"Beta","id":"b"}]})");
    }
    const auto task = TeamManager::SearchTeam(c.text);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    ASSERT_EQ(cloud->calls.size(), 1u);
    EXPECT_EQ(cloud->calls[0].function, c.function);
    EXPECT_EQ(cloud->calls[0].params.value("name", "?"), c.text);
    const auto teams = task.GetResult();
    // A failed search does not throw. It gives none, which callers can tell apart from a search
    // that found no alliance.
    ASSERT_EQ(teams.has_value(), !c.fail);
    if (!teams) continue;
    ASSERT_EQ(teams->size(), 2u);
    EXPECT_EQ((*teams)[0].members, 3);
    EXPECT_EQ((*teams)[1].id, "b");
  }
}

TEST_F(TeamTest, HistoryKeepsReadableRecordsInOrder) {
  ChatMessage line;
  line.id = "p1";
  line.msg = "hello";
  TeamMemberUpdate moved;
  moved.id = "p2";
  moved.j = true;
  // Between two good records stand one of an unknown type, one that is not JSON and one that is
  // not even a string. Each is skipped by itself, so the record after them still arrives.
  const Value history = Value::array({line.Serialize(), R"({"type":9,"ts":1})", "not json", 7, moved.Serialize()});
  struct Case {
    const char* name;
    Value reply;
    std::string failure;
    std::vector<std::string> records;
  };
  // Only an error text makes the call fail. An answer without the history key, or one that is not
  // an object at all, counts as an empty history.
  const std::vector<Case> cases = {
      {"the server's answer", {{"error", ""}, {"history", history}}, "", {"line p1", "moved p2"}},
      {"an error", {{"error", "not_in_team"}}, "team:not_in_team", {}},
      {"no history key", {{"other", 1}}, "", {}},
      {"not an object", Value::array({1}), "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    cloud->replies["getTeamChatHistory"].push_back({c.reply, false});
    const auto task = TeamManager::GetChatHistory();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(FailureOf(task), c.failure);
    if (!c.failure.empty()) continue;
    std::vector<std::string> got;
    for (const auto& m : task.GetResult()) {
      if (const auto* l = m->As<ChatMessage>()) got.push_back("line " + l->id);
      if (const auto* u = m->As<TeamMemberUpdate>()) got.push_back("moved " + u->id);
    }
    EXPECT_EQ(got, c.records);
  }
  cloud->Fail("getTeamChatHistory");
  // Fail was queued behind the reply that stayed from the last case. Without removing that reply,
  // the next call would still get the old answer.
  cloud->replies["getTeamChatHistory"].pop_front();
  EXPECT_EQ(FailureOf(TeamManager::GetChatHistory()), "other:the server is down");
}

TEST_F(TeamTest, TheAllianceChannelLoadsItsHistoryFromTheServer) {
  const ChannelSettings s = TeamManager::AllianceChannel(kTeam);
  EXPECT_EQ(s.id, kTeam);
  EXPECT_TRUE(s.sendWebhook);
  // No messages are requested from the chat service itself; the past ones come through
  // getHistoryFunction, which asks the server.
  EXPECT_EQ(s.historyCount, 0);
  ASSERT_TRUE(static_cast<bool>(s.getHistoryFunction));
  ChatMessage line;
  line.id = "p1";
  line.msg = "from the server";
  cloud->replies["getTeamChatHistory"].push_back({Value{{"error", ""}, {"history", {line.Serialize()}}}, false});
  const auto task = s.getHistoryFunction();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  ASSERT_EQ(task.GetResult().size(), 1u);
  EXPECT_EQ(cloud->CallsTo("getTeamChatHistory").size(), 1u);
}

// ---------------------------------------------------------------- against the in-process server

// Every player may join and create; the other players act on the server directly.
struct AllianceData {
  // Creation costs 500 here, and Create checks the wallet against exactly that amount.
  static engine::json::Value Requirements() {
    return {{"joinMinLevel", 1}, {"createMinLevel", 1}, {"createCost", 500}};
  }
  // Read from the game data itself, so the chat clients are set to the same id that the copied
  // data gives the backend.
  static std::string AppId() {
    std::ifstream in(std::string(BURROW_DATA_DIR) + "/server/backend.json");
    return Value::parse(in).value("chatAppId", "");
  }
  platform::testing::GameDataCopy data{{{"teamRequirements", Requirements()}}};
};

// The base order matters: AllianceData is constructed first, so the data copy exists when its path
// is passed to TeamTest's constructor.
class TeamServerTest : protected AllianceData, public TeamTest {
 public:
  TeamServerTest() : TeamTest(data.path(), AppId()) {
    // Replies queued by a test would still take precedence; with none queued, every call reaches
    // the server.
    cloud->server = backend_;
    // After the creation cost of 500, 10,000 HC leave the 9,500 that Create expects, while SC must
    // stay at 7.
    EXPECT_TRUE(backend_->SetPlayerState(myId, platform::kStateVirtualCurrency, {{"HC", 10'000}, {"SC", 7}}));
    chat->Connect(myId, {});
    Run(0.3);
    EXPECT_TRUE(chat->Connected());
  }
  // Acts as the player whose ticket is given and goes straight to the backend. These calls are not
  // recorded in the cloud's list, and the manager under test learns nothing of them.
  Value CallAs(const std::string& ticket, const std::string& function, Value params = Value::object()) {
    params["version"] = "_16";
    const auto reply = backend_->Handle(
        "ExecuteCloudScript", {{"functionName", function}, {"functionParameter", params}}, ticket);
    EXPECT_FALSE(reply.error);
    return reply.result.value("functionResult", Value());
  }
  std::string TeamOf(const std::string& ticket) {
    // An empty string means the player is in no alliance; the question mark shows that the answer
    // had no id at all.
    return CallAs(ticket, "getMyTeamInfo")["teamInfo"].value("id", "?");
  }
  template <class T>
  T Finish(const engine::Task<T>& task) {
    // Waits at most 20 frames, or two seconds. If the task has not succeeded by then, the test is
    // marked failed and a default value is returned, so the caller can go on without an exception.
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) Run(kFrame);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    if constexpr (!std::is_void_v<T>) {
      return task.IsCompletedSuccessfully() ? task.GetResult() : T{};
    }
  }
  // Usable once per test: the wallet check holds only for the first creation. It returns after the
  // frames in which the manager joins the new alliance's channel.
  std::string Create(TeamJoinMode mode) {
    TeamInfo info;
    info.name = "Burrowers";
    info.badge = 3;
    info.joinMode = static_cast<int32_t>(mode);
    const TeamCurrencies paid = Finish(TeamManager::CreateOrUpdateTeam(info, true));
    EXPECT_EQ(paid.HC, 9'500);
    EXPECT_EQ(paid.SC, 7);
    Run(0.5);
    EXPECT_TRUE(chat->CanChatInChannel(TeamManager::teamInfo.id));
    return TeamManager::teamInfo.id;
  }
};

TEST_F(TeamServerTest, ALeaderAdmitsRemovesAndLeaves) {
  const std::string otherTicket = other;

  // The login reload comes first because it gets changes handled from here on. The player is in no
  // alliance yet, so it reports nothing.
  Finish(TeamManager::GetMyTeamInfo(true, true));
  EXPECT_TRUE(statuses.empty());
  const std::string team = Create(TeamJoinMode::permission);
  ASSERT_FALSE(team.empty());
  EXPECT_TRUE(IsLeader(TeamManager::teamInfo));

  // Admitted on request.
  EXPECT_EQ(CallAs(otherTicket, "canSendJoinRequest", {{"teamId", team}}).value("error", "?"), "");
  // Moves the marks past the traffic of the creation, so the lists below hold only what accepting
  // sends.
  published_ = net->published().size();
  privates_ = net->privates().size();
  Finish(TeamManager::AcceptJoinRequest(otherId, "Other", "g-1"));
  EXPECT_EQ(Published(), (std::vector<std::string>{team + " delete g-1 kind 1 fwd", team + " joined OTHER/Other fwd"}));
  EXPECT_EQ(Privates(), (std::vector<std::string>{"OTHER rpc 1"}));
  EXPECT_EQ(TeamOf(otherTicket), team);

  // The forwarded records come back as the channel's history, in order.
  const auto history = Finish(TeamManager::GetChatHistory());
  // Just the two forwarded records. The join request was made directly at the server and never
  // published in the chat, so it leaves no entry.
  ASSERT_EQ(history.size(), 2u);
  ASSERT_NE(history[0]->As<DeleteRequestMessage>(), nullptr);
  EXPECT_EQ(history[0]->As<DeleteRequestMessage>()->guid, "g-1");
  ASSERT_NE(history[1]->As<TeamMemberUpdate>(), nullptr);
  EXPECT_EQ(history[1]->As<TeamMemberUpdate>()->id, otherId);

  const std::optional<TeamInfo> info = Finish(TeamManager::GetTeamData(team, true));
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->members.size(), 2u);
  EXPECT_EQ(info->name, "Burrowers");

  // Accepting the same request again only clears it away.
  published_ = net->published().size();
  privates_ = net->privates().size();
  Finish(TeamManager::AcceptJoinRequest(otherId, "Other", "g-1"));
  EXPECT_EQ(Published(), (std::vector<std::string>{team + " delete g-1 kind 1 fwd"}));
  EXPECT_TRUE(Privates().empty());

  published_ = net->published().size();
  privates_ = net->privates().size();
  const auto left = Finish(TeamManager::KickTeamMember(otherId, "Other"));
  // The returned list is the membership after the kick, so only the leader is left in it.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].i, myId);
  EXPECT_EQ(Published(), (std::vector<std::string>{team + " left OTHER/Other by Me fwd"}));
  EXPECT_EQ(Privates(), (std::vector<std::string>{"OTHER rpc 1"}));
  EXPECT_EQ(TeamOf(otherTicket), "");

  Finish(TeamManager::LeaveTeam());
  EXPECT_EQ(TeamManager::teamInfo.id, "");
  EXPECT_EQ(TeamOf(MyProfile::sessionTicket), "");
  // Everything that happened to this player was the player's own doing, so no status is reported,
  // not even for leaving.
  EXPECT_TRUE(statuses.empty());
  Run(0.5);
  EXPECT_FALSE(chat->CanChatInChannel(team));
}

TEST_F(TeamServerTest, AllMembersOfAFullerAllianceAreRanked) {
  Finish(TeamManager::GetMyTeamInfo(true, true));
  const std::string team = Create(TeamJoinMode::open);
  for (int i = 0; i < 24; ++i) {
    // The joiners log in at the backend directly, because SignIn would overwrite otherId with each
    // of them.
    const auto joiner = backend_->Handle(
        "LoginWithAndroidDeviceID", {{"androidDeviceId", "joiner-" + std::to_string(i)}, {"createAccount", true}}, "");
    ASSERT_EQ(CallAs(joiner.result.value("sessionTicket", ""), "joinTeam", {{"teamId", team}}).value("error", "?"), "");
  }
  cloud->calls.clear();
  const std::optional<TeamInfo> info = Finish(TeamManager::GetTeamData(team, true));
  ASSERT_TRUE(info.has_value());
  // The leader and 24 joiners make 25, more than one page of the server holds, so this needs the
  // two requests checked below.
  ASSERT_EQ(info->members.size(), 25u);
  EXPECT_EQ(cloud->CallsTo("getTeamInfo").size(), 2u);
  for (size_t i = 0; i < info->members.size(); ++i) {
    EXPECT_EQ(info->members[i].position, static_cast<int>(i + 1));
    if (i > 0) {
      // Equal xp is allowed between neighbours; only an increase would break the ranking.
      EXPECT_GE(info->members[i - 1].xp, info->members[i].xp);
    }
  }
}

}  // namespace
}  // namespace burrow
