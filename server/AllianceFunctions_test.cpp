/*
 * Drives the alliance functions through the same named calls a client makes, and checks both the
 * replies and what a later call reads back. The fixture's helpers wrap these calls: some return
 * the error text, others the decoded record, so a test reads as a list of steps by named players.
 * Alliances, wallets and requests stay in the backend for the length of a test, so later steps
 * build on earlier ones. Time is the fixture's own clock, which joining moves on, because the
 * joining order decides the order of members and the next leader.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backend/records/TeamRecords.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
using testing::GameDataCopy;
using testing::ServerTest;
namespace json = engine::json;

// Every player is high enough to join and create, so the tests choose the levels they need.
struct LowRequirements {
  // The cost of 500 is what the wallet checks below rest on: 10'000 becomes 9'500, 700 becomes
  // 200, and 499 is one short.
  LowRequirements() : data({{"teamRequirements", {{"joinMinLevel", 1}, {"createMinLevel", 1}, {"createCost", 500}}}}) {}
  GameDataCopy data;
};

// The data copy is a base, listed first, so that it is built before ServerTest receives its path.
// As a member of this class it would be built too late.
class AllianceTest : protected LowRequirements, public ServerTest {
 protected:
  AllianceTest() : ServerTest(false, data.path()) {}

  // A player who can pay for an alliance. SignIn alone is used for those who merely join or ask.
  Player Rich(const std::string& device) {
    Player p = SignIn(device);
    SetWallet(p, 10'000, 0);
    return p;
  }

  // The undecoded reply, for tests that expect a refusal; Create expects success and returns the
  // new id.
  json::Value CreateRaw(const Player& p, const std::string& name, int mode = 0) {
    return Call(p, "createTeam", {{"joinMode", mode}, {"badge", 3}, {"signature", "hi"}, {"name", name}});
  }
  std::string Create(const Player& p, const std::string& name, int mode = 0) {
    const auto r = Decoded<burrow::GetMyTeamInfoResponse>(CreateRaw(p, name, mode));
    EXPECT_EQ(r.error, "") << name;
    return r.teamInfo.id;
  }
  // The membership as a fresh call reads it, not as the reply to the last change reported it. An
  // empty id means no alliance.
  burrow::PlayerTeamInfo Mine(const Player& p) {
    return Decoded<burrow::GetMyTeamInfoResponse>(Call(p, "getMyTeamInfo")).teamInfo;
  }
  std::string Joined(const Player& p, const std::string& id) {
    now_ += 1000;  // join order decides who takes the lead
    return Decoded<burrow::GetMyTeamInfoResponse>(Call(p, "joinTeam", {{"teamId", id}})).error;
  }
  // Returns the error alone; whether the role really changed is read with Roles.
  std::string SetRole(const Player& by, const Player& who, int role) {
    return Decoded<burrow::UpdateTeamMemberResponse>(
               Call(by, "changeTeamMemberRole", {{"userId", who.id}, {"role", role}}))
        .error;
  }
  burrow::GetTeamInfoResponse Info(const Player& p, const std::string& id, int from = 0) {
    return Decoded<burrow::GetTeamInfoResponse>(
        Call(p, "getTeamInfo", {{"teamId", id}, {"memberPosition", from}, {"getMembers", true}}));
  }
  // Reads one page from position 0, so it covers the first 20 members, which is enough for the
  // small alliances it is used on.
  std::map<std::string, int> Roles(const Player& p, const std::string& id) {
    std::map<std::string, int> roles;
    for (const burrow::TeamMember& m : Info(p, id).teamInfo.members) roles[m.id] = m.role;
    return roles;
  }
  std::string RequestError(const Player& p, const std::string& id) {
    const json::Value r = Call(p, "canSendJoinRequest", {{"teamId", id}});
    // success has to say the same as an empty error. The fallbacks contradict each other on
    // purpose: a reply lacking both fields compares true with false and fails.
    EXPECT_EQ(r.value("success", true), r.value("error", "x").empty()) << r.dump();
    return r.value("error", "?");
  }
  std::string Accept(const Player& by, const Player& who) {
    return Decoded<burrow::UpdateTeamMemberResponse>(Call(by, "acceptJoinRequest", {{"userId", who.id}})).error;
  }
};

TEST_F(AllianceTest, JoiningFollowsTheJoinMode) {
  struct Case {
    int mode;
    std::string joinError;
    std::string requestError;
  };
  // Joining and asking differ in mode 2 alone: the direct join is refused there while a request is
  // taken. Closed refuses both with the same text.
  const std::vector<Case> cases = {{0, "", ""}, {1, "team_closed", "team_closed"}, {2, "needs_permission", ""}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const Player leader = Rich("lead" + std::to_string(n));
    // The joiner takes the leader's number and then raises n, so the first alliance is called
    // "Mode 1". Each round has its own players because a player can be in one alliance at a time.
    const Player joiner = SignIn("join" + std::to_string(n++));
    const std::string id = Create(leader, "Mode " + std::to_string(n), c.mode);
    EXPECT_EQ(Joined(joiner, id), c.joinError);
    EXPECT_EQ(Mine(joiner).id, c.joinError.empty() ? id : "");
    if (c.joinError.empty()) {
      // In the open mode the player is in by now, so a request and a second join both meet the
      // membership check first.
      EXPECT_EQ(RequestError(joiner, id), "already_in_team");
      EXPECT_EQ(Joined(joiner, id), "already_in_team");
    } else {
      EXPECT_EQ(RequestError(joiner, id), c.requestError);
    }
  }
  // A player in no alliance is needed here, or already_in_team would be answered before the id is
  // looked up.
  const Player lost = SignIn("lost");
  EXPECT_EQ(Joined(lost, "team_000000000000"), "not_found");
  EXPECT_EQ(RequestError(lost, "team_000000000000"), "not_found");
}

// The repository's requirements ask more than a new shelter's level.
TEST_F(ServerTest, AllianceLevelRequirementsStopANewShelter) {
  // Runs on ServerTest itself and not on the fixture above, so the unchanged requirements apply.
  const Player p = SignIn("low");
  SetWallet(p, 10'000, 0);
  const json::Value create =
      Call(p, "createTeam", {{"joinMode", 0}, {"badge", 0}, {"signature", ""}, {"name", "Lowly"}});
  EXPECT_EQ(create["error"], "level_too_low");
  // The refused creation left the wallet as it was.
  EXPECT_EQ(Call(p, "getMyTeamInfo")["virtualCurrency"]["HC"], 10'000);
  // No alliance has this id, so the answer shows that the level is checked before the alliance is
  // looked up.
  EXPECT_EQ(Call(p, "joinTeam", {{"teamId", "team_000000000000"}})["error"], "level_too_low");
  EXPECT_EQ(Call(p, "canSendJoinRequest", {{"teamId", "team_000000000000"}})["error"], "level_too_low");
}

TEST_F(AllianceTest, CreateChargesTheCostAndAnswersTheNewTotals) {
  // Both currencies are set, so the test can show that creating takes HC and leaves SC alone.
  const Player p = SignIn("maker");
  SetWallet(p, 700, 40);
  const auto r = Decoded<burrow::GetMyTeamInfoResponse>(CreateRaw(p, "Makers"));
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.virtualCurrency.HC, 200);
  EXPECT_EQ(r.virtualCurrency.SC, 40);
  EXPECT_EQ(State(p, "virtualCurrency")["HC"], 200);
  EXPECT_EQ(r.teamInfo.name, "Makers");
  EXPECT_EQ(r.teamInfo.role, 0);
  // Five characters of prefix and twelve hex digits.
  ASSERT_EQ(r.teamInfo.id.size(), 17u);
  EXPECT_EQ(r.teamInfo.id.substr(0, 5), "team_");
  EXPECT_EQ(r.teamInfo.id.find_first_not_of("0123456789abcdef", 5), std::string::npos);

  // The 200 HC left would not pay for a second alliance, so this answer also shows that the
  // membership is checked before the wallet.
  EXPECT_EQ(CreateRaw(p, "Second")["error"], "already_in_team");
  const Player poor = SignIn("poor");
  // One less than the cost, the closest amount that must still be refused.
  SetWallet(poor, 499, 0);
  EXPECT_EQ(CreateRaw(poor, "Poorly")["error"], "not_enough_hc");
  EXPECT_EQ(State(poor, "virtualCurrency")["HC"], 499);
  EXPECT_EQ(Mine(poor).id, "");
}

std::string Repeated(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Names are tried at their limits, 20 characters passing and 21 failing, and the signature at 140
// and 141. The alliances of the earlier rows remain, which is why "tAKEN" must come after "Taken".
TEST_F(AllianceTest, NamesAndDataAreChecked) {
  struct Case {
    std::string name;
    int mode;
    int badge;
    // The length of the signature to send. For "Wide Text" it is the number of repeats of a
    // two-letter text: 70 repeats make 140 characters but 280 bytes, which a limit in bytes would
    // refuse.
    size_t signature;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"Ab", 0, 0, 0, "invalid_name"},
      {"Abc", 0, 0, 0, ""},
      {"Twenty Characters 20", 0, 0, 0, ""},
      {"Twenty One Characters", 0, 0, 0, "invalid_name"},
      {"Two  Spaces", 0, 0, 0, "invalid_name"},
      {" Leading", 0, 0, 0, "invalid_name"},
      {"Bang!", 0, 0, 0, "invalid_name"},
      {"Taken", 0, 0, 0, ""},
      {"tAKEN", 0, 0, 0, "name_taken"},
      {"Bad Mode", 3, 0, 0, "invalid_data"},
      {"Bad Badge", 0, -1, 0, "invalid_data"},
      {"Long Text", 0, 0, 141, "invalid_data"},
      {"Full Text", 2, 5, 140, ""},
      {"Wide Text", 0, 0, 70, ""},  // 140 characters of two bytes each
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player for each row, since the one before may be in an alliance now and would be told
    // so before its name is checked.
    const Player p = Rich("namer" + std::to_string(n++));
    const json::Value r = Call(p, "createTeam", {{"joinMode", c.mode},
                                                 {"badge", c.badge},
                                                 {"signature", c.name == "Wide Text" ? Repeated("\u00e9\u00e9", c.signature)
                                                                                     : std::string(c.signature, 'x')},
                                                 {"name", c.name}});
    EXPECT_EQ(r["error"], c.error);
    // The cost is taken from the rows that succeed and from no others.
    EXPECT_EQ(State(p, "virtualCurrency")["HC"], c.error.empty() ? 9'500 : 10'000);
  }
  // An edit may keep its own name in another case but not take another alliance's.
  const Player leader = Rich("editor");
  Create(leader, "Edited");
  const auto edit = [&](const std::string& name) {
    return Call(leader, "updateTeam", {{"joinMode", 1}, {"badge", 9}, {"signature", "new"}, {"name", name}})["error"];
  };
  // "Taken" was founded by another player in the loop above, so the clash is with an alliance that
  // still exists.
  EXPECT_EQ(edit("taken"), "name_taken");
  EXPECT_EQ(edit("x"), "invalid_name");
  EXPECT_EQ(edit("EDITED"), "");
  // Read back by a separate call, so this checks the stored row and not the reply to the edit.
  const burrow::TeamInfo info = Info(leader, Mine(leader).id).teamInfo;
  EXPECT_EQ(info.name, "EDITED");
  EXPECT_EQ(info.signature, "new");
  EXPECT_EQ(info.badge, 9);
  EXPECT_EQ(info.joinMode, 1);
}

// Each role against each operation on a member below it.
TEST_F(AllianceTest, EachRoleMayDoWhatItsRankAllows) {
  struct Case {
    int role;
    bool accept, kick, edit, roles;
  };
  // One row for each role from leader to member, with the answer expected for each of the four
  // rights. A change to the ranks in the server's Can shows up here.
  const std::vector<Case> cases = {
      {0, true, true, true, true}, {1, true, true, true, false}, {2, true, false, false, false}, {3, false, false, false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    const std::string tag = std::to_string(n++);
    const Player leader = Rich("boss" + tag);
    // Mode 2 keeps applicants waiting, so that accepting them is a step of its own with something
    // to refuse.
    const std::string id = Create(leader, "Ranks " + tag, 2);
    // For role 0 the leader itself acts. The other roles need a second player, who is admitted by
    // request and then given the rank.
    Player actor = leader;
    if (c.role != 0) {
      actor = SignIn("actor" + tag);
      ASSERT_EQ(RequestError(actor, id), "");
      ASSERT_EQ(Accept(leader, actor), "");
      ASSERT_EQ(SetRole(leader, actor, c.role), "");
    }
    const Player low = SignIn("low" + tag);
    ASSERT_EQ(RequestError(low, id), "");
    // The leader admits the target, so it is present whatever the actor is allowed to do.
    ASSERT_EQ(Accept(leader, low), "");
    const Player asker = SignIn("asker" + tag);
    ASSERT_EQ(RequestError(asker, id), "");

    // Reply and membership are both checked, so a refusal that still let the player in would be
    // noticed.
    EXPECT_EQ(Accept(actor, asker), c.accept ? "" : "no_permission");
    EXPECT_EQ(Mine(asker).id, c.accept ? id : "");
    EXPECT_EQ(Call(actor, "updateTeam", {{"joinMode", 2}, {"badge", 1}, {"signature", "s"}, {"name", "Renamed " + tag}})["error"],
              c.edit ? "" : "no_permission");
    EXPECT_EQ(Info(leader, id).teamInfo.name, c.edit ? "Renamed " + tag : "Ranks " + tag);
    // Skipped for role 3, where the actor and the target have the same rank. For the leader the
    // target rises to 2 here and still ranks below it for the kick that follows.
    if (c.role < 3) {
      EXPECT_EQ(SetRole(actor, low, 2), c.roles ? "" : "no_permission");
      EXPECT_EQ(Roles(leader, id)[low.id], c.roles ? 2 : 3);
    }
    EXPECT_EQ(Decoded<burrow::UpdateTeamMemberResponse>(Call(actor, "kickTeamMember", {{"userId", low.id}})).error,
              c.kick && c.role < 2 ? "" : "no_permission");
    // A target the actor may not kick must still be in the alliance.
    EXPECT_EQ(Mine(low).id, c.kick ? "" : id);
    if (c.kick) {
      EXPECT_EQ(Mine(low).prev, id);
      // The clock has not moved since the kick, so the stored time equals now_ exactly. The
      // removed player gets the same record as one who leaves by itself.
      EXPECT_EQ(Mine(low).lastLeave, now_);
    }
  }
}

TEST_F(AllianceTest, NoneActsOnItsOwnRankOrAbove) {
  const Player leader = Rich("top");
  const std::string id = Create(leader, "Peers");
  // The outsider has money because it founds its own alliance further down, so that the refusals
  // concern a member of another alliance and not a player without any.
  const Player a = SignIn("peerA"), b = SignIn("peerB"), outsider = Rich("out");
  Joined(a, id);
  Joined(b, id);
  SetRole(leader, a, 1);
  SetRole(leader, b, 1);
  // Both are coleaders. They hold the right to kick, so it is the comparison of ranks that refuses
  // them, once for an equal and once for the leader.
  EXPECT_EQ(Call(a, "kickTeamMember", {{"userId", b.id}})["error"], "no_permission");
  EXPECT_EQ(Call(a, "kickTeamMember", {{"userId", leader.id}})["error"], "no_permission");
  Create(outsider, "Elsewhere");
  EXPECT_EQ(Call(leader, "kickTeamMember", {{"userId", outsider.id}})["error"], "not_in_team");
  EXPECT_EQ(SetRole(leader, outsider, 2), "not_in_team");
  // The values just outside the range of 0 to 3, on a target the leader may otherwise change, so
  // the role itself is what is refused.
  EXPECT_EQ(SetRole(leader, a, 4), "invalid_role");
  EXPECT_EQ(SetRole(leader, a, -1), "invalid_role");
  // The leader and both peers are still there; none of the refused calls removed anyone.
  EXPECT_EQ(Roles(leader, id).size(), 3u);
}

TEST_F(AllianceTest, TheLeadGoesToTheHighestRankThenTheLongestMember) {
  const Player leader = Rich("first");
  const std::string id = Create(leader, "Heirs");
  const Player oldMember = SignIn("old"), coA = SignIn("coA"), coB = SignIn("coB");
  // The joins are a second apart: the plain member first, then coB, then coA. The oldest member
  // has the lowest rank, so rank and time point to different heirs.
  Joined(oldMember, id);
  Joined(coB, id);
  Joined(coA, id);
  // coA is made coleader first but joined after coB: joining time decides.
  SetRole(leader, coA, 1);
  SetRole(leader, coB, 1);
  EXPECT_EQ(Call(leader, "leaveTeam")["error"], "");
  EXPECT_EQ(Mine(leader).id, "");
  EXPECT_EQ(Mine(leader).prev, id);
  // Asked by coB, but the alliance's member list does not depend on who asks.
  const auto roles = Roles(coB, id);
  EXPECT_EQ(roles.count(leader.id), 0u);
  // coB leads by joining a second before coA, who stays coleader. The plain member was there
  // before both and stays at 3, so rank counts before time.
  EXPECT_EQ(roles.at(coB.id), 0);
  EXPECT_EQ(roles.at(coA.id), 1);
  EXPECT_EQ(roles.at(oldMember.id), 3);
  // A second leave finds no membership and reports it.
  EXPECT_EQ(Call(leader, "leaveTeam")["error"], "not_in_team");

  // Role 0 hands the lead over.
  EXPECT_EQ(SetRole(coB, oldMember, 0), "");
  const auto after = Roles(coB, id);
  EXPECT_EQ(after.at(oldMember.id), 0);
  // The old leader is set to coleader in the same call, so the alliance has one leader afterwards.
  EXPECT_EQ(after.at(coB.id), 1);
}

TEST_F(AllianceTest, TheLastLeaveDeletesTheAllianceWithItsRequests) {
  const Player leader = Rich("alone");
  const std::string id = Create(leader, "Lonely", 2);
  const Player asker = SignIn("asking");
  ASSERT_EQ(RequestError(asker, id), "");
  // Moves the clock away from the time of creation, so lastLeave below can match only the time of
  // the leave.
  now_ += 5000;
  EXPECT_EQ(Call(leader, "leaveTeam")["error"], "");
  EXPECT_EQ(Call(leader, "getTeamInfo", {{"teamId", id}, {"memberPosition", 0}, {"getMembers", true}})["error"],
            "not_found");
  EXPECT_EQ(Mine(leader).lastLeave, now_);
  // The name is free again, and an alliance made anew knows nothing of the old request.
  const Player again = Rich("again");
  // The name differs from the old one in case alone, which would count as taken if the deleted
  // alliance still held it.
  const std::string fresh = Create(again, "lonely", 2);
  // The old request named the deleted alliance's id, and the new alliance has another one.
  EXPECT_EQ(Accept(again, asker), "no_pending_request");
  EXPECT_NE(fresh, id);
}

TEST_F(AllianceTest, AResetLeavesAsLeavingDoes) {
  // Both ways to reset must hand on the lead and delete an empty alliance, just as leaveTeam does.
  for (const char* reset : {"resetProfile", "resetPlayer"}) {
    SCOPED_TRACE(reset);
    const Player leader = Rich(std::string("resetLead") + reset);
    const std::string id = Create(leader, std::string("Reset ") + (reset[5] == 'P' ? "a" : "b"));
    const Player member = SignIn(std::string("resetMember") + reset);
    Joined(member, id);
    now_ += 1000;
    Call(leader, reset);
    const burrow::PlayerTeamInfo mine = Mine(leader);
    EXPECT_EQ(mine.id, "");
    EXPECT_EQ(mine.prev, id);
    EXPECT_EQ(mine.lastLeave, now_);
    // The member was the only one left, so it takes the lead from role 3.
    EXPECT_EQ(Roles(member, id).at(member.id), 0);
    // The new leader is now also the last member, and its reset takes the alliance away with it.
    Call(member, reset);
    // The alliance is looked up by its id, so the one who asks need not belong to it.
    EXPECT_EQ(Info(member, id).error, "not_found");
  }
}

TEST_F(AllianceTest, AFullAllianceTakesNoMore) {
  const Player leader = Rich("fullLead");
  const std::string id = Create(leader, "Crowd", 0);
  const Player late = SignIn("late");
  // The leader and 48 joiners make 49 members, which leaves one place for the steps below.
  for (int i = 1; i < 49; ++i) ASSERT_EQ(Joined(SignIn("crowd" + std::to_string(i)), id), "");
  // Asked while there was room, then the last place went.
  ASSERT_EQ(Call(leader, "updateTeam", {{"joinMode", 2}, {"badge", 0}, {"signature", ""}, {"name", "Crowd"}})["error"],
            "");
  // The request is made while a place is free. It passes the check for room then and has to meet
  // it again when it is accepted.
  const Player asker = SignIn("fullAsk");
  ASSERT_EQ(RequestError(asker, id), "");
  ASSERT_EQ(Call(leader, "updateTeam", {{"joinMode", 0}, {"badge", 0}, {"signature", ""}, {"name", "Crowd"}})["error"],
            "");
  // The 50th member, who must still get in.
  ASSERT_EQ(Joined(SignIn("crowd49"), id), "");
  // Accepting checks the room itself; the request from before does not reserve a place.
  EXPECT_EQ(Accept(leader, asker), "team_full");
  EXPECT_EQ(Mine(asker).id, "");
  EXPECT_EQ(RequestError(late, id), "team_full");
  EXPECT_EQ(Joined(late, id), "team_full");

  // Pages of 20, by rank then time.
  const auto first = Info(leader, id, 0);
  ASSERT_EQ(first.teamInfo.members.size(), 20u);
  EXPECT_EQ(first.teamInfo.members[0].id, leader.id);
  // Twenty members were sent from position 0, so the next page starts at 20.
  EXPECT_EQ(first.memberPosition, 20);
  const auto last = Info(leader, id, 40);
  EXPECT_EQ(last.teamInfo.members.size(), 10u);
  // From 40 the remaining ten fit, and -1 tells the client that no page follows.
  EXPECT_EQ(last.memberPosition, -1);
  const auto noMembers = Decoded<burrow::GetTeamInfoResponse>(
      Call(leader, "getTeamInfo", {{"teamId", id}, {"memberPosition", 0}, {"getMembers", false}}));
  // With getMembers false the data of the alliance still comes, just without the list.
  EXPECT_TRUE(noMembers.teamInfo.members.empty());
  EXPECT_EQ(noMembers.teamInfo.name, "Crowd");

  // Random teams have room.
  const Player other = Rich("roomy");
  const std::string roomy = Create(other, "Roomy", 1);
  const auto random = Decoded<burrow::TeamList>(Call(late, "getRandomTeams", {{"name", ""}}));
  // The full alliance is left out, while the closed one is listed although nobody can join it:
  // having room is the condition, and the mode affects the order alone.
  ASSERT_EQ(random.teams.size(), 1u);
  EXPECT_EQ(random.teams[0].id, roomy);
}

TEST_F(AllianceTest, AcceptErrors) {
  const Player leader = Rich("acc");
  const std::string id = Create(leader, "Accepting", 2);
  const Player asker = SignIn("accAsk");
  // The leader has the right to accept, so the refusal comes from the missing request.
  EXPECT_EQ(Accept(leader, asker), "no_pending_request");
  ASSERT_EQ(RequestError(asker, id), "");
  // Meanwhile the asker joined elsewhere: the stale request goes.
  const Player other = Rich("accOther");
  Joined(asker, Create(other, "Elsewhere"));
  // This first attempt reports the membership and removes the stale request on the way. The next
  // one, after the asker has left again, therefore finds nothing.
  EXPECT_EQ(Accept(leader, asker), "already_in_team");
  Call(asker, "leaveTeam");
  EXPECT_EQ(Accept(leader, asker), "no_pending_request");

  // Accepting deletes the player's requests to other alliances too.
  const Player third = Rich("accThird");
  const std::string thirdId = Create(third, "Third", 2);
  // Two requests wait at the same time, so accepting one can show what becomes of the other.
  ASSERT_EQ(RequestError(asker, id), "");
  ASSERT_EQ(RequestError(asker, thirdId), "");
  const auto accepted = Decoded<burrow::UpdateTeamMemberResponse>(Call(leader, "acceptJoinRequest", {{"userId", asker.id}}));
  EXPECT_EQ(accepted.error, "");
  ASSERT_EQ(accepted.members.size(), 2u);
  // The reply already contains the new member. It stands second, because the leader's rank comes
  // first.
  EXPECT_EQ(accepted.members[1].i, asker.id);
  EXPECT_EQ(accepted.members[1].r, 3);
  Call(asker, "leaveTeam");
  // The asker is in no alliance again, so already_in_team cannot hide the result: the request to
  // the third alliance is gone.
  EXPECT_EQ(Accept(third, asker), "no_pending_request");
  // A player without an alliance has no rank to accept with, and is refused before any request is
  // looked up.
  EXPECT_EQ(Accept(SignIn("nobody"), asker), "no_permission");
}

TEST_F(AllianceTest, SearchPutsTheMostMembersFirst) {
  const Player a = Rich("sa"), b = Rich("sb"), c = Rich("sc");
  const std::string small = Create(a, "Wolf Pack");
  // Created after the smaller one, so the order of creation cannot produce the expected result.
  const std::string big = Create(b, "Lone Wolfs");
  Create(c, "Bears");
  for (int i = 0; i < 3; ++i) Joined(SignIn("pup" + std::to_string(i)), big);
  // The blanks and the capitals must not matter, and the text is found at the start of "Wolf Pack"
  // as well as inside "Lone Wolfs".
  const auto found = Decoded<burrow::TeamList>(Call(a, "searchTeam", {{"name", "  WOLF "}}));
  ASSERT_EQ(found.teams.size(), 2u);
  EXPECT_EQ(found.teams[0].id, big);
  // The founder and three who joined.
  EXPECT_EQ(found.teams[0].members, 4);
  EXPECT_EQ(found.teams[1].id, small);
  EXPECT_EQ(found.teams[1].members, 1);
  // A percent sign must be searched for as a plain character. Taken as a wildcard it would match
  // all three alliances.
  EXPECT_TRUE(Decoded<burrow::TeamList>(Call(a, "searchTeam", {{"name", "%"}})).teams.empty());
}

TEST_F(AllianceTest, RandomTeamsListOpenAndPermissionBeforeClosed) {
  // Alliance id to join mode, since the reply comes in random order and the position says nothing
  // about the name.
  std::map<std::string, int> modes;
  for (int i = 0; i < 6; ++i) {
    const Player p = Rich("rand" + std::to_string(i));
    // The modes run 0, 1, 2, 0, 1, 2, so two of the six alliances are closed.
    modes[Create(p, "Random " + std::to_string(i), i % 3)] = i % 3;
  }
  const auto list = Decoded<burrow::TeamList>(Call(SignIn("looker"), "getRandomTeams", {{"name", ""}}));
  ASSERT_EQ(list.teams.size(), 6u);
  for (size_t i = 0; i < list.teams.size(); ++i) {
    // The four that can be joined or asked fill places 0 to 3 and the closed ones places 4 and 5.
    // The order within both groups is random and is not tested.
    EXPECT_EQ(modes.at(list.teams[i].id) == 1, i >= 4) << i;
  }
}

TEST_F(AllianceTest, ChatHistoryNeedsAMembership) {
  const Player p = Rich("chatter");
  EXPECT_EQ(Call(p, "getTeamChatHistory")["error"], "not_in_team");
  Create(p, "Chatty");
  const json::Value r = Call(p, "getTeamChatHistory");
  EXPECT_EQ(r["error"], "");
  // A new alliance answers with an empty list, not with a missing field.
  EXPECT_EQ(r["history"], json::Value::array());
}


TEST_F(AllianceTest, TheTeamScoreSumsTheMembersRaidPoints) {
  const Player leader = NewPlayer("scoreLead");
  SetWallet(leader, 10'000, 0);
  const std::string id = Create(leader, "Scorers");
  const Player member = NewPlayer("scoreMember");
  Joined(member, id);
  Joined(SignIn("scoreless"), id);  // no rating yet: counts 0
  // The rating rows follow the raid records the players send.
  for (const Player* p : {&leader, &member}) {
    // Each player sends its stored raid data back unchanged, which is enough for the server to
    // write the rating row that the score reads.
    ASSERT_EQ(Call(*p, "UpdatePvpInfo", {{"newClientPvpData", State(*p, "pvpPlayerData")}})["success"], true);
  }
  const int64_t sum = State(leader, "pvpPlayerData")["pvpPoints"].get<int64_t>() +
                      State(member, "pvpPlayerData")["pvpPoints"].get<int64_t>();
  // Without this the comparisons below would also pass if both sides were 0.
  ASSERT_GT(sum, 0);
  EXPECT_EQ(Info(leader, id).teamInfo.teamScore, sum);
  const auto listed = Decoded<burrow::TeamList>(Call(leader, "searchTeam", {{"name", "scorers"}}));
  ASSERT_EQ(listed.teams.size(), 1u);
  // The listing works out the score by the same sum as the alliance's own page, so the two must
  // agree.
  EXPECT_EQ(listed.teams[0].teamScore, sum);
  // Includes the member without a rating, who counts as a member but adds no points.
  EXPECT_EQ(listed.teams[0].members, 3);
}

// Texts published with the forward flag by a member in its alliance's channel are kept, the
// last 100 of them.
TEST_F(AllianceTest, ForwardedTextsOfMembersMakeTheHistory) {
  const Player leader = Rich("talker");
  const std::string id = Create(leader, "Talkers");
  const Player outsider = SignIn("eavesdropper");
  ChatService& chat = backend_.Chat();
  const std::string app = chat.settings().appId;
  const auto session = [&](const Player& p) {
    const ChatService::Connected c = chat.Connect(app, p.ticket, p.id, ChatTransport::Tcp);
    EXPECT_EQ(c.error, "");
    // The empty error says that the request was handled, not that both channels were granted. The
    // outsider gets it too, and is then refused when it publishes.
    EXPECT_EQ(chat.Subscribe(c.session, {id, "world"}, 0), "");
    return c.session;
  };
  const std::string mine = session(leader), theirs = session(outsider);
  // The alliance's channel carries the game's records only.
  const auto line = [&](const std::string& msg) { return json::Value{{"type", 0}, {"id", leader.id}, {"msg", msg}}.dump(); };
  ASSERT_EQ(chat.Publish(mine, id, line("first"), true), "");
  // Relayed like any other line, but without the forward flag it must not show up in the history.
  ASSERT_EQ(chat.Publish(mine, id, line("not forwarded"), false), "");
  ASSERT_EQ(chat.Publish(mine, "world", "elsewhere", true), "");
  ASSERT_EQ(chat.Publish(theirs, id, json::Value{{"type", 0}, {"id", outsider.id}}.dump(), true), "not_in_channel");
  // Four texts were tried and one is kept: the others lacked the flag, went to another channel or
  // were refused.
  EXPECT_EQ(Call(leader, "getTeamChatHistory")["history"], json::Value::array({line("first")}));
  // With "first" this makes 101 kept texts, one more than the history holds.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(chat.Publish(mine, id, line("line " + std::to_string(i)), true), "");
  const json::Value history = Call(leader, "getTeamChatHistory")["history"];
  ASSERT_EQ(history.size(), 100u);
  // The oldest text, "first", has dropped out, and the rest stand in the order in which they were
  // published.
  EXPECT_EQ(history.front(), line("line 0"));
  EXPECT_EQ(history.back(), line("line 99"));
}

}  // namespace
}  // namespace platform
