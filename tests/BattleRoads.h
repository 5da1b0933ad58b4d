#pragma once

// What the roads that fight a battle in the battle scene share.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "dwellers/CombatUnit.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {

// The dwellers' records outlive a client, as they outlive a scene; a recovery plan left by a
// battle's wounds must not heal the next road's dwellers on its clock.
inline void ForgetRecoveryPlans() {
  for (const auto& record : DwellersManager::DwellerStateRecords({})) record->ResetHPRecoveryInformation();
}

// The battle's enemies all fall at once: the battle decides a win (when the squad stands).
inline bool DefeatTheEnemies() {
  BattleManager* battle = BattleManager::Instance();
  if (!battle) return false;
  for (Health* h : battle->EnemiesHealth()) h->TakeDamage(1e9f, CConstants::DamageTypes::NORMAL);
  return true;
}

// The point of `locationUid`, its location selected on the map (left to from the shelter, as
// a player would); null when the map has no such point.
inline PointLocationData* PointOnTheMap(const char* locationUid, const char* pointUid) {
  if (PlayerData::Instance()->CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) GameEvents::OnChangeGameView.Invoke();
  GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
  for (const auto& location : map.GlobalLocations()) {
    if (location->UID == locationUid) map.GlobalLocationSelected = location;
  }
  return map.GetLocalPointDataBasedOnUID(pointUid);
}

// Asks for the point's battle, as the pre-battle pop-up's Go does once its checks pass.
inline void GoToBattle(PointLocationData& point) {
  GameEvents::OnShowLoadingBattle.Invoke();
  GameEvents::GoToBattle.Invoke(point);
}

// One whole battle as the player sees it: the squad's starting sum, the outcome and every
// hit, its frame counted from the fight's start.
struct FoughtBattle {
  int squadHealth = -1;
  bool ended = false;
  bool won = false;
  std::vector<HitRecord> hits;
  int64_t fightFrames = 0;
};

// Fights `pointUid` of `locationUid` from the start request to its end, one 1/60 s frame at a
// time through `step` (which may draw, or stop the game's time, around the frame).
inline FoughtBattle FightBattle(engine::Engine& engine, const char* locationUid, const char* pointUid,
                                const std::function<void(int64_t fightFrame)>& step) {
  FoughtBattle out;
  PointLocationData* point = PointOnTheMap(locationUid, pointUid);
  if (!point) return out;
  int key = 0;
  int64_t startFrame = -1;
  BattleManager::OnExplorerTeamInitialHealth.Add(&key, [&](int sum) { out.squadHealth = sum; });
  GameEvents::OnBattleStart.Add(&key, [&](int) { startFrame = engine.frameCount(); });
  GameEvents::BattleEnd.Add(&key, [&](bool won) {
    out.ended = true;
    out.won = won;
  });
  HitLog::Start();
  GoToBattle(*point);
  for (int frame = 0; frame < 60 * 300 && !out.ended; ++frame) {
    step(startFrame < 0 ? -1 : engine.frameCount() - startFrame);
  }
  out.fightFrames = startFrame < 0 ? 0 : engine.frameCount() - startFrame;
  out.hits = HitLog::Entries();
  for (HitRecord& hit : out.hits) hit.frame -= startFrame;
  HitLog::Stop();
  BattleManager::OnExplorerTeamInitialHealth.RemoveAll(&key);
  GameEvents::OnBattleStart.RemoveAll(&key);
  GameEvents::BattleEnd.RemoveAll(&key);
  return out;
}

}  // namespace burrow::tests
