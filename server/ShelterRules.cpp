/*
 * Works out what a player's shelter rooms produce, build, repair and unlock, on JSON records and
 * title data. A call loads the records with LoadShelter, lets the rules edit the Shelter in place,
 * then writes it back with StoreShelter or StoreShelterHandingRooms. The changed flags, roomEdits
 * and rises gathered in between decide what is written. A finished construction goes through
 * CompleteConstruction to AfterLevelChange, which carries the new level on to market, repair
 * slots, power-ups and progress. Stock is derived from a stored amount and a timestamp rather than
 * counted up, so book it with Checkpoint before anything alters a room's rate.
 */
#include "server/ShelterRules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform::server {

namespace {

// The static value lives as long as the process, so references to it stay valid after the call.
const json::Value& EmptyObject() {
  static const json::Value kEmpty = json::Value::object();
  return kEmpty;
}

int RoomType(const json::Value& gameData, const json::Value& room) {
  return Int(RoomKind(gameData, Text(room, "settingsDataUID")), "type");
}

// The result points into `dwellers` and is good only while that value stays unchanged. The first
// match wins.
const json::Value* FindDweller(const json::Value& dwellers, std::string_view uid) {
  for (const json::Value& d : List(dwellers, "dwellers")) {
    if (TextView(d, "uid") == uid) return &d;
  }
  return nullptr;
}

// A dweller's own rate for the room's resource: the row of its level in that track.
double DwellerRate(const json::Value* titleDwellers, const json::Value& dweller, int resource) {
  if (!titleDwellers) return 0;
  const char* table = nullptr;
  const char* levelKey = nullptr;
  const char* rateKey = nullptr;
  switch (resource) {
    case static_cast<int>(Resource::Food):
      table = "foodTrainingData", levelKey = "foodLevel", rateKey = "foodGenerationPerHour";
      break;
    case static_cast<int>(Resource::Money):
      table = "accountTrainingData", levelKey = "accountLevel", rateKey = "moneyGenerationPerHour";
      break;
    case static_cast<int>(Resource::Gunpowder):
      table = "gunpowderTrainingData", levelKey = "gunpowderLevel", rateKey = "gunpowderGenerationPerHour";
      break;
    default:
      return 0;
  }
  const json::Value& rows = List(*titleDwellers, table);
  const int level = Int(dweller, levelKey);
  // Levels count from 1 and rows from 0, so level 3 reads rows[2]. A level past the table yields
  // 0, not the last row.
  if (level < 1 || static_cast<size_t>(level) > rows.size()) return 0;
  return Number(rows[static_cast<size_t>(level) - 1], rateKey);
}

bool IsProductionRoom(const json::Value& kind) {
  const int resource = Int(kind, "resource");
  // Both conditions must hold: a production room with some other resource has rate 0, and Stock
  // returns its stored amount without growth or cap.
  return Int(kind, "type") == kRoomTypeProduction &&
         (resource == static_cast<int>(Resource::Food) || resource == static_cast<int>(Resource::Money) ||
          resource == static_cast<int>(Resource::Gunpowder));
}

// The highest level among rooms of a type; 0 when there is none.
int HighestLevelOfType(const json::Value& gameData, const json::Value& rooms, int type) {
  int level = 0;
  for (const json::Value& room : List(rooms, "modules")) {
    if (RoomType(gameData, room) == type) level = std::max(level, Int(room, "currentLevel"));
  }
  return level;
}

// Marks the market slots of kinds whose build requirements the change has just met.
bool MarkMetRequirements(const json::Value& gameData, const json::Value& roomsBefore, const json::Value& roomsAfter,
                         json::Value& market) {
  bool changed = false;
  for (const json::Value& kind : List(gameData, "zizerizModuleSettings")) {
    const std::string marketUid = Text(kind, "market_uid");
    // An empty market uid would match slots whose own uid is empty in the comparison below.
    if (marketUid.empty()) continue;
    const json::Value& requirements = List(kind, "building_requirements");
    // Only the crossing counts. With level 3 required, a rise from 2 to 3 marks the slot and a
    // rise from 3 to 4 does not. A kind without requirements is met beforehand too, so it is
    // skipped.
    if (RequirementsMet(requirements, roomsBefore) || !RequirementsMet(requirements, roomsAfter)) continue;
    const std::string kindUid = Text(kind, "uid");
    json::Value& slots = Ensure(market, "slots", json::Value::array());
    for (json::Value& slot : slots) {
      if (!slot.is_object() || (TextView(slot, "moduleUID") != kindUid && TextView(slot, "uid") != marketUid)) continue;
      // A slot already marked does not count as a change, which spares the caller a needless store
      // of the market.
      if (!Bool(slot, "hasUpdates")) {
        slot["hasUpdates"] = true;
        changed = true;
      }
    }
  }
  return changed;
}

}  // namespace

// Null game data reads as an empty object, so the rules can look things up without a null check.
const json::Value& ShelterData::game() const { return gameData ? *gameData : EmptyObject(); }

// ---- production

int ProductionResource(const json::Value& gameData, const json::Value& room) {
  const json::Value& kind = RoomKind(gameData, Text(room, "settingsDataUID"));
  // 0 stands for a room that yields none of the three resources.
  return IsProductionRoom(kind) ? Int(kind, "resource") : 0;
}

// Adds the rates of the dwellers inside, in list order up to the level's capacity, to the level's
// base rate. With base 100, capacity 2 and dwellers worth 10, 20 and 30, the rate is 130.
double ProductionRate(const ShelterData& data, const json::Value& room, const json::Value& dwellers) {
  const std::string kindUid = Text(room, "settingsDataUID");
  const json::Value& kind = RoomKind(data.game(), kindUid);
  if (!IsProductionRoom(kind)) return 0;
  const json::Value& row = LevelRow(data.game(), kindUid, Int(room, "currentLevel"));
  double rate = Number(row, "production_per_hour");
  const int capacity = std::max(0, Int(row, "dwellers_capacity"));
  int counted = 0;
  for (const json::Value& uid : List(room, "dwellersInside")) {
    if (counted >= capacity) break;
    // Counted before the lookup, so a uid that matches no dweller still uses up a place.
    ++counted;
    if (const json::Value* dweller = FindDweller(dwellers, Text(uid))) {
      rate += DwellerRate(data.dwellers, *dweller, Int(kind, "resource"));
    }
  }
  return rate;
}

// Computes the stock at nowMs without writing it. With 50 stored, a rate of 120 per hour and 30
// minutes elapsed, it gives 50 + 60 = 110, or 100 if the cap is 100.
double Stock(const ShelterData& data, const json::Value& room, const json::Value& dwellers, int64_t nowMs) {
  // A stock stored below zero (a broken record) counts as empty.
  const double amount = std::max(0.0, Number(room, "currentProductionAmount"));
  const std::string kindUid = Text(room, "settingsDataUID");
  // A room under construction keeps its stored amount as it is: no time is credited and the cap is
  // not applied.
  if (Bool(room, "isBuilding") || !IsProductionRoom(RoomKind(data.game(), kindUid))) return amount;
  // A timestamp ahead of nowMs counts as no time elapsed; otherwise the stock would shrink.
  const double elapsedMs = static_cast<double>(std::max<int64_t>(0, nowMs - Int64(room, "timestampLastProduction")));
  const double produced = ProductionRate(data, room, dwellers) * elapsedMs / 3'600'000.0;
  const double cap = Number(LevelRow(data.game(), kindUid, Int(room, "currentLevel")), "max_production_amount");
  return std::max(0.0, std::min(cap, amount + produced));
}

// Call this before changing the room's level or dwellers, because Stock applies the present rate
// to the whole span since the timestamp.
void Checkpoint(const ShelterData& data, json::Value& room, const json::Value& dwellers, int64_t nowMs) {
  // The amount must come first: Stock reads the old timestamp, and moving that first would lose
  // the production since then.
  room["currentProductionAmount"] = Stock(data, room, dwellers, nowMs);
  room["timestampLastProduction"] = nowMs;
}

// `advance` is what was credited earlier beyond the stock, and it is repaid first. With stock 100,
// advance 20, window 10, ample free space and 95 asked, net is 80, 90 is credited and the new
// advance is 10. Asking 60 instead credits 60 and leaves 20 in the room.
Collection Collect(double stock, double advance, double window, double free, int64_t asked) {
  // Our stock and the client's may differ by float rounding alone when nothing is produced.
  constexpr double kRounding = 1e-3;
  const double net = stock - std::max(0.0, advance);
  // The rounding allowance lets a net of 9.9995 pay out 10. It sits inside the min, so it cannot
  // push the credit past `free`.
  const double allowed = std::floor(std::min(net + std::max(0.0, window) + kRounding, free));
  Collection c;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A
  // negative request credits nothing.
  c.credited = std::clamp<int64_t>(asked, 0, static_cast<int64_t>(std::max(0.0, allowed)));
  const double taken = static_cast<double>(c.credited);
  if (taken <= net) {
    c.roomStock = net - taken;
  } else {
    // Also reached when net is negative: stock 10 against advance 30 with window 5 credits 0 and
    // carries an advance of 20.
    c.advance = taken - net;
  }
  return c;
}

// ---- constructions

int64_t ConstructionEndMs(const json::Value& room) {
  const double durationMs = std::max(0.0, Number(room, "buildingDuration")) * 1000.0;
  // The bound keeps the cast within int64_t, since converting a larger double is undefined. A
  // negative duration has already become 0, so such a construction ends at its start.
  return Int64(room, "timestampStartBuilding") + static_cast<int64_t>(std::min(durationMs, 9.0e15));
}

bool ConstructionDue(const json::Value& room, int64_t nowMs) {
  // A construction counts as due up to kToleranceMs before its computed end.
  return Bool(room, "isBuilding") && nowMs + kToleranceMs >= ConstructionEndMs(room);
}

bool RequirementsMet(const json::Value& requirements, const json::Value& rooms) {
  // Anything other than an array means there are no requirements.
  if (!requirements.is_array()) return true;
  for (const json::Value& need : requirements) {
    const std::string kind = Text(need, "zizeriz_module");
    const int level = Int(need, "level_required");
    const json::Value& modules = List(rooms, "modules");
    // One room must have both the kind and the level, but different requirements may be met by
    // different rooms.
    const bool met = std::any_of(modules.begin(), modules.end(), [&](const json::Value& room) {
      return TextView(room, "settingsDataUID") == kind && Int(room, "currentLevel") >= level;
    });
    if (!met) return false;
  }
  return true;
}

int64_t FreeBuilders(const json::Value& rooms, int64_t constructorsUnlocked, int64_t nowMs) {
  const json::Value& modules = List(rooms, "modules");
  const auto busy = std::count_if(modules.begin(), modules.end(), [&](const json::Value& room) {
    // A construction that is due but not yet settled no longer holds a builder. The result can go
    // negative: 2 unlocked with 3 busy gives -1.
    return Bool(room, "isBuilding") && !ConstructionDue(room, nowMs);
  });
  return constructorsUnlocked - static_cast<int64_t>(busy);
}

// Raises the room by one level and closes its construction. It does not check that the
// construction is due; SettleConstructions does that before calling.
void CompleteConstruction(const ShelterData& data, Shelter& shelter, size_t index, int64_t nowMs) {
  json::Value& modules = Ensure(shelter.rooms, "modules", json::Value::array());
  if (index >= modules.size() || !modules[index].is_object()) return;
  // A full copy, taken before any edit, because AfterLevelChange compares old and new rooms
  // position by position.
  const json::Value before = shelter.rooms;
  json::Value& room = modules[index];
  // Nothing was produced while it built: this only books the time. Production restarts at
  // the construction's end, not at the call that notices it (a room finished overnight
  // produced overnight, as the client counts it).
  const int64_t restartMs = Bool(room, "isBuilding") ? std::min(nowMs, ConstructionEndMs(room)) : nowMs;
  // Must run while isBuilding is still true, so that Stock returns the stored amount. With the
  // flag cleared first, the building time would be credited as production.
  Checkpoint(data, room, shelter.Dwellers(), nowMs);
  const std::string kindUid = Text(room, "settingsDataUID");
  const int levels = static_cast<int>(List(RoomKind(data.game(), kindUid), "levels").size());
  const int level = Int(room, "currentLevel");
  // With 5 level rows, level 4 becomes 5 and 5 stays 5. The outer max keeps a level already beyond
  // the table from being lowered.
  room["currentLevel"] = std::max(level, std::min(level + 1, levels));
  room["isBuilding"] = false;
  room["timestampStartBuilding"] = 0;
  room["buildingDuration"] = 0;
  room["timestampLastProduction"] = restartMs;
  shelter.roomsChanged = true;
  AfterLevelChange(data, shelter, before, kindUid);
}

// Expects shelter.rooms to hold the new levels already and roomsBefore to be a separate copy with
// the old ones.
void AfterLevelChange(const ShelterData& data, Shelter& shelter, const json::Value& roomsBefore,
                      std::string_view kindUid) {
  const json::Value& game = data.game();
  const int type = Int(RoomKind(game, kindUid), "type");
  const json::Value& modulesBefore = List(roomsBefore, "modules");
  const json::Value& modulesNow = List(shelter.rooms, "modules");
  for (size_t i = 0; i < modulesNow.size(); ++i) {
    if (TextView(modulesNow[i], "settingsDataUID") != kindUid) continue;
    // Rooms are matched by index, so the order must not change between the two values. A newly
    // appended room, or one of another kind before, rises from 0.
    const json::Value& was = i < modulesBefore.size() ? modulesBefore[i] : EmptyObject();
    const int from = TextView(was, "settingsDataUID") == kindUid ? Int(was, "currentLevel") : 0;
    const int to = Int(modulesNow[i], "currentLevel");
    if (to > from) shelter.rises.push_back({std::string(kindUid), from, to});
  }
  if (type == kRoomTypeRepairWorkshop &&
      Int(shelter.repair, "repairWorkshopTutorialState") < kRepairTutorialRoomBuilt) {
    shelter.repair["repairWorkshopTutorialState"] = static_cast<int>(kRepairTutorialRoomBuilt);
    shelter.repairChanged = true;
  }
  if (MarkMetRequirements(game, roomsBefore, shelter.rooms, shelter.market)) shelter.marketChanged = true;
  if (RecomputeRepairSlots(game, shelter.rooms, shelter.repair)) shelter.repairChanged = true;
  if (type == kRoomTypeSuppliesWorkshop &&
      RecomputePowerupUnlocks(data.powerups ? *data.powerups : EmptyObject(), game, shelter.rooms, shelter.powerups)) {
    shelter.powerupsChanged = true;
  }
}

// Returns the uids of the completed rooms in list order. Every completion takes its own copy of
// the rooms, so a second one is compared with a state that already includes the first.
std::vector<std::string> SettleConstructions(const ShelterData& data, Shelter& shelter, int64_t nowMs) {
  std::vector<std::string> completed;
  const size_t count = List(shelter.rooms, "modules").size();
  for (size_t i = 0; i < count; ++i) {
    const json::Value& room = shelter.rooms["modules"][i];
    if (!ConstructionDue(room, nowMs)) continue;
    completed.push_back(Text(room, "uid"));
    CompleteConstruction(data, shelter, i, nowMs);
  }
  return completed;
}

// ---- repairs

const json::Value* RepairRoom(const json::Value& gameData, const json::Value& rooms) {
  // The first workshop in the list is the one used, and the pointer refers into `rooms`.
  for (const json::Value& room : List(rooms, "modules")) {
    if (RoomType(gameData, room) == kRoomTypeRepairWorkshop) return &room;
  }
  return nullptr;
}

double RepairReduction(const json::Value& gameData, const json::Value& rooms) {
  const json::Value& table = List(Field(gameData, "repairWorkshop"), "reductionPerDweller");
  if (table.empty()) return 0;
  const json::Value* room = RepairRoom(gameData, rooms);
  const size_t dwellers = room ? List(*room, "dwellersInside").size() : 0;
  // The table is indexed by the number of dwellers, with the last entry serving larger crews. For
  // {0, 0.1, 0.25}, five dwellers give 0.25, and having no workshop gives 0. The clamp keeps the
  // cut within the whole duration.
  return std::clamp(Number(table[std::min(dwellers, table.size() - 1)]), 0.0, 1.0);
}

// Rebuilds the record from the known fields alone, dropping other keys and slots without an id.
// LoadShelter compares the result with the stored value to see whether it must be written back.
json::Value NormalizedRepair(const json::Value& repair) {
  json::Value slots = json::Value::array();
  for (const json::Value& slot : List(repair, "slotDatas")) {
    if (!slot.is_object() || Text(slot, "slotId").empty()) continue;
    slots.push_back({{"slotId", Text(slot, "slotId")},
                     {"playerItemInstanceId", Text(slot, "playerItemInstanceId")},
                     {"expirationTimestamp", Int64(slot, "expirationTimestamp")}});
  }
  return {{"repairWorkshopTutorialState", Int(repair, "repairWorkshopTutorialState")},
          {"repairItemInstanceId", Text(repair, "repairItemInstanceId")},
          {"slotDatas", std::move(slots)}};
}

// Lists slots in game data order, then the remaining owned ones. Returns whether the list differs,
// and a different order counts.
bool RecomputeRepairSlots(const json::Value& gameData, const json::Value& rooms, json::Value& repair) {
  const json::Value* room = RepairRoom(gameData, rooms);
  const int level = room ? Int(*room, "currentLevel") : 0;
  const json::Value& owned = List(repair, "slotDatas");
  const auto find = [&](const std::string& id) -> const json::Value* {
    for (const json::Value& slot : owned) {
      if (TextView(slot, "slotId") == id) return &slot;
    }
    return nullptr;
  };
  json::Value slots = json::Value::array();
  std::set<std::string> placed;
  for (const json::Value& def : List(Field(gameData, "repairWorkshop"), "slots")) {
    const std::string id = Text(def, "slotId");
    if (id.empty() || !placed.insert(id).second) continue;
    // A slot already owned is kept whatever the workshop's level or the slot's cost now says.
    if (const json::Value* slot = find(id)) {
      slots.push_back(*slot);
    } else if (Number(def, "unlockCost") <= 0 && level >= 1 && Int(def, "unlockLevel") <= level) {
      slots.push_back({{"slotId", id}, {"playerItemInstanceId", ""}, {"expirationTimestamp", 0}});
    }
  }
  // Slots the game data no longer names keep their place at the end: they may hold an item.
  for (const json::Value& slot : owned) {
    if (placed.insert(Text(slot, "slotId")).second) slots.push_back(slot);
  }
  if (slots == owned) return false;
  // `owned` refers into `repair`, so the list is replaced only after its last read.
  Ensure(repair, "slotDatas", json::Value::array()) = std::move(slots);
  return true;
}

// Cost and time are per missing durability point. At durability 2, 3 points are missing, so a row
// with cost 40 and duration 60 gives 120 and 180. An item not found in the catalog is treated as
// rarity 0.
RepairTerms RepairTermsOf(const json::Value& gameData, const std::vector<CatalogItem>* catalog, const json::Value& item) {
  constexpr int kFullDurability = 5;
  const auto facts = FactsOf(catalog, Text(item, "id"));
  const int rarity = facts ? facts->rarity : 0;
  const int64_t missing = std::clamp<int64_t>(kFullDurability - Int(item, "durability"), 0, kFullDurability);
  for (const json::Value& row : List(Field(gameData, "repairWorkshop"), "repairCosts")) {
    const json::Value& r = Field(row, "rarity");
    // The table may give rarity as text or as a number; both are compared as numbers.
    if ((r.is_string() ? RarityFromText(r.get<std::string>()) : Int(r)) != rarity) continue;
    return {missing * std::max<int64_t>(0, Int64(row, "cost")), missing * std::max<int64_t>(0, Int64(row, "duration"))};
  }
  return {};
}

double RepairSecondsLeft(const json::Value& gameData, const json::Value& rooms, const json::Value& slot,
                         const json::Value& jobs, int64_t nowMs) {
  const json::Value& job = Field(jobs, Text(slot, "slotId"));
  // Once latched, a job stays finished, even if dwellers leave the workshop and the reduction
  // shrinks.
  if (Int64(job, "readyAtMs") > 0) return 0;
  const double left = static_cast<double>(Int64(slot, "expirationTimestamp") - nowMs) / 1000.0;
  // The reduction applies to the job's total time, not to what is left. With 200 s left, a total
  // of 600 s and a reduction of 0.25, the result is 50. It can be negative.
  return left - RepairReduction(gameData, rooms) * std::max(0.0, Number(job, "totalSec"));
}

bool LatchRepairJobs(const json::Value& gameData, const json::Value& rooms, const json::Value& repair,
                     json::Value& jobs, int64_t nowMs) {
  if (!jobs.is_object()) jobs = json::Value::object();
  bool changed = false;
  for (const json::Value& slot : List(repair, "slotDatas")) {
    const std::string item = Text(slot, "playerItemInstanceId");
    if (item.empty()) continue;
    if (RepairSecondsLeft(gameData, rooms, slot, jobs, nowMs) > kToleranceMs / 1000.0) continue;
    json::Value& job = Ensure(jobs, Text(slot, "slotId"), json::Value::object());
    // A latched job reports 0 seconds left and so passes the check above; this keeps its first
    // ready time from being overwritten.
    if (Int64(job, "readyAtMs") > 0) continue;
    if (!job.contains("itemInstanceId")) {
      // No total is known here, so 0 is recorded. LoadRepairJobs fills it in later if the item is
      // still in the slot.
      job = {{"itemInstanceId", item}, {"totalSec", 0}, {"adSpeedups", 0}};
    }
    job["readyAtMs"] = nowMs;
    changed = true;
  }
  return changed;
}

// ---- power-ups

bool RecomputePowerupUnlocks(const json::Value& powerupData, const json::Value& gameData, const json::Value& rooms,
                             json::Value& powerups) {
  const json::Value before = powerups;
  const int level = HighestLevelOfType(gameData, rooms, kRoomTypeSuppliesWorkshop);
  const json::Value& slots = List(powerupData, "equipSlotsPerLevel");
  // Indexed by workshop level, with the last entry serving higher levels: for {0, 1, 2}, level 5
  // gives 2 and no workshop gives 0.
  const int equipSlots =
      slots.empty() ? 0 : Int(slots[std::min(static_cast<size_t>(std::max(level, 0)), slots.size() - 1)]);
  if (!powerups.is_object()) powerups = json::Value::object();
  powerups["unlockedEquipSlots"] = equipSlots;
  json::Value& unlocks = Ensure(powerups, "powerupUnlocks", json::Value::array());
  if (level >= 1) {
    std::set<int> known;
    for (const json::Value& unlock : unlocks) known.insert(Int(unlock, "type"));
    for (const json::Value& row : List(powerupData, "unlockTypesPerLevel")) {
      // Rows of all levels up to the current one add up, so skipped levels lose nothing. Existing
      // unlocks keep their own level, and `known` prevents duplicates across rows.
      if (Int(row, "level") > level) continue;
      for (const json::Value& type : List(row, "unlockedTypes")) {
        if (known.insert(Int(type)).second) unlocks.push_back({{"type", Int(type)}, {"level", 1}});
      }
    }
  }
  // Comparing whole values also catches a missing key that was just filled in.
  return powerups != before;
}

// ---- the call's side

ShelterData ShelterDataOf(const CloudContext& ctx) {
  return {ctx.titleData("gameData"), ctx.titleData("dwellers"), ctx.titleData("powerupData")};
}

Shelter LoadShelter(CloudContext& ctx, bool shareDwellers, bool takeRooms) {
  Shelter shelter;
  if (takeRooms) {
    shelter.rooms = LoadSlice(ctx, kStateZizerizProgressData);
    // This flag alone makes the store functions write the rooms back, even if no change was noted.
    shelter.roomsTaken = true;
  } else {
    shelter.rooms = *ViewSlice(ctx, kStateZizerizProgressData);
  }
  if (shareDwellers) {
    shelter.sharedDwellers = ViewSlice(ctx, kStatePlayerDwellersData);
  } else {
    shelter.dwellers = LoadSlice(ctx, kStatePlayerDwellersData);
  }
  // Copies of the kept values: most calls change none of these, and the next call finds
  // them parsed. A call that takes the rooms changes them only through settling, so without a
  // construction due they are not read at all.
  const auto due = [&] {
    // Settling with a later time than this could complete a room although the market and power-ups
    // were not loaded.
    const int64_t now = ctx.nowMs();
    const json::Value& modules = List(shelter.rooms, "modules");
    return std::any_of(modules.begin(), modules.end(), [&](const json::Value& room) { return ConstructionDue(room, now); });
  };
  if (!takeRooms || due()) {
    shelter.market = *ViewSlice(ctx, kStateMarketProgressData);
    shelter.powerups = *ViewSlice(ctx, kStatePlayerPowerupsData);
  }
  const std::shared_ptr<const json::Value> stored = ViewSlice(ctx, kStateRepairWorkshopData);
  shelter.repair = NormalizedRepair(*stored);
  // A stored record that was not in normal form is written back with the next store, even if no
  // rule changes it.
  shelter.repairChanged = shelter.repair != *stored;
  return shelter;
}

namespace {

// `rooms` may have been moved out of `shelter`, so read it through the parameter and not through
// shelter.rooms. A change to the whole takes precedence over single edits.
void StoreRooms(CloudContext& ctx, const Shelter& shelter, json::Value&& rooms) {
  // Kept parsed: nearly every call of the shelter's families reads the rooms.
  if (shelter.roomsChanged) {
    ctx.Put(kStateZizerizProgressData, std::move(rooms));
  } else if (shelter.roomsTaken || !shelter.roomEdits.empty()) {
    ctx.PutEntries(kStateZizerizProgressData, std::move(rooms), "modules", shelter.roomEdits);
  }
}

void StoreRest(CloudContext& ctx, const Shelter& shelter) {
  if (shelter.marketChanged) ctx.Set(kStateMarketProgressData, shelter.market);
  if (shelter.repairChanged) ctx.Set(kStateRepairWorkshopData, shelter.repair);
  if (shelter.powerupsChanged) ctx.Set(kStatePlayerPowerupsData, shelter.powerups);
  if (!shelter.rises.empty()) {
    Progress progress(ctx);
    for (const Shelter::LevelRise& rise : shelter.rises) {
      // Rises are reported after the changed shelter values have been set.
      progress.RoomLevelRose(rise.kindUid, rise.fromLevel, rise.toLevel);
    }
  }
}

}  // namespace

void StoreShelter(CloudContext& ctx, const Shelter& shelter) {
  if (shelter.roomsChanged || shelter.roomsTaken || !shelter.roomEdits.empty()) {
    // The shelter is const here, so the rooms are copied and the caller can go on using them.
    StoreRooms(ctx, shelter, json::Value(shelter.rooms));
  }
  StoreRest(ctx, shelter);
}

std::shared_ptr<const json::Value> StoreShelterHandingRooms(CloudContext& ctx, Shelter& shelter) {
  // Worked out before the rooms are moved away, as it also decides where the returned value comes
  // from.
  const bool stored = shelter.roomsChanged || shelter.roomsTaken || !shelter.roomEdits.empty();
  if (stored) StoreRooms(ctx, shelter, std::move(shelter.rooms));
  StoreRest(ctx, shelter);
  std::shared_ptr<const json::Value> rooms = stored ? ctx.View(kStateZizerizProgressData) : nullptr;
  if (!rooms) rooms = std::make_shared<const json::Value>(std::move(shelter.rooms));
  // The rooms now belong to the returned value; do not read shelter.rooms after this call.
  shelter.rooms = json::Value();
  return rooms;
}

void RoomEdited(Shelter& shelter, const json::Value* room) {
  const json::Value& modules = List(shelter.rooms, "modules");
  for (size_t i = 0; i < modules.size(); ++i) {
    // Matched by address: `room` must point at an element of shelter.rooms itself. A pointer to a
    // copy records nothing, and the edit could then go unstored.
    if (&modules[i] == room) shelter.roomEdits.push_back(i);
  }
}

// Brings the stored jobs into line with the items now in the slots. It returns the result without
// storing it.
json::Value LoadRepairJobs(CloudContext& ctx) {
  std::optional<json::Value> stored = ctx.Get(kStateRepairJobs);
  json::Value jobs = stored && stored->is_object() ? std::move(*stored) : json::Value::object();
  const std::optional<json::Value> repair = ctx.Get(kStateRepairWorkshopData);
  const json::Value* gameData = ctx.titleData("gameData");
  if (!repair || !gameData) return jobs;
  std::optional<json::Value> items;
  for (const json::Value& slot : List(*repair, "slotDatas")) {
    const std::string item = Text(slot, "playerItemInstanceId");
    if (item.empty()) continue;
    json::Value& job = Ensure(jobs, Text(slot, "slotId"), json::Value::object());
    if (Text(job, "itemInstanceId") == item && Number(job, "totalSec") > 0) continue;
    // The items are loaded at most once, and only if some job lacks its total or holds another
    // item.
    if (!items) items = ctx.Get(kStateItems).value_or(json::Value::array());
    const json::Value* owned = nullptr;
    for (const json::Value& candidate : *items) {
      if (Text(candidate, "instanceId") == item) owned = &candidate;
    }
    if (!owned) continue;
    // Another item in the slot starts a new job; keeping the old readyAtMs would make it look
    // finished at once. For the same item, only the total is filled in, so a latched ready time
    // survives.
    if (Text(job, "itemInstanceId") != item) job = {{"itemInstanceId", item}, {"adSpeedups", 0}, {"readyAtMs", 0}};
    job["totalSec"] = RepairTermsOf(*gameData, ctx.catalog("Items"), *owned).seconds;
  }
  return jobs;
}

json::Value EmptyMarket() { return {{"slots", json::Value::array()}, {"purchaseLog", json::Value::array()}}; }
json::Value EmptyPowerups() {
  return {{"powerupStorage", json::Value::array()},
          {"powerupEquipped", json::Value::array()},
          {"powerupUnlocks", json::Value::array()},
          {"unlockedEquipSlots", 0},
          {"powerupLabLevelup", json::Value::array()}};
}
json::Value EmptyRooms() { return {{"modules", json::Value::array()}}; }

// Gives a reply its full set of fields with neutral values; success stays false until the caller
// sets it.
json::Value ZizerizProgressShape(int64_t nowMs) {
  json::Value shape = {{"success", false}, {"error", ""}, {"zizerizProgressData", EmptyRooms()},
                       {"now", nowMs},     {"sc", 0},     {"hc", 0},
                       {"playerMissionsData", EmptyMissions()}, {"updatePlayerMissions", false}};
  shape.update(StoryFields());
  // update replaces keys that already exist, so these values win over equal keys from StoryFields.
  shape.update({{"marketProgressData", EmptyMarket()},
                {"repairWorkshopData", NormalizedRepair(json::Value::object())},
                {"playerPowerupsData", EmptyPowerups()},
                {"playerLevel", 0}});
  return shape;
}

}  // namespace platform::server
