#include <stdexcept>

#include "backend/records/CurrencyRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/BackendServicePlayfab.h"

namespace burrow {

BackendServicePlayfab::Task<UpdatePvpInfoResponse> BackendServicePlayfab::UpdatePvpInfo(PVPManager::PvpPlayerData) {
  return engine::Task<UpdatePvpInfoResponse>::FromException(std::make_exception_ptr(std::logic_error("UpdatePvpInfo")));
}

BackendServicePlayfab::Task<SetDailyPvpTargetsResponse> BackendServicePlayfab::SetDailyPvpTargets(std::vector<PVPManager::PvpPlayerData>) {
  return engine::Task<SetDailyPvpTargetsResponse>::FromException(std::make_exception_ptr(std::logic_error("SetDailyPvpTargets")));
}

BackendServicePlayfab::Task<ProcessPvpBattleResponse> BackendServicePlayfab::ProcessPvpBattle(std::string, bool, EloRatingSystem::EloInfo) {
  return engine::Task<ProcessPvpBattleResponse>::FromException(std::make_exception_ptr(std::logic_error("ProcessPvpBattle")));
}

BackendServicePlayfab::Task<GetPvpLeaderboardResponse> BackendServicePlayfab::GetPvpLeaderboard(int, int) {
  return engine::Task<GetPvpLeaderboardResponse>::FromException(std::make_exception_ptr(std::logic_error("GetPvpLeaderboard")));
}

BackendServicePlayfab::Task<ProcessOfflinePvpBattlesResponse> BackendServicePlayfab::ProcessOfflinePvpBattles(std::vector<PVPManager::PvpPillagerData>) {
  return engine::Task<ProcessOfflinePvpBattlesResponse>::FromException(std::make_exception_ptr(std::logic_error("ProcessOfflinePvpBattles")));
}

}  // namespace burrow
