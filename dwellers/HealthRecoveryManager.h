#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/UnitInfoData.h"
#include "engine/Object.h"

namespace burrow {

class CharacterBase;
class PlayerData;
struct PointLocationData;

// Heals every owned dweller a fixed number of hit points each second of game time, and puts
// the right health back after a return from the background. Plans live in memory only: the
// server has no regeneration, so a fresh start heals every wounded dweller at once.
class HealthRecoveryManager : public engine::Component {
 public:
  // The player data; the scene's one when unset.
  PlayerData* _playerData = nullptr;

  const std::vector<std::shared_ptr<UnitInfoData>>& Dwellers() const { return _dwellers; }
  int HealthRecoveryPerSecond() const { return _healthRecoveryPerSecond; }
  // Seconds left until that dweller's next tick; -1 when it is not registered.
  float SecondsToNextTick(const std::string& uid) const;

  void Initialized(std::vector<CharacterBase*>& characters);
  void NewUnitsFromBattleReward(std::vector<UnitInfoData*>& newDwellers);
  void BackFromBattle(PointLocationData&, bool);
  void BackFromBackground(int64_t serverTimeMs);
  void EquipItem(const std::string& dwellerUID, const std::string& instanceId, const ItemData& item);
  void UnequipItem(const std::string& dwellerUID, const std::string& instanceId, const ItemData& item);

  // Stamps a plan toward the current maximum health from now (server ms).
  void ResumeRecovery(UnitInfoData& data, int64_t now) const;
  // Applies the time since the plan was stamped.
  void ResumeHPFromCurrentState(UnitInfoData& data, int64_t now) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // False when that uid is already registered.
  bool Register(std::shared_ptr<UnitInfoData> dweller);
  void StampOutfitChange(const std::string& dwellerUID, const ItemData& item);

  std::vector<std::shared_ptr<UnitInfoData>> _dwellers;
  int _healthRecoveryPerSecond = 0;
  std::map<std::string, float> _dwellersHealthRecoveryData;
};

}  // namespace burrow
