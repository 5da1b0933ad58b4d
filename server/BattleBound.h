#pragma once

// The least time in which a squad could win a battle, from our own data. A win claimed
// sooner than this after the battle's entry cannot have been fought. The bound errs on the
// squad's side everywhere: every hit critical, defence and evasion never in the way, every
// splash skill firing on every hit, every power-up used in the battle at its strongest, no
// walking, no wait for a first shot. So a real win is never refused, however strong the
// squad; a claim far sooner than any squad of its kind could manage is.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "platform/BackendClient.h"

namespace platform::server {
namespace json = engine::json;

inline constexpr int64_t kNoWinPossible = std::numeric_limits<int64_t>::max();

// A fighter as it goes into battle: its definition, its fighter level and the catalog ids
// of what it wears ("" for nothing).
struct BattleFighter {
  std::string baseData;
  int trainingLevel = 0;
  std::string weaponId;
  std::string clothId;
};

// What the bound reads; the title data as stored, the catalog's items.
struct WinBoundData {
  const json::Value& settings;       // server settings
  const json::Value& enemies;        // title "enemies"
  const json::Value& dwellers;       // title "dwellers"
  const json::Value& powerups;       // title "powerupData"
  const std::vector<CatalogItem>* catalog = nullptr;
};

struct WinBound {
  int64_t beforeFightMs = 0;   // loading, run-in and start delay
  double enemyHealth = 0;      // the line-up's, less what the power-ups used could take off
  double damagePerSecond = 0;  // the squad's highest, power-ups' fighters and boosts included
  int64_t leastMs = 0;         // kNoWinPossible when health is left and nobody deals damage
};

// The server setting battle.secondsBeforeFight in ms (default 4 s: the loading screen's 1 s
// wait, a 2 s run-in and a 1 s start delay).
int64_t MsBeforeFight(const json::Value& settings);

// The hit points of a line-up ([{"enemy_id", "factor"}]), each enemy's floor(hp x factor) in
// single precision as the battle makes it; an unknown enemy is left out, as the battle does.
std::vector<double> LineUpHealth(const json::Value& enemiesTitle, const json::Value& lineUp);

// The squad as stored: the dwellers of `squad` (uids) among `dwellers` (the list of dweller
// records) with the catalog ids of their items.
std::vector<BattleFighter> SquadFighters(const std::vector<std::string>& squad, const json::Value& dwellers,
                                         const json::Value& items);
// The same with the squad's places in `dwellers` already found (none for a uid not there).
std::vector<BattleFighter> SquadFighters(const std::vector<std::string>& squad,
                                         const std::vector<std::optional<size_t>>& places, const json::Value& dwellers,
                                         const json::Value& items);

// `used`: the ids of the power-ups spent in the battle.
WinBound LeastTimeToWin(const WinBoundData& data, const json::Value& lineUp, const std::vector<BattleFighter>& squad,
                        const std::vector<std::string>& used);

}  // namespace platform::server
