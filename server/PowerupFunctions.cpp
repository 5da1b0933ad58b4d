// Power-ups: the supplies workshop's production queue, the loadout, the lab's research and
// the power-up tutorial. Definitions, costs, times and prices are ours; the client's ids and
// prices are requests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "server/BattleEntry.h"
#include "server/ClientText.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"
#include "server/ShelterRules.h"

namespace platform {
namespace {
using namespace server;

constexpr int kRoomTypeSuppliesLab = 12;

// ---- reply records

Shape EnqueueShape() {
  return {{"success", false}, {"errorCode", ""}, {"playerPowerupsData", EmptyPowerups()}, {"gunpowder", 0}};
}
Shape LoadoutShape() { return {{"success", false}, {"errorCode", ""}, {"playerPowerupsData", EmptyPowerups()}}; }
Shape SpeedupCraftShape() {
  return {{"success", false}, {"errorCode", ""}, {"playerPowerupsData", EmptyPowerups()}, {"hc", 0}};
}
Shape UpgradeShape() {
  return {{"success", false}, {"errorCode", ""}, {"powerupLabLevelup", json::Value::array()}, {"gunpowder", 0}};
}
Shape UpgradeFinishedShape() { return {{"success", false}, {"errorCode", ""}, {"id", ""}}; }
Shape SpeedupUpgradeShape() { return {{"success", false}, {"errorCode", ""}, {"hc", 0}, {"id", ""}}; }
Shape SpentShape() { return {{"success", false}, {"errorCode", ""}}; }
Shape SimpleShape() { return {{"success", false}, {"errorCode", ""}, {"error", ""}}; }

// ---- definitions and the player's records

const json::Value* DefById(const json::Value& powerupData, std::string_view id) {
  for (const json::Value& row : List(powerupData, "powerups")) {
    if (Text(row, "id") == id) return &row;
  }
  return nullptr;
}
const json::Value* DefOf(const json::Value& powerupData, int type, int level) {
  for (const json::Value& row : List(powerupData, "powerups")) {
    if (Int(row, "type") == type && Int(row, "level") == level) return &row;
  }
  return nullptr;
}

// The player's level of a kind; 0 while it is locked.
int UnlockLevel(const json::Value& powerups, int type) {
  for (const json::Value& unlock : List(powerups, "powerupUnlocks")) {
    if (Int(unlock, "type") == type) return std::max(0, Int(unlock, "level"));
  }
  return 0;
}

int64_t ReadyMs(const json::Value& record) { return Int64(record, "readyTimestamp"); }
bool InProduction(const json::Value& record, int64_t nowMs) { return ReadyMs(record) > nowMs; }
bool SameRecord(const json::Value& record, std::string_view id, int64_t readyMs) {
  return Text(record, "id") == id && ReadyMs(record) == readyMs;
}
json::Value Record(std::string_view id, int64_t readyMs) { return {{"id", std::string(id)}, {"readyTimestamp", readyMs}}; }

// The end of the production queue: the latest ready time still ahead, or now.
int64_t QueueEndMs(const json::Value& storage, int64_t nowMs) {
  int64_t end = nowMs;
  for (const json::Value& record : storage) {
    if (InProduction(record, nowMs)) end = std::max(end, ReadyMs(record));
  }
  return end;
}

// Appends one production of `def` behind the queue; false when the storage is full.
bool AppendProduction(json::Value& powerups, const json::Value& def, int64_t storageLimit, int64_t nowMs) {
  json::Value& storage = Ensure(powerups, "powerupStorage", json::Value::array());
  if (static_cast<int64_t>(storage.size()) >= storageLimit) return false;
  const int64_t buildMs = std::llround(std::max(0.0, Number(def, "buildTime")) * 1000.0);
  storage.push_back(Record(Text(def, "id"), QueueEndMs(storage, nowMs) + buildMs));
  return true;
}

// Every record in production ready now; whether there was any.
bool FinishProduction(json::Value& powerups, int64_t nowMs) {
  bool any = false;
  for (json::Value& record : Ensure(powerups, "powerupStorage", json::Value::array())) {
    if (!InProduction(record, nowMs)) continue;
    record["readyTimestamp"] = nowMs;
    any = true;
  }
  return any;
}

// Server-private: {"id", "readyTimestamp"} of the tutorial's free production while it is in
// the queue, so that its cancel gives back nothing.
constexpr std::string_view kStateFreeProduction = "_freePowerupProduction";

struct Cancelled {
  int64_t cost = 0;     // the definition's gunpowder
  int64_t readyMs = 0;  // of the removed record
  int64_t shareMs = 0;  // what the records behind it moved earlier
};

// Removes a record in production and moves the records behind it earlier by what was left of
// its own production; none when it is not in production.
std::optional<Cancelled> CancelProduction(const json::Value& powerupData, json::Value& powerups, std::string_view id,
                                          int64_t readyMs, int64_t nowMs) {
  json::Value& storage = Ensure(powerups, "powerupStorage", json::Value::array());
  size_t index = storage.size();
  for (size_t i = 0; i < storage.size(); ++i) {
    if (SameRecord(storage[i], id, readyMs) && InProduction(storage[i], nowMs)) {
      index = i;
      break;
    }
  }
  if (index == storage.size()) return std::nullopt;
  // The queue is sequential: this record started when the one before it ended (or now).
  int64_t startMs = nowMs;
  for (const json::Value& record : storage) {
    if (InProduction(record, nowMs) && ReadyMs(record) < readyMs) startMs = std::max(startMs, ReadyMs(record));
  }
  const int64_t share = readyMs - startMs;
  storage.erase(storage.begin() + static_cast<std::ptrdiff_t>(index));
  for (json::Value& record : storage) {
    if (InProduction(record, nowMs) && ReadyMs(record) > readyMs) record["readyTimestamp"] = ReadyMs(record) - share;
  }
  const json::Value* def = DefById(powerupData, id);
  return Cancelled{def ? std::max<int64_t>(0, Int64(*def, "gunpowderCost")) : 0, readyMs, share};
}

// Productions finished early: the free one's record would name a time a later production
// may take.
void ForgetFreeProduction(CloudContext& ctx) {
  const std::optional<json::Value> free = ctx.Get(kStateFreeProduction);
  if (free && !Text(*free, "id").empty()) ctx.Set(kStateFreeProduction, json::Value::object());
}

// The free production's record after another record's cancel: moved earlier with the queue
// behind the removed one.
json::Value AfterCancel(json::Value free, const Cancelled& cancelled, int64_t nowMs) {
  const int64_t ready = ReadyMs(free);
  if (ready > nowMs && ready > cancelled.readyMs) free["readyTimestamp"] = ready - cancelled.shareMs;
  return free;
}

// The loadout the client asks for, over the records we hold: unknown entries are dropped,
// equipped ones must be ready and fit the slots (the rest goes to storage), and records the
// client did not list stay in storage. Storage: the stored entries as sent, the equipped
// entries sent back, then the unlisted records.
void ApplyLoadout(json::Value& powerups, const json::Value& equipped, const json::Value& stored, int64_t nowMs) {
  std::vector<json::Value> pool;
  for (const char* key : {"powerupStorage", "powerupEquipped"}) {
    for (const json::Value& record : List(powerups, key)) pool.push_back(record);
  }
  std::vector<bool> taken(pool.size(), false);
  const auto take = [&](const json::Value& entry) -> const json::Value* {
    for (size_t i = 0; i < pool.size(); ++i) {
      if (!taken[i] && SameRecord(pool[i], Text(entry, "id"), ReadyMs(entry))) {
        taken[i] = true;
        return &pool[i];
      }
    }
    return nullptr;
  };
  const int64_t slots = std::max<int64_t>(0, Int64(powerups, "unlockedEquipSlots"));
  json::Value newEquipped = json::Value::array();
  json::Value sentBack = json::Value::array();
  for (const json::Value& entry : equipped) {
    const json::Value* record = take(entry);
    if (!record) continue;
    const bool ready = nowMs + kToleranceMs >= ReadyMs(*record);
    if (ready && static_cast<int64_t>(newEquipped.size()) < slots) {
      newEquipped.push_back(*record);
    } else {
      sentBack.push_back(*record);
    }
  }
  json::Value newStorage = json::Value::array();
  for (const json::Value& entry : stored) {
    if (const json::Value* record = take(entry)) newStorage.push_back(*record);
  }
  for (json::Value& record : sentBack) newStorage.push_back(std::move(record));
  for (size_t i = 0; i < pool.size(); ++i) {
    if (!taken[i]) newStorage.push_back(pool[i]);
  }
  powerups["powerupStorage"] = std::move(newStorage);
  powerups["powerupEquipped"] = std::move(newEquipped);
}

// ---- one call's ground

// The shelter settled at the call's time (the workshop's and the lab's levels, the unlocks),
// with the balances and tutorial flags the family reads.
class PowerupCall {
 public:
  PowerupCall(CloudContext& ctx, const Shape& shape) : ctx_(ctx), shape_(shape), data_(ShelterDataOf(ctx)) {
    if (!data_.gameData || !data_.gameData->is_object() || !data_.powerups || !data_.powerups->is_object()) {
      server::Refuse(shape, kConfig);
    }
    shelter_ = LoadShelter(ctx);
    SettleConstructions(data_, shelter_, now());
    if (!shelter_.powerups.is_object()) shelter_.powerups = EmptyPowerups();
    const json::Value filled = [&] {
      json::Value v = EmptyPowerups();
      v.update(shelter_.powerups);
      return v;
    }();
    if (filled != shelter_.powerups) {
      shelter_.powerups = filled;
      shelter_.powerupsChanged = true;
    }
    powerupsBefore_ = shelter_.powerups;
    wallet_ = LoadWallet(ctx);
    walletBefore_ = wallet_;
    progress_ = LoadSlice(ctx, kStatePlayerProgressData);
    progressBefore_ = progress_;
    tutorials_ = LoadSlice(ctx, kStateTutorialsStatesData);
    tutorialsBefore_ = tutorials_;
  }

  int64_t now() const { return ctx_.nowMs(); }
  const json::Value& game() const { return *data_.gameData; }
  const json::Value& powerupData() const { return *data_.powerups; }
  json::Value& powerups() { return shelter_.powerups; }
  const json::Value& rooms() const { return shelter_.rooms; }
  Wallet& wallet() { return wallet_; }
  json::Value& tutorials() { return tutorials_; }
  [[noreturn]] void Refuse(std::string_view text) const { server::Refuse(shape_, text); }

  double Gunpowder() const { return std::max(0.0, Number(progress_, "gunpowderAmount")); }
  void PayGunpowder(int64_t amount) { progress_["gunpowderAmount"] = Gunpowder() - static_cast<double>(amount); }
  int64_t GunpowderShown() const { return static_cast<int64_t>(std::floor(Gunpowder())); }

  int HighestRoomLevel(int type) const {
    int level = 0;
    for (const json::Value& room : List(shelter_.rooms, "modules")) {
      if (Int(RoomKind(game(), Text(room, "settingsDataUID")), "type") == type) {
        level = std::max(level, Int(room, "currentLevel"));
      }
    }
    return level;
  }

  void Store() {
    if (shelter_.powerups != powerupsBefore_) shelter_.powerupsChanged = true;
    StoreShelter(ctx_, shelter_);
    if (wallet_.hc != walletBefore_.hc || wallet_.sc != walletBefore_.sc) StoreWallet(ctx_, wallet_);
    if (progress_ != progressBefore_) ctx_.Set(kStatePlayerProgressData, progress_);
    if (tutorials_ != tutorialsBefore_) ctx_.Set(kStateTutorialsStatesData, tutorials_);
  }
  json::Value Reply(const json::Value& data) {
    Store();
    return Success(shape_, data);
  }
  json::Value EnqueueReply() {
    return Reply({{"playerPowerupsData", shelter_.powerups}, {"gunpowder", GunpowderShown()}});
  }
  json::Value SpeedupReply() { return Reply({{"playerPowerupsData", shelter_.powerups}, {"hc", wallet_.hc}}); }

 private:
  CloudContext& ctx_;
  Shape shape_;
  ShelterData data_;
  Shelter shelter_;
  json::Value powerupsBefore_;
  Wallet wallet_;
  Wallet walletBefore_;
  json::Value progress_;
  json::Value progressBefore_;
  json::Value tutorials_;
  json::Value tutorialsBefore_;
};

// A {"id", "readyTimestamp"} record the client sent; anything else is a bad request.
json::Value SentRecord(const Params& p, const json::Value& v) {
  if (!v.is_object()) p.Refuse(kBadRequest);
  const auto id = v.find("id");
  const auto ready = v.find("readyTimestamp");
  if (id == v.end() || !id->is_string() || ready == v.end() || !ready->is_number()) p.Refuse(kBadRequest);
  return Record(id->get<std::string>(), Int64(*ready));
}
json::Value SentRecords(const Params& p, const json::Value& list) {
  json::Value records = json::Value::array();
  for (const json::Value& v : list) records.push_back(SentRecord(p, v));
  return records;
}

// ---- the production queue

// "PowerupEnqueue": one production at the player's level of the kind.
json::Value Enqueue(CloudContext& ctx) {
  const Params p(ctx, EnqueueShape());
  const std::string id = p.Text("powerupId");
  PowerupCall call(ctx, p.shape());
  const json::Value* sent = DefById(call.powerupData(), id);
  if (!sent) call.Refuse(kNotFound);
  const int type = Int(*sent, "type");
  const int level = UnlockLevel(call.powerups(), type);
  if (level < 1) call.Refuse(kLocked);
  const json::Value* def = DefOf(call.powerupData(), type, level);
  if (!def) call.Refuse(kNotFound);
  if (Text(*def, "id") != id) {
    engine::Log::Info("Local backend: PowerupEnqueue produces " + Text(*def, "id") + ", the client asked for " + Shorten(id));
  }
  const int64_t limit = Int64(call.powerupData(), "storageLimit");
  if (static_cast<int64_t>(List(call.powerups(), "powerupStorage").size()) >= limit) call.Refuse(kCapReached);
  const int64_t cost = std::max<int64_t>(0, Int64(*def, "gunpowderCost"));
  if (call.Gunpowder() < static_cast<double>(cost)) call.Refuse(kNotEnoughGunpowder);
  call.PayGunpowder(cost);
  AppendProduction(call.powerups(), *def, limit, call.now());
  return call.EnqueueReply();
}

// "PowerupTutorialEnqueue": the tutorial's one free production of the first unlocked kind.
json::Value TutorialEnqueue(CloudContext& ctx) {
  const Params p(ctx, EnqueueShape());
  PowerupCall call(ctx, p.shape());
  if (Bool(call.tutorials(), "powerupFirstProduction")) return call.EnqueueReply();
  int type = 0;
  for (const json::Value& unlock : List(call.powerups(), "powerupUnlocks")) {
    const int t = Int(unlock, "type");
    if (Int(unlock, "level") >= 1 && t > 0 && (type == 0 || t < type)) type = t;
  }
  if (type == 0) call.Refuse(kLocked);
  const json::Value* def = DefOf(call.powerupData(), type, UnlockLevel(call.powerups(), type));
  if (!def) call.Refuse(kConfig);
  // Full storage: no production, nothing to remember.
  if (AppendProduction(call.powerups(), *def, Int64(call.powerupData(), "storageLimit"), call.now())) {
    const json::Value& added = call.powerups()["powerupStorage"].back();
    if (InProduction(added, call.now())) ctx.Set(kStateFreeProduction, added);
  }
  call.tutorials()["powerupFirstProduction"] = true;
  return call.EnqueueReply();
}

// "PowerupCancel": a record in production removed, its gunpowder given back; the tutorial's
// free production gives back nothing.
json::Value Cancel(CloudContext& ctx) {
  const Params p(ctx, EnqueueShape());
  const json::Value record = SentRecord(p, p.Object("powerup"));
  PowerupCall call(ctx, p.shape());
  const auto cancelled =
      CancelProduction(call.powerupData(), call.powerups(), Text(record, "id"), ReadyMs(record), call.now());
  if (cancelled) {
    json::Value free = ctx.Get(kStateFreeProduction).value_or(json::Value::object());
    if (!free.is_object()) free = json::Value::object();
    const bool wasFree = !Text(free, "id").empty() && SameRecord(free, Text(record, "id"), cancelled->readyMs);
    if (!wasFree) call.PayGunpowder(-cancelled->cost);
    const json::Value after = wasFree ? json::Value::object() : AfterCancel(free, *cancelled, call.now());
    if (after != free) ctx.Set(kStateFreeProduction, after);
  }
  return call.EnqueueReply();
}

// "PowerupSpeedupCraft": the whole queue finished now for HC.
json::Value SpeedupCraft(CloudContext& ctx) {
  const Params p(ctx, SpeedupCraftShape());
  const int64_t shown = p.Int("hcCost");
  PowerupCall call(ctx, p.shape());
  const int64_t end = QueueEndMs(List(call.powerups(), "powerupStorage"), call.now());
  if (end <= call.now()) return call.SpeedupReply();  // nothing in production: nothing to pay
  const auto price = SpeedUpPrice(call.game(), PricedSecondsLeft(end, call.now()));
  if (!price) call.Refuse(kConfig);
  if (call.wallet().hc < *price) call.Refuse(kNotEnoughHc);
  LogPrice("PowerupSpeedupCraft", *price, shown);
  call.wallet().hc -= *price;
  FinishProduction(call.powerups(), call.now());
  ForgetFreeProduction(ctx);
  return call.SpeedupReply();
}

// "PowerupTutorialSpeedupCraft": the tutorial's one free speed-up.
json::Value TutorialSpeedupCraft(CloudContext& ctx) {
  const Params p(ctx, SpeedupCraftShape());
  PowerupCall call(ctx, p.shape());
  if (Bool(call.tutorials(), "powerupFirstSpeedUp")) return call.SpeedupReply();
  FinishProduction(call.powerups(), call.now());
  ForgetFreeProduction(ctx);
  call.tutorials()["powerupFirstSpeedUp"] = true;
  return call.SpeedupReply();
}

// "PowerupTutorialFinished": a skipped or ended tutorial never offers its gifts again.
json::Value TutorialFinished(CloudContext& ctx) {
  const Params p(ctx, SimpleShape());
  json::Value tutorials = LoadSlice(ctx, kStateTutorialsStatesData);
  const json::Value before = tutorials;
  tutorials["powerupFirstProduction"] = true;
  tutorials["powerupFirstSpeedUp"] = true;
  if (tutorials != before) ctx.Set(kStateTutorialsStatesData, tutorials);
  return Success(p.shape(), json::Value::object());
}

// ---- the loadout

// "PowerupUpdateLoadout": the client's partition of our records, within what it may be.
json::Value UpdateLoadout(CloudContext& ctx) {
  const Params p(ctx, LoadoutShape());
  const json::Value equipped = SentRecords(p, p.Array("equippedPowerups"));
  const json::Value stored = SentRecords(p, p.Array("storedPowerups"));
  PowerupCall call(ctx, p.shape());
  ApplyLoadout(call.powerups(), equipped, stored, call.now());
  return call.Reply({{"playerPowerupsData", call.powerups()}});
}

// "PowerupSpent": an equipped power-up used in battle; a second report of it changes nothing.
json::Value Spent(CloudContext& ctx) {
  const Params p(ctx, SpentShape());
  const std::string id = p.Text("powerupId");
  const int64_t readyMs = p.Int("readyTimestamp");
  PowerupCall call(ctx, p.shape());
  json::Value& equipped = Ensure(call.powerups(), "powerupEquipped", json::Value::array());
  for (size_t i = 0; i < equipped.size(); ++i) {
    if (SameRecord(equipped[i], id, readyMs)) {
      equipped.erase(equipped.begin() + static_cast<std::ptrdiff_t>(i));
      // The battle under way may be won that much sooner.
      json::Value battle = LoadBattle(ctx);
      if (Bool(battle, "open")) {
        NotePowerupUsed(battle, id);
        ctx.Set(kStateBattle, battle);
      }
      break;
    }
  }
  return call.Reply(json::Value::object());
}

// ---- research

const json::Value* RunningResearch(json::Value& powerups) {
  const json::Value& lab = List(powerups, "powerupLabLevelup");
  return lab.empty() || !lab[0].is_object() ? nullptr : &lab[0];
}

// The researched kind reaches the row's level (never lower); the lab is free again.
void FinishResearch(json::Value& powerups, const json::Value& def) {
  const int type = Int(def, "type");
  const int level = Int(def, "level");
  json::Value& unlocks = Ensure(powerups, "powerupUnlocks", json::Value::array());
  bool found = false;
  for (json::Value& unlock : unlocks) {
    if (Int(unlock, "type") != type) continue;
    unlock["level"] = std::max(Int(unlock, "level"), level);
    found = true;
    break;
  }
  if (!found) unlocks.push_back({{"type", type}, {"level", level}});
  powerups["powerupLabLevelup"] = json::Value::array();
}

// "PowerupStartLevelUp": the next level of an unlocked kind researched in the lab.
json::Value StartLevelUp(CloudContext& ctx) {
  const Params p(ctx, UpgradeShape());
  const std::string id = p.Text("powerupId");
  PowerupCall call(ctx, p.shape());
  const json::Value* def = DefById(call.powerupData(), id);
  if (!def) call.Refuse(kNotFound);
  const int level = UnlockLevel(call.powerups(), Int(*def, "type"));
  if (level < 1 || Int(*def, "level") != level + 1) call.Refuse(kMaxLevel);
  if (RunningResearch(call.powerups())) call.Refuse(kBusy);
  if (call.HighestRoomLevel(kRoomTypeSuppliesLab) < Int(*def, "labUpgradeModuleLevel")) call.Refuse(kRequirements);
  const int64_t cost = std::max<int64_t>(0, Int64(*def, "labUpgradeCost"));
  if (call.Gunpowder() < static_cast<double>(cost)) call.Refuse(kNotEnoughGunpowder);
  call.PayGunpowder(cost);
  const int64_t timeMs = std::llround(std::max(0.0, Number(*def, "labUpgradeTime")) * 1000.0);
  call.powerups()["powerupLabLevelup"] = json::Value::array({Record(id, call.now() + timeMs)});
  return call.Reply({{"powerupLabLevelup", call.powerups()["powerupLabLevelup"]}, {"gunpowder", call.GunpowderShown()}});
}

// "PowerupFinishedLevelUp": the running research is over.
json::Value FinishedLevelUp(CloudContext& ctx) {
  const Params p(ctx, UpgradeFinishedShape());
  PowerupCall call(ctx, p.shape());
  const json::Value* research = RunningResearch(call.powerups());
  if (!research) call.Refuse(kNotFound);
  if (call.now() + kToleranceMs < ReadyMs(*research)) call.Refuse(kNotReady);
  const std::string id = Text(*research, "id");
  const json::Value* def = DefById(call.powerupData(), id);
  if (!def) call.Refuse(kConfig);
  FinishResearch(call.powerups(), *def);
  return call.Reply({{"id", id}});
}

// "PowerupSpeedupUpgrade": the running research finished now for HC.
json::Value SpeedupUpgrade(CloudContext& ctx) {
  const Params p(ctx, SpeedupUpgradeShape());
  const std::string id = p.Text("powerupId");
  const int64_t shown = p.Int("hcCost");
  PowerupCall call(ctx, p.shape());
  const json::Value* research = RunningResearch(call.powerups());
  if (!research || Text(*research, "id") != id) call.Refuse(kNotFound);
  const json::Value* def = DefById(call.powerupData(), id);
  if (!def) call.Refuse(kConfig);
  const auto price = SpeedUpPrice(call.game(), PricedSecondsLeft(ReadyMs(*research), call.now()));
  if (!price) call.Refuse(kConfig);
  if (call.wallet().hc < *price) call.Refuse(kNotEnoughHc);
  LogPrice("PowerupSpeedupUpgrade", *price, shown);
  call.wallet().hc -= *price;
  FinishResearch(call.powerups(), *def);
  return call.Reply({{"hc", call.wallet().hc}, {"id", id}});
}

}  // namespace

void RegisterPowerupFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("PowerupEnqueue", Enqueue);
  backend.RegisterCloudFunction("PowerupTutorialEnqueue", TutorialEnqueue);
  backend.RegisterCloudFunction("PowerupUpdateLoadout", UpdateLoadout);
  backend.RegisterCloudFunction("PowerupCancel", Cancel);
  backend.RegisterCloudFunction("PowerupSpeedupCraft", SpeedupCraft);
  backend.RegisterCloudFunction("PowerupTutorialSpeedupCraft", TutorialSpeedupCraft);
  backend.RegisterCloudFunction("PowerupStartLevelUp", StartLevelUp);
  backend.RegisterCloudFunction("PowerupFinishedLevelUp", FinishedLevelUp);
  backend.RegisterCloudFunction("PowerupSpeedupUpgrade", SpeedupUpgrade);
  backend.RegisterCloudFunction("PowerupSpent", Spent);
  backend.RegisterCloudFunction("PowerupTutorialFinished", TutorialFinished);
}

}  // namespace platform
