#pragma once

#include <string_view>

namespace platform {
class CloudContext;

namespace server {
// Every alliance's id starts so; its chat channel has the same name.
inline constexpr std::string_view kAllianceIdPrefix = "team_";

// Takes `player` out of its alliance as leaving does: the lead handed on, the alliance gone
// with the last member, the player's `_team` written. False when it was in none.
bool LeaveAlliance(CloudContext& ctx, std::string_view player);
// What a member of that role may do to others (0 leader .. 3 member): admit applicants,
// remove members. The alliance channel's guard asks the same table as the functions.
bool MayAcceptJoinRequests(int role);
bool MayKickMembers(int role);
}  // namespace server
}  // namespace platform
