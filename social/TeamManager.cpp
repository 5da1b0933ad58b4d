#include "social/TeamManager.h"

// Filled in by the alliance manager's own change; these keep the callers building.

namespace burrow {

const std::map<TeamRole, TeamConst::TeamRolePermissions>& TeamConst::TEAM_ROLES_PERMISSIONS() {
  static const std::map<TeamRole, TeamRolePermissions> table;
  return table;
}
const std::map<TeamJoinMode, std::string>& TeamConst::JOIN_MODE_DESCRIPTION() {
  static const std::map<TeamJoinMode, std::string> table;
  return table;
}
bool InTeam(const PlayerTeamInfo& info) { return !info.id.empty(); }
bool IsLeader(const PlayerTeamInfo&) { return false; }
TeamConst::TeamRolePermissions Permissions(const PlayerTeamInfo&) { return {}; }

void TeamManager::Init() {}
engine::Task<void> TeamManager::GetMyTeamInfo(bool, bool) { co_return; }
engine::Task<std::optional<TeamInfo>> TeamManager::GetTeamData(std::string, bool) { co_return std::nullopt; }
engine::Task<void> TeamManager::JoinTeam(std::string) { co_return; }
engine::Task<void> TeamManager::LeaveTeam() { co_return; }
engine::Task<std::vector<UpdateTeamMemberResponse::Member>> TeamManager::KickTeamMember(std::string, std::string) {
  co_return {};
}
engine::Task<std::vector<UpdateTeamMemberResponse::Member>> TeamManager::ChangeTeamMemberRole(std::string,
                                                                                              TeamRole) {
  co_return {};
}
engine::Task<std::optional<std::vector<TeamList::Team>>> TeamManager::SearchTeam(std::string) {
  co_return std::nullopt;
}
engine::Task<TeamCurrencies> TeamManager::CreateOrUpdateTeam(TeamInfo, bool) { co_return TeamCurrencies{}; }
engine::Task<std::vector<ChatMessagePtr>> TeamManager::GetChatHistory() { co_return {}; }
engine::Task<void> TeamManager::SendJoinRequest(std::string) { co_return; }
engine::Task<void> TeamManager::AcceptJoinRequest(std::string, std::string, std::string) { co_return; }
void TeamManager::RejectJoinRequest(const std::string&) {}
ChannelSettings TeamManager::AllianceChannel(const std::string& teamId) {
  ChannelSettings s;
  s.id = teamId;
  return s;
}
void TeamManager::OnTeamInfoUpdated(bool) {}
void TeamManager::OnRPC(std::shared_ptr<RPCMessage>) {}
void TeamManager::OnUnpause() {}
void TeamManager::Reset() {}

}  // namespace burrow
