#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/PvpRecords.h"
#include "pvp/PVPManager.h"

namespace burrow {

void PVPManager::GetLeaderboards(GetLeaderboardsResponse) {}

void PVPManager::GetPvpLeaderboard(GetLeaderboardsResponse, std::function<void()>) {}

engine::Task<void> PVPManager::GetPvpLeaderboardAsync(GetLeaderboardsResponse, std::function<void()>) { co_return; }

void PVPManager::BuildFakeLeaderboardsWithBots() {}

void PVPManager::MergeLeaderboards(const std::vector<::burrow::PlayerLeaderboardEntry>&,
                                   const std::vector<::burrow::PlayerLeaderboardEntry>&, int, const std::string&,
                                   std::vector<PlayerLeaderboardEntry>&, std::vector<PlayerLeaderboardEntry>&) {}

}  // namespace burrow
