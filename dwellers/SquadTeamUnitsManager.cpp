/*
 * Keeps two lists up to date from game events: the dwellers in the barracks and the dead of the
 * battle. Init fills both from the roster; after that, moves change the squad, while a battle's
 * start, its deaths and its loss change the dead list. Entries are shared pointers, normally to
 * the roster's own records, so a health change made elsewhere shows in the survivor count. Awake
 * and OnDestroy must add and remove the same set of handlers.
 */
#include "dwellers/SquadTeamUnitsManager.h"

#include <algorithm>

#include "backend/records/PointLocationData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "player/GameSceneManagers.h"

namespace burrow {
namespace {

bool Lists(const SquadTeamUnitsManager::Units& units, const std::string& uid) {
  return std::any_of(units.begin(), units.end(), [&](const auto& unit) { return unit && unit->UID == uid; });
}

bool IsBarracks(const std::string& moduleUID) {
  // findRoom is a hook that may be unset; without it, or for an unknown room, no move counts as
  // touching the barracks.
  const ZizerizModuleData* room = DwellersManager::findRoom ? DwellersManager::findRoom(moduleUID) : nullptr;
  return room && room->Type() == ZizerizModuleSettingData::ZizerizModuleTypes::BARRACKS;
}

}  // namespace

void SquadTeamUnitsManager::Awake() {
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &SquadTeamUnitsManager::MoveDwellerAtZizeriz);
  GameEvents::OnDwellerDeadOnBattle.Add(this, &SquadTeamUnitsManager::DwellerDeadOnBattle);
  GameEvents::OnBattleStart.Add(this, &SquadTeamUnitsManager::BattleStart);
  GameEvents::BattleEnd.Add(this, &SquadTeamUnitsManager::BattleEnd);
  GameEvents::BackFromBattle.Add(this, &SquadTeamUnitsManager::BackFromBattle);
}

void SquadTeamUnitsManager::OnDestroy() {
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &SquadTeamUnitsManager::MoveDwellerAtZizeriz);
  GameEvents::OnDwellerDeadOnBattle.Remove(this, &SquadTeamUnitsManager::DwellerDeadOnBattle);
  GameEvents::OnBattleStart.Remove(this, &SquadTeamUnitsManager::BattleStart);
  GameEvents::BattleEnd.Remove(this, &SquadTeamUnitsManager::BattleEnd);
  GameEvents::BackFromBattle.Remove(this, &SquadTeamUnitsManager::BackFromBattle);
}

// Both lists are built in locals and moved in whole before the announcements, so listeners find
// them complete. With no roster they end up empty.
void SquadTeamUnitsManager::Init() {
  Units squad;
  Units dead;
  if (const DwellersManager* roster = DwellersManager::Instance()) {
    const std::vector<std::string> owned = roster->AllDwellersUID;
    for (const std::string& uid : owned) {
      std::shared_ptr<UnitInfoData> dweller = roster->GetDwellerDataByUID(uid);
      // Start-up goes by the fixed slot UID, while moves go by the type of the room.
      if (!dweller || dweller->ModuleUID != kBarracksUID) continue;
      squad.push_back(dweller);
      if (dweller->IsSquadTeamMemberDead) {
        dead.push_back(dweller);
        // The record is shared, so this changes the roster's health too, and it keeps the dead
        // member out of GetBattleUnitsSurvivorsAmount.
        dweller->Health = 0;
      }
    }
  }
  allUnits = std::move(squad);
  _deadUnits = std::move(dead);
  GameSceneManagers::Announce("SquadTeamUnitsManager");
  OnInit.Invoke();
}

bool SquadTeamUnitsManager::ExistOnDeadUnits(const std::string& dwellerUID) const { return Lists(_deadUnits, dwellerUID); }

bool SquadTeamUnitsManager::ExistOnSquadTeam(const std::string& dwellerUID) const { return Lists(allUnits, dwellerUID); }

int SquadTeamUnitsManager::GetBattleUnitsSurvivorsAmount() const {
  return static_cast<int>(std::count_if(allUnits.begin(), allUnits.end(), [](const auto& u) { return u && u->Health > 0; }));
}

void SquadTeamUnitsManager::AddUnitToSquadTeam(const std::string& dwellerUID) {
  // A second entry for the same dweller would count it twice among the survivors.
  if (ExistOnSquadTeam(dwellerUID)) return;
  const DwellersManager* roster = DwellersManager::Instance();
  std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  // A move reaches us only for a dweller with a character, hence a record; stay safe anyway.
  if (dweller) allUnits.push_back(std::move(dweller));
}

void SquadTeamUnitsManager::RemoveUnitFromSquadTeam(const std::string& uid) {
  auto it = std::find_if(allUnits.begin(), allUnits.end(), [&](const auto& u) { return u && u->UID == uid; });
  if (it != allUnits.end()) allUnits.erase(it);
}

void SquadTeamUnitsManager::ReviveAllAfterLosingBattle() { GameEvents::OnReviveUnitsAfterLosingBattle.Invoke(); }

void SquadTeamUnitsManager::MoveDwellerAtZizeriz(const std::string& dwellerUID, const std::string& oldModuleUID,
                                                 const std::string& newModuleUID) {
  // The events go out even when the list did not change: the widgets redraw on them.
  if (IsBarracks(oldModuleUID)) {
    // The list changes before the event goes out, so a listener that reads AllUnits sees the new
    // squad.
    RemoveUnitFromSquadTeam(dwellerUID);
    OnDwellerRemovedFromBarracks.Invoke();
  } else if (IsBarracks(newModuleUID)) {
    AddUnitToSquadTeam(dwellerUID);
    OnNewDwellerMovedToBarracks.Invoke();
  }
}

void SquadTeamUnitsManager::DwellerDeadOnBattle(UnitInfoData& dweller) {
  if (ExistOnDeadUnits(dweller.UID)) return;
  const DwellersManager* roster = DwellersManager::Instance();
  std::shared_ptr<UnitInfoData> listed = roster ? roster->GetDwellerDataByUID(dweller.UID) : nullptr;
  // The event brings a bare reference while the list holds shared pointers. The match is by
  // address, not UID, so that the entry is the very object that died: first the roster's record is
  // tried, then the squad's. The last resort is a pointer without ownership, for which the caller
  // must keep the dweller alive as long as it is listed.
  if (listed.get() != &dweller) {
    auto it = std::find_if(allUnits.begin(), allUnits.end(), [&](const auto& u) { return u.get() == &dweller; });
    // Not the roster's record: share it without owning it.
    listed = it != allUnits.end() ? *it : std::shared_ptr<UnitInfoData>(std::shared_ptr<UnitInfoData>(), &dweller);
  }
  _deadUnits.push_back(std::move(listed));
}

// A won battle leaves its dead listed; they are cleared here when the next one starts.
void SquadTeamUnitsManager::BattleStart(int) { _deadUnits.clear(); }

void SquadTeamUnitsManager::BattleEnd(bool won) {
  if (!won) MarkAllUnitsAsDead();
}

void SquadTeamUnitsManager::MarkAllUnitsAsDead() {
  // Clearing first keeps a member that died earlier from being listed twice: with squad a b c and
  // c dead, the result is a b c, not c a b c. Only the list changes, not the health or flags in
  // the records.
  _deadUnits.clear();
  for (const auto& unit : allUnits) _deadUnits.push_back(unit);
}

}  // namespace burrow
