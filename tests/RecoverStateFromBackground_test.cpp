// The game scene's return from the background with the real player model: the pause is
// recorded through its backend service, and the resume carries the sign-in's server clock.

#include "core/signin/RecoverStateFromBackground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/JsonBackendClient.h"
#include "platform/WebClient.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

constexpr double kFrame = 0.05;

// Records the cloud functions called; answers each with an error, or holds the answers.
class RecordingBackend final : public platform::JsonBackendClient {
 public:
  // Shares the engine's main-thread queue, so answers arrive while the engine steps and not from
  // inside Send.
  explicit RecordingBackend(std::shared_ptr<engine::MainThreadQueue> queue) : queue_(std::move(queue)) {}

  // Looked at when a call is sent: switching it on or off does not touch answers already queued or
  // held.
  bool holdReplies = false;
  std::vector<std::string> functions;
  std::vector<std::function<void()>> held;

  size_t Calls(const std::string& name) const {
    return static_cast<size_t>(std::count(functions.begin(), functions.end(), name));
  }

  void ReleaseHeld() {
    // Only queues the answers, in the order of their calls; the engine must step afterwards for
    // the callbacks to run. The moved-from entries are then cleared so that none is posted twice.
    for (auto& answer : held) queue_->Post(std::move(answer));
    held.clear();
  }

 protected:
  void Send(std::string operation, engine::json::OrderedValue request, std::string,
            std::function<void(platform::Reply)> done) override {
    // Other operations are answered with the same error but not recorded, so Calls counts cloud
    // functions alone.
    if (operation == "ExecuteCloudScript") {
      functions.push_back(platform::CloudScriptRequestFromValue(engine::json::Value(request)).functionName);
    }
    auto answer = [done = std::move(done)] {
      platform::Reply reply;
      reply.error = platform::BackendError{1127, "CloudScriptNotFound", "no such function", 0};
      done(std::move(reply));
    };
    if (holdReplies) {
      held.push_back(std::move(answer));
    } else {
      queue_->Post(std::move(answer));
    }
  }

 private:
  std::shared_ptr<engine::MainThreadQueue> queue_;
};

// Takes requests and never answers: a watchdog that waits on its first check forever.
class SilentWebClient final : public platform::IWebClient {
 public:
  // The callback is dropped, so nothing the watchdog asks can change ConnectionStatus::connected
  // behind a test's back.
  void Get(const std::string&, const platform::WebHeaders&, platform::WebCallback) override {}
};

// Builds a small game scene around the handler under test. The backend, the web client, the game
// events and the ConnectionStatus flags are global, so Make replaces or sets them and Drop puts
// them back; tests that loop over cases call Fresh to get a new scene each time.
struct RecoverStateTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<RecordingBackend> backend;
  std::shared_ptr<platform::IBackendClient> previousBackend;
  std::shared_ptr<platform::IWebClient> previousWeb;
  engine::Ref<RecoverStateFromBackground> handler;
  int sentToBackground = 0;
  std::vector<int64_t> resumes;

  // What the scene contains. The defaults give a started player model and no watchdog;
  // playerInitialized has no effect when playerData is false.
  struct Scene {
    bool playerData = true;
    bool playerInitialized = true;
    bool watchdog = false;
  };

  void SetUp() override { Make({}); }
  void TearDown() override { Drop(); }

  void Make(Scene scene) {
    clock = std::make_shared<engine::ManualClock>();
    engine = std::make_unique<engine::Engine>(clock);
    backend = std::make_shared<RecordingBackend>(engine->sharedQueue());
    previousBackend = platform::BackendClient::Set(backend);
    previousWeb = platform::WebClient::Set(std::make_shared<SilentWebClient>());
    ConnectionStatus::connected = false;
    engine->RegisterScene(2, "game", [scene](engine::Engine& e) {
      e.CreateObject("MyProfile").AddComponent<MyProfile>();
      if (scene.watchdog) e.CreateObject("ConnectionStatus").AddComponent<ConnectionStatus>();
      if (scene.playerData) {
        e.CreateObject("PlayerData").AddComponent<PlayerData>().SetGameWasInitialized(scene.playerInitialized);
      }
      e.CreateObject("RecoverStateFromBackground").AddComponent<RecoverStateFromBackground>();
    });
    engine->LoadScene(2);
    // One frame runs before the handler is looked up, so that the scene is in place.
    engine->Step(kFrame);
    handler = engine->FindObjectOfType<RecoverStateFromBackground>()->refAs<RecoverStateFromBackground>();
    GameEvents::OnGameWasSentToBackground.Add(this, [this] { ++sentToBackground; });
    GameEvents::OnResumeFromBackground.Add(this, [this](int64_t now) { resumes.push_back(now); });
  }

  // The order matters: the listeners go first, then the engine with its scene, and only then do
  // the previous services return, so the scene is torn down while the test's services are still
  // set. The counters are zeroed for the next case.
  void Drop() {
    GameEvents::OnGameWasSentToBackground.RemoveAll(this);
    GameEvents::OnResumeFromBackground.RemoveAll(this);
    engine.reset();
    platform::BackendClient::Set(std::move(previousBackend));
    platform::WebClient::Set(std::move(previousWeb));
    ConnectionStatus::connected = false;
    ConnectionStatus::paused = false;
    sentToBackground = 0;
    resumes.clear();
  }

  void Fresh(Scene scene) {
    Drop();
    Make(scene);
  }

  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the division
    // lands just below a whole number.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }

  void Initialize() {
    GameEvents::OnInitialized.Invoke();
    // Two frames beyond the delay keep rounding from leaving the handler just short of being
    // armed.
    Run(RecoverStateFromBackground::kInitializationDelay + 2 * kFrame);
    ASSERT_TRUE(handler->gameWasInitialized());
  }

  void Background(double seconds) {
    engine->SetApplicationPaused(true);
    // The clock moves without an engine step, so the absence is pure elapsed time and no frame
    // runs during it.
    clock->Advance(seconds);
    engine->SetApplicationPaused(false);
  }
};

TEST_F(RecoverStateTest, NothingHappensInTheFirstFiveSeconds) {
  struct Case {
    double afterInitialized;
    bool armed;
  };
  // The cases stand on both sides of the five-second delay: 98 frames are too few, 102 are enough.
  for (const Case c : {Case{0, false}, Case{4.9, false}, Case{5.1, true}}) {
    SCOPED_TRACE(c.afterInitialized);
    Fresh({});
    GameEvents::OnInitialized.Invoke();
    Run(c.afterInitialized);
    engine->set_timeScale(1);

    engine->SetApplicationPaused(true);
    EXPECT_EQ(engine->timeScale(), c.armed ? 0.0f : 1.0f);
    EXPECT_EQ(sentToBackground, c.armed ? 1 : 0);
    EXPECT_EQ(backend->Calls(RecoverStateFromBackground::kPauseFunction), c.armed ? 1u : 0u);

    // Half speed is neither the pause's 0 nor the resume's 1. A handler that is not yet armed must
    // leave it at 0.5, while an armed one sets it to 1.
    engine->set_timeScale(0.5f);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(engine->timeScale(), c.armed ? 1.0f : 0.5f);
    EXPECT_EQ(resumes.size(), c.armed ? 1u : 0u);
  }
}

TEST_F(RecoverStateTest, EveryPauseSendsOneCallAndItsFailureIsSwallowed) {
  Initialize();
  backend->holdReplies = true;
  // Starts after Initialize, so messages from the scene's start are not counted.
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) Background(1);  // the earlier calls are still unanswered
  EXPECT_EQ(backend->Calls(RecoverStateFromBackground::kPauseFunction), 3u);
  EXPECT_EQ(sentToBackground, 3);
  EXPECT_TRUE(log.Contains("PAUSED", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("<b>Unpaused</b> -- <color=blue>RecoverStateFromBackground</color>"));

  backend->ReleaseHeld();
  // Four frames for the queue to deliver the three errors; without them the count below would
  // prove nothing.
  Run(0.2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RecoverStateTest, TheResumeCarriesServerTimeIncludingTheAbsence) {
  Initialize();
  MyProfile::Instance()->set_playfabTimestamp(1'000'000'000);
  Background(300);
  ASSERT_EQ(resumes.size(), 1u);
  // The timestamp is in milliseconds: 300 seconds away add 300,000, giving 1,000,300,000, with 5
  // ms of tolerance for rounding.
  EXPECT_NEAR(static_cast<double>(resumes[0]), 1'000'000'000 + 300'000, 5);
}

TEST_F(RecoverStateTest, GameTimeComesBackOnlyWhenNothingHoldsItStopped) {
  // None puts no watchdog in the scene. Lost has one with the connected flag false, which must
  // keep time stopped; without a watchdog the same false flag must not.
  enum class Link { None, Connected, Lost };
  struct Case {
    const char* name;
    bool playerData;
    bool playerInitialized;
    bool fatalError;
    Link link;
    float scale;
    bool resumeEvent;
  };
  // Time scale and resume event are separate results: without a started player model time returns
  // but no event is sent, while behind an error or a lost link the event is sent and time stays at
  // 0.
  const Case cases[] = {
      {"plain", true, true, false, Link::None, 1, true},
      {"no player model", false, false, false, Link::None, 1, false},
      {"player model not started yet", true, false, false, Link::None, 1, false},
      {"behind the fatal-error screen", true, true, true, Link::None, 0, true},
      {"while the link is down", true, true, false, Link::Lost, 0, true},
      {"link up", true, true, false, Link::Connected, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh({.playerData = c.playerData, .playerInitialized = c.playerInitialized, .watchdog = c.link != Link::None});
    Initialize();
    // Set after Fresh, because both Drop and Make reset the flag to false.
    ConnectionStatus::connected = c.link == Link::Connected;
    if (c.fatalError) {
      GameEvents::OnErrorManagerShowError.Invoke(ErrorManager::GameException{});
      engine->set_timeScale(0);  // as the error manager does
    }
    Background(30);
    EXPECT_EQ(engine->timeScale(), c.scale);
    EXPECT_EQ(resumes.size(), c.resumeEvent ? 1u : 0u);
  }
}

}  // namespace
}  // namespace burrow
