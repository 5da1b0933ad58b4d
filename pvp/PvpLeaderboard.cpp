// The leaderboard's request and merge: the server ranks, the client only orders the two
// lists it gets into one ranking and renumbers them so that they fit together.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/records/PvpRecords.h"
#include "backend/service/IBackendService.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "names/BotNameGenerator.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"

namespace burrow {

namespace {

std::string Prefixed(const std::string& text) { return std::string(PVPManager::ClassName) + text; }

bool RanksAhead(const pvp::PlayerLeaderboardEntry& a, const pvp::PlayerLeaderboardEntry& b) {
  return a.pvpPoints != b.pvpPoints ? a.pvpPoints > b.pvpPoints : a.PlayFabId < b.PlayFabId;
}

int ClampedRank(int64_t rank) {
  return static_cast<int>(std::clamp<int64_t>(rank, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void PVPManager::GetLeaderboards(GetLeaderboardsResponse callback) {
  if (isFetchingLeaderboards) return;
  GetPvpLeaderboard(std::move(callback), nullptr);
}

void PVPManager::GetPvpLeaderboard(GetLeaderboardsResponse onSuccessCallback, std::function<void()> onErrorCallback) {
  GetPvpLeaderboardAsync(std::move(onSuccessCallback), std::move(onErrorCallback)).Forget();
}

engine::Task<void> PVPManager::GetPvpLeaderboardAsync(GetLeaderboardsResponse onSuccess,
                                                      std::function<void()> onError) {
  const engine::Ref<PVPManager> self = refAs<PVPManager>();
  const PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) {
    engine::Log::Error(Prefixed(" No backend service to ask for the leaderboard"));
    co_return;
  }
  isFetchingLeaderboards = true;
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  GetPvpLeaderboardResponse reply;
  try {
    reply = co_await service->GetPvpLeaderboard(tuning.matchmakingAroundPlayerCount, tuning.topPlayersLeaderboardCount);
  } catch (const std::exception&) {
    // The service has reported the failed call; no callback runs, but a later opening may ask.
    if (self) self->isFetchingLeaderboards = false;
    co_return;
  }
  if (!self) co_return;
  if (!reply.success) {
    if (onError) onError();
    if (self) isFetchingLeaderboards = false;
    co_return;
  }
  std::vector<PlayerLeaderboardEntry> top, around;
  MergeLeaderboards(reply.topLeaderboard, reply.leaderboardAroundPlayer, tuning.topPlayersLeaderboardCount,
                    PlayerProfile::id, top, around);
  leaderboardTopPlayers = top;
  leaderboardAroundPlayer = around;
  if (onSuccess) onSuccess(top, around);
  // Cleared only now, so a request made from inside the callback is dropped.
  if (self) isFetchingLeaderboards = false;
}

void PVPManager::MergeLeaderboards(const std::vector<::burrow::PlayerLeaderboardEntry>& topRows,
                                   const std::vector<::burrow::PlayerLeaderboardEntry>& aroundRows, int topCount,
                                   const std::string& playerId, std::vector<PlayerLeaderboardEntry>& top,
                                   std::vector<PlayerLeaderboardEntry>& around) {
  std::vector<PlayerLeaderboardEntry> entries;
  std::unordered_map<std::string, size_t> byId;
  entries.reserve(topRows.size() + aroundRows.size());
  const auto add = [&](const ::burrow::PlayerLeaderboardEntry& row) {
    if (byId.emplace(row.PlayFabId, entries.size()).second) {
      entries.push_back({row.DisplayName, row.PlayFabId, row.Position, row.StatValue});
    }
  };
  for (const auto& row : topRows) {
    if (!row.DisplayName.empty()) add(row);
  }
  int64_t lowestAround = std::numeric_limits<int32_t>::max();
  bool anyAround = false;
  for (const auto& row : aroundRows) {
    if (row.DisplayName.empty()) continue;
    add(row);
    anyAround = true;
    lowestAround = std::min<int64_t>(lowestAround, row.Position);
  }
  std::sort(entries.begin(), entries.end(), RanksAhead);

  // The top keeps consecutive ranks; the rest continues at the server's rank of the first row
  // around the player. Without rows around the player there is nothing to continue.
  const int64_t gap = anyAround ? lowestAround - topCount : 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const int64_t rank = static_cast<int64_t>(k);
    entries[k].Position = ClampedRank(rank < topCount || gap <= 0 ? rank : rank + gap);
  }
  top.clear();
  around.clear();
  for (const auto& e : entries) {
    if (e.Position < topCount) top.push_back(e);
    if (anyAround && e.Position >= lowestAround) around.push_back(e);
  }
  // The player last in its rows changes place with the row above (shown so; the server's
  // ranks stand). Alone, or with no rows at all, there is nobody to change with.
  if (around.size() >= 2 && around.back().PlayFabId == playerId) {
    PlayerLeaderboardEntry& above = around[around.size() - 2];
    PlayerLeaderboardEntry& own = around.back();
    std::swap(above, own);
    --above.Position;  // now the player's
    ++own.Position;
  }
}

void PVPManager::BuildFakeLeaderboardsWithBots() {
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  std::vector<PlayerLeaderboardEntry> entries;
  for (const PvpBotData& bot : tuning.opponents) {
    std::string country;
    std::string name = BotNameGenerator::GetRandomName(country);
    entries.push_back({name + country, bot.id, 0, bot.pvpPoints});
  }
  std::sort(entries.begin(), entries.end(), RanksAhead);
  leaderboardTopPlayers.clear();
  leaderboardAroundPlayer.clear();
  for (size_t k = 0; k < entries.size(); ++k) {
    entries[k].Position = static_cast<int>(k);
    (entries[k].Position < tuning.topPlayersLeaderboardCount ? leaderboardTopPlayers : leaderboardAroundPlayer)
        .push_back(entries[k]);
  }
}

}  // namespace burrow
