#include "server/ChatService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "engine/Json.h"

namespace platform {
namespace {
namespace json = engine::json;
using namespace std::chrono_literals;
using Kind = ChatEvent::Kind;

constexpr char kApp[] = "app-1";

// Texts as the game's client writes them: a chat line (kind 0) or another kind.
std::string Line(std::string_view id, std::string_view msg, std::optional<json::Value> type = 0) {
  json::Value v = {{"id", std::string(id)}, {"msg", std::string(msg)}};
  if (type) v["type"] = *type;
  return v.dump();
}

class ChatServiceTest : public ::testing::Test {
 protected:
  explicit ChatServiceTest(ChatServiceSettings settings = Defaults()) { Make(std::move(settings)); }

  static ChatServiceSettings Defaults() {
    ChatServiceSettings s;
    s.appId = kApp;
    s.bannedWords = {"darn", "heck"};
    s.maxBodyBytes = 64;
    s.channelHistory = 3;
    return s;
  }

  void Make(ChatServiceSettings settings) {
    service_ = std::make_unique<ChatService>(
        std::move(settings),
        [this](std::string_view ticket) -> std::optional<std::string> {
          const auto it = tickets_.find(std::string(ticket));
          if (it == tickets_.end()) return std::nullopt;
          return it->second;
        },
        [this] { return now_; });
  }

  // A session of `user`, whose ticket is "t-" + user.
  std::string Join(const std::string& user, const std::vector<std::string>& channels = {}) {
    tickets_["t-" + user] = user;
    const auto c = service_->Connect(kApp, "t-" + user, user, ChatTransport::Tcp);
    EXPECT_EQ(c.error, "");
    if (!channels.empty()) {
      EXPECT_EQ(service_->Subscribe(c.session, channels, 0), "");
      service_->Take(c.session);
    }
    return c.session;
  }

  std::vector<ChatEvent> Take(const std::string& session) { return service_->Take(session); }

  std::map<std::string, std::string> tickets_;
  std::chrono::steady_clock::time_point now_{};
  std::unique_ptr<ChatService> service_;
};

void ExpectMessages(const ChatEvent& e, const std::string& channel, const std::vector<std::string>& senders,
                    const std::vector<std::string>& texts) {
  EXPECT_EQ(e.kind, Kind::Messages);
  EXPECT_EQ(e.channel, channel);
  EXPECT_EQ(e.senders, senders);
  EXPECT_EQ(e.texts, texts);
}

void ExpectClosed(const std::vector<ChatEvent>& events, const std::string& reason) {
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Closed);
  EXPECT_EQ(events[0].reason, reason);
}

TEST_F(ChatServiceTest, ConnectIsRefusedForTheWrongAppTicketOrUser) {
  tickets_["good"] = "alice";
  struct Case {
    const char* name;
    std::string appId;
    std::string ticket;
    std::string claimed;
    std::string error;
  };
  const Case cases[] = {
      {"other app", "app-2", "good", "alice", "wrong_app_id"},
      {"no app", "", "good", "alice", "wrong_app_id"},
      {"made-up ticket", kApp, "bad", "alice", "invalid_ticket"},
      {"no ticket", kApp, "", "alice", "invalid_ticket"},
      {"another user", kApp, "good", "bob", "wrong_user"},
      {"user in other case", kApp, "good", "ALICE", "wrong_user"},
      {"same user", kApp, "good", "alice", ""},
      {"no user named", kApp, "good", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = service_->Connect(c.appId, c.ticket, c.claimed, ChatTransport::Udp);
    EXPECT_EQ(got.error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(got.user, "alice");
      EXPECT_EQ(got.session.size(), 32u);
      EXPECT_EQ(got.session.find_first_not_of("0123456789abcdef"), std::string::npos);
    } else {
      EXPECT_EQ(got.session, "");
    }
  }
  EXPECT_EQ(service_->sessions(), 2u);
  // Two sessions of one ticket are two tokens.
  EXPECT_NE(service_->Connect(kApp, "good", "", ChatTransport::Tcp).session,
            service_->Connect(kApp, "good", "", ChatTransport::Tcp).session);

  // An empty app id setting refuses every connect, an empty app id included.
  ChatServiceSettings none = Defaults();
  none.appId = "";
  Make(none);
  EXPECT_EQ(service_->Connect("", "good", "alice", ChatTransport::Tcp).error, "wrong_app_id");
}

TEST_F(ChatServiceTest, PublishReachesEverySubscriberUnderTheAuthenticatedId) {
  const std::string alice = Join("alice", {"c"});
  const std::string bob = Join("bob", {"c"});
  const std::string carol = Join("carol", {"other"});
  // A record of another kind, naming someone else, and a text that is no record pass as sent.
  const std::vector<std::string> texts = {Line("alice", "hi"), Line("bob", "{}", 5), "plain words"};
  for (const std::string& text : texts) EXPECT_EQ(service_->Publish(alice, "c", text, false), "");
  for (const std::string& session : {alice, bob}) {
    const auto events = Take(session);
    ASSERT_EQ(events.size(), 1u);
    ExpectMessages(events[0], "c", {"alice", "alice", "alice"}, texts);
  }
  EXPECT_TRUE(Take(carol).empty());
}

TEST_F(ChatServiceTest, PublishRefusals) {
  const std::string alice = Join("alice", {"c"});
  const std::string bob = Join("bob", {"c"});
  struct Case {
    const char* name;
    std::string session;
    std::string channel;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"one byte too many", alice, "c", std::string(65, 'x'), "too_large"},
      {"channel not joined", alice, "d", "hello", "not_in_channel"},
      {"chat line of another", alice, "c", Line("bob", "hi"), "wrong_sender"},
      {"line without a kind", alice, "c", Line("bob", "hi", std::nullopt), "wrong_sender"},
      {"join request of another", alice, "c", Line("bob", "hi", 1), "wrong_sender"},
      {"kind spelled as text", alice, "c", Line("bob", "hi", "0"), "wrong_sender"},
      {"no id", alice, "c", R"({"type":0,"msg":"hi"})", "wrong_sender"},
      {"id no text", alice, "c", R"({"type":0,"id":7})", "wrong_sender"},
      {"id in other case", alice, "c", Line("ALICE", "hi"), "wrong_sender"},
      {"unknown session", "nope", "c", "hello", "unknown_session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(service_->Publish(c.session, c.channel, c.text, false), c.error);
  }
  EXPECT_TRUE(Take(bob).empty());
  // Nothing refused went into the history either.
  const std::string late = Join("dave");
  service_->Subscribe(late, {"c"}, -1);
  ASSERT_EQ(Take(late).size(), 1u);
  // At the bound it goes.
  EXPECT_EQ(service_->Publish(alice, "c", std::string(64, 'x'), false), "");
}

TEST_F(ChatServiceTest, SubscribeDeliversThatManyPastTextsOldestFirst) {
  const std::string alice = Join("alice", {"c"});
  for (const char* text : {"one", "two", "three", "four"}) service_->Publish(alice, "c", text, false);
  struct Case {
    int32_t count;
    std::vector<std::string> texts;  // empty: no Messages event
  };
  // The ring keeps the last three.
  const Case cases[] = {{0, {}}, {2, {"three", "four"}}, {-1, {"two", "three", "four"}}, {9, {"two", "three", "four"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string bob = Join("bob");
    EXPECT_EQ(service_->Subscribe(bob, {"c", "", std::string(kMaxChatNameBytes + 1, 'n')}, c.count), "");
    const auto events = Take(bob);
    ASSERT_EQ(events.size(), c.texts.empty() ? 1u : 2u);
    EXPECT_EQ(events[0].kind, Kind::Subscribed);
    EXPECT_EQ(events[0].channels.size(), 3u);
    EXPECT_EQ(events[0].results, (std::vector<bool>{true, false, false}));
    if (!c.texts.empty()) ExpectMessages(events[1], "c", std::vector<std::string>(c.texts.size(), "alice"), c.texts);
  }
}

TEST_F(ChatServiceTest, PrivateTextsAreFilteredAndCopiedToTheSender) {
  const std::string alice = Join("alice");
  const std::string bob1 = Join("bob");
  const std::string bob2 = Join("bob");
  const std::string carol = Join("carol");
  struct Case {
    std::string text;
    std::string delivered;
  };
  const Case cases[] = {{"well DaRn it", "well ##### it"}, {"a clean line", "a clean line"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(service_->SendPrivate(alice, "bob", c.text), "");
    for (const std::string& session : {alice, bob1, bob2}) {
      const auto events = Take(session);
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].kind, Kind::Private);
      EXPECT_EQ(events[0].senders, std::vector<std::string>{"alice"});
      EXPECT_EQ(events[0].texts, std::vector<std::string>{c.delivered});
    }
    EXPECT_TRUE(Take(carol).empty());
  }
  // To oneself: each session once.
  EXPECT_EQ(service_->SendPrivate(bob1, "bob", "heck"), "");
  for (const std::string& session : {bob1, bob2}) {
    const auto events = Take(session);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].texts, std::vector<std::string>{"#####"});
  }
  EXPECT_EQ(service_->SendPrivate(alice, "", "hi"), "invalid_target");
  EXPECT_EQ(service_->SendPrivate(alice, "bob", std::string(65, 'x')), "too_large");
  EXPECT_TRUE(Take(bob1).empty());
}

TEST(ChatFilter, ReplacesEveryBannedWordInAnyCase) {
  const std::vector<std::string> words = {"darn", "darnit", "ab", ""};
  struct Case {
    std::string text;
    std::string filtered;
  };
  const Case cases[] = {
      {"", ""},
      {"nothing here", "nothing here"},
      {"DARN", "#####"},
      {"xdarnx", "x#####x"},
      {"darnit", "#####"},  // the longer word, no tail left
      {"darn darn", "##### #####"},
      {"abab", "##########"},
      {"da rn", "da rn"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatService::Filter(c.text, words), c.filtered) << c.text;
}

TEST_F(ChatServiceTest, WatchersSeeTheLastStatusOfLiveSessionsUnderTheirSpelling) {
  const std::string bob = Join("bob");
  EXPECT_EQ(service_->AddFriends(bob, {"ALICE"}), "");
  auto events = Take(bob);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Status);
  EXPECT_EQ(events[0].user, "ALICE");
  EXPECT_EQ(events[0].status, kChatOffline);

  const std::string a1 = Join("alice");
  const std::string a2 = Join("alice");
  EXPECT_TRUE(Take(bob).empty());  // a session that set nothing changes nothing
  auto expectStatus = [&](std::optional<int32_t> status) {
    const auto got = Take(bob);
    if (!status) {
      EXPECT_TRUE(got.empty());
      return;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, Kind::Status);
    EXPECT_EQ(got[0].user, "ALICE");
    EXPECT_EQ(got[0].status, *status);
  };
  EXPECT_EQ(service_->SetStatus(a1, kChatOnline), "");
  expectStatus(kChatOnline);
  EXPECT_EQ(service_->SetStatus(a2, kChatOnline), "");
  expectStatus(std::nullopt);  // no change
  EXPECT_EQ(service_->SetStatus(a2, 3), "");
  expectStatus(3);
  EXPECT_EQ(service_->StatusOf("alice"), 3);
  service_->Disconnect(a2);
  expectStatus(kChatOnline);  // back to the other live session's
  service_->Disconnect(a1);
  expectStatus(kChatOffline);
  EXPECT_EQ(service_->StatusOf("alice"), kChatOffline);

  // Adding gives the current status at once; removing stops the updates.
  const std::string a3 = Join("alice");
  service_->SetStatus(a3, kChatOnline);
  Take(bob);
  service_->AddFriends(bob, {"alice"});
  events = Take(bob);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].user, "alice");
  EXPECT_EQ(events[0].status, kChatOnline);
  service_->RemoveFriends(bob, {"Alice"});
  service_->SetStatus(a3, kChatOffline);
  EXPECT_TRUE(Take(bob).empty());

  for (const int32_t bad : {-1, 6}) EXPECT_EQ(service_->SetStatus(a3, bad), "invalid_status");
  EXPECT_EQ(service_->AddFriends(bob, {""}), "invalid_user");
}

TEST_F(ChatServiceTest, SessionsNotTakingExpireAndClosedSessionsSayWhy) {
  const std::string idle = Join("alice");
  const std::string waiting = Join("bob");
  const std::string watcher = Join("carol");
  service_->SetStatus(idle, kChatOnline);
  service_->AddFriends(watcher, {"alice"});
  Take(watcher);

  now_ += 20s;
  std::vector<ChatEvent> out;
  EXPECT_FALSE(service_->TakeOrWait(waiting, out, [] {}));
  Take(watcher);
  now_ += 10s - 1ms;
  service_->Expire();
  EXPECT_EQ(service_->sessions(), 3u);
  now_ += 1ms;
  service_->Expire();
  EXPECT_EQ(service_->sessions(), 2u);
  ExpectClosed(Take(idle), "timeout");
  const auto seen = Take(watcher);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].status, kChatOffline);
  EXPECT_TRUE(Take(waiting).empty());  // its pending wait counted as taking

  service_->Disconnect(waiting);
  ExpectClosed(Take(waiting), "disconnected");
  ExpectClosed(Take("0123"), "unknown_session");
  EXPECT_EQ(service_->Subscribe(waiting, {"c"}, 0), "unknown_session");
}

TEST_F(ChatServiceTest, AWaitingClientIsWokenOnceFromThePublishersThread) {
  const std::string alice = Join("alice", {"c"});
  const std::string bob = Join("bob", {"c"});
  std::atomic<int> wakes{0};
  std::thread::id wokenOn;
  std::vector<ChatEvent> out;
  ASSERT_FALSE(service_->TakeOrWait(bob, out, [&] {
    ++wakes;
    wokenOn = std::this_thread::get_id();
    // Called outside the lock: the service is usable from the wake.
    EXPECT_EQ(service_->sessions(), 2u);
  }));
  std::thread::id publisher;
  std::thread t([&] {
    publisher = std::this_thread::get_id();
    service_->Publish(alice, "c", "one", false);
    service_->Publish(alice, "c", "two", false);
  });
  t.join();
  EXPECT_EQ(wakes.load(), 1);
  EXPECT_EQ(wokenOn, publisher);
  ASSERT_TRUE(service_->TakeOrWait(bob, out, [&] { ++wakes; }));
  ASSERT_EQ(out.size(), 1u);
  ExpectMessages(out[0], "c", {"alice", "alice"}, {"one", "two"});
  // Events were waiting, so that wake was not kept.
  service_->Publish(alice, "c", "three", false);
  EXPECT_EQ(wakes.load(), 1);

  // A close wakes the waiter too, which then takes the Closed event.
  Take(bob);
  ASSERT_FALSE(service_->TakeOrWait(bob, out, [&] { ++wakes; }));
  service_->Disconnect(bob);
  EXPECT_EQ(wakes.load(), 2);
  ASSERT_TRUE(service_->TakeOrWait(bob, out, [] {}));
  ExpectClosed(out, "disconnected");
}

TEST_F(ChatServiceTest, AdjacentMessagesOfOneChannelMerge) {
  const std::string alice = Join("alice", {"c", "d"});
  const std::string bob = Join("bob", {"c", "d"});
  for (const auto& [channel, text] :
       std::vector<std::pair<std::string, std::string>>{{"c", "1"}, {"c", "2"}, {"c", "3"}, {"d", "4"}, {"c", "5"}}) {
    service_->Publish(alice, channel, text, false);
  }
  const auto events = Take(bob);
  ASSERT_EQ(events.size(), 3u);
  ExpectMessages(events[0], "c", {"alice", "alice", "alice"}, {"1", "2", "3"});
  ExpectMessages(events[1], "d", {"alice"}, {"4"});
  ExpectMessages(events[2], "c", {"alice"}, {"5"});
}

TEST_F(ChatServiceTest, AClientThatStopsReadingIsClosedForOverflow) {
  ChatServiceSettings s = Defaults();
  s.maxQueuedEvents = 3;
  Make(s);
  const std::string alice = Join("alice", {"c", "d"});
  const std::string bob = Join("bob", {"c", "d"});
  for (const char* channel : {"c", "d", "c", "d"}) {
    Take(alice);
    EXPECT_EQ(service_->Publish(alice, channel, "x", false), "");
  }
  ExpectClosed(Take(bob), "overflow");
  EXPECT_EQ(service_->sessions(), 1u);
  Take(alice);
  EXPECT_EQ(service_->Publish(alice, "c", "y", false), "");
  const auto events = Take(alice);
  ASSERT_EQ(events.size(), 1u);
  ExpectMessages(events[0], "c", {"alice"}, {"y"});
}

TEST_F(ChatServiceTest, ForwardedTextsReachTheHookOutsideTheLock) {
  const std::string alice = Join("alice", {"c"});
  std::vector<std::string> seen;
  service_->SetWebhook([&](const std::string& channel, const std::string& sender, const std::string& text) {
    seen.push_back(channel + "|" + sender + "|" + text + "|" + std::to_string(service_->sessions()));
  });
  service_->Publish(alice, "c", "kept", true);
  service_->Publish(alice, "c", "live only", false);
  EXPECT_EQ(seen, std::vector<std::string>{"c|alice|kept|1"});
}

}  // namespace
}  // namespace platform
