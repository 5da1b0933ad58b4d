// The raids: the player's raid record, the day's opponents, one raid's settlement, the
// leaderboards and the raids made on this shelter while the game was away.

#include <utility>

#include "backend/records/PvpRecords.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServiceEvents.h"
#include "core/GameEvents.h"
#include "engine/Log.h"

namespace burrow {

namespace {

// Listeners see the record the profile already holds; one that fails keeps the rest of the
// reply from being lost.
void AnnouncePlayerRecord(const std::string& function) {
  if (BackendServiceEvents::OnClientPvpDataUpdated.empty()) return;
  backend_detail::ClientEffect(function,
                               [] { BackendServiceEvents::OnClientPvpDataUpdated.Invoke(PlayerProfile::pvpPlayerData); });
}

}  // namespace

// The reply's balance, set and announced even when unchanged.
void BackendServicePlayfab::SetSoftCurrency(const std::string& function, int sc) {
  if (IBackendPlayerState* player = _playerState) {
    player->SetSoftCurrency(sc);
  } else {
    engine::Log::Warning("BackendServicePlayfab - " + function + ": no player data to take the soft currency");
  }
  if (!GameEvents::OnSoftCurrencyHasChanged.empty()) GameEvents::OnSoftCurrencyHasChanged.Invoke();
}

BackendServicePlayfab::Task<UpdatePvpInfoResponse> BackendServicePlayfab::UpdatePvpInfo(
    pvp::PvpPlayerData newClientPvpData) {
  auto op = MakeOperation<UpdatePvpInfoResponse>("UpdatePvpInfo", Type::UPDATE_PVP_INFO);
  op.onSuccess = [](UpdatePvpInfoResponse& r) {
    PlayerProfile::pvpPlayerData = r.pvpPlayerData;
    AnnouncePlayerRecord("UpdatePvpInfo");
  };
  return Run(std::move(op), Dict("newClientPvpData", newClientPvpData));
}

BackendServicePlayfab::Task<SetDailyPvpTargetsResponse> BackendServicePlayfab::SetDailyPvpTargets(
    std::vector<pvp::PvpPlayerData> opponents) {
  auto op = MakeOperation<SetDailyPvpTargetsResponse>("SetDailyPvpTargets", Type::SET_DAILY_PVP_TARGETS);
  op.onSuccess = [](SetDailyPvpTargetsResponse& r) { PlayerProfile::pvpTargetsData = r.pvpTargetsData; };
  return Run(std::move(op), Dict("opponents", opponents));
}

BackendServicePlayfab::Task<ProcessPvpBattleResponse> BackendServicePlayfab::ProcessPvpBattle(
    std::string pvpTargetId, bool battleWon, pvp::EloInfo eloInfo) {
  auto op = MakeOperation<ProcessPvpBattleResponse>("ProcessPvpBattle", Type::PROCESS_PVP_BATTLE);
  op.onSuccess = [this](ProcessPvpBattleResponse& r) {
    PlayerProfile::pvpPlayerData = r.playerPvpData;
    PlayerProfile::pvpTargetsData = r.pvpTargetsData;
    AnnouncePlayerRecord("ProcessPvpBattle");
    // The raid's soft currency, when the battle's end had not paid it already.
    SetSoftCurrency("ProcessPvpBattle", r.sc);
  };
  return Run(std::move(op), Dict("pvpTargetId", pvpTargetId, "battleWon", battleWon, "eloInfo", eloInfo));
}

BackendServicePlayfab::Task<GetPvpLeaderboardResponse> BackendServicePlayfab::GetPvpLeaderboard(
    int playersAroundUserCount, int topPlayersCount) {
  return Run(MakeOperation<GetPvpLeaderboardResponse>("GetPvpLeaderboard", Type::GET_PVP_LEADERBOARD),
             Dict("playersAroundUserCount", playersAroundUserCount, "topPlayersCount", topPlayersCount));
}

BackendServicePlayfab::Task<ProcessOfflinePvpBattlesResponse> BackendServicePlayfab::ProcessOfflinePvpBattles(
    std::vector<pvp::PvpPillagerData> pillagerData) {
  auto op = MakeOperation<ProcessOfflinePvpBattlesResponse>("ProcessOfflinePvpBattles", Type::PROCESS_OFFLINE_PVP_BATTLES);
  op.onSuccess = [this](ProcessOfflinePvpBattlesResponse& r) {
    PlayerProfile::pvpPlayerData = r.playerPvpData;
    AnnouncePlayerRecord("ProcessOfflinePvpBattles");
    SetSoftCurrency("ProcessOfflinePvpBattles", r.sc);
  };
  return Run(std::move(op), Dict("pillagerData", pillagerData));
}

}  // namespace burrow
