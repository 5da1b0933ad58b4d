/*
 * Implements the parts of the service that make no server call: raising reports, dropping repeated
 * dwellers and reading the data held since sign-in. The reads go straight to the static
 * PlayerProfile and TitleData, so they see whatever other code has stored there last. Items and
 * the dweller configuration are handed out by reference, the other reads by value.
 */
#include "backend/service/BackendServicePlayfab.h"

#include <set>
#include <utility>

#include "core/GameEvents.h"

namespace burrow {

// The member is filled before the event is raised, so lastReport() already gives the new report
// while listeners run.
void BackendServicePlayfab::GenerateGameException(Type type, Origin origin, std::string extraMessage) {
  _gameException.type = type;
  _gameException.origin = origin;
  _gameException.extraMessage = std::move(extraMessage);
  // Raised even without listeners: the game scene's error manager always listens, and a
  // raise without one does nothing.
  GameEvents::OnThrowException.Invoke(_gameException);
}

std::vector<DwellerData> BackendServicePlayfab::CheckRepeatedDwellers(const std::vector<DwellerData>& dwellersData) {
  std::vector<DwellerData> kept;
  std::set<std::string> seen;
  for (const DwellerData& dweller : dwellersData) {
    // insert tells whether the uid was new: from the uids a, empty, b, a the result keeps the
    // first a and b.
    if (dweller.uid.empty() || !seen.insert(dweller.uid).second) continue;
    kept.push_back(dweller);
  }
  return kept;
}

// ---- reads of the snapshot and the title data, held since sign-in

IBackendService::PlayerItems& BackendServicePlayfab::GetPlayerItems() { return PlayerProfile::playerItems; }

// Writing through the result changes the title data for all its readers.
std::vector<TitleData::Dweller>& BackendServicePlayfab::GetDwellersConfiguration() {
  return TitleData::dwellers.dwellers;
}

// A copy: later changes of the profile don't show in it, and replacing its fields leaves the
// profile's record as it was.
PlayerProfile::ExplorerTeamData BackendServicePlayfab::GetExplorerTeamData() { return PlayerProfile::explorerTeamData; }

PlayerProfile::PlayerProgressData BackendServicePlayfab::GetPlayerProgressData() {
  return PlayerProfile::playerProgressData;
}

PlayerProfile::FTUEStepsData BackendServicePlayfab::GetFTUEStepsData() { return PlayerProfile::ftueStepsData; }

PlayerProfile::ZizerizProgressData BackendServicePlayfab::GetZizerizProgressData() {
  return PlayerProfile::zizerizProgressData;
}

TitleData::GameData BackendServicePlayfab::GetGameData() { return TitleData::gameData; }

int BackendServicePlayfab::GetPlayerSC() { return PlayerProfile::sc; }

int BackendServicePlayfab::GetPlayerHC() { return PlayerProfile::hc; }

PlayerProfile::PlayerInvasionProgressData BackendServicePlayfab::GetPlayerInvasionProgressData() {
  return PlayerProfile::playerInvasionProgressData;
}

PlayerProfile::PlayerEventSystemProgressData BackendServicePlayfab::GetPlayerEventSystemProgressData() {
  return PlayerProfile::playerEventSystemProgressData;
}

PlayerProfile::PlayerAirDropData BackendServicePlayfab::GetPlayerAirDropData() {
  return PlayerProfile::playerAirDropData;
}

TitleData::MissionsSystemConfiguration BackendServicePlayfab::GetMissionsSystemConfiguration() {
  return TitleData::missionsSystemConfiguration;
}

}  // namespace burrow
