#pragma once

// The alliances' records: the player's own membership, one alliance with a page of its
// members, search results and the replies of the alliance functions, as the server writes
// them and the client reads them. Roles and join modes travel as numbers, so the fields
// hold the enumerations' values.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace burrow {

enum class TeamRole : int32_t {
  leader = 0,
  coleader = 1,
  recluiter = 2,
  member = 3,
};

enum class TeamJoinMode : int32_t {
  open = 0,
  closed = 1,
  permission = 2,
};

// The player's own membership; `id` empty when in no alliance.
struct PlayerTeamInfo {
  std::string id;
  int64_t lastLeave = 0;
  std::string prev;
  std::string name;
  int32_t role = static_cast<int32_t>(TeamRole::member);
  BURROW_JSON_RECORD(PlayerTeamInfo, id, lastLeave, prev, name, role)
  friend bool operator==(const PlayerTeamInfo&, const PlayerTeamInfo&) = default;
};

struct TeamCurrencies {
  bool success = false;
  std::string error;
  int32_t HC = 0;
  int32_t SC = 0;
  BURROW_JSON_RECORD(TeamCurrencies, success, error, HC, SC)
  friend bool operator==(const TeamCurrencies&, const TeamCurrencies&) = default;
};

struct GetMyTeamInfoResponse {
  std::string error;
  PlayerTeamInfo teamInfo;
  TeamCurrencies virtualCurrency;
  BURROW_JSON_RECORD(GetMyTeamInfoResponse, error, teamInfo, virtualCurrency)
};

struct TeamMember {
  std::string id;
  std::string name;
  int32_t role = static_cast<int32_t>(TeamRole::member);
  int32_t xp = 0;
  int32_t position = 0;  // the client ranks members itself
  BURROW_JSON_RECORD(TeamMember, id, name, role, xp, position)
  friend bool operator==(const TeamMember&, const TeamMember&) = default;
};

struct TeamInfo {
  std::vector<TeamMember> members;
  std::string name;
  std::string id;
  std::string signature;
  int32_t badge = 0;
  int32_t teamScore = 0;
  int32_t joinMode = static_cast<int32_t>(TeamJoinMode::open);
  BURROW_JSON_RECORD(TeamInfo, members, name, id, signature, badge, teamScore, joinMode)
};

struct GetTeamInfoResponse {
  std::string error;
  TeamInfo teamInfo;
  int32_t memberPosition = -1;  // where the next page starts; -1 after the last
  BURROW_JSON_RECORD(GetTeamInfoResponse, error, teamInfo, memberPosition)
};

struct UpdateTeamMemberResponse {
  struct Member {
    std::string i;  // player id
    std::string n;  // name
    int32_t r = static_cast<int32_t>(TeamRole::member);
    BURROW_JSON_RECORD(Member, i, n, r)
    friend bool operator==(const Member&, const Member&) = default;
  };
  std::string error;
  std::vector<Member> members;
  BURROW_JSON_RECORD(UpdateTeamMemberResponse, error, members)
};

struct TeamList {
  struct Team {
    int32_t members = 0;  // how many
    std::string name;
    std::string id;
    std::string signature;
    int32_t badge = 0;
    int32_t teamScore = 0;
    int32_t joinMode = static_cast<int32_t>(TeamJoinMode::open);
    BURROW_JSON_RECORD(Team, members, name, id, signature, badge, teamScore, joinMode)
  };
  std::vector<Team> teams;
  BURROW_JSON_RECORD(TeamList, teams)
};

}  // namespace burrow
