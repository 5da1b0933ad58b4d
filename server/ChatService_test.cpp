/*
 * Runs the chat service in process, with a ticket table in place of the account check and a clock
 * that moves only when a test moves it. The base fixture builds the service; its helpers open
 * sessions and empty their queues, so a test acts on one session and then compares the exact
 * events another one takes. Taking removes events, which is why tests drain a queue before the
 * step they want to observe. The derived fixture installs a channel guard that answers from a
 * table of standings, so a test can change what a user may do between joining and publishing.
 */
#include "server/ChatService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <thread>

#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {
namespace {
namespace json = engine::json;
using namespace std::chrono_literals;
using Kind = ChatEvent::Kind;

constexpr char kApp[] = "app-1";

// Texts as the game's client writes them: a chat line (kind 0) or another kind.
std::string Line(std::string_view id, std::string_view msg, std::optional<json::Value> type = 0) {
  // The kind is a JSON value, not a number, so that a test can write it as text ("0") or, with
  // std::nullopt, leave the key out. Texts built here must also fit the fixture's 64-byte bound,
  // or "too_large" hides the answer under test.
  json::Value v = {{"id", std::string(id)}, {"msg", std::string(msg)}};
  if (type) v["type"] = *type;
  return v.dump();
}

class ChatServiceTest : public ::testing::Test {
 protected:
  // Defaults is static because a default argument has no object to call it on. A test that needs
  // other settings calls Make again, which replaces the service and drops its sessions, so that
  // must come before the first Join.
  explicit ChatServiceTest(ChatServiceSettings settings = Defaults()) { Make(std::move(settings)); }

  static ChatServiceSettings Defaults() {
    ChatServiceSettings s;
    s.appId = kApp;
    s.bannedWords = {"darn", "heck"};
    // The bounds are small so that literals reach them: 65 characters are one byte too many, and a
    // fourth text pushes the first out of a history of three.
    s.maxBodyBytes = 64;
    s.channelHistory = 3;
    return s;
  }

  void Make(ChatServiceSettings settings) {
    // Both callbacks capture the fixture and read its members at each call. A ticket added to the
    // table later is therefore valid at once, and a ticket without an entry, the empty one
    // included, yields nullopt.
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
    // Joining twice as one user writes the same ticket entry again and opens a second session
    // beside the first; the tests of several sessions per user rely on that.
    tickets_["t-" + user] = user;
    const auto c = service_->Connect(kApp, "t-" + user, user, ChatTransport::Tcp);
    // EXPECT rather than ASSERT: gtest's fatal assertions return without a value and so do not
    // compile in a function that returns one.
    EXPECT_EQ(c.error, "");
    if (!channels.empty()) {
      EXPECT_EQ(service_->Subscribe(c.session, channels, 0), "");
      // Discards the Subscribed event, so the test starts from an empty queue and its first Take
      // holds only what it caused itself.
      service_->Take(c.session);
    }
    return c.session;
  }

  std::vector<ChatEvent> Take(const std::string& session) { return service_->Take(session); }

  std::map<std::string, std::string> tickets_;
  // The service's time. It stands still unless a test adds to it, so time-outs can be checked to
  // the millisecond without sleeping. Like the ticket table it is declared before service_, hence
  // destroyed after it, and the callbacks never outlive what they read.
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
  // Fatal, because the lines below index the first event. It leaves only this helper; the calling
  // test goes on after the failure.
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
  // The user name is compared exactly here ("ALICE" is refused for alice's ticket), unlike
  // statuses and watching, which ignore letter case. An empty claimed name is no claim at all, and
  // the ticket alone decides.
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
  // One session for each of the two accepted cases; the refused ones left none behind.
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
    // One event for three publishes: texts of one channel that wait next to each other share an
    // event, with one sender entry per text. The publisher's own queue gets them as well.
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
  // Only the claimed id decides the "wrong_sender" rows. A record without a kind is held to the
  // same check as a chat line, and so is a kind spelled as text, so neither form gets around it.
  // An absent id or one that is not text counts as not the sender's.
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
  // The single event is Subscribed. With -1 asking for the whole history, one refused text kept
  // there would have added a Messages event.
  ASSERT_EQ(Take(late).size(), 1u);
  // At the bound it goes.
  EXPECT_EQ(service_->Publish(alice, "c", std::string(64, 'x'), false), "");
}

TEST_F(ChatServiceTest, SubscribeDeliversThatManyPastTextsOldestFirst) {
  const std::string alice = Join("alice", {"c"});
  // With a history of three, the fourth publish pushes out "one". A count of 2 then gives "three"
  // and "four", while -1 and 9 both give the three that are left.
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
    // A bad name does not fail the call: the empty one and the one a byte too long get false at
    // their own positions, and "c" is still joined. The return value therefore says nothing about
    // single channels; the results in the event do.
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
    // The sender's copy is the filtered text too, so both sides see the same words.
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
  // "darn" is the start of "darnit", so the longer word has to win: "darnit" becomes "#####", not
  // "#####it". The empty word must be skipped, since it would match at every position. The
  // replacement has a fixed length, so a text can grow: "abab" has 4 characters and its result 10.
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
  // The watcher's spelling differs from the account's on purpose: matching ignores case, but
  // events carry the name as the watcher wrote it. Adding a friend queues the current status right
  // away, here offline because alice has no session yet.
  EXPECT_EQ(service_->AddFriends(bob, {"ALICE"}), "");
  auto events = Take(bob);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Status);
  EXPECT_EQ(events[0].user, "ALICE");
  EXPECT_EQ(events[0].status, kChatOffline);

  const std::string a1 = Join("alice");
  const std::string a2 = Join("alice");
  EXPECT_TRUE(Take(bob).empty());  // a session that set nothing changes nothing
  // Takes bob's events, so each call covers only what happened since the one before. nullopt
  // stands for no event at all, which is how an unchanged status is checked.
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
  // The second session had set 3 last. With it gone, the status falls back to what the first one
  // set, online, and not to offline; offline comes only when the first leaves as well.
  service_->Disconnect(a2);
  expectStatus(kChatOnline);  // back to the other live session's
  service_->Disconnect(a1);
  expectStatus(kChatOffline);
  EXPECT_EQ(service_->StatusOf("alice"), kChatOffline);

  // Adding gives the current status at once; removing stops the updates.
  const std::string a3 = Join("alice");
  service_->SetStatus(a3, kChatOnline);
  Take(bob);
  // Bob already watches alice as "ALICE". Adding her in another spelling reports the status again,
  // under the new spelling. The removal below uses a third one and still matches.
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

  // Everyone last took at 0 s. At 20 s one session starts a wait and the watcher takes, which
  // restarts their 30 s. At 29.999 s the idle session is still alive; at 30 s exactly it is
  // closed, so the time-out counts as passed once it is reached. The other two are then at 10 s.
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
  // A closed session can still be asked and answers with the reason it was closed for, whereas a
  // session id that was never given out answers "unknown_session". Other calls, such as Subscribe
  // below, make no such difference.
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
  // Bob's queue is empty after Join, so the wake is kept. It is used up by the first event: of the
  // two publishes below only "one" calls it, and "two" just joins the waiting event.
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
  // The thread ids are plain variables written by the other thread; joining it first is what makes
  // reading them here well defined.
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
  // The close left an event to take, so this returns true at once and its wake is not kept. `out`
  // held the merged event from before; the single Closed event found in it shows that the vector
  // is not appended to.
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
  // Only neighbours merge. Adding "5" to the first event of "c" would save an event but put it
  // ahead of "4", and the client would lose the order in which things happened.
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
  // The channels alternate so that nothing merges: c, d, c, d makes four events for bob, one past
  // his bound of 3, and the fourth closes him. Alice receives her own texts too, so she must take
  // before each publish or she would overflow as well.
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
    // The last part is the session count, asked of the service from inside the hook; a hook called
    // under the service's lock could not get that answer.
    seen.push_back(channel + "|" + sender + "|" + text + "|" + std::to_string(service_->sessions()));
  });
  service_->Publish(alice, "c", "kept", true);
  service_->Publish(alice, "c", "live only", false);
  EXPECT_EQ(seen, std::vector<std::string>{"c|alice|kept|1"});
}

// An alliance channel "team_1" whose standings the test sets per user; other channels are
// no alliance's.
class GuardedChatTest : public ChatServiceTest {
 protected:
  static constexpr char kTeam[] = "team_1";

  GuardedChatTest() {
    // Answers from the table as it is at the moment of the call. In the alliance's channel a user
    // without an entry is a stranger: guarded, with no rights. In any other channel the default
    // standing says unguarded, whoever asks.
    service_->SetChannelGuard([this](const std::string& channel, const std::string& user) {
      ++asked_;
      // Outside the service's lock, or this waits for ever.
      EXPECT_GE(service_->sessions(), 1u);
      if (fails_) throw std::runtime_error("database is locked");
      ChannelStanding s;
      if (channel != kTeam) return s;
      s.guarded = true;
      // The entry replaces the whole standing, the guarded flag included. An entry of
      // ChannelStanding{} therefore makes the channel look like no alliance's for that user.
      if (const auto it = standings_.find(user); it != standings_.end()) s = it->second;
      return s;
    });
    service_->SetWebhook([this](const std::string& channel, const std::string& sender, const std::string& text) {
      hooked_.push_back(channel + "|" + sender + "|" + text);
    });
  }

  // Lower numbers may do more: 0 and 1 may admit and remove, 2 may only admit, and 3 is a plain
  // member with neither right.
  static ChannelStanding Role(int role) {
    ChannelStanding s;
    s.guarded = s.member = true;
    s.mayAccept = role <= 2;
    s.mayKick = role <= 1;
    return s;
  }
  static ChannelStanding Applicant() {
    ChannelStanding s;
    s.guarded = s.requested = true;
    return s;
  }
  static ChannelStanding Stranger() {
    ChannelStanding s;
    s.guarded = true;
    return s;
  }

  // A session of `user` that asked to join the alliance channel, with the result it got.
  std::pair<std::string, bool> Enter(const std::string& user, int32_t history = 0) {
    const std::string session = Join(user);
    EXPECT_EQ(service_->Subscribe(session, {kTeam}, history), "");
    const auto events = Take(session);
    EXPECT_FALSE(events.empty());
    // Returns early so that the results are read only from a Subscribed event; an empty queue has
    // no first event to look at.
    if (events.empty() || events[0].kind != Kind::Subscribed) return {session, false};
    EXPECT_EQ(events[0].results.size(), 1u);
    return {session, events[0].results == std::vector<bool>{true}};
  }

  std::map<std::string, ChannelStanding> standings_;
  bool fails_ = false;
  int asked_ = 0;
  std::vector<std::string> hooked_;
  engine::LogCapture log_;
};

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, because the empty string is found at every position
  // and the loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Who may publish what in an alliance channel. Columns: leader, co-leader, recruiter,
// member, applicant, stranger, a member who has left since it joined. "$me" is the
// publisher, "$other" another member.
TEST_F(GuardedChatTest, EachStandingPublishesOnlyWhatItMay) {
  struct Who {
    const char* user;
    ChannelStanding atJoin;
    ChannelStanding atPublish;
  };
  // The order is that of the columns in the table below. "gone" joins as a co-leader and has no
  // rights by the time it publishes: its session is still in the channel, so it is refused for its
  // standing and not for being absent, and only its own leave notice passes.
  const Who who[] = {
      {"lead", Role(0), Role(0)},         {"co", Role(1), Role(1)},          {"recruit", Role(2), Role(2)},
      {"member", Role(3), Role(3)},       {"asks", Applicant(), Applicant()}, {"nobody", Stranger(), Stranger()},
      {"gone", Role(1), Stranger()},
  };
  struct Case {
    const char* name;
    const char* text;
    const char* relayed;  // one per column of `who`: + relayed, - refused
  };
  // Naming oneself is what plain members may do; acting on others takes a right. Admitting someone
  // or deleting a join request ("ttd" 1) needs mayAccept, removing someone needs mayKick. A line
  // counts as one's own when its guid is the sender's name followed by digits only: for "member",
  // "member17" passes, while "member17x" and bare "member" need mayKick, as does a missing guid.
  // An absent "j" means leaving and an absent "ttd" means a line, but a value of the wrong type is
  // not read as the default.
  const Case cases[] = {
      {"own line", R"({"type":0,"id":"$me","msg":"hi"})", "++++---"},
      {"own line without a kind", R"({"id":"$me","msg":"hi"})", "++++---"},
      {"line naming another", R"({"type":0,"id":"$other","msg":"hi"})", "-------"},
      {"own join request", R"({"type":1,"id":"$me","nm":"Me","guid":"g"})", "+++++--"},
      {"join request of another", R"({"type":1,"id":"$other","guid":"g"})", "-------"},
      {"own join notice", R"({"type":3,"id":"$me","j":true})", "++++---"},
      {"own leave notice", R"({"type":3,"id":"$me","j":false})", "++++--+"},
      {"own leave notice, flag absent", R"({"type":3,"id":"$me"})", "++++--+"},
      {"own notice, flag a text", R"({"type":3,"id":"$me","j":"false"})", "-------"},
      {"admitting another", R"({"type":3,"id":"$other","j":true})", "+++----"},
      {"removing another", R"({"type":3,"id":"$other","j":false,"kn":"Me"})", "++-----"},
      {"removing another, flag absent", R"({"type":3,"id":"$other"})", "++-----"},
      {"deleting a join request", R"({"type":2,"ttd":1,"guid":"g"})", "+++----"},
      {"deleting an own line", R"({"type":2,"ttd":0,"guid":"$me1767225600000"})", "++++---"},
      {"deleting an own line, kind absent", R"({"type":2,"guid":"$me17"})", "++++---"},
      {"deleting a line of another", R"({"type":2,"ttd":0,"guid":"$other1767225600000"})", "++-----"},
      {"deleting a line id not digits after", R"({"type":2,"ttd":0,"guid":"$me17x"})", "++-----"},
      {"deleting a line id without time", R"({"type":2,"ttd":0,"guid":"$me"})", "++-----"},
      {"deleting a line id without guid", R"({"type":2,"ttd":0})", "++-----"},
      {"deleting a member notice", R"({"type":2,"ttd":3,"guid":"$me17"})", "++-----"},
      {"deleting, kind a text", R"({"type":2,"ttd":"1","guid":"g"})", "++-----"},
      {"word check", R"({"type":4,"msg":"x","guid":"g"})", "++++---"},
      {"notification", R"({"type":5,"rpcType":1})", "++++---"},
      {"unknown kind", R"({"type":6,"id":"$me"})", "-------"},
      {"kind a text", R"({"type":"1","id":"$me"})", "-------"},
      {"kind a fraction", R"({"type":1.0,"id":"$me"})", "-------"},
      {"no record", "plain words", "-------"},
      {"a list", R"([{"type":4}])", "-------"},
  };
  standings_["watch"] = Role(3);
  standings_["other"] = Role(3);
  const std::string watcher = Enter("watch").first;
  std::vector<std::string> sessions;
  for (const Who& w : who) {
    standings_[w.user] = w.atJoin;
    const auto [session, joined] = Enter(w.user);
    EXPECT_EQ(joined, std::string(w.user) != "nobody") << w.user;
    sessions.push_back(session);
    // Set only after the join, since the guard is asked anew at each publish and the later
    // standing is the one that must count.
    standings_[w.user] = w.atPublish;
  }
  for (const Case& c : cases) {
    for (size_t i = 0; i < std::size(who); ++i) {
      SCOPED_TRACE(std::string(c.name) + " by " + who[i].user);
      const std::string text = Replaced(Replaced(c.text, "$me", who[i].user), "$other", "other");
      const bool relayed = c.relayed[i] == '+';
      // The hook's list and the log are emptied before each publish, so the checks below see this
      // one case only.
      hooked_.clear();
      log_.Clear();
      const std::string error = service_->Publish(sessions[i], kTeam, text, true);
      const bool stranger = std::string(who[i].user) == "nobody";
      // The stranger was never let in and fails on membership, before its standing matters. The
      // others are in the channel, the applicant as request-only, and fail on what they tried to
      // send.
      EXPECT_EQ(error, relayed ? "" : stranger ? "not_in_channel" : "wrong_sender");
      const auto seen = Take(watcher);
      if (relayed) {
        ASSERT_EQ(seen.size(), 1u);
        ExpectMessages(seen[0], kTeam, {who[i].user}, {text});
        EXPECT_EQ(hooked_, std::vector<std::string>{std::string(kTeam) + "|" + who[i].user + "|" + text});
      } else {
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(hooked_.empty());
      }
      // The request-only and the one never let in hear nothing, their own texts included.
      if (i >= 4 && i <= 5) {
        EXPECT_TRUE(Take(sessions[4]).empty());
        EXPECT_TRUE(Take(sessions[5]).empty());
      }
      if (!relayed && !stranger) {
        EXPECT_TRUE(log_.Contains(std::string("Chat: refused a publish in team_1 from ") + who[i].user,
                                  engine::LogLevel::Warning));
        // The warning names the channel and the user but must not repeat the refused text.
        for (const auto& entry : log_.entries()) EXPECT_EQ(entry.text.find(text), std::string::npos) << entry.text;
      }
    }
  }
  // The applicant heard nothing of all that, and a member joining late hears what went out.
  EXPECT_TRUE(Take(sessions[4]).empty());
  standings_["late"] = Role(3);
  const auto late = Join("late");
  ASSERT_EQ(service_->Subscribe(late, {kTeam}, -1), "");
  const auto events = Take(late);
  // One Subscribed event and one Messages event: past texts arrive together even when they come
  // from several senders.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, Kind::Messages);
  EXPECT_FALSE(events[1].texts.empty());
}

TEST_F(GuardedChatTest, JoinsFollowTheStandingAtTheJoin) {
  standings_["lead"] = Role(0);
  standings_["asks"] = Applicant();
  const std::string lead = Enter("lead").first;
  ASSERT_EQ(service_->Publish(lead, kTeam, Line("lead", "before"), false), "");

  // An applicant asking for past texts gets none, and no live ones either.
  const std::string asks = Join("asks");
  ASSERT_EQ(service_->Subscribe(asks, {kTeam}, -1), "");
  const auto joined = Take(asks);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].results, std::vector<bool>{true});
  ASSERT_EQ(service_->Publish(lead, kTeam, Line("lead", "after"), false), "");
  EXPECT_TRUE(Take(asks).empty());
  // Admitted, it joins again as a member and hears from then on.
  standings_["asks"] = Role(3);
  // Opens a second session for the same user. Enter also takes the past texts that -1 asks for, so
  // what is taken from this session below arrived live.
  const auto [again, againIn] = Enter("asks", -1);
  EXPECT_TRUE(againIn);
  ASSERT_EQ(service_->Publish(lead, kTeam, Line("lead", "welcome"), false), "");
  bool heard = false;
  for (const ChatEvent& e : Take(again)) heard = heard || (e.kind == Kind::Messages && e.texts.back() == Line("lead", "welcome"));
  EXPECT_TRUE(heard);

  // A refused join, several channels at once: only the alliance's is refused, and a session
  // in the channel before is out of it.
  standings_["lead"] = Stranger();
  // Drops the lead's own texts, which would otherwise stand before the Subscribed event that is
  // read as the first one.
  Take(lead);
  ASSERT_EQ(service_->Subscribe(lead, {"world", kTeam}, 0), "");
  const auto events = Take(lead);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].results, (std::vector<bool>{true, false}));
  EXPECT_EQ(service_->Publish(lead, kTeam, Line("lead", "still here?"), false), "not_in_channel");
  EXPECT_EQ(service_->Publish(lead, "world", "anything at all", false), "");
}

TEST_F(GuardedChatTest, OtherChannelsStayOpen) {
  const std::string alice = Join("alice", {"c"});
  const std::string bob = Join("bob", {"c"});
  const std::vector<std::string> texts = {Line("alice", "hi"), Line("bob", "{}", 5), "plain words", "[1]"};
  for (const std::string& text : texts) EXPECT_EQ(service_->Publish(alice, "c", text, true), "");
  // The id check on chat lines holds in open channels too; the guard only adds rules to it.
  EXPECT_EQ(service_->Publish(alice, "c", Line("bob", "hi"), false), "wrong_sender");
  const auto events = Take(bob);
  ASSERT_EQ(events.size(), 1u);
  ExpectMessages(events[0], "c", {"alice", "alice", "alice", "alice"}, texts);
  EXPECT_EQ(hooked_.size(), texts.size());
  EXPECT_GT(asked_, 0);  // asked, and it said no alliance
}

TEST_F(GuardedChatTest, AGuardThatCannotTellRefuses) {
  standings_["lead"] = Role(0);
  const std::string lead = Enter("lead").first;
  // Switched on only after the join, which would be refused otherwise. A failing guard shows up
  // differently in the two calls: Publish returns "unavailable", while Subscribe returns no error
  // and puts false in the channel's result.
  fails_ = true;
  EXPECT_EQ(service_->Publish(lead, kTeam, Line("lead", "hi"), true), "unavailable");
  EXPECT_TRUE(hooked_.empty());
  const std::string other = Join("other");
  ASSERT_EQ(service_->Subscribe(other, {kTeam}, 0), "");
  const auto events = Take(other);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].results, std::vector<bool>{false});
  EXPECT_TRUE(Take(lead).empty());
}

// The channel of an alliance that is gone (its last member left) still holds those who
// joined it under its guard to the leave notice.
TEST_F(GuardedChatTest, AGuardedChannelStaysGuardedForThoseWhoJoinedIt) {
  standings_["last"] = Role(0);
  const std::string last = Enter("last").first;
  standings_["last"] = ChannelStanding{};  // no alliance of that name now
  // The line names its own sender, so an open channel would have taken it. The refusal shows that
  // the session still counts as guarded although the guard now answers that the channel is not.
  EXPECT_EQ(service_->Publish(last, kTeam, Line("last", "hello?"), false), "wrong_sender");
  EXPECT_EQ(service_->Publish(last, kTeam, R"({"type":3,"id":"last","j":false})", false), "");
}

}  // namespace
}  // namespace platform
