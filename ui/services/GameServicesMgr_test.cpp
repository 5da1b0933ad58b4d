/*
 * Runs the game-services manager and its button against a local platform client and a scripted web
 * client. Launch plays the start of the app through its scenes, and Relaunch repeats it with a
 * fresh client but the same preferences, which shows what is remembered between runs. Web answers
 * are posted to the engine's queue, so a sign-in needs several frames before its results can be
 * read. The last test replaces the scripted web client with real HTTP to a server on loopback.
 */
#include "ui/services/GameServicesMgr.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/signin/ConnectionStatus.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Graphic.h"
#include "platform/GameServices.h"
#include "platform/WebClient.h"
#include "platform/WebTestSupport.h"
#include "ui/services/GameServicesButton.h"

namespace burrow {
namespace {

constexpr const char* kProvider = "https://id.example/";

// A web client answering each GET with the reply set for it, a frame later; it keeps the
// addresses asked for.
class ScriptedWeb final : public platform::IWebClient {
 public:
  // What the callback receives: a status, a body and an error text. Status 0 with an error stands
  // for a request that got no answer.
  struct Reply {
    int status = 200;
    std::string body;
    std::string error;
  };
  Reply reply{200, R"({"sub":"g-user","aud":"burrow"})", ""};
  std::vector<std::string> urls;

  explicit ScriptedWeb(std::shared_ptr<engine::MainThreadQueue> queue) : queue_(std::move(queue)) {}
  void Get(const std::string& url, const platform::WebHeaders&, platform::WebCallback callback) override {
    urls.push_back(url);
    // The reply is copied when the request is made, so changing `reply` later does not alter a
    // request already under way.
    queue_->Post([r = reply, callback = std::move(callback)] { callback(r.status, r.body, r.error); });
  }

 private:
  std::shared_ptr<engine::MainThreadQueue> queue_;
};

// Swaps in the web and game-services clients and clears the static sign-in state on both sides of
// each test, because that state outlives the engine.
class GameServicesMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousWeb_ = platform::WebClient::Set(web);
    previousServices_ = platform::GameServices::Set(services);
    GameServicesAccount::tokenInfoBaseUrl = kProvider;
    GameServicesMgr::userId.reset();
    GameServicesMgr::loginKey.reset();
    // Records every login outcome in order, so the tests can check how often it was raised as well
    // as its value.
    GameServicesMgr::OnLoginStateChanged.Add(this, [this](bool connected) { states.push_back(connected); });
    engine.RegisterScene(0, "start", [](engine::Engine& e) {
      e.CreateObject("GameServicesMgr").AddComponent<GameServicesMgr>();
    });
    engine.RegisterScene(1, "menu", [](engine::Engine&) {});
    engine.RegisterScene(2, "game", [](engine::Engine&) {});
    services->userId = "g-user";
  }
  void TearDown() override {
    GameServicesMgr::OnLoginStateChanged.RemoveAll(this);
    platform::WebClient::Set(std::move(previousWeb_));
    platform::GameServices::Set(std::move(previousServices_));
    GameServicesAccount::tokenInfoBaseUrl.clear();
    GameServicesMgr::userId.reset();
    GameServicesMgr::loginKey.reset();
  }

  // Several steps, because each stage of the sign-in may wait for an answer that only a later step
  // delivers.
  void Frames(int n = 5) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // A launch: the start scene, then the scene the splash opens.
  void Launch() {
    engine.LoadScene(0);
    Frames(2);
    engine.LoadScene(2);
    Frames();
  }
  // A new run of the app: the platform's client starts signed out, the preferences stay.
  void Relaunch() {
    // The old manager must go first, or the one made by the start scene would take itself for a
    // copy and destroy itself.
    if (GameServicesMgr* manager = GameServicesMgr::Instance()) engine.DestroyImmediate(manager->gameObject());
    // A new client also starts its counters at zero, so `authentications` counts the new run
    // alone.
    services = std::make_shared<platform::LocalGameServices>("g-user");
    platform::GameServices::Set(services);
    GameServicesMgr::userId.reset();
    GameServicesMgr::loginKey.reset();
    Launch();
  }
  // Made from a template, so that it wakes with its background set.
  GameServicesButton& Button() {
    // The template is registered once per engine, so a test may ask for more than one button.
    if (!engine.HasTemplate("button")) {
      engine.RegisterTemplate("button", [](engine::GameObject& object) {
        auto& background = object.AddComponent<engine::ui::Image>();
        object.AddComponent<GameServicesButton>().buttonBackground = background.refAs<engine::ui::Graphic>();
      });
    }
    return *engine.Instantiate("button")->GetComponent<GameServicesButton>();
  }
  // Tells "never stored" (none) from a stored 0, which a refusal or a logout leaves behind.
  std::optional<int> Stored() const {
    if (!engine::PlayerPrefs::HasKey(GameServicesMgr::KeySG)) return std::nullopt;
    return engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG);
  }

  engine::ScopedPreferenceStore prefs;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // Needs the engine's queue, so it is declared after the engine.
  std::shared_ptr<ScriptedWeb> web = std::make_shared<ScriptedWeb>(engine.sharedQueue());
  std::shared_ptr<platform::LocalGameServices> services = std::make_shared<platform::LocalGameServices>();
  std::vector<bool> states;
  std::shared_ptr<platform::IWebClient> previousWeb_;
  std::shared_ptr<platform::IGameServices> previousServices_;
};

TEST_F(GameServicesMgrTest, TheFirstStartWaitsForTheButtonAndTheNextStartSignsInByItself) {
  Launch();
  // No preference is stored on a first start, so the load of scene 2 signs nobody in.
  EXPECT_EQ(services->authentications, 0);
  EXPECT_FALSE(Stored());
  ASSERT_TRUE(services->config);
  EXPECT_TRUE(services->config->requestServerAuthCode);
  EXPECT_FALSE(services->config->forceRefreshToken);
  EXPECT_TRUE(services->config->requestIdToken);
  EXPECT_EQ(services->config->oauthScope, "profile");
  EXPECT_TRUE(services->activated);

  GameServicesButton& button = Button();
  button.OnClickGameServices();
  EXPECT_EQ(Stored(), 1);  // before the client answers
  Frames();
  EXPECT_TRUE(GameServicesMgr::IsConnected());
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(states, std::vector<bool>{true});
  EXPECT_EQ(GameServicesMgr::userId, "g-user");
  EXPECT_EQ(GameServicesMgr::loginKey, "authcode:g-user");
  EXPECT_EQ(button.buttonBackground->color, button.connectedColor);

  Relaunch();
  // No button was pressed in this run: the stored 1 alone started the sign-in.
  EXPECT_EQ(services->authentications, 1);
  EXPECT_TRUE(GameServicesMgr::IsConnected());
  EXPECT_EQ(GameServicesMgr::userId, "g-user");
}

TEST_F(GameServicesMgrTest, OnlyTheSplashsSceneStartsTheAutomaticSignIn) {
  // Stored up front, so the scene index is the only thing that holds the sign-in back.
  engine::PlayerPrefs::SetInt(GameServicesMgr::KeySG, 1);
  engine.LoadScene(0);
  Frames();
  engine.LoadScene(1);
  Frames();
  EXPECT_EQ(services->authentications, 0);
  engine.LoadScene(2);
  Frames();
  EXPECT_EQ(services->authentications, 1);
  // Each load of that scene tries again; one already signed in asks nothing of the client.
  engine.LoadScene(2);
  Frames();
  EXPECT_EQ(services->authentications, 1);
  // The user id is read again on the second load although the sign-in is skipped, which gives one
  // request per load of scene 2.
  EXPECT_EQ(web->urls.size(), 2u);
}

TEST_F(GameServicesMgrTest, ARefusalStoresZeroAndIsNotRetriedByItself) {
  services->userId.clear();  // the client refuses
  Launch();
  GameServicesMgr::Instance()->Login();
  Frames();
  // The 0 replaces the wish to sign in, so the relaunch below makes no attempt.
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(states, std::vector<bool>{false});
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_TRUE(web->urls.empty());  // the sequence ended at the sign-in

  Relaunch();
  EXPECT_EQ(services->authentications, 0);
  EXPECT_EQ(Stored(), 0);
}

TEST_F(GameServicesMgrTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsState) {
  Launch();
  GameServicesMgr* first = GameServicesMgr::Instance();
  first->Login();
  Frames();
  ASSERT_EQ(GameServicesMgr::userId, "g-user");
  // The first manager is kept across the load, so for a moment there are two and the new one has
  // to give way.
  engine.LoadScene(0);  // a restart's start scene makes another
  Frames();
  EXPECT_EQ(GameServicesMgr::Instance(), first);
  EXPECT_EQ(engine.FindObjectsOfType<GameServicesMgr>().size(), 1u);
  EXPECT_EQ(GameServicesMgr::userId, "g-user");
}

TEST_F(GameServicesMgrTest, LogoutSignsOutOnlyWhileSignedIn) {
  Launch();
  GameServicesButton& button = Button();
  // Returns at once while signed out: no event, no stored 0 and no call to the client.
  GameServicesMgr::Instance()->Logout();
  EXPECT_TRUE(states.empty());
  EXPECT_FALSE(Stored());
  EXPECT_EQ(services->signOuts, 0);

  button.OnClickGameServices();
  Frames();
  ASSERT_TRUE(GameServicesMgr::IsConnected());
  // Forgets the sign-in's `true`, so the list below holds the logout's event alone.
  states.clear();
  button.OnClickGameServices();
  EXPECT_FALSE(GameServicesMgr::IsConnected());
  EXPECT_EQ(services->signOuts, 1);
  EXPECT_EQ(states, std::vector<bool>{false});
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_FALSE(GameServicesMgr::loginKey);
  EXPECT_EQ(button.buttonBackground->color, button.disconnectedColor);
}

TEST_F(GameServicesMgrTest, AButtonWithoutAManagerDoesNothing) {
  GameServicesButton& button = Button();
  // The colour is right without a manager, because the state is asked of the platform client.
  EXPECT_EQ(button.buttonBackground->color, button.disconnectedColor);
  button.OnClickGameServices();
  Frames();
  EXPECT_EQ(services->authentications, 0);
  EXPECT_FALSE(Stored());
}

TEST_F(GameServicesMgrTest, ATokenInfoReplyThatIsNoUserFailsAndKeepsTheUserId) {
  // A reply from the provider and a part of the error text it must lead to. The first case also
  // carries a "sub", which shows that an error description wins over a user id. In the status case
  // the HTTP error wins over the description in the body.
  struct Case {
    const char* name;
    ScriptedWeb::Reply reply;
    std::string message;
  };
  const Case cases[] = {
      {"refused token", {200, R"({"error_description":"Invalid Value","sub":"x"})", ""}, "Invalid Value"},
      {"network", {0, "", "no connection to id.example"}, "no connection to id.example"},
      {"status", {400, R"({"error_description":"Invalid Value"})", "the web host answered HTTP 400"}, "HTTP 400"},
      {"not json", {200, "<html>", ""}, "not the expected JSON"},
      {"an array", {200, "[1,2]", ""}, "not the expected JSON"},
      {"a number", {200, R"({"sub":7})", ""}, "not the expected JSON"},
      {"no user", {200, R"({"aud":"burrow"})", ""}, "names no user"},
  };
  Launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, so the check at the end shows that the failed request left the
    // earlier id alone.
    GameServicesMgr::userId = "old-user";
    web->reply = c.reply;
    // The first case also signs in, since nothing is stored at this point; the later ones find the
    // client signed in already.
    engine::Task<void> task = GameServicesMgr::GetUserId();
    Frames();
    ASSERT_TRUE(task.IsFaulted());
    try {
      // Rethrows the task's failure, which makes its text readable.
      task.GetResult();
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(GameServicesMgr::userId, "old-user");
  }
  // The request went to the provider's path with the client's id token.
  ASSERT_FALSE(web->urls.empty());
  // The colon of "idtoken:g-user" arrives escaped as %3A.
  EXPECT_EQ(web->urls.back(), std::string(kProvider) + "oauth2/v3/tokeninfo?id_token=idtoken%3Ag-user");
}

TEST_F(GameServicesMgrTest, WithoutAnAddressTheWebHostAnswersForTheLocalTokens) {
  GameServicesAccount::tokenInfoBaseUrl.clear();
  // This list is static and TearDown does not restore it, so the test keeps a copy and puts it
  // back at the end.
  const auto hosts = ConnectionStatus::defaultHosts;
  ConnectionStatus::defaultHosts = {"https://host.example/base/"};
  // The path is appended to the host's own base path, and the space in the token becomes %20.
  EXPECT_EQ(GameServicesAccount::TokenInfoUrl("a b"), "https://host.example/base/oauth2/v3/tokeninfo?id_token=a%20b");
  ConnectionStatus::defaultHosts = {};
  // With neither a provider address nor a host there is nowhere to ask, so the call throws.
  EXPECT_THROW(GameServicesAccount::TokenInfoUrl("t"), std::runtime_error);
  ConnectionStatus::defaultHosts = hosts;
}

TEST_F(GameServicesMgrTest, DebugLogsTheStepsButNeverTheTokenOrTheCode) {
  engine::LogCapture log;
  services->idToken = "secret-id-token";
  // Registers scene 0 anew with `debug` set in the builder, since the manager passes the flag on
  // when it wakes.
  engine.RegisterScene(0, "start", [](engine::Engine& e) {
    e.CreateObject("GameServicesMgr").AddComponent<GameServicesMgr>().debug = true;
  });
  engine::PlayerPrefs::SetInt(GameServicesMgr::KeySG, 1);
  // Makes the automatic sign-in fail at the user id, so that the log shows a step's error text.
  web->reply = {0, "", "no connection"};
  Launch();
  EXPECT_TRUE(services->debugLog);
  EXPECT_TRUE(log.Contains("auto login enabled", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("GameServicesMgr> Login()", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("no connection", engine::LogLevel::Info));
  // The second attempt gets through all the steps, so the token and the code have both been in use
  // when the log is searched for them.
  web->reply = {200, R"({"sub":"g-user"})", ""};
  GameServicesMgr::Instance()->Login();
  Frames();
  ASSERT_EQ(GameServicesMgr::loginKey, "authcode:g-user");
  EXPECT_TRUE(log.Contains("already signed in", engine::LogLevel::Info));
  EXPECT_FALSE(log.Contains("secret-id-token"));
  EXPECT_FALSE(log.Contains("authcode:"));
}

// The identity provider on loopback: what arrives as "id_token", and its reply.
struct TokenInfoServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string received;
  std::string reply = R"({"sub":"loop-user"})";
  TokenInfoServer() {
    server.Get("/oauth2/v3/tokeninfo", [this](const httplib::Request& req, httplib::Response& res) {
      received = req.get_param_value("id_token");
      res.set_content(reply, "application/json");
    });
    // Bound before the thread starts, so the port is known as soon as the constructor returns; the
    // system picks a free one.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~TokenInfoServer() {
    // A stop before the loop runs would be lost, and the join would wait for ever.
    while (!server.is_running()) std::this_thread::yield();
    server.stop();
    thread.join();
  }
};

TEST_F(GameServicesMgrTest, ATokenWithQueryCharactersArrivesIntactOverHttp) {
  TokenInfoServer provider;
  // A failed bind gives no positive port, and the test stops here.
  ASSERT_GT(provider.port, 0);
  platform::WebClient::Set(std::make_shared<platform::HttpWebClient>(platform::HttpWebClientOptions{}, engine.sharedQueue()));
  GameServicesAccount::tokenInfoBaseUrl = "http://127.0.0.1:" + std::to_string(provider.port) + "/";
  // Characters with a meaning of their own in a query: unescaped, the & would end the parameter,
  // the + would be read as a space and the # would cut off the rest.
  services->idToken = "a&b=c+d e/%?#";
  Launch();
  engine::Task<void> task = GameServicesMgr::GetUserId();
  // The answer comes from another thread in real time, so a fixed number of frames would not be
  // enough to rely on.
  ASSERT_TRUE(platform::PumpUntil(engine, [&] { return task.IsCompleted(); }));
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // Equal to the token set above, so escaping and decoding cancel out exactly.
  EXPECT_EQ(provider.received, "a&b=c+d e/%?#");
  EXPECT_EQ(GameServicesMgr::userId, "loop-user");
}

}  // namespace
}  // namespace burrow
