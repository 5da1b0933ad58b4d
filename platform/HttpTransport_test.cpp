/*
 * Tests how the HTTP clients reach their transport, first with no usable module and then over a
 * scripted one that needs no network. The fixture installs the scripted transport for the length
 * of a test. A test queues replies in `results`, drives a client, pumps the engine until the
 * callback has run, and then reads what was asked from `endpoints` and `sent`. Replies are handed
 * out in order, so they are queued before the requests that are to get them. The tests touch these
 * lists without the lock, at moments when no request is under way.
 */
#include "platform/HttpTransport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ModuleTesting.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/HttpBackendClient.h"
#include "platform/WebClient.h"
#include "platform/WebTestSupport.h"

namespace platform {
namespace {

TEST(HttpModuleTest, WhatIsNoModuleOfThisBuildIsAClearError) {
  const engine::NotModules files(kHttpModuleFile);
  const std::filesystem::path& dir = files.dir;
  const std::string& garbage = files.garbage;
  const std::string& math = files.library;
  // An empty path would leave the last case below without a library to open, so the test stops
  // here.
  ASSERT_FALSE(math.empty());

  struct Case {
    std::string path;
    std::string message;
  };
  // Each case stops at a different point. The bare file name is refused for being relative; a
  // directory is told as missing, just like a file that isn't there; the garbage file exists but
  // doesn't load; the library lacks the entry point.
  const Case cases[] = {
      {kHttpModuleFile, "the HTTP module's path 'burrow-http.so' is not absolute"},
      {(dir / "elsewhere" / kHttpModuleFile).string(), "is missing (it is built beside the executable)"},
      {dir.string(), "is missing"},
      {garbage, "cannot load the HTTP module: " + garbage},
      {math, "is not an HTTP module: it has no burrow_http_module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(LoadHttpModule(c.path, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(HttpModuleTest, WithoutTheModuleTheHttpClientsCannotBeSetUp) {
  // This test executable has no module beside it and links no transport.
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  // The link is resolved so that the expected path follows the real executable, whatever the
  // working directory or the name it was started by.
  const std::string beside =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / kHttpModuleFile).string();
  const std::string missing = "the HTTP module '" + beside + "' is missing";
  try {
    // Reaching the next line means that no exception came. One that is not a std::runtime_error
    // passes the catch below and fails the test as well.
    HttpTransport::Require();
    ADD_FAILURE() << "a transport without the module";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  // The same words must come out of the client's constructor: a missing module shows when the
  // client is made, not at its first request.
  try {
    HttpBackendClient client({.baseUrl = "http://127.0.0.1:8421"}, engine.sharedQueue());
    ADD_FAILURE() << "a backend client without the module";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(HttpWebClient(HttpWebClientOptions{}, engine.sharedQueue()), std::runtime_error);
  // A bad address is still told as one, before any module is looked for.
  EXPECT_THROW(HttpBackendClient({.baseUrl = "ftp://127.0.0.1"}, engine.sharedQueue()), std::invalid_argument);
}

// Answers each request with the next scripted result and records what it was asked.
class ScriptedTransport final : public IHttpTransport {
 public:
  // A request with the number of the connection that carried it, so that a test can tell a reused
  // connection from a new one.
  struct Sent {
    int connection = 0;
    HttpRequest request;
  };

  // What SupportsTls answers; a test that wants a transport without TLS clears it before it makes
  // a client.
  bool tls = true;
  // Guards the three lists below, since clients may connect and send from their worker threads.
  std::mutex mutex;
  std::vector<HttpEndpoint> endpoints;
  std::vector<Sent> sent;
  std::deque<HttpResult> results;

  bool SupportsTls() const override { return tls; }

  std::unique_ptr<IHttpConnection> Connect(const HttpEndpoint& endpoint) override {
    std::lock_guard lock(mutex);
    endpoints.push_back(endpoint);
    // The size is taken after the push, so the first connection is number 1 and the second number
    // 2.
    return std::make_unique<Connection>(*this, static_cast<int>(endpoints.size()));
  }

 private:
  class Connection final : public IHttpConnection {
   public:
    Connection(ScriptedTransport& owner, int number) : owner_(owner), number_(number) {}
    HttpResult Send(const HttpRequest& request) override {
      std::lock_guard lock(owner_.mutex);
      // The request is copied, so it can still be read when the sender's own is gone.
      owner_.sent.push_back({number_, request});
      // With nothing scripted the request fails at once, so one request too many ends as an error
      // and doesn't leave the test waiting.
      if (owner_.results.empty()) return HttpResult{HttpError::Connection, "Connection", false, false, 0, {}, {}};
      HttpResult result = std::move(owner_.results.front());
      owner_.results.pop_front();
      return result;
    }
    // Send never waits for a network, so there is nothing to cancel.
    void Stop() override {}

   private:
    // The connection uses the transport's lock and lists, so the transport must outlive it.
    ScriptedTransport& owner_;
    const int number_;
  };
};

class ScopedTransport {
 public:
  explicit ScopedTransport(std::shared_ptr<IHttpTransport> transport)
      : previous_(HttpTransport::Set(std::move(transport))) {}
  // Puts back what was set before. If that was null, the clients go back to the module.
  ~ScopedTransport() { HttpTransport::Set(previous_); }

 private:
  std::shared_ptr<IHttpTransport> previous_;
};

// `error` keeps its default None, which marks a reply of whatever status: 400 and 503 are replies
// here too, not transport failures.
HttpResult Answered(int status, std::string body, HttpHeaders headers = {}) {
  HttpResult result;
  result.status = status;
  result.body = std::move(body);
  result.headers = std::move(headers);
  return result;
}

struct HttpOverTransportTest : ::testing::Test {
  // The order of the members matters: `scoped` comes last, so it installs a transport that already
  // exists and is the first to go, restoring the previous one.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
  ScopedTransport scoped{transport};

  // One sign-in through `client`; the error it ends with, none when it succeeded.
  std::optional<BackendError> SignIn(HttpBackendClient& client) {
    std::optional<BackendError> error;
    bool done = false;
    LoginWithCustomIDRequest req;
    req.customId = "player-1";
    client.LoginWithCustomID(
        req, [&](const LoginResult&) { done = true; },
        [&](const BackendError& e) {
          error = e;
          done = true;
        });
    // The callbacks write to this function's locals, so the wait for `done` has to come before the
    // return.
    EXPECT_TRUE(PumpUntil(engine, [&] { return done; }));
    return error;
  }
};

TEST_F(HttpOverTransportTest, TheBackendClientPostsThroughTheTransport) {
  const BackendError refused = MakeBackendError(BackendErrorCode::InvalidParams, "no such player", 400);
  transport->results.push_back(Answered(400, http::ErrorBody(refused)));
  HttpBackendClient client({.baseUrl = "http://localhost:8421/game", .timeoutSeconds = 7}, engine.sharedQueue());

  const auto error = SignIn(client);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, refused.code);
  EXPECT_EQ(error->errorMessage, "no such player");
  ASSERT_EQ(transport->endpoints.size(), 1u);
  const HttpEndpoint& endpoint = transport->endpoints[0];
  EXPECT_EQ(endpoint.scheme, "http");
  EXPECT_EQ(endpoint.host, "localhost");
  EXPECT_EQ(endpoint.port, 8421);
  EXPECT_EQ(endpoint.timeoutSeconds, 7);
  EXPECT_TRUE(endpoint.keepAlive);
  ASSERT_EQ(transport->sent.size(), 1u);
  const HttpRequest& request = transport->sent[0].request;
  EXPECT_EQ(request.method, "POST");
  // The path of the base address, "/game", goes in front of the call's own path, while its host
  // and port went into the endpoint.
  EXPECT_EQ(request.path, "/game/api/LoginWithCustomID");
  EXPECT_NE(request.body.find("\"player-1\""), std::string::npos) << request.body;
  EXPECT_EQ(request.maxReplyBytes, http::kMaxReplyBytes);
  // The deadline is a point in time set when the request was made, so at most 7 s are left by now.
  // If 0.1 s has passed, 6.9 s remain; the lower bound allows the test nearly 2 s of delay.
  const auto left = request.deadline - std::chrono::steady_clock::now();
  EXPECT_GT(left, std::chrono::seconds(5));
  EXPECT_LE(left, std::chrono::seconds(7));
  EXPECT_EQ(request.headers, (HttpHeaders{{"Content-Type", "application/json"}, {"Accept", "application/json"}}));
}

TEST_F(HttpOverTransportTest, FailuresOfTheTransportAreToldAsConnectionErrors) {
  struct Case {
    HttpResult result;
    std::string message;
  };
  // Both this result and the next end as Canceled. Only the flags tell them apart, and the client
  // must report them differently.
  HttpResult tooLarge{HttpError::Canceled, "Canceled", true, false, 0, {}, {}};
  HttpResult late{HttpError::Canceled, "Canceled", false, true, 0, {}, {}};
  const Case cases[] = {
      {HttpResult{HttpError::Connection, "Connection", false, false, 0, {}, {}}, "failed: cannot connect"},
      {HttpResult{HttpError::TlsServerVerification, "SSLServerVerification", false, false, 0, {}, {}},
       "the server's certificate could not be verified"},
      {HttpResult{HttpError::Other, "Compression failed", false, false, 0, {}, {}},
       "the request failed (Compression failed)"},
      {HttpResult{HttpError::ConnectionTimeout, "ConnectionTimeout", false, false, 0, {}, {}}, "within 30 s"},
      {late, "within 30 s"},
  };
  // One client goes through all the cases, so each failure must leave it able to send again. It is
  // given no time-out, so the 30 s in the messages is its default.
  HttpBackendClient client({.baseUrl = "http://127.0.0.1:8421"}, engine.sharedQueue());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    transport->results.push_back(c.result);
    const auto error = SignIn(client);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, static_cast<int>(BackendErrorCode::ConnectionError));
    EXPECT_NE(error->errorMessage.find(c.message), std::string::npos) << error->errorMessage;
    EXPECT_NE(error->errorMessage.find("'LoginWithCustomID' at http://127.0.0.1:8421"), std::string::npos)
        << error->errorMessage;
  }
  // Kept out of the table because its code differs: an oversized reply counts as one that can't be
  // parsed, not as a connection error.
  transport->results.push_back(tooLarge);
  const auto error = SignIn(client);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, static_cast<int>(BackendErrorCode::JsonParseError));
  EXPECT_NE(error->errorMessage.find("is larger than 64 MiB"), std::string::npos) << error->errorMessage;
}

TEST_F(HttpOverTransportTest, AConnectionIsKeptOnlyWhileTheServerKeepsIt) {
  const std::string refused = http::ErrorBody(MakeBackendError(BackendErrorCode::InvalidParams, "no", 400));
  struct Case {
    HttpHeaders headers;
    bool reused;  // by the request after
  };
  // The lower-case "connection" also checks that header names match in any case. A keep-alive
  // time-out of 0 leaves no time for reuse, so it counts like a close.
  const Case cases[] = {
      {{{"Keep-Alive", "timeout=5, max=100"}}, true},
      {{{"connection", "close"}}, false},
      {{{"Keep-Alive", "timeout=0"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reused);
    // Only `sent` is cleared, so entries 0 and 1 belong to this round while connection numbers run
    // on: 1 and 1 in the first round, 2 and 3 in the second, 4 and 5 in the third.
    transport->sent.clear();
    HttpBackendClient client({.baseUrl = "http://127.0.0.1:8421"}, engine.sharedQueue());
    transport->results.push_back(Answered(400, refused, c.headers));
    // Without headers of its own: only the first reply decides what the second request does.
    transport->results.push_back(Answered(400, refused));
    SignIn(client);
    SignIn(client);
    ASSERT_EQ(transport->sent.size(), 2u);
    EXPECT_EQ(transport->sent[1].connection == transport->sent[0].connection, c.reused);
  }
}

TEST_F(HttpOverTransportTest, HttpsNeedsATransportWithTls) {
  transport->tls = false;
  // The backend client has one fixed address and can refuse it in the constructor. The web client
  // learns the address with each Get, so there the refusal arrives through the callback.
  EXPECT_THROW(HttpBackendClient({.baseUrl = "https://example.com"}, engine.sharedQueue()), std::invalid_argument);
  HttpWebClient web(HttpWebClientOptions{}, engine.sharedQueue());
  WebFetch fetch;
  web.Get("https://example.com/status.html", {}, fetch.callback());
  ASSERT_TRUE(PumpUntil(engine, [&] { return fetch.calls > 0; }));
  EXPECT_NE(fetch.error.find("no TLS support for https://"), std::string::npos) << fetch.error;
  EXPECT_TRUE(transport->sent.empty());
}

TEST_F(HttpOverTransportTest, TheWebClientGetsThroughTheTransport) {
  transport->results.push_back(Answered(200, "ok"));
  // A reply as far as the transport goes, yet the web client must report both the status and an
  // error text.
  transport->results.push_back(Answered(503, "down"));
  HttpWebClient web(HttpWebClientOptions{.timeoutSeconds = 4, .maxReplyBytes = 100}, engine.sharedQueue());
  WebFetch first;
  web.Get("http://127.0.0.1:9000/web/status.html?r=1", {{"Cache-Control", "no-cache"}}, first.callback());
  ASSERT_TRUE(PumpUntil(engine, [&] { return first.calls > 0; }));
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "ok");
  EXPECT_EQ(first.error, "");
  WebFetch second;
  web.Get("http://127.0.0.1:9000/web/status.html", {}, second.callback());
  ASSERT_TRUE(PumpUntil(engine, [&] { return second.calls > 0; }));
  EXPECT_EQ(second.status, 503);
  EXPECT_NE(second.error.find("HTTP 503"), std::string::npos) << second.error;

  ASSERT_EQ(transport->sent.size(), 2u);
  const HttpRequest& request = transport->sent[0].request;
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/web/status.html?r=1");
  EXPECT_EQ(request.headers, (HttpHeaders{{"Cache-Control", "no-cache"}}));
  EXPECT_EQ(request.maxReplyBytes, 100u);
  EXPECT_EQ(transport->endpoints[0].timeoutSeconds, 4);
  // Unlike the backend client, the web client doesn't ask for the connection to stay open.
  EXPECT_FALSE(transport->endpoints[0].keepAlive);
}

}  // namespace
}  // namespace platform
