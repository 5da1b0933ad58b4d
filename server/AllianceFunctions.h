#pragma once

#include <string_view>

namespace platform {
class CloudContext;

namespace server {
// Takes `player` out of its alliance as leaving does: the lead handed on, the alliance gone
// with the last member, the player's `_team` written. False when it was in none.
bool LeaveAlliance(CloudContext& ctx, std::string_view player);
}  // namespace server
}  // namespace platform
