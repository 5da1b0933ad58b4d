/*
 * Reads the stored battle record into a JSON value of fixed shape and applies the entry and raid
 * rules to it in place. Nothing here writes to storage, so a caller loads the record, changes it
 * through these functions and puts it back itself. Opening and closing frame one entry, and
 * closing clears what was noted during it. The raid claim and the paid targets belong to a target
 * set instead, so they outlast the close and are dropped when the set changes.
 */
#include "server/BattleEntry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "server/ServerState.h"

namespace platform::server {
namespace {

// Entries that are not numbers are dropped, so one bad entry does not cost the rest of the list.
json::Value Indices(const json::Value& list) {
  json::Value out = json::Value::array();
  for (const json::Value& v : list) {
    if (v.is_number()) out.push_back(Int64(v));
  }
  return out;
}

json::Value Ids(const json::Value& list) {
  json::Value out = json::Value::array();
  for (const json::Value& v : list) {
    if (v.is_string()) out.push_back(v);
  }
  return out;
}

bool Holds(const json::Value& list, int64_t index) {
  return std::any_of(list.begin(), list.end(), [&](const json::Value& v) { return Int64(v) == index; });
}

// The stored record with every field of its type.
json::Value NormalizedBattle(const json::Value& stored) {
  return {{"open", Bool(stored, "open")},
          {"startedPoint", Text(stored, "startedPoint")},
          {"foodPaid", std::max(0.0, Number(stored, "foodPaid"))},
          {"startedMs", Int64(stored, "startedMs")},
          {"raidSet", Int64(stored, "raidSet")},
          {"raidDefeated", Indices(List(stored, "raidDefeated"))},
          {"raidClaim", std::max<int64_t>(0, Int64(stored, "raidClaim"))},
          {"raidPaid", Indices(List(stored, "raidPaid"))},
          {"powerupsUsed", Ids(List(stored, "powerupsUsed"))}};
}

}  // namespace

json::Value LoadBattle(CloudContext& ctx) {
  // Read, not taken: storing the changed record then finds the stored one parsed and writes
  // only what changed.
  const std::shared_ptr<const json::Value> stored = ctx.View(kStateBattle);
  if (stored && !stored->is_object()) {
    engine::Log::Warning("Local backend: the stored '" + std::string(kStateBattle) +
                         "' is not an object; it is read as empty");
  }
  static const json::Value kNone = json::Value::object();
  return NormalizedBattle(stored && stored->is_object() ? *stored : kNone);
}

void OpenBattleEntry(json::Value& battle, std::string_view point, double paid, int64_t now) {
  const bool wasOpen = Bool(battle, "open");
  // With 3 food paid on an open entry, paying 2 more gives 5; on a closed one the old sum is
  // ignored and the result is 2. A negative payment counts as 0.
  battle["foodPaid"] = (wasOpen ? Number(battle, "foodPaid") : 0.0) + std::max(0.0, paid);
  if (!wasOpen) {
    battle["raidDefeated"] = json::Value::array();
    battle["powerupsUsed"] = json::Value::array();
  }
  battle["open"] = true;
  battle["startedPoint"] = std::string(point);
  battle["startedMs"] = now;
  battle["raidClaim"] = 0;
}

bool EntryOpenFor(const json::Value& battle, std::string_view point) {
  const std::string started = Text(battle, "startedPoint");
  return Bool(battle, "open") && (started.empty() || started == point);
}

// The raid set, claim and paid list stay, because NoteRaidDefeat still needs them on a closed
// record.
void CloseBattleEntry(json::Value& battle) {
  battle["open"] = false;
  battle["foodPaid"] = 0;
  battle["startedPoint"] = "";
  battle["raidDefeated"] = json::Value::array();
  battle["powerupsUsed"] = json::Value::array();
}

void AlignRaidSet(json::Value& battle, int64_t set) {
  if (Int64(battle, "raidSet") == set) return;
  battle["raidSet"] = set;
  battle["raidDefeated"] = json::Value::array();
  battle["raidClaim"] = 0;
  battle["raidPaid"] = json::Value::array();
}

bool RaidPaid(const json::Value& battle, int64_t index) { return Holds(List(battle, "raidPaid"), index); }

int64_t NoteRaidDefeat(json::Value& battle, int64_t set, int64_t index, int64_t sc) {
  // Aligning comes first: otherwise an index paid in an earlier set would count as paid in this
  // one.
  AlignRaidSet(battle, set);
  if (RaidPaid(battle, index)) return 0;
  if (Bool(battle, "open")) {
    if (!Holds(battle["raidDefeated"], index)) battle["raidDefeated"].push_back(index);
    return 0;
  }
  const int64_t claim = Int64(battle, "raidClaim");
  if (claim <= 0) return 0;
  // The claim is used up whole: a claim of 500 against an opponent of 300 pays 300, and the next
  // defeat finds 0.
  battle["raidClaim"] = 0;
  battle["raidPaid"].push_back(index);
  return std::min(claim, std::max<int64_t>(0, sc));
}

void NotePowerupUsed(json::Value& battle, std::string_view powerupId) {
  if (!Bool(battle, "open") || powerupId.empty()) return;
  // Repeats are kept, so an id used twice is listed twice.
  Ensure(battle, "powerupsUsed", json::Value::array()).push_back(std::string(powerupId));
}

}  // namespace platform::server
