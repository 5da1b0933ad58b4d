#include "pvp/PVPManager.h"

#include <string>

#include "core/signin/TitleData.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void PVPManager::Awake() { _instance = refAs<PVPManager>(); }
void PVPManager::OnDestroy() {}

void PVPManager::SetPvpUnlocked(bool unlocked) {
  _isPvpUnlocked = unlocked;
  if (!OnPvpUnlockedVariableChanged.empty()) OnPvpUnlockedVariableChanged.Invoke();
}

void PVPManager::Init() {
  elo = EloRatingSystem(TitleData::pvpOpponentsData.eloSmoothFactor, TitleData::pvpOpponentsData.eloScoreFactor);
  SetupPvpEnemies();
  GameSceneManagers::Announce("PVPManager");
}

void PVPManager::OnInitComplete() {}
PVPManager::PvpPlayerData PVPManager::GetUpToDateClientPvpData(int) const { return {}; }
void PVPManager::SendClientPvpDataToServer(int) {}
void PVPManager::DebugResetPlayerPvpPoints(int) {}
void PVPManager::ProcessOfflinePvpBattles(std::vector<PvpPillagerData>, std::function<void()>) {}
void PVPManager::OpenPvpScreen() {}
void PVPManager::OnPvpBattleStart(int) {}
void PVPManager::ProcessPvpBattle(bool) {}
void PVPManager::HandleOnBarracksDwellersHasChanged() {}
void PVPManager::HandleDwellerEquipmentChanged() {}
void PVPManager::HandleSoftCurrencyChanged() {}
void PVPManager::HandleScreenHasChanged(ScreenType) {}
void PVPManager::HandlePlayerLevelChanged(int) {}

}  // namespace burrow
