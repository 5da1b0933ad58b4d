/*
 * Tests LoopbackChatClient in two settings: over real sockets to an HttpServer in front of a
 * LocalBackend, and against a transport that answers from a script. Replies arrive on the client's
 * own threads, so tests call Service repeatedly until a condition holds and don't count passes.
 * What must not happen is checked by servicing a while longer and then reading the recorder. The
 * recorder takes no lock, so listener calls have to come on the test's thread. The scripted
 * transport keeps the requests it gets, which lets tests check their order, headers and bodies.
 */
#include "platform/LoopbackChatClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/Json.h"
#include "platform/ChatWire.h"
#include "server/ChatService.h"
#include "server/HttpServer.h"
#include "server/LocalBackend.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
// The backend's clock stands still at this value, so no ticket can age during a test, however slow
// the run.
constexpr int64_t kServerNowMs = 1'767'225'600'000;

// Each kind of call is kept apart, so a test can wait for one kind whatever else arrives in
// between.
struct Recorder final : IChatListener {
  int connected = 0;
  int disconnected = 0;
  std::vector<ChatState> states;
  std::vector<std::tuple<std::string, std::string, std::string>> messages;  // channel, sender, text
  std::vector<std::pair<std::string, std::string>> privates;                // sender, text
  std::vector<std::pair<std::string, bool>> subscribed;
  std::vector<std::string> unsubscribed;
  std::vector<std::pair<std::string, int32_t>> statuses;
  std::vector<std::string> debug;

  void DebugReturn(const std::string& message) override { debug.push_back(message); }
  void OnDisconnected() override { ++disconnected; }
  void OnConnected() override { ++connected; }
  void OnChatStateChange(ChatState state) override { states.push_back(state); }
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& texts) override {
    // at() throws if there are fewer senders than texts, where plain indexing would read past the
    // end.
    for (size_t i = 0; i < texts.size(); ++i) messages.emplace_back(channel, senders.at(i), texts[i]);
  }
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channel) override {
    // Holds for each test using this recorder: a private text names no channel, as with the
    // in-process client.
    EXPECT_EQ(channel, "");
    privates.emplace_back(sender, message);
  }
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
    for (size_t i = 0; i < channels.size(); ++i) subscribed.emplace_back(channels[i], results.at(i));
  }
  void OnUnsubscribed(const std::vector<std::string>& channels) override {
    unsubscribed.insert(unsubscribed.end(), channels.begin(), channels.end());
  }
  void OnStatusUpdate(const std::string& user, int32_t status, bool gotMessage, const std::string& message) override {
    // Statuses carry a number only, so a message with one fails the test that heard it.
    EXPECT_FALSE(gotMessage);
    EXPECT_EQ(message, "");
    statuses.emplace_back(user, status);
  }
};

// Services the clients until `done`, within a generous bound (real sockets and threads).
template <class Done>
bool ServiceUntil(std::initializer_list<IChatClient*> clients, Done done, std::chrono::seconds limit = 20s) {
  // The steady clock isn't moved by changes to the system time, which could otherwise cut the
  // limit short or stretch it.
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (IChatClient* c : clients) c->Service();
    // Checked after the pass and before the deadline, so a condition met in the last pass still
    // counts as success.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    // Gives the client's and the server's threads time to run, so the loop doesn't spin.
    std::this_thread::sleep_for(1ms);
  }
}

// A few more passes, for what must not come.
void ServiceAWhile(std::initializer_list<IChatClient*> clients) {
  // Something that must not come can't be waited for, so this allows it 200 ms, at most some 200
  // passes with the 1 ms sleep.
  const auto end = std::chrono::steady_clock::now() + 200ms;
  while (std::chrono::steady_clock::now() < end) {
    for (IChatClient* c : clients) c->Service();
    std::this_thread::sleep_for(1ms);
  }
}

// ---------------------------------------------------------------- against burrow-backend

// A data folder of its own, whose server settings add a banned word to the chat's.
struct ChatDataFolder {
  ChatDataFolder() {
    static std::atomic<int> folders{0};
    // Process id and counter together make the name unique among test processes and among the
    // folders of one process. Leftovers under the same name are cleared before use.
    dir =
        fs::temp_directory_path() / ("burrow-chatwire-" + std::to_string(::getpid()) + "-" + std::to_string(++folders));
    fs::remove_all(dir);
    fs::create_directories(dir / "server");
    for (const char* linked : {"title-data", "catalogs"})
      fs::create_symlink(fs::path(BURROW_DATA_DIR) / linked, dir / linked);
    std::ofstream(dir / "server" / "backend.json") << R"({"chatAppId": "chat-app", "chatBannedWords": ["Frak"]})";
  }
  // Removes the links themselves and not the data they point to, since remove_all doesn't follow
  // symbolic links.
  ~ChatDataFolder() { fs::remove_all(dir); }
  fs::path dir;
};

// The order of the members matters. The folder must be filled before the backend reads it, and the
// server needs the backend. Destruction runs the other way, so the server goes before its backend
// and the folder goes last.
struct ChatBackend : ::testing::Test {
  ChatDataFolder data;
  LocalBackend backend{LocalBackendOptions{":memory:", data.dir.string(), [] { return kServerNowMs; }}};
  HttpServer server{backend};
  int port = server.Start();
  // Built after the server has started, because the URL needs the port that Start returned.
  ChatClientFactory factory = LoopbackChatClientFactory({.baseUrl = "http://127.0.0.1:" + std::to_string(port)});

  struct Account {
    std::string id;
    std::string ticket;
  };
  // Signs in by calling the backend directly, so only the chat itself goes over the sockets. The
  // same name gives the same account.
  Account SignIn(const std::string& name) {
    const Reply reply = backend.Handle("LoginWithCustomID", {{"customId", name}, {"createAccount", true}}, "");
    return {reply.result.value("playFabId", ""), reply.result.value("sessionTicket", "")};
  }
  const std::string& AppId() { return backend.Chat().settings().appId; }
};

TEST_F(ChatBackend, TwoPlayersInAChannelHearEachOtherUnderTheirSignedInIds) {
  const Account alice = SignIn("alice");
  const Account bob = SignIn("bob");
  Recorder aliceHears;
  Recorder bobHears;
  auto a = factory(aliceHears, ChatTransport::Tcp);
  auto b = factory(bobHears, ChatTransport::Udp);
  EXPECT_EQ(a->Transport(), ChatTransport::Tcp);
  EXPECT_EQ(b->Transport(), ChatTransport::Udp);
  b->UseBackgroundSendThread(true);  // alice's ops leave from Service(), bob's at once

  // Nothing is queued for later: without a connection a publish is refused at once.
  EXPECT_FALSE(a->PublishMessage("world", "too early", false));
  ASSERT_TRUE(a->Connect(AppId(), "1", {alice.id, alice.ticket}));
  ASSERT_TRUE(b->Connect(AppId(), "1", {bob.id, bob.ticket}));
  EXPECT_EQ(a->State(), ChatState::ConnectingToChat);
  EXPECT_FALSE(a->Connect(AppId(), "1", {alice.id, alice.ticket}));  // one at a time
  ASSERT_TRUE(ServiceUntil({a.get(), b.get()}, [&] { return aliceHears.connected && bobHears.connected; }));
  EXPECT_EQ(a->State(), ChatState::ConnectedToChat);
  EXPECT_TRUE(a->CanChat());
  // The listener hears of the connecting state as well, and of each state once.
  EXPECT_EQ(aliceHears.states, (std::vector<ChatState>{ChatState::ConnectingToChat, ChatState::ConnectedToChat}));

  ASSERT_TRUE(a->Subscribe({"world"}, 0, 0));
  ASSERT_TRUE(b->Subscribe({"world"}, 0, 0));
  // Waits for both joins before anything is published. Neither asked for history, so a line sent
  // before bob had joined wouldn't reach him.
  ASSERT_TRUE(
      ServiceUntil({a.get(), b.get()}, [&] { return !aliceHears.subscribed.empty() && !bobHears.subscribed.empty(); }));
  EXPECT_EQ(aliceHears.subscribed, (std::vector<std::pair<std::string, bool>>{{"world", true}}));
  EXPECT_TRUE(a->CanChatInChannel("world"));
  EXPECT_FALSE(a->CanChatInChannel("elsewhere"));

  ASSERT_TRUE(a->PublishMessage("world", "hello bob", false));
  ASSERT_TRUE(ServiceUntil({a.get(), b.get()}, [&] { return !bobHears.messages.empty(); }));
  // The publish named no sender: alice's id comes from the ticket she connected with.
  EXPECT_EQ(bobHears.messages.front(), std::make_tuple(std::string("world"), alice.id, std::string("hello bob")));
  ASSERT_TRUE(b->PublishMessage("world", "hi alice", false));
  // Searched for and not read from the front, because alice also gets her own "hello bob" back.
  ASSERT_TRUE(ServiceUntil({a.get(), b.get()}, [&] {
    return std::find(aliceHears.messages.begin(), aliceHears.messages.end(),
                     std::make_tuple(std::string("world"), bob.id, std::string("hi alice"))) !=
           aliceHears.messages.end();
  }));

  ASSERT_TRUE(a->Unsubscribe({"world"}));
  ASSERT_TRUE(ServiceUntil({a.get(), b.get()}, [&] { return !aliceHears.unsubscribed.empty(); }));
  EXPECT_FALSE(a->CanChatInChannel("world"));

  // A disconnect reaches the service: alice's session ends there. Asked for, it is not
  // reported back, as the in-process client doesn't either.
  EXPECT_EQ(backend.Chat().sessions(), 2u);
  a->Disconnect();
  EXPECT_EQ(a->State(), ChatState::Disconnected);
  // Checked with no Service call in between, so the session must have ended by the time Disconnect
  // returned.
  EXPECT_EQ(backend.Chat().sessions(), 1u);
  ServiceAWhile({a.get(), b.get()});
  EXPECT_EQ(aliceHears.disconnected, 0);
  EXPECT_EQ(bobHears.disconnected, 0);
  EXPECT_FALSE(a->PublishMessage("world", "gone", false));
  // The client's debug lines must never show the ticket.
  for (const std::string& line : aliceHears.debug) EXPECT_EQ(line.find(alice.ticket), std::string::npos) << line;
}

TEST_F(ChatBackend, AConnectNamingAnotherUserIsRefused) {
  const Account alice = SignIn("alice");
  const Account bob = SignIn("bob");
  Recorder hears;
  auto c = factory(hears, ChatTransport::Tcp);
  // The ticket is live but alice's, while the user named is bob, so the service refuses the pair.
  ASSERT_TRUE(c->Connect(AppId(), "1", {bob.id, alice.ticket}));
  ASSERT_TRUE(ServiceUntil({c.get()}, [&] { return hears.disconnected > 0; }));
  // Gives a second report of the same loss time to show up before the counts are read.
  ServiceAWhile({c.get()});
  EXPECT_EQ(hears.connected, 0);
  EXPECT_EQ(hears.disconnected, 1);
  EXPECT_EQ(c->State(), ChatState::Disconnected);
  EXPECT_EQ(backend.Chat().sessions(), 0u);
  for (const std::string& line : hears.debug) EXPECT_EQ(line.find(alice.ticket), std::string::npos) << line;

  // The same client connects again, rightly this time.
  ASSERT_TRUE(c->Connect(AppId(), "1", {alice.id, alice.ticket}));
  ASSERT_TRUE(ServiceUntil({c.get()}, [&] { return hears.connected > 0; }));
  // Still the one from the refused connect: the new connection added none.
  EXPECT_EQ(hears.disconnected, 1);
}

TEST_F(ChatBackend, AStoppedServerIsADisconnectHeardOnce) {
  const Account alice = SignIn("alice");
  Recorder hears;
  auto c = factory(hears, ChatTransport::Tcp);
  ASSERT_TRUE(c->Connect(AppId(), "1", {alice.id, alice.ticket}));
  ASSERT_TRUE(ServiceUntil({c.get()}, [&] { return hears.connected > 0; }));
  ASSERT_TRUE(c->Subscribe({"world"}, 0, 0));
  ASSERT_TRUE(ServiceUntil({c.get()}, [&] { return !hears.subscribed.empty(); }));
  // Its poll is held by now, or soon: the stop ends it either way.
  server.Stop();
  // Nobody called Disconnect here, so unlike a disconnect the game asked for, this one must be
  // reported.
  ASSERT_TRUE(ServiceUntil({c.get()}, [&] { return hears.disconnected > 0; }));
  ServiceAWhile({c.get()});
  EXPECT_EQ(hears.disconnected, 1);
  EXPECT_EQ(c->State(), ChatState::Disconnected);
  EXPECT_FALSE(c->CanChat());
  // The loss also forgets the joined channels; a later session would have to join anew.
  EXPECT_FALSE(c->CanChatInChannel("world"));
}

TEST_F(ChatBackend, APrivateTextComesBackFilteredToItsSender) {
  const auto& banned = backend.Chat().settings().bannedWords;
  ASSERT_EQ(banned, std::vector<std::string>{"Frak"});
  const Account alice = SignIn("alice");
  const Account bob = SignIn("bob");
  Recorder aliceHears;
  Recorder bobHears;
  auto a = factory(aliceHears, ChatTransport::Tcp);
  auto b = factory(bobHears, ChatTransport::Tcp);
  ASSERT_TRUE(a->Connect(AppId(), "1", {alice.id, alice.ticket}));
  ASSERT_TRUE(b->Connect(AppId(), "1", {bob.id, bob.ticket}));
  ASSERT_TRUE(ServiceUntil({a.get(), b.get()}, [&] { return aliceHears.connected && bobHears.connected; }));
  const std::string text = "you frak there";
  // Uses the service's own filter, so the expected text follows whatever marks it puts in. The
  // check below makes sure the text really changes, or the test would pass without any filtering.
  const std::string filtered = ChatService::Filter(text, banned);
  ASSERT_NE(filtered, text);
  ASSERT_TRUE(a->SendPrivateMessage(bob.id, text, false));
  // This client has no background sender, so the text would otherwise wait for the next Service.
  a->SendOutgoingCommands();
  ASSERT_TRUE(
      ServiceUntil({a.get(), b.get()}, [&] { return !aliceHears.privates.empty() && !bobHears.privates.empty(); }));
  // Both copies carry alice as the sender, and she sees the filtered text, not the one she typed.
  EXPECT_EQ(aliceHears.privates.front(), std::make_pair(alice.id, filtered));
  EXPECT_EQ(bobHears.privates.front(), std::make_pair(alice.id, filtered));
}

// ---------------------------------------------------------------- against a scripted peer

// A transport that answers from a script, on the client's threads. A poll with nothing
// scripted waits a moment (or until cancelled) and answers empty.
class ScriptedTransport final : public IHttpTransport {
 public:
  using Answer = std::function<HttpResult(const HttpRequest&)>;
  // By default a connect succeeds with session s-1, so a test scripts only the step it is about.
  Answer connect = [](const HttpRequest&) { return Ok(R"({"session":"s-1","user":"alice"})"); };
  // Answers with one empty error per op, which means accepted: three ops give three empty strings.
  // A body that doesn't decode gives an empty list.
  Answer send = [](const HttpRequest& r) {
    const auto ops = chatwire::DecodeSend(r.body);
    return Ok(chatwire::EncodeErrors(std::vector<std::string>(ops ? ops.value->ops.size() : 0, "")));
  };
  Answer poll;             // once a poll; none: empty after a moment
  bool holdPolls = false;  // polls with nothing scripted wait until cancelled

  // Stands for any reply that arrived, whatever its status: the failure cases use it with 403,
  // 404, 500 and 503.
  static HttpResult Ok(std::string body, int status = 200) {
    HttpResult r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  // Stands for a request that got no reply, so only the error is set.
  static HttpResult Failed(HttpError error) {
    HttpResult r;
    r.error = error;
    return r;
  }

  // Returns a copy made under the lock, since the client's threads may add requests while the test
  // reads.
  std::vector<HttpRequest> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Counts the polls that have been held so far. It never goes down, so above zero means that one
  // got as far as waiting.
  int held() {
    std::lock_guard lock(mutex_);
    return held_;
  }

  bool SupportsTls() const override { return false; }
  // The connection refers back to this transport, which therefore has to outlive it.
  std::unique_ptr<IHttpConnection> Connect(const HttpEndpoint&) override { return std::make_unique<Connection>(*this); }

 private:
  // The connections share the transport's mutex, but each has its own stop flag and condition
  // variable, so stopping one doesn't wake or cancel another.
  class Connection final : public IHttpConnection {
   public:
    explicit Connection(ScriptedTransport& t) : t_(t) {}
    HttpResult Send(const HttpRequest& r) override {
      Answer answer;
      {
        std::unique_lock lock(t_.mutex_);
        // Checked before the request is recorded, so the record holds none that came after the
        // stop.
        if (stopped_) return Failed(HttpError::Canceled);
        t_.requests_.push_back(r);
        // Compares the end of the path, so a base URL with a prefix of its own works too.
        if (r.path.ends_with(chatwire::kConnectPath)) {
          answer = t_.connect;
        } else if (r.path.ends_with(chatwire::kSendPath)) {
          answer = t_.send;
        } else if (t_.poll) {
          // Takes the script out as it is used, so it answers a single poll and later ones fall
          // through to the empty answer.
          answer = std::exchange(t_.poll, nullptr);
        } else {
          if (t_.holdPolls) {
            // Counted with the lock held, which only the wait releases. A test that reads held()
            // above zero therefore knows the poll is really waiting.
            ++t_.held_;
            cancel_.wait(lock, [this] { return stopped_; });
          } else {
            // The pause keeps the client from polling in a tight loop, and a stop ends it early.
            cancel_.wait_for(lock, 20ms, [this] { return stopped_; });
          }
          return stopped_ ? Failed(HttpError::Canceled) : Ok(R"({"events":[]})");
        }
      }
      // Runs on a copy and after the lock is released, so a script may itself call requests()
      // without a deadlock.
      return answer(r);
    }
    void Stop() override {
      // Set under the mutex that the waits check it with, so a stop can't slip in between the
      // check and the sleep and go unnoticed.
      std::lock_guard lock(t_.mutex_);
      stopped_ = true;
      cancel_.notify_all();
    }

   private:
    ScriptedTransport& t_;
    std::condition_variable cancel_;
    bool stopped_ = false;
  };

  std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  int held_ = 0;
};

TEST(LoopbackChatClientTest, AnythingButAProperReplyLosesTheSessionOnce) {
  using T = ScriptedTransport;
  // Makes an answer with a fixed body and status. Both are captured by value, because the answer
  // runs long after this call has returned.
  const auto events = [](std::string body, int status = 200) {
    return [body, status](const HttpRequest&) { return T::Ok(body, status); };
  };
  struct Case {
    const char* name;
    std::function<void(T&)> script;
    int connected;  // OnConnected before the loss
    // Set for the cases that script the send answer, since without an op the client would have
    // nothing to send.
    bool publish = false;
  };
  const std::vector<Case> cases = {
      {"connect refused by the peer",
       [](T& t) { t.connect = [](const HttpRequest&) { return T::Failed(HttpError::Connection); }; }, 0},
      {"connect 500", [&](T& t) { t.connect = events("{}", 500); }, 0},
      {"connect 403", [&](T& t) { t.connect = events(R"({"error":"no"})", 403); }, 0},
      {"connect reply not JSON", [&](T& t) { t.connect = events("<html>"); }, 0},
      {"connect reply without session", [&](T& t) { t.connect = events(R"({"user":"alice"})"); }, 0},
      {"poll 503", [&](T& t) { t.poll = events("{}", 503); }, 1},
      {"poll reply not events", [&](T& t) { t.poll = events(R"({"events":[{"kind":"messages","senders":[1]}]})"); }, 1},
      {"poll read failed", [](T& t) { t.poll = [](const HttpRequest&) { return T::Failed(HttpError::Read); }; }, 1},
      {"session closed", [&](T& t) { t.poll = events(R"({"events":[{"kind":"closed","reason":"timed out"}]})"); }, 1},
      {"send 500", [&](T& t) { t.send = events("{}", 500); }, 1, true},
      {"send 404", [&](T& t) { t.send = events(R"({"error":"unknown_session"})", 404); }, 1, true},
      {"send reply not errors", [&](T& t) { t.send = events(R"({"errors":7})"); }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh transport per case, because a poll script is used up and the requests add up.
    auto transport = std::make_shared<T>();
    // Set before the client exists, as its threads read the answers without further warning.
    c.script(*transport);
    Recorder hears;
    // No socket is opened for this URL: the scripted transport answers in its place.
    LoopbackChatClient client(hears, ChatTransport::Tcp, {"http://127.0.0.1:1", 5, 0.5, transport});
    ASSERT_TRUE(client.Connect("app", "1", {"alice", "secret-ticket"}));
    if (c.publish) {
      // The publish needs an open session, or it would be refused and the scripted send answer
      // never asked for.
      ASSERT_TRUE(ServiceUntil({&client}, [&] { return hears.connected > 0; }));
      ASSERT_TRUE(client.PublishMessage("world", "hello", false));
    }
    ASSERT_TRUE(ServiceUntil({&client}, [&] { return hears.disconnected > 0; }));
    // A poll and a send can both run into the loss, so extra passes show whether it is reported
    // twice.
    ServiceAWhile({&client});
    EXPECT_EQ(hears.connected, c.connected);
    EXPECT_EQ(hears.disconnected, 1);
    EXPECT_EQ(client.State(), ChatState::Disconnected);
    EXPECT_FALSE(client.CanChat());
    for (const std::string& line : hears.debug) EXPECT_EQ(line.find("secret-ticket"), std::string::npos) << line;
  }
}

TEST(LoopbackChatClientTest, TheTicketGoesWithTheConnectAloneAndOpsLeaveInOrderInBoundedSends) {
  auto transport = std::make_shared<ScriptedTransport>();
  Recorder hears;
  LoopbackChatClient client(hears, ChatTransport::Udp, {"http://127.0.0.1:1/prefix", 5, 5, transport});
  ASSERT_TRUE(client.Connect("app", "1.0", {"alice", "secret-ticket"}));
  ASSERT_TRUE(ServiceUntil({&client}, [&] { return hears.connected > 0; }));

  // Queued while the sender waits for Service(); then one flush carries them all.
  const size_t n = chatwire::kMaxChatOps + chatwire::kMaxChatOps / 2;
  // One and a half times the limit can't fit in one send: were the limit 100, the 150 messages
  // would need at least two. Each text is its own number, which shows the order later.
  for (size_t i = 0; i < n; ++i) ASSERT_TRUE(client.PublishMessage("world", std::to_string(i), false));
  // One byte over the limit, and below it an empty channel name. Both are refused on the spot and
  // never queued, so exactly n texts must turn up.
  EXPECT_FALSE(client.PublishMessage("world", std::string(kMaxChatBodyBytes + 1, 'x'), false));
  EXPECT_FALSE(client.Subscribe({""}, 0, 0));
  client.SendOutgoingCommands();

  std::vector<std::string> texts;
  size_t sends = 0;
  for (const HttpRequest& r : transport->requests()) {
    // Gives the value of the ticket header, or an empty string when the request has none.
    const auto ticket = [&] {
      for (const auto& [name, value] : r.headers) {
        if (name == "X-Authorization") return value;
      }
      return std::string();
    }();
    EXPECT_EQ(r.method, "POST");
    EXPECT_TRUE(r.path.starts_with("/prefix/chat/")) << r.path;
    // The connect is the one request that may carry the ticket, so it is checked here and skips
    // the checks below.
    if (r.path == "/prefix/chat/connect") {
      EXPECT_EQ(ticket, "secret-ticket");
      const auto connect = chatwire::DecodeConnect(r.body);
      ASSERT_TRUE(connect);
      EXPECT_EQ(connect.value->userId, "alice");
      EXPECT_EQ(connect.value->transport, ChatTransport::Udp);
      continue;
    }
    EXPECT_EQ(ticket, "") << r.path;
    // The ticket mustn't travel in the body either, for polls as well as sends.
    EXPECT_EQ(r.body.find("secret-ticket"), std::string::npos);
    // Polls are recorded too but carry no ops.
    if (r.path != "/prefix/chat/send") continue;
    ++sends;
    const auto frame = chatwire::DecodeSend(r.body);
    ASSERT_TRUE(frame) << frame.error;
    EXPECT_EQ(frame.value->session, "s-1");
    EXPECT_LE(frame.value->ops.size(), chatwire::kMaxChatOps);
    for (const auto& op : frame.value->ops) texts.push_back(op.text);
  }
  // At least two follows from the limit. The exact number is left open, since the client may
  // divide the ops further.
  EXPECT_GE(sends, 2u);
  ASSERT_EQ(texts.size(), n);  // all out before the flush returned
  // The order must hold across the sends as well as within each.
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(texts[i], std::to_string(i));
}

TEST(LoopbackChatClientTest, EventsReachTheListenerAsTheGameExpectsThem) {
  auto transport = std::make_shared<ScriptedTransport>();
  // One poll answer carries all five events, so their order within a single reply is tested too.
  transport->poll = [](const HttpRequest&) {
    using chatwire::Event;
    std::vector<Event> events(5);
    // Two channels with one result each: a is joined and b refused.
    events[0] = {Event::Kind::Subscribed, "a", {}, {}, {"a", "b"}, {true, false}, {}, 0, {}};
    // One event with two messages, which the recorder splits into two entries, pairing p1 with
    // "one" and p2 with "two".
    events[1] = {Event::Kind::Messages, "a", {"p1", "p2"}, {"one", "two"}, {}, {}, {}, 0, {}};
    events[2] = {Event::Kind::Private, "", {"p3"}, {"psst"}, {}, {}, {}, 0, {}};
    events[3] = {Event::Kind::Status, {}, {}, {}, {}, {}, "p4", kChatOnline, {}};
    events[4] = {Event::Kind::Unsubscribed, "a", {}, {}, {"a"}, {}, {}, 0, {}};
    return ScriptedTransport::Ok(chatwire::EncodeEvents(events));
  };
  Recorder hears;
  LoopbackChatClient client(hears, ChatTransport::Tcp, {"http://127.0.0.1:1", 5, 0.5, transport});
  ASSERT_TRUE(client.Connect("app", "1", {"alice", "t"}));
  // The leave is the last event in the reply, so once it is heard the others have been as well.
  ASSERT_TRUE(ServiceUntil({&client}, [&] { return !hears.unsubscribed.empty(); }));
  EXPECT_EQ(hears.subscribed, (std::vector<std::pair<std::string, bool>>{{"a", true}, {"b", false}}));
  EXPECT_EQ(hears.messages,
            (std::vector<std::tuple<std::string, std::string, std::string>>{{"a", "p1", "one"}, {"a", "p2", "two"}}));
  EXPECT_EQ(hears.privates, (std::vector<std::pair<std::string, std::string>>{{"p3", "psst"}}));
  EXPECT_EQ(hears.statuses, (std::vector<std::pair<std::string, int32_t>>{{"p4", kChatOnline}}));
  EXPECT_EQ(hears.unsubscribed, std::vector<std::string>{"a"});
  // Joined by the first event and left by the last, so the client must have followed both.
  EXPECT_FALSE(client.CanChatInChannel("a"));
  EXPECT_FALSE(client.CanChatInChannel("b"));  // refused, never joined
  EXPECT_EQ(hears.disconnected, 0);
}

TEST(LoopbackChatClientTest, AFactoryWithABadUrlMakesNoClient) {
  Recorder hears;
  // Three URLs that are turned down: an empty one, one with a scheme other than HTTP, and one
  // whose host isn't the loopback address.
  for (const char* url : {"", "ftp://127.0.0.1:1", "http://example.com:80"}) {
    SCOPED_TRACE(url);
    EXPECT_THROW(LoopbackChatClient(hears, ChatTransport::Tcp, {url, 5, 0.5, std::make_shared<ScriptedTransport>()}),
                 std::invalid_argument);
    // The factory returns null where the constructor throws, so its callers have to check for
    // null.
    EXPECT_EQ(
        LoopbackChatClientFactory({url, 5, 0.5, std::make_shared<ScriptedTransport>()})(hears, ChatTransport::Tcp),
        nullptr);
  }
}

TEST(LoopbackChatClientTest, AHeldPollIsCancelledByADisconnectAndByTheClientGoing) {
  for (const bool disconnectFirst : {true, false}) {
    SCOPED_TRACE(disconnectFirst ? "disconnect" : "destroy");
    auto transport = std::make_shared<ScriptedTransport>();
    transport->holdPolls = true;  // only a cancel ends one: a client that waits for it never returns
    Recorder hears;
    auto client = std::make_unique<LoopbackChatClient>(
        hears, ChatTransport::Tcp, LoopbackChatClientOptions{"http://127.0.0.1:1", 5, 5, transport});
    ASSERT_TRUE(client->Connect("app", "1", {"alice", "t"}));
    // Waits for the held poll as well as the connection. Otherwise the client could go before any
    // poll was waiting, and no cancel would be tested.
    ASSERT_TRUE(ServiceUntil({client.get()}, [&] { return hears.connected > 0 && transport->held() > 0; }));
    if (disconnectFirst) {
      client->Disconnect();
      EXPECT_EQ(client->State(), ChatState::Disconnected);
      // Read right after Disconnect returned: the last request must already be a send whose single
      // op tells the service that the client is leaving.
      const auto requests = transport->requests();
      ASSERT_FALSE(requests.empty());
      const auto last = chatwire::DecodeSend(requests.back().body);
      ASSERT_TRUE(last) << requests.back().path;
      ASSERT_EQ(last.value->ops.size(), 1u);
      EXPECT_EQ(last.value->ops[0].kind, chatwire::Op::Kind::Disconnect);
      ServiceAWhile({client.get()});
    }
    // Has to return although the poll waits without a time limit. If the destructor didn't cancel
    // it, the test would hang here.
    client.reset();
    // Neither way of ending is reported, since both were the caller's own doing.
    EXPECT_EQ(hears.disconnected, 0);
  }
}

}  // namespace
}  // namespace platform
