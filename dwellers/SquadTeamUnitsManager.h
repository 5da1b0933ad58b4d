#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

struct PointLocationData;

// The squad: the dwellers standing in the barracks slot, and those of them dead in the
// current battle. Both lists share the roster's records.
class SquadTeamUnitsManager : public Singleton<SquadTeamUnitsManager> {
 public:
  using Units = std::vector<std::shared_ptr<UnitInfoData>>;
  static inline engine::Event<> OnInit;
  static inline engine::Event<> OnNewDwellerMovedToBarracks;
  static inline engine::Event<> OnDwellerRemovedFromBarracks;
  static constexpr const char* kZizerizLocationUID = "zizeriz";
  static constexpr const char* kBarracksUID = "zizeriz_module_0_1";

  // In the order of joining (at start-up: roster order).
  Units allUnits;
  const Units& AllUnits() const { return allUnits; }
  const Units& DeadUnits() const { return _deadUnits; }

  void Init();
  bool IsDead(const std::string& dwellerUID) const { return ExistOnDeadUnits(dwellerUID); }
  bool ExistOnDeadUnits(const std::string& dwellerUID) const;
  bool ExistOnSquadTeam(const std::string& dwellerUID) const;
  int GetBattleUnitsSurvivorsAmount() const;
  void AddUnitToSquadTeam(const std::string& dwellerUID);
  void RemoveUnitFromSquadTeam(const std::string& uid);
  // The squad comes home after a lost battle.
  void ReviveAllAfterLosingBattle();

  void MoveDwellerAtZizeriz(const std::string& dwellerUID, const std::string& oldModuleUID,
                            const std::string& newModuleUID);
  void DwellerDeadOnBattle(UnitInfoData& dweller);
  void BattleStart(int battleTime);
  void BattleEnd(bool won);
  void BackFromBattle(PointLocationData&, bool) {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void MarkAllUnitsAsDead();
  Units _deadUnits;
};

}  // namespace burrow
