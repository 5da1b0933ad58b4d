// Weapon and outfit crafting: a line starts from our recipe of the workshop's level, costs
// blueprints and gunpowder, runs on our clock, speeds up for HC or advertisements, and grants
// an item the client may pick among those the craft can give.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "server/ClientText.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"
#include "server/ShelterRules.h"

namespace platform {
namespace {
using namespace server;

constexpr int kRoomTypeOutfitWorkshop = 13;
constexpr int kRoomTypeWeaponWorkshop = 14;

// Sub-types of a craft.
constexpr int kSubtypeMelee = 1;
constexpr int kSubtypeRanged = 2;
constexpr int kSubtypeChemical = 3;

// The two lines, by the client's module type.
struct Module {
  int moduleType;
  const char* line;     // key in playerCraftingData
  const char* recipes;  // key in craftingData
  const char* itemClass;
  int roomType;
};
constexpr Module kModules[] = {
    {0, "weaponCraftingProgress", "weaponConfigs", "weapon", kRoomTypeWeaponWorkshop},
    {1, "outfitCraftingProgress", "outfitConfigs", "cloth", kRoomTypeOutfitWorkshop},
};

// ---- reply records

json::Value IdleLine(int charges, int64_t rechargeMs) {
  return {{"workshopLevel", 0}, {"rarity", 0}, {"subtype", 0},          {"timestamp", 0},
          {"minLvl", 0},        {"maxLvl", 0}, {"adsCharges", charges}, {"adRechargeTimestamp", rechargeMs}};
}
json::Value EmptyCrafting() {
  return {{"weaponCraftingProgress", IdleLine(0, 0)}, {"outfitCraftingProgress", IdleLine(0, 0)}};
}
json::Value EmptyBlueprints() {
  json::Value list = json::Value::array();
  for (int r = 1; r <= 5; ++r) list.push_back({{"rarity", RarityName(r)}, {"amount", 0}});
  return {{"blueprintCurrencies", list}};
}
json::Value EmptyItemReward() {
  return {{"itemId", ""},        {"instanceId", ""},        {"isAtDeadBackpack", false},
          {"isAtBackpack", false}, {"characterEquipped", ""}, {"durability", 0}};
}

Shape StartShape() {
  return {{"success", false},
          {"errorCode", ""},
          {"craftingProgress", IdleLine(0, 0)},
          {"gunpowder", 0},
          {"blueprints", EmptyBlueprints()}};
}
Shape ClaimShape() { return {{"success", false}, {"errorCode", ""}, {"grantedItem", EmptyItemReward()}}; }
Shape SpeedupHcShape() {
  return {{"success", false}, {"errorCode", ""}, {"craftingProgress", IdleLine(0, 0)}, {"hc", 0}};
}
Shape SpeedupAdShape() { return {{"success", false}, {"errorCode", ""}, {"playerCraftingData", EmptyCrafting()}}; }

// ---- lines and charges

bool Crafting(const json::Value& line) { return Int(line, "rarity") != 0; }

// A line in its record's shape, whatever was stored.
json::Value NormalizedLine(const json::Value& stored) {
  json::Value line = IdleLine(0, 0);
  for (auto& [key, value] : line.items()) {
    if (key == "timestamp" || key == "adRechargeTimestamp") {
      value = Int64(stored, key);
    } else {
      value = Int(stored, key);
    }
  }
  return line;
}

// Charges that came back since the stamp: a line never charged is full from now; below the
// maximum whole intervals come back; a line that fills up stamps now. Afterwards no recharge
// is due, so the client asks once.
void SettleAdCharges(json::Value& line, int maxCharges, int64_t rechargeSec, int64_t nowMs) {
  int charges = Int(line, "adsCharges");
  int64_t stamp = Int64(line, "adRechargeTimestamp");
  const int64_t interval = rechargeSec * 1000;
  if (stamp == 0) {
    charges = maxCharges;
    stamp = nowMs;
  } else if (charges < maxCharges) {
    const int64_t k = interval > 0 ? std::max<int64_t>(0, (nowMs - stamp) / interval) : maxCharges;
    charges = static_cast<int>(std::min<int64_t>(maxCharges, charges + k));
    stamp += interval > 0 ? k * interval : 0;
    if (charges >= maxCharges) stamp = nowMs;
  }
  line["adsCharges"] = charges;
  line["adRechargeTimestamp"] = stamp;
}

// Whether a catalog item of the craft's class counts for the craft's sub-type.
bool SubtypeMatches(const Module& module, const CatalogFacts& facts, int subtype) {
  if (module.moduleType == 1) return facts.clothType == subtype;
  static constexpr int kMelee[] = {0, 1, 5, 6, 11};                 // NONE, KNIFE, WRENCH, STICK, BLADE
  static constexpr int kRanged[] = {2, 3, 4, 7, 8, 9, 10, 12};      // RIFLE … GUN
  if (subtype == kSubtypeMelee) return std::find(std::begin(kMelee), std::end(kMelee), facts.weaponType) != std::end(kMelee);
  if (subtype == kSubtypeRanged) {
    return std::find(std::begin(kRanged), std::end(kRanged), facts.weaponType) != std::end(kRanged);
  }
  return false;
}

// What a finished craft may give, by the client's own rule: the items of the line's rarity,
// level window and sub-type, and the fallback of higher rarities in the window (same
// sub-type) or lower levels (any sub-type).
struct Eligible {
  std::vector<std::string> matching;
  std::vector<std::string> fallback;
};
Eligible EligibleItems(const Module& module, const std::vector<CatalogItem>* items, const json::Value& line) {
  Eligible out;
  if (!items) return out;
  const int rarity = Int(line, "rarity");
  const int minLvl = Int(line, "minLvl");
  const int maxLvl = Int(line, "maxLvl");
  const int subtype = Int(line, "subtype");
  const std::vector<CatalogFacts> facts = FactsOfEach(*items);
  for (size_t i = 0; i < items->size(); ++i) {
    const CatalogFacts& f = facts[i];
    const std::string& id = (*items)[i].itemId;
    if (f.itemClass != module.itemClass || f.rarity < rarity) continue;
    const int level = f.trainingLevelRequired;
    if (level > maxLvl) continue;
    if (level >= minLvl) {
      if (!SubtypeMatches(module, f, subtype)) continue;
      (f.rarity == rarity ? out.matching : out.fallback).push_back(id);
    } else {
      out.fallback.push_back(id);
    }
  }
  return out;
}

// What a craft gives when nothing of the client's rule fits (the client then picks among the
// whole catalog): items of the module's class and exactly the recipe's rarity, first in the
// recipe's level window whatever their sub-type, else within the levels of all the
// workshop level's recipes of the line. Empty when the catalog has neither.
std::vector<std::string> WithinRecipe(const Module& module, const std::vector<CatalogItem>* items,
                                      const json::Value& craftingData, const json::Value& line) {
  std::vector<std::string> inWindow;
  std::vector<std::string> inWorkshop;
  if (!items) return inWindow;
  const int rarity = Int(line, "rarity");
  int lowest = Int(line, "minLvl");
  int highest = Int(line, "maxLvl");
  for (const json::Value& recipe : List(craftingData, module.recipes)) {
    if (Int(recipe, "workshopLevel") != Int(line, "workshopLevel")) continue;
    lowest = std::min(lowest, Int(recipe, "minResultItemLevel"));
    highest = std::max(highest, Int(recipe, "maxResultItemLevel"));
  }
  const std::vector<CatalogFacts> facts = FactsOfEach(*items);
  for (size_t i = 0; i < items->size(); ++i) {
    const CatalogFacts& f = facts[i];
    const std::string& id = (*items)[i].itemId;
    if (f.itemClass != module.itemClass || f.rarity != rarity) continue;
    const int level = f.trainingLevelRequired;
    if (level >= Int(line, "minLvl") && level <= Int(line, "maxLvl")) inWindow.push_back(id);
    if (level >= lowest && level <= highest) inWorkshop.push_back(id);
  }
  return inWindow.empty() ? inWorkshop : inWindow;
}

bool Holds(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// ---- one call's ground

class CraftingCall {
 public:
  CraftingCall(CloudContext& ctx, const Shape& shape) : ctx_(ctx), shape_(shape) {
    const json::Value* data = ctx.titleData("craftingData");
    if (!data || !data->is_object()) server::Refuse(shape, kConfig);
    data_ = data;
    const json::Value stored = LoadSlice(ctx, kStatePlayerCraftingData);
    crafting_ = json::Value::object();
    for (const Module& m : kModules) {
      json::Value line = NormalizedLine(Field(stored, m.line));
      SettleAdCharges(line, MaxCharges(), Int64(*data_, "adRechargeTimeSec"), now());
      crafting_[m.line] = std::move(line);
    }
    changed_ = crafting_ != stored;
  }

  int64_t now() const { return ctx_.nowMs(); }
  const json::Value& data() const { return *data_; }
  int MaxCharges() const { return std::max(0, Int(*data_, "adMaxCharges")); }
  [[noreturn]] void Refuse(std::string_view text) const { server::Refuse(shape_, text); }

  const Module& ModuleOf(int64_t moduleType) const {
    for (const Module& m : kModules) {
      if (m.moduleType == moduleType) return m;
    }
    Refuse(kBadRequest);
  }
  json::Value& Line(const Module& m) {
    changed_ = true;
    return crafting_[m.line];
  }
  const json::Value& LineView(const Module& m) const { return crafting_[m.line]; }
  const json::Value& crafting() const { return crafting_; }

  json::Value Reply(const json::Value& data) {
    if (changed_) ctx_.Set(kStatePlayerCraftingData, crafting_);
    return Success(shape_, data);
  }

 private:
  CloudContext& ctx_;
  Shape shape_;
  const json::Value* data_ = nullptr;
  json::Value crafting_;
  bool changed_ = false;
};

// A rarity the client wrote as a member name or a number; -1 for anything else.
int SentRarity(const json::Value& v) {
  if (v.is_string()) return RarityFromText(v.get<std::string>());
  if (v.is_number_integer() || v.is_number_unsigned()) return Int(v);
  return -1;
}

// The recipe row the client sent, checked for shape: every key present, numbers as numbers.
json::Value SentConfig(const Params& p) {
  const json::Value& sent = p.Object("craftingConfig");
  for (const char* key : {"workshopLevel", "blueprintsRequiredAmount", "gunpowderRequired", "timeRequiredSec",
                          "minResultItemLevel", "maxResultItemLevel"}) {
    const auto it = sent.find(key);
    if (it == sent.end() || !it->is_number()) p.Refuse(kBadRequest);
  }
  for (const char* key : {"resultItemRarity", "blueprintsRequiredRarity"}) {
    const auto it = sent.find(key);
    if (it == sent.end() || SentRarity(*it) < 0) p.Refuse(kBadRequest);
  }
  return sent;
}

// The level of the first workshop of the line's type, in slot order (as the screen reads it).
int WorkshopLevel(const json::Value& gameData, const json::Value& rooms, int roomType) {
  for (const json::Value& room : List(rooms, "modules")) {
    if (Int(RoomKind(gameData, Text(room, "settingsDataUID")), "type") == roomType) return Int(room, "currentLevel");
  }
  return 0;
}

const json::Value* Recipe(const json::Value& craftingData, const Module& m, int level, int rarity) {
  for (const json::Value& row : List(craftingData, m.recipes)) {
    const json::Value& r = Field(row, "resultItemRarity");
    if (Int(row, "workshopLevel") == level && SentRarity(r) == rarity) return &row;
  }
  return nullptr;
}

// "CraftingStart": a craft from our recipe of the workshop's level and the asked rarity.
json::Value Start(CloudContext& ctx) {
  const Params p(ctx, StartShape());
  const int64_t moduleType = p.Int("moduleType");
  const json::Value sent = SentConfig(p);
  const int64_t subtype = p.Int("subtype");

  CraftingCall call(ctx, p.shape());
  const Module& m = call.ModuleOf(moduleType);
  if (!CraftingAvailable(&call.data(), ctx.titleData("actualABTestSegment"))) call.Refuse(kLocked);
  const json::Value* gameData = ctx.titleData("gameData");
  if (!gameData || !gameData->is_object()) call.Refuse(kConfig);
  // The workshop's level is read after what is due has been built.
  const ShelterData shelterData = ShelterDataOf(ctx);
  Shelter shelter = LoadShelter(ctx);
  SettleConstructions(shelterData, shelter, call.now());
  const int level = WorkshopLevel(*gameData, shelter.rooms, m.roomType);
  if (level < 1) call.Refuse(kLocked);
  if (Crafting(call.LineView(m))) call.Refuse(kBusy);
  const int rarity = SentRarity(Field(sent, "resultItemRarity"));
  const json::Value* recipe = Recipe(call.data(), m, level, rarity);
  if (!recipe) call.Refuse(kNotFound);
  if (subtype < kSubtypeMelee || subtype > kSubtypeChemical) call.Refuse(kBadRequest);

  const int blueprintRarity = SentRarity(Field(*recipe, "blueprintsRequiredRarity"));
  const int64_t blueprints = std::max<int64_t>(0, Int64(*recipe, "blueprintsRequiredAmount"));
  const int64_t gunpowderCost = std::max<int64_t>(0, Int64(*recipe, "gunpowderRequired"));
  const double seconds = std::max(0.0, Number(*recipe, "timeRequiredSec"));
  if (blueprintRarity < 1 || blueprintRarity > 5) call.Refuse(kConfig);
  const json::Value shownRow = {{"workshopLevel", Int(sent, "workshopLevel")},
                                {"blueprintsRequiredRarity", SentRarity(Field(sent, "blueprintsRequiredRarity"))},
                                {"blueprintsRequiredAmount", Int64(sent, "blueprintsRequiredAmount")},
                                {"gunpowderRequired", Int64(sent, "gunpowderRequired")},
                                {"timeRequiredSec", Number(sent, "timeRequiredSec")},
                                {"minResultItemLevel", Int(sent, "minResultItemLevel")},
                                {"maxResultItemLevel", Int(sent, "maxResultItemLevel")}};
  const json::Value ourRow = {{"workshopLevel", level},
                              {"blueprintsRequiredRarity", blueprintRarity},
                              {"blueprintsRequiredAmount", blueprints},
                              {"gunpowderRequired", gunpowderCost},
                              {"timeRequiredSec", seconds},
                              {"minResultItemLevel", Int(*recipe, "minResultItemLevel")},
                              {"maxResultItemLevel", Int(*recipe, "maxResultItemLevel")}};
  if (std::abs(Number(shownRow, "timeRequiredSec") - seconds) > 0.01 || [&] {
        json::Value a = shownRow, b = ourRow;
        a.erase("timeRequiredSec");
        b.erase("timeRequiredSec");
        return a != b;
      }()) {
    engine::Log::Info("Local backend: CraftingStart uses the recipe " + ourRow.dump() + ", the client showed " +
                      shownRow.dump());
  }

  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  json::Value& owned = Blueprints(progress)[static_cast<size_t>(blueprintRarity - 1)];
  if (Int64(owned, "amount") < blueprints) call.Refuse(kNotEnoughBlueprints);
  const double gunpowder = std::max(0.0, Number(progress, "gunpowderAmount"));
  if (std::floor(gunpowder) < static_cast<double>(gunpowderCost)) call.Refuse(kNotEnoughGunpowder);
  owned["amount"] = Int64(owned, "amount") - blueprints;
  progress["gunpowderAmount"] = gunpowder - static_cast<double>(gunpowderCost);

  json::Value& line = call.Line(m);
  line["workshopLevel"] = level;
  line["rarity"] = rarity;
  line["subtype"] = static_cast<int>(subtype);
  line["timestamp"] = call.now() + std::llround(seconds * 1000.0);
  line["minLvl"] = Int(*recipe, "minResultItemLevel");
  line["maxLvl"] = Int(*recipe, "maxResultItemLevel");

  StoreShelter(ctx, shelter);
  ctx.Set(kStatePlayerProgressData, progress);
  const json::Value blueprintsReply = {{"blueprintCurrencies", Blueprints(progress)}};
  const json::Value lineReply = line;
  return call.Reply({{"craftingProgress", lineReply},
                     {"gunpowder", static_cast<int64_t>(std::floor(Number(progress, "gunpowderAmount")))},
                     {"blueprints", blueprintsReply}});
}

// "CraftingClaim": the finished craft's item, the client's pick when the craft can give it.
json::Value Claim(CloudContext& ctx) {
  const Params p(ctx, ClaimShape());
  const int64_t moduleType = p.Int("moduleType");
  const std::string asked = p.Text("itemCatalogId");

  CraftingCall call(ctx, p.shape());
  const Module& m = call.ModuleOf(moduleType);
  const json::Value& view = call.LineView(m);
  if (!Crafting(view) || call.now() + kToleranceMs < Int64(view, "timestamp")) call.Refuse(kNotReady);

  const std::vector<CatalogItem>* items = ctx.catalog("Items");
  const Eligible eligible = EligibleItems(m, items, view);
  // The client's pick stands when it lies in the first set that is not empty; else ours is
  // drawn from that set. Past the client's two sets the craft still gives its own rarity.
  const std::vector<std::string> pool = !eligible.matching.empty()   ? eligible.matching
                                        : !eligible.fallback.empty() ? eligible.fallback
                                                                     : WithinRecipe(m, items, call.data(), view);
  if (pool.empty()) {
    engine::Log::Error("Local backend: CraftingClaim finds no item of rarity " + std::to_string(Int(view, "rarity")) +
                       " near the workshop's levels");
    call.Refuse(kConfig);
  }
  std::string granted = asked;
  if (!Holds(pool, asked)) {
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    granted = pool[pick(ctx.random())];
    engine::Log::Info("Local backend: CraftingClaim grants " + granted + ", the client asked for " + Shorten(asked));
  }
  const auto facts = FactsOf(items, granted);
  if (!facts) call.Refuse(kConfig);

  json::Value owned = LoadSlice(ctx, kStateItems);
  if (!owned.is_array()) owned = json::Value::array();
  json::Value item = NewItem(granted, facts->itemClass, NewInstanceId(ctx.random(), owned), 5);
  owned.push_back(item);
  ctx.Set(kStateItems, owned);

  json::Value& line = call.Line(m);
  line = IdleLine(Int(line, "adsCharges"), Int64(line, "adRechargeTimestamp"));
  return call.Reply({{"grantedItem", ItemReward(item)}});
}

// "CraftingSpeedupHC": the craft finished now for HC; one that is over already is free.
json::Value SpeedupHc(CloudContext& ctx) {
  const Params p(ctx, SpeedupHcShape());
  const int64_t moduleType = p.Int("moduleType");
  const int64_t shown = p.Int("hcCost");

  CraftingCall call(ctx, p.shape());
  const Module& m = call.ModuleOf(moduleType);
  if (!Crafting(call.LineView(m))) call.Refuse(kNotReady);
  const json::Value* gameData = ctx.titleData("gameData");
  if (!gameData) call.Refuse(kConfig);
  const int64_t end = Int64(call.LineView(m), "timestamp");
  const auto price = SpeedUpPrice(*gameData, PricedSecondsLeft(end, call.now()));
  if (!price) call.Refuse(kConfig);
  Wallet wallet = LoadWallet(ctx);
  if (wallet.hc < *price) call.Refuse(kNotEnoughHc);
  LogPrice("CraftingSpeedupHC", *price, shown);
  if (*price > 0) {
    wallet.hc -= *price;
    StoreWallet(ctx, wallet);
  }
  json::Value& line = call.Line(m);
  line["timestamp"] = std::min(end, call.now());
  const json::Value lineReply = line;
  return call.Reply({{"craftingProgress", lineReply}, {"hc", wallet.hc}});
}

// "CraftingSpeedupAd": one advertisement takes its share off the craft.
json::Value SpeedupAd(CloudContext& ctx) {
  const Params p(ctx, SpeedupAdShape());
  const int64_t moduleType = p.Int("moduleType");

  CraftingCall call(ctx, p.shape());
  const Module& m = call.ModuleOf(moduleType);
  if (!Crafting(call.LineView(m))) call.Refuse(kNotReady);
  if (Int(call.LineView(m), "adsCharges") < 1) call.Refuse(kLimit);
  json::Value& line = call.Line(m);
  const int charges = Int(line, "adsCharges");
  if (charges >= call.MaxCharges()) line["adRechargeTimestamp"] = call.now();  // the recharge starts now
  line["adsCharges"] = charges - 1;
  const int64_t end = Int64(line, "timestamp");
  const int64_t cut = std::max<int64_t>(0, Int64(call.data(), "adSpeedupSec")) * 1000;
  line["timestamp"] = std::min(end, std::max(call.now(), end - cut));
  return call.Reply({{"playerCraftingData", call.crafting()}});
}

// "CraftingUpdateAdCharges": the charges that came back.
json::Value UpdateAdCharges(CloudContext& ctx) {
  const Params p(ctx, SpeedupAdShape());
  CraftingCall call(ctx, p.shape());
  return call.Reply({{"playerCraftingData", call.crafting()}});
}

}  // namespace

void RegisterCraftingFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("CraftingStart", Start);
  backend.RegisterCloudFunction("CraftingClaim", Claim);
  backend.RegisterCloudFunction("CraftingSpeedupHC", SpeedupHc);
  backend.RegisterCloudFunction("CraftingSpeedupAd", SpeedupAd);
  backend.RegisterCloudFunction("CraftingUpdateAdCharges", UpdateAdCharges);
}

}  // namespace platform
