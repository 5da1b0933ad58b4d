// The alliance channel of the backend's chat: who gets in and what goes out, read from the
// alliance tables at the moment of each join and publish.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/TeamRecords.h"
#include "server/LocalChatClient.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
using testing::GameDataCopy;
using testing::ServerTest;
namespace json = engine::json;
using Kind = ChatEvent::Kind;

// The createCost of 500 is below the 10'000 HC that Create puts in the wallet, and level 1 as the
// minimum keeps the level checks out of these tests.
struct LowRequirements {
  LowRequirements() : data({{"teamRequirements", {{"joinMinLevel", 1}, {"createMinLevel", 1}, {"createCost", 500}}}}) {}
  GameDataCopy data;
};

// LowRequirements stands before ServerTest because bases are built in the order listed. The data
// copy must exist when the constructor below hands data.path() to ServerTest, and it is destroyed
// after ServerTest.
class AllianceChatTest : protected LowRequirements, public ServerTest {
 protected:
  AllianceChatTest() : ServerTest(false, data.path()) {}

  // Join mode 0 is open, so Join can add members without a request. The returned id is also the
  // name of the alliance's channel.
  std::string Create(const Player& p, const std::string& name) {
    SetWallet(p, 10'000, 0);
    const auto r = Decoded<burrow::GetMyTeamInfoResponse>(
        Call(p, "createTeam", {{"joinMode", 0}, {"badge", 1}, {"signature", ""}, {"name", name}}));
    EXPECT_EQ(r.error, "");
    return r.teamInfo.id;
  }
  // The clock moves on a second before each join, so no two members share a joining time.
  void Join(const Player& p, const std::string& id) {
    now_ += 1000;
    EXPECT_EQ(Call(p, "joinTeam", {{"teamId", id}})["error"], "");
  }

  // A chat session of `p` that asked to join `channels`; the results it got.
  std::pair<std::string, std::vector<bool>> Enter(const Player& p, const std::vector<std::string>& channels) {
    ChatService& chat = backend_.Chat();
    const ChatService::Connected c = chat.Connect(chat.settings().appId, p.ticket, p.id, ChatTransport::Tcp);
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(chat.Subscribe(c.session, channels, 0), "");
    const std::vector<ChatEvent> events = chat.Take(c.session);
    // The join result has to be the first event of a new session. Without one the helper records a
    // failure and returns no results, so the caller's comparison fails instead of reading past the
    // end.
    if (events.empty() || events[0].kind != Kind::Subscribed) {
      ADD_FAILURE() << "no join result";
      return {c.session, {}};
    }
    return {c.session, events[0].results};
  }

  // The texts `session` heard in `channel`.
  std::vector<std::string> Heard(const std::string& session, const std::string& channel) {
    std::vector<std::string> texts;
    for (const ChatEvent& e : backend_.Chat().Take(session)) {
      if (e.kind == Kind::Messages && e.channel == channel) texts.insert(texts.end(), e.texts.begin(), e.texts.end());
    }
    return texts;
  }

  json::Value History(const Player& p) { return Call(p, "getTeamChatHistory")["history"]; }
};

// A chat line as a record of type 0. Building it with the same dump() as the expected values lets
// the tests compare relayed and stored texts as plain strings.
std::string Line(const std::string& id, const std::string& msg) {
  return json::Value{{"type", 0}, {"id", id}, {"msg", msg}}.dump();
}
// A record of type 3 about the player `id`: `joins` true tells of an admission, false of a leave
// or a removal.
std::string Notice(const std::string& id, bool joins) {
  return json::Value{{"type", 3}, {"id", id}, {"nm", "N"}, {"j", joins}}.dump();
}

// Walks one alliance through its life while the chat sessions stay open. No session joins a
// channel again after the tables change, so each new answer comes from the tables and not from the
// subscription.
TEST_F(AllianceChatTest, TheChannelFollowsTheAllianceTables) {
  const Player lead = SignIn("lead"), recruit = SignIn("recruit"), member = SignIn("member");
  const Player asks = SignIn("asks"), stranger = SignIn("stranger"), elsewhere = SignIn("elsewhere");
  const Player asksThere = SignIn("asks there");
  const std::string id = Create(lead, "Burrowers");
  const std::string others = Create(elsewhere, "Others");
  ASSERT_EQ(Call(asksThere, "canSendJoinRequest", {{"teamId", others}})["error"], "");
  Join(recruit, id);
  Join(member, id);
  // Role 2 may accept applicants but not kick, which the two notices of the recruiter below tell
  // apart.
  ASSERT_EQ(Call(lead, "changeTeamMemberRole", {{"userId", recruit.id}, {"role", 2}})["error"], "");
  ASSERT_EQ(Call(asks, "canSendJoinRequest", {{"teamId", id}})["error"], "");

  std::map<std::string, std::string> session;
  // A channel named like an alliance's that names none is open too.
  const std::string noAlliance = "team_000000000000";
  for (const Player* p : {&lead, &recruit, &member, &asks, &stranger, &elsewhere, &asksThere}) {
    const auto [s, results] = Enter(*p, {id, "world", noAlliance});
    // An applicant is let in beside the members, but only to the alliance it asked: asksThere has
    // a pending request too, yet for Others, and is refused here.
    const bool in = p != &stranger && p != &elsewhere && p != &asksThere;
    EXPECT_EQ(results, (std::vector<bool>{in, true, true})) << p->id;
    session[p->id] = s;
  }
  ChatService& chat = backend_.Chat();
  struct Case {
    const Player* by;
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {&lead, Line(lead.id, "hello"), ""},
      // The server's table: a recruiter admits but does not remove.
      {&recruit, Notice(asks.id, true), ""},
      {&recruit, Notice(member.id, false), "wrong_sender"},
      {&member, json::Value{{"type", 2}, {"ttd", 1}, {"guid", "g"}}.dump(), "wrong_sender"},
      {&member, Line(lead.id, "in your name"), "wrong_sender"},
      {&asks, json::Value{{"type", 1}, {"id", asks.id}, {"nm", "A"}, {"guid", "g"}}.dump(), ""},
      {&asks, Line(asks.id, "let me in"), "wrong_sender"},
      {&stranger, Line(stranger.id, "hi"), "not_in_channel"},
  };
  std::vector<std::string> relayed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(chat.Publish(session[c.by->id], id, c.text, true), c.error);
    // Three of the eight cases expect no error: the leader's line, the recruiter's admission and
    // the applicant's request. These, in this order, are what a member must hear.
    if (c.error.empty()) relayed.push_back(c.text);
  }
  EXPECT_TRUE(log_.Contains("Chat: refused a publish in " + id + " from " + recruit.id, engine::LogLevel::Warning));
  EXPECT_EQ(Heard(session[member.id], id), relayed);
  // The applicant's join was granted, yet it hears nothing from the channel, not even its own
  // request.
  EXPECT_TRUE(Heard(session[asks.id], id).empty());
  // Only members' texts are kept, and none of those refused.
  EXPECT_EQ(History(lead), json::Value::array({cases[0].text, cases[1].text}));

  // After leaving: the own leave notice, then nothing.
  ASSERT_EQ(Call(member, "leaveTeam")["error"], "");
  // The session is still subscribed, so the answer is wrong_sender and not the not_in_channel a
  // stranger gets. Of the three publishes after leaving, the one that passes is the notice that
  // the member itself has left.
  EXPECT_EQ(chat.Publish(session[member.id], id, Line(member.id, "bye"), true), "wrong_sender");
  EXPECT_EQ(chat.Publish(session[member.id], id, Notice(member.id, true), true), "wrong_sender");
  EXPECT_EQ(chat.Publish(session[member.id], id, Notice(member.id, false), true), "");
  // The leader's session also holds the earlier relayed texts, so just the last one is compared.
  EXPECT_EQ(Heard(session[lead.id], id).back(), Notice(member.id, false));
  // Removed by the leader: a line of the recruiter's is refused from then on.
  ASSERT_EQ(Call(lead, "kickTeamMember", {{"userId", recruit.id}})["error"], "");
  EXPECT_EQ(chat.Publish(session[recruit.id], id, Line(recruit.id, "still?"), true), "wrong_sender");
  // Admitted, the applicant publishes as a member, and what it says is kept.
  ASSERT_EQ(Call(lead, "acceptJoinRequest", {{"userId", asks.id}})["error"], "");
  // This session was refused a chat line as an applicant. The same kind of text passes now without
  // a new join, because the membership row exists.
  EXPECT_EQ(chat.Publish(session[asks.id], id, Line(asks.id, "thanks"), true), "");
  // The three are the leader's hello, the recruiter's notice and this line. The member's leave
  // notice was relayed but not kept, since its sender was no longer a member.
  EXPECT_EQ(History(lead).size(), 3u);

  // The world channel is no alliance's: anything goes, from anyone.
  EXPECT_EQ(chat.Publish(session[stranger.id], "world", "plain words", true), "");
  EXPECT_EQ(chat.Publish(session[stranger.id], noAlliance, "more words", true), "");
  // This player was refused in the alliance's channel but granted "world" in the same call, so one
  // refusal does not spoil the other channels.
  EXPECT_EQ(Heard(session[elsewhere.id], "world"), std::vector<std::string>{"plain words"});
}

// What the game's client sees through the in-process chat client.
class Listener final : public IChatListener {
 public:
  // One flat log in order of arrival: "channel sender message" for a text and "channel yes" or
  // "channel no" for a join result.
  std::vector<std::string> heard;
  void OnDisconnected() override {}
  void OnConnected() override {}
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override {
    // Senders and messages are parallel lists, with entry i of one belonging to entry i of the
    // other.
    for (size_t i = 0; i < senders.size(); ++i) heard.push_back(channel + " " + senders[i] + " " + messages[i]);
  }
  void OnPrivateMessage(const std::string&, const std::string&, const std::string&) override {}
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
    for (size_t i = 0; i < channels.size(); ++i) heard.push_back(channels[i] + (results[i] ? " yes" : " no"));
  }
  void OnUnsubscribed(const std::vector<std::string>&) override {}
  void OnStatusUpdate(const std::string&, int32_t, bool, const std::string&) override {}
};

TEST_F(AllianceChatTest, TheInProcessClientIsGuardedToo) {
  const Player lead = SignIn("lead"), asks = SignIn("asks"), stranger = SignIn("stranger");
  const std::string id = Create(lead, "Burrowers");
  ASSERT_EQ(Call(asks, "canSendJoinRequest", {{"teamId", id}})["error"], "");
  // The fixture owns the backend; the clients go before it does.
  const std::shared_ptr<LocalBackend> backend(&backend_, [](LocalBackend*) {});
  const std::string app = backend_.Chat().settings().appId;
  Listener heardLead, heardAsks, heardStranger;
  std::vector<std::unique_ptr<IChatClient>> clients;
  // The first entry spells out std::pair so that the list's element type can be deduced; the bare
  // braces after it are then converted to that type.
  for (auto [p, listener] : {std::pair{&lead, &heardLead}, {&asks, &heardAsks}, {&stranger, &heardStranger}}) {
    clients.push_back(LocalChatClientFactory(backend)(*listener, ChatTransport::Tcp));
    ASSERT_TRUE(clients.back()->Connect(app, "1.0", {p->id, p->ticket}));
    clients.back()->Service();
    // Subscribe answers true for the stranger as well. The refusal arrives later as a "no" in
    // OnSubscribed.
    EXPECT_TRUE(clients.back()->Subscribe({id}, 0, -1));
  }
  const std::string request = json::Value{{"type", 1}, {"id", asks.id}, {"guid", "g"}}.dump();
  EXPECT_TRUE(clients[0]->PublishMessage(id, Line(lead.id, "hi"), true));
  EXPECT_TRUE(clients[1]->PublishMessage(id, request, true));
  // A publish the guard refuses comes back as false at once, both for an applicant's chat line and
  // for a stranger.
  EXPECT_FALSE(clients[1]->PublishMessage(id, Line(asks.id, "hi"), true));
  EXPECT_FALSE(clients[2]->PublishMessage(id, Line(stranger.id, "hi"), true));
  for (auto& c : clients) c->Service();
  // The leader hears its own line as well as the request. The two refused texts reach nobody, and
  // the applicant's log holds its join result alone.
  EXPECT_EQ(heardLead.heard, (std::vector<std::string>{id + " yes", id + " " + lead.id + " " + Line(lead.id, "hi"),
                                                        id + " " + asks.id + " " + request}));
  EXPECT_EQ(heardAsks.heard, std::vector<std::string>{id + " yes"});
  EXPECT_EQ(heardStranger.heard, std::vector<std::string>{id + " no"});
  clients.clear();
}

}  // namespace
}  // namespace platform
