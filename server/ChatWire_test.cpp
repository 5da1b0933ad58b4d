/*
 * Checks the chat wire format in two layers: first the encoders and decoders alone, by round trips
 * and by malformed bodies, then the same records sent as real HTTP requests to a server on the
 * loopback address. In the second layer each test builds its own server and backend, so no chat
 * state passes from one test to the next. A login gives an id and a ticket, a connect turns them
 * into a session, and sends and polls then carry only that session. A channel has to be joined
 * before a publish to it is taken. What one session sends reaches another through its next poll or
 * through one already being held, which is why several tests first empty a session's waiting
 * events and then poll again on a second thread.
 */
#include "platform/ChatWire.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "server/ChatService.h"
#include "server/HttpServer.h"
#include "server/LocalBackend.h"

namespace platform {
namespace {

namespace json = engine::json;
using namespace std::chrono_literals;
using chatwire::Event;
using chatwire::Op;

// The backend's clock callback returns this same value at every call, so time read through it
// stands still during a test. The poll holds are expected to run out all the same.
constexpr int64_t kServerNowMs = 1'767'225'600'000;

// ---------------------------------------------------------------- the records

TEST(ChatWireTest, OpsAndEventsComeBackAsTheyWereSent) {
  // Fields that a kind does not use stay at their empty or zero values here, because the loop
  // below compares all fields of each op, whatever its kind.
  std::vector<Op> ops(8);
  // The history of -1 checks that a negative count keeps its sign on the way through.
  ops[0] = {Op::Kind::Subscribe, {"world", "guild"}, -1, {}, {}, false, 0};
  ops[1] = {Op::Kind::Unsubscribe, {"guild"}, 0, {}, {}, false, 0};
  // The quotes, the line break and the non-ASCII letter check JSON escaping, and this is the one
  // op whose webhook flag is not the default, so a dropped flag would show here.
  ops[2] = {Op::Kind::Publish, {}, 0, "world", "hi \"there\"\n\u00e9", true, 0};
  ops[3] = {Op::Kind::Private, {}, 0, "bob", "psst", false, 0};
  ops[4] = {Op::Kind::Status, {}, 0, {}, {}, false, kChatOnline};
  ops[5] = {Op::Kind::AddFriends, {"a", "b"}, 0, {}, {}, false, 0};
  ops[6] = {Op::Kind::RemoveFriends, {"b"}, 0, {}, {}, false, 0};
  ops[7] = {Op::Kind::Disconnect, {}, 0, {}, {}, false, 0};
  const auto sent = chatwire::DecodeSend(chatwire::EncodeSend({"s-1", ops}));
  // Must be an ASSERT: the lines below read sent.value, which is only there to compare when the
  // decode succeeded.
  ASSERT_TRUE(sent) << sent.error;
  EXPECT_EQ(sent.value->session, "s-1");
  ASSERT_EQ(sent.value->ops.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    const Op& got = sent.value->ops[i];
    EXPECT_EQ(got.kind, ops[i].kind);
    EXPECT_EQ(got.names, ops[i].names);
    EXPECT_EQ(got.history, ops[i].history);
    EXPECT_EQ(got.target, ops[i].target);
    EXPECT_EQ(got.text, ops[i].text);
    EXPECT_EQ(got.webhook, ops[i].webhook);
    EXPECT_EQ(got.status, ops[i].status);
  }

  std::vector<Event> events(6);
  // Senders and texts are paired by index: p1 said "one" and p2 said "two".
  events[0] = {Event::Kind::Messages, "world", {"p1", "p2"}, {"one", "two"}, {}, {}, {}, 0, {}};
  events[1] = {Event::Kind::Private, "", {"p1"}, {"psst"}, {}, {}, {}, 0, {}};
  // Results run parallel to channels, so this says that "world" was joined and "full" was not.
  events[2] = {Event::Kind::Subscribed, "world", {}, {}, {"world", "full"}, {true, false}, {}, 0, {}};
  events[3] = {Event::Kind::Unsubscribed, "world", {}, {}, {"world"}, {}, {}, 0, {}};
  events[4] = {Event::Kind::Status, {}, {}, {}, {}, {}, "p2", kChatOnline, {}};
  events[5] = {Event::Kind::Closed, {}, {}, {}, {}, {}, {}, 0, "timed out"};
  const auto got = chatwire::DecodeEvents(chatwire::EncodeEvents(events));
  ASSERT_TRUE(got) << got.error;
  ASSERT_EQ(got.value->size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    const Event& e = (*got.value)[i];
    EXPECT_EQ(e.kind, events[i].kind);
    EXPECT_EQ(e.channel, events[i].channel);
    EXPECT_EQ(e.senders, events[i].senders);
    EXPECT_EQ(e.texts, events[i].texts);
    EXPECT_EQ(e.channels, events[i].channels);
    EXPECT_EQ(e.results, events[i].results);
    EXPECT_EQ(e.user, events[i].user);
    EXPECT_EQ(e.status, events[i].status);
    EXPECT_EQ(e.reason, events[i].reason);
  }

  const auto connect = chatwire::DecodeConnect(chatwire::EncodeConnect({"app", "1.2", "p1", ChatTransport::Udp}));
  ASSERT_TRUE(connect) << connect.error;
  EXPECT_EQ(connect.value->appId, "app");
  EXPECT_EQ(connect.value->appVersion, "1.2");
  EXPECT_EQ(connect.value->userId, "p1");
  EXPECT_EQ(connect.value->transport, ChatTransport::Udp);
}

TEST(ChatWireTest, MalformedBodiesSayWhatIsWrong) {
  // One byte over the limit, used for a session and for a channel entry, so that length is the
  // only thing wrong with those bodies.
  const std::string longName(kMaxChatNameBytes + 1, 'n');
  std::string tooMany = R"({"session":"s","ops":[)";
  // The <= adds one op more than the limit: with the 64 named in the expected error, i runs from 0
  // to 64 and gives 65 ops. The comma goes before each op but the first, and every op is valid
  // alone, so only the count can be refused.
  for (size_t i = 0; i <= chatwire::kMaxChatOps; ++i) tooMany += std::string(i ? "," : "") + R"({"op":"disconnect"})";
  tooMany += "]}";
  struct Case {
    const char* name;
    std::string body;
    const char* error;
  };
  // The expected text is a fragment looked for inside the error, so a message may carry more
  // around it. Op numbers count from 0: in "op not an object" the first op is good and the 3 after
  // it is op 1. The deep body is an array too, yet must be refused for its nesting and not for its
  // type. The status 4294967296 is 2^32, which would turn into 0 if cut to 32 bits, so it has to
  // be refused rather than shortened.
  const std::vector<Case> sends = {
      {"not JSON", "{\"session\":", "not JSON"},
      {"not an object", "[1]", "must be a JSON object, not array"},
      {"deep", std::string(200, '[') + std::string(200, ']'), "nested too deep"},
      {"no session", R"({"ops":[]})", "'session' is missing"},
      {"session a number", R"({"session":5,"ops":[]})", "'session' must be a text"},
      {"session too long", R"({"session":")" + longName + R"(","ops":[]})", "'session' is longer than"},
      {"ops not a list", R"({"session":"s","ops":{}})", "'ops' must be a list"},
      {"too many ops", tooMany, "more than 64 ops"},
      {"op not an object", R"({"session":"s","ops":[{"op":"disconnect"},3]})", "op 1: must be a JSON object"},
      {"unknown op", R"({"session":"s","ops":[{"op":"shout"}]})", "op 0: no such op"},
      {"subscribe without history", R"({"session":"s","ops":[{"op":"subscribe","channels":["w"]}]})",
       "op 0: 'history' is missing"},
      {"channels not texts", R"({"session":"s","ops":[{"op":"unsubscribe","channels":[1]}]})",
       "'channels' must be a list of texts"},
      {"channel too long", R"({"session":"s","ops":[{"op":"unsubscribe","channels":[")" + longName + R"("]}]})",
       "an entry of 'channels' is longer than"},
      {"webhook not a flag", R"({"session":"s","ops":[{"op":"publish","channel":"w","text":"t","webhook":1}]})",
       "'webhook' must be true or false"},
      {"status out of range", R"({"session":"s","ops":[{"op":"status","status":4294967296}]})",
       "'status' is out of range"},
      {"status a fraction", R"({"session":"s","ops":[{"op":"status","status":1.5}]})",
       "'status' must be a whole number"},
      {"private without target", R"({"session":"s","ops":[{"op":"private","text":"t"}]})", "'target' is missing"},
  };
  for (const Case& c : sends) {
    SCOPED_TRACE(c.name);
    const auto got = chatwire::DecodeSend(c.body);
    EXPECT_FALSE(got);
    EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
  }

  // The parallel lists must agree in length: one sender for two texts, no sender for one private
  // text, or one result for two channels is refused. Numbers do not pass for flags, nor texts for
  // numbers.
  const std::vector<Case> events = {
      {"events missing", R"({})", "'events' is missing"},
      {"unknown kind", R"({"events":[{"kind":"shout"}]})", "event 0: no such event"},
      {"senders short", R"({"events":[{"kind":"messages","channel":"w","senders":["a"],"texts":["x","y"]}]})",
       "'senders' does not match 'texts'"},
      {"private without sender", R"({"events":[{"kind":"private","channel":"","senders":[],"texts":["x"]}]})",
       "'senders' does not match 'texts'"},
      {"results short", R"({"events":[{"kind":"subscribed","channel":"w","channels":["w","v"],"results":[true]}]})",
       "one per channel"},
      {"result not a flag", R"({"events":[{"kind":"subscribed","channel":"w","channels":["w"],"results":[1]}]})",
       "one per channel"},
      {"status a text", R"({"events":[{"kind":"status","user":"u","status":"2"}]})", "'status' must be a whole number"},
  };
  for (const Case& c : events) {
    SCOPED_TRACE(c.name);
    const auto got = chatwire::DecodeEvents(c.body);
    EXPECT_FALSE(got);
    EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
  }

  // 2 is the first number past the two accepted transports.
  const std::vector<Case> connects = {
      {"transport 2", R"({"appId":"a","appVersion":"1","userId":"u","transport":2})", "'transport' must be 0 or 1"},
      {"no user", R"({"appId":"a","appVersion":"1","transport":0})", "'userId' is missing"},
  };
  for (const Case& c : connects) {
    SCOPED_TRACE(c.name);
    const auto got = chatwire::DecodeConnect(c.body);
    EXPECT_FALSE(got);
    EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
  }

  // A refusal's text comes through; a 200 without a session is no reply.
  const auto refused = chatwire::DecodeConnectReply(403, R"({"error":"wrong user"})");
  // A 403 with readable JSON decodes successfully: the refusal is a reply whose session is empty
  // and whose error is set. A failed decode means instead that the body was no reply at all.
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused.value->session.empty());
  EXPECT_EQ(refused.value->error, "wrong user");
  EXPECT_FALSE(chatwire::DecodeConnectReply(200, R"({"user":"u"})"));
  // An empty session counts the same as a missing one, since an empty session is what marks a
  // refusal.
  EXPECT_FALSE(chatwire::DecodeConnectReply(200, R"({"session":"","user":"u"})"));
  // A page that is not JSON, as a proxy in between might send, must fail to decode and not look
  // like a refusal by the chat server.
  EXPECT_FALSE(chatwire::DecodeConnectReply(502, "<html>bad gateway</html>"));
}

// ---------------------------------------------------------------- the server

struct ChatServer {
  // The server is started in the body, after all members are built, so port is set before a test
  // can make its first request.
  explicit ChatServer(HttpServerLimits limits = {}) : server(backend, nullptr, limits) { port = server.Start(); }

  struct Account {
    std::string id;
    std::string ticket;
  };
  // Calls the backend directly, not over HTTP, and creates the account if the name is new. A field
  // missing from the result becomes an empty string, so a failed login shows up later as a refused
  // connect.
  Account SignIn(const std::string& name) {
    const Reply reply = backend.Handle("LoginWithCustomID", {{"customId", name}, {"createAccount", true}}, "");
    return {reply.result.value("playFabId", ""), reply.result.value("sessionTicket", "")};
  }

  // Each call makes its own client, so a poll held on another thread shares no connection with the
  // sends made meanwhile. The result tests false when no HTTP answer came, which callers must
  // check before reading the status.
  httplib::Result Post(std::string_view path, const std::string& body, const std::string& ticket = {},
                       const char* type = "application/json") {
    httplib::Client client("127.0.0.1", port);
    // A held poll sends nothing back until it is woken or its hold ends, so the client has to wait
    // far longer than for an ordinary reply.
    client.set_read_timeout(60, 0);
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    return client.Post(std::string(path), headers, body, type);
  }

  // The session of an accepted connect.
  std::string Connect(const Account& account) {
    // Uses the app id from the backend's own settings, because a connect naming another app is
    // refused. A failure at any step returns an empty session, which tests check for before going
    // on.
    auto res = Post(chatwire::kConnectPath,
                    chatwire::EncodeConnect({backend.Chat().settings().appId, "1", account.id, ChatTransport::Tcp}),
                    account.ticket);
    if (!res || res->status != 200) return {};
    auto reply = chatwire::DecodeConnectReply(200, res->body);
    return reply ? reply.value->session : std::string();
  }

  // Returns one text per op, in order, empty where the op was accepted. An empty list means that
  // the request itself failed, so comparing with a list of one empty text proves that a single op
  // was taken. The status is 0 when no HTTP answer came.
  std::vector<std::string> Send(const std::string& session, std::vector<Op> ops, int* status = nullptr) {
    auto res = Post(chatwire::kSendPath, chatwire::EncodeSend({session, std::move(ops)}));
    if (status) *status = res ? res->status : 0;
    if (!res || res->status != 200) return {};
    auto errors = chatwire::DecodeErrors(res->body);
    return errors ? *errors.value : std::vector<std::string>{};
  }

  // An empty list can mean a failed request as well as a hold that ended with nothing, so a test
  // that must tell these apart posts the poll itself.
  std::vector<Event> Poll(const std::string& session) {
    auto res = Post(chatwire::kPollPath, chatwire::EncodePoll(session));
    if (!res || res->status != 200) return {};
    auto events = chatwire::DecodeEvents(res->body);
    return events ? *events.value : std::vector<Event>{};
  }

  // Must stay declared before server: members are built in this order and destroyed in reverse, so
  // the backend exists when the server is given it and is still there while the server is
  // destroyed.
  LocalBackend backend{LocalBackendOptions{":memory:", BURROW_DATA_DIR, [] { return kServerNowMs; }}};
  HttpServer server;
  int port = 0;
};

Op Join(std::string channel) { return {Op::Kind::Subscribe, {std::move(channel)}, 0, {}, {}, false, 0}; }
Op Say(std::string channel, std::string text) {
  return {Op::Kind::Publish, {}, 0, std::move(channel), std::move(text), false, 0};
}

// Limits for polls held long: only a wake answers them within a test.
HttpServerLimits LongHolds() {
  HttpServerLimits limits;
  // Twice the hold of 60 s, as is the reply limit, so neither runs out before the hold does.
  limits.request = 120s;
  limits.reply = 120s;
  limits.chatPollHold = 60s;
  return limits;
}

TEST(ChatWireServerTest, ConnectTakesTheUserFromTheTicket) {
  ChatServer s;
  const auto alice = s.SignIn("alice");
  const auto bob = s.SignIn("bob");
  const std::string app = s.backend.Chat().settings().appId;
  ASSERT_FALSE(app.empty());
  struct Case {
    const char* name;
    std::string appId;
    std::string userId;
    std::string ticket;
  };
  // Each case changes one thing in an otherwise good connect. The last pairs a valid ticket with
  // another user's id, so it passes only if the server compares the two.
  const std::vector<Case> refused = {
      {"another app", "another-app", alice.id, alice.ticket},
      {"no ticket", app, alice.id, ""},
      {"a made-up ticket", app, alice.id, "not-a-ticket"},
      {"naming another user", app, bob.id, alice.ticket},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    auto res =
        s.Post(chatwire::kConnectPath, chatwire::EncodeConnect({c.appId, "1", c.userId, ChatTransport::Tcp}), c.ticket);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    const auto reply = chatwire::DecodeConnectReply(res->status, res->body);
    ASSERT_TRUE(reply) << reply.error;
    EXPECT_FALSE(reply.value->error.empty());
  }
  // A refusal must not leave a session behind. Starting from 0 also gives meaning to the count of
  // 1 after the accepted connect below.
  EXPECT_EQ(s.backend.Chat().sessions(), 0u);

  auto res =
      s.Post(chatwire::kConnectPath, chatwire::EncodeConnect({app, "1", alice.id, ChatTransport::Udp}), alice.ticket);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  const auto reply = chatwire::DecodeConnectReply(200, res->body);
  ASSERT_TRUE(reply) << reply.error;
  EXPECT_EQ(reply.value->user, alice.id);
  EXPECT_FALSE(reply.value->session.empty());
  EXPECT_EQ(s.backend.Chat().sessions(), 1u);
}

TEST(ChatWireServerTest, EachOpGetsItsOwnAnswerInOrderAndAGoneSessionIs404) {
  ChatServer s;
  const std::string session = s.Connect(s.SignIn("alice"));
  ASSERT_FALSE(session.empty());
  // Joined first, so the third is taken; the second names a channel never joined.
  const auto errors = s.Send(session, {Join("world"), Say("elsewhere", "x"), Say("world", "hello")});
  // Three answers for three ops: the refused one in the middle neither ends the list nor stops the
  // op after it.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "");
  EXPECT_NE(errors[1], "");
  EXPECT_EQ(errors[2], "");

  // The second id is a live one with a letter added, so a lookup that matched only the beginning
  // would be caught.
  for (const std::string& gone : {std::string("no-such-session"), session + "x"}) {
    int status = 0;
    s.Send(gone, {Join("world")}, &status);
    EXPECT_EQ(status, 404) << gone;
  }
  auto res = s.Post(chatwire::kSendPath, chatwire::EncodeSend({"no-such-session", {Join("world")}}));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, R"({"error":"unknown_session"})");

  // After a disconnect op the session is gone for the next send.
  EXPECT_EQ(s.Send(session, {{Op::Kind::Disconnect, {}, 0, {}, {}, false, 0}}).size(), 1u);
  int status = 0;
  s.Send(session, {Join("world")}, &status);
  EXPECT_EQ(status, 404);
}

TEST(ChatWireServerTest, APublishWakesAnotherSessionsHeldPoll) {
  ChatServer s(LongHolds());
  const auto alice = s.SignIn("alice");
  const std::string speaker = s.Connect(alice);
  const std::string listener = s.Connect(s.SignIn("bob"));
  ASSERT_FALSE(speaker.empty());
  ASSERT_FALSE(listener.empty());
  // Both sessions have to be in the channel before the publish: the speaker to be allowed to say
  // anything there, the listener to receive it.
  ASSERT_EQ(s.Send(speaker, {Join("world")}), std::vector<std::string>{""});
  ASSERT_EQ(s.Send(listener, {Join("world")}), std::vector<std::string>{""});
  // Its join's answer waits already: taken at once.
  const auto joined = s.Poll(listener);
  // This poll also empties the listener's queue. With the join's answer still waiting, the next
  // poll would return at once and never be held.
  ASSERT_FALSE(joined.empty());
  EXPECT_EQ(joined.front().kind, Event::Kind::Subscribed);

  // The future's destructor waits for the thread, and it is declared after s, so s outlives the
  // poll that uses it by reference. If an ASSERT below ends the test early, that wait can last
  // until the hold ends.
  auto held = std::async(std::launch::async, [&] { return s.Poll(listener); });
  // Nothing waits for it, so it is held (the hold is a minute).
  EXPECT_EQ(held.wait_for(300ms), std::future_status::timeout);
  ASSERT_EQ(s.Send(speaker, {Say("world", "hello bob")}), std::vector<std::string>{""});
  // Only the wake answers it before its hold: after the hold it would be empty.
  const std::vector<Event> events = held.get();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Event::Kind::Messages);
  EXPECT_EQ(events[0].channel, "world");
  // The sender is the account id, not the name used to sign in.
  EXPECT_EQ(events[0].senders, std::vector<std::string>{alice.id});
  EXPECT_EQ(events[0].texts, std::vector<std::string>{"hello bob"});
}

TEST(ChatWireServerTest, APollWithNothingIsAnsweredEmptyAfterItsHoldThoughPastTheIdleTimes) {
  HttpServerLimits limits;
  // The hold is eight times these two limits, so a server that counted a held poll as an idle
  // connection would close it long before the 800 ms are over.
  limits.idle = 100ms;
  limits.head = 100ms;
  limits.chatPollHold = 800ms;
  ChatServer s(limits);
  const std::string session = s.Connect(s.SignIn("alice"));
  ASSERT_FALSE(session.empty());
  auto res = s.Post(chatwire::kPollPath, chatwire::EncodePoll(session));
  ASSERT_TRUE(res) << "the held poll was closed: " << httplib::to_string(res.error());
  // Running out of hold is a normal answer and not an error: status 200 with an empty list.
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, R"({"events":[]})");
  // And the session goes on: a join's answer comes by the next poll.
  ASSERT_EQ(s.Send(session, {Join("world")}), std::vector<std::string>{""});
  const auto events = s.Poll(session);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Event::Kind::Subscribed);
  EXPECT_EQ(events[0].results, std::vector<bool>{true});
}

TEST(ChatWireServerTest, BadRequestsAreRefusedClearlyAndTheServerGoesOn) {
  ChatServer s;
  const auto alice = s.SignIn("alice");
  const std::string session = s.Connect(alice);
  ASSERT_FALSE(session.empty());
  struct Case {
    const char* name;
    std::string_view path;
    std::string body;
    int status;
    const char* type = "application/json";
  };
  // The oversized body is only spaces, which is not JSON either, so expecting 413 rather than 400
  // means that size is judged before content. The unknown op is sent with a live session, so its
  // 400 cannot come from the session.
  const std::vector<Case> cases = {
      {"connect not JSON", chatwire::kConnectPath, "{\"appId\":", 400},
      {"connect without user", chatwire::kConnectPath, R"({"appId":"a","appVersion":"1","transport":0})", 400},
      {"send an array", chatwire::kSendPath, "[]", 400},
      {"send an unknown op", chatwire::kSendPath, R"({"session":")" + session + R"(","ops":[{"op":"shout"}]})", 400},
      {"poll without session", chatwire::kPollPath, "{}", 400},
      {"poll empty", chatwire::kPollPath, "", 400},
      {"send too large", chatwire::kSendPath, std::string(chatwire::kMaxChatRequestBytes + 1, ' '), 413},
      {"a form", chatwire::kSendPath, "session=x", 415, "application/x-www-form-urlencoded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The connect cases carry a good ticket, so that they are refused for their bodies and not
    // with the 403 a missing ticket gets.
    auto res = s.Post(c.path, c.body, c.path == chatwire::kConnectPath ? alice.ticket : "", c.type);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
  // An op refused whole leaves nothing half done: the join before the bad op did not happen.
  auto mixed =
      s.Post(chatwire::kSendPath,
             R"({"session":")" + session + R"(","ops":[{"op":"subscribe","channels":["w"],"history":0},{"op":1}]})");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->status, 400);
  const auto afterMixed = s.Send(session, {Say("w", "x")});
  ASSERT_EQ(afterMixed.size(), 1u);
  // Publishing serves as the probe: had the join been carried out, this text would be accepted and
  // the answer would be empty.
  EXPECT_NE(afterMixed[0], "");

  httplib::Client get("127.0.0.1", s.port);
  auto wrongMethod = get.Get(std::string(chatwire::kPollPath));
  ASSERT_TRUE(wrongMethod);
  EXPECT_EQ(wrongMethod->status, 405);
  // The session opened at the start still takes an op after all the refusals.
  EXPECT_EQ(s.Send(session, {Join("world")}), std::vector<std::string>{""});
}

TEST(ChatWireServerTest, StoppingAnswersOrClosesAHeldPollAndALaterWakeFindsNothing) {
  auto s = std::make_unique<ChatServer>(LongHolds());
  const std::string speaker = s->Connect(s->SignIn("alice"));
  const std::string listener = s->Connect(s->SignIn("bob"));
  ASSERT_EQ(s->Send(speaker, {Join("world")}), std::vector<std::string>{""});
  ASSERT_EQ(s->Send(listener, {Join("world")}), std::vector<std::string>{""});
  ASSERT_FALSE(s->Poll(listener).empty());
  const int port = s->port;
  // Takes copies of the port and session and uses its own client, so the thread touches nothing of
  // s while the server is stopped and started again. It returns the raw result because a closed
  // connection and an answer must be told apart below.
  auto held = std::async(std::launch::async, [port, listener] {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    return client.Post(std::string(chatwire::kPollPath), chatwire::EncodePoll(listener), "application/json");
  });
  // Makes sure that the poll is really being held when Stop is called.
  EXPECT_EQ(held.wait_for(300ms), std::future_status::timeout);
  auto stopped = std::async(std::launch::async, [&] { s->server.Stop(); });
  // 20 s is well under the 60 s hold, so a Stop that sat out the hold would fail here.
  ASSERT_EQ(stopped.wait_for(20s), std::future_status::ready) << "Stop waited for the held poll";
  ASSERT_EQ(held.wait_for(20s), std::future_status::ready) << "the held poll outlived the server";
  auto answer = held.get();
  // Both endings are allowed: a closed connection gives no answer to check, but an answer that was
  // sent has to be a proper 200.
  if (answer) {
    EXPECT_EQ(answer->status, 200);
  }
  // The service keeps the stopped server's wake: calling it must touch nothing of that run.
  EXPECT_EQ(s->backend.Chat().Publish(speaker, "world", "after the stop", false), "");
  // Sessions and their waiting events live in the backend, not in the server, so the listener's
  // old session is still good after the restart. The new port has to be stored, since Poll
  // connects to whatever s->port holds.
  s->port = s->server.Start();
  const auto events = s->Poll(listener);
  // Exactly one event: the join's answer was taken before the stop, and the message published
  // while no server ran was kept for this poll.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].texts, std::vector<std::string>{"after the stop"});
}

}  // namespace
}  // namespace platform
