/*
 * Keeps the player's alliance membership in step with the server and the chat channels. A call
 * that changes it puts the server's reply in teamInfo and raises TeamInfoUpdated;
 * OnTeamInfoUpdated then compares teamInfo with prevInfo, moves the channel subscription, reports
 * changes that came from outside and stores the new state. The login load has to come first,
 * because it calls Init, which attaches these handlers. Other clients learn of changes through
 * chat notices, and an updateTeam notice makes the receiver load its membership again.
 */
#include "social/TeamManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <utility>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/SimpleResponse.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace burrow {

namespace {

// Holds prevInfo as JSON, so a change made while the app was closed shows up at the next Init.
constexpr const char* kPreference = "teamInfo";

using Params = engine::json::OrderedValue;

// Takes its arguments by value so that they live in the coroutine's own frame: ExecuteCloudscript
// gets a pointer to params, which must stay valid while the call is suspended.
template <class T>
engine::Task<T> Call(std::string function, Params params) {
  co_return co_await PlayfabUtils::ExecuteCloudscript<T>(function, &params, nullptr, /*track=*/false);
}

// An empty text means success. Callers run this before they use the rest of a reply, so a refused
// call never overwrites teamInfo.
void FailOn(const std::string& error) {
  if (!error.empty()) throw TeamError(error);
}

ChatManager& Chat() { return *ChatManager::Instance(); }

// Narrower than Connected(): the actions guarded by it end with a notice to the alliance's own
// channel.
bool InAllianceChannel() { return Chat().CanChatInChannel(TeamManager::teamInfo.id); }

// Carries no new state, because the receiver asks the server for it in OnRPC.
RPCMessage UpdateTeamNotice() {
  RPCMessage m;
  m.rpcType = RPCMessage::RPCType::updateTeam;
  return m;
}

// Shared, because the sends to another channel are not awaited and the record must outlive the
// caller. `joined` false means a departure; KickTeamMember adds kn to tell a removal from it.
std::shared_ptr<TeamMemberUpdate> MemberNotice(const std::string& id, const std::string& name, bool joined) {
  auto m = std::make_shared<TeamMemberUpdate>();
  m->id = id;
  m->nm = name;
  m->j = joined;
  return m;
}

DeleteRequestMessage RequestRemoval(const std::string& guid) {
  DeleteRequestMessage m;
  m.guid = guid;
  m.ttd = ChatMessageType::teamJoinRequest;
  return m;
}

// An empty text counts as blank, since all_of is true on an empty range. The cast is needed
// because isspace is undefined for the negative values a plain char can hold.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// A string gives its bare content: dump() would turn an empty one into two quote marks, which the
// caller would take for an error. Null counts as empty.
std::string AsText(const engine::json::Value& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

}  // namespace

// The server's own rights decide what the screens offer: a co-leader edits the alliance but
// only the leader hands out roles, and a plain member may do nothing.
const std::map<TeamRole, TeamConst::TeamRolePermissions>& TeamConst::TEAM_ROLES_PERMISSIONS() {
  // The flags stand in the order accept, kick, edit_info, edit_role.
  static const std::map<TeamRole, TeamRolePermissions> table = {
      {TeamRole::leader, {true, true, true, true}},
      {TeamRole::coleader, {true, true, true, false}},
      {TeamRole::recluiter, {true, false, false, false}},
      {TeamRole::member, {false, false, false, false}},
  };
  return table;
}

const std::map<TeamJoinMode, std::string>& TeamConst::JOIN_MODE_DESCRIPTION() {
  static const std::map<TeamJoinMode, std::string> table = {
      {TeamJoinMode::open, "Anybody can join"},
      {TeamJoinMode::closed, "Closed"},
      {TeamJoinMode::permission, "Need permission"},
  };
  return table;
}

bool InTeam(const PlayerTeamInfo& info) { return !info.id.empty(); }
bool IsLeader(const PlayerTeamInfo& info) {
  return InTeam(info) && info.role == static_cast<int32_t>(TeamRole::leader);
}
// The role arrives as a plain number, so one without a row in the table is possible; it gets no
// rights.
TeamConst::TeamRolePermissions Permissions(const PlayerTeamInfo& info) {
  const auto& table = TeamConst::TEAM_ROLES_PERMISSIONS();
  const auto it = table.find(static_cast<TeamRole>(info.role));
  return it != table.end() ? it->second : TeamConst::TeamRolePermissions{};
}

ChannelSettings TeamManager::AllianceChannel(const std::string& teamId) {
  ChannelSettings s;
  s.id = teamId;
  // The function takes no channel id and asks for the player's own alliance, so these settings
  // suit only that channel.
  s.getHistoryFunction = &TeamManager::GetChatHistory;
  s.sendWebhook = true;
  s.historyCount = 0;  // the server keeps the history
  return s;
}

// Runs once teamInfo holds the server's answer, while prevInfo comes from the last run. The
// closing call compares the two as a remote change: a stored id "T1" against an empty id now
// reports kicked.
void TeamManager::Init() {
  using engine::PlayerPrefs;
  if (PlayerPrefs::HasKey(kPreference)) {
    try {
      prevInfo = engine::json::Parse<PlayerTeamInfo>(PlayerPrefs::GetString(kPreference));
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("TeamManager: stored membership unreadable: ") + e.what());
    }
  }
  TeamInfoUpdated.Add(&TeamManager::OnTeamInfoUpdated);
  if (ConnectionStatus* status = ConnectionStatus::Instance()) {
    status->OnUnpause.Add(&TeamManager::OnUnpause);
  } else {
    engine::Log::Warning("TeamManager: no connection watchdog, resumes will not reload the membership");
  }
  Chat().OnRPC.Add(&TeamManager::OnRPC);
  // Needed for a player still in the same alliance: the comparison below subscribes only when the
  // id has changed.
  if (!teamInfo.id.empty()) Chat().SubscribeToChannels({AllianceChannel(teamInfo.id)});
  // Called directly and not through the event, so the event's other listeners do not run.
  OnTeamInfoUpdated(true);
}

// `remote` is false for the player's own join, leave or edit, so no status is reported for those.
// A direct move from one alliance to another changes the channels but reports neither kicked nor
// accepted.
void TeamManager::OnTeamInfoUpdated(bool remote) {
  if (teamInfo.id != prevInfo.id) {
    if (!prevInfo.id.empty()) {
      ChannelSettings old;
      old.id = prevInfo.id;
      Chat().UnsubscribeToChannels({old});
    }
    // Skipped when the channel is already usable, as it can be after Init has subscribed to it.
    if (!teamInfo.id.empty() && !Chat().CanChatInChannel(teamInfo.id)) {
      Chat().SubscribeToChannels({AllianceChannel(teamInfo.id)});
    }
    if (remote) {
      if (teamInfo.id.empty() && !prevInfo.id.empty()) {
        OnMyTeamStatusChanged.Invoke(MyTeamStatus::kicked);
      } else if (!teamInfo.id.empty() && prevInfo.id.empty()) {
        OnMyTeamStatusChanged.Invoke(MyTeamStatus::accepted);
      }
    }
  } else if (remote && !teamInfo.id.empty() && teamInfo.role != prevInfo.role) {
    OnMyTeamStatusChanged.Invoke(MyTeamStatus::roleChanged);
  }
  // Only now, since all the comparisons above need the old value.
  prevInfo = teamInfo;
  // Reaches storage with the engine's next preference save.
  engine::PlayerPrefs::SetString(
      kPreference,
      engine::json::ToValue(prevInfo).dump(-1, ' ', false, engine::json::OrderedValue::error_handler_t::replace));
}

// Tries up to kMaxInfoAttempts times, with waits growing by 100 ms: 100, 200, 300 and so on. When
// the attempts run out the task ends without throwing, so failure shows only in the log.
engine::Task<void> TeamManager::GetMyTeamInfo(bool fromLogin, bool remote) {
  for (int failures = 0; failures < kMaxInfoAttempts;) {
    std::string error;
    try {
      GetMyTeamInfoResponse reply = co_await Call<GetMyTeamInfoResponse>("getMyTeamInfo", Params::object());
      // Stored before anyone is told, because Init and the handler read teamInfo and not an
      // argument.
      teamInfo = std::move(reply.teamInfo);
      if (fromLogin) {
        Init();
      } else {
        TeamInfoUpdated.Invoke(remote);
      }
      co_return;
    } catch (const std::exception& e) {
      // co_await is not allowed inside a catch block, so the text is carried out and the wait
      // follows below.
      error = e.what();
    }
    ++failures;
    engine::Log::Error("TeamManager: loading the membership failed (" + std::to_string(failures) + "): " + error);
    co_await engine::Delay(failures * 100);
  }
}

// Gathers the members page by page. The first reply supplies the team and later ones only add
// members; memberPosition says where the next page starts, and -1 ends the loop. A failed page
// uses up one of the kMaxMemberPages requests, so the loop ends even if the server keeps failing.
// Without a single good reply the result is nullopt.
engine::Task<std::optional<TeamInfo>> TeamManager::GetTeamData(std::string teamId, bool getMembers) {
  std::optional<TeamInfo> team;
  int32_t memberPosition = 0;
  for (int request = 0; request < kMaxMemberPages && memberPosition != -1; ++request) {
    try {
      Params params = {{"teamId", teamId}, {"memberPosition", memberPosition}, {"getMembers", getMembers}};
      GetTeamInfoResponse reply = co_await Call<GetTeamInfoResponse>("getTeamInfo", std::move(params));
      if (!team) {
        team = std::move(reply.teamInfo);
      } else {
        for (TeamMember& m : reply.teamInfo.members) team->members.push_back(std::move(m));
      }
      memberPosition = reply.memberPosition;
    } catch (const std::exception& e) {
      // The same page is asked again.
      engine::Log::Warning(std::string("TeamManager: a page of members failed: ") + e.what());
    }
  }
  if (!team) co_return std::nullopt;
  // Highest xp first, and equal xp keeps the server's order. Positions then count from 1: xp 50,
  // 90, 50 becomes 90, 50, 50 at positions 1, 2, 3.
  std::stable_sort(team->members.begin(), team->members.end(),
                   [](const TeamMember& a, const TeamMember& b) { return a.xp > b.xp; });
  for (size_t i = 0; i < team->members.size(); ++i) team->members[i].position = static_cast<int32_t>(i + 1);
  co_return team;
}

engine::Task<void> TeamManager::JoinTeam(std::string teamId) {
  // The general connection is checked here, as the player is not yet in the alliance's channel.
  if (!Chat().Connected()) throw TeamError("no_connection");
  Params params = {{"teamId", teamId}};
  GetMyTeamInfoResponse reply = co_await Call<GetMyTeamInfoResponse>("joinTeam", std::move(params));
  FailOn(reply.error);
  teamInfo = std::move(reply.teamInfo);
  // Goes by the other-channel route because the subscription follows only from the event below. It
  // is not awaited, so a failed announcement does not undo the join.
  Chat().SendMessageToOtherChannel(teamId, MemberNotice(PlayerProfile::id, PlayerProfile::name, true), true).Forget();
  TeamInfoUpdated.Invoke(false);
}

engine::Task<void> TeamManager::LeaveTeam() {
  if (!InAllianceChannel()) throw TeamError("no_connection");
  // Kept because the reply replaces teamInfo, while the notice must still go to the old channel.
  const std::string old = teamInfo.id;
  GetMyTeamInfoResponse reply = co_await Call<GetMyTeamInfoResponse>(std::string("leaveTeam"), Params::object());
  FailOn(reply.error);
  teamInfo = std::move(reply.teamInfo);
  Chat().SendMessageToOtherChannel(old, MemberNotice(PlayerProfile::id, PlayerProfile::name, false), true).Forget();
  TeamInfoUpdated.Invoke(false);
}

// The server removes the member first, and only a success is announced. The private notice makes
// the removed player's client reload, which is how it finds out.
engine::Task<std::vector<UpdateTeamMemberResponse::Member>> TeamManager::KickTeamMember(std::string userId,
                                                                                        std::string name) {
  if (!InAllianceChannel()) throw TeamError("no_connection");
  Params params = {{"userId", userId}};
  UpdateTeamMemberResponse reply = co_await Call<UpdateTeamMemberResponse>("kickTeamMember", std::move(params));
  FailOn(reply.error);
  auto notice = MemberNotice(userId, name, false);
  notice->kn = PlayerProfile::name;
  Chat().SendMessageToOtherChannel(teamInfo.id, std::move(notice), true).Forget();
  RPCMessage update = UpdateTeamNotice();
  Chat().SendPrivateMessage(userId, update);
  // members is part of reply and not a local of its own, so without the move it would be copied.
  co_return std::move(reply.members);
}

engine::Task<std::vector<UpdateTeamMemberResponse::Member>> TeamManager::ChangeTeamMemberRole(std::string userId,
                                                                                              TeamRole role) {
  Params params = {{"userId", userId}, {"role", static_cast<int32_t>(role)}};
  UpdateTeamMemberResponse reply = co_await Call<UpdateTeamMemberResponse>("changeTeamMemberRole", std::move(params));
  FailOn(reply.error);
  const auto me = std::find_if(reply.members.begin(), reply.members.end(),
                               [](const UpdateTeamMemberResponse::Member& m) { return m.i == PlayerProfile::id; });
  // The change can touch the player's own role too. Taking it from the reply saves a reload, and
  // `false` keeps it from being reported as someone else's doing.
  if (me != reply.members.end() && me->r != teamInfo.role) {
    teamInfo.role = me->r;
    TeamInfoUpdated.Invoke(false);
  }
  RPCMessage update = UpdateTeamNotice();
  Chat().SendPrivateMessage(userId, update);
  co_return std::move(reply.members);
}

// A blank text asks for random teams. nullopt means that the call failed, while an empty list
// means that it gave no teams; callers have to keep the two apart.
engine::Task<std::optional<std::vector<TeamList::Team>>> TeamManager::SearchTeam(std::string text) {
  const char* function = Blank(text) ? "getRandomTeams" : "searchTeam";
  try {
    Params params = {{"name", text}};
    TeamList reply = co_await Call<TeamList>(function, std::move(params));
    co_return std::move(reply.teams);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("TeamManager: the search failed: ") + e.what());
  }
  co_return std::nullopt;
}

engine::Task<TeamCurrencies> TeamManager::CreateOrUpdateTeam(TeamInfo data, bool create) {
  // Just these four fields of `data` are sent; the membership, with the id of a new alliance,
  // comes back in the reply.
  Params params = {{"joinMode", data.joinMode}, {"badge", data.badge}, {"signature", data.signature}, {"name", data.name}};
  GetMyTeamInfoResponse reply =
      co_await Call<GetMyTeamInfoResponse>(create ? "createTeam" : "updateTeam", std::move(params));
  FailOn(reply.error);
  teamInfo = std::move(reply.teamInfo);
  TeamInfoUpdated.Invoke(false);
  // Published only while already in the channel; right after a create it usually is not.
  RPCMessage update = UpdateTeamNotice();
  Chat().SendChatMessage(teamInfo.id, update, false);
  co_return reply.virtualCurrency;
}

// Uses the untyped call because each history entry is a string holding a JSON text of its own. An
// error text throws, whereas a reply without a history array gives an empty list.
engine::Task<std::vector<ChatMessagePtr>> TeamManager::GetChatHistory() {
  Params params = Params::object();
  const engine::json::Value reply =
      co_await PlayfabUtils::ExecuteCloudscript("getTeamChatHistory", &params, nullptr, /*track=*/false);
  std::vector<ChatMessagePtr> out;
  if (!reply.is_object()) co_return out;
  // The server answers an empty error beside the history.
  if (const auto error = reply.find("error"); error != reply.end()) {
    const std::string text = AsText(*error);
    if (!text.empty()) throw TeamError(text);
  }
  const auto history = reply.find("history");
  if (history == reply.end() || !history->is_array()) co_return out;
  for (const engine::json::Value& entry : *history) {
    if (!entry.is_string()) continue;
    try {
      // Null means an unknown kind and is passed over in silence; broken text throws and is logged
      // below. Either way the rest of the history is kept.
      if (std::unique_ptr<ChatMessageBase> m = ChatMessageBase::Deserialize(entry.get<std::string>())) {
        out.push_back(std::move(m));
      }
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("TeamManager: dropped an unreadable history entry: ") + e.what());
    }
  }
  co_return out;
}

engine::Task<void> TeamManager::SendJoinRequest(std::string teamId) {
  Params params = {{"teamId", teamId}};
  SimpleResponse reply = co_await Call<SimpleResponse>("canSendJoinRequest", std::move(params));
  FailOn(reply.error);
  // Checked after the server's answer, right before the send, since the connection can change
  // while the call is awaited.
  if (!Chat().Connected()) throw TeamError("no_connection");
  // guid is left empty, as every write of a join request makes a new one.
  auto request = std::make_shared<JoinRequestMessage>();
  request->id = PlayerProfile::id;
  request->nm = PlayerProfile::name;
  // Awaited, unlike the notices elsewhere, because the caller must learn when the request did not
  // go out.
  const bool sent = co_await Chat().SendMessageToOtherChannel(teamId, std::move(request), true);
  if (!sent) throw TeamError("unknown");
}

// Calls no server function: turning a request down means removing its record from the alliance
// channel.
void TeamManager::RejectJoinRequest(const std::string& guid) {
  if (!InAllianceChannel()) throw TeamError("no_connection");
  DeleteRequestMessage removal = RequestRemoval(guid);
  Chat().SendChatMessage(teamInfo.id, removal, false);
}

engine::Task<void> TeamManager::AcceptJoinRequest(std::string userId, std::string name, std::string guid) {
  if (!InAllianceChannel()) throw TeamError("no_connection");
  Params params = {{"userId", userId}};
  UpdateTeamMemberResponse reply = co_await Call<UpdateTeamMemberResponse>("acceptJoinRequest", std::move(params));
  // A request that is gone or whose player found another alliance is only cleared away:
  // nobody joined, so there is nothing to announce.
  const bool stale = reply.error == "no_pending_request" || reply.error == "already_in_team";
  // A stale request gets past this so that its record is still cleared away. Other errors throw
  // before the removal, which leaves the request in place.
  if (!stale) FailOn(reply.error);
  DeleteRequestMessage removal = RequestRemoval(guid);
  Chat().SendChatMessage(teamInfo.id, removal, false);
  if (stale) co_return;
  auto joined = MemberNotice(userId, name, true);
  Chat().SendChatMessage(teamInfo.id, *joined, false);
  RPCMessage update = UpdateTeamNotice();
  Chat().SendPrivateMessage(userId, update);
}

// Loads as a remote change, so a player who was removed gets an empty id and is told kicked.
void TeamManager::OnRPC(std::shared_ptr<RPCMessage> msg) {
  if (msg && msg->rpcType == RPCMessage::RPCType::updateTeam) GetMyTeamInfo(false, true).Forget();
}

// The membership may have changed during the pause, so it is loaded again as a remote change.
void TeamManager::OnUnpause() { GetMyTeamInfo(false, true).Forget(); }

// Detaches what Init attached and empties both states, so the next Init compares against nothing
// left in memory. The stored preference and the listeners of others stay.
void TeamManager::ResetMembership() {
  teamInfo = {};
  prevInfo = {};
  TeamInfoUpdated.Remove(&TeamManager::OnTeamInfoUpdated);
  if (ChatManager* chat = ChatManager::Current()) chat->OnRPC.Remove(&TeamManager::OnRPC);
  if (ConnectionStatus* status = ConnectionStatus::Instance()) status->OnUnpause.Remove(&TeamManager::OnUnpause);
}

// Goes further than ResetMembership by dropping the listeners others have added to both events.
void TeamManager::Reset() {
  ResetMembership();
  TeamInfoUpdated.Clear();
  OnMyTeamStatusChanged.Clear();
}

}  // namespace burrow
