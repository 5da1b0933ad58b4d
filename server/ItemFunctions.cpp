// Items and repairs: saving where items are, creating and removing items, and the repair
// workshop's slots, jobs and tutorial. Prices and durations are ours (repair costs of the game
// data, speed-up prices at our clock); the client's figures are only what it showed.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"
#include "server/ShelterRules.h"

namespace platform {
namespace {
using namespace server;

constexpr int kFullDurability = 5;
// The weapon the repair tutorial hands out, worn down so that it needs a repair.
constexpr std::string_view kTutorialItemId = "weapon_US_gun02_A";
constexpr int kTutorialItemDurability = 1;
constexpr int64_t kDefaultAdSpeedupsPerJob = 3;
constexpr std::string_view kCannotAfford = "cannot_afford";

Shape SimpleShape() { return {{"success", false}, {"errorCode", ""}, {"error", ""}}; }
json::Value EmptyRepair() { return NormalizedRepair(json::Value::object()); }

// How many advertisements may shorten one repair job (server setting, default 3).
int64_t AdSpeedupsPerJob(const json::Value& settings) {
  const json::Value& value = Field(Field(settings, "repair"), "adSpeedupsPerJob");
  if (value.is_null()) return kDefaultAdSpeedupsPerJob;
  if (!value.is_number_integer()) {
    engine::Log::Warning("Local backend: the server setting repair.adSpeedupsPerJob is not a whole number; 3 is used");
    return kDefaultAdSpeedupsPerJob;
  }
  return std::max<int64_t>(0, Int64(value));
}

bool InAnySlot(const json::Value& repair, std::string_view instanceId) {
  const json::Value& slots = List(repair, "slotDatas");
  return std::any_of(slots.begin(), slots.end(),
                     [&](const json::Value& s) { return Text(s, "playerItemInstanceId") == instanceId; });
}

// The repair tutorial's weapon, while the tutorial runs.
bool IsTutorialItem(const json::Value& repair, std::string_view instanceId) {
  return !instanceId.empty() && Text(repair, "repairItemInstanceId") == instanceId &&
         Int(repair, "repairWorkshopTutorialState") < kRepairTutorialDone;
}

void RaiseTutorial(json::Value& repair, int state) {
  if (Int(repair, "repairWorkshopTutorialState") < state) repair["repairWorkshopTutorialState"] = state;
}

// The dweller wearing the item, or null.
json::Value* Wearer(json::Value& dwellers, std::string_view instanceId) {
  json::Value& list = Ensure(dwellers, "dwellers", json::Value::array());
  for (json::Value& d : list) {
    if (Text(d, "weaponEquippedUID") == instanceId || Text(d, "clothEquippedUID") == instanceId) return &d;
  }
  return nullptr;
}

// A repair function's ground: the shelter settled at the call's time, and the repair jobs.
class RepairCall {
 public:
  RepairCall(CloudContext& ctx, const Shape& shape) : ctx_(ctx), data_(ShelterDataOf(ctx)) {
    if (!data_.gameData || !data_.gameData->is_object()) Refuse(shape, kConfig);
    shelter_ = LoadShelter(ctx);
    SettleConstructions(data_, shelter_, ctx.nowMs());
    // Level slots are derived: a state that missed one gets it here.
    if (RecomputeRepairSlots(game(), shelter_.rooms, shelter_.repair)) shelter_.repairChanged = true;
    jobs_ = LoadRepairJobs(ctx);
  }

  const json::Value& game() const { return *data_.gameData; }
  int64_t now() const { return ctx_.nowMs(); }
  json::Value& repair() {
    shelter_.repairChanged = true;  // handed out to be changed
    return shelter_.repair;
  }
  const json::Value& repairView() const { return shelter_.repair; }

  // The owned slot with that id, or null.
  json::Value* Slot(std::string_view slotId) {
    for (json::Value& slot : shelter_.repair["slotDatas"]) {
      if (Text(slot, "slotId") == slotId) return &slot;
    }
    return nullptr;
  }
  // The first owned slot without an item, in game-data order.
  json::Value* FirstIdleSlot() {
    for (const json::Value& def : List(Field(game(), "repairWorkshop"), "slots")) {
      json::Value* slot = Slot(Text(def, "slotId"));
      if (slot && Text(*slot, "playerItemInstanceId").empty()) return slot;
    }
    return nullptr;
  }
  double SecondsLeft(const json::Value& slot) const {
    return RepairSecondsLeft(game(), shelter_.rooms, slot, jobs_, now());
  }

  json::Value& jobs() {
    jobsChanged_ = true;
    return jobs_;
  }
  const json::Value& jobsView() const { return jobs_; }
  // Empties the slot and forgets its job.
  void Finish(json::Value& slot) {
    jobs().erase(Text(slot, "slotId"));
    slot["playerItemInstanceId"] = "";
    slot["expirationTimestamp"] = 0;
    shelter_.repairChanged = true;
  }

  void Store() {
    StoreShelter(ctx_, shelter_);
    if (jobsChanged_) ctx_.Set(kStateRepairJobs, jobs_);
  }

 private:
  CloudContext& ctx_;
  ShelterData data_;
  Shelter shelter_;
  json::Value jobs_;
  bool jobsChanged_ = false;
};

// An owned item that needs a repair and is not in a slot.
json::Value& RepairableItem(const Params& params, json::Value& items, const json::Value& repair,
                            const std::string& instanceId) {
  json::Value* item = FindItem(items, instanceId);
  if (!item || Int(*item, "durability") >= kFullDurability) params.Refuse(kNotOwned);
  if (InAnySlot(repair, instanceId)) params.Refuse(kBusy);
  return *item;
}

// ---- items

// "updateIndividualPlayerItems": where each item is. Durability is never taken from the
// client; a wearer is taken only when that dweller's record names the item.
json::Value UpdateIndividualPlayerItems(CloudContext& ctx) {
  const Params params(ctx, SimpleShape());
  const json::Value& entries = params.Array("collectedItems");
  for (const json::Value& e : entries) {
    if (!Field(e, "instanceId").is_string() || !Field(e, "isAtBackpack").is_boolean() ||
        !Field(e, "isAtDeadBackpack").is_boolean() || !Field(e, "characterEquipped").is_string() ||
        !Field(e, "durability").is_number()) {
      params.Refuse(kBadRequest);
    }
  }
  json::Value items = LoadSlice(ctx, kStateItems);
  json::Value dwellers = LoadSlice(ctx, kStatePlayerDwellersData);
  const json::Value before = items;
  for (const json::Value& e : entries) {
    const std::string id = Text(e, "instanceId");
    json::Value* item = FindItem(items, id);
    if (!item) continue;
    (*item)["is_at_backpack"] = Bool(e, "isAtBackpack");
    (*item)["is_at_dead_backpack"] = Bool(e, "isAtDeadBackpack");
    const std::string sent = Text(e, "characterEquipped");
    const json::Value* wearer = Wearer(dwellers, id);
    if (wearer ? sent == Text(*wearer, "uid") : (sent.empty() || sent == "-")) (*item)["character_equipped"] = sent;
  }
  if (items != before) ctx.Set(kStateItems, items);
  return Success(params.shape(), json::Value::object());
}

// "createNewPlayerItem" (developer only): any weapon or cloth of the catalog.
json::Value CreateNewPlayerItem(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"error", ""}, {"newItemInstanceId", ""}};
  RequireDebug(ctx, shape);
  const Params params(ctx, shape);
  const std::string catalogId = params.Text("itemCatalogId");
  const int64_t durability = params.Int("itemDurability");
  const bool atBackpack = params.Bool("itemAtBackpack");
  const auto facts = FactsOf(ctx.catalog("Items"), catalogId);
  if (!facts || (facts->itemClass != "weapon" && facts->itemClass != "cloth")) params.Refuse(kNotFound);

  json::Value items = LoadSlice(ctx, kStateItems);
  json::Value item = NewItem(catalogId, facts->itemClass, NewInstanceId(ctx.random(), items),
                             static_cast<int>(std::clamp<int64_t>(durability, 0, kFullDurability)));
  item["is_at_backpack"] = atBackpack;
  const std::string instanceId = Text(item, "instanceId");
  items.push_back(std::move(item));
  ctx.Set(kStateItems, items);
  return Success(shape, {{"newItemInstanceId", instanceId}});
}

// "removePlayerItems": drops or disassembles owned items; items in a repair slot stay.
json::Value RemovePlayerItems(CloudContext& ctx) {
  const Shape shape = {
      {"success", false}, {"errorCode", ""}, {"blueprints", {{"blueprintCurrencies", json::Value::array()}}}};
  const Params params(ctx, shape);
  const json::Value& ids = params.Array("items");
  params.Array("catalogIds");  // sent whole with every batch; the stored items say what they are
  const bool grantBlueprints = params.Bool("grantBlueprints");
  for (const json::Value& id : ids) {
    if (!id.is_string()) params.Refuse(kBadRequest);
  }

  json::Value items = LoadSlice(ctx, kStateItems);
  json::Value dwellers = LoadSlice(ctx, kStatePlayerDwellersData);
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  const json::Value repair = NormalizedRepair(LoadSlice(ctx, kStateRepairWorkshopData));
  const bool grant =
      grantBlueprints && CraftingAvailable(ctx.titleData("craftingData"), ctx.titleData("actualABTestSegment"));
  const std::vector<CatalogItem>* catalog = ctx.catalog("Items");

  bool itemsChanged = false;
  bool dwellersChanged = false;
  bool progressChanged = false;
  for (const json::Value& idValue : ids) {
    const std::string id = idValue.get<std::string>();
    if (id.empty() || InAnySlot(repair, id)) continue;
    const auto at =
        std::find_if(items.begin(), items.end(), [&](const json::Value& i) { return Text(i, "instanceId") == id; });
    if (at == items.end()) continue;  // an earlier batch or a repeat
    while (json::Value* wearer = Wearer(dwellers, id)) {
      for (const char* key : {"weaponEquippedUID", "clothEquippedUID"}) {
        if (Text(*wearer, key) == id) (*wearer)[key] = "";
      }
      dwellersChanged = true;
    }
    if (grant) {
      const auto facts = FactsOf(catalog, Text(*at, "id"));
      const int rarity = facts ? facts->rarity : 0;
      if (rarity >= 1 && rarity <= 5) {
        AddBlueprints(progress, rarity, 1);
        progressChanged = true;
      } else if (rarity == 6) {
        AddBlueprints(progress, 5, 10);  // a relic gives ten legendary
        progressChanged = true;
      }
    }
    items.erase(at);
    itemsChanged = true;
  }
  if (itemsChanged) ctx.Set(kStateItems, items);
  if (dwellersChanged) ctx.Set(kStatePlayerDwellersData, dwellers);
  if (progressChanged) ctx.Set(kStatePlayerProgressData, progress);
  json::Value totals = progress;
  return Success(shape, {{"blueprints", {{"blueprintCurrencies", Blueprints(totals)}}}});
}

// ---- repairs

// "startItemRepairs": the item goes into the first idle slot for our cost and time; the
// tutorial's weapon goes for free.
json::Value StartItemRepairs(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"sc", 0},
                       {"slotId", ""},     {"expiration", 0}, {"repairWorkshopData", EmptyRepair()}};
  const Params params(ctx, shape);
  const std::string instanceId = params.Text("playerItemInstanceId");
  const int64_t shownCost = params.Int("scCost");
  params.Int("duration");  // ours comes from the game data

  RepairCall call(ctx, shape);
  json::Value items = LoadSlice(ctx, kStateItems);
  json::Value& item = RepairableItem(params, items, call.repairView(), instanceId);
  json::Value* slot = call.FirstIdleSlot();
  if (!slot) params.Refuse(kNoFreeSlot);
  const bool tutorial = IsTutorialItem(call.repairView(), instanceId);
  const RepairTerms terms = RepairTermsOf(call.game(), ctx.catalog("Items"), item);
  const int64_t cost = tutorial ? 0 : terms.cost;
  Wallet wallet = LoadWallet(ctx);
  if (wallet.sc < cost) params.Refuse(kCannotAfford);
  LogPrice("startItemRepairs", cost, shownCost);

  wallet.sc -= cost;
  const std::string slotId = Text(*slot, "slotId");
  const int64_t expiration = call.now() + terms.seconds * 1000;
  (*slot)["playerItemInstanceId"] = instanceId;
  (*slot)["expirationTimestamp"] = expiration;
  call.jobs()[slotId] = {
      {"itemInstanceId", instanceId}, {"totalSec", terms.seconds}, {"adSpeedups", 0}, {"readyAtMs", 0}};
  json::Value& repair = call.repair();
  if (tutorial) RaiseTutorial(repair, kRepairTutorialRepairStarted);

  call.Store();
  StoreWallet(ctx, wallet);
  return Success(shape,
                 {{"sc", wallet.sc}, {"slotId", slotId}, {"expiration", expiration}, {"repairWorkshopData", repair}});
}

// "claimRepairItem": a slot whose time is up (or that was ready before dwellers left) hands
// the item back repaired. A claim we already answered succeeds without change.
json::Value ClaimRepairItem(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"repairWorkshopData", EmptyRepair()}};
  const Params params(ctx, shape);
  const std::string instanceId = params.Text("playerItemInstanceId");
  const std::string slotId = params.Text("repairSlotId");

  RepairCall call(ctx, shape);
  json::Value* slot = call.Slot(slotId);
  if (!slot) params.Refuse(kNotFound);
  json::Value items = LoadSlice(ctx, kStateItems);
  json::Value* item = FindItem(items, instanceId);
  if (instanceId.empty() || Text(*slot, "playerItemInstanceId") != instanceId) {
    const bool repeated =
        item && Int(*item, "durability") >= kFullDurability && !InAnySlot(call.repairView(), instanceId);
    if (!repeated) params.Refuse(kNotFound);
    call.Store();  // the settlement's changes, if any
    return Success(shape, {{"repairWorkshopData", call.repairView()}});
  }
  if (call.SecondsLeft(*slot) > kToleranceMs / 1000.0) params.Refuse(kNotReady);

  if (item) (*item)["durability"] = kFullDurability;
  const bool tutorial = IsTutorialItem(call.repairView(), instanceId);
  call.Finish(*slot);
  if (tutorial) RaiseTutorial(call.repair(), kRepairTutorialDone);
  call.Store();
  if (item) ctx.Set(kStateItems, items);
  return Success(shape, {{"repairWorkshopData", call.repairView()}});
}

// "instantItemRepair": full durability now, for the speed-up price of the whole repair time
// plus its soft-currency cost in hard currency.
json::Value InstantItemRepair(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"hc", 0}, {"repairItemId", ""}};
  const Params params(ctx, shape);
  const std::string instanceId = params.Text("playerItemInstanceId");
  const int64_t shownCost = params.Int("repairCost");

  RepairCall call(ctx, shape);
  json::Value items = LoadSlice(ctx, kStateItems);
  json::Value& item = RepairableItem(params, items, call.repairView(), instanceId);
  const RepairTerms terms = RepairTermsOf(call.game(), ctx.catalog("Items"), item);
  const std::optional<int64_t> speedUp = SpeedUpPrice(call.game(), static_cast<double>(terms.seconds));
  if (!speedUp) params.Refuse(kConfig);
  const int64_t equivalence = Int64(call.game(), "equivalenceHCtoSC");
  const int64_t price = *speedUp + (equivalence > 0 ? terms.cost / equivalence : 0);
  Wallet wallet = LoadWallet(ctx);
  if (wallet.hc < price) params.Refuse(kNotEnoughHc);
  LogPrice("instantItemRepair", price, shownCost);

  wallet.hc -= price;
  item["durability"] = kFullDurability;
  call.Store();
  ctx.Set(kStateItems, items);
  StoreWallet(ctx, wallet);
  return Success(shape, {{"hc", wallet.hc}, {"repairItemId", instanceId}});
}

// "purchaseRepairSlot": the next premium slot, in game-data order, for its price.
json::Value PurchaseRepairSlot(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"hc", 0}, {"repairWorkshopData", EmptyRepair()}};
  const Params params(ctx, shape);
  const std::string slotId = params.Text("slotId");
  const int64_t shownCost = params.Int("hcCost");

  RepairCall call(ctx, shape);
  const json::Value* next = nullptr;
  for (const json::Value& def : List(Field(call.game(), "repairWorkshop"), "slots")) {
    if (Number(def, "unlockCost") > 0 && !call.Slot(Text(def, "slotId"))) {
      next = &def;
      break;
    }
  }
  if (!next || slotId.empty() || Text(*next, "slotId") != slotId) params.Refuse(kNotFound);
  const int64_t price = Int64(*next, "unlockCost");
  Wallet wallet = LoadWallet(ctx);
  if (wallet.hc < price) params.Refuse(kNotEnoughHc);
  LogPrice("purchaseRepairSlot", price, shownCost);

  wallet.hc -= price;
  json::Value& repair = call.repair();
  repair["slotDatas"].push_back({{"slotId", slotId}, {"playerItemInstanceId", ""}, {"expirationTimestamp", 0}});
  RecomputeRepairSlots(call.game(), json::Value::object(), repair);  // puts it in game-data order
  call.Store();
  StoreWallet(ctx, wallet);
  return Success(shape, {{"hc", wallet.hc}, {"repairWorkshopData", repair}});
}

// "speedUpRepairSlot": finishes a running repair for the price of the time it still needs
// (the dwellers' reduction applied); free for the tutorial's weapon.
json::Value SpeedUpRepairSlot(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"hc", 0}, {"repairWorkshopData", EmptyRepair()}};
  const Params params(ctx, shape);
  const std::string slotId = params.Text("slotId");
  const std::string instanceId = params.Text("playerItemInstanceId");
  const int64_t shownCost = params.Int("hcCost");

  RepairCall call(ctx, shape);
  json::Value* slot = call.Slot(slotId);
  if (!slot || instanceId.empty() || Text(*slot, "playerItemInstanceId") != instanceId) params.Refuse(kNotFound);
  const bool tutorial = IsTutorialItem(call.repairView(), instanceId);
  int64_t price = 0;
  if (!tutorial) {
    const double left = std::max(0.0, call.SecondsLeft(*slot) - kToleranceMs / 1000.0);
    const std::optional<int64_t> p = SpeedUpPrice(call.game(), left);
    if (!p) params.Refuse(kConfig);
    price = *p;
  }
  Wallet wallet = LoadWallet(ctx);
  if (wallet.hc < price) params.Refuse(kNotEnoughHc);
  LogPrice("speedUpRepairSlot", price, shownCost);

  wallet.hc -= price;
  json::Value items = LoadSlice(ctx, kStateItems);
  json::Value* item = FindItem(items, instanceId);
  if (item) (*item)["durability"] = kFullDurability;
  call.Finish(*slot);
  if (tutorial) RaiseTutorial(call.repair(), kRepairTutorialDone);
  call.Store();
  if (item) ctx.Set(kStateItems, items);
  StoreWallet(ctx, wallet);
  return Success(shape, {{"hc", wallet.hc}, {"repairWorkshopData", call.repairView()}});
}

// "speedUpRepairSlotWatchAd": an advertisement takes time off a running repair, a few times
// per job.
json::Value SpeedUpRepairSlotWatchAd(CloudContext& ctx) {
  const Shape shape = {
      {"success", false}, {"errorCode", ""}, {"expirationTime", 0}, {"repairWorkshopData", EmptyRepair()}};
  const Params params(ctx, shape);
  const std::string slotId = params.Text("slotId");

  RepairCall call(ctx, shape);
  json::Value* slot = call.Slot(slotId);
  if (!slot || Text(*slot, "playerItemInstanceId").empty()) params.Refuse(kNotFound);
  const json::Value& job = Field(call.jobsView(), slotId);
  const int64_t used = Int64(job, "adSpeedups");
  if (used < AdSpeedupsPerJob(ctx.serverSettings())) {
    const int64_t reduction = std::max<int64_t>(0, Int64(call.game(), "repairSpeedUpWatchAdReductionMs"));
    (*slot)["expirationTimestamp"] = std::max(call.now(), Int64(*slot, "expirationTimestamp") - reduction);
    json::Value updated =
        job.is_object()
            ? job
            : json::Value{{"itemInstanceId", Text(*slot, "playerItemInstanceId")}, {"totalSec", 0}, {"readyAtMs", 0}};
    updated["adSpeedups"] = used + 1;
    call.jobs()[slotId] = std::move(updated);
    call.repair();
  }
  const int64_t expiration = Int64(*slot, "expirationTimestamp");
  call.Store();
  return Success(shape, {{"expirationTime", expiration}, {"repairWorkshopData", call.repairView()}});
}

// "grantRepairTutorialItem": the tutorial's worn weapon, once per account, in the step after
// the workshop's first construction; asked again, the same one while it is owned. Outside
// that step nothing is granted and the reply names no item (or the one still owned), which
// the client takes without a fault.
json::Value GrantRepairTutorialItem(CloudContext& ctx) {
  const Shape shape = {
      {"success", false}, {"errorCode", ""}, {"itemInstanceId", ""}, {"repairWorkshopData", EmptyRepair()}};
  RepairCall call(ctx, shape);
  json::Value items = LoadSlice(ctx, kStateItems);
  std::string instanceId = Text(call.repairView(), "repairItemInstanceId");
  const int state = Int(call.repairView(), "repairWorkshopTutorialState");
  const bool owned = !instanceId.empty() && FindItem(items, instanceId);
  // The grant raises the step, so a weapon sold or lost afterwards is never given again.
  const bool granting = state >= kRepairTutorialRoomBuilt && state < kRepairTutorialItemGranted;
  if (!owned && granting) {
    const auto facts = FactsOf(ctx.catalog("Items"), kTutorialItemId);
    if (!facts) Refuse(shape, kConfig);
    instanceId = NewInstanceId(ctx.random(), items);
    items.push_back(NewItem(kTutorialItemId, facts->itemClass, instanceId, kTutorialItemDurability));
    json::Value& repair = call.repair();
    repair["repairItemInstanceId"] = instanceId;
    RaiseTutorial(repair, kRepairTutorialItemGranted);
    ctx.Set(kStateItems, items);
  } else if (!owned) {
    engine::Log::Info("Local backend: grantRepairTutorialItem grants nothing at the repair tutorial's step " +
                      std::to_string(state));
    instanceId.clear();
  }
  call.Store();
  return Success(shape, {{"itemInstanceId", instanceId}, {"repairWorkshopData", call.repairView()}});
}

}  // namespace

void RegisterItemFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("updateIndividualPlayerItems", UpdateIndividualPlayerItems);
  backend.RegisterCloudFunction("createNewPlayerItem", CreateNewPlayerItem);
  backend.RegisterCloudFunction("removePlayerItems", RemovePlayerItems);
  backend.RegisterCloudFunction("startItemRepairs", StartItemRepairs);
  backend.RegisterCloudFunction("claimRepairItem", ClaimRepairItem);
  backend.RegisterCloudFunction("instantItemRepair", InstantItemRepair);
  backend.RegisterCloudFunction("purchaseRepairSlot", PurchaseRepairSlot);
  backend.RegisterCloudFunction("speedUpRepairSlot", SpeedUpRepairSlot);
  backend.RegisterCloudFunction("speedUpRepairSlotWatchAd", SpeedUpRepairSlotWatchAd);
  backend.RegisterCloudFunction("grantRepairTutorialItem", GrantRepairTutorialItem);
}

}  // namespace platform
