#include "core/signin/RecoverStateFromBackground.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerModelLink.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

constexpr double kFrame = 0.05;

engine::Task<void> FailingRecord(std::vector<std::string>& records, std::string name) {
  records.push_back(std::move(name));
  throw std::runtime_error("the server is away");
  // Not reached, but its presence makes this function a coroutine, so the exception is thrown
  // inside the coroutine's body and not by a plain call.
  co_return;
}

// The handler against a stand-in for the player model; the road test in tests/ plays it
// with the real one.
struct RecoverStateLinkTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::unique_ptr<engine::Engine> engine;
  engine::LogCapture log;
  // The stand-in: none at all, or a player model whose service records under this name
  // (empty: it has no service; "throws": the record fails before making its request).
  std::optional<std::string> playerModel;
  bool playerModelInitialized = true;
  std::vector<std::string> records;
  std::vector<int64_t> resumes;

  void SetUp() override {
    PlayerModelLink::gameWasInitialized = [this] { return playerModel && playerModelInitialized; };
    PlayerModelLink::pauseRecorder = [this]() -> std::optional<PlayerModelLink::PauseRecord> {
      if (!playerModel) return std::nullopt;
      if (playerModel->empty()) return PlayerModelLink::PauseRecord{};
      if (*playerModel == "throws") {
        return PlayerModelLink::PauseRecord{[this]() -> engine::Task<void> {
          records.push_back("throws");
          // This lambda contains no coroutine keyword, so the exception leaves the call itself,
          // before there is a task to await. The handler has to survive that too.
          throw std::runtime_error("no request made");
        }};
      }
      return PlayerModelLink::PauseRecord{[this, name = *playerModel] { return FailingRecord(records, name); }};
    };
    GameEvents::OnResumeFromBackground.Add(this, [this](int64_t now) { resumes.push_back(now); });
  }
  void TearDown() override {
    // The scene goes first, while the hooks its components may call are still in place.
    engine.reset();
    PlayerModelLink::gameWasInitialized = nullptr;
    PlayerModelLink::pauseRecorder = nullptr;
    GameEvents::OnResumeFromBackground.RemoveAll(this);
  }

  // A fresh scene, armed.
  void Start() {
    engine.reset();
    engine = std::make_unique<engine::Engine>(clock);
    records.clear();
    resumes.clear();
    engine->CreateObject("MyProfile").AddComponent<MyProfile>();
    engine->CreateObject("RecoverStateFromBackground").AddComponent<RecoverStateFromBackground>();
    GameEvents::OnInitialized.Invoke();
    // The run has to last longer than kInitializationDelay, otherwise the handler would ignore the
    // pause that follows.
    for (int i = 0; i < 104; ++i) engine->Step(kFrame);  // 5.2 s of real time
  }
  void Background() {
    engine->SetApplicationPaused(true);
    engine->Step(kFrame);
    engine->SetApplicationPaused(false);
    engine->Step(kFrame);
  }
};

TEST_F(RecoverStateLinkTest, ThePauseGoesThroughWhatThePlayerModelHadWhenTheHandlerWasArmed) {
  playerModel = "armed";
  Start();
  playerModel = "later";  // the handler keeps what it took
  Background();
  Background();
  // Two rounds give two records, both under the name held at Start, which shows that the recorder
  // is not asked for again.
  EXPECT_EQ(records, (std::vector<std::string>{"armed", "armed"}));
  EXPECT_EQ(resumes.size(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);  // the failed records were swallowed
}

TEST_F(RecoverStateLinkTest, WhatIsRecordedAndRaisedFollowsThePlayerModel) {
  struct Case {
    const char* name;
    std::optional<std::string> playerModel;
    bool initialized;
    std::vector<std::string> records;
    size_t resumes;
  };
  // Recording and resuming depend on different things. The recorder needs only a player model at
  // arming time, while the resume event also needs that model to be initialized, so the last case
  // records but does not resume.
  const Case cases[] = {
      {"no player model", std::nullopt, true, {}, 0},
      {"no backend service", "", true, {}, 1},
      {"a record that fails before its request", "throws", true, {"throws"}, 1},
      {"player model not started yet", "armed", false, {"armed"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playerModel = c.playerModel;
    playerModelInitialized = c.initialized;
    // Builds a new scene and empties both lists, so no case sees the results of the one before.
    Start();
    Background();
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(resumes.size(), c.resumes);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
}

}  // namespace
}  // namespace burrow
