#include "pvp/PvpAttackerDisplay.h"

#include <limits>

#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"

namespace burrow {

int PvpAttackerDisplay::PlayersChange(int attackerDelta) {
  // The lowest int has no negation; the server's numbers are not ours to trust.
  return attackerDelta == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -attackerDelta;
}

void PvpAttackerDisplay::Setup(const pvp::PvpPillagerData& attacker) {
  if (PvpPlayerDataDisplay* card = pvpPlayerDataDisplay.get()) {
    pvp::PvpPlayerData record;
    record.playerId = attacker.id;
    record.playerName = attacker.name;
    record.pvpPoints = attacker.pvpPoints;
    record.playerLevel = attacker.level;
    record.squad = attacker.squad;
    // No coins on the card: what it took is not a raid's prize.
    card->Setup(record, false);
  }
  const bool held = !attacker.didWin;
  if (engine::GameObject* o = victory.get()) o->SetActive(held);
  if (engine::GameObject* o = defeat.get()) o->SetActive(!held);
  if (PvpPoints* points = pvpPoints.get()) {
    // The player's change is the attacker's, turned round; only the outcome's half shows.
    points->ToggleWinLoseDisplay(held);
    const int change = PlayersChange(attacker.attackerDeltaPvpPoints);
    points->SetTexts(change, change);
  }
}

}  // namespace burrow
