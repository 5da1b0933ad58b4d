/*
 * Drives the HTTP server over real loopback sockets and checks what peers get back, which
 * connections stay open, and how many bytes the server says it holds. Well-behaved callers go
 * through httplib or the game's own client, whose callbacks run as the engine is pumped;
 * misbehaving ones use a bare socket that can stop halfway, trickle or leave a reply unread. Tests
 * of load and ordering hold calls inside cloud functions behind gates, wait for the server's
 * counters to show the state they need, and then open the gates. The later tests turn the client
 * against a server with odd replies and check which addresses client and server accept. Since the
 * server works on threads of its own, its state is waited for with a bound before a test relies on
 * it.
 */
#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the address sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__;
// this macro carries the first, and the checks below test both. The two #if lines are nested
// because a compiler without __has_feature could not parse a call to it on the same line.
#define BURROW_HAS_ASAN 1
#endif
#endif
#ifndef BURROW_HAS_ASAN
#define BURROW_HAS_ASAN 0
#endif
#if defined(__SANITIZE_ADDRESS__) || BURROW_HAS_ASAN
// Declared by hand, so no sanitizer header is needed. The sanitizer's runtime supplies it, hence
// the declaration stands only in builds that have one; HeapInUse calls it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <malloc.h>

#include <atomic>
#include <filesystem>
#include <future>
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
#include "server/LoopbackPeers.h"

namespace platform {
namespace {

namespace json = engine::json;
using namespace std::chrono_literals;

// The time the backend's clock gives in the fixture and in HeldCallsServer. Being fixed, it can be
// compared exactly with the time that pullInfo returns.
constexpr int64_t kServerNowMs = 1'767'225'600'000;

// One callback of a request: the result or the error.
template <class T>
struct Outcome {
  // Both callbacks below capture `this`, so an Outcome must stay where it is and outlive the
  // request. A vector of them has to get its full size before the first callback is taken, as
  // growing it would move them.
  std::optional<T> result;
  std::optional<BackendError> error;
  // Counts results and errors together, so a request answered twice, or with one of each, shows as
  // 2.
  int calls = 0;
  bool done() const { return calls > 0; }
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

// A bare loopback connection, for peers that don't behave like a client should.
class RawConnection {
 public:
  // `receiveBuffer`, when given, keeps what the kernel takes for this peer small.
  explicit RawConnection(int port, int receiveBuffer = 0) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Set before connect, because TCP settles the window scale in the handshake; set later, the
    // peer could already have offered a larger window.
    if (fd_ >= 0 && receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failure is kept rather than thrown; a test that depends on the connection asks connected()
    // or sees its first Send fail.
    connected_ = fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawConnection() {
    if (fd_ >= 0) close(fd_);
  }
  // The destructor closes the descriptor, so a copy would close it a second time, by when the
  // number may belong to another socket.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  // True when the server has neither closed the connection nor sent anything within `wait`.
  bool QuietFor(std::chrono::milliseconds wait) {
    // poll gives 0 only when the time runs out. A close makes the socket readable just as data
    // does, so either one ends the quiet, and so does an error from poll.
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(wait.count())) == 0;
  }
  // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
  // end the whole test program instead of returning false. A partial send counts as a failure too.
  // Empty text succeeds and sends nothing.
  bool Send(std::string_view text) {
    return send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // Whether the server has sent something (or closed) already.
  bool Answered() {
    // A zero timeout makes this a look at the present moment: false means nothing has come yet,
    // not that nothing will.
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }
  // What comes until `marker` has arrived (and the rest of that read); none when it doesn't
  // within `limit`.
  std::optional<std::string> ReadUntil(std::string_view marker, std::chrono::milliseconds limit) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The whole of what has come is searched after each read, so a marker split between two reads
    // is still found.
    while (got.find(marker) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      // A timeout or an interrupted poll goes back to the top, where the deadline decides; the
      // time left is worked out anew, so the waits together stay within `limit`.
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      // A close or an error before the marker gives none, and what had come until then is dropped.
      if (n <= 0) return std::nullopt;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  // One whole reply with a Content-Length (the connection stays open); none on failure.
  std::optional<std::string> ReadReply(std::chrono::milliseconds limit) {
    // Reads to the end of the head, then as many body bytes as the head announces. With a head of
    // 120 bytes and a Content-Length of 45 it reads until it has 165; the first read may already
    // have brought part or all of the body.
    auto got = ReadUntil("\r\n\r\n", limit);
    if (!got) return std::nullopt;
    const size_t headEnd = got->find("\r\n\r\n") + 4;
    const size_t field = got->find("Content-Length: ");
    // Found beyond the head, the text belongs to the body and is no header. Without a length there
    // is nothing to wait for, so what has come is returned as it is.
    if (field == std::string::npos || field > headEnd) return got;
    // 16 is the length of "Content-Length: "; stoul stops at the carriage return after the digits.
    const size_t length = std::stoul(got->substr(field + 16));
    // The body gets a fresh deadline, so the whole call may take up to twice `limit`.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got->size() < headEnd + length) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return std::nullopt;
      got->append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  // Everything until the server closes; none when it doesn't close within `limit`.
  std::optional<std::string> ReadUntilClosed(std::chrono::milliseconds limit) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      // A reset ends the reading like an orderly close. A connection closed without a word gives
      // an empty string, which callers tell apart from none, the answer for one still open at the
      // limit.
      if (n <= 0) return got;
      got.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  bool connected_ = false;
};

// Breaks off inside a header's name, so the head can't be complete and the server has to treat the
// connection as being in the middle of a request.
constexpr const char* kPartialHead = "POST /api/LoginWithCustomID HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Len";

// Waits (bounded) until the server holds `n` connections.
bool OpenConnectionsReach(const HttpServer& server, size_t n) {
  // Needed because connect succeeds once the kernel has finished the handshake, which may be
  // before the server has accepted the connection. The count must match exactly: with more than
  // `n` open, this waits for some to go.
  const auto limit = std::chrono::steady_clock::now() + 5s;
  while (server.openConnections() != n) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Waits (bounded, never sleeping) until `done` holds.
template <class Done>
bool Eventually(Done done, std::chrono::milliseconds limit = 10s) {
  // The condition is tried before the clock is looked at, so one that already holds succeeds
  // whatever the limit. Yielding instead of sleeping keeps the gaps between tries short, for
  // states that may not last.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

// The id is pasted into the JSON as it stands, so it must hold no quote or backslash.
httplib::Result CustomSignIn(httplib::Client& client, const std::string& id) {
  return client.Post("/api/LoginWithCustomID", R"({"customId": ")" + id + R"(", "createAccount": true})",
                     "application/json");
}

// The members' order matters: the server keeps a reference to the backend, so it is declared after
// it and destroyed, and thereby stopped, before it. The engine is made from the clock and follows
// it for the same reason. Each test gets a fresh in-memory database and a free port of its own.
struct HttpServerTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, [] { return kServerNowMs; }}};
  HttpServer server{backend};
  int port = 0;

  void SetUp() override { port = server.Start(); }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
  // The client delivers through the engine's shared queue, so its callbacks wait until the test
  // pumps the engine; a test that only slept would never see an answer.
  HttpBackendClient MakeClient(double timeoutSeconds = 5) {
    return HttpBackendClient({.baseUrl = BaseUrl(), .timeoutSeconds = timeoutSeconds}, engine.sharedQueue());
  }
};

TEST_F(HttpServerTest, SignInThenPullInfoOverHttp) {
  HttpBackendClient client = MakeClient();

  // Before any sign-in the backend asks for one, and says so through the error record.
  Outcome<ExecuteCloudScriptResult> early;
  // No ticket is held yet, so this shows the backend's refusal coming back whole through HTTP:
  // code, name and status 401.
  client.ExecuteCloudScript(PullInfo(), early.onResult(), early.onError());
  EXPECT_FALSE(early.done());  // never inside the call
  ASSERT_TRUE(PumpUntil(engine, [&] { return early.done(); }));
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->code, static_cast<int>(BackendErrorCode::NotAuthenticated));
  EXPECT_EQ(early.error->errorName, "NotAuthenticated");
  EXPECT_EQ(early.error->httpCode, 401);

  // Begun before the sign-in, so that a ticket written by the client or the server at any point
  // from then on would be caught by the check at the end.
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
  // The value can match only if the call ran on the fixture's backend with its fixed clock; the
  // default of 0 stands in when the field is absent.
  EXPECT_EQ(pull.result->functionResult.value("playfabTime", int64_t{0}), kServerNowMs);

  // Several at once, each answered exactly once.
  std::vector<Outcome<ExecuteCloudScriptResult>> many(6);
  // The vector already has its six elements, so the `this` each callback captured stays valid. The
  // calls are all under way before the first pump.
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

  // The server keeps its log lines for a while before writing them. Stopping it first puts them
  // into the capture; otherwise the search for the ticket could pass on a log that is not complete
  // yet.
  server.Stop();
  for (const auto& e : log.entries()) {
    EXPECT_EQ(e.text.find(login.result->sessionTicket), std::string::npos) << e.text;
  }
}

TEST_F(HttpServerTest, MalformedRequestsGetClearErrorsAndTheServerGoesOn) {
  httplib::Client raw("127.0.0.1", port);
  raw.set_read_timeout(5, 0);
  // One object around a hundred arrays makes 101 levels, past the 64 that are allowed, though the
  // text is well-formed JSON.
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
  // The expected status depends on what is wrong: 404 for a path or a name that can't be an
  // operation, 405 for another method on an API path, 413 for size, 400 for the rest. A
  // well-formed but unknown operation gets 400 where "Login-With" gets 404. The size case is one
  // byte past the limit.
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
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const std::optional<BackendError> error = http::ReadErrorBody(res->body);
    ASSERT_TRUE(error) << res->body;
    EXPECT_EQ(error->code, c.code);
    // The name must be the one belonging to the code, so the two fields of an error record can't
    // drift apart.
    EXPECT_EQ(error->errorName, ErrorNameFromCode(c.code));
    EXPECT_NE(error->errorMessage.find(c.message), std::string::npos) << error->errorMessage;
  }

  // A plain sign-in after the whole run of refusals shows that none of them left the server unable
  // to answer.
  httplib::Result good =
      raw.Post("/api/LoginWithCustomID", R"({"customId": "after", "createAccount": true})", "application/json");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
  const auto body = json::ParseValue(good->body);
  EXPECT_TRUE(body["data"]["sessionTicket"].is_string());
}

// A line per request, kept and written many at a time rather than one write per request;
// Stop writes what is still kept.
TEST_F(HttpServerTest, EveryRequestIsLoggedTheLinesGoOutTogetherAndStopLosesNone) {
  engine::LogCapture log;
  httplib::Client raw("127.0.0.1", port);
  // Three requests a round make 90 in all, 30 of each kind; the sign-ins go round three ids, so
  // most of them meet an account that exists.
  constexpr int kEach = 30;
  for (int i = 0; i < kEach; ++i) {
    ASSERT_TRUE(raw.Get("/status.html"));
    ASSERT_TRUE(CustomSignIn(raw, "logged-" + std::to_string(i % 3)));
    ASSERT_TRUE(raw.Get("/nowhere"));
  }
  server.Stop();
  const std::vector<std::string> kinds = {"GET /status.html 200", "POST /api/LoginWithCustomID 200",
                                          "GET /nowhere 404 InvalidParams"};
  size_t entries = 0;
  std::vector<int> lines(kinds.size());
  for (const auto& e : log.entries()) {
    bool counted = false;
    for (size_t k = 0; k < kinds.size(); ++k) {
      // One log entry may hold many lines, so every occurrence in it is counted, each search
      // starting one character past the last hit.
      for (size_t at = e.text.find(kinds[k]); at != std::string::npos; at = e.text.find(kinds[k], at + 1)) {
        ++lines[k];
        counted = true;
      }
    }
    if (counted) {
      ++entries;
      EXPECT_EQ(e.level, engine::LogLevel::Info);
    }
  }
  // Exactly 30 of each kind: a line lost at Stop gives fewer, one written twice gives more.
  EXPECT_EQ(lines, std::vector<int>(kinds.size(), kEach));
  // Thirty entries would already mean three lines in each, so fewer than 30 for 90 requests proves
  // that lines go out together.
  EXPECT_LT(entries, static_cast<size_t>(kEach));
}

TEST(HttpServerLimitsTest, IdleAndSlowPeersDontKeepOthersWaiting) {
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
  // Long enough that every peer below is still held when the newcomer asks.
  HttpServer server(backend, nullptr, {.idle = 60s, .head = 60s, .request = 60s});
  const int port = server.Start();
  // Far more than the few threads a server used to have: silent connections, keep-alive
  // clients between requests, and peers that stop in the middle of a request's head.
  std::vector<std::unique_ptr<RawConnection>> silent;
  std::vector<std::unique_ptr<RawConnection>> slow;
  std::vector<std::unique_ptr<httplib::Client>> idle;
  // Each round adds one connection of each sort, 36 in all, with nothing closing them while the
  // deadlines stand at 60 s.
  for (int i = 0; i < 12; ++i) {
    silent.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(silent.back()->connected());
    slow.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(slow.back()->Send(kPartialHead));
    idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
    idle.back()->set_keep_alive(true);
    auto res = CustomSignIn(*idle.back(), "idle-" + std::to_string(i));
    ASSERT_TRUE(res) << httplib::to_string(res.error());
  }
  // Makes certain that the server itself holds all 36 before the newcomer comes, rather than some
  // still waiting to be accepted.
  ASSERT_TRUE(OpenConnectionsReach(server, 36));

  // A generous bound: the point is that it is answered at all, not how fast.
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5s);
  client.set_read_timeout(5s);
  auto res = CustomSignIn(client, "newcomer");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);

  // A keep-alive client goes on over the same connection, many requests long.
  for (int i = 0; i < 20; ++i) {
    auto again = CustomSignIn(*idle.front(), "idle-0");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    // A reply that said close would make the client open a new connection for its next request,
    // and the loop would no longer show that one connection lasts.
    EXPECT_NE(again->get_header_value("Connection"), "close") << "request " << i;
  }
}

TEST(HttpServerLimitsTest, SilentAndSlowPeersAreCutOffAtTheirDeadlinesHoweverTheyTrickle) {
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
  // Short deadlines keep the test short. The request's is twice the head's, so a body has time
  // left after its head has come at once.
  HttpServer server(backend, nullptr, {.idle = 300ms, .head = 300ms, .request = 600ms});
  const int port = server.Start();

  RawConnection silent(port);
  const auto silentEnd = silent.ReadUntilClosed(5s);
  ASSERT_TRUE(silentEnd);
  // Closed without a reply: an empty string means that the connection ended and nothing was sent
  // before.
  EXPECT_EQ(*silentEnd, "");

  // A byte every 50 ms would keep a deadline that starts again with each read open for ever.
  const std::string head = "POST /api/LoginWithCustomID HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                           "X-Padding: " + std::string(200, 'x') + "\r\nContent-Length: 100\r\n\r\n";
  struct Case {
    const char* what;
    std::string sentAtOnce;  // then the rest a byte at a time
  } cases[] = {
      {"head a byte at a time", ""},
      {"body a byte at a time", head},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection trickle(port);
    ASSERT_TRUE(trickle.Send(c.sentAtOnce));
    // The head is 323 bytes, which at 50 ms each would take over 16 s, and the 100 bytes of body
    // would take 5 s. Both are well past the 4 s the loop allows, so it can end with `closed` set
    // only if the server cut the peer off. With a 300 ms deadline that should come after about six
    // bytes of a head.
    const std::string rest = c.sentAtOnce.empty() ? head : std::string(100, ' ');
    bool closed = false;
    const auto until = std::chrono::steady_clock::now() + 4s;
    for (size_t i = 0; i < rest.size() && !closed && std::chrono::steady_clock::now() < until; ++i) {
      // The end shows either as a failed send or as the socket turning readable. The wait for
      // quiet is also what spaces the bytes 50 ms apart.
      closed = !trickle.Send(rest.substr(i, 1)) || !trickle.QuietFor(50ms);
    }
    EXPECT_TRUE(closed);
  }
  EXPECT_TRUE(OpenConnectionsReach(server, 0));
}

TEST(HttpServerLimitsTest, PastTheCapTheConnectionIdleLongestMakesRoom) {
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
  // With room for three, the newcomer below is the fourth, so one of those held has to go; the
  // long deadlines make sure none goes for another reason.
  HttpServer server(backend, nullptr, {.maxConnections = 3, .idle = 60s, .head = 60s, .request = 60s});
  const int port = server.Start();
  // Each one opened after the server holds the one before, so that their order is known.
  const auto open = [&](bool midRequest) {
    auto c = std::make_unique<RawConnection>(port);
    if (midRequest) c->Send(kPartialHead);
    return c;
  };
  // In the second case the oldest connection, at 0, is in the middle of a request, so the one
  // closed is at 1, the older of the two idle ones. Age decides only within a group.
  struct Case {
    const char* what;
    std::vector<bool> midRequest;  // the three held, oldest first
    size_t closed;                 // the one that makes room
  } cases[] = {
      {"all idle: the oldest", {false, false, false}, 0},
      {"idle before mid-request, however old", {true, false, false}, 1},
      {"all mid-request: the oldest", {true, true, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (bool mid : c.midRequest) {
      held.push_back(open(mid));
      ASSERT_TRUE(OpenConnectionsReach(server, held.size()));
    }
    {
      // The inner scope closes the newcomer's connection before the count is expected to fall to
      // 0.
      httplib::Client newcomer("127.0.0.1", port);
      newcomer.set_read_timeout(5s);
      auto res = CustomSignIn(newcomer, "newcomer");
      ASSERT_TRUE(res) << httplib::to_string(res.error());
      EXPECT_EQ(res->status, 200);
      for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == c.closed) {
          const auto end = held[i]->ReadUntilClosed(5s);
          ASSERT_TRUE(end);
          EXPECT_EQ(*end, "");
        } else {
          // Those not chosen must be neither closed nor sent anything; the short wait gives a
          // wrong close time to show.
          EXPECT_TRUE(held[i]->QuietFor(100ms));
        }
      }
    }
    held.clear();
    // The next case has to begin with an empty server, or a connection left from this one would
    // take one of the three places and change who is oldest.
    ASSERT_TRUE(OpenConnectionsReach(server, 0));
  }
}

TEST(HttpServerLimitsTest, LargeBodiesShareABudgetAndGiveItBackAfterTheReply) {
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
  HttpServer server(backend, nullptr, {.maxBytesInFlight = 1u << 20});
  const int port = server.Start();
  // Spaces after the object leave the JSON valid, so the body weighs what the test wants and still
  // signs in. `size` must be no less than the bare login, or the subtraction wraps.
  const auto padded = [](const std::string& id, size_t size) {
    const std::string login = R"({"customId": ")" + id + R"(", "createAccount": true})";
    return login + std::string(size - login.size(), ' ');
  };
  // Waits for the exact figure; used with 0, it shows that all that was counted has been given
  // back.
  const auto inFlightReaches = [&](size_t n) {
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (server.bytesInFlight() != n) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  };

  // Counted as declared (with the buffer it is read through), while only half of it has come.
  const size_t firstSize = 800u << 10;
  const std::string firstBody = padded("first", firstSize);
  RawConnection first(port);
  // Asks for the connection to be closed after the reply, which is what lets ReadUntilClosed below
  // return it.
  ASSERT_TRUE(first.Send("POST /api/LoginWithCustomID HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                         "Content-Type: application/json\r\nContent-Length: " +
                         std::to_string(firstSize) + "\r\n\r\n" + firstBody.substr(0, firstSize / 2)));
  ASSERT_TRUE(Eventually([&] { return server.bytesInFlight() >= firstSize; }));

  // Another large body doesn't fit, however it comes; small calls still do.
  const std::string second = padded("second", 400u << 10);
  httplib::Client sized("127.0.0.1", port);
  sized.set_read_timeout(5s);
  auto refused = sized.Post("/api/LoginWithCustomID", second, "application/json");
  httplib::Client chunked("127.0.0.1", port);
  chunked.set_read_timeout(5s);
  // Sent in chunks, the body declares no length, so the server can find out only while reading
  // that it doesn't fit. The refusal must be the same as for the body with a declared size.
  auto refusedChunked = chunked.Post(
      "/api/LoginWithCustomID",
      [&](size_t offset, httplib::DataSink& sink) {
        const size_t n = std::min<size_t>(64 * 1024, second.size() - offset);
        sink.write(second.data() + offset, n);
        if (offset + n >= second.size()) sink.done();
        return true;
      },
      "application/json");
  for (const httplib::Result* res : {&refused, &refusedChunked}) {
    ASSERT_TRUE(*res) << httplib::to_string(res->error());
    EXPECT_EQ((*res)->status, 503);
    EXPECT_EQ((*res)->get_header_value("Retry-After"), "1");
    const auto error = http::ReadErrorBody((*res)->body);
    ASSERT_TRUE(error) << (*res)->body;
    EXPECT_EQ(error->code, static_cast<int>(BackendErrorCode::ServiceUnavailable));
    EXPECT_NE(error->errorMessage.find("as many request bodies as it holds (1 MiB)"), std::string::npos);
  }
  httplib::Client small("127.0.0.1", port);
  auto fine = CustomSignIn(small, "small");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->status, 200);

  // The first one is answered once it has come whole, and gives its share back.
  ASSERT_TRUE(first.Send(firstBody.substr(firstSize / 2)));
  const auto reply = first.ReadUntilClosed(5s);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->starts_with("HTTP/1.1 200")) << reply->substr(0, 200);
  ASSERT_TRUE(inFlightReaches(0));
  // The very body that was refused now goes through, so the room came back and the refusal left
  // nothing counted.
  auto again = sized.Post("/api/LoginWithCustomID", second, "application/json");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_TRUE(inFlightReaches(0));
}

TEST(HttpServerLimitsTest, ThousandsOfHeldConnectionsKeepNoClientOut) {
  // Both ends of each connection live in this process, so 2000 held connections need some 4000
  // descriptors, besides those of the calls. Where the limit can't be raised, the test is skipped
  // rather than failed.
  if (!loopback::RaiseDescriptorLimit(6000)) GTEST_SKIP() << "this test needs 6000 file descriptors";
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
  HttpServer server(backend);
  const int port = server.Start();
  loopback::HeldConnections held({.port = port, .idle = 1000, .slow = 1000});
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (server.openConnections() < 1900 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(5ms);
  // Asks for 1900 of the 2000, since connections closed at their deadlines are being replaced all
  // the while and the count need not stand at the full number.
  ASSERT_GE(server.openConnections(), 1900u);

  // Long enough that the held ones are closed at their deadlines and come back.
  int calls = 0;
  int answered = 0;
  httplib::Client kept("127.0.0.1", port);
  kept.set_keep_alive(true);
  kept.set_read_timeout(5s);
  const auto start = std::chrono::steady_clock::now();
  // Goes on for at least 3 s and until 1000 held connections have been closed, but not past the 30
  // s counted from before the connections were awaited.
  while ((std::chrono::steady_clock::now() - start < 3s || held.closedByServer() < 1000) &&
         std::chrono::steady_clock::now() < limit) {
    httplib::Client once("127.0.0.1", port);
    once.set_read_timeout(5s);
    // Each round calls once over a new connection, which has to be let in among the held ones, and
    // once over a connection kept from round to round.
    for (httplib::Client* client : {&once, &kept}) {
      ++calls;
      auto res = CustomSignIn(*client, "caller");
      if (res && res->status == 200) ++answered;
    }
  }
  EXPECT_GE(held.closedByServer(), 1000);
  // At least 99 in 100, in whole numbers: of 500 calls, 495 answered pass and 494 don't.
  EXPECT_GE(answered * 100, calls * 99) << answered << " of " << calls;
}

// Bytes the heap has handed out, by whichever allocator this build runs on.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__) || BURROW_HAS_ASAN
  // The sanitizer puts an allocator of its own in place of the C library's, whose figures would
  // then say nothing of the blocks the test allocates.
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  // Large blocks are mapped straight from the kernel and counted apart in hblkhd; without them a
  // long string might not show at all. mallinfo2 is used because its fields are size_t, where the
  // older call's are int.
  return info.uordblks + info.hblkhd;
#endif
}

std::string Repeated(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(ParsedJsonBytesTest, BoundsWhatParsingHoldsWithoutCountingPadding) {
  std::string members = "{";
  // The number at the end makes every key different, so all 20000 members stay in the parsed
  // object and none replaces another.
  for (int i = 0; i < 20000; ++i) members += (i ? ",\"" : "\"") + std::string(20, 'k') + std::to_string(i) + "\":1";
  members += "}";
  std::string nested;
  // Sixty objects, each holding an array, make 120 levels with hardly anything in them, so the
  // cost of the containers themselves dominates.
  for (int i = 0; i < 60; ++i) nested += "{\"a\":[";
  for (int i = 0; i < 60; ++i) nested += "]}";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a small call padded with spaces", R"({"customId": "padded", "createAccount": true})" + std::string(200000, ' ')},
      {"numbers", "[" + Repeated("0,", 50000) + "0]"},
      {"empty objects", "[" + Repeated("{},", 50000) + "{}]"},
      {"empty arrays", "[" + Repeated("[],", 50000) + "[]]"},
      {"short strings", "[" + Repeated("\"\",", 50000) + "\"\"]"},
      {"long strings with escapes", "[" + Repeated("\"" + std::string(40, 'x') + "\\\"\\n\",", 20000) + "1]"},
      {"long keys", members},
      {"nested", nested},
      {"one long string", "{\"pad\": \"" + std::string(300000, 'p') + "\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t estimate = ParsedJsonBytes(c.text);
    const size_t before = HeapInUse();
    const json::Value parsed = json::Value::parse(c.text);
    // The difference in heap use is taken while `parsed` is alive, and the estimate is made before
    // the first reading, so nothing but the parsed value should lie between the two.
    const size_t held = HeapInUse() - before;
    // An estimate below what is really held would let peers make the server hold more than its
    // budget.
    EXPECT_GE(estimate, held);
    // Close enough that the budget is not spent on what is not there.
    EXPECT_LE(estimate, 3 * held + 4096);
  }
}

// Opened once; every waiter goes on from then.
class Gate {
 public:
  void Open() {
    // Setting a promise twice throws, and the destructor of HeldCallsServer opens every gate
    // again, so a second Open must do nothing. The flag is a plain bool: Open belongs to the
    // test's thread, Wait to any.
    if (!std::exchange(opened_, true)) promise_.set_value();
  }
  // A shared future stays ready once set, so a call that arrives after Open passes straight
  // through.
  void Wait() const { future_.wait(); }

 private:
  bool opened_ = false;
  std::promise<void> promise_;
  // Made from promise_, which therefore has to be declared before it.
  std::shared_future<void> future_ = promise_.get_future().share();
};

// A backend whose calls a test holds inside their cloud function ("holdReading",
// "holdWriting", each at the gate its "gate" names) or answers with a reply of a size it
// names ("echo"), served over HTTP with the limits given.
struct HeldCallsServer {
  explicit HeldCallsServer(HttpServerLimits limits, bool onDisk = false) : limits(limits) {
    LocalBackendOptions options{":memory:", BURROW_DATA_DIR, [] { return kServerNowMs; }};
    // A database in memory has a single connection, so a call held inside its function would keep
    // every other call out. Tests that need calls to run side by side ask for a file, in a new
    // directory that the destructor removes.
    if (onDisk) {
      std::string pattern = (std::filesystem::temp_directory_path() / "burrow-http-XXXXXX").string();
      if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
      options.databasePath = (dir / "backend.sqlite").string();
    }
    backend = std::make_unique<LocalBackend>(options);
    const auto hold = [this](CloudContext& ctx) {
      const int gate = ctx.args().value("gate", 0);
      // The write comes before the wait, so the call is held with its write under way and not yet
      // committed.
      if (ctx.args().value("write", false)) ctx.Set("held", true);
      // Counted before the wait: once a test sees the number rise, the call is inside its function
      // and stays there until its gate opens.
      ++entered[gate];
      gates[gate].Wait();
      return json::Value(true);
    };
    backend->RegisterCloudFunction("holdWriting", hold);
    backend->RegisterCloudFunction("holdReading", hold, FunctionAccess::ReadsOnly);
    backend->RegisterCloudFunction(
        "echo",
        [this](CloudContext& ctx) {
          // Tells calls that ran from calls refused beforehand, which the reply's status alone
          // would not prove.
          ++echoed;
          return json::Value(std::string(ctx.args().value("bytes", size_t{0}), 'e'));
        },
        FunctionAccess::ReadsOnly);
    // Made last, when every cloud function is registered, so no request can come in before its
    // function is known.
    server = std::make_unique<HttpServer>(*backend, nullptr, limits);
    port = server->Start();
  }
  ~HeldCallsServer() {
    // Has to come before Stop, which waits for the server's threads: a worker still waiting at a
    // gate would keep it from ever returning. The server then goes before the backend it refers
    // to, and the directory last, when the database in it is closed.
    for (Gate& g : gates) g.Open();  // a failed test leaves none held
    server->Stop();
    server.reset();
    backend.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string SignIn(const std::string& id) {
    // Goes straight to the backend, so a sign-in adds no connection and no bytes to the counts the
    // tests compare. A refused one gives an empty ticket.
    const Reply reply = backend->Handle("LoginWithCustomID", {{"customId", id}, {"createAccount", true}}, "");
    return reply.result.value("sessionTicket", "");
  }

  // Kept so that tests can work out their bounds from the limits in force, defaults included.
  const HttpServerLimits limits;
  std::filesystem::path dir;
  std::unique_ptr<LocalBackend> backend;
  std::unique_ptr<HttpServer> server;
  int port = 0;
  Gate gates[2];
  // Raised on the server's worker threads and read by the test's, hence atomic; one count for each
  // gate.
  std::atomic<int> entered[2] = {0, 0};
  std::atomic<int> echoed{0};
};

// The body of a cloud call, padded with a string member to about `size` bytes (it parses
// to as much).
std::string CloudCall(const std::string& function, json::Value params, size_t size = 0) {
  params["version"] = "_16";
  json::Value request = {{"functionName", function}, {"functionParameter", params}};
  const std::string bare = request.dump();
  // The 16 leaves room for the member's name and punctuation, so the body comes out near `size`
  // and not above it. With a bare request of 80 bytes and a size of 1000, the padding is 904
  // characters. A size of 0, or one barely above the bare request, adds none.
  if (size > bare.size() + 16) request["functionParameter"]["pad"] = std::string(size - bare.size() - 16, 'p');
  return request.dump();
}

std::string ApiRequest(const std::string& operation, const std::string& ticket, const std::string& body) {
  // Names no Connection header, and in HTTP/1.1 that leaves the connection open after the reply.
  // The ticket's header is left out altogether when there is no ticket.
  return "POST /api/" + operation + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
         (ticket.empty() ? std::string() : std::string(http::kTicketHeader) + ": " + ticket + "\r\n") +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

int StatusOf(const std::optional<std::string>& reply) {
  // 9 is the length of "HTTP/1.1 ", and atoi stops at the blank after the three digits. No reply,
  // or something that isn't one, gives 0, which matches no status a test expects.
  return reply && reply->starts_with("HTTP/1.1 ") ? std::atoi(reply->c_str() + 9) : 0;
}

// Far longer than an answer should take, so only a test that is failing waits it out.
constexpr auto kBound = 20s;

TEST(HttpServerBudgetTest, RepliesNotReadStayCountedAndPastTheBudgetLargeOnesAreRefusedBeforeTheyRun) {
  // Each reply is more than the kernel takes for a peer that reads nothing, so the server
  // holds it; two fit in the budget, a third in the room kept for the game's calls. A call
  // refused is refused before it runs: one that ran (and may have written) is answered.
  constexpr size_t kReply = 8u << 20;
  // The budget is 20 MiB, and with its quarter more 25. Two replies of 8 MiB make 16; a third
  // makes 24, which fits only the larger figure, and a fourth makes 32, which fits neither. The
  // reply deadline of 60 s keeps unread replies from being dropped meanwhile.
  const HttpServerLimits limits{.reply = 60s, .maxBytesInFlight = 20u << 20, .smallBytes = 16u << 10};
  struct Case {
    const char* what;
    size_t requestSize;
    std::vector<int> statuses;
  } cases[] = {
      {"calls larger than the game's", 100u << 10, {200, 200, 503, 503, 503}},
      {"small calls", 0, {200, 200, 200, 503, 503}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A server for each case, because the room held for a reply goes by the largest that call gave
    // before; one carried over would change how the first call is counted.
    HeldCallsServer s(limits);
    const std::string ticket = s.SignIn("echoer");
    const std::string request =
        ApiRequest("ExecuteCloudScript", ticket, CloudCall("echo", {{"bytes", kReply}}, c.requestSize));
    std::vector<std::unique_ptr<RawConnection>> peers;
    std::vector<int> statuses;
    for (size_t i = 0; i < c.statuses.size(); ++i) {
      // With only 4 KiB asked for as the receive buffer, most of the 8 MiB can't leave the server
      // and stays counted there.
      peers.push_back(std::make_unique<RawConnection>(s.port, 4096));
      ASSERT_TRUE(peers.back()->Send(request));
      // Reads just far enough to learn the status. Each request is sent after the one before has
      // its head, so the order in which they take up the budget is fixed.
      const auto head = peers.back()->ReadUntil("\r\n\r\n", kBound);
      statuses.push_back(StatusOf(head));
      if (statuses.back() == 503) {
        EXPECT_NE(head->find("Retry-After: 1\r\n"), std::string::npos);
      }
    }
    EXPECT_EQ(statuses, c.statuses);
    // As many calls ran as were answered with 200, so none of the refused ones got as far as its
    // function.
    EXPECT_EQ(s.echoed.load(), std::count(statuses.begin(), statuses.end(), 200));

    // The game's small calls with small replies still go through.
    httplib::Client small("127.0.0.1", s.port);
    small.set_read_timeout(kBound);
    auto pulled = small.Post("/api/ExecuteCloudScript", {{http::kTicketHeader, ticket}}, CloudCall("pullInfo", {}),
                             "application/json");
    ASSERT_TRUE(pulled) << httplib::to_string(pulled.error());
    EXPECT_EQ(pulled->status, 200);
    const size_t answered = std::count(statuses.begin(), statuses.end(), 200);
    EXPECT_GE(s.server->bytesInFlight(), answered * kReply);
    // At most 25 MiB and, for each peer and the small call, the 16 KiB that one connection may
    // hold whatever the budget says.
    EXPECT_LE(s.server->bytesInFlightPeak(),
              limits.maxBytesInFlight * 5 / 4 + (peers.size() + 1) * limits.smallBytes);

    // Closing the connections with their replies unread must give back everything that was counted
    // for them.
    peers.clear();
    EXPECT_TRUE(Eventually([&] { return s.server->bytesInFlight() == 0; }));
  }
}

TEST(HttpServerBudgetTest, AlmostWholeBodiesOnManyConnectionsAreCountedWithTheirBuffers) {
  // What a connection holds beside what it counts: its own objects, never a body's buffer.
  constexpr size_t kUncountedPerConnection = 8u << 10;
  constexpr size_t kPeers = 100;
  constexpr size_t kBudget = 512u << 10;
  struct Case {
    const char* what;
    size_t body;
    // The budget is 512 KiB, and 640 with its quarter more. Bodies of 40 KiB may fill the 640, at
    // most 16 of them, and those of 100 KiB the 512, at most 5. Bodies of 4 KiB stay below
    // `smallBytes` and are held whatever the total.
    size_t room;  // 0: all held, past it too
  } cases[] = {
      {"small bodies are all held, past the budget too", 4u << 10, 0},
      {"bodies of the game's size are held up to its room", 40u << 10, kBudget * 5 / 4},
      {"larger ones up to the budget", 100u << 10, kBudget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldCallsServer s({.idle = 60s, .head = 60s, .request = 60s, .maxBytesInFlight = kBudget, .smallBytes = 16u << 10});
    const std::string login = R"({"customId": "almost"})";
    const std::string request = ApiRequest("LoginWithCustomID", "", login + std::string(c.body - login.size(), ' '));
    const size_t heapBefore = HeapInUse();
    std::vector<std::unique_ptr<RawConnection>> peers;
    size_t refused = 0;
    for (size_t i = 0; i < kPeers; ++i) {
      const size_t before = s.server->bytesInFlight();
      peers.push_back(std::make_unique<RawConnection>(s.port));
      // All but the last byte: the server has to go on holding the body and its buffer, and can't
      // pass the request on.
      ASSERT_TRUE(peers.back()->Send(std::string_view(request).substr(0, request.size() - 1)));
      // Each peer is settled, refused or counted, before the next one comes, so `before` is a
      // steady figure to measure from.
      ASSERT_TRUE(Eventually([&] { return peers.back()->Answered() || s.server->bytesInFlight() >= before + c.body; }));
      if (peers.back()->Answered()) {
        EXPECT_EQ(StatusOf(peers.back()->ReadUntil("\r\n", kBound)), 503);
        ++refused;
      }
    }
    // Once a newcomer is answered, the I/O thread has read what came before it.
    httplib::Client newcomer("127.0.0.1", s.port);
    ASSERT_TRUE(newcomer.Get("/status.html"));
    const size_t held = s.server->bytesInFlight();
    const size_t heapHeld = HeapInUse() - heapBefore;
    if (c.room == 0) {
      EXPECT_EQ(refused, 0u);
      EXPECT_GT(held, kBudget * 5 / 4);
    } else {
      EXPECT_GT(refused, kPeers / 2);
      EXPECT_LE(held, c.room);
      // Being under the limit is not enough: less than three bodies' worth of room may be left
      // unused, or the server would be refusing what it could hold.
      EXPECT_GT(held, c.room - c.body * 3);
    }
    EXPECT_LE(s.server->bytesInFlightPeak(), kBudget * 5 / 4 + kPeers * s.limits.smallBytes);
    // Compares the server's own count with the heap. A read buffer left out of the count would,
    // over many connections, push the heap past the 8 KiB allowed for each.
    EXPECT_LE(heapHeld, held + kPeers * kUncountedPerConnection);
  }
}

TEST(HttpServerBudgetTest, ParsedRequestsWaitingForTheBackendKeepTheirShare) {
  // A body of one long string holds its size once parsed, and four times it while it is
  // parsed (the text, the parser's copy of the string, at most twice its length, and the
  // string): the budget takes one waiting and one parsing, not two waiting and one parsing.
  constexpr size_t kBody = 200u << 10;
  // Five and a half bodies, 1100 KiB. With one waiting, a second being parsed needs 1 + 4 = 5 and
  // fits; with two waiting, a third would need 2 + 4 = 6 and doesn't.
  HeldCallsServer s({.maxBytesInFlight = kBody * 11 / 2, .smallBytes = 16u << 10});
  const std::string ticket = s.SignIn("queued");
  // Every call waits for the one held on the only connection an in-memory database has.
  const std::string heldBody = CloudCall("holdWriting", {{"write", true}});
  RawConnection held(s.port);
  ASSERT_TRUE(held.Send(ApiRequest("ExecuteCloudScript", ticket, heldBody)));
  ASSERT_TRUE(Eventually([&] { return s.entered[0] == 1; }));

  const std::string body = CloudCall("pullInfo", {}, kBody);
  std::vector<std::unique_ptr<RawConnection>> queued;
  for (size_t i = 1; i <= 2; ++i) {
    queued.push_back(std::make_unique<RawConnection>(s.port));
    ASSERT_TRUE(queued.back()->Send(ApiRequest("ExecuteCloudScript", ticket, body)));
    ASSERT_TRUE(Eventually([&] {
      // Equality and not a lower bound: once a request is parsed, its text and the room for
      // parsing are given back and only the parsed size stays counted. Waiting for that also makes
      // sure that the next body is not weighed against a parse still going on.
      return s.server->bytesInFlight() == ParsedJsonBytes(heldBody) + i * ParsedJsonBytes(body);
    })) << i << ": " << s.server->bytesInFlight();
  }
  RawConnection third(s.port);
  ASSERT_TRUE(third.Send(ApiRequest("ExecuteCloudScript", ticket, body)));
  EXPECT_EQ(StatusOf(third.ReadUntil("\r\n", kBound)), 503);
  // The first call is still held here, so the refusal came from the budget while the others were
  // waiting and not after they had been served.
  EXPECT_FALSE(held.Answered());

  // Lets the held call finish; the two behind it then get the connection in turn and are answered,
  // so waiting cost them nothing.
  s.gates[0].Open();
  EXPECT_EQ(StatusOf(held.ReadReply(kBound)), 200);
  for (auto& q : queued) EXPECT_EQ(StatusOf(q->ReadReply(kBound)), 200);
  EXPECT_TRUE(Eventually([&] { return s.server->bytesInFlight() == 0; }));
}

TEST(HttpServerBudgetTest, SmallCallsAreAnsweredWhileLargeOnesKeepTheirWorkersBusy) {
  HeldCallsServer s({.maxBytesInFlight = 64u << 20, .smallBytes = 16u << 10}, /*onDisk=*/true);
  // More large calls than there are workers for the game's calls, each held in its function.
  const size_t large = s.limits.workers + 1;
  const std::string body = CloudCall("holdReading", {}, 100u << 10);
  std::vector<std::unique_ptr<RawConnection>> uploaders;
  for (size_t i = 0; i < large; ++i) {
    uploaders.push_back(std::make_unique<RawConnection>(s.port));
    // Each call has an account of its own, so none of them waits merely because its account is
    // busy.
    ASSERT_TRUE(uploaders.back()->Send(ApiRequest("ExecuteCloudScript", s.SignIn("large-" + std::to_string(i)), body)));
  }
  // One is in its function; the others have come whole and wait for it.
  ASSERT_TRUE(Eventually([&] {
    // One worker takes the large calls, so one is parsed and in its function, counted by its
    // parsed size, while the other four are counted by their text.
    return s.entered[0] >= 1 && s.server->bytesInFlight() >= ParsedJsonBytes(body) + (large - 1) * body.size();
  })) << s.server->bytesInFlight();

  httplib::Client small("127.0.0.1", s.port);
  small.set_read_timeout(kBound);
  auto pulled = small.Post("/api/ExecuteCloudScript", {{http::kTicketHeader, s.SignIn("small")}},
                           CloudCall("pullInfo", {}), "application/json");
  ASSERT_TRUE(pulled) << httplib::to_string(pulled.error());
  EXPECT_EQ(pulled->status, 200);
  // Still unanswered after the small call has its reply, so the two really overlapped.
  EXPECT_FALSE(uploaders.front()->Answered());

  // The gate stays open, so the calls that reach the function later go straight through.
  s.gates[0].Open();
  for (auto& u : uploaders) EXPECT_EQ(StatusOf(u->ReadReply(kBound)), 200);
}

TEST(HttpServerBudgetTest, SlowLargeUploadsKeepNoOtherLargeBodyWaiting) {
  // Their deadline far beyond the wait below: a turn held by a slow peer would show.
  HeldCallsServer s({.request = 60s, .maxBytesInFlight = 64u << 20, .smallBytes = 16u << 10});
  const std::string body = CloudCall("pullInfo", {}, 200u << 10);
  std::vector<std::unique_ptr<RawConnection>> stalled;
  for (int i = 0; i < 12; ++i) {
    stalled.push_back(std::make_unique<RawConnection>(s.port));
    const std::string request = ApiRequest("ExecuteCloudScript", s.SignIn("slow-" + std::to_string(i)), body);
    // Sends the head and the first half of the body, leaving out the last size/2 bytes.
    ASSERT_TRUE(stalled.back()->Send(std::string_view(request).substr(0, request.size() - body.size() / 2)));
  }
  // The bodies are counted at their declared size, so this total is reached only when the heads of
  // all twelve have been read.
  ASSERT_TRUE(Eventually([&] { return s.server->bytesInFlight() >= 12 * body.size(); }));

  // A whole one after them is read and answered while they stall.
  RawConnection whole(s.port);
  ASSERT_TRUE(whole.Send(ApiRequest("ExecuteCloudScript", s.SignIn("whole"), body)));
  // The limit of 5 s is far below the 60 s a stalled peer is given, so a worker waiting for any of
  // them would make this fail.
  EXPECT_EQ(StatusOf(whole.ReadReply(5s)), 200);
  // And so is each stalled one once it sends the rest, in whatever order.
  for (auto it = stalled.rbegin(); it != stalled.rend(); ++it) {
    // Starts where the first part broke off; both use the same rounded half, so with an odd size
    // no byte is lost or sent twice.
    ASSERT_TRUE((*it)->Send(std::string_view(body).substr(body.size() - body.size() / 2)));
    EXPECT_EQ(StatusOf((*it)->ReadReply(5s)), 200);
  }
}

TEST(HttpServerBudgetTest, ALargeCallWaitingBehindItsAccountDoesNotHoldTheWriter) {
  HeldCallsServer s({.maxBytesInFlight = 64u << 20, .smallBytes = 16u << 10}, /*onDisk=*/true);
  const std::string ticket = s.SignIn("busy");
  // The account writes, held; its large call that only reads waits behind it.
  const std::string writeBody = CloudCall("holdWriting", {{"write", true}, {"gate", 0}});
  RawConnection writing(s.port);
  ASSERT_TRUE(writing.Send(ApiRequest("ExecuteCloudScript", ticket, writeBody)));
  ASSERT_TRUE(Eventually([&] { return s.entered[0] == 1; }));
  const std::string readBody = CloudCall("holdReading", {{"gate", 1}}, 100u << 10);
  RawConnection reading(s.port);
  ASSERT_TRUE(reading.Send(ApiRequest("ExecuteCloudScript", ticket, readBody)));
  // The sum of both parsed sizes shows that the large call has been parsed and no longer holds its
  // text: it is waiting for its account and not for its worker.
  ASSERT_TRUE(Eventually([&] {
    return s.server->bytesInFlight() == ParsedJsonBytes(writeBody) + ParsedJsonBytes(readBody);
  })) << s.server->bytesInFlight();

  // The write is committed, and the read goes on, held in its turn.
  s.gates[0].Open();
  EXPECT_EQ(StatusOf(writing.ReadReply(kBound)), 200);
  // Only now does the read enter its function, at a gate of its own, so that it can be held after
  // the write has been let go.
  ASSERT_TRUE(Eventually([&] { return s.entered[1] == 1; }));

  // Another account's write is committed meanwhile.
  httplib::Client other("127.0.0.1", s.port);
  other.set_read_timeout(kBound);
  // A sign-in that makes a new account has to write. It can be answered within the limit only if
  // the large read took no hold on the writer, neither while it waited nor now that it runs.
  auto signedIn = CustomSignIn(other, "other");
  ASSERT_TRUE(signedIn) << httplib::to_string(signedIn.error());
  EXPECT_EQ(signedIn->status, 200);
  EXPECT_FALSE(reading.Answered());

  s.gates[1].Open();
  EXPECT_EQ(StatusOf(reading.ReadReply(kBound)), 200);
}

TEST(HttpServerLimitsTest, PastTheCapASignedInPlayersConnectionIsClosedLast) {
  HeldCallsServer s({.maxConnections = 3, .idle = 60s, .head = 60s, .request = 60s});
  const std::string ticket = s.SignIn("player");
  // The states in which a held connection may be found. The last three have each had a whole
  // exchange and are idle again; they differ in what the server learned from it.
  enum class Held { Idle, MidRequest, SignedIn, SignInOnly, RefusedTicket };
  struct Case {
    const char* what;
    std::vector<Held> held;  // oldest first
    // The index of the one that makes room. In the first case the signed-in connection at 0 is the
    // oldest, yet 1 goes, the older of the other two; in the fourth, 1 goes although 0 has been
    // idle for longer.
    size_t closed;
  } cases[] = {
      {"a signed-in player's idle connection outlasts newer idle ones", {Held::SignedIn, Held::Idle, Held::Idle}, 1},
      {"a sign-in alone is not a signed-in call", {Held::SignInOnly, Held::Idle, Held::Idle}, 0},
      {"nor is a call whose ticket is refused", {Held::RefusedTicket, Held::Idle, Held::Idle}, 0},
      {"one in the middle of a request goes first", {Held::SignedIn, Held::MidRequest, Held::SignedIn}, 1},
      {"all signed in: the one idle longest", {Held::SignedIn, Held::SignedIn, Held::SignedIn}, 0},
  };
  const std::string pullInfo = CloudCall("pullInfo", {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (Held kind : c.held) {
      held.push_back(std::make_unique<RawConnection>(s.port));
      RawConnection& conn = *held.back();
      // Reads the reply whole, so the connection is idle again before the next one is opened and
      // the order of age is the order of the list. It returns nothing, as ASSERT_TRUE requires.
      const auto exchange = [&](const std::string& request, int status) {
        ASSERT_TRUE(conn.Send(request));
        EXPECT_EQ(StatusOf(conn.ReadReply(kBound)), status);
      };
      switch (kind) {
        case Held::Idle: break;
        case Held::MidRequest: conn.Send(kPartialHead); break;
        case Held::SignedIn: exchange(ApiRequest("ExecuteCloudScript", ticket, pullInfo), 200); break;
        case Held::SignInOnly:
          exchange(ApiRequest("LoginWithCustomID", "", R"({"customId": "someone", "createAccount": true})"), 200);
          break;
        case Held::RefusedTicket: exchange(ApiRequest("ExecuteCloudScript", "not-a-ticket", pullInfo), 401); break;
      }
      ASSERT_TRUE(OpenConnectionsReach(*s.server, held.size()));
    }
    {
      httplib::Client newcomer("127.0.0.1", s.port);
      newcomer.set_read_timeout(kBound);
      auto res = CustomSignIn(newcomer, "newcomer");
      ASSERT_TRUE(res) << httplib::to_string(res.error());
      EXPECT_EQ(res->status, 200);
      for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == c.closed) {
          const auto end = held[i]->ReadUntilClosed(kBound);
          ASSERT_TRUE(end);
          EXPECT_EQ(*end, "");
        } else {
          // Checked after the newcomer has its reply, and by then the server has already made its
          // choice.
          EXPECT_FALSE(held[i]->Answered());
        }
      }
    }
    held.clear();
    ASSERT_TRUE(OpenConnectionsReach(*s.server, 0));
  }
}

TEST_F(HttpServerTest, BodiesAreHeldToTheLimitHoweverTheyAreSent) {
  const std::string login = R"({"customId": "big", "createAccount": true})";
  // The whole comes to exactly 20 MiB, well past the limit of 8, and is nothing but a valid login
  // and blanks, so size is the only ground for refusing it.
  const std::string padding((20u << 20) - login.size(), ' ');  // valid JSON, 20 MiB

  // Chunked: no Content-Length to check in advance.
  httplib::Client chunked("127.0.0.1", port);
  chunked.set_read_timeout(10s);
  chunked.set_write_timeout(10s);
  const std::string whole = login + padding;
  auto res = chunked.Post(
      "/api/LoginWithCustomID",
      [&](size_t offset, httplib::DataSink& sink) {
        if (offset < whole.size()) {
          const size_t n = std::min<size_t>(64 * 1024, whole.size() - offset);
          sink.write(whole.data() + offset, n);
        }
        // Ends the body with the piece that reaches its end. The server may answer and stop
        // reading long before that.
        if (offset + 64 * 1024 >= whole.size()) sink.done();
        return true;
      },
      "application/json");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 413);
  EXPECT_NE(res->body.find("larger than 8 MiB"), std::string::npos) << res->body;

  // Compressed: small on the wire, 20 MiB inflated. Compressed bodies are not taken at all.
  for (const std::string& body : {whole, login}) {
    httplib::Client gzip("127.0.0.1", port);
    gzip.set_compress(true);
    gzip.set_read_timeout(10s);
    auto zipped = gzip.Post("/api/LoginWithCustomID", body, "application/json");
    ASSERT_TRUE(zipped) << httplib::to_string(zipped.error());
    EXPECT_EQ(zipped->status, 415);
    const auto error = http::ReadErrorBody(zipped->body);
    ASSERT_TRUE(error) << zipped->body;
    EXPECT_NE(error->errorMessage.find("compressed request bodies are not taken"), std::string::npos);
  }

  httplib::Client plain("127.0.0.1", port);
  // The same kind of padding, a thousand bytes of it, is taken, so blanks after the object are not
  // what the refusals above were about.
  auto fine = plain.Post("/api/LoginWithCustomID", login + std::string(1000, ' '), "application/json");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->status, 200);
}

TEST_F(HttpServerTest, OnlyJsonBodiesAreTakenAndOthersGetAClearRefusal) {
  const std::string login = R"({"customId": "typed", "createAccount": true})";
  struct Case {
    // The type is compared without regard to case or parameters, and one ending in "+json" counts
    // as JSON. "application/jsonp" shows that beginning like the right type is not enough.
    const char* type;  // "" sends none
    int status;
  } cases[] = {
      {"application/json", 200},
      {"Application/JSON; charset=utf-8", 200},
      {"application/problem+json", 200},
      {"multipart/form-data; boundary=x", 415},
      {"application/x-www-form-urlencoded", 415},
      {"text/plain", 415},
      {"application/jsonp", 415},
      {"", 415},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10s);
    httplib::Headers headers;
    if (*c.type) headers.emplace("Content-Type", c.type);
    // The type travels among the headers, so the last argument stays empty and none is named when
    // the case asks for none.
    auto res = client.Post("/api/LoginWithCustomID", headers, login, "");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status) << res->body;
    if (c.status == 415) {
      const auto error = http::ReadErrorBody(res->body);
      ASSERT_TRUE(error) << res->body;
      EXPECT_NE(error->errorMessage.find("request bodies are JSON"), std::string::npos) << error->errorMessage;
    }
  }

  // A real multipart body, as a form upload sends it.
  httplib::Client form("127.0.0.1", port);
  const httplib::MultipartFormDataItems items = {{"customId", "form", "", ""}};
  auto res = form.Post("/api/LoginWithCustomID", items);
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 415);
}

// A server of the test's own, answering sign-ins by the custom id asked for, to see how the
// client takes replies that are not what they should be.
struct OddServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Guards the two lists below, which the handler fills on the server's own threads while the test
  // may be reading them.
  std::mutex mutex;
  std::vector<std::string> tickets;  // X-Authorization of each request, "-" when absent
  std::vector<int> ports;            // the client's port of each request: one per connection

  OddServer() {
    server.Post("/api/([A-Za-z]+)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        tickets.push_back(req.has_header(http::kTicketHeader) ? req.get_header_value(http::kTicketHeader) : "-");
        ports.push_back(req.remote_port);
      }
      // Parsed without exceptions: text that isn't JSON gives a value that is no object, and the
      // id is then empty. Calls without a customId, cloud calls among them, likewise end in the
      // last branch and get the ordinary reply.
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
    // Binding first gives the port at once; the listening itself blocks and so runs on a thread.
    // The wait that follows is bounded, which is why the tests assert is_running before they go
    // on.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!server.is_running() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
  }
  ~OddServer() {
    // Stop makes the listening return; joining first would wait for ever.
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
    // 0 leaves the status unchecked. An empty message likewise demands nothing, since an empty
    // string is found in any text.
    int httpCode;
    std::string message;
    double timeoutSeconds = 5;
  };
  // In the "no-name" case the reply carries a bare code, and the client has to supply the name
  // that belongs to it. "slow" answers after 1 s where the client waits 0.3 s, so the timeout
  // comes first.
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
    // A reply that can't be used must not leave the client believing that it is signed in, even
    // when its status was 200.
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
  client.ExecuteCloudScript(PullInfo(), call.onResult(), call.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return call.done(); }));
  Outcome<LoginResult> again;  // a sign-in never sends the ticket it replaces
  client.LoginWithCustomID(CustomLogin("someone"), again.onResult(), again.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return again.done(); }));

  std::lock_guard lock(odd.mutex);
  // One entry for each request in order: no ticket on the first sign-in, the one received on the
  // call, and none again on the second sign-in.
  EXPECT_EQ(odd.tickets, (std::vector<std::string>{"-", "odd-ticket-42", "-"}));
  EXPECT_FALSE(log.Contains("odd-ticket-42"));
  // One after another, the requests share one connection.
  ASSERT_EQ(odd.ports.size(), 3u);
  // The client's port stays the same for as long as a connection lasts, so equal ports mean that
  // no new one was opened.
  EXPECT_EQ(odd.ports[1], odd.ports[0]);
  EXPECT_EQ(odd.ports[2], odd.ports[0]);
}

TEST(HttpBackendClientTest, NobodyListeningIsAConnectionError) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  int closedPort = 0;
  {
    LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, {}}};
    HttpServer server(backend);
    // A real server picks a free port and gives it up as the block ends, which yields a number
    // that was valid and very likely has no listener.
    closedPort = server.Start();
  }  // stopped: nothing listens there now
  HttpBackendClient client({.baseUrl = "http://127.0.0.1:" + std::to_string(closedPort)}, engine.sharedQueue());
  Outcome<LoginResult> o;
  client.LoginWithCustomID(CustomLogin("x"), o.onResult(), o.onError());
  ASSERT_TRUE(PumpUntil(engine, [&] { return o.done(); }));
  ASSERT_TRUE(o.error);
  EXPECT_EQ(o.error->code, static_cast<int>(BackendErrorCode::ConnectionError));
  EXPECT_EQ(o.error->errorName, "ConnectionError");
  // The message has to name the address that was tried, so a wrong setting can be recognised from
  // the error.
  EXPECT_NE(o.error->errorMessage.find("127.0.0.1:" + std::to_string(closedPort)), std::string::npos)
      << o.error->errorMessage;
}

TEST(HttpBackendClientTest, ClosingWithRequestsInFlightDeliversNothingLater) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  OddServer odd;
  ASSERT_TRUE(odd.server.is_running());
  // Declared before the client and so destroyed after it, since the callbacks point into it.
  Outcome<LoginResult> o;
  auto client = std::make_unique<HttpBackendClient>(
      HttpBackendClientOptions{.baseUrl = "http://127.0.0.1:" + std::to_string(odd.port)}, engine.sharedQueue());
  client->LoginWithCustomID(CustomLogin("slow"), o.onResult(), o.onError());
  client->LoginWithCustomID(CustomLogin("slow"), o.onResult(), o.onError());
  std::this_thread::sleep_for(100ms);  // let them reach the server
  const auto closing = std::chrono::steady_clock::now();
  client.reset();  // cancels and joins without waiting out the slow replies
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s);
  // Runs a few frames, so a callback that had been queued before or during the closing would be
  // delivered here and be counted.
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
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    if (c.accepted) {
      HttpBackendClient client({.baseUrl = c.url}, engine.sharedQueue());
      EXPECT_EQ(client.url().host, c.host);
      EXPECT_EQ(client.url().port, c.port);
      EXPECT_EQ(client.url().pathPrefix, c.prefix);
    } else {
      // The refusal comes from the constructor, before any request could be sent to the address.
      EXPECT_THROW(HttpBackendClient({.baseUrl = c.url}, engine.sharedQueue()), std::invalid_argument);
    }
  }

  // Remote plain http only when asked for in so many words, and then with a warning.
  engine::LogCapture log;
  HttpBackendClient remote({.baseUrl = "http://10.0.0.1:8421", .allowInsecureRemote = true}, engine.sharedQueue());
  EXPECT_FALSE(remote.url().loopback);
  EXPECT_TRUE(log.Contains("plain HTTP", engine::LogLevel::Warning));
  // Caught by hand because the wording matters here, where EXPECT_THROW would check the type
  // alone; reaching the line after the constructor is itself a failure.
  try {
    HttpBackendClient({.baseUrl = "http://example.com"}, engine.sharedQueue());
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("only for loopback hosts"), std::string::npos) << e.what();
  }
  // A client without a queue would have nowhere to deliver its answers, so it is refused like a
  // bad address.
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
  // The port is one that the first server is holding at this moment, so binding it has to fail,
  // and as an exception rather than by quietly taking another.
  EXPECT_THROW(second.Start("127.0.0.1", port), std::runtime_error);
  // The failed start must leave the server that owns the port running.
  EXPECT_TRUE(first.running());
  first.Stop();
  first.Stop();  // twice is fine
  EXPECT_FALSE(first.running());
}

}  // namespace
}  // namespace platform
