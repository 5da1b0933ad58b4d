#pragma once

// What each alliance role may do, the member limit and the join modes' words.

#include <map>
#include <string>

#include "backend/records/TeamRecords.h"

namespace burrow {

class TeamConst {
 public:
  TeamConst() = delete;

  struct TeamRolePermissions {
    bool accept = false;
    bool kick = false;
    bool edit_info = false;
    bool edit_role = false;
    friend bool operator==(const TeamRolePermissions&, const TeamRolePermissions&) = default;
  };

  static constexpr int MAX_MEMBER_COUNT = 50;

  static const std::map<TeamRole, TeamRolePermissions>& TEAM_ROLES_PERMISSIONS();
  static const std::map<TeamJoinMode, std::string>& JOIN_MODE_DESCRIPTION();
};

// The derived views of the player's own membership.
bool InTeam(const PlayerTeamInfo& info);
bool IsLeader(const PlayerTeamInfo& info);
TeamConst::TeamRolePermissions Permissions(const PlayerTeamInfo& info);

}  // namespace burrow
