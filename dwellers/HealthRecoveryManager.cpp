/*
 * Heals wounded dwellers in two ways: Update adds hit points in one-second ticks while the game
 * runs, and timestamped plans account for time away. Register fills the dweller list and the timer
 * map together, with one timer per uid. Initialized sets the healing rate that both ways use and
 * rebuilds the two stores. ResumeRecovery stamps a plan after a battle or an equipment change, and
 * ResumeHPFromCurrentState turns a plan back into health; Update itself does not read the plans.
 */
#include "dwellers/HealthRecoveryManager.h"

#include <algorithm>
#include <cmath>

#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {
constexpr float kTickSeconds = 1.0f;

// A record the caller keeps alive, shared without owning it.
std::shared_ptr<UnitInfoData> Borrowed(UnitInfoData& data) {
  const DwellersManager* roster = DwellersManager::Instance();
  std::shared_ptr<UnitInfoData> listed = roster ? roster->GetDwellerDataByUID(data.UID) : nullptr;
  // The roster's pointer is used only if it refers to this very record, not merely to one with the
  // same uid. The list then shares ownership of it.
  if (listed.get() == &data) return listed;
  // The aliasing constructor with an empty owner yields a non-null pointer that deletes nothing,
  // so the record must outlive its place in the list.
  return std::shared_ptr<UnitInfoData>(std::shared_ptr<UnitInfoData>(), &data);
}
}  // namespace

void HealthRecoveryManager::Awake() {
  GameEvents::OnPlayerCharactersWereInitialized.Add(this, &HealthRecoveryManager::Initialized);
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Add(this, &HealthRecoveryManager::NewUnitsFromBattleReward);
  GameEvents::BackFromBattle.Add(this, &HealthRecoveryManager::BackFromBattle);
  GameEvents::OnResumeFromBackground.Add(this, &HealthRecoveryManager::BackFromBackground);
  InventoryEvents::OnItemWasEquippedToCharacter.Add(this, &HealthRecoveryManager::EquipItem);
  InventoryEvents::OnItemWasUnequippedToCharacter.Add(this, &HealthRecoveryManager::UnequipItem);
}

// Mirrors Awake: a subscription added there needs its removal here, or the event would keep a
// handler of a destroyed component.
void HealthRecoveryManager::OnDestroy() {
  GameEvents::OnPlayerCharactersWereInitialized.Remove(this, &HealthRecoveryManager::Initialized);
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Remove(this, &HealthRecoveryManager::NewUnitsFromBattleReward);
  GameEvents::BackFromBattle.Remove(this, &HealthRecoveryManager::BackFromBattle);
  GameEvents::OnResumeFromBackground.Remove(this, &HealthRecoveryManager::BackFromBackground);
  InventoryEvents::OnItemWasEquippedToCharacter.Remove(this, &HealthRecoveryManager::EquipItem);
  InventoryEvents::OnItemWasUnequippedToCharacter.Remove(this, &HealthRecoveryManager::UnequipItem);
}

float HealthRecoveryManager::SecondsToNextTick(const std::string& uid) const {
  auto it = _dwellersHealthRecoveryData.find(uid);
  return it == _dwellersHealthRecoveryData.end() ? -1.0f : it->second;
}

bool HealthRecoveryManager::Register(std::shared_ptr<UnitInfoData> dweller) {
  // A uid delivered twice would otherwise tick twice per second.
  if (_dwellersHealthRecoveryData.count(dweller->UID) > 0) return false;
  // A new dweller waits a full second for its first heal.
  _dwellersHealthRecoveryData[dweller->UID] = kTickSeconds;
  _dwellers.push_back(std::move(dweller));
  return true;
}

void HealthRecoveryManager::Initialized(std::vector<CharacterBase*>& characters) {
  const int64_t now = MyProfile::ServerNow();
  const PlayerData* player = _playerData ? _playerData : PlayerData::Instance();
  // Rounded down to whole hit points, so 2.9 per second heals 2. It has to be set before the loop
  // below, because resuming a plan multiplies by it.
  _healthRecoveryPerSecond = player ? static_cast<int>(std::floor(player->GetHealthRecoveryPerSecond())) : 0;
  _dwellers.clear();
  // Must be cleared along with the list: a uid left here would make Register refuse that dweller.
  _dwellersHealthRecoveryData.clear();
  for (CharacterBase* character : characters) {
    // A character without a record is skipped: the ones after it still heal.
    if (!character || !character->UnitInfo()) continue;
    std::shared_ptr<UnitInfoData> record = character->UnitInfo();
    // A repeated uid is neither listed nor resumed a second time.
    if (Register(record)) ResumeHPFromCurrentState(*record, now);
  }
}

void HealthRecoveryManager::NewUnitsFromBattleReward(std::vector<UnitInfoData*>& newDwellers) {
  for (UnitInfoData* dweller : newDwellers) {
    if (!dweller) break;
    Register(Borrowed(*dweller));
  }
}

void HealthRecoveryManager::BackFromBattle(PointLocationData&, bool) {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad) return;
  const int64_t now = MyProfile::ServerNow();
  for (const auto& unit : squad->AllUnits()) {
    // Health may have changed in the battle, so the plan is stamped again from the present value.
    if (unit) ResumeRecovery(*unit, now);
  }
}

void HealthRecoveryManager::BackFromBackground(int64_t serverTimeMs) {
  for (const auto& dweller : _dwellers) ResumeHPFromCurrentState(*dweller, serverTimeMs);
}

void HealthRecoveryManager::StampOutfitChange(const std::string& dwellerUID, const ItemData& item) {
  // Other item types leave the plan as it is.
  if (item.Type != ItemData::ItemType::EQUIPMENT) return;
  const DwellersManager* roster = DwellersManager::Instance();
  std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  if (dweller) ResumeRecovery(*dweller, MyProfile::ServerNow());
}

void HealthRecoveryManager::EquipItem(const std::string& dwellerUID, const std::string&, const ItemData& item) {
  StampOutfitChange(dwellerUID, item);
}

void HealthRecoveryManager::UnequipItem(const std::string& dwellerUID, const std::string&, const ItemData& item) {
  StampOutfitChange(dwellerUID, item);
}

void HealthRecoveryManager::ResumeRecovery(UnitInfoData& data, int64_t now) const {
  if (data.Health >= data.MaxHealth) {
    data.ResetHPRecoveryInformation();
    return;
  }
  // Rounded up so that the plan covers the last partial tick: from 35 to 100 at 10 per second is
  // 6.5, so 7 seconds, and the expiry is now + 7000 ms. A rate of 0 gives 0 seconds and avoids the
  // division.
  const int seconds =
      _healthRecoveryPerSecond == 0
          ? 0
          : static_cast<int>(std::ceil(static_cast<double>(data.MaxHealth - data.Health) / _healthRecoveryPerSecond));
  data.TotalAmountRecoveringSeconds = seconds;
  data.InitialRecoveryHP = data.Health;
  data.FinalRecoveryHP = data.MaxHealth;
  data.TimestampExpirationRecoveryHP = now + static_cast<int64_t>(seconds) * 1000;
  data.IsRecovering = true;
}

void HealthRecoveryManager::ResumeHPFromCurrentState(UnitInfoData& data, int64_t now) const {
  if (data.Health >= data.MaxHealth) return;
  // An expiry of 0 means no plan was stamped, so there is no elapsed time to work from and health
  // is filled at once.
  if (data.TimestampExpirationRecoveryHP == 0) {
    data.Health = data.MaxHealth;
    data.ResetHPRecoveryInformation();
    return;
  }
  // Rounding the remainder up counts only whole elapsed seconds. In a 7-second plan from 35 at 10
  // per second, 2.5 s after stamping leaves 4.5, rounded to 5, so 2 seconds count and health
  // becomes 55.
  const int64_t remaining =
      static_cast<int64_t>(std::ceil(static_cast<double>(data.TimestampExpirationRecoveryHP - now) / 1000.0));
  if (remaining > 0) {
    // Computed from the plan's starting value and not from the current health, so repeated calls
    // or ticks already applied are not added twice. The 64-bit product avoids int overflow.
    const int64_t health = data.InitialRecoveryHP + static_cast<int64_t>(_healthRecoveryPerSecond) *
                                                        (data.TotalAmountRecoveringSeconds - remaining);
    // If the rate or the maximum has changed since stamping, the maximum can be reached before the
    // expiry; that case falls through to the full heal below.
    if (health < data.MaxHealth) {
      data.Health = static_cast<int>(health);
      return;
    }
  }
  data.Health = data.MaxHealth;
  data.ResetHPRecoveryInformation();
}

void HealthRecoveryManager::Update() {
  const float dt = engine().deltaTime();
  // Indexed, with the size read again each round, because a completion handler may change the list
  // and would invalidate iterators.
  for (size_t i = 0; i < _dwellers.size(); ++i) {
    UnitInfoData* dweller = _dwellers[i].get();
    // The timer is not touched here, so a dweller that leaves battle still wounded continues its
    // interrupted second.
    if (dweller->InBattle || dweller->IsSquadTeamMemberDead || dweller->Health >= dweller->MaxHealth) {
      dweller->IsRecovering = false;
      continue;
    }
    dweller->IsRecovering = true;
    float& timer = _dwellersHealthRecoveryData[dweller->UID];
    const float left = timer - dt;
    if (left > 0) {
      timer = left;
      continue;
    }
    // The clamp makes the last tick land on the maximum: 95 plus 10 gives 100. A frame of 2.5 s
    // still heals a single tick.
    dweller->Health = std::clamp(dweller->Health + _healthRecoveryPerSecond, 0, dweller->MaxHealth);
    // The frame's overshoot is dropped.
    timer = kTickSeconds;
    if (dweller->Health >= dweller->MaxHealth) {
      dweller->IsRecovering = false;
      // Held while the handlers run, which may take it off the list.
      const std::shared_ptr<UnitInfoData> held = _dwellers[i];
      // Raised after the last use of `timer`, a reference into the map that a handler could
      // invalidate by clearing it.
      GameEvents::OnDwellerHealthRecoveringCompleted.Invoke(*held);
    }
  }
}

}  // namespace burrow
