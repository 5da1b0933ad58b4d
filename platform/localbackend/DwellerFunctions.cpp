// Dwellers: what the client may change in its dwellers' records. Equipment is taken only for
// items the player owns that the dweller may wear; health is bounded by what the dweller's
// definition, fighter level and cloth allow; levels, trainings and rooms stay ours.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localbackend/GameFunctions.h"
#include "platform/localbackend/LocalBackend.h"
#include "platform/localbackend/ServerRules.h"
#include "platform/localbackend/ServerState.h"

namespace platform {
namespace {
using namespace server;

constexpr std::string_view kWeaponKey = "weaponEquippedUID";
constexpr std::string_view kClothKey = "clothEquippedUID";
// The flags the client owns: battle and travel outcomes we cannot recompute.
constexpr const char* kTakenFlags[] = {"isSquadTeamMemberDead", "isExploring", "isOutsideZizeriz", "isRecovering"};

json::Value EmptyMissions() {
  return {{"first_time", false}, {"current_chapter_uid", ""}, {"chapters", json::Value::array()}};
}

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
    for (const char* flag : kTakenFlags) d[flag] = Bool(r, flag);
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
  const json::Value missions = LoadSlice(ctx, kStatePlayerMissionsData);
  const json::Value dwellersBefore = dwellers;
  const json::Value itemsBefore = items;
  const DwellerRules rules{ctx.catalog("Items"), ctx.titleData("dwellers")};
  ApplyDwellerRecords(rules, records, dwellers, items, repair);
  if (dwellers != dwellersBefore) ctx.Set(kStatePlayerDwellersData, dwellers);
  if (items != itemsBefore) ctx.Set(kStateItems, items);
  return Success(shape, {{"playerDwellersData", dwellers},
                         {"now", ctx.nowMs()},
                         {"playerMissionsData", missions},
                         {"updatePlayerMissions", false}});
}

}  // namespace

void RegisterDwellerFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("updateDwellersData", UpdateDwellersData);
}

}  // namespace platform
