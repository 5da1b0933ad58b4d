// Dwellers: what the client may change in its dwellers' records, their moves between rooms,
// revivals and the four training tracks. Equipment is taken only for items the player owns
// that the dweller may wear; health is bounded by what the dweller's definition, fighter
// level and cloth allow; levels, trainings, rooms, durations and prices stay ours.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"
#include "server/ShelterRules.h"

namespace platform {
namespace {
using namespace server;

constexpr std::string_view kWeaponKey = "weaponEquippedUID";
constexpr std::string_view kClothKey = "clothEquippedUID";
// The flags the client owns: battle and travel outcomes we cannot recompute. A record may
// report a death but never undo one.
constexpr const char* kDeadFlag = "isSquadTeamMemberDead";
constexpr const char* kTakenFlags[] = {kDeadFlag, "isExploring", "isOutsideZizeriz", "isRecovering"};

Shape DwellersShape(int64_t nowMs) {
  return {{"success", false},
          {"errorCode", ""},
          {"error", ""},
          {"playerDwellersData", {{"dwellers", json::Value::array()}}},
          {"now", nowMs},
          {"playerMissionsData", EmptyMissions()},
          {"updatePlayerMissions", false}};
}

// Every record must be an object whose fields we take have their record's types; anything
// else refuses the whole call before a thing changes.
void CheckDwellerRecords(const Params& params, const json::Value& records) {
  for (const json::Value& r : records) {
    if (!r.is_object()) params.Refuse(kBadRequest);
    const bool texts =
        Field(r, "uid").is_string() && Field(r, kWeaponKey).is_string() && Field(r, kClothKey).is_string();
    const bool numbers = Field(r, "health").is_number() && Field(r, "maxHealth").is_number();
    const bool flags = std::all_of(std::begin(kTakenFlags), std::end(kTakenFlags),
                                   [&](const char* f) { return Field(r, f).is_boolean(); });
    if (!texts || !numbers || !flags) params.Refuse(kBadRequest);
  }
}

// What deciding on equipment and health needs besides the slices.
struct DwellerRules {
  const std::vector<CatalogItem>* items = nullptr;  // the Items catalog
  const json::Value* dwellersTitle = nullptr;       // "dwellers": definitions and fighter rows
};

bool InRepairSlot(const json::Value& repair, std::string_view instanceId) {
  const json::Value& slots = List(repair, "slotDatas");
  return std::any_of(slots.begin(), slots.end(),
                     [&](const json::Value& s) { return Text(s, "playerItemInstanceId") == instanceId; });
}

// "" takes the slot's item off; an item must be owned, of the slot's class, allowed at the
// dweller's fighter level and not away for repair.
bool MayWear(const DwellerRules& rules, json::Value& items, const json::Value& repair, std::string_view instanceId,
             std::string_view itemClass, int trainingLevel) {
  if (instanceId.empty()) return true;
  const json::Value* item = FindItem(items, instanceId);
  if (!item) return false;
  const auto facts = FactsOf(rules.items, Text(*item, "id"));
  return facts && facts->itemClass == itemClass && facts->trainingLevelRequired <= trainingLevel &&
         !InRepairSlot(repair, instanceId);
}

// Puts the item in the dweller's slot, taking it off whoever wore it before.
void Wear(json::Value& list, json::Value& dweller, std::string_view key, const std::string& instanceId) {
  if (!instanceId.empty()) {
    for (json::Value& other : list) {
      if (!other.is_object()) continue;
      for (std::string_view k : {kWeaponKey, kClothKey}) {
        if ((&other != &dweller || k != key) && Text(other, k) == instanceId) other[std::string(k)] = "";
      }
    }
  }
  dweller[std::string(key)] = instanceId;
}

// The most health the dweller may have: the better of its definition and its fighter row,
// plus its cloth's defense.
int64_t HealthLimit(const DwellerRules& rules, json::Value& items, const json::Value& dweller) {
  const json::Value empty = json::Value::object();
  const json::Value& title = rules.dwellersTitle ? *rules.dwellersTitle : empty;
  int64_t initial = 0;
  for (const json::Value& def : List(title, "dwellers")) {
    if (Text(def, "uid") == Text(dweller, "baseData")) {
      initial = Int64(def, "initialHealth");
      break;
    }
  }
  const json::Value& rows = List(title, "trainingData");
  const int level = Int(dweller, "trainingLevel");
  const int64_t fighter = level >= 1 && static_cast<size_t>(level) <= rows.size()
                              ? Int64(rows[static_cast<size_t>(level) - 1], "newInitialMaxHealth")
                              : 0;
  int64_t defense = 0;
  const std::string clothId = Text(dweller, kClothKey);
  if (const json::Value* cloth = clothId.empty() ? nullptr : FindItem(items, clothId)) {
    if (const auto facts = FactsOf(rules.items, Text(*cloth, "id"));
        facts && facts->itemClass == "cloth" && std::isfinite(facts->defense)) {
      defense = static_cast<int64_t>(std::floor(std::clamp(facts->defense, -1e9, 1e9)));
    }
  }
  return std::max(initial, fighter) + defense;
}

// Takes from each record of an owned dweller the fields the client owns; the items'
// wearers follow the equipment. Records are checked already.
void ApplyDwellerRecords(const DwellerRules& rules, const json::Value& records, json::Value& dwellers,
                         json::Value& items, const json::Value& repair) {
  json::Value& list = Ensure(dwellers, "dwellers", json::Value::array());
  std::set<std::string> moved;  // items put on or taken off
  for (const json::Value& r : records) {
    const std::string uid = Text(r, "uid");
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const json::Value& d) { return d.is_object() && Text(d, "uid") == uid; });
    if (uid.empty() || at == list.end()) continue;
    json::Value& d = *at;
    const int trainingLevel = Int(d, "trainingLevel");
    for (const auto& [key, itemClass] : {std::pair{kWeaponKey, "weapon"}, std::pair{kClothKey, "cloth"}}) {
      const std::string sent = Text(r, key);
      const std::string stored = Text(d, key);
      if (sent == stored || !MayWear(rules, items, repair, sent, itemClass, trainingLevel)) continue;
      Wear(list, d, key, sent);
      moved.insert(stored);
      moved.insert(sent);
    }
    // Never negative, even when the sent value or the limit is.
    const int64_t maxHealth =
        std::clamp<int64_t>(Int64(r, "maxHealth"), 0, std::max<int64_t>(0, HealthLimit(rules, items, d)));
    d["maxHealth"] = maxHealth;
    d["health"] = std::clamp<int64_t>(Int64(r, "health"), 0, maxHealth);
    const bool dead = Bool(d, kDeadFlag);
    for (const char* flag : kTakenFlags) d[flag] = Bool(r, flag);
    // Only a revive or the squad's return home brings a fallen dweller back.
    if (dead) d[kDeadFlag] = true;
  }
  moved.erase("");
  for (const std::string& id : moved) {
    json::Value* item = FindItem(items, id);
    if (!item) continue;
    std::string wearer;
    for (const json::Value& d : list) {
      if (d.is_object() && (Text(d, kWeaponKey) == id || Text(d, kClothKey) == id)) {
        wearer = Text(d, "uid");
        break;
      }
    }
    const std::string marked = Text(*item, "character_equipped");
    if (!wearer.empty()) {
      (*item)["character_equipped"] = wearer;
    } else if (!marked.empty() && marked != "-") {
      (*item)["character_equipped"] = "";
    }
  }
}

// "updateDwellersData": the dwellers' records as the inventory left them.
json::Value UpdateDwellersData(CloudContext& ctx) {
  const Shape shape = DwellersShape(ctx.nowMs());
  const Params params(ctx, shape);
  const json::Value& records = params.Array("dwellers");
  CheckDwellerRecords(params, records);

  json::Value dwellers = LoadSlice(ctx, kStatePlayerDwellersData);
  json::Value items = LoadSlice(ctx, kStateItems);
  const json::Value repair = LoadSlice(ctx, kStateRepairWorkshopData);
  const json::Value dwellersBefore = dwellers;
  const json::Value itemsBefore = items;
  const DwellerRules rules{ctx.catalog("Items"), ctx.titleData("dwellers")};
  ApplyDwellerRecords(rules, records, dwellers, items, repair);
  if (dwellers != dwellersBefore) ctx.Set(kStatePlayerDwellersData, dwellers);
  if (items != itemsBefore) ctx.Set(kStateItems, items);
  json::Value data = {{"playerDwellersData", dwellers}, {"now", ctx.nowMs()}};
  data.update(Progress(ctx).MissionsFields());
  return Success(shape, data);
}

// ---- rooms and training tracks

constexpr int kRoomTypeGym = 2;

// One training track: the room type it runs in, its level and its fields on the dweller,
// its table in the "dwellers" title data, and the reply field of its level.
struct Track {
  const char* name;  // as the functions spell it: "Account", "Food", "Gunpowder"; "" for the fighter
  int roomType;
  const char* levelKey;
  const char* trainingKey;
  const char* startKey;
  const char* durationKey;
  const char* completedKey;
  const char* expirationKey;  // null for the fighter track
  const char* table;
};

constexpr Track kFighter{"",
                         kRoomTypeGym,
                         "trainingLevel",
                         "isTraining",
                         "timestampStartTraining",
                         "trainingDuration",
                         "trainingWasCompleted",
                         nullptr,
                         "trainingData"};
constexpr Track kAccount{"Account",
                         7,
                         "accountLevel",
                         "isAccountTraining",
                         "timestampStartAccountTraining",
                         "accountTrainingDuration",
                         "accountTrainingWasCompleted",
                         "timestampExpirationAccountTraining",
                         "accountTrainingData"};
constexpr Track kFood{"Food",
                      8,
                      "foodLevel",
                      "isFoodTraining",
                      "timestampStartFoodTraining",
                      "foodTrainingDuration",
                      "foodTrainingWasCompleted",
                      "timestampExpirationFoodTraining",
                      "foodTrainingData"};
constexpr Track kGunpowder{"Gunpowder",
                           10,
                           "gunpowderLevel",
                           "isGunpowderTraining",
                           "timestampStartGunpowderTraining",
                           "gunpowderTrainingDuration",
                           "gunpowderTrainingWasCompleted",
                           "timestampExpirationGunpowderTraining",
                           "gunpowderTrainingData"};
constexpr const Track* kResourceTracks[] = {&kAccount, &kFood, &kGunpowder};

json::Value* FindDweller(json::Value& dwellers, std::string_view uid) {
  json::Value& list = Ensure(dwellers, "dwellers", json::Value::array());
  for (json::Value& d : list) {
    if (d.is_object() && Text(d, "uid") == uid) return &d;
  }
  return nullptr;
}

json::Value* FindRoom(json::Value& rooms, std::string_view uid) {
  if (uid.empty()) return nullptr;
  json::Value& list = Ensure(rooms, "modules", json::Value::array());
  for (json::Value& r : list) {
    if (r.is_object() && Text(r, "uid") == uid) return &r;
  }
  return nullptr;
}

int RoomTypeOf(const json::Value& gameData, const json::Value* room) {
  return room ? Int(RoomKind(gameData, Text(*room, "settingsDataUID")), "type") : 0;
}

const json::Value& RowOf(const json::Value& gameData, const json::Value& room) {
  return LevelRow(gameData, Text(room, "settingsDataUID"), Int(room, "currentLevel"));
}

int64_t TrainingEndMs(const Track& t, const json::Value& d) {
  return Int64(d, t.startKey) + Int64(d, t.durationKey) * 1000;
}
bool Running(const Track& t, const json::Value& d) { return Bool(d, t.trainingKey); }
bool Completed(const Track& t, const json::Value& d) { return Bool(d, t.completedKey); }
// Running and over within the tolerance: the client's countdown may end before our clock.
bool Due(const Track& t, const json::Value& d, int64_t nowMs) {
  return Running(t, d) && nowMs + kToleranceMs >= TrainingEndMs(t, d);
}

void ClearTrack(const Track& t, json::Value& d) {
  d[t.trainingKey] = false;
  d[t.completedKey] = false;
  d[t.startKey] = 0;
  d[t.durationKey] = 0;
  if (t.expirationKey) d[t.expirationKey] = 0;
}

void StartTrack(const Track& t, json::Value& d, int64_t duration, int64_t nowMs) {
  d[t.trainingKey] = true;
  d[t.completedKey] = false;
  d[t.startKey] = nowMs;
  d[t.durationKey] = duration;
  if (t.expirationKey) d[t.expirationKey] = nowMs + duration * 1000;
}

void FinishTrack(const Track& t, json::Value& d) {
  d[t.trainingKey] = false;
  d[t.completedKey] = true;
}

// The reply of a production track: "accountLevel" / "foodLevel" / "gunpowderLevel".
Shape TrackShape(const Track& t, int64_t nowMs) {
  return {{"success", false},
          {"error", ""},
          {"playerDwellersData", {{"dwellers", json::Value::array()}}},
          {"now", nowMs},
          {t.levelKey, 0},
          {"playerMissionsData", EmptyMissions()},
          {"updatePlayerMissions", false},
          {"hc", 0}};
}

Shape FighterShape(int64_t nowMs) {
  return {{"success", false},
          {"errorCode", ""},
          {"error", ""},
          {"playerDwellersData", {{"dwellers", json::Value::array()}}},
          {"now", nowMs},
          {"trainingLevel", 0},
          {"playerMissionsData", EmptyMissions()},
          {"updatePlayerMissions", false},
          {"hc", 0}};
}

Shape SimpleShape() { return {{"success", false}, {"errorCode", ""}, {"error", ""}}; }

Shape ReviveShape(int64_t nowMs) {
  return {{"success", false},
          {"errorCode", ""},
          {"error", ""},
          {"playerDwellersData", {{"dwellers", json::Value::array()}}},
          {"now", nowMs},
          {"sc", 0},
          {"hc", 0}};
}

// One call of the family: the shelter settled at the call's time (a construction the client
// counted complete raises caps and capacities), the dwellers, and what changed.
class DwellerCall {
 public:
  DwellerCall(CloudContext& ctx, const Shape& shape)
      : ctx_(ctx), shape_(shape), data_(ShelterDataOf(ctx)), missionProgress_(ctx) {
    if (!data_.gameData || !data_.gameData->is_object()) server::Refuse(shape_, kConfig);
    shelter_ = LoadShelter(ctx);
    dwellersBefore_ = shelter_.dwellers;
    SettleConstructions(data_, shelter_, now());
  }

  int64_t now() const { return ctx_.nowMs(); }
  const json::Value& game() const { return data_.game(); }
  [[noreturn]] void Refuse(std::string_view text) const { server::Refuse(shape_, text); }

  json::Value& dwellers() { return shelter_.dwellers; }
  json::Value& rooms() { return shelter_.rooms; }
  const Shelter& shelter() const { return shelter_; }

  // The dweller to change; `missing` is the refusal when there is none.
  json::Value& Dweller(std::string_view uid, std::string_view missing = kNotFound) {
    json::Value* d = uid.empty() ? nullptr : FindDweller(shelter_.dwellers, uid);
    if (!d) Refuse(missing);
    return *d;
  }
  json::Value* RoomOf(const json::Value& dweller) { return FindRoom(shelter_.rooms, Text(dweller, "moduleUID")); }

  // Capped: at or past the cap of the dweller's room; a room of another type caps.
  bool Capped(const Track& t, const json::Value& d) {
    const json::Value* room = RoomOf(d);
    if (RoomTypeOf(game(), room) != t.roomType) return true;
    return Int(d, t.levelKey) >= Int(RowOf(game(), *room), "max_training_level");
  }

  // The duration of the training toward the next level: the row at the level's index, the
  // last row past the end, 0 for an empty table.
  int64_t NextDuration(const Track& t, const json::Value& d) const {
    const json::Value& rows = Rows(t);
    if (rows.empty()) return 0;
    const size_t index = std::min<size_t>(static_cast<size_t>(std::max(0, Int(d, t.levelKey))), rows.size() - 1);
    return std::max<int64_t>(0, Int64(rows[index], "duration"));
  }

  // A collected or sped-up training: level + 1 (at least 2), within the table; the fighter's
  // power and health follow its new row.
  void LevelUp(const Track& t, json::Value& d) {
    const int rows = static_cast<int>(Rows(t).size());
    const int level = Int(d, t.levelKey);
    const int raised = std::max(level, std::min(std::max(level + 1, 2), rows));
    d[t.levelKey] = raised;
    if (&t != &kFighter || raised < 1 || raised > rows) return;
    const json::Value& row = Rows(t)[static_cast<size_t>(raised) - 1];
    d["power"] = Int64(row, "power");
    const int64_t maxHealth = std::max<int64_t>(0, Int64(row, "newInitialMaxHealth") + ClothDefense(d));
    d["maxHealth"] = maxHealth;
    d["health"] = std::clamp<int64_t>(Int64(d, "health"), 0, maxHealth);
  }

  // A resource level changes what the dweller adds to its room: book the room first.
  void CheckpointRoomOf(const json::Value& d) {
    if (json::Value* room = RoomOf(d)) {
      Checkpoint(data_, *room, shelter_.dwellers, now());
      shelter_.roomsChanged = true;
    }
  }

  // Moves the dweller into `to` as a move report does: both rooms booked, the repair jobs
  // latched when the repair room's count changes, the trainings of the rooms left cleared
  // and a production training started in the room entered.
  void Move(json::Value& d, json::Value& to) {
    const std::string uid = Text(d, "uid");
    json::Value* from = RoomOf(d);
    if (from == &to) return;
    const int64_t capacity = Int64(RowOf(game(), to), "dwellers_capacity");
    if (static_cast<int64_t>(List(to, "dwellersInside").size()) == capacity) Refuse(kCapReached);
    const int fromType = RoomTypeOf(game(), from);
    const int toType = RoomTypeOf(game(), &to);
    if (fromType == kRoomTypeRepairWorkshop || toType == kRoomTypeRepairWorkshop) {
      if (!jobsLoaded_) {
        jobs_ = LoadRepairJobs(ctx_);
        jobsLoaded_ = true;
      }
      if (LatchRepairJobs(game(), shelter_.rooms, shelter_.repair, jobs_, now())) jobsChanged_ = true;
    }
    if (from) Checkpoint(data_, *from, shelter_.dwellers, now());
    Checkpoint(data_, to, shelter_.dwellers, now());
    if (fromType == kRoomTypeGym && toType != kRoomTypeGym) ClearTrack(kFighter, d);
    for (const Track* t : kResourceTracks) {
      if (fromType == t->roomType && toType != t->roomType) ClearTrack(*t, d);
    }
    // Every room that lists the dweller lets it go: the dweller's own record is the truth.
    for (json::Value& room : Ensure(shelter_.rooms, "modules", json::Value::array())) {
      if (!room.is_object() || !room.contains("dwellersInside") || !room["dwellersInside"].is_array()) continue;
      json::Value kept = json::Value::array();
      for (const json::Value& inside : room["dwellersInside"]) {
        if (Text(inside) != uid) kept.push_back(inside);
      }
      room["dwellersInside"] = std::move(kept);
    }
    Ensure(to, "dwellersInside", json::Value::array()).push_back(uid);
    d["moduleUID"] = Text(to, "uid");
    shelter_.roomsChanged = true;
    missionProgress_.MovedDweller(Text(to, "settingsDataUID"));
    for (const Track* t : kResourceTracks) {
      // A completed, uncollected training waits for its collection in the new room too.
      if (toType != t->roomType || Running(*t, d) || Completed(*t, d) || Capped(*t, d)) continue;
      if (const int64_t duration = NextDuration(*t, d); duration > 0) StartTrack(*t, d, duration, now());
    }
  }

  // The room a move goes to: one that holds a kind.
  json::Value& TargetRoom(std::string_view uid) {
    json::Value* room = FindRoom(shelter_.rooms, uid);
    if (!room || Text(*room, "settingsDataUID").empty()) Refuse(kNotFound);
    return *room;
  }

  Wallet& wallet() {
    if (!walletLoaded_) {
      wallet_ = LoadWallet(ctx_);
      walletLoaded_ = true;
    }
    return wallet_;
  }
  // Charges the speed-up of a training that ends at `endMs`, at our clock.
  void ChargeSpeedUp(int64_t endMs) {
    const std::optional<int64_t> price = SpeedUpPrice(game(), PricedSecondsLeft(endMs, now()));
    if (!price) Refuse(kConfig);
    if (wallet().hc < *price) Refuse(kNotEnoughHc);
    wallet().hc -= *price;
    walletChanged_ = true;
  }
  void Charge(int64_t hc) {
    if (wallet().hc < hc) Refuse(kNotEnoughHc);
    wallet().hc -= hc;
    walletChanged_ = true;
  }

  // Built after Store: the state-based missions read the stored slices.
  json::Value MissionsFields() { return missionProgress_.MissionsFields(); }
  json::Value StoryFields() { return missionProgress_.StoryFields(false); }

  // Writes what changed, each slice once.
  void Store() {
    StoreShelter(ctx_, shelter_);
    if (shelter_.dwellers != dwellersBefore_) ctx_.Set(kStatePlayerDwellersData, shelter_.dwellers);
    if (jobsChanged_) ctx_.Set(kStateRepairJobs, jobs_);
    if (walletChanged_) StoreWallet(ctx_, wallet_);
  }

  // The dwellers' reply data, shared by most records of the family.
  json::Value DwellersReply() {
    json::Value data = {{"playerDwellersData", shelter_.dwellers}, {"now", now()}};
    data.update(MissionsFields());
    return data;
  }

 private:
  const json::Value& Rows(const Track& t) const {
    static const json::Value kNone = json::Value::object();
    return List(data_.dwellers ? *data_.dwellers : kNone, t.table);
  }

  int64_t ClothDefense(const json::Value& d) {
    const std::string clothId = Text(d, kClothKey);
    if (clothId.empty()) return 0;
    if (!itemsLoaded_) {
      items_ = LoadSlice(ctx_, kStateItems);
      itemsLoaded_ = true;
    }
    const json::Value* cloth = FindItem(items_, clothId);
    if (!cloth) return 0;
    const auto facts = FactsOf(ctx_.catalog("Items"), Text(*cloth, "id"));
    if (!facts || facts->itemClass != "cloth" || !std::isfinite(facts->defense)) return 0;
    return static_cast<int64_t>(std::floor(std::clamp(facts->defense, -1e9, 1e9)));
  }

  CloudContext& ctx_;
  const Shape& shape_;
  ShelterData data_;
  Shelter shelter_;
  json::Value dwellersBefore_;
  json::Value jobs_;
  json::Value items_;
  Wallet wallet_;
  bool jobsLoaded_ = false;
  bool itemsLoaded_ = false;
  bool walletLoaded_ = false;
  bool jobsChanged_ = false;
  bool walletChanged_ = false;
  Progress missionProgress_;
};

void NoteDifference(std::string_view function, std::string_view what, int64_t ours, int64_t sent) {
  if (ours == sent) return;
  engine::Log::Info("Local backend: " + std::string(function) + " uses " + std::string(what) + " " +
                    std::to_string(ours) + ", the client showed " + std::to_string(sent));
}

// ---- moves

// "updateDwellerModuleData": a dweller moved to another room.
json::Value UpdateDwellerModuleData(CloudContext& ctx) {
  const Shape shape = DwellersShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dweller_uid");
  const std::string moduleUid = params.Text("module_uid");
  params.Text("settings_module_uid");  // only compared: the room's kind is ours
  DwellerCall call(ctx, shape);
  json::Value& room = call.TargetRoom(moduleUid);
  call.Move(call.Dweller(dwellerUid), room);
  call.Store();
  return Success(shape, call.DwellersReply());
}

// "processDwellersMovementAtZizerizBetweenModules": the dwellers of "to_dwellers" that are in
// the "from" room go to the "to" room, in list order.
json::Value ProcessDwellersMovement(CloudContext& ctx) {
  const Shape shape = ZizerizProgressShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string fromUid = params.Text("from_module_uid");
  const std::string toUid = params.Text("to_module_uid");
  const json::Value& toDwellers = params.Array("to_dwellers");
  for (const json::Value& uid : toDwellers) {
    if (!uid.is_string()) params.Refuse(kBadRequest);
  }
  DwellerCall call(ctx, shape);
  if (!FindRoom(call.rooms(), fromUid)) call.Refuse(kNotFound);
  json::Value& to = call.TargetRoom(toUid);
  for (const json::Value& uid : toDwellers) {
    json::Value* d = FindDweller(call.dwellers(), Text(uid));
    if (!d || Text(*d, "moduleUID") != fromUid) continue;
    call.Move(call.Dweller(Text(uid)), to);
  }
  call.Store();
  const Shelter& s = call.shelter();
  static const json::Value kNone = json::Value::object();
  const json::Value* levels = ctx.titleData("playerTitleData");
  json::Value data = {{"zizerizProgressData", s.rooms},
                      {"now", call.now()},
                      {"sc", call.wallet().sc},
                      {"hc", call.wallet().hc},
                      {"marketProgressData", s.market},
                      {"repairWorkshopData", s.repair},
                      {"playerPowerupsData", s.powerups},
                      {"playerLevel", PlayerLevel(call.game(), levels ? *levels : kNone, s.rooms)}};
  data.update(call.MissionsFields());
  data.update(call.StoryFields());
  return Success(shape, data);
}

// ---- the fighter track

// "startTrainingDweller": a training in the gym; a dweller not there yet is moved first (the
// client sends the start before its move report).
json::Value StartTrainingDweller(CloudContext& ctx) {
  const Shape shape = DwellersShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dwellerUID");
  const int64_t sentDuration = params.Int("trainingDuration");
  const int64_t sentLevel = params.Int("currentTrainingLevel");
  const std::string moduleUid = params.Text("currentModuleUID");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid);
  json::Value* gym = FindRoom(call.rooms(), moduleUid);
  if (RoomTypeOf(call.game(), gym) != kRoomTypeGym) call.Refuse(kNotFound);
  call.Move(d, *gym);
  const bool goesOn = Running(kFighter, d) && !Due(kFighter, d, call.now());
  if (!goesOn && !Completed(kFighter, d)) {
    if (call.Capped(kFighter, d)) call.Refuse(kMaxLevel);
    const int64_t duration = call.NextDuration(kFighter, d);
    NoteDifference("startTrainingDweller", "duration", duration, sentDuration);
    NoteDifference("startTrainingDweller", "level", Int(d, kFighter.levelKey), sentLevel);
    StartTrack(kFighter, d, duration, call.now());
  }
  call.Store();
  return Success(shape, call.DwellersReply());
}

// "finishTrainingDweller": the client's countdown ended; early or late reports change nothing.
json::Value FinishTraining(CloudContext& ctx, const Track& t) {
  const Shape shape = SimpleShape();
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dwellerUID");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid);
  if (Due(t, d, call.now())) FinishTrack(t, d);
  call.Store();
  return Success(shape, json::Value::object());
}

json::Value FighterReply(DwellerCall& call, const json::Value& d) {
  json::Value data = call.DwellersReply();
  data["trainingLevel"] = Int(d, kFighter.levelKey);
  data["hc"] = call.wallet().hc;
  return data;
}

// "recollectTrainingDweller": collects a finished fighter training. Only the record's uid is
// read: the rest of it is the client's view.
json::Value RecollectTrainingDweller(CloudContext& ctx) {
  const Shape shape = FighterShape(ctx.nowMs());
  const Params params(ctx, shape);
  const json::Value& record = params.Object("dwellerToUpdate");
  if (!Field(record, "uid").is_string()) params.Refuse(kBadRequest);
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(Text(record, "uid"));
  if (!Completed(kFighter, d) && !Due(kFighter, d, call.now())) call.Refuse(kNotReady);
  call.LevelUp(kFighter, d);
  ClearTrack(kFighter, d);
  call.Store();
  return Success(shape, FighterReply(call, d));
}

// "speedUpTrainingDweller": finishes and collects the running fighter training for HC.
json::Value SpeedUpTrainingDweller(CloudContext& ctx) {
  const Shape shape = FighterShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dwellerUID");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid, "Dweller not found!");
  if (!Running(kFighter, d)) call.Refuse("Training was already completed");
  call.ChargeSpeedUp(TrainingEndMs(kFighter, d));
  call.LevelUp(kFighter, d);
  ClearTrack(kFighter, d);
  call.Store();
  return Success(shape, FighterReply(call, d));
}

// "reviveDweller": a dweller fallen in the squad, back at full health for HC.
json::Value ReviveDweller(CloudContext& ctx) {
  const Shape shape = ReviveShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dweller_uid");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid);
  if (!Bool(d, kDeadFlag)) call.Refuse(kNotReady);
  call.Charge(std::max<int64_t>(0, Int64(call.game(), "costToReviveUnits")));
  d["health"] = std::max<int64_t>(0, Int64(d, "maxHealth"));
  d[kDeadFlag] = false;
  call.Store();
  return Success(shape, {{"playerDwellersData", call.dwellers()},
                         {"now", call.now()},
                         {"sc", call.wallet().sc},
                         {"hc", call.wallet().hc}});
}

// ---- the production tracks

json::Value TrackReply(DwellerCall& call, const Track& t, const json::Value& d) {
  json::Value data = call.DwellersReply();
  data[t.levelKey] = Int(d, t.levelKey);
  data["hc"] = call.wallet().hc;
  return data;
}

// "start<Track>TrainingDweller": the next training in the dweller's room of the track.
json::Value StartResourceTraining(CloudContext& ctx, const Track& t) {
  const Shape shape = DwellersShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dwellerUID");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid);
  if (RoomTypeOf(call.game(), call.RoomOf(d)) != t.roomType) call.Refuse(kLocked);
  if (!Running(t, d) && !Completed(t, d)) {
    if (call.Capped(t, d)) call.Refuse(kMaxLevel);
    const int64_t duration = call.NextDuration(t, d);
    if (duration == 0) call.Refuse(kConfig);
    StartTrack(t, d, duration, call.now());
  }
  call.Store();
  return Success(shape, call.DwellersReply());
}

// "speedUp<Track>TrainingDweller": finishes and collects the running training for HC.
json::Value SpeedUpResourceTraining(CloudContext& ctx, const Track& t) {
  const Shape shape = TrackShape(t, ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dwellerUID");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid, "NOT_FOUND");
  if (Completed(t, d)) call.Refuse("TRAINING_COMPLETED");
  if (!Running(t, d)) call.Refuse("NOT_TRAINING");
  call.ChargeSpeedUp(TrainingEndMs(t, d));
  call.CheckpointRoomOf(d);
  call.LevelUp(t, d);
  ClearTrack(t, d);
  call.Store();
  return Success(shape, TrackReply(call, t, d));
}

// "collect<Track>TrainingDweller": the finished level.
json::Value CollectResourceTraining(CloudContext& ctx, const Track& t) {
  const Shape shape = TrackShape(t, ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dwellerUID");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid);
  if (!Completed(t, d) && !Due(t, d, call.now())) call.Refuse(kNotReady);
  call.CheckpointRoomOf(d);
  call.LevelUp(t, d);
  ClearTrack(t, d);
  call.Store();
  return Success(shape, TrackReply(call, t, d));
}

// "cancel<Track>TrainingDweller": the track cleared; nothing was paid, nothing is refunded.
json::Value CancelResourceTraining(CloudContext& ctx, const Track& t) {
  const Shape shape = TrackShape(t, ctx.nowMs());
  const Params params(ctx, shape);
  const std::string dwellerUid = params.Text("dwellerUID");
  DwellerCall call(ctx, shape);
  json::Value& d = call.Dweller(dwellerUid);
  ClearTrack(t, d);
  call.Store();
  return Success(shape, TrackReply(call, t, d));
}

}  // namespace

void RegisterDwellerFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("updateDwellersData", UpdateDwellersData);
  backend.RegisterCloudFunction("updateDwellerModuleData", UpdateDwellerModuleData);
  backend.RegisterCloudFunction("processDwellersMovementAtZizerizBetweenModules", ProcessDwellersMovement);
  backend.RegisterCloudFunction("startTrainingDweller", StartTrainingDweller);
  backend.RegisterCloudFunction("finishTrainingDweller",
                                [](CloudContext& ctx) { return FinishTraining(ctx, kFighter); });
  backend.RegisterCloudFunction("recollectTrainingDweller", RecollectTrainingDweller);
  backend.RegisterCloudFunction("reviveDweller", ReviveDweller);
  backend.RegisterCloudFunction("speedUpTrainingDweller", SpeedUpTrainingDweller);
  for (const Track* t : kResourceTracks) {
    const std::string name = t->name;
    backend.RegisterCloudFunction("start" + name + "TrainingDweller",
                                  [t](CloudContext& ctx) { return StartResourceTraining(ctx, *t); });
    backend.RegisterCloudFunction("finish" + name + "TrainingDweller",
                                  [t](CloudContext& ctx) { return FinishTraining(ctx, *t); });
    backend.RegisterCloudFunction("speedUp" + name + "TrainingDweller",
                                  [t](CloudContext& ctx) { return SpeedUpResourceTraining(ctx, *t); });
    backend.RegisterCloudFunction("collect" + name + "TrainingDweller",
                                  [t](CloudContext& ctx) { return CollectResourceTraining(ctx, *t); });
    backend.RegisterCloudFunction("cancel" + name + "TrainingDweller",
                                  [t](CloudContext& ctx) { return CancelResourceTraining(ctx, *t); });
  }
}

}  // namespace platform
