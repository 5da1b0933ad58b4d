/*
 * Checks the request building, logging, error mapping and restart rule of PlayfabUtils against a
 * fake backend client. A test starts a call, inspects the request that the fake recorded, answers
 * it through the record's succeed or fail function, and then steps the engine one frame so that
 * the queued callback runs and the task completes. The adapter tests do without the fake and call
 * the callbacks by hand. The client, the session data and the restart hook are process-wide, so
 * the fixture sets them up before each test and resets them afterwards.
 */
#include "backend/gateway/PlayfabUtils.h"

#include <gtest/gtest.h>

#include <any>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "backend/gateway/BackendSession.h"
#include "backend/records/PulledInfo.h"
#include "backend/records/SimpleResponse.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using engine::json::OrderedValue;
using engine::json::Value;
using platform::BackendError;
using PlayFabException = PlayfabUtils::PlayFabException;

// Records every request and answers only when the test says so, through the engine's queue
// like a real client (never inside the call).
class FakeBackend : public platform::IBackendClient {
 public:
  // One recorded request. Operations differ in request and result types, so both are held as
  // std::any; a reader must cast to the exact type or the cast throws.
  struct Call {
    std::string op;
    std::any request;
    std::function<void(std::any result)> succeed;  // an empty result: the default record
    std::function<void(BackendError)> fail;
  };

  std::vector<Call> calls;
  // When set, an operation throws before it is recorded, so calls stays as it was.
  bool throwOnStart = false;

  // The cloud-function requests, in order.
  std::vector<platform::ExecuteCloudScriptRequest> scripts() const {
    // Other operations are skipped, so an index into this list matches one into calls only while
    // no other kind of request has been made.
    std::vector<platform::ExecuteCloudScriptRequest> out;
    for (const Call& c : calls) {
      if (c.op == "ExecuteCloudScript") out.push_back(std::any_cast<platform::ExecuteCloudScriptRequest>(c.request));
    }
    return out;
  }

// The operation's name is also turned into the text stored as op, which scripts() and the wrapper
// test compare against.
#define BURROW_FAKE_CALL(Operation, Request, Result)                                                      \
  void Operation(const platform::Request& req, platform::ResultCallback<platform::Result> r,              \
                 platform::ErrorCallback e) override {                                                    \
    Record(#Operation, req, std::move(r), std::move(e));                                                  \
  }
  BURROW_FAKE_CALL(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, LoginResult)
  BURROW_FAKE_CALL(LoginWithIOSDeviceID, LoginWithIOSDeviceIDRequest, LoginResult)
  BURROW_FAKE_CALL(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, LoginResult)
  BURROW_FAKE_CALL(LoginWithCustomID, LoginWithCustomIDRequest, LoginResult)
  BURROW_FAKE_CALL(LoginWithGameCenter, LoginWithGameCenterRequest, LoginResult)
  BURROW_FAKE_CALL(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, EmptyResult)
  BURROW_FAKE_CALL(LinkIOSDeviceID, LinkIOSDeviceIDRequest, EmptyResult)
  BURROW_FAKE_CALL(LinkGoogleAccount, LinkGoogleAccountRequest, EmptyResult)
  BURROW_FAKE_CALL(LinkGameCenterAccount, LinkGameCenterAccountRequest, EmptyResult)
  BURROW_FAKE_CALL(LinkCustomID, LinkCustomIDRequest, EmptyResult)
  BURROW_FAKE_CALL(UnlinkCustomID, UnlinkCustomIDRequest, EmptyResult)
  BURROW_FAKE_CALL(GetPlayFabIDsFromGoogleIDs, GetPlayFabIDsFromGoogleIDsRequest, GetPlayFabIDsFromGoogleIDsResult)
  BURROW_FAKE_CALL(GetPlayFabIDsFromGameCenterIDs, GetPlayFabIDsFromGameCenterIDsRequest,
                   GetPlayFabIDsFromGameCenterIDsResult)
  BURROW_FAKE_CALL(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, GetPlayerCombinedInfoResult)
  BURROW_FAKE_CALL(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
  BURROW_FAKE_CALL(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
  BURROW_FAKE_CALL(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
  BURROW_FAKE_CALL(RedeemLocalPurchase, RedeemLocalPurchaseRequest, RedeemLocalPurchaseResult)
  BURROW_FAKE_CALL(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)
  BURROW_FAKE_CALL(WritePlayerEvent, WriteEventRequest, EmptyResult)
#undef BURROW_FAKE_CALL
  bool IsClientLoggedIn() const override { return false; }
  void ForgetAllCredentials() override {}

  // A cloud-function reply; `error` a script error name, `result` the function's result.
  void ReplyScript(size_t i, Value result, std::optional<std::string> error = std::nullopt) {
    // The index counts in calls, not in scripts(), and must point at a cloud-function request, or
    // the cast throws. The result is passed along even with an error, so a test can show that it
    // is dropped.
    platform::ExecuteCloudScriptResult reply;
    reply.functionName = std::any_cast<platform::ExecuteCloudScriptRequest>(calls.at(i).request).functionName;
    reply.functionResult = std::move(result);
    if (error) reply.error = platform::ScriptExecutionError{*error, "the script says no"};
    calls.at(i).succeed(reply);
  }
  void Fail(size_t i, int code, std::string message = {}) {
    BackendError error;
    error.code = code;
    error.errorName = std::string(platform::ErrorNameFromCode(code));
    error.errorMessage = std::move(message);
    // A fixed non-zero status, which sets a failure reported by the backend apart from one made
    // out of a script error, whose status stays 0.
    error.httpCode = 400;
    calls.at(i).fail(error);
  }

 private:
  template <class TReq, class TRes>
  void Record(const char* op, const TReq& req, platform::ResultCallback<TRes> onResult,
              platform::ErrorCallback onError) {
    if (throwOnStart) throw std::runtime_error("socket closed");
    // Taken when the request starts, so the answer goes to the engine that was current then.
    auto queue = engine::Engine::Current().sharedQueue();
    Call call;
    call.op = op;
    call.request = req;
    call.succeed = [queue, onResult](std::any result) {
      // The cast is done before posting, so a result of the wrong type throws in the test that
      // supplied it and not in a later frame.
      TRes record = result.has_value() ? std::any_cast<TRes>(result) : TRes{};
      queue->Post([onResult, record] { onResult(record); });
    };
    // Posted like a success, so neither outcome reaches the code under test before the next frame.
    call.fail = [queue, onError](BackendError error) { queue->Post([onError, error] { onError(error); }); };
    calls.push_back(std::move(call));
  }
};

// The exception a faulted task holds.
template <class T>
std::exception_ptr FailureOf(const engine::Task<T>& task) {
  // An unfinished or successful task gives null, and GetResult is called only once the task has
  // failed.
  if (!task.IsFaulted()) return nullptr;
  try {
    (void)task.GetResult();
  } catch (...) {
    // Keeps the exception whatever its type, so the two helpers below can sort it by rethrowing.
    return std::current_exception();
  }
  return nullptr;
}

// Gives nothing both for a task that did not fail and for one that failed in another way, so a
// test for a non-backend failure also has to look at IsFaulted or the message. The returned copy
// shares the error record with the original.
template <class T>
std::optional<PlayFabException> BackendFailureOf(const engine::Task<T>& task) {
  try {
    if (auto e = FailureOf(task)) std::rethrow_exception(e);
  } catch (const PlayFabException& e) {
    return e;
  } catch (...) {
  }
  return std::nullopt;
}

// The message of a fault that is not a backend failure; empty when there is none.
template <class T>
std::string GeneralFailureOf(const engine::Task<T>& task) {
  try {
    if (auto e = FailureOf(task)) std::rethrow_exception(e);
  } catch (const PlayFabException&) {
    // This handler must stand before the general one: PlayFabException derives from
    // std::runtime_error and would otherwise be reported as a general failure.
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Start is the scene where the restart test expects no restart; menu and game both allow it.
constexpr int kStartScene = 0;
constexpr int kMenuScene = 1;
constexpr int kGameScene = 2;

// Gives each test a running engine in the game scene, the fake as current client, a known ticket
// and a hook that counts restarts. Starting in the game scene matters: in the start scene the
// restart rule would be switched off, and a test that expects no restart would prove nothing.
class PlayfabUtilsTest : public ::testing::Test {
 protected:
  PlayfabUtilsTest() : scopedHost_(Host()) {
    engine_.RegisterScene(kStartScene, "start", [](engine::Engine&) {});
    engine_.RegisterScene(kMenuScene, "menu", [](engine::Engine&) {});
    engine_.RegisterScene(kGameScene, "game", [](engine::Engine&) {});
    EnterScene(kGameScene);
    // The former client is kept so that the destructor can put it back.
    previousClient_ = platform::BackendClient::Set(backend_);
    BackendSession::sessionTicket = "TICKET-7f3a";
    BackendSession::cloudscriptVersion = -1;
    // The hook captures the fixture, so it must be cleared before the fixture goes away.
    PlayfabUtils::softRestart = [this] { ++restarts_; };
  }
  // Undoes each process-wide change, so that the next test does not inherit a ticket, a revision
  // or a hook that points at a dead fixture.
  ~PlayfabUtilsTest() override {
    platform::BackendClient::Set(std::move(previousClient_));
    BackendSession::sessionTicket.clear();
    BackendSession::cloudscriptVersion = -1;
    PlayfabUtils::softRestart = nullptr;
  }

  // Static because it runs while the first member is still being built.
  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    // Comes back as "app_version" in the JSON texts that the tests expect.
    host->versionText = "1.4.2";
    return host;
  }
  // The load is followed by a frame before the scene is checked. A failed assertion leaves only
  // this helper, and the test that called it carries on.
  void EnterScene(int buildIndex) {
    engine_.LoadScene(buildIndex);
    Frame();
    ASSERT_EQ(engine_.activeScene().buildIndex, buildIndex);
  }
  // Advances the engine by one step, in which posted answers are delivered and the waiting
  // coroutines resume.
  void Frame() { engine_.Step(1.0 / 60); }

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const auto& e : log_.entries()) {
      if (e.level == engine::LogLevel::Info) lines.push_back(e.text);
    }
    return lines;
  }

  // Members are built in this order and destroyed in reverse, so the application host is in place
  // before the engine is built and outlives it.
  engine::ScopedApplicationHost scopedHost_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<FakeBackend> backend_ = std::make_shared<FakeBackend>();
  std::shared_ptr<platform::IBackendClient> previousClient_;
  engine::LogCapture log_;
  int restarts_ = 0;
};

// ---------------------------------------------------------------- the request

TEST_F(PlayfabUtilsTest, CallWithoutParametersSendsOnlyTheStandardFourAndLogsOnlyTheName) {
  // Drops what the setup may have logged, since the lines are compared as a whole below.
  log_.Clear();
  auto task = PlayfabUtils::ExecuteCloudscript<PulledInfo>("pullInfo");

  // The request is already recorded although no frame has passed: the call runs up to its first
  // wait at once.
  ASSERT_EQ(backend_->scripts().size(), 1u);
  const auto req = backend_->scripts()[0];
  EXPECT_EQ(req.functionName, "pullInfo");
  // Compared as text, so the order of the keys counts too; it follows the order of the assignments
  // in NewCloudScriptRequest.
  EXPECT_EQ(req.functionParameter.dump(),
            R"({"sessionTicket":"TICKET-7f3a","version":"_16","analytics":null,"app_version":"1.4.2"})");
  EXPECT_TRUE(req.generatePlayStreamEvent);
  EXPECT_EQ(req.specificRevision, std::nullopt);
  EXPECT_EQ(InfoLines(), std::vector<std::string>{"<b>PlayfabUtils</b> - functionName: <i>pullInfo</i>"});

  EXPECT_FALSE(task.IsCompleted());  // answers come on a later frame
  // The time does not fit in 32 bits, so a narrowed field would show up. The unknown "extra" entry
  // must not disturb the decoding.
  backend_->ReplyScript(0, Value{{"playfabTime", 1767225600123}, {"extra", "ignored"}});
  Frame();
  ASSERT_TRUE(task.IsCompletedSuccessfully()) << GeneralFailureOf(task);
  EXPECT_EQ(task.GetResult().playfabTime, 1767225600123);
}

// A small record whose text holds quotes, used to see how a nested object is written to the log.
struct Tag {
  std::string label;
  int level = 0;
  BURROW_JSON_RECORD(Tag, label, level)
};

TEST_F(PlayfabUtilsTest, ParametersLineShowsTheCallersEntriesAsWritten) {
  struct Case {
    const char* what;
    OrderedValue parameters;
    std::string line;
  };
  OrderedValue mixed = OrderedValue::object();
  mixed["name"] = "Bob";
  mixed["amount"] = 12;
  // Widened to a double, 0.1f would print as 0.10000000149011612; the expected line holds 0.1.
  mixed["ratio"] = engine::json::ToValue(0.1f);
  mixed["force"] = true;
  // Null leaves nothing behind the colon, giving "[none : ]".
  mixed["none"] = nullptr;
  mixed["ids"] = engine::json::ToValue(std::vector<int>{1, 2});
  // Text directly under a key is logged without quotes, as with Bob, while text inside a record
  // appears as JSON, quoted and escaped.
  mixed["tag"] = engine::json::ToValue(Tag{"a \"b\"", 3});
  const Case cases[] = {
      {"empty", OrderedValue::object(), "<b>PlayfabUtils</b> - functionParameters: <i></i>"},
      {"mixed", mixed,
       "<b>PlayfabUtils</b> - functionParameters: <i>[name : Bob], [amount : 12], [ratio : 0.1], [force : true], "
       "[none : ], [ids : [1,2]], [tag : {\"label\":\"a \\\"b\\\"\",\"level\":3}]</i>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    // The call writes the standard parameters into the dictionary it gets, so it works on a copy
    // of the constant case.
    OrderedValue parameters = c.parameters;
    auto task = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("changePlayerName", &parameters);
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"<b>PlayfabUtils</b> - functionName: <i>changePlayerName</i>", c.line}));
  }
}

TEST_F(PlayfabUtilsTest, StandardParametersReplaceTheCallersAndStayInTheCallersDictionary) {
  OrderedValue parameters = OrderedValue::object();
  // Placed first on purpose of the order check: the replaced value must stay at the front, while
  // the newly added keys follow behind userId.
  parameters["version"] = "mine";
  parameters["userId"] = "P-1";
  log_.Clear();
  auto task = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("getPlayerInfoSmall", &parameters);

  // The log shows what the caller passed; the call sends the standard value in its place.
  EXPECT_EQ(InfoLines().at(1), "<b>PlayfabUtils</b> - functionParameters: <i>[version : mine], [userId : P-1]</i>");
  const std::string sent =
      R"({"version":"_16","userId":"P-1","sessionTicket":"TICKET-7f3a","analytics":null,"app_version":"1.4.2"})";
  EXPECT_EQ(backend_->scripts().at(0).functionParameter.dump(), sent);
  // The caller's dictionary ends up with the same text as the request, ticket included, so a
  // caller that reuses it hands the ticket in again.
  EXPECT_EQ(parameters.dump(), sent);
}

TEST_F(PlayfabUtilsTest, AnalyticsDictionaryIsSentUnderItsKey) {
  OrderedValue analytics = OrderedValue::object();
  analytics["screen"] = "market";
  // With no parameters given, the analytics go into a fresh dictionary next to the other standard
  // entries.
  auto task = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("reachMaxSC", nullptr, &analytics);
  EXPECT_EQ(backend_->scripts().at(0).functionParameter["analytics"].dump(), R"({"screen":"market"})");
}

TEST_F(PlayfabUtilsTest, RevisionAndPlayerEventFlagFollowTitleDataAndTrack) {
  struct Case {
    int cloudscriptVersion;
    bool track;
    std::optional<int> revision;
  };
  // Version -1 leaves the revision unset, while 0 is an ordinary number and is sent. The track
  // flag varies independently of it.
  for (const Case& c : {Case{-1, true, std::nullopt}, Case{0, true, 0}, Case{12, false, 12}}) {
    SCOPED_TRACE(c.cloudscriptVersion);
    BackendSession::cloudscriptVersion = c.cloudscriptVersion;
    // Builds the request without sending it, so neither a backend answer nor a frame is needed.
    const auto req = PlayfabUtils::NewCloudScriptRequest("getTeamChatHistory", nullptr, nullptr, c.track);
    EXPECT_EQ(req.specificRevision, c.revision);
    EXPECT_EQ(req.generatePlayStreamEvent, c.track);
  }
}

TEST_F(PlayfabUtilsTest, TicketIsEmptyTextBeforeTheFirstSignIn) {
  BackendSession::sessionTicket.clear();
  const auto req = PlayfabUtils::NewCloudScriptRequest("getAllUserData");
  // The entry is present as text and not null, even when there is no ticket yet.
  ASSERT_TRUE(req.functionParameter["sessionTicket"].is_string());
  EXPECT_EQ(req.functionParameter["sessionTicket"], "");
}

TEST_F(PlayfabUtilsTest, DictionaryThatIsNotAnObjectFailsTheTaskAndSendsNothing) {
  OrderedValue parameters = OrderedValue::array({1, 2});
  // Neither call throws here: the exception arises inside the coroutine and is stored in the task,
  // so both overloads can be checked afterwards.
  auto typed = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("resetProfile", &parameters);
  auto raw = PlayfabUtils::ExecuteCloudscript("resetProfile", &parameters);
  EXPECT_NE(GeneralFailureOf(typed).find("must be a JSON object"), std::string::npos);
  EXPECT_NE(GeneralFailureOf(raw).find("must be a JSON object"), std::string::npos);
  EXPECT_TRUE(backend_->calls.empty());
  // Unchanged, because the type check comes before the first standard parameter is written.
  EXPECT_EQ(parameters.dump(), "[1,2]");
}

// ---------------------------------------------------------------- the ticket stays out of the log

TEST_F(PlayfabUtilsTest, TicketNeverReachesTheLogAlsoWithAReusedDictionary) {
  BackendSession::sessionTicket = "OLD-TICKET-1";
  OrderedValue parameters = OrderedValue::object();
  parameters["amount"] = 5;
  auto first = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("reachMaxFood", &parameters);
  // The first call has left its ticket in the dictionary, which is the starting point for the
  // reuse below.
  ASSERT_EQ(parameters["sessionTicket"], "OLD-TICKET-1");

  // Signed in afresh; the caller reuses the dictionary, copies the ticket and nests it.
  BackendSession::sessionTicket = "NEW-TICKET-2";
  // Each hiding place exercises a different mask: the top-level key is handled by LogCall, this
  // copy by LogInfo's search for the current ticket, and the nested entry by Masked. The nested
  // ticket is the old one, so a search for the current value would not find it.
  parameters["copy"] = "NEW-TICKET-2";
  parameters["nested"] = OrderedValue{{"sessionTicket", "OLD-TICKET-1"}};
  auto second = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("reachMaxFood", &parameters);
  auto raw = PlayfabUtils::ExecuteCloudscript("reachMaxFood", &parameters);

  // The request itself carries the real, current ticket; masking concerns the log text alone.
  EXPECT_EQ(backend_->scripts().at(1).functionParameter["sessionTicket"], "NEW-TICKET-2");
  EXPECT_TRUE(log_.Contains("[amount : 5], [sessionTicket : ***], [version : _16]"));
  for (const auto& e : log_.entries()) {
    // Searching for the tail of each ticket also catches one that was only partly replaced.
    EXPECT_EQ(e.text.find("TICKET-1"), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("TICKET-2"), std::string::npos) << e.text;
  }
}

// ---------------------------------------------------------------- replies and errors

TEST_F(PlayfabUtilsTest, ScriptErrorBecomesABackendFailureByItsExactName) {
  struct Case {
    const char* name;
    int code;
  };
  // The match is case-sensitive: "ItemNotFound" gives 1047, while "itemnotfound" is not recognised
  // and gives 1, the code for Unknown.
  for (const Case& c : {Case{"ItemNotFound", 1047}, Case{"itemnotfound", 1}, Case{"OutOfCheese", 1}, Case{"", 1}}) {
    SCOPED_TRACE(c.name);
    backend_->calls.clear();
    auto typed = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("openCrate");
    auto raw = PlayfabUtils::ExecuteCloudscript("openCrate");
    // A successful-looking result is sent along with the error to show that the error wins.
    backend_->ReplyScript(0, Value{{"success", true}}, c.name);
    backend_->ReplyScript(1, Value{{"success", true}}, c.name);
    Frame();
    // Typed and raw calls share the error handling, so both must fail in the same way.
    for (const auto& failure : {BackendFailureOf(typed), BackendFailureOf(raw)}) {
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->error->code, c.code);
      EXPECT_STREQ(failure->what(), "");
      EXPECT_EQ(failure->error->errorMessage, "");
      // The record is made on the client from the name alone, so no HTTP status is filled in; one
      // that came through Fail would show 400.
      EXPECT_EQ(failure->error->httpCode, 0);
    }
  }
}

TEST_F(PlayfabUtilsTest, BackendErrorKeepsItsRecordAndMessage) {
  auto task = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("buyLootbox");
  // A failure of the request itself, not of the script: code, name, status and message must all
  // come through unchanged.
  backend_->Fail(0, 1199, "slow down");
  Frame();
  const auto failure = BackendFailureOf(task);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->error->code, 1199);
  EXPECT_EQ(failure->error->errorName, "APIRequestLimitExceeded");
  EXPECT_EQ(failure->error->httpCode, 400);
  EXPECT_STREQ(failure->what(), "slow down");
}

TEST_F(PlayfabUtilsTest, SoftRestartRunsForBanAndAuthCodesOutsideTheStartScene) {
  struct Case {
    const char* what;
    int scene;
    int code;           // a backend error, unless `scriptError` is given
    const char* scriptError;
    bool hook;
    int restarts;
  };
  // The rows vary scene, code, kind of error and hook. The same code, 1074, restarts in game and
  // menu but not at the start, and not without a hook. The ban arrives as a script error, which
  // shows that the rule also covers codes derived from a name.
  const Case cases[] = {
      {"not authenticated in game", kGameScene, 1074, nullptr, true, 1},
      {"not authenticated at start", kStartScene, 1074, nullptr, true, 0},
      {"not authenticated in menu", kMenuScene, 1074, nullptr, true, 1},
      {"banned by script error", kGameScene, 1002, "AccountBanned", true, 1},
      {"token expired", kGameScene, 1153, nullptr, true, 1},
      {"other code", kGameScene, 1001, nullptr, true, 0},
      {"no watchdog", kGameScene, 1074, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterScene(c.scene);
    backend_->calls.clear();
    restarts_ = 0;
    if (!c.hook) PlayfabUtils::softRestart = nullptr;
    bool failedBeforeRestart = false;
    // Declared before the hook so that the hook can look at it; it is assigned before the frame in
    // which the answer, and with it the hook, can run.
    engine::Task<SimpleResponse> task;
    if (c.hook) {
      PlayfabUtils::softRestart = [&] {
        ++restarts_;
        // Records whether the caller's task had already finished when the restart began.
        failedBeforeRestart = task.IsCompleted();
      };
    }
    task = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("collectProduction");
    if (c.scriptError) {
      backend_->ReplyScript(0, Value::object(), std::string(c.scriptError));
    } else {
      backend_->Fail(0, c.code);
    }
    Frame();
    EXPECT_EQ(restarts_, c.restarts);
    // Holds trivially in rounds without a restart; in the others it proves that the hook runs
    // before the failure reaches the caller.
    EXPECT_FALSE(failedBeforeRestart);
    const auto failure = BackendFailureOf(task);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error->code, c.code);
    PlayfabUtils::softRestart = nullptr;  // it refers to this round's locals
  }
}

TEST_F(PlayfabUtilsTest, ErrorWhileStartingFailsAsIsWithoutRestart) {
  // The fake throws a plain runtime_error, which is not a PlayFabException, so it passes by the
  // restart rule and keeps its message.
  backend_->throwOnStart = true;
  auto task = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("startBattle");
  // No frame is needed: the failure happens within the call.
  EXPECT_EQ(GeneralFailureOf(task), "socket closed");
  EXPECT_EQ(restarts_, 0);
}

TEST_F(PlayfabUtilsTest, ResultsDecodeOrFailWithTheReadersError) {
  struct Case {
    const char* what;
    Value result;
    std::string error;  // part of the failure's message; empty: decodes
  };
  // Only an object can be decoded into the record. An empty one is enough, whereas a missing
  // result is refused before decoding starts.
  const Case cases[] = {
      {"empty object", Value::object(), ""},
      {"array", Value::array({1}), "expected a JSON object, got array"},
      {"scalar", Value(42), "expected a JSON object, got number"},
      {"wrong field type", Value{{"playfabTime", "soon"}}, "playfabTime"},
      {"no result", Value(), "returned no result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend_->calls.clear();
    auto pulled = PlayfabUtils::ExecuteCloudscript<PulledInfo>("pullInfo");
    backend_->ReplyScript(0, c.result);
    Frame();
    if (c.error.empty()) {
      ASSERT_TRUE(pulled.IsCompletedSuccessfully()) << GeneralFailureOf(pulled);
      EXPECT_EQ(pulled.GetResult().playfabTime, 0);
    } else {
      ASSERT_TRUE(pulled.IsFaulted());
      // A decoding problem must not look like a backend failure, since callers tell the two apart
      // by the exception type.
      EXPECT_FALSE(BackendFailureOf(pulled).has_value());
      EXPECT_NE(GeneralFailureOf(pulled).find(c.error), std::string::npos) << GeneralFailureOf(pulled);
    }
  }
}

TEST_F(PlayfabUtilsTest, EmptyResultGivesDefaultsOfEveryField) {
  auto task = PlayfabUtils::ExecuteCloudscript<SimpleResponse>("saveAppPauseTimeData");
  // An empty object counts as a result: absent fields keep their defaults and the task succeeds.
  backend_->ReplyScript(0, Value::object());
  Frame();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_FALSE(task.GetResult().success);
  EXPECT_EQ(task.GetResult().errorCode, "");
  EXPECT_EQ(task.GetResult().error, "");
}

TEST_F(PlayfabUtilsTest, RawCallGivesTheResultUnreadAndNullWhenThereIsNone) {
  log_.Clear();
  auto history = PlayfabUtils::ExecuteCloudscript("getTeamChatHistory", nullptr, nullptr, false);
  auto nothing = PlayfabUtils::ExecuteCloudscript("getTeamChatHistory", nullptr, nullptr, false);
  // The raw overload goes straight to building the request and skips LogCall, so no info line
  // appears.
  EXPECT_TRUE(InfoLines().empty());
  EXPECT_FALSE(backend_->scripts().at(0).generatePlayStreamEvent);
  backend_->ReplyScript(0, Value{{"messages", Value::array({"hi"})}});
  backend_->ReplyScript(1, Value());
  Frame();
  ASSERT_TRUE(history.IsCompletedSuccessfully());
  EXPECT_EQ(history.GetResult().dump(), R"({"messages":["hi"]})");
  ASSERT_TRUE(nothing.IsCompletedSuccessfully());
  // The typed overload would fail on this same reply; the raw one hands the null on to its caller.
  EXPECT_TRUE(nothing.GetResult().is_null());
}

// ---------------------------------------------------------------- the adapter

struct Probe {
  int value = 0;
};

// A hand-driven request: the test calls the callbacks itself.
struct ManualRequest {
  platform::ResultCallback<std::shared_ptr<Probe>> onResult;
  platform::ErrorCallback onError;
  PlayfabUtils::PlayfabCallDelegate<int, std::shared_ptr<Probe>> Delegate() {
    // Captures this object, so it has to stay alive and in place until the request has started.
    // With no queue in between, a callback that the test makes completes the task right away,
    // without a frame.
    return [this](const int&, platform::ResultCallback<std::shared_ptr<Probe>> r, platform::ErrorCallback e) {
      onResult = std::move(r);
      onError = std::move(e);
    };
  }
};

TEST_F(PlayfabUtilsTest, AdapterKeepsOnlyTheFirstOutcome) {
  ManualRequest errorFirst;
  auto failed = PlayfabUtils::PlayfabAsyncRequest(errorFirst.Delegate(), 0);
  // The code is one that triggers a restart in a cloud-function call, which gives the restart
  // check below its meaning.
  errorFirst.onError(BackendError{1074, "NotAuthenticated", "", 401});
  // Arrives after the error and is ignored, as the task source accepts just one outcome.
  errorFirst.onResult(std::make_shared<Probe>(Probe{1}));
  const auto failure = BackendFailureOf(failed);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->error->code, 1074);
  EXPECT_STREQ(failure->what(), "");  // no message text, code kept
  EXPECT_EQ(restarts_, 0);            // the adapter restarts nothing

  ManualRequest resultTwice;
  auto succeeded = PlayfabUtils::PlayfabAsyncRequest(resultTwice.Delegate(), 0);
  resultTwice.onResult(std::make_shared<Probe>(Probe{1}));
  resultTwice.onResult(std::make_shared<Probe>(Probe{2}));
  // A late error does not turn a finished success into a failure either.
  resultTwice.onError(BackendError{1, "Unknown", "late", 0});
  ASSERT_TRUE(succeeded.IsCompletedSuccessfully());
  EXPECT_EQ(succeeded.GetResult()->value, 1);
}

TEST_F(PlayfabUtilsTest, AdapterCompletesWithANullResult) {
  ManualRequest request;
  auto task = PlayfabUtils::PlayfabAsyncRequest(request.Delegate(), 0);
  // A null pointer is still a delivered result: success is told from failure by whether an error
  // record is set, not by the value.
  request.onResult(nullptr);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.GetResult(), nullptr);
}

TEST_F(PlayfabUtilsTest, ExceptionSharesItsErrorRecordAcrossCopies) {
  auto record = std::make_shared<BackendError>(BackendError{1002, "AccountBanned", "banned", 403});
  const PlayFabException original(record);
  const PlayFabException copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
  // Compares the pointers, so it proves that one record is shared and not merely that two are
  // equal.
  EXPECT_EQ(copy.error, record);
  EXPECT_STREQ(copy.what(), "banned");
}

// Every wrapper reaches the client's operation of its own name; failures carry the record
// and never restart, even in the game scene.
TEST_F(PlayfabUtilsTest, WrappersCallTheirNamesakeAndPassOutcomesThrough) {
  // Hides the result type of a task behind two functions, so that wrappers with different results
  // fit into one table.
  struct Outcome {
    std::function<bool()> succeeded;
    std::function<std::optional<PlayFabException>()> failure;
  };
  struct Case {
    const char* op;
    std::function<Outcome()> start;
  };
  // The functions hold copies of the task and are asked only after the frame, so they rely on
  // copies sharing one state.
  auto watch = [](auto task) {
    return Outcome{[task] { return task.IsCompletedSuccessfully(); }, [task] { return BackendFailureOf(task); }};
  };
  const Case cases[] = {
      {"LoginWithAndroidDeviceID", [&] { return watch(PlayfabUtils::LoginWithAndroidDeviceID({})); }},
      {"LoginWithIOSDeviceID", [&] { return watch(PlayfabUtils::LoginWithIOSDeviceID({})); }},
      {"LoginWithGoogleAccount", [&] { return watch(PlayfabUtils::LoginWithGoogleAccount({})); }},
      {"LoginWithCustomID", [&] { return watch(PlayfabUtils::LoginWithCustomID({})); }},
      {"LoginWithGameCenter", [&] { return watch(PlayfabUtils::LoginWithGameCenter({})); }},
      {"GetPlayerCombinedInfo", [&] { return watch(PlayfabUtils::GetPlayerCombinedInfo({})); }},
      {"GetCatalogItems", [&] { return watch(PlayfabUtils::GetCatalogItems({})); }},
      {"LinkAndroidDeviceID", [&] { return watch(PlayfabUtils::LinkAndroidDeviceID({})); }},
      {"LinkGoogleAccount", [&] { return watch(PlayfabUtils::LinkGoogleAccount({})); }},
      {"LinkIOSDeviceID", [&] { return watch(PlayfabUtils::LinkIOSDeviceID({})); }},
      {"LinkGameCenterAccount", [&] { return watch(PlayfabUtils::LinkGameCenterAccount({})); }},
      {"LinkCustomID", [&] { return watch(PlayfabUtils::LinkCustomID({})); }},
      {"UnlinkCustomID", [&] { return watch(PlayfabUtils::UnlinkCustomID({})); }},
      {"GetPlayFabIDsFromGoogleIDs", [&] { return watch(PlayfabUtils::GetPlayFabIDsFromGoogleIDs({})); }},
      {"GetPlayFabIDsFromGameCenterIDs", [&] { return watch(PlayfabUtils::GetPlayFabIDsFromGameCenterIDs({})); }},
      {"GetTitleData", [&] { return watch(PlayfabUtils::GetTitleData({})); }},
      {"PurchaseItem", [&] { return watch(PlayfabUtils::PurchaseItem({})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    backend_->calls.clear();
    // Two requests per wrapper, one to be answered and one refused, so both outcomes are checked
    // in a single frame.
    const Outcome ok = c.start();
    const Outcome refused = c.start();
    ASSERT_EQ(backend_->calls.size(), 2u);
    EXPECT_EQ(backend_->calls[0].op, c.op);
    EXPECT_EQ(backend_->calls[1].op, c.op);
    backend_->calls[0].succeed({});
    // A restart code again: these wrappers must pass it on and leave the restart count at 0, as
    // checked after the loop.
    backend_->Fail(1, 1074, "log in first");
    Frame();
    EXPECT_TRUE(ok.succeeded());
    const auto failure = refused.failure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error->code, 1074);
    EXPECT_STREQ(failure->what(), "log in first");
  }
  EXPECT_EQ(restarts_, 0);
}

TEST_F(PlayfabUtilsTest, WrapperPassesRequestAndResultUnchanged) {
  platform::LoginWithAndroidDeviceIDRequest req;
  req.androidDeviceId = "dev-9";
  req.createAccount = true;
  req.infoRequestParameters.getTitleData = true;
  auto task = PlayfabUtils::LoginWithAndroidDeviceID(req);
  const auto sent = std::any_cast<platform::LoginWithAndroidDeviceIDRequest>(backend_->calls.at(0).request);
  // Comparing the JSON of the whole records also covers fields that the test did not set.
  EXPECT_EQ(engine::json::Dump(sent), engine::json::Dump(req));

  platform::LoginResult reply;
  reply.playFabId = "P-42";
  reply.sessionTicket = "T-1";
  reply.newlyCreated = true;
  backend_->calls.at(0).succeed(reply);
  Frame();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(engine::json::Dump(task.GetResult()), engine::json::Dump(reply));
}

TEST_F(PlayfabUtilsTest, RequestsRunSideBySide) {
  auto first = PlayfabUtils::GetCatalogItems({"Items_16"});
  auto second = PlayfabUtils::ExecuteCloudscript<PulledInfo>("pullInfo");
  ASSERT_EQ(backend_->calls.size(), 2u);  // the second did not wait for the first

  // Answers the second request first, so a task that depended on the order of the calls would be
  // caught.
  backend_->ReplyScript(1, Value{{"playfabTime", 5}});
  Frame();
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_FALSE(first.IsCompleted());
  backend_->calls[0].succeed({});
  Frame();
  EXPECT_TRUE(first.IsCompletedSuccessfully());
}

TEST_F(PlayfabUtilsTest, MissingClientFailsAtStartWithALogicError) {
  // The destructor still puts the former client back, so the empty slot does not outlast the test.
  platform::BackendClient::Set(nullptr);
  auto login = PlayfabUtils::LoginWithCustomID({});
  auto call = PlayfabUtils::ExecuteCloudscript<PulledInfo>("pullInfo");
  // The two tasks have different result types; exception pointers give them a common form to loop
  // over.
  for (const std::exception_ptr& e : {FailureOf(login), FailureOf(call)}) {
    ASSERT_TRUE(e);
    EXPECT_THROW(std::rethrow_exception(e), std::logic_error);
  }
  // The logic error is no backend failure, so the cloud-function call does not reach the restart
  // rule.
  EXPECT_EQ(restarts_, 0);
}

}  // namespace
}  // namespace burrow
