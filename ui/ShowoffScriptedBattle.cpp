/*
 * Plays a fight whose result is fixed: the enemies lose health on a schedule until none is left,
 * and the squad then counts as the winner. Update goes through waiting, fighting and finished, and
 * Begin and End each run once and announce their change through events.
 */
#include "ui/ShowoffScriptedBattle.h"

#include <algorithm>
#include <cmath>

#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

Health* HealthOf(const engine::Ref<CharacterBase>& character) {
  return character ? character->GetComponent<Health>() : nullptr;
}

}  // namespace

void ShowoffScriptedBattle::Update() {
  if (_finished) return;
  if (!_started) {
    // The start-up moves the tutorial to its resume step: the fight's steps count after it.
    const PlayerData* player = PlayerData::Instance();
    // Without any PlayerData the fight begins at once.
    if (player && !player->GameWasInitialized()) return;
    Begin();
    return;
  }
  _elapsed += engine().deltaTime();
  Fight();
}

void ShowoffScriptedBattle::Begin() {
  _started = true;
  engine::Log::Info("Showoff battle starts");
  // Rounded up to whole seconds, so 12.4 is announced as 13.
  GameEvents::OnBattleWillStart.Invoke(static_cast<int>(std::ceil(_fightSeconds)));
  GameEvents::OnShowoffBattleStarts.Invoke();
}

void ShowoffScriptedBattle::Fight() {
  // Every enemy's health falls in a straight line to none at the fight's end.
  const float left = _fightSeconds > 0 ? std::max(0.0f, 1 - _elapsed / _fightSeconds) : 0.0f;
  bool anyAlive = false;
  for (const auto& enemy : _enemies) {
    Health* health = HealthOf(enemy);
    if (!health || health->CurrentHealth() <= 0) continue;
    // Lowers health to the line and not by a fixed amount. With a maximum of 100, 4 s into a 10 s
    // fight the line is at 60, so an enemy at 80 takes 20 and one at 50 takes nothing yet.
    const float damage = health->CurrentHealth() - health->MaxHealth() * left;
    if (damage > 0) health->TakeDamage(left > 0 ? damage : health->CurrentHealth(), CConstants::DamageTypes::NORMAL);
    anyAlive = anyAlive || health->CurrentHealth() > 0;
  }
  if (!anyAlive || left <= 0) End();
}

void ShowoffScriptedBattle::End() {
  _finished = true;
  engine::Log::Info("Showoff battle won");
  std::vector<CharacterBase*> squad;
  // Dead members are passed on too; only those whose object is gone are left out.
  for (const auto& member : _squad) {
    if (member) squad.push_back(member.get());
  }
  GameEvents::OnShowoffBattleEnds.Invoke(squad);
}

}  // namespace burrow
