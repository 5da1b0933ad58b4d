#pragma once

// Test bed of the backend service: a backend client that records each cloud-function call
// (name and parameter JSON text) and answers canned replies on a later frame, an engine to
// step, a report recorder, stand-ins for the player data and the scene's managers, and the
// table runner for one row per operation. Tests only.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/service/BackendServicePlayfab.h"
#include "backend/service/BackendServiceScene.h"
#include "backend/service/IBackendPlayerState.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"
#include "platform/CloudOnlyBackendClient.h"

namespace burrow::testing {

class FakeCloud : public platform::CloudOnlyBackendClient {
 public:
  struct Call {
    std::string function;
    std::string parameters;  // the JSON text the server receives
  };
  struct Reply {
    std::optional<engine::json::Value> result;  // the function's result
    std::optional<platform::BackendError> failure;  // a failed call instead
    std::optional<std::string> scriptError;         // a script error name instead
  };

  std::vector<Call> calls;
  // Replies by function, used in order; the last one stays for further calls.
  std::map<std::string, std::deque<Reply>> replies;
  // Answer of a function without a canned reply.
  Reply fallback{engine::json::Value{{"success", true}}, std::nullopt, std::nullopt};
  // While set, calls wait until Release().
  bool hold = false;

  void Answer(const std::string& function, const std::string& resultJson) {
    replies[function].push_back(Reply{engine::json::Value::parse(resultJson), std::nullopt, std::nullopt});
  }
  void Fail(const std::string& function, int code, std::string message) {
    platform::BackendError e;
    e.code = code;
    e.errorName = std::string(platform::ErrorNameFromCode(code));
    e.errorMessage = std::move(message);
    e.httpCode = 400;
    replies[function].push_back(Reply{std::nullopt, e, std::nullopt});
  }
  // Answers the held calls in order.
  void Release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& send : held) send();
  }
  std::vector<std::string> functions() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.function);
    return out;
  }

  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest& req,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult> onResult,
                          platform::ErrorCallback onError) override {
    calls.push_back(Call{req.functionName, req.functionParameter.dump()});
    Reply reply = fallback;
    if (auto it = replies.find(req.functionName); it != replies.end() && !it->second.empty()) {
      reply = it->second.front();
      if (it->second.size() > 1) it->second.pop_front();
    }
    auto queue = engine::Engine::Current().sharedQueue();
    auto send = [queue, reply, name = req.functionName, onResult, onError] {
      queue->Post([reply, name, onResult, onError] {
        if (reply.failure) {
          onError(*reply.failure);
          return;
        }
        platform::ExecuteCloudScriptResult r;
        r.functionName = name;
        if (reply.scriptError) r.error = platform::ScriptExecutionError{*reply.scriptError, "script error"};
        if (reply.result) r.functionResult = *reply.result;
        onResult(r);
      });
    };
    if (hold) {
      held_.push_back(send);
    } else {
      send();
    }
  }

 private:
  std::vector<std::function<void()>> held_;
};

// The player data's values as the service reads and sets them.
struct FakePlayerState : IBackendPlayerState {
  int level = 0;
  int softCurrency = 0;
  int hardCurrency = 0;
  profile::Blueprints blueprints;

  int CurrentPlayerLevel() const override { return level; }
  void SetSoftCurrency(int amount) override { softCurrency = amount; }
  void SetHardCurrency(int amount) override { hardCurrency = amount; }
  profile::Blueprints CurrentBlueprints() const override { return blueprints; }
};

// The scene's managers: `order` hears what the replies ask of them; a world map of
// `locations` while `hasWorldMap`.
struct FakeScene : BackendServiceScene {
  std::vector<std::string>* order = nullptr;
  bool hasWorldMap = true;
  std::vector<std::shared_ptr<GlobalLocationData>> locations;
  std::vector<std::string> lookedUp;

  void SpawnAssistant() override {
    if (order) order->push_back("spawn");
  }
  void UpdateAssistantPanel() override {
    if (order) order->push_back("panel");
  }
  std::optional<GlobalLocationData*> GlobalLocationByUID(const std::string& uid) override {
    lookedUp.push_back(uid);
    if (!hasWorldMap) return std::nullopt;
    for (const auto& location : locations) {
      if (location->UID == uid) return location.get();
    }
    return nullptr;
  }
};

// Connects a scene for the life of a test; none again after it.
struct ScopedScene {
  explicit ScopedScene(std::shared_ptr<BackendServiceScene> scene) { BackendServiceScene::Connect(std::move(scene)); }
  ~ScopedScene() { BackendServiceScene::Connect(nullptr); }
  ScopedScene(const ScopedScene&) = delete;
  ScopedScene& operator=(const ScopedScene&) = delete;
};

// A game for a test without a service: the application host of version "1.0.0", preferences
// in memory, an engine on a manual clock, and `cloud` answering as the backend, each put back
// when the test ends.
struct CloudTestBed {
  CloudTestBed() : host_(Host()) { previous_ = platform::BackendClient::Set(cloud); }
  ~CloudTestBed() { platform::BackendClient::Set(std::move(previous_)); }
  CloudTestBed(const CloudTestBed&) = delete;
  CloudTestBed& operator=(const CloudTestBed&) = delete;

  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }

  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<FakeCloud> cloud = std::make_shared<FakeCloud>();

 private:
  std::shared_ptr<platform::IBackendClient> previous_;
};

// The four keys the gateway adds, as the test bed sets them up.
inline const std::string kGatewayKeys = R"("sessionTicket":"TICKET","version":"_16","analytics":null,"app_version":"1.0.0")";

// The exact parameter text of a call whose own keys are `own` (a JSON object text).
inline std::string WithGatewayKeys(const std::string& own) {
  if (own == "{}") return "{" + kGatewayKeys + "}";
  return own.substr(0, own.size() - 1) + "," + kGatewayKeys + "}";
}

using Report = ErrorManager::GameException;

// Owns the engine, the fake client, the reports raised and one service.
class BackendServiceTest : public ::testing::Test {
 protected:
  BackendServiceTest() : scopedHost_(Host()) {
    previous_ = platform::BackendClient::Set(cloud_);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    GameEvents::OnThrowException.Add(this, [this](Report r) { reports_.push_back(std::move(r)); });
  }
  ~BackendServiceTest() override {
    GameEvents::OnThrowException.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
  }

  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }

  void Frame() { engine_.Step(1.0 / 60); }

  // Steps frames until the task completes (at most a few hundred).
  template <class T>
  void Await(const engine::Task<T>& task) {
    for (int i = 0; i < 400 && !task.IsCompleted(); ++i) Frame();
    ASSERT_TRUE(task.IsCompleted()) << "the operation did not complete";
  }

  // The message of a faulted task; empty when it did not fault.
  template <class T>
  static std::string FaultOf(const engine::Task<T>& task) {
    if (!task.IsFaulted()) return {};
    try {
      (void)task.GetResult();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(not a std::exception)";
  }

  engine::ScopedApplicationHost scopedHost_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<FakeCloud> cloud_ = std::make_shared<FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  std::vector<Report> reports_;
  engine::LogCapture log_;
  BackendServicePlayfab service_;
};

// The decoded result of an operation as JSON text, or "" for one without a value.
template <class T>
engine::Task<std::string> DecodedText(engine::Task<T> task) {
  if constexpr (std::is_void_v<T>) {
    co_await task;
    co_return std::string();
  } else {
    const T value = co_await task;
    co_return engine::json::Dump(value);
  }
}

// One row of the operation table: a call with sample arguments, what it sends, the canned
// reply, and what the decoded result must hold.
struct CloudCase {
  std::string operation;
  std::string function;    // the cloud function called
  std::string parameters;  // the operation's own keys, exact JSON text; the gateway's four follow
  std::string reply;       // the function's canned result
  std::function<engine::Task<std::string>(BackendServicePlayfab&)> run;
  std::string decoded;  // keys and values the decoded result must hold (JSON object text); "" for none
};

// Wraps an operation call for a row: [](auto& s) { return s.AddFoodAsync(2.5f); }.
template <class F>
std::function<engine::Task<std::string>(BackendServicePlayfab&)> Calls(F f) {
  return [f](BackendServicePlayfab& s) { return DecodedText(f(s)); };
}

// True when every key of `expected` is in `actual` with an equal value (objects and arrays
// of the same length compared the same way, recursively; everything else exactly).
inline bool HoldsSubset(const engine::json::Value& actual, const engine::json::Value& expected, std::string& where) {
  if (expected.is_object()) {
    if (!actual.is_object()) return where = "not an object", false;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      if (!actual.contains(it.key())) return where = "missing " + it.key(), false;
      if (!HoldsSubset(actual[it.key()], *it, where)) return where = it.key() + "." + where, false;
    }
    return true;
  }
  if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
    for (size_t i = 0; i < expected.size(); ++i) {
      if (!HoldsSubset(actual[i], expected[i], where)) return where = "[" + std::to_string(i) + "]." + where, false;
    }
    return true;
  }
  if (actual != expected) return where = actual.dump() + " != " + expected.dump(), false;
  return true;
}

// Runs each row against a fresh fake cloud answer, on the test bed of `test`.
class CloudTable : public BackendServiceTest {
 protected:
  void RunCases(const std::vector<CloudCase>& cases) {
    for (const CloudCase& c : cases) {
      SCOPED_TRACE(c.operation);
      cloud_->calls.clear();
      cloud_->replies.clear();
      reports_.clear();
      cloud_->Answer(c.function, c.reply);
      auto task = c.run(service_);
      Await(task);
      ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
      ASSERT_EQ(cloud_->calls.size(), 1u);
      EXPECT_EQ(cloud_->calls[0].function, c.function);
      EXPECT_EQ(cloud_->calls[0].parameters, WithGatewayKeys(c.parameters));
      EXPECT_TRUE(reports_.empty());
      const std::string decoded = task.GetResult();
      if (c.decoded.empty()) {
        EXPECT_EQ(decoded, "");
      } else {
        std::string where;
        EXPECT_TRUE(HoldsSubset(engine::json::Value::parse(decoded), engine::json::Value::parse(c.decoded), where))
            << where << "\n decoded: " << decoded;
      }
    }
  }
};

}  // namespace burrow::testing
