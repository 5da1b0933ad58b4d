// Alliances: membership, search, creation and editing, join requests and the alliance
// channel's history. Every error is a text in the reply's `error` that the alliance screens
// show, so these functions refuse only malformed requests.

#include "server/AllianceFunctions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/TeamRecords.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform {
namespace {
using namespace server;
using burrow::TeamRole;
using Member = CloudContext::AllianceMember;

// Compared with >= before a member is added, so the 50th player still gets in and the 51st is told
// team_full.
constexpr size_t kMaxMembers = 50;
// Members in one reply of GetTeamInfo; the caller asks again for the rest.
constexpr size_t kPageSize = 20;
constexpr size_t kListSize = 20;
constexpr size_t kMinName = 3;
constexpr size_t kMaxName = 20;
// Counted in characters, not bytes, so 140 two-byte letters still fit. The name limits above count
// bytes, which is the same there because ValidName lets only ASCII through.
constexpr size_t kMaxSignature = 140;
constexpr std::string_view kStateTeam = "_team";  // {"lastLeave", "prev"}: the last alliance left

enum class Right { Accept, Kick, Edit, Roles };

// A lower number is a higher rank, so each right is an upper bound on the role. Role 1 passes all
// but Roles, role 2 passes Accept alone, and role 3 passes none.
bool Can(int role, Right right) {
  switch (right) {
    case Right::Accept: return role <= 2;
    case Right::Kick:
    case Right::Edit: return role <= 1;
    case Right::Roles: return role == 0;
  }
  return false;
}

// A default-built reply of type R as JSON. Params carries it along, and LoadRequirements passes it
// to Refuse, so each function names the reply type its caller expects.
template <class R>
Shape ShapeOf() {
  return json::ToPlainValue(R{});
}

// Empty when the player has stored no display name, so a member list still shows the member.
std::string NameOf(CloudContext& ctx, std::string_view player) {
  const std::optional<json::Value> name = ctx.GetOf(player, kStateDisplayName);
  return name ? Text(*name) : std::string();
}

int64_t PointsOf(CloudContext& ctx, std::string_view player) {
  const std::optional<CloudContext::PvpRating> rating = ctx.PvpRatingOf(player);
  return rating ? rating->points : 0;
}

// The reply records hold 32-bit numbers while the server counts in 64. A total of 3,000,000,000 is
// sent as 2,147,483,647 instead of wrapping to a negative number.
int32_t Clamped(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Adds up in 64 bits and clamps once at the end, since the sum of many members can pass the 32-bit
// range. A member without a rating counts 0.
int32_t TeamScore(CloudContext& ctx, const std::vector<Member>& members) {
  int64_t sum = 0;
  for (const Member& m : members) sum += PointsOf(ctx, m.accountId);
  return Clamped(sum);
}

// The caller's level, worked out from its stored progress at each call; no level is kept with the
// alliance.
int Level(CloudContext& ctx) {
  return PlayerLevel(Title(ctx, "gameData"), Title(ctx, "playerTitleData"), LoadSlice(ctx, kStateZizerizProgressData));
}

struct Requirements {
  int joinMinLevel = 0;
  int createMinLevel = 0;
  int64_t createCost = 0;
};

// The three entries are checked before any is read, so a missing or non-numeric one is refused as
// a configuration error. A negative cost becomes 0, because CreateTeam subtracts it and would
// otherwise add currency.
Requirements LoadRequirements(CloudContext& ctx, const Shape& shape) {
  const json::Value& t = Title(ctx, "teamRequirements");
  for (const char* key : {"joinMinLevel", "createMinLevel", "createCost"}) {
    if (!Field(t, key).is_number()) Refuse(shape, kConfig);
  }
  return {Int(t, "joinMinLevel"), Int(t, "createMinLevel"), std::max<int64_t>(0, Int64(t, "createCost"))};
}

// ---- the caller's own membership

burrow::GetMyTeamInfoResponse MyInfo(CloudContext& ctx, std::string error = {}) {
  // Reads the membership, the alliance and the wallet afresh, so a function must store its changes
  // before it builds this reply. Error replies carry the same current state.
  burrow::GetMyTeamInfoResponse r;
  r.error = std::move(error);
  // The record of the last alliance left is read whether or not the player is in one now, so
  // lastLeave and prev outlive a new membership.
  if (const std::optional<json::Value> team = ctx.Get(kStateTeam)) {
    r.teamInfo.lastLeave = Int64(*team, "lastLeave");
    r.teamInfo.prev = Text(*team, "prev");
  }
  // Without a membership, or without the alliance's row, the id stays empty, which the caller
  // reads as being in no alliance.
  if (const std::optional<Member> m = ctx.AllianceMembershipOf(ctx.playerId())) {
    if (const std::optional<CloudContext::AllianceRow> a = ctx.Alliance(m->allianceId)) {
      r.teamInfo.id = a->id;
      r.teamInfo.name = a->name;
      r.teamInfo.role = m->role;
    }
  }
  const Wallet wallet = LoadWallet(ctx);
  r.virtualCurrency = {true, "", Clamped(wallet.hc), Clamped(wallet.sc)};
  return r;
}

json::Value MyInfoReply(CloudContext& ctx, std::string error = {}) {
  return json::ToPlainValue(MyInfo(ctx, std::move(error)));
}

// The member list as stored now, so it is built after the change it reports. An error may come
// with the list: a recruiter accepting a request that is gone gets the text and the current
// members.
json::Value MembersReply(CloudContext& ctx, std::string_view alliance, std::string error = {}) {
  burrow::UpdateTeamMemberResponse r;
  r.error = std::move(error);
  if (!alliance.empty()) {
    for (const Member& m : ctx.AllianceMembers(alliance)) {
      r.members.push_back({m.accountId, NameOf(ctx, m.accountId), m.role});
    }
  }
  return json::ToPlainValue(r);
}

// The error without a list, for a caller lacking the right, a target outside the alliance or a bad
// role.
json::Value MembersError(std::string error) {
  burrow::UpdateTeamMemberResponse r;
  r.error = std::move(error);
  return json::ToPlainValue(r);
}

// ---- names and the rest of an alliance's own data

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Letters and digits in words of one space between them.
bool ValidName(std::string_view name) {
  if (name.size() < kMinName || name.size() > kMaxName) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ' ') {
      // The test for i == 0 comes first, so name[i - 1] is never read before the start. In "Two
      // Spaces" the space at index 3 passes and the one at index 4 fails, as a space precedes it.
      if (i == 0 || i + 1 == name.size() || name[i - 1] == ' ') return false;
    } else if (!IsAsciiAlnum(name[i])) {
      return false;
    }
  }
  return true;
}

// Changes the ASCII letters alone and ignores the locale. That covers every valid name; other
// bytes in a search text pass through as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// UTF-8 characters: every byte that does not continue one.
size_t Characters(std::string_view text) {
  // A continuation byte has the top bits 10. The letter é is the bytes C3 A9: C3 counts, A9 masked
  // with C0 gives 80 and does not, so it is one character.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The row as the request describes it, together with the verdict. A row with an error is never
// stored.
struct Edit {
  CloudContext::AllianceRow row;
  std::string error;  // empty when the edit may be stored
};

// The alliance data a create or an update sends, checked; `id` is the alliance's own.
Edit ReadEdit(CloudContext& ctx, const Params& p, const std::string& id) {
  // createdMs is not filled here: CreateTeam sets it to now and UpdateTeam copies the old value,
  // and both must do so before storing the row.
  Edit e;
  e.row.id = id;
  e.row.name = p.Text("name");
  e.row.signature = p.Text("signature");
  e.row.badge = p.Int("badge");
  // Clamped before it is narrowed to int, so that a huge number cannot turn into a valid mode.
  // 4294967296 cut to 32 bits would be 0, an open alliance; here it becomes 3 and is refused
  // below.
  e.row.joinMode = static_cast<int>(std::clamp<int64_t>(p.Int("joinMode"), -1, 3));
  if (!ValidName(e.row.name)) {
    e.error = "invalid_name";
  } else if (ctx.AllianceNameTaken(Lower(e.row.name), id)) {
    // The comparison is made in lower case and leaves out the alliance `id` itself, so an edit can
    // change "Edited" to "EDITED". For a new alliance that id is unused and excludes nothing.
    e.error = "name_taken";
  } else if (Characters(e.row.signature) > kMaxSignature || e.row.badge < 0 || e.row.joinMode < 0 || e.row.joinMode > 2) {
    e.error = "invalid_data";
  }
  return e;
}

// Twelve hex digits from the low 48 bits of one draw, lowest digit first: a draw ending in a3
// gives an id starting "team_3a". An id already in use leads to another draw.
std::string NewAllianceId(CloudContext& ctx) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (;;) {
    std::string id(kAllianceIdPrefix);
    const uint64_t draw = ctx.random()();
    for (int i = 0; i < 12; ++i) id.push_back(kHex[(draw >> (4 * i)) & 0xF]);
    if (!ctx.Alliance(id)) return id;
  }
}

// The member count comes from the listing, but the score needs a rating lookup for each member.
// The callers limit the list to kListSize before this runs.
burrow::TeamList::Team Listed(CloudContext& ctx, const CloudContext::AllianceListing& l) {
  const CloudContext::AllianceRow& a = l.alliance;
  return {Clamped(l.members), a.name, a.id, a.signature, Clamped(a.badge),
          TeamScore(ctx, ctx.AllianceMembers(a.id)), a.joinMode};
}

// Writes the row at the lowest rank with the present time, which later decides who inherits the
// lead. Nothing is checked here: the caller must have made sure that the player is in no alliance
// and that there is room.
void Join(CloudContext& ctx, std::string_view player, std::string_view alliance) {
  ctx.PutAllianceMember({std::string(player), std::string(alliance), static_cast<int>(TeamRole::member), ctx.nowMs()});
}

// ---- the functions

json::Value GetMyTeamInfo(CloudContext& ctx) { return MyInfoReply(ctx); }

json::Value GetTeamInfo(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::GetTeamInfoResponse>());
  const std::string id = p.Text("teamId");
  // A negative position counts as 0.
  const int64_t from = std::max<int64_t>(0, p.Int("memberPosition"));
  const bool withMembers = p.Bool("getMembers");
  burrow::GetTeamInfoResponse r;
  const std::optional<CloudContext::AllianceRow> a = ctx.Alliance(id);
  if (!a) {
    r.error = "not_found";
    return json::ToPlainValue(r);
  }
  const std::vector<Member> members = ctx.AllianceMembers(id);
  // The score covers all members, not just the page sent.
  r.teamInfo = {{}, a->name, a->id, a->signature, Clamped(a->badge), TeamScore(ctx, members),
                a->joinMode};
  if (withMembers) {
    const json::Value& gameData = Title(ctx, "gameData");
    // A position past the end is cut to the member count and gives an empty page. It also keeps
    // start + kPageSize small enough not to overflow.
    const size_t start = static_cast<size_t>(std::min<int64_t>(from, static_cast<int64_t>(members.size())));
    const size_t end = std::min(members.size(), start + kPageSize);
    for (size_t i = start; i < end; ++i) {
      const Member& m = members[i];
      const std::optional<json::Value> rooms = ctx.GetOf(m.accountId, kStateZizerizProgressData);
      const int64_t xp = rooms ? ShelterExperience(gameData, *rooms) : 0;
      r.teamInfo.members.push_back({m.accountId, NameOf(ctx, m.accountId), m.role, Clamped(xp), 0});
    }
    // Set only while members remain, as the position to ask for next. With 50 members the pages
    // start at 0, 20 and 40, and the last one keeps the record's default as the end mark.
    if (end < members.size()) r.memberPosition = static_cast<int32_t>(end);
  }
  return json::ToPlainValue(r);
}

json::Value JoinTeam(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::GetMyTeamInfoResponse>());
  const std::string id = p.Text("teamId");
  const Requirements req = LoadRequirements(ctx, p.shape());
  // The order decides which text the player sees. Membership and level come before the lookup, so
  // a player below the level hears level_too_low even for an alliance that does not exist.
  if (ctx.AllianceMembershipOf(ctx.playerId())) return MyInfoReply(ctx, "already_in_team");
  if (Level(ctx) < req.joinMinLevel) return MyInfoReply(ctx, "level_too_low");
  const std::optional<CloudContext::AllianceRow> a = ctx.Alliance(id);
  if (!a) return MyInfoReply(ctx, "not_found");
  if (ctx.AllianceMembers(id).size() >= kMaxMembers) return MyInfoReply(ctx, "team_full");
  if (a->joinMode == static_cast<int>(burrow::TeamJoinMode::closed)) return MyInfoReply(ctx, "team_closed");
  if (a->joinMode != static_cast<int>(burrow::TeamJoinMode::open)) return MyInfoReply(ctx, "needs_permission");
  // Requests the player has pending elsewhere stay. AcceptJoinRequest drops such a request when it
  // finds the player already in an alliance.
  Join(ctx, ctx.playerId(), id);
  return MyInfoReply(ctx);
}

json::Value LeaveTeam(CloudContext& ctx) {
  if (!LeaveAlliance(ctx, ctx.playerId())) return MyInfoReply(ctx, "not_in_team");
  return MyInfoReply(ctx);
}

json::Value KickTeamMember(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::UpdateTeamMemberResponse>());
  const std::string user = p.Text("userId");
  const std::optional<Member> me = ctx.AllianceMembershipOf(ctx.playerId());
  if (!me || !Can(me->role, Right::Kick)) return MembersError("no_permission");
  const std::optional<Member> target = ctx.AllianceMembershipOf(user);
  if (!target || target->allianceId != me->allianceId) return MembersError("not_in_team");
  // Equal ranks are refused as well, so coleaders cannot remove each other. It also stops a player
  // from kicking itself, since its role equals its own.
  if (target->role <= me->role) return MembersError("no_permission");
  // The target ranks below the caller here, so it is never the leader, and no lead is handed on by
  // a kick.
  LeaveAlliance(ctx, user);
  return MembersReply(ctx, me->allianceId);
}

json::Value ChangeTeamMemberRole(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::UpdateTeamMemberResponse>());
  const std::string user = p.Text("userId");
  const int64_t role = p.Int("role");
  const std::optional<Member> me = ctx.AllianceMembershipOf(ctx.playerId());
  if (!me || !Can(me->role, Right::Roles)) return MembersError("no_permission");
  std::optional<Member> target = ctx.AllianceMembershipOf(user);
  if (!target || target->allianceId != me->allianceId) return MembersError("not_in_team");
  if (target->role <= me->role) return MembersError("no_permission");
  if (role < 0 || role > 3) return MembersError("invalid_role");
  // Giving role 0 hands over the lead. The Roles right belongs to role 0 alone, so the caller is
  // the leader and steps down to coleader; without that write there would be two leaders. A leader
  // raising a member of role 3 ends as 1 and the member as 0.
  if (role == 0) {
    Member self = *me;
    self.role = static_cast<int>(TeamRole::coleader);
    ctx.PutAllianceMember(self);
  }
  target->role = static_cast<int>(role);
  ctx.PutAllianceMember(*target);
  return MembersReply(ctx, me->allianceId);
}

json::Value SearchTeam(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::TeamList>());
  // Trimmed gives a view and Lower copies it, so the stored text does not depend on the request's
  // string.
  const std::string text = Lower(Trimmed(p.Text("name")));
  burrow::TeamList r;
  for (const CloudContext::AllianceListing& l : ctx.SearchAlliances(text, kListSize)) r.teams.push_back(Listed(ctx, l));
  return json::ToPlainValue(r);
}

json::Value GetRandomTeams(CloudContext& ctx) {
  std::vector<CloudContext::AllianceListing> open = ctx.AlliancesWithRoom(kMaxMembers);
  std::shuffle(open.begin(), open.end(), ctx.random());
  // The cut to kListSize has to follow this step. With 15 alliances that can be joined or asked
  // and 10 closed ones, the reply holds all 15 and then 5 closed; cutting first could drop a
  // joinable one for a closed one. The stable form keeps the shuffled order within both groups.
  std::stable_partition(open.begin(), open.end(), [](const CloudContext::AllianceListing& l) {
    return l.alliance.joinMode != static_cast<int>(burrow::TeamJoinMode::closed);
  });
  if (open.size() > kListSize) open.resize(kListSize);
  burrow::TeamList r;
  for (const CloudContext::AllianceListing& l : open) r.teams.push_back(Listed(ctx, l));
  return json::ToPlainValue(r);
}

json::Value CreateTeam(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::GetMyTeamInfoResponse>());
  const Requirements req = LoadRequirements(ctx, p.shape());
  if (ctx.AllianceMembershipOf(ctx.playerId())) return MyInfoReply(ctx, "already_in_team");
  if (Level(ctx) < req.createMinLevel) return MyInfoReply(ctx, "level_too_low");
  Wallet wallet = LoadWallet(ctx);
  if (wallet.hc < req.createCost) return MyInfoReply(ctx, "not_enough_hc");
  // All checks end with this one, ahead of the first write, so a refused creation costs nothing.
  Edit e = ReadEdit(ctx, p, NewAllianceId(ctx));
  if (!e.error.empty()) return MyInfoReply(ctx, e.error);
  e.row.createdMs = ctx.nowMs();
  wallet.hc -= req.createCost;
  // Stored before MyInfoReply loads the wallet again, so the reply shows the new total: 700 HC
  // less a cost of 500 is answered as 200.
  StoreWallet(ctx, wallet);
  ctx.PutAlliance(e.row);
  ctx.PutAllianceMember({ctx.playerId(), e.row.id, static_cast<int>(TeamRole::leader), ctx.nowMs()});
  return MyInfoReply(ctx);
}

json::Value UpdateTeam(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::GetMyTeamInfoResponse>());
  const std::optional<Member> me = ctx.AllianceMembershipOf(ctx.playerId());
  const std::optional<CloudContext::AllianceRow> a = me ? ctx.Alliance(me->allianceId) : std::nullopt;
  // Without a membership `a` is empty, and the test stops there before me->role is read.
  if (!a || !Can(me->role, Right::Edit)) return MyInfoReply(ctx, "no_permission");
  Edit e = ReadEdit(ctx, p, a->id);
  if (!e.error.empty()) return MyInfoReply(ctx, e.error);
  // ReadEdit starts from an empty row, so the creation time has to be carried over before the row
  // is replaced.
  e.row.createdMs = a->createdMs;
  ctx.PutAlliance(e.row);
  return MyInfoReply(ctx);
}

// Not just a question: when nothing stands against it, the request is stored, and
// AcceptJoinRequest looks for that entry. Open alliances take requests too; a closed one refuses
// them.
json::Value CanSendJoinRequest(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"error", ""}};
  const Params p(ctx, shape);
  const std::string id = p.Text("teamId");
  const Requirements req = LoadRequirements(ctx, shape);
  // success is derived from the text, so the two cannot disagree, and the same text goes out as
  // errorCode and as error.
  const auto answer = [](std::string_view error) {
    return json::Value{{"success", error.empty()}, {"errorCode", error}, {"error", error}};
  };
  if (ctx.AllianceMembershipOf(ctx.playerId())) return answer("already_in_team");
  if (Level(ctx) < req.joinMinLevel) return answer("level_too_low");
  const std::optional<CloudContext::AllianceRow> a = ctx.Alliance(id);
  if (!a) return answer("not_found");
  if (ctx.AllianceMembers(id).size() >= kMaxMembers) return answer("team_full");
  if (a->joinMode == static_cast<int>(burrow::TeamJoinMode::closed)) return answer("team_closed");
  ctx.PutAllianceRequest(id);
  return answer("");
}

json::Value AcceptJoinRequest(CloudContext& ctx) {
  const Params p(ctx, ShapeOf<burrow::UpdateTeamMemberResponse>());
  const std::string user = p.Text("userId");
  const std::optional<Member> me = ctx.AllianceMembershipOf(ctx.playerId());
  if (!me || !Can(me->role, Right::Accept)) return MembersError("no_permission");
  if (!ctx.HasAllianceRequest(me->allianceId, user)) return MembersReply(ctx, me->allianceId, "no_pending_request");
  if (ctx.AllianceMembershipOf(user)) {
    // The player joined somewhere after asking, so the request is stale and goes. A full alliance
    // below keeps the request, which can still be accepted once a place is free.
    ctx.DeleteAllianceRequest(me->allianceId, user);
    return MembersReply(ctx, me->allianceId, "already_in_team");
  }
  if (ctx.AllianceMembers(me->allianceId).size() >= kMaxMembers) {
    return MembersReply(ctx, me->allianceId, "team_full");
  }
  Join(ctx, user, me->allianceId);
  // Removes the player's requests to all alliances, so that no other one can later admit the
  // player on an old request.
  ctx.DeleteAllianceRequestsOf(user);
  return MembersReply(ctx, me->allianceId);
}

json::Value GetTeamChatHistory(CloudContext& ctx) {
  const std::optional<Member> me = ctx.AllianceMembershipOf(ctx.playerId());
  // A caller without an alliance gets a reply with no history field at all.
  if (!me) return {{"error", "not_in_team"}};
  json::Value history = json::Value::array();
  // The bodies are passed on as strings, just as they were published, and are not parsed here.
  for (std::string& body : ctx.ChatHistory(me->allianceId)) history.push_back(std::move(body));
  return {{"error", ""}, {"history", std::move(history)}};
}

}  // namespace

namespace server {
bool MayAcceptJoinRequests(int role) { return Can(role, Right::Accept); }
bool MayKickMembers(int role) { return Can(role, Right::Kick); }

bool LeaveAlliance(CloudContext& ctx, std::string_view player) {
  const std::optional<Member> m = ctx.AllianceMembershipOf(player);
  if (!m) return false;
  // Deleted before the rest is listed, so the leaver is not among its own heirs and an empty list
  // really means that the last member has gone.
  ctx.DeleteAllianceMember(player);
  std::vector<Member> rest = ctx.AllianceMembers(m->allianceId);
  if (rest.empty()) {
    ctx.DeleteAlliance(m->allianceId);
  } else if (m->role == static_cast<int>(TeamRole::leader)) {
    // Ordered by rank, then by time in the alliance.
    rest.front().role = static_cast<int>(TeamRole::leader);
    // The first of the rest inherits. With a coleader who joined at 2000, another at 3000 and a
    // plain member from 1000, the coleader of 2000 takes the lead; the member's longer stay does
    // not outweigh rank.
    ctx.PutAllianceMember(rest.front());
  }
  const json::Value team = {{"lastLeave", ctx.nowMs()}, {"prev", m->allianceId}};
  // A player leaving by itself is the caller, while a kicked one is not and has its record written
  // through SetOf.
  if (player == ctx.playerId()) {
    ctx.Set(kStateTeam, team);
  } else {
    ctx.SetOf(player, kStateTeam, team);
  }
  return true;
}
}  // namespace server

// The strings are the names by which a call reaches each function, so they must match the spelling
// the caller uses.
void RegisterAllianceFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("getMyTeamInfo", GetMyTeamInfo);
  backend.RegisterCloudFunction("getTeamInfo", GetTeamInfo);
  backend.RegisterCloudFunction("joinTeam", JoinTeam);
  backend.RegisterCloudFunction("leaveTeam", LeaveTeam);
  backend.RegisterCloudFunction("kickTeamMember", KickTeamMember);
  backend.RegisterCloudFunction("changeTeamMemberRole", ChangeTeamMemberRole);
  backend.RegisterCloudFunction("searchTeam", SearchTeam);
  backend.RegisterCloudFunction("getRandomTeams", GetRandomTeams);
  backend.RegisterCloudFunction("createTeam", CreateTeam);
  backend.RegisterCloudFunction("updateTeam", UpdateTeam);
  backend.RegisterCloudFunction("canSendJoinRequest", CanSendJoinRequest);
  backend.RegisterCloudFunction("acceptJoinRequest", AcceptJoinRequest);
  backend.RegisterCloudFunction("getTeamChatHistory", GetTeamChatHistory);
}

}  // namespace platform
