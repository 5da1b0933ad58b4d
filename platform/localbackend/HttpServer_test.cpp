/*
 * Runs the backend's HTTP server and HTTP client over real loopback sockets and checks how they
 * handle good, malformed, slow and missing messages. The client hands its callbacks to the
 * engine's queue, so a test sends a request, pumps the engine until its Outcome has been called,
 * and only then looks at the result. Server tests put a LocalBackend behind HttpServer; several
 * client tests talk to a small httplib server with canned replies instead. The rest check which
 * base URLs and listen addresses are accepted.
 */
#include "platform/localbackend/HttpServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/HttpBackendClient.h"
#include "platform/WebTestSupport.h"

namespace platform {
namespace {

namespace json = engine::json;
using namespace std::chrono_literals;

// The backend's clock stands still at this value, so the time in a reply can be compared exactly.
constexpr int64_t kServerNowMs = 1'767'225'600'000;

// One callback of a request: the result or the error.
template <class T>
struct Outcome {
  std::optional<T> result;
  std::optional<BackendError> error;
  // Counts results and errors together, so a request answered twice, or with both a result and an
  // error, shows as 2.
  int calls = 0;
  bool done() const { return calls > 0; }
  // The callback captures `this`: the Outcome has to stay at its address until the request is
  // answered or its client is gone.
  ResultCallback<T> onResult() {
    return [this](const T& r) {
      ++calls;
      result = r;
    };
  }
  ErrorCallback onError() {
    return [this](const BackendError& e) {
      ++calls;
      error = e;
    };
  }
};

LoginWithCustomIDRequest CustomLogin(std::string id) {
  LoginWithCustomIDRequest req;
  req.customId = std::move(id);
  req.createAccount = true;
  return req;
}

ExecuteCloudScriptRequest PullInfo() {
  ExecuteCloudScriptRequest req;
  req.functionName = "pullInfo";
  req.functionParameter["version"] = "_16";
  req.functionParameter["analytics"] = nullptr;
  return req;
}

// The order of the members matters: the server is built on the backend and, as members are
// destroyed in reverse, goes away before it. Clients are locals of the tests and so end before the
// engine whose queue they use.
struct HttpServerTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, [] { return kServerNowMs; }}};
  HttpServer server{backend};
  int port = 0;

  void SetUp() override { port = server.Start(); }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
  // Usable only after SetUp, since the base URL needs the port that Start returned.
  HttpBackendClient MakeClient(double timeoutSeconds = 5) {
    return HttpBackendClient({.baseUrl = BaseUrl(), .timeoutSeconds = timeoutSeconds}, engine.sharedQueue());
  }
};

TEST_F(HttpServerTest, SignInThenPullInfoOverHttp) {
  HttpBackendClient client = MakeClient();

  // Before any sign-in the backend asks for one, and says so through the error record.
  Outcome<ExecuteCloudScriptResult> early;
  client.ExecuteCloudScript(PullInfo(), early.onResult(), early.onError());
  EXPECT_FALSE(early.done());  // never inside the call
  ASSERT_TRUE(PumpUntil(engine, [&] { return early.done(); }));
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->code, static_cast<int>(BackendErrorCode::NotAuthenticated));
  EXPECT_EQ(early.error->errorName, "NotAuthenticated");
  EXPECT_EQ(early.error->httpCode, 401);

  // Capturing starts before the sign-in, so the log is watched from the moment a session ticket
  // first exists.
  engine::LogCapture log;
  Outcome<LoginResult> login;
  client.LoginWithCustomID(CustomLogin("http-player"), login.onResult(), login.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return login.done(); }));
  ASSERT_TRUE(login.result) << login.error->errorMessage;
  EXPECT_TRUE(login.result->newlyCreated);
  EXPECT_FALSE(login.result->playFabId.empty());
  EXPECT_TRUE(client.IsClientLoggedIn());

  Outcome<ExecuteCloudScriptResult> pull;
  client.ExecuteCloudScript(PullInfo(), pull.onResult(), pull.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return pull.done(); }));
  ASSERT_TRUE(pull.result) << pull.error->errorMessage;
  EXPECT_EQ(pull.result->functionName, "pullInfo");
  EXPECT_FALSE(pull.result->error);
  // The default of 0 turns a missing field into a plain mismatch with the fixed clock.
  EXPECT_EQ(pull.result->functionResult.value("playfabTime", int64_t{0}), kServerNowMs);

  // Several at once, each answered exactly once.
  std::vector<Outcome<ExecuteCloudScriptResult>> many(6);
  // The callbacks point into the vector, which got its six elements up front and must not grow
  // while requests are open.
  for (auto& o : many) client.ExecuteCloudScript(PullInfo(), o.onResult(), o.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] {
    for (const auto& o : many) {
      if (!o.done()) return false;
    }
    return true;
  }));
  for (const auto& o : many) {
    EXPECT_EQ(o.calls, 1);
    EXPECT_TRUE(o.result);
  }

  // Stopped before the log is read, so lines written during shutdown are searched for the ticket
  // too.
  server.Stop();
  for (const auto& e : log.entries()) {
    EXPECT_EQ(e.text.find(login.result->sessionTicket), std::string::npos) << e.text;
  }
}

TEST_F(HttpServerTest, MalformedRequestsGetClearErrorsAndTheServerGoesOn) {
  // A bare httplib client, because HttpBackendClient builds its own requests and couldn't send
  // these broken ones.
  httplib::Client raw("127.0.0.1", port);
  raw.set_read_timeout(5, 0);
  // Well-formed JSON with 100 arrays inside one object, 101 levels in all, so the limit of 64 is
  // the only reason to refuse it.
  const std::string deep = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
  struct Case {
    const char* what;
    std::string method;
    std::string path;
    std::string body;
    int status;
    int code;
    std::string message;
  };
  const int invalid = static_cast<int>(BackendErrorCode::InvalidParams);
  // An unknown name made of letters gets 400, while one with a hyphen, or a further path segment,
  // gets 404. The oversized body is one byte over the limit and consists of spaces, which is no
  // JSON either; expecting 413 and not 400 thus pins down that size is judged before content.
  const Case cases[] = {
      {"not JSON", "POST", "/api/LoginWithCustomID", "{\"customId\": ", 400, invalid, "not JSON"},
      {"not an object", "POST", "/api/LoginWithCustomID", "[1, 2]", 400, invalid, "must be a JSON object, not array"},
      {"empty body", "POST", "/api/LoginWithCustomID", "", 400, invalid, "body is empty"},
      {"too deep", "POST", "/api/LoginWithCustomID", deep, 400, invalid, "deeper than 64"},
      {"unknown operation", "POST", "/api/NoSuchOperation", "{}", 400, invalid, "NoSuchOperation"},
      {"bad operation name", "POST", "/api/Login-With", "{}", 404, invalid, "no such operation"},
      {"unknown path", "POST", "/elsewhere", "{}", 404, invalid, "no such path: '/elsewhere'"},
      {"nested path", "POST", "/api/a/b", "{}", 404, invalid, "no such path"},
      {"GET", "GET", "/api/LoginWithCustomID", "", 405, invalid, "use POST"},
      {"DELETE", "DELETE", "/api/LoginWithCustomID", "", 405, invalid, "use POST"},
      {"too large", "POST", "/api/LoginWithCustomID", std::string(http::kMaxRequestBytes + 1, ' '), 413, invalid,
       "larger than 8 MiB"},
      {"bad request record", "POST", "/api/LoginWithCustomID", "{\"customId\": 5}", 400, invalid, "customId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    httplib::Result res = c.method == "GET"      ? raw.Get(c.path.c_str())
                          : c.method == "DELETE" ? raw.Delete(c.path.c_str())
                                                 : raw.Post(c.path.c_str(), c.body, "application/json");
    // False means that no HTTP response came at all, such as a dropped connection; an error status
    // still counts as a response.
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const std::optional<BackendError> error = http::ReadErrorBody(res->body);
    ASSERT_TRUE(error) << res->body;
    EXPECT_EQ(error->code, c.code);
    EXPECT_EQ(error->errorName, ErrorNameFromCode(c.code));
    EXPECT_NE(error->errorMessage.find(c.message), std::string::npos) << error->errorMessage;
  }

  // Sent after all the bad requests, to show that none of them left the server unable to sign a
  // player in.
  httplib::Result good =
      raw.Post("/api/LoginWithCustomID", R"({"customId": "after", "createAccount": true})", "application/json");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
  const auto body = json::ParseValue(good->body);
  EXPECT_TRUE(body["data"]["sessionTicket"].is_string());
}

// A server of the test's own, answering sign-ins by the custom id asked for, to see how the
// client takes replies that are not what they should be.
struct OddServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::vector<std::string> tickets;  // X-Authorization of each request, "-" when absent

  // One handler serves each operation name made of letters. A request without a customId, such as
  // a cloud script call, falls through to the last branch and gets the sign-in reply.
  OddServer() {
    server.Post("/api/([A-Za-z]+)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // Handlers run on httplib's worker threads, hence the lock. It is released before the
        // reply is chosen, so a "slow" request doesn't hold up others while it sleeps.
        std::lock_guard lock(mutex);
        tickets.push_back(req.has_header(http::kTicketHeader) ? req.get_header_value(http::kTicketHeader) : "-");
      }
      // Parsing without exceptions: a bad body gives a discarded value, which is no object and
      // leaves the id empty.
      const auto request = json::Value::parse(req.body, nullptr, false);
      const std::string id = request.is_object() ? request.value("customId", std::string()) : std::string();
      if (id == "garbage") {
        res.set_content("this is not json", "text/plain");
      } else if (id == "no-data") {
        res.set_content(R"({"result": {}})", "application/json");
      } else if (id == "html-502") {
        res.status = 502;
        res.set_content("<html>Bad gateway</html>", "text/html");
      } else if (id == "banned") {
        res.status = 403;
        res.set_content(R"({"error": {"code": 1002, "errorName": "AccountBanned", "errorMessage": "go away"}})",
                        "application/json");
      } else if (id == "no-name") {
        res.status = 401;
        res.set_content(R"({"error": {"code": 1153}})", "application/json");
      } else if (id == "deep") {
        res.set_content("{\"data\": " + std::string(200, '[') + std::string(200, ']') + "}", "application/json");
      } else if (id == "wrong-record") {
        res.set_content(R"({"data": {"sessionTicket": 12}})", "application/json");
      } else if (id == "slow") {
        std::this_thread::sleep_for(1s);
        res.set_content(R"({"data": {}})", "application/json");
      } else {
        res.set_content(R"({"data": {"playFabId": "P1", "sessionTicket": "odd-ticket-42"}})", "application/json");
      }
    });
    port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server is stopped, so it needs its own thread. The port
    // is already known by then, as binding came first.
    thread = std::thread([this] { server.listen_after_bind(); });
    // The wait gives up after 5 s without failing, which is why the tests assert is_running
    // themselves.
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!server.is_running() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
  }
  ~OddServer() {
    // Stopping makes the listening call return; joining first would wait forever.
    server.stop();
    thread.join();
  }
};

TEST(HttpBackendClientTest, OddRepliesBecomeClearErrors) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  OddServer odd;
  ASSERT_TRUE(odd.server.is_running());
  struct Case {
    const char* customId;
    BackendErrorCode code;
    int httpCode;
    std::string message;
    double timeoutSeconds = 5;
  };
  // An httpCode of 0 means that the status isn't checked, and an empty message matches any text.
  // "no-name" sends just the code 1153, so the client has to supply the error name from it.
  // "banned" shows that the server's own message is kept. "slow" answers after 1 s against a
  // timeout of 0.3 s, while the other cases have 5 s.
  const Case cases[] = {
      {"garbage", BackendErrorCode::JsonParseError, 200, "not a JSON object with \"data\""},
      {"no-data", BackendErrorCode::JsonParseError, 200, "not a JSON object with \"data\""},
      {"deep", BackendErrorCode::JsonParseError, 200, "not a JSON object with \"data\""},
      {"html-502", BackendErrorCode::JsonParseError, 502, "HTTP 502"},
      {"banned", BackendErrorCode::AccountBanned, 403, "go away"},
      {"no-name", BackendErrorCode::AuthTokenExpired, 401, ""},
      {"wrong-record", BackendErrorCode::JsonParseError, 0, "sessionTicket"},
      {"slow", BackendErrorCode::ConnectionError, 0, "within 0.3 s", 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customId);
    HttpBackendClient client(
        {.baseUrl = "http://127.0.0.1:" + std::to_string(odd.port), .timeoutSeconds = c.timeoutSeconds},
        engine.sharedQueue());
    Outcome<LoginResult> o;
    client.LoginWithCustomID(CustomLogin(c.customId), o.onResult(), o.onError());
    ASSERT_TRUE(PumpUntil(engine, [&] { return o.done(); }));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->code, static_cast<int>(c.code));
    EXPECT_EQ(o.error->errorName, ErrorNameFromCode(o.error->code));
    if (c.httpCode) {
      EXPECT_EQ(o.error->httpCode, c.httpCode);
    }
    EXPECT_NE(o.error->errorMessage.find(c.message), std::string::npos) << o.error->errorMessage;
    // A sign-in that failed for whatever reason here must not leave the client signed in.
    EXPECT_FALSE(client.IsClientLoggedIn());
  }
}

TEST(HttpBackendClientTest, TicketGoesInTheHeaderOnlyAfterSignInAndNeverToTheLog) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  engine::LogCapture log;
  OddServer odd;
  ASSERT_TRUE(odd.server.is_running());
  HttpBackendClient client({.baseUrl = "http://localhost:" + std::to_string(odd.port)}, engine.sharedQueue());

  Outcome<LoginResult> login;
  client.LoginWithCustomID(CustomLogin("someone"), login.onResult(), login.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return login.done(); }));
  ASSERT_TRUE(login.result);
  Outcome<ExecuteCloudScriptResult> call;
  // The odd server answers this with a sign-in record, so the test waits for any outcome and looks
  // only at the header that was sent.
  client.ExecuteCloudScript(PullInfo(), call.onResult(), call.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return call.done(); }));
  Outcome<LoginResult> again;  // a sign-in never sends the ticket it replaces
  client.LoginWithCustomID(CustomLogin("someone"), again.onResult(), again.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return again.done(); }));

  // The list is written on the server's threads. Its order is certain because each request was
  // answered before the next one was sent.
  std::lock_guard lock(odd.mutex);
  EXPECT_EQ(odd.tickets, (std::vector<std::string>{"-", "odd-ticket-42", "-"}));
  EXPECT_FALSE(log.Contains("odd-ticket-42"));
}

TEST(HttpBackendClientTest, NobodyListeningIsAConnectionError) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  int closedPort = 0;
  {
    LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
    HttpServer server(backend);
    // Starting a real server and letting it go yields a port that was usable a moment ago, which a
    // fixed number couldn't promise.
    closedPort = server.Start();
  }  // stopped: nothing listens there now
  HttpBackendClient client({.baseUrl = "http://127.0.0.1:" + std::to_string(closedPort)}, engine.sharedQueue());
  Outcome<LoginResult> o;
  client.LoginWithCustomID(CustomLogin("x"), o.onResult(), o.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return o.done(); }));
  ASSERT_TRUE(o.error);
  EXPECT_EQ(o.error->code, static_cast<int>(BackendErrorCode::ConnectionError));
  EXPECT_EQ(o.error->errorName, "ConnectionError");
  EXPECT_NE(o.error->errorMessage.find("127.0.0.1:" + std::to_string(closedPort)), std::string::npos)
      << o.error->errorMessage;
}

TEST(HttpBackendClientTest, ClosingWithRequestsInFlightDeliversNothingLater) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  OddServer odd;
  ASSERT_TRUE(odd.server.is_running());
  Outcome<LoginResult> o;
  // Held by pointer so the test can destroy the client in the middle of its requests. Both
  // requests share one Outcome, which outlives the client.
  auto client = std::make_unique<HttpBackendClient>(
      HttpBackendClientOptions{.baseUrl = "http://127.0.0.1:" + std::to_string(odd.port)}, engine.sharedQueue());
  client->LoginWithCustomID(CustomLogin("slow"), o.onResult(), o.onError());
  client->LoginWithCustomID(CustomLogin("slow"), o.onResult(), o.onError());
  std::this_thread::sleep_for(100ms);  // let them reach the server
  const auto closing = std::chrono::steady_clock::now();
  client.reset();  // cancels and joins without waiting out the slow replies
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s);
  // Gives a callback still waiting in the queue the chance to run, so a late delivery would be
  // counted.
  engine.StepFrames(3, 0.1);
  EXPECT_EQ(o.calls, 0);
}

TEST(BackendUrlTest, PlainHttpOnlyToLoopback) {
  struct Case {
    const char* url;
    bool accepted;
    const char* host = "";
    int port = 0;
    const char* prefix = "";
  };
  const Case cases[] = {
      {"http://127.0.0.1:8421", true, "127.0.0.1", 8421},
      {"http://127.200.3.4:1/", true, "127.200.3.4", 1},
      {"http://localhost", true, "localhost", 80},
      {"HTTP://LocalHost:9000/game/", true, "localhost", 9000, "/game"},
      {"http://[::1]:8421", true, "::1", 8421},
      {"http://[::ffff:127.0.0.1]:8421", true, "::ffff:127.0.0.1", 8421},
      {"https://backend.example.com", true, "backend.example.com", 443},  // TLS: any host
      {"http://example.com", false},
      {"http://10.0.0.1:8421", false},
      {"http://192.168.1.20:8421", false},
      {"http://0.0.0.0:8421", false},
      {"http://[::]:8421", false},
      {"http://127.0.0.1.nip.io", false},  // a name, not an address
      {"http://127.1", false},             // not a dotted quad
      {"http://localhost.example.com", false},
      {"http://127.0.0.1@example.com", false},
      {"http://example.com#@127.0.0.1", false},
      {"http://127.0.0.1:8421?x=1", false},
      {"ftp://127.0.0.1", false},
      {"127.0.0.1:8421", false},
      {"http://", false},
      {"http://127.0.0.1:", false},
      {"http://127.0.0.1:0", false},
      {"http://127.0.0.1:65536", false},
      {"http://127.0.0.1:80a", false},
      {"http://[::1", false},
      {"http://127.0.0.1/a b", false},
      {"http://127.0.0.1/../x", false},
      {"", false},
  };
  // Only the queue is needed: the URL is judged in the constructor and no request is sent, so
  // nothing has to listen at these addresses.
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    if (c.accepted) {
      HttpBackendClient client({.baseUrl = c.url}, engine.sharedQueue());
      EXPECT_EQ(client.url().host, c.host);
      EXPECT_EQ(client.url().port, c.port);
      EXPECT_EQ(client.url().pathPrefix, c.prefix);
    } else {
      EXPECT_THROW(HttpBackendClient({.baseUrl = c.url}, engine.sharedQueue()), std::invalid_argument);
    }
  }

  // Remote plain http only when asked for in so many words, and then with a warning.
  engine::LogCapture log;
  HttpBackendClient remote({.baseUrl = "http://10.0.0.1:8421", .allowInsecureRemote = true}, engine.sharedQueue());
  EXPECT_FALSE(remote.url().loopback);
  EXPECT_TRUE(log.Contains("plain HTTP", engine::LogLevel::Warning));
  // Caught by hand instead of with EXPECT_THROW because the message is checked as well; getting
  // past the constructor counts as a failure.
  try {
    HttpBackendClient({.baseUrl = "http://example.com"}, engine.sharedQueue());
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("only for loopback hosts"), std::string::npos) << e.what();
  }
  // The URL is fine here, so the refusal is due to the null queue.
  EXPECT_THROW(HttpBackendClient({.baseUrl = "http://127.0.0.1:1"}, nullptr), std::invalid_argument);
}

TEST(ListenAddressTest, LoopbackOnly) {
  struct Case {
    const char* text;
    bool accepted;
    const char* host = "";
    int port = 0;
  };
  const Case cases[] = {
      {"127.0.0.1:8421", true, "127.0.0.1", 8421},
      {"127.0.0.1:0", true, "127.0.0.1", 0},
      {"localhost:80", true, "127.0.0.1", 80},
      {"[::1]:8421", true, "::1", 8421},
      {"0.0.0.0:8421", false},
      {"192.168.1.2:8421", false},
      {"example.com:8421", false},
      {"::1:8421", false},
      {"127.0.0.1", false},
      {"127.0.0.1:", false},
      {":8421", false},
      {"127.0.0.1:65536", false},
      {"127.0.0.1:-1", false},
      {"[::1]8421", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.accepted) {
      const ListenAddress a = ParseListenAddress(c.text);
      EXPECT_EQ(a.host, c.host);
      EXPECT_EQ(a.port, c.port);
    } else {
      EXPECT_THROW(ParseListenAddress(c.text), std::invalid_argument);
    }
  }
}

TEST(HttpServerStartTest, BusyPortIsAClearError) {
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
  HttpServer first(backend);
  const int port = first.Start();
  HttpServer second(backend);
  // The first server still holds the port. The second has to report that by throwing, and must not
  // disturb the first, which is checked next.
  EXPECT_THROW(second.Start("127.0.0.1", port), std::runtime_error);
  EXPECT_TRUE(first.running());
  first.Stop();
  first.Stop();  // twice is fine
  EXPECT_FALSE(first.running());
}

}  // namespace
}  // namespace platform
