// Shelter rooms: building, upgrading, finishing and speeding up constructions, collecting
// production and removing rooms over the market's caps. Prices, durations, levels and stock
// are ours; the client's numbers are only compared and logged.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "server/ClientText.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/MarketFunctions.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"
#include "server/ShelterRules.h"

namespace platform {
namespace {
using namespace server;

constexpr std::string_view kCommandCenter = "zizeriz_module_command_center";
// Where the dwellers of removed rooms go, whatever its capacity.
constexpr std::string_view kHomeRoom = "zizeriz_module_0_0";

// ---- reply records

// A stored slice over its record's empty value, so that no field of the reply is missing.
json::Value Filled(json::Value empty, const json::Value& stored) {
  if (stored.is_object()) empty.update(stored);
  return empty;
}
json::Value Filled(json::Value empty, json::Value&& stored) {
  MoveMembers(empty, std::move(stored));
  return empty;
}

// The empty missions and story fields of a record's shape.
json::Value MissionsAndStory(const json::Value& missions) {
  json::Value fields = {{"playerMissionsData", Filled(EmptyMissions(), missions)}, {"updatePlayerMissions", false}};
  fields.update(StoryFields());
  return fields;
}

Shape CompletedShape() {
  Shape shape = {{"success", false}, {"error", ""}};
  shape.update(MissionsAndStory(EmptyMissions()));
  shape.update({{"marketProgressData", EmptyMarket()},
                {"repairWorkshopData", NormalizedRepair(json::Value::object())},
                {"playerPowerupsData", EmptyPowerups()},
                {"playerLevel", 0}});
  return shape;
}

Shape CollectShape(int64_t nowMs) {
  return {{"success", false},
          {"error", ""},
          {"zizerizProgressData", EmptyRooms()},
          {"now", nowMs},
          {"sc", 0},
          {"hc", 0},
          {"food", 0},
          {"gunpowder", 0},
          {"playerMissionsData", EmptyMissions()},
          {"updatePlayerMissions", false}};
}

Shape SimpleShape() { return {{"success", false}, {"errorCode", ""}, {"error", ""}}; }

// ---- one call's ground

// The shelter settled at the call's time, with the balances the family reads.
class ShelterCall {
 public:
  // `takeRooms` for a call that changes rooms only through EditRoom.
  ShelterCall(CloudContext& ctx, const Shape& shape, bool takeRooms = false)
      : ctx_(ctx), shape_(shape), data_(ShelterDataOf(ctx)), missionProgress_(ctx) {
    if (!data_.gameData || !data_.gameData->is_object()) server::Refuse(shape, kConfig);
    shelter_ = LoadShelter(ctx, /*shareDwellers=*/true, takeRooms);
    completed_ = SettleConstructions(data_, shelter_, now());
    wallet_ = LoadWallet(ctx);
    walletBefore_ = wallet_;
    progressBefore_ = ViewSlice(ctx, kStatePlayerProgressData);
    progress_ = *progressBefore_;
  }

  int64_t now() const { return ctx_.nowMs(); }
  const json::Value& game() const { return *data_.gameData; }
  const ShelterData& data() const { return data_; }
  Shelter& shelter() { return shelter_; }
  Wallet& wallet() { return wallet_; }
  json::Value& progress() { return progress_; }
  Progress& missionProgress() { return missionProgress_; }
  // After Store: the missions read the call's own slices, which it has stored.
  json::Value MissionsFields() {
    missionProgress_.UseWorld(shelter_.rooms, shelter_.Dwellers(), progress_);
    return missionProgress_.MissionsFields();
  }
  bool Settled(std::string_view uid) const {
    return std::find(completed_.begin(), completed_.end(), uid) != completed_.end();
  }
  [[noreturn]] void Refuse(std::string_view text) const { server::Refuse(shape_, text); }

  // The slot with that uid; unknown refuses the call.
  size_t RoomIndex(std::string_view uid) const {
    const json::Value& modules = List(shelter_.rooms, "modules");
    for (size_t i = 0; i < modules.size(); ++i) {
      if (modules[i].is_object() && TextView(modules[i], "uid") == uid) return i;
    }
    Refuse(kNotFound);
  }
  json::Value& Room(size_t index) {
    shelter_.roomsChanged = true;
    return shelter_.rooms["modules"][index];
  }
  const json::Value& RoomView(size_t index) const { return shelter_.rooms["modules"][index]; }
  // The slot to change alone: storing writes that entry anew and keeps the rest's text.
  json::Value& EditRoom(size_t index) {
    shelter_.roomEdits.push_back(index);
    return shelter_.rooms["modules"][index];
  }

  int PlayerLevelNow() const {
    const json::Value* title = ctx_.titleData("playerTitleData");
    return PlayerLevel(game(), title ? *title : json::Value::object(), shelter_.rooms);
  }

  void Store() {
    StoreShelter(ctx_, shelter_);
    if (wallet_.hc != walletBefore_.hc || wallet_.sc != walletBefore_.sc) StoreWallet(ctx_, wallet_);
    if (progress_ != *progressBefore_) ctx_.Set(kStatePlayerProgressData, progress_);
  }

  // The shelter fields every room reply shares; `deliver` for the replies that hand a
  // reached story checkpoint to the client's story.
  json::Value ShelterFields(bool deliver) {
    json::Value fields = MissionsFields();
    MoveMembers(fields, missionProgress_.StoryFields(deliver));
    MoveMembers(fields, {{"marketProgressData", Filled(EmptyMarket(), shelter_.market)},
                         {"repairWorkshopData", shelter_.repair},
                         {"playerPowerupsData", Filled(EmptyPowerups(), shelter_.powerups)},
                         {"playerLevel", PlayerLevelNow()}});
    return fields;
  }
  json::Value ProgressReply(bool deliver = false) {
    Store();
    json::Value data = ShelterFields(deliver);
    MoveMembers(data, {{"zizerizProgressData", TakeRooms()}, {"now", now()}, {"sc", wallet_.sc}, {"hc", wallet_.hc}});
    return Success(shape_, std::move(data));
  }
  // The rooms for the reply, moved rather than copied: the last use of them, after Store
  // and after every field that reads them.
  json::Value TakeRooms() { return Filled(EmptyRooms(), std::move(shelter_.rooms)); }
  json::Value CompletedReply(bool deliver = false) {
    Store();
    return Success(shape_, ShelterFields(deliver));
  }

 private:
  CloudContext& ctx_;
  Shape shape_;
  ShelterData data_;
  Shelter shelter_;
  std::vector<std::string> completed_;
  Wallet wallet_;
  Wallet walletBefore_;
  json::Value progress_;
  std::shared_ptr<const json::Value> progressBefore_;
  Progress missionProgress_;
};

int LevelCount(const json::Value& gameData, std::string_view kindUid) {
  return static_cast<int>(List(RoomKind(gameData, kindUid), "levels").size());
}

// The row a room upgrades from: levels[L-1] of its kind.
const json::Value& UpgradeRow(const json::Value& gameData, std::string_view kindUid, int level) {
  return LevelRow(gameData, kindUid, level);
}

void RequireFreeBuilder(ShelterCall& call) {
  const int64_t unlocked = Int64(call.progress(), "constructorsUnlocked");
  if (FreeBuilders(call.shelter().rooms, unlocked, call.now()) < 1) call.Refuse(kNoFreeBuilder);
}

// The command-center level a new room of this kind needs: the last such entry of its build
// requirements (the market locks the slot by it alone); 0 when it names none.
int CommandCenterLevelRequired(const json::Value& kind) {
  int level = 0;
  for (const json::Value& need : List(kind, "building_requirements")) {
    if (TextView(need, "zizeriz_module") == kCommandCenter) level = Int(need, "level_required");
  }
  return level;
}
int CommandCenterLevel(const json::Value& rooms) {
  int level = 0;
  for (const json::Value& room : List(rooms, "modules")) {
    if (TextView(room, "settingsDataUID") == kCommandCenter) level = Int(room, "currentLevel");
  }
  return level;
}

// Finishing an upgrade at once: the soft-currency cost in HC plus the whole upgrade time at
// the speed-up rate, in single precision as the client prices it; no free time.
std::optional<int64_t> InstantUpgradePrice(const json::Value& gameData, const json::Value& row) {
  const auto currency = HcPrice(std::max(0.0, Number(row, "upgrade_cost_sc")), Number(gameData, "equivalenceHCtoSC"));
  const float unit = static_cast<float>(Number(gameData, "speedUpUnitTime"));
  if (!currency || !(unit > 0)) return std::nullopt;
  const float units = std::ceil(static_cast<float>(std::max(0.0, Number(row, "upgrade_time"))) / unit);
  const float time = static_cast<float>(Number(gameData, "speedUpCostPerUnitTime")) * units;
  return *currency + static_cast<int64_t>(std::max(0.0f, time));
}

// ---- building and upgrading

// "startBuildingZizerizModule": a new room of a kind in an empty slot.
json::Value StartBuilding(CloudContext& ctx) {
  const Params p(ctx, ZizerizProgressShape(ctx.nowMs()));
  const std::string uid = p.Text("module_uid");
  const std::string kindUid = p.Text("module_settings_uid");
  const int64_t shownCost = p.Int("cost");
  const int64_t shownDuration = p.Int("duration");
  const std::string shownMarket = p.Text("slot_market_uid");

  ShelterCall call(ctx, p.shape());
  const size_t index = call.RoomIndex(uid);
  if (!Text(call.RoomView(index), "settingsDataUID").empty()) call.Refuse(kBusy);
  const json::Value& kind = RoomKind(call.game(), kindUid);
  const std::string marketUid = Text(kind, "market_uid");
  if (kindUid.empty() || marketUid.empty()) call.Refuse(kNotFound);
  if (shownMarket != marketUid) {
    engine::Log::Info("Local backend: startBuildingZizerizModule builds from market slot " + marketUid +
                      ", the client named " + Shorten(shownMarket));
  }
  Shelter& shelter = call.shelter();
  json::Value slots = MarketSlots(call.game(), shelter.rooms, shelter.market);
  for (const json::Value& slot : slots) {
    if (TextView(slot, "uid") == marketUid && Int(slot, "built") >= Int(slot, "cap")) call.Refuse(kCapReached);
  }
  if (CommandCenterLevel(shelter.rooms) < CommandCenterLevelRequired(kind)) call.Refuse(kRequirements);
  RequireFreeBuilder(call);
  const int64_t price = std::max<int64_t>(0, Int64(kind, "build_cost_sc"));
  const int64_t duration = std::max<int64_t>(0, Int64(kind, "build_time"));
  if (call.wallet().sc < price) call.Refuse(kNotEnoughSc);
  LogPrice("startBuildingZizerizModule", price, shownCost);
  if (duration != shownDuration) {
    engine::Log::Info("Local backend: startBuildingZizerizModule takes " + std::to_string(duration) +
                      " s, the client showed " + std::to_string(shownDuration));
  }

  call.wallet().sc -= price;
  json::Value& room = call.Room(index);
  room["settingsDataUID"] = kindUid;
  room["currentLevel"] = 0;
  room["needBuilding"] = false;
  room["isBuilding"] = true;
  room["timestampStartBuilding"] = call.now();
  room["buildingDuration"] = duration;
  room["dwellersInside"] = json::Value::array();
  room["timestampLastProduction"] = call.now();
  room["currentProductionAmount"] = 0;

  // The built counts follow the rooms; the player has seen this kind's slot.
  slots = MarketSlots(call.game(), shelter.rooms, shelter.market);
  for (json::Value& slot : slots) {
    if (TextView(slot, "uid") == marketUid) slot["hasUpdates"] = false;
  }
  if (!shelter.market.is_object()) shelter.market = EmptyMarket();
  if (shelter.market["slots"] != slots) {
    shelter.market["slots"] = std::move(slots);
    shelter.marketChanged = true;
  }
  // A room started ends the first-time tutorial on the client.
  json::Value& progress = call.progress();
  progress["ftueWasCompleted"] = true;
  progress["firstTimePlayingGame"] = false;
  progress["firstTime"] = false;
  if (Int(kind, "type") == kRoomTypeRepairWorkshop && Int(shelter.repair, "repairWorkshopTutorialState") == 0) {
    shelter.repair["repairWorkshopTutorialState"] = static_cast<int>(kRepairTutorialRoomStarted);
    shelter.repairChanged = true;
  }
  return call.ProgressReply(true);
}

// "startUpgradingZizerizModule": a timed upgrade from the room's level.
json::Value StartUpgrading(CloudContext& ctx) {
  const Params p(ctx, ZizerizProgressShape(ctx.nowMs()));
  const std::string uid = p.Text("module_uid");
  const std::string kindUid = p.Text("module_settings_uid");
  const int64_t shownCost = p.Int("cost");
  const int64_t shownDuration = p.Int("duration");

  ShelterCall call(ctx, p.shape());
  const size_t index = call.RoomIndex(uid);
  const json::Value& view = call.RoomView(index);
  const std::string storedKind = Text(view, "settingsDataUID");
  if (storedKind.empty()) call.Refuse(kNotFound);
  if (Bool(view, "isBuilding") || Int(view, "currentLevel") < 1) call.Refuse(kBusy);
  if (storedKind != kindUid) call.Refuse(kNotFound);
  const int level = Int(view, "currentLevel");
  if (level >= LevelCount(call.game(), kindUid)) call.Refuse(kMaxLevel);
  const json::Value& row = UpgradeRow(call.game(), kindUid, level);
  if (!RequirementsMet(List(row, "level_up_requirements"), call.shelter().rooms)) call.Refuse(kRequirements);
  RequireFreeBuilder(call);
  const int64_t price = std::max<int64_t>(0, Int64(row, "upgrade_cost_sc"));
  const int64_t duration = std::max<int64_t>(0, Int64(row, "upgrade_time"));
  if (call.wallet().sc < price) call.Refuse(kNotEnoughSc);
  LogPrice("startUpgradingZizerizModule", price, shownCost);
  if (duration != shownDuration) {
    engine::Log::Info("Local backend: startUpgradingZizerizModule takes " + std::to_string(duration) +
                      " s, the client showed " + std::to_string(shownDuration));
  }

  call.wallet().sc -= price;
  json::Value& room = call.Room(index);
  Checkpoint(call.data(), room, call.shelter().Dwellers(), call.now());
  room["isBuilding"] = true;
  room["timestampStartBuilding"] = call.now();
  room["buildingDuration"] = duration;
  return call.ProgressReply();
}

// "instantUpgradeZizerizModule": one level up at once for HC; a running timed upgrade from
// the same level is finished by it at the same price.
json::Value InstantUpgrade(CloudContext& ctx) {
  const Params p(ctx, ZizerizProgressShape(ctx.nowMs()));
  const std::string uid = p.Text("module_uid");
  const int64_t shownCost = p.Int("cost");
  p.Int("currentProduction");  // the client's floor of its stock; ours decides

  ShelterCall call(ctx, p.shape());
  const size_t index = call.RoomIndex(uid);
  const json::Value& view = call.RoomView(index);
  const std::string kindUid = Text(view, "settingsDataUID");
  if (kindUid.empty()) call.Refuse(kNotFound);
  const int level = Int(view, "currentLevel");
  if (level < 1) call.Refuse(kBusy);  // its first construction runs
  if (level >= LevelCount(call.game(), kindUid)) call.Refuse(kMaxLevel);
  const json::Value& row = UpgradeRow(call.game(), kindUid, level);
  if (!RequirementsMet(List(row, "level_up_requirements"), call.shelter().rooms)) call.Refuse(kRequirements);
  const auto price = InstantUpgradePrice(call.game(), row);
  if (!price) call.Refuse(kConfig);
  if (call.wallet().hc < *price) call.Refuse(kNotEnoughHc);
  LogPrice("instantUpgradeZizerizModule", *price, shownCost);

  call.wallet().hc -= *price;
  Shelter& shelter = call.shelter();
  const json::Value before = shelter.rooms;
  json::Value& room = call.Room(index);
  Checkpoint(call.data(), room, shelter.Dwellers(), call.now());
  room["currentLevel"] = level + 1;
  room["isBuilding"] = false;
  room["timestampStartBuilding"] = 0;
  room["buildingDuration"] = 0;
  room["timestampLastProduction"] = call.now();
  AfterLevelChange(call.data(), shelter, before, kindUid);
  return call.ProgressReply(true);
}

// "speedUpUpgradeZizerizModule": the running construction finished now for HC.
json::Value SpeedUpUpgrade(CloudContext& ctx) {
  const Params p(ctx, ZizerizProgressShape(ctx.nowMs()));
  const std::string uid = p.Text("module_uid");
  const int64_t shownCost = p.Int("cost");
  p.Int("currentProduction");

  ShelterCall call(ctx, p.shape());
  const size_t index = call.RoomIndex(uid);
  if (call.Settled(uid)) return call.ProgressReply(true);  // over already: nothing to pay
  const json::Value& view = call.RoomView(index);
  if (!Bool(view, "isBuilding")) call.Refuse(kNotReady);
  const auto price = SpeedUpPrice(call.game(), PricedSecondsLeft(ConstructionEndMs(view), call.now()));
  if (!price) call.Refuse(kConfig);
  if (call.wallet().hc < *price) call.Refuse(kNotEnoughHc);
  LogPrice("speedUpUpgradeZizerizModule", *price, shownCost);

  call.wallet().hc -= *price;
  CompleteConstruction(call.data(), call.shelter(), index, call.now());
  return call.ProgressReply(true);
}

// "regularUpUpgradeZizerizModuleCompleted": the settlement has done what was due; a room
// the client counted ahead of our clock stays building.
json::Value UpgradeCompleted(CloudContext& ctx) {
  const Params p(ctx, CompletedShape());
  const std::string uid = p.Text("module_uid");
  p.Int("currentProduction");
  ShelterCall call(ctx, p.shape());
  call.RoomIndex(uid);
  return call.CompletedReply(true);
}

// "markUpgradeZizerizModulesAsCompleted": the same for the rooms finished while the game
// was away.
json::Value MarkUpgradesCompleted(CloudContext& ctx) {
  const Params p(ctx, ZizerizProgressShape(ctx.nowMs()));
  for (const json::Value& uid : p.Array("modules_uid")) {
    if (!uid.is_string()) p.Refuse(kBadRequest);
  }
  ShelterCall call(ctx, p.shape());
  return call.ProgressReply();
}

// ---- production

const char* ResourceName(int resource) {
  switch (resource) {
    case static_cast<int>(Resource::Food):
      return "FOOD";
    case static_cast<int>(Resource::Money):
      return "MONEY";
    case static_cast<int>(Resource::Gunpowder):
      return "GUNPOWDER";
    default:
      return "";
  }
}

const char* BalanceKey(Resource resource) { return resource == Resource::Food ? "foodAmount" : "gunpowderAmount"; }

// "recollectProductionFromZizerizModule": credits what the room holds by our count, within
// the free room; the rest stays in the room. The client's clock may be ahead of ours: one
// tolerance of production may be taken early, and the room's next production repays it.
json::Value Recollect(CloudContext& ctx) {
  const Params p(ctx, CollectShape(ctx.nowMs()));
  const std::string uid = p.Text("module_uid");
  const int64_t asked = p.Int("amount");
  p.Int("currentProduction");  // the client's floor of its stock; ours decides
  const std::string shownResource = p.Text("resourceType");

  ShelterCall call(ctx, p.shape(), /*takeRooms=*/true);
  const size_t index = call.RoomIndex(uid);
  Shelter& shelter = call.shelter();
  const int code = ProductionResource(call.game(), call.RoomView(index));
  int64_t credited = 0;
  if (code != 0) {
    const auto resource = static_cast<Resource>(code);
    if (shownResource != ResourceName(code)) {
      engine::Log::Info("Local backend: recollectProductionFromZizerizModule collects " +
                        std::string(ResourceName(code)) + ", the client named " + Shorten(shownResource));
    }
    const json::Value& view = call.RoomView(index);
    const std::string kind = Text(view, "settingsDataUID");
    json::Value advances = ctx.Get(kStateCollections).value_or(json::Value::object());
    if (!advances.is_object()) advances = json::Value::object();
    const json::Value& owed = Field(advances, uid);
    // A room rebuilt as another kind owes nothing of the old one's.
    const double advance = TextView(owed, "kind") == kind ? Number(owed, "advance") : 0.0;
    const double stock = Stock(call.data(), view, shelter.Dwellers(), call.now());
    const double rate = std::max(0.0, ProductionRate(call.data(), view, shelter.Dwellers()));
    const double window = rate * static_cast<double>(kToleranceMs) / 3'600'000.0;
    const double balance = resource == Resource::Money ? static_cast<double>(call.wallet().sc)
                                                       : Number(call.progress(), BalanceKey(resource));
    const double free = static_cast<double>(FreeRoom(call.game(), shelter.rooms, resource, balance));
    const Collection collection = Collect(stock, advance, window, free, asked);
    credited = collection.credited;
    if (credited != asked) {
      engine::Log::Info("Local backend: recollectProductionFromZizerizModule credits " + std::to_string(credited) +
                        ", the client asked " + std::to_string(asked));
    }
    if (resource == Resource::Money) {
      call.wallet().sc += credited;
    } else if (credited > 0) {
      call.progress()[BalanceKey(resource)] = balance + static_cast<double>(credited);
    }
    // What did not fit stays in the room and goes on growing from here.
    json::Value& room = call.EditRoom(index);
    room["currentProductionAmount"] = collection.roomStock;
    room["timestampLastProduction"] = call.now();
    const json::Value advancesBefore = advances;
    if (collection.advance > 0) {
      advances[uid] = {{"kind", kind}, {"advance", collection.advance}};
    } else {
      advances.erase(uid);
    }
    if (advances != advancesBefore) ctx.Set(kStateCollections, advances);
  }
  call.Store();
  if (credited > 0) call.missionProgress().Collected(Text(call.RoomView(index), "settingsDataUID"), credited);
  const json::Value& progress = call.progress();
  json::Value data = call.MissionsFields();
  MoveMembers(data, {{"zizerizProgressData", call.TakeRooms()},
                     {"now", call.now()},
                     {"sc", call.wallet().sc},
                     {"hc", call.wallet().hc},
                     {"food", Int(progress, "foodAmount")},
                     {"gunpowder", Int(progress, "gunpowderAmount")}});
  return Success(p.shape(), std::move(data));
}

// "updateZizerizModulesData" (debug): sets rooms' stock directly, within each room's maximum.
json::Value UpdateModulesData(CloudContext& ctx) {
  const Params p(ctx, ZizerizProgressShape(ctx.nowMs()));
  RequireDebug(ctx, p.shape());
  const json::Value& modules = p.Array("modules");
  for (const json::Value& m : modules) {
    if (!m.is_object() || !Field(m, "uid").is_string() || !Field(m, "currentProductionAmount").is_number()) {
      p.Refuse(kBadRequest);
    }
  }
  ShelterCall call(ctx, p.shape());
  json::Value& list = Ensure(call.shelter().rooms, "modules", json::Value::array());
  for (const json::Value& m : modules) {
    for (json::Value& room : list) {
      if (!room.is_object() || TextView(room, "uid") != Text(m, "uid")) continue;
      const json::Value& row = LevelRow(call.game(), Text(room, "settingsDataUID"), Int(room, "currentLevel"));
      const double cap = std::max(0.0, Number(row, "max_production_amount"));
      room["currentProductionAmount"] = std::clamp(Number(m, "currentProductionAmount"), 0.0, cap);
      room["timestampLastProduction"] = call.now();
      call.shelter().roomsChanged = true;
    }
  }
  return call.ProgressReply();
}

// ---- rooms over the caps

// "RemoveModulesOverCap": of each market kind with more rooms than its cap, the last rooms
// in slot order are emptied; their dwellers go to the first slot.
json::Value RemoveModulesOverCap(CloudContext& ctx) {
  const Shape shape = SimpleShape();
  ShelterCall call(ctx, shape);
  Shelter& shelter = call.shelter();
  json::Value& modules = Ensure(shelter.rooms, "modules", json::Value::array());

  std::vector<size_t> removed;
  for (const json::Value& kind : List(call.game(), "zizerizModuleSettings")) {
    const std::string kindUid = Text(kind, "uid");
    if (kindUid.empty() || Text(kind, "market_uid").empty()) continue;
    const int64_t cap = std::max(0, Int(kind, "amount_cap"));
    std::vector<size_t> ofKind;
    for (size_t i = 0; i < modules.size(); ++i) {
      if (TextView(modules[i], "settingsDataUID") == kindUid) ofKind.push_back(i);
    }
    for (size_t n = static_cast<size_t>(cap); n < ofKind.size(); ++n) {
      removed.push_back(ofKind[n]);
      // The player had no way to decline: the log keeps what was taken and why.
      engine::Log::Info("Local backend: RemoveModulesOverCap removed " + Text(modules[ofKind[n]], "uid") + " (" +
                        kindUid + "): " + std::to_string(ofKind.size()) + " built, cap " + std::to_string(cap));
    }
  }
  if (removed.empty()) {
    call.Store();  // what the settlement did
    return Success(shape, json::Value::object());
  }

  // A repair ready under the present dwellers stays ready when they leave.
  json::Value jobs = LoadRepairJobs(ctx);
  const bool latched = LatchRepairJobs(call.game(), shelter.rooms, shelter.repair, jobs, call.now());

  json::Value* home = nullptr;
  for (json::Value& room : modules) {
    if (TextView(room, "uid") == kHomeRoom) home = &room;
  }
  std::set<std::string> removedUids;
  for (size_t i : removed) removedUids.insert(Text(modules[i], "uid"));
  const bool homeRemoved = removedUids.count(std::string(kHomeRoom)) > 0;
  if (home && !homeRemoved) Checkpoint(call.data(), *home, shelter.Dwellers(), call.now());

  json::Value& dwellers = Ensure(shelter.OwnDwellers(), "dwellers", json::Value::array());
  bool dwellersChanged = false;
  for (size_t i : removed) {
    json::Value& room = modules[i];
    const std::string roomUid = Text(room, "uid");
    if (roomUid != kHomeRoom) {
      // The dweller record is the truth; the room's list gives the arrival order.
      std::vector<std::string> leaving;
      for (const json::Value& d : List(room, "dwellersInside")) leaving.push_back(Text(d));
      for (const json::Value& d : dwellers) {
        const std::string du = Text(d, "uid");
        if (TextView(d, "moduleUID") == roomUid && std::find(leaving.begin(), leaving.end(), du) == leaving.end()) {
          leaving.push_back(du);
        }
      }
      for (const std::string& du : leaving) {
        for (json::Value& d : dwellers) {
          if (!d.is_object() || TextView(d, "uid") != du || TextView(d, "moduleUID") != roomUid) continue;
          d["moduleUID"] = std::string(kHomeRoom);
          dwellersChanged = true;
          if (!home) continue;
          json::Value& inside = Ensure(*home, "dwellersInside", json::Value::array());
          if (std::find(inside.begin(), inside.end(), json::Value(du)) == inside.end()) inside.push_back(du);
        }
      }
      room["dwellersInside"] = json::Value::array();
    }
    room["settingsDataUID"] = "";
    room["currentLevel"] = 0;
    room["isBuilding"] = false;
    room["timestampStartBuilding"] = 0;
    room["buildingDuration"] = 0;
    room["timestampLastProduction"] = 0;
    room["currentProductionAmount"] = 0;
  }
  shelter.roomsChanged = true;
  if (!shelter.market.is_object()) shelter.market = EmptyMarket();
  const json::Value slots = MarketSlots(call.game(), shelter.rooms, shelter.market);
  if (shelter.market["slots"] != slots) {
    shelter.market["slots"] = slots;
    shelter.marketChanged = true;
  }
  call.Store();
  if (dwellersChanged) ctx.Set(kStatePlayerDwellersData, shelter.dwellers);
  if (latched) ctx.Set(kStateRepairJobs, jobs);
  return Success(shape, json::Value::object());
}

}  // namespace

void RegisterShelterFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("startBuildingZizerizModule", StartBuilding);
  backend.RegisterCloudFunction("startUpgradingZizerizModule", StartUpgrading);
  backend.RegisterCloudFunction("instantUpgradeZizerizModule", InstantUpgrade);
  backend.RegisterCloudFunction("speedUpUpgradeZizerizModule", SpeedUpUpgrade);
  backend.RegisterCloudFunction("regularUpUpgradeZizerizModuleCompleted", UpgradeCompleted);
  backend.RegisterCloudFunction("markUpgradeZizerizModulesAsCompleted", MarkUpgradesCompleted);
  backend.RegisterCloudFunction("recollectProductionFromZizerizModule", Recollect);
  backend.RegisterCloudFunction("updateZizerizModulesData", UpdateModulesData);
  backend.RegisterCloudFunction("RemoveModulesOverCap", RemoveModulesOverCap);
}

}  // namespace platform
