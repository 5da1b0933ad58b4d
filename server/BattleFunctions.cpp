// Battles: the end of a battle booked on our own data, and the reward items it leaves to be
// granted. The battle itself is fought on the client, so what it reports is bounded by what
// we can check: a battle is paid once, through the entry that paid its food, and only after
// the least time its squad could have won it in (BattleBound.h); the point's food cost is
// charged whatever was paid at the start, the squad's wear is worked out on our own item
// records, and rewards, progress, unlocks and rescued dwellers come only with a win at a
// point the player may fight at. The reward items are noted at the battle's end and handed
// out by a separate request that the client repeats after a crash; a repeat answers the
// same items.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "server/BattleBound.h"
#include "server/BattleEntry.h"
#include "server/ClientText.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"
#include "server/ShelterRules.h"
#include "server/StartingState.h"

namespace platform {
namespace {
using namespace server;

// Server-private: the reward items owed and granted, and the points whose fragments were
// found (the battle under way is BattleEntry's).
constexpr std::string_view kStateGrants = "_grants";
constexpr std::string_view kStateFragmentPoints = "_fragmentPoints";

constexpr std::string_view kRaidPoint = "local_point_pvp";
constexpr std::string_view kShelter = "zizeriz";
// Item wear starts once enough of the first location is done (the client's own gate).
constexpr std::string_view kWearLocation = "global_location_0";
// The tutorial's battle, whose loot comes as new; its first fight is a short scripted one.
constexpr std::string_view kTutorialPoint = "local_point_0_0";
// The client puts rescued dwellers into its first room.
constexpr std::string_view kRescueRoom = "zizeriz_module_0_0";
constexpr int kRoomTypeBarracks = 5;
constexpr int kRoomTypeCommandCenter = 6;
constexpr size_t kGrantsKept = 20;
// The client reads totals as 32-bit ints.
constexpr int64_t kMaxAmount = std::numeric_limits<int32_t>::max();

const char* const kRewardBlueprintKeys[] = {"rewardCommonBlueprints", "rewardUncommonBlueprints",
                                            "rewardRareBlueprints", "rewardEpicBlueprints",
                                            "rewardLegendaryBlueprints"};

int64_t Capped(int64_t v) { return std::clamp<int64_t>(v, 0, kMaxAmount); }
int64_t Whole(double v) {
  if (!(v > 0)) return 0;
  return static_cast<int64_t>(std::min(std::floor(v), static_cast<double>(kMaxAmount)));
}

// A stored amount: whole numbers stay whole.
void SetAmount(json::Value& object, const char* key, double value) {
  if (value == std::floor(value) && std::fabs(value) < 9e15) {
    object[key] = static_cast<int64_t>(value);
  } else {
    object[key] = value;
  }
}

// A server-private value of the expected kind; anything else reads as `empty`.
json::Value LoadPrivate(CloudContext& ctx, std::string_view key, const json::Value& empty) {
  std::optional<json::Value> stored = ctx.Take(key);
  if (!stored) return empty;
  if (stored->type() != empty.type()) {
    engine::Log::Warning("Local backend: the stored '" + std::string(key) + "' is not a " + empty.type_name() +
                         "; it is read as empty");
    return empty;
  }
  return std::move(*stored);
}

// The same read only, shared with the value the backend keeps parsed: storing a changed copy
// then writes only what changed.
std::shared_ptr<const json::Value> ViewPrivate(CloudContext& ctx, std::string_view key, const json::Value& empty) {
  std::shared_ptr<const json::Value> stored = ctx.View(key);
  if (!stored) return std::make_shared<const json::Value>(empty);
  if (stored->type() != empty.type()) {
    engine::Log::Warning("Local backend: the stored '" + std::string(key) + "' is not a " + empty.type_name() +
                         "; it is read as empty");
    return std::make_shared<const json::Value>(empty);
  }
  return stored;
}

std::string Joined(const std::vector<std::string>& list) {
  std::string s;
  for (const std::string& x : list) s += (s.empty() ? "" : ",") + x;
  return s;
}

// ---- reply records

json::Value EmptyBlueprints() {
  json::Value list = json::Value::array();
  for (int r = 1; r <= 5; ++r) list.push_back({{"rarity", RarityName(r)}, {"amount", 0}});
  return {{"blueprintCurrencies", std::move(list)}};
}

Shape BattleEndShape() {
  Shape shape = {{"success", false},
                 {"errorCode", ""},
                 {"error", ""},
                 {"playerMissionsData", EmptyMissions()},
                 {"updatePlayerMissions", false}};
  shape.update(StoryFields());
  shape.update({{"fragmentsWereUpdated", false},
                {"fragmentsAmount", 0},
                {"backpackFood", 0},
                {"backpackSC", 0},
                {"backpackHC", 0},
                {"food", 0},
                {"sc", 0},
                {"hc", 0},
                {"gunpowder", 0},
                {"blueprints", EmptyBlueprints()},
                {"rescuedDwellers", json::Value::array()}});
  return shape;
}

Shape RewardItemsShape(int64_t now) {
  return {{"success", false}, {"error", ""}, {"now", now}, {"newPlayerItems", json::Value::array()}};
}

// ---- battle points

enum class PointKind { Main, Event, Raid };

// A battle point as we judge it: where it is, what it costs, whether a win there counts.
struct BattlePoint {
  PointKind kind = PointKind::Main;
  std::string uid;
  std::string location;
  const json::Value* title = nullptr;  // the location's localPoints entry
  const json::Value* lineUp = nullptr; // its enemies: [{"enemy_id", "factor"}]; none for a raid
  int index = 0;                       // among the location's main points
  int mainPoints = 0;                  // main points of the location
  std::string rewardId;                // an event battle's lootbox reward
  int64_t foodCost = 0;
  bool eligible = false;
  int64_t raidScCap = 0;   // the most soft currency a raid may bring
  int64_t raidSet = 0;     // the day's targets it is against
  int64_t raidBeaten = -1;  // the opponent already beaten during the entry
};

int ProgressAmount(json::Value& progress, std::string_view location) {
  const json::Value* entry = LocationProgress(progress, location);
  return entry ? std::max(0, Int(*entry, "mainProgressAmount")) : 0;
}

// Open: the first location, or one whose progress says it is unlocked.
bool LocationOpen(const json::Value& locations, json::Value& progress, std::string_view uid) {
  if (!locations.empty() && TextView(locations[0], "uid") == uid) return true;
  const json::Value* entry = LocationProgress(progress, uid);
  return entry && !Bool(*entry, "isLocked");
}

// The day's targets as a raid's end sees them. The raid's opponent is the one its settlement
// ("ProcessPvpBattle") beat during the entry, when that came first; otherwise one not beaten
// yet, whose defeat is settled later.
struct RaidTargets {
  int64_t set = 0;          // the set's expiry: which day's targets
  int64_t beaten = -1;      // the index of the opponent beaten during the entry, not paid yet
  int64_t cost = 0;         // its food cost, else the cheapest of those not beaten
  int64_t largestSc = 0;    // its soft currency, else the largest of those not beaten
  bool anyOpponent = false;
};

RaidTargets RaidTargetsOf(const json::Value& targets, const json::Value& pvpTitle, const json::Value& battle) {
  RaidTargets r;
  r.set = Int64(targets, "expirationTimestamp");
  const json::Value& opponents = List(targets, "opponents");
  std::set<int64_t> defeated;
  for (const json::Value& i : List(targets, "opponentsDefeated")) defeated.insert(Int64(i));
  const json::Value& costs = List(pvpTitle, "costOfBattlePerTargetLevel");
  const auto costOf = [&](const json::Value& opponent) -> int64_t {
    if (costs.empty()) return 0;
    const int level = Int(opponent, "playerLevel");
    const size_t at = level >= 0 && static_cast<size_t>(level) < costs.size() ? static_cast<size_t>(level)
                                                                               : costs.size() - 1;
    return std::max<int64_t>(0, Int64(costs[at]));
  };
  const auto scOf = [](const json::Value& opponent) { return Int64(Field(opponent, "resources"), "sc"); };
  if (Int64(battle, "raidSet") == r.set) {
    for (const json::Value& i : List(battle, "raidDefeated")) {
      const int64_t index = Int64(i);
      if (index < 0 || static_cast<size_t>(index) >= opponents.size() || RaidPaid(battle, index)) continue;
      const json::Value& opponent = opponents[static_cast<size_t>(index)];
      r.beaten = index;
      r.cost = costOf(opponent);
      r.largestSc = scOf(opponent);
      r.anyOpponent = true;
      return r;
    }
  }
  for (size_t i = 0; i < opponents.size(); ++i) {
    const json::Value& o = opponents[i];
    if (!o.is_object() || defeated.count(static_cast<int64_t>(i)) || Int(o, "victories") > 0) continue;
    r.cost = r.anyOpponent ? std::min(r.cost, costOf(o)) : costOf(o);
    r.largestSc = std::max(r.largestSc, scOf(o));
    r.anyOpponent = true;
  }
  return r;
}

// What judging a point reads.
struct PointData {
  const json::Value& locations;  // globalLocations.globalLocations
  const json::Value& invasions;  // invasionEventData
  const json::Value& pvp;        // pvpOpponentsData
};

// The point of `uid`, or none. A running invasion's battle takes precedence over the title
// point of the same uid (the event rewrites its location's points while it runs).
std::optional<BattlePoint> FindPoint(const PointData& data, std::string_view uid, json::Value& progress,
                                     const json::Value& invasion, const json::Value& targets,
                                     const json::Value& battle) {
  for (const json::Value& location : data.locations) {
    int index = 0;
    int mainPoints = 0;
    std::optional<BattlePoint> found;
    for (const json::Value& point : List(location, "localPoints")) {
      const std::string pointUid = Text(point, "uid");
      if (pointUid == kRaidPoint) {
        if (pointUid == uid) {
          found = BattlePoint{};
          found->kind = PointKind::Raid;
          found->title = &point;
        }
        continue;
      }
      if (pointUid == uid && !found) {
        found = BattlePoint{};
        found->title = &point;
        found->index = index;
      }
      ++index;
      ++mainPoints;
    }
    if (!found) continue;
    BattlePoint p = *found;
    p.uid = std::string(uid);
    p.location = Text(location, "uid");
    p.mainPoints = mainPoints;

    if (p.kind == PointKind::Raid) {
      const RaidTargets raid = RaidTargetsOf(targets, data.pvp, battle);
      p.foodCost = raid.cost;
      p.eligible = raid.anyOpponent;
      p.raidScCap = raid.largestSc;
      p.raidSet = raid.set;
      p.raidBeaten = raid.beaten;
      return p;
    }
    for (const json::Value& event : List(invasion, "currentInvokedEvents")) {
      const json::Value* config = FindById(List(data.invasions, "eventConfigs"), "id", Text(event, "id"));
      if (!config || TextView(*config, "map_location") != p.location) continue;
      const json::Value& battles = List(*config, "battles");
      if (static_cast<size_t>(p.index) >= battles.size()) continue;
      const json::Value* battleConfig =
          FindById(List(data.invasions, "battleConfigs"), "battle_id", Text(battles[static_cast<size_t>(p.index)]));
      if (!battleConfig) continue;
      p.kind = PointKind::Event;
      p.lineUp = &List(*battleConfig, "enemies");
      p.rewardId = Text(*battleConfig, "rewardId");
      p.foodCost = std::max<int64_t>(0, Int64(*battleConfig, "food_cost"));
      // Each of the event's battles pays once: the one its progress is at.
      p.eligible = p.index == ProgressAmount(progress, p.location);
      return p;
    }
    p.foodCost = std::max<int64_t>(0, Int64(*p.title, "cost"));
    p.lineUp = &List(*p.title, "enemies");
    p.eligible = LocationOpen(data.locations, progress, p.location) && p.index <= ProgressAmount(progress, p.location);
    return p;
  }
  return std::nullopt;
}

// ---- the squad

// The dwellers are read from the value kept parsed and copied only once one of them changes:
// most battle ends change none.
// Where each of `uids` first stands in the dwellers list.
std::vector<std::optional<size_t>> DwellersAt(Shelter& shelter, const std::vector<std::string>& uids) {
  if (!Field(shelter.Dwellers(), "dwellers").is_array()) {
    Ensure(shelter.OwnDwellers(), "dwellers", json::Value::array());
  }
  return PlacesById(shelter.Dwellers()["dwellers"], "uid", uids);
}

std::optional<size_t> DwellerAt(Shelter& shelter, const std::string& uid) { return DwellersAt(shelter, {uid})[0]; }

const json::Value& DwellerView(const Shelter& shelter, size_t index) { return shelter.Dwellers()["dwellers"][index]; }
json::Value& OwnDweller(Shelter& shelter, size_t index) { return shelter.OwnDwellers()["dwellers"][index]; }

void SetDwellerField(Shelter& shelter, size_t index, const char* key, json::Value value) {
  if (Field(DwellerView(shelter, index), key) != value) OwnDweller(shelter, index)[key] = std::move(value);
}

json::Value* FirstRoomOfType(const json::Value& gameData, json::Value& rooms, int type) {
  for (json::Value& room : Ensure(rooms, "modules", json::Value::array())) {
    if (!room.is_object()) continue;
    const std::string kind = Text(room, "settingsDataUID");
    if (!kind.empty() && Int(RoomKind(gameData, kind), "type") == type) return &room;
  }
  return nullptr;
}

json::Value* RoomByUid(json::Value& rooms, std::string_view uid) {
  for (json::Value& room : Ensure(rooms, "modules", json::Value::array())) {
    if (room.is_object() && TextView(room, "uid") == uid) return &room;
  }
  return nullptr;
}

std::vector<std::string> Texts(const json::Value& list) {
  std::vector<std::string> out;
  for (const json::Value& v : list) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

bool CheckTexts(const json::Value& list) {
  return std::all_of(list.begin(), list.end(), [](const json::Value& v) { return v.is_string(); });
}

// A dweller record as the client sends it: the fields we take must have their types.
bool IsDwellerRecord(const json::Value& r) {
  return r.is_object() && Field(r, "uid").is_string() && Field(r, "health").is_number() &&
         Field(r, "isSquadTeamMemberDead").is_boolean() && Field(r, "isOutsideZizeriz").is_boolean() &&
         Field(r, "isExploring").is_boolean();
}

bool IsItemUpdate(const json::Value& r) {
  return r.is_object() && Field(r, "instanceId").is_string() && Field(r, "durability").is_number();
}

// The squad's records after the battle: health and the three battle flags are the client's,
// but a member we hold dead stays dead (only a revival or a return home brings it back); a
// lost battle brings everyone home.
void ApplySquadRecords(const std::vector<std::string>& squad, const std::vector<std::optional<size_t>>& places,
                       const json::Value& records, bool won, Shelter& shelter) {
  for (size_t k = 0; k < squad.size(); ++k) {
    const std::string& uid = squad[k];
    const std::optional<size_t> at = places[k];
    if (!at) continue;
    for (const json::Value& r : records) {
      if (TextView(r, "uid") != uid) continue;
      const json::Value& d = DwellerView(shelter, *at);
      const int64_t maxHealth = std::max<int64_t>(0, Int64(d, "maxHealth"));
      const bool dead = Bool(d, "isSquadTeamMemberDead") || Bool(r, "isSquadTeamMemberDead");
      SetDwellerField(shelter, *at, "health", std::clamp<int64_t>(Int64(r, "health"), 0, maxHealth));
      SetDwellerField(shelter, *at, "isSquadTeamMemberDead", dead);
      SetDwellerField(shelter, *at, "isOutsideZizeriz", Bool(r, "isOutsideZizeriz"));
      SetDwellerField(shelter, *at, "isExploring", Bool(r, "isExploring"));
      break;
    }
    if (!won) {
      SetDwellerField(shelter, *at, "isSquadTeamMemberDead", false);
      SetDwellerField(shelter, *at, "isOutsideZizeriz", false);
    }
  }
}

// The barracks and the command centre follow the client's lists only when those hold the
// same dwellers as the two rooms do now (a new order, or a dweller moved between them).
// The rooms changed are noted as edited.
void ApplyRoomLists(const json::Value& gameData, Shelter& shelter, const json::Value& barracksSent,
                    const json::Value& commandSent) {
  json::Value& rooms = shelter.rooms;
  json::Value* barracks = FirstRoomOfType(gameData, rooms, kRoomTypeBarracks);
  json::Value* command = FirstRoomOfType(gameData, rooms, kRoomTypeCommandCenter);
  if (!barracks || !command) return;
  const std::vector<std::string> b = Texts(barracksSent);
  const std::vector<std::string> c = Texts(commandSent);
  std::vector<std::string> sent = b;
  sent.insert(sent.end(), c.begin(), c.end());
  std::vector<std::string> held = Texts(List(*barracks, "dwellersInside"));
  const std::vector<std::string> inCommand = Texts(List(*command, "dwellersInside"));
  held.insert(held.end(), inCommand.begin(), inCommand.end());
  std::sort(sent.begin(), sent.end());
  std::sort(held.begin(), held.end());
  if (sent != held || std::adjacent_find(sent.begin(), sent.end()) != sent.end()) return;
  const auto fits = [&](const json::Value& room, size_t count) {
    const json::Value& row = LevelRow(gameData, Text(room, "settingsDataUID"), Int(room, "currentLevel"));
    return static_cast<int64_t>(count) <= Int64(row, "dwellers_capacity");
  };
  if (!fits(*barracks, b.size()) || !fits(*command, c.size())) return;
  const json::Value newBarracks(b);
  const json::Value newCommand(c);
  if ((*barracks)["dwellersInside"] == newBarracks && (*command)["dwellersInside"] == newCommand) return;
  (*barracks)["dwellersInside"] = newBarracks;
  (*command)["dwellersInside"] = newCommand;
  RoomEdited(shelter, barracks);
  RoomEdited(shelter, command);
  std::vector<std::string> members = b;
  members.insert(members.end(), c.begin(), c.end());
  const std::vector<std::optional<size_t>> places = DwellersAt(shelter, members);
  const std::string barracksUid = Text(*barracks, "uid");
  const std::string commandUid = Text(*command, "uid");
  for (size_t k = 0; k < members.size(); ++k) {
    if (places[k]) SetDwellerField(shelter, *places[k], "moduleUID", k < b.size() ? barracksUid : commandUid);
  }
}

// ---- wear

// The items as kept parsed, copied only once the call changes one.
struct SharedItems {
  std::shared_ptr<const json::Value> kept;
  std::optional<json::Value> own;
  const json::Value& Read() const { return own ? *own : *kept; }
  json::Value& Write() {
    if (!own) own = *kept;
    return *own;
  }
};

std::optional<size_t> ItemAt(const json::Value& items, std::string_view instanceId) {
  if (!items.is_array() || instanceId.empty()) return std::nullopt;
  for (size_t i = 0; i < items.size(); ++i) {
    if (TextView(items[i], "instanceId") == instanceId) return i;
  }
  return std::nullopt;
}

struct WearResult {
  std::vector<std::string> destroyed;        // instance ids
  std::map<std::string, int> worn;           // instance id → new durability, for those left
  int64_t blueprints[5] = {};                // COMMON … LEGENDARY
};

// Every weapon and cloth the squad wears loses one durability point, undestroyable ones
// aside; an item worn out is gone, and a lost cloth takes its defense off the wearer.
WearResult Wear(const std::vector<std::optional<size_t>>& places, const std::vector<CatalogItem>* catalog,
                const json::Value& dwellersTitle, bool crafting, Shelter& shelter, SharedItems& items) {
  WearResult result;
  const json::Value& fighterRows = List(dwellersTitle, "trainingData");
  for (const std::optional<size_t>& at : places) {
    if (!at) continue;
    for (const char* key : {"weaponEquippedUID", "clothEquippedUID"}) {
      const std::string instanceId = Text(DwellerView(shelter, *at), key);
      const std::optional<size_t> itemAt = ItemAt(items.Read(), instanceId);
      const bool seen = result.worn.count(instanceId) > 0 || std::find(result.destroyed.begin(), result.destroyed.end(),
                                                                          instanceId) != result.destroyed.end();
      if (!itemAt || seen) continue;
      const json::Value& item = items.Read()[*itemAt];
      const auto facts = FactsOf(catalog, Text(item, "id"));
      if (facts && facts->undestroyable) continue;
      const int durability = std::clamp(Int(item, "durability"), 0, 5) - 1;
      if (durability >= 1) {
        if (Field(item, "durability") != json::Value(durability)) items.Write()[*itemAt]["durability"] = durability;
        result.worn[instanceId] = durability;
        continue;
      }
      result.destroyed.push_back(instanceId);
      json::Value* d = &OwnDweller(shelter, *at);
      (*d)[key] = "";
      if (std::string_view(key) == "clothEquippedUID") {
        const int level = Int(*d, "trainingLevel");
        if (level >= 1 && static_cast<size_t>(level) <= fighterRows.size()) {
          const int64_t maxHealth =
              std::max<int64_t>(0, Int64(fighterRows[static_cast<size_t>(level) - 1], "newInitialMaxHealth"));
          (*d)["maxHealth"] = maxHealth;
          (*d)["health"] = std::clamp<int64_t>(Int64(*d, "health"), 0, maxHealth);
        }
      }
      if (crafting && facts && facts->rarity >= 1 && facts->rarity <= 5) ++result.blueprints[facts->rarity - 1];
    }
  }
  if (!result.destroyed.empty()) {
    json::Value kept = json::Value::array();
    for (json::Value& item : items.Write()) {
      const std::string id = Text(item, "instanceId");
      if (std::find(result.destroyed.begin(), result.destroyed.end(), id) == result.destroyed.end()) {
        kept.push_back(std::move(item));
      }
    }
    items.Write() = std::move(kept);
  }
  return result;
}

// The client's own wear lists are compared with ours; ours stand.
void CompareWear(const WearResult& wear, const json::Value& toDestroy, const json::Value& toUpdate,
                 const std::vector<int64_t>& sentBlueprints) {
  std::vector<std::string> sent = Texts(toDestroy);
  std::vector<std::string> ours = wear.destroyed;
  std::sort(sent.begin(), sent.end());
  std::sort(ours.begin(), ours.end());
  if (sent != ours) {
    engine::Log::Info("Local backend: processEndBattle destroys [" + Joined(ours) + "], the client showed [" +
                      Shorten(Joined(sent), kClientListMax) + "]");
  }
  std::map<std::string, int> updated;
  for (const json::Value& r : toUpdate) updated[Text(r, "instanceId")] = Int(r, "durability");
  if (updated != wear.worn) {
    const auto list = [](const std::map<std::string, int>& m) {
      std::vector<std::string> out;
      for (const auto& [id, d] : m) out.push_back(id + ":" + std::to_string(d));
      return Joined(out);
    };
    engine::Log::Info("Local backend: processEndBattle wears [" + list(wear.worn) + "], the client showed [" +
                      Shorten(list(updated), kClientListMax) + "]");
  }
  if (sentBlueprints != std::vector<int64_t>(std::begin(wear.blueprints), std::end(wear.blueprints))) {
    engine::Log::Info("Local backend: processEndBattle gives its own blueprints for the destroyed items");
  }
}

// ---- rewards

struct Amounts {
  int64_t sc = 0;
  int64_t hc = 0;
  int64_t food = 0;
  int64_t gunpowder = 0;
  int64_t blueprints[5] = {};
};

Amounts TitleRewards(const json::Value& point) {
  Amounts a;
  a.sc = Capped(Int64(point, "rewardSC"));
  a.hc = Capped(Int64(point, "rewardHC"));
  a.food = Capped(Int64(point, "rewardFood"));
  a.gunpowder = Capped(Int64(point, "rewardGunpowder"));
  for (size_t i = 0; i < 5; ++i) a.blueprints[i] = Capped(Int64(point, kRewardBlueprintKeys[i]));
  return a;
}

// The lootbox reward of that id exactly (the shared look-up falls back to the first).
const json::Value* ExactReward(const json::Value& lootboxData, std::string_view rewardId) {
  return rewardId.empty() ? nullptr : FindById(List(lootboxData, "rewards"), "id", rewardId);
}

// Soft currency, food and gunpowder up to the free room; hard currency and blueprints in
// full. Returns what was credited.
Amounts Credit(const Amounts& reward, const json::Value& gameData, const json::Value& rooms, Wallet& wallet,
               json::Value& progress) {
  Amounts e;
  const double food = std::max(0.0, Number(progress, "foodAmount"));
  const double gunpowder = std::max(0.0, Number(progress, "gunpowderAmount"));
  // The free room is never below 0: a reward of none needs no look at the stores.
  const auto fitting = [&](int64_t amount, Resource resource, double balance) {
    return amount <= 0 ? amount : std::min(amount, FreeRoom(gameData, rooms, resource, balance));
  };
  e.sc = fitting(reward.sc, Resource::Money, static_cast<double>(wallet.sc));
  e.food = fitting(reward.food, Resource::Food, food);
  e.gunpowder = fitting(reward.gunpowder, Resource::Gunpowder, gunpowder);
  e.hc = std::min(reward.hc, kMaxAmount - std::min(kMaxAmount, wallet.hc));
  wallet.sc += e.sc;
  wallet.hc += e.hc;
  if (e.food > 0) SetAmount(progress, "foodAmount", food + static_cast<double>(e.food));
  if (e.gunpowder > 0) SetAmount(progress, "gunpowderAmount", gunpowder + static_cast<double>(e.gunpowder));
  for (int r = 0; r < 5; ++r) {
    e.blueprints[r] = reward.blueprints[r];
    AddBlueprints(progress, r + 1, reward.blueprints[r]);
  }
  return e;
}

std::vector<int64_t> BlueprintAmounts(const json::Value& record) {
  std::vector<int64_t> amounts(5, 0);
  for (const json::Value& entry : List(record, "blueprintCurrencies")) {
    const json::Value& rarity = Field(entry, "rarity");
    const int r = rarity.is_string() ? RarityFromText(rarity.get<std::string>()) : Int(rarity);
    if (r >= 1 && r <= 5) amounts[static_cast<size_t>(r - 1)] += Int64(entry, "amount");
  }
  return amounts;
}

struct ClientRewards {
  double food = 0;
  double sc = 0;
  double hc = 0;
  double gunpowder = 0;
  std::vector<int64_t> blueprints;
};

void CompareRewards(const Amounts& ours, const ClientRewards& sent) {
  const auto same = [](int64_t a, double b) { return static_cast<double>(a) == std::floor(std::max(0.0, b)); };
  const std::vector<int64_t> bp(std::begin(ours.blueprints), std::end(ours.blueprints));
  if (same(ours.food, sent.food) && same(ours.sc, sent.sc) && same(ours.hc, sent.hc) &&
      same(ours.gunpowder, sent.gunpowder) && bp == sent.blueprints) {
    return;
  }
  const auto f = [](double v) { return std::to_string(Whole(v)); };
  engine::Log::Info("Local backend: processEndBattle credits food " + std::to_string(ours.food) + ", sc " +
                    std::to_string(ours.sc) + ", hc " + std::to_string(ours.hc) + ", gunpowder " +
                    std::to_string(ours.gunpowder) + ", the client showed food " + f(sent.food) + ", sc " +
                    f(sent.sc) + ", hc " + f(sent.hc) + ", gunpowder " + f(sent.gunpowder) +
                    (bp == sent.blueprints ? "" : " and other blueprints"));
}

// ---- the grants ledger

int64_t NextSeq(const json::Value& grants) {
  int64_t seq = 0;
  for (const json::Value& g : grants) seq = std::max(seq, Int64(g, "seq"));
  return seq + 1;
}

// The newest entries are kept; granted ones go before entries still owed.
void PruneGrants(json::Value& grants) {
  while (grants.size() > kGrantsKept) {
    auto victim = std::find_if(grants.begin(), grants.end(),
                               [](const json::Value& g) { return TextView(g, "state") != "pending"; });
    if (victim == grants.end()) victim = grants.begin();
    grants.erase(victim);
  }
}

void AddGrant(json::Value& grants, json::Value entry, int64_t now) {
  entry["seq"] = NextSeq(grants);
  entry["state"] = "pending";
  entry["instanceIds"] = json::Value::array();
  entry["atMs"] = now;
  grants.push_back(std::move(entry));
  PruneGrants(grants);
}

// ---- "processEndBattle"

struct EndBattleRequest {
  bool won = false;
  const json::Value* dwellersToUpdate = nullptr;
  const json::Value* barracksDwellers = nullptr;
  const json::Value* commandCenterDwellers = nullptr;
  double progressAmount = 0;
  bool progressCompleted = false;
  std::string unlockLocation;
  const json::Value* itemsToDestroy = nullptr;
  const json::Value* itemsToUpdate = nullptr;
  std::string pointUid;
  const json::Value* rescued = nullptr;
  ClientRewards rewards;
  std::vector<int64_t> destroyedBlueprints;
};

// Every key in the client's order, each of its type; the lists' entries too.
EndBattleRequest ReadEndBattle(const Params& p) {
  EndBattleRequest r;
  r.won = p.Bool("wonBattle");
  const json::Value& backpack = p.Array("itemsFromBackpack");
  p.TextOrNull("deadGlobalLocationUID");
  p.TextOrNull("deadLocalPointUID");
  r.dwellersToUpdate = &p.Array("dwellersToUpdate");
  p.TextOrNull("barracksUID");
  p.TextOrNull("commandCenterUID");
  r.barracksDwellers = &p.Array("barracksDwellers");
  r.commandCenterDwellers = &p.Array("commandCenterDwellers");
  p.TextOrNull("currentGlobalLocationUID");
  r.progressAmount = p.Number("progressAmount");
  r.progressCompleted = p.Bool("progressCompleted");
  r.unlockLocation = p.TextOrNull("unlockGlobalLocation");
  r.itemsToDestroy = &p.Array("itemsToDestroy");
  r.itemsToUpdate = &p.Array("itemsToUpdateDurability");
  r.pointUid = p.Text("localPointUID");
  r.rescued = &p.Array("rescuedDwellers");
  r.rewards.food = p.Number("foodReward");
  r.rewards.sc = p.Number("scReward");
  r.rewards.hc = p.Number("hcReward");
  r.rewards.gunpowder = p.Number("gunpowderReward");
  r.rewards.blueprints = BlueprintAmounts(p.Object("blueprintReward"));
  r.destroyedBlueprints = BlueprintAmounts(p.Object("blueprintsFromDestroyedItems"));

  const auto all = [](const json::Value& list, bool (*ok)(const json::Value&)) {
    return std::all_of(list.begin(), list.end(), ok);
  };
  if (!all(backpack, IsItemUpdate) || !all(*r.itemsToUpdate, IsItemUpdate) ||
      !all(*r.dwellersToUpdate, IsDwellerRecord) ||
      !CheckTexts(*r.barracksDwellers) || !CheckTexts(*r.commandCenterDwellers) || !CheckTexts(*r.itemsToDestroy) ||
      !all(*r.rescued, [](const json::Value& d) { return d.is_object() && Field(d, "uid").is_string(); })) {
    engine::Log::Info("Local backend: a request is refused: a list of processEndBattle holds a malformed entry");
    p.Refuse(kBadRequest);
  }
  return r;
}

// The location's main progress after a win at its point `index`; the unlock the point gives.
struct ProgressChange {
  bool unlocked = false;
  std::string unlockUid;
};

ProgressChange AdvanceProgress(const BattlePoint& point, const json::Value& locations, json::Value& progress) {
  ProgressChange change;
  if (point.kind == PointKind::Raid) return change;
  json::Value& entry = EnsureLocationProgress(progress, point.location);
  const int amount = std::max(0, Int(entry, "mainProgressAmount"));
  if (point.index == amount) {
    entry["mainProgressAmount"] = amount + 1;
    if (point.kind == PointKind::Main) entry["mainProgressCompleted"] = amount + 1 >= point.mainPoints;
  }
  if (point.kind != PointKind::Main) return change;
  change.unlockUid = Text(*point.title, "globalLocationUnlock");
  if (!change.unlockUid.empty() && FindById(locations, "uid", change.unlockUid) &&
      !LocationOpen(locations, progress, change.unlockUid)) {
    EnsureLocationProgress(progress, change.unlockUid)["isLocked"] = false;
    change.unlocked = true;
  }
  return change;
}

// The point's rescued dwellers not yet in the shelter join it in the first room.
std::vector<std::string> Rescue(const BattlePoint& point, const json::Value& dwellersTitle, const ShelterData& data,
                                Shelter& shelter, int64_t now) {
  std::vector<std::string> rescued;
  if (point.kind != PointKind::Main) return rescued;
  for (const json::Value& uid : List(*point.title, "rewardCharacters")) {
    const std::string id = Text(uid);
    if (id.empty() || DwellerAt(shelter, id)) continue;
    const json::Value* def = FindById(List(dwellersTitle, "dwellers"), "uid", id);
    if (!def) continue;
    json::Value* room = RoomByUid(shelter.rooms, kRescueRoom);
    if (room) {
      Checkpoint(data, *room, shelter.Dwellers(), now);
      Ensure(*room, "dwellersInside", json::Value::array()).push_back(id);
      RoomEdited(shelter, room);
    }
    const std::string roomUid = room ? std::string(kRescueRoom) : std::string();
    shelter.OwnDwellers()["dwellers"].push_back(NewDweller(*def, dwellersTitle, roomUid));
    rescued.push_back(id);
  }
  return rescued;
}

// A raid's: read where a point's line-up is, never copied.
const json::Value& NoLineUp() {
  static const json::Value kNone = json::Value::array();
  return kNone;
}

json::Value ProcessEndBattle(CloudContext& ctx) {
  // The same for every call: built once.
  static const Shape shape = BattleEndShape();
  const Params params(ctx, shape);
  const EndBattleRequest req = ReadEndBattle(params);
  const int64_t now = ctx.nowMs();

  // 1. Constructions the client already counts as done, then the point.
  const ShelterData data = ShelterDataOf(ctx);
  // The rooms change only through RoomEdited or settling.
  Shelter shelter = LoadShelter(ctx, /*shareDwellers=*/true, /*takeRooms=*/true);
  Progress progressRules(ctx);
  // Level rises reach the story when the shelter is stored.
  SettleConstructions(data, shelter, now);

  // Taken rather than copied: nearly every battle end changes it (its food at least).
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  // A copy of the kept value, which stays as it was: storing a changed copy writes only what
  // changed.
  json::Value battle = LoadBattle(ctx);
  const json::Value battleBefore = battle;
  const json::Value& locations = List(Title(ctx, "globalLocations"), "globalLocations");
  const PointData pointData{locations, Title(ctx, "invasionEventData"), Title(ctx, "pvpOpponentsData")};
  // Read only here: shared, so that the next battle end finds them parsed.
  const std::optional<BattlePoint> found =
      FindPoint(pointData, req.pointUid, progress, *ViewSlice(ctx, kStateInvasionProgress),
                *ViewSlice(ctx, kStatePvpTargetsData), battle);
  if (!found) {
    engine::Log::Info("Local backend: processEndBattle is refused: no battle point '" + Shorten(req.pointUid) + "'");
    params.Refuse(kNotFound);
  }
  const BattlePoint& point = *found;

  // 2. The entry: a battle is paid through the entry that opened it, once, for its whole
  // food cost (what the start did not pay is charged now) and a fight's worth of time.
  const bool entered = EntryOpenFor(battle, point.uid);
  double foodPaid = 0;
  if (entered) {
    const double food = std::max(0.0, Number(progress, "foodAmount"));
    foodPaid = Number(battle, "foodPaid");
    const double shortfall = static_cast<double>(point.foodCost) - foodPaid;
    if (shortfall > 0 && food > 0) {
      const double charged = std::min(shortfall, food);
      SetAmount(progress, "foodAmount", food - charged);
      foodPaid += charged;
    }
  }
  // The squad: the barracks as they stand before the client's lists are taken.
  const json::Value& gameData = data.game();
  const json::Value& dwellersTitle = Title(ctx, "dwellers");
  // Read from the values kept parsed, which stay as they are; copied only once changed.
  const std::shared_ptr<const json::Value> dwellersBefore = shelter.sharedDwellers;
  SharedItems items{ViewSlice(ctx, kStateItems), std::nullopt};
  std::vector<std::string> squad;
  if (json::Value* barracks = FirstRoomOfType(gameData, shelter.rooms, kRoomTypeBarracks)) {
    squad = Texts(List(*barracks, "dwellersInside"));
  }
  // Where the squad stands in the dwellers list, which no step below reorders.
  const std::vector<std::optional<size_t>> squadPlaces = DwellersAt(shelter, squad);

  const int64_t elapsedMs = now - Int64(battle, "startedMs");
  const WinBound bound = LeastTimeToWin(
      {ctx.serverSettings(), Title(ctx, "enemies"), dwellersTitle, Title(ctx, "powerupData"), ctx.catalog("Items")},
      point.lineUp ? *point.lineUp : NoLineUp(),
      SquadFighters(squad, squadPlaces, List(shelter.Dwellers(), "dwellers"), items.Read()),
      Texts(List(battle, "powerupsUsed")));
  const int64_t leastMs = bound.leastMs;
  const bool tutorialFirst = point.kind == PointKind::Main && point.uid == kTutorialPoint &&
                             point.index >= ProgressAmount(progress, point.location);
  if (entered) CloseBattleEntry(battle);
  std::string unpaid;
  if (!point.eligible) {
    unpaid = "a point the player may not fight at";
  } else if (!entered) {
    unpaid = "no battle was entered there";
  } else if (foodPaid < static_cast<double>(point.foodCost)) {
    unpaid = std::to_string(Whole(foodPaid)) + " of its " + std::to_string(point.foodCost) + " food were paid";
  } else if (elapsedMs < leastMs && !tutorialFirst) {
    unpaid = bound.leastMs == kNoWinPossible
                 ? std::string("its squad deals no damage")
                 : std::to_string(elapsedMs) + " ms after its entry, less than the " + std::to_string(leastMs) +
                       " its squad needs at best";
  }
  const bool rewarded = req.won && unpaid.empty();
  if (req.won && !rewarded) {
    engine::Log::Info("Local backend: processEndBattle gives nothing for a win at '" + point.uid + "': " + unpaid);
  }

  // 3. The squad's records and rooms, as the client reports them.
  ApplySquadRecords(squad, squadPlaces, *req.dwellersToUpdate, req.won, shelter);
  ApplyRoomLists(gameData, shelter, *req.barracksDwellers, *req.commandCenterDwellers);

  // 4. Wear, once the first location is far enough along.
  const bool crafting = CraftingAvailable(ctx.titleData("craftingData"), ctx.titleData("actualABTestSegment"));
  const int wearGate = Int(gameData, "amountOfCityBattlesToUnlockDurabilityItemsConsumption");
  if (ProgressAmount(progress, kWearLocation) > wearGate) {
    const WearResult wear = Wear(squadPlaces, ctx.catalog("Items"), dwellersTitle, crafting, shelter, items);
    for (int r = 0; r < 5; ++r) AddBlueprints(progress, r + 1, wear.blueprints[r]);
    CompareWear(wear, *req.itemsToDestroy, *req.itemsToUpdate, req.destroyedBlueprints);
  } else if (!req.itemsToDestroy->empty() || !req.itemsToUpdate->empty()) {
    engine::Log::Info("Local backend: processEndBattle wears no items yet, the client showed some");
  }

  // 5–9. Only a win at a point the player may fight at brings anything.
  Wallet wallet = LoadWallet(ctx);
  const Wallet walletBefore = wallet;
  const std::shared_ptr<const json::Value> fragmentPointsBefore =
      ViewPrivate(ctx, kStateFragmentPoints, json::Value::array());
  // A grant is added to the list taken from the store, not to a copy: the list is long.
  const auto grant = [&](json::Value entry) {
    json::Value grants = LoadPrivate(ctx, kStateGrants, json::Value::array());
    AddGrant(grants, std::move(entry), now);
    ctx.Put(kStateGrants, std::move(grants));
  };
  json::Value fragmentPoints = *fragmentPointsBefore;
  bool fragmentsUpdated = false;
  Amounts credited;
  std::vector<std::string> rescued;
  if (rewarded) {
    Amounts reward;
    const json::Value& lootboxData = Title(ctx, "lootboxData");
    const json::Value* lootbox = nullptr;
    switch (point.kind) {
      case PointKind::Main:
        reward = TitleRewards(*point.title);
        break;
      case PointKind::Event:
        lootbox = ExactReward(lootboxData, point.rewardId);
        if (lootbox) {
          const RewardAmounts drawn = DrawRewardAmounts(*lootbox, ctx.random());
          reward.sc = Capped(drawn.sc);
          reward.hc = Capped(drawn.hc);
          reward.food = Capped(drawn.food);
          reward.gunpowder = Capped(drawn.gunpowder);
          for (int r = 0; r < 5; ++r) reward.blueprints[r] = Capped(drawn.blueprints[r]);
        } else {
          engine::Log::Warning("Local backend: the invasion battle at '" + point.uid + "' names no reward '" +
                               point.rewardId + "'");
        }
        break;
      case PointKind::Raid: {
        // Paid for an opponent beaten in this entry; else owed to the settlement that beats one.
        const int64_t amount = std::min(Whole(req.rewards.sc), point.raidScCap);
        AlignRaidSet(battle, point.raidSet);
        if (point.raidBeaten >= 0) {
          reward.sc = amount;
          battle["raidPaid"].push_back(point.raidBeaten);
        } else {
          battle["raidClaim"] = amount;
          engine::Log::Info("Local backend: processEndBattle owes " + std::to_string(amount) +
                            " SC of the raid until its opponent's defeat is settled");
        }
        break;
      }
    }
    credited = Credit(reward, gameData, shelter.rooms, wallet, progress);

    const ProgressChange change = AdvanceProgress(point, locations, progress);
    if (change.unlocked) progressRules.UnlockedLocation(change.unlockUid);
    const json::Value* entry = LocationProgress(progress, point.location);
    if (point.kind != PointKind::Raid && entry &&
        (Int(*entry, "mainProgressAmount") != Int(json::Value(req.progressAmount)) ||
         Bool(*entry, "mainProgressCompleted") != req.progressCompleted)) {
      engine::Log::Info("Local backend: processEndBattle sets the progress of '" + point.location + "' to " +
                        std::to_string(Int(*entry, "mainProgressAmount")) + ", the client showed " +
                        std::to_string(Int(json::Value(req.progressAmount))));
    }
    if (point.kind == PointKind::Main && TextView(*point.title, "globalLocationUnlock") != req.unlockLocation) {
      engine::Log::Info("Local backend: processEndBattle unlocks '" + Text(*point.title, "globalLocationUnlock") +
                        "', the client showed '" + Shorten(req.unlockLocation) + "'");
    }

    rescued = Rescue(point, dwellersTitle, data, shelter, now);
    std::vector<std::string> sentRescued;
    for (const json::Value& d : *req.rescued) sentRescued.push_back(Text(d, "uid"));
    if (sentRescued != rescued) {
      engine::Log::Info("Local backend: processEndBattle rescues [" + Joined(rescued) + "], the client showed [" +
                        Shorten(Joined(sentRescued), kClientListMax) + "]");
    }

    if (point.kind == PointKind::Main) {
      const json::Value& loots = List(*point.title, "loots");
      json::Value owed = json::Value::array();
      if (!loots.empty()) {
        for (const json::Value& id : List(loots[0], "items")) {
          if (!id.is_string() || id.get<std::string>().empty()) continue;
          const int durability =
              point.uid == kTutorialPoint ? 5 : static_cast<int>(DrawRange(json::Value::array({3, 4}), ctx.random()));
          owed.push_back({{"itemId", id}, {"durability", durability}});
        }
      }
      if (!owed.empty()) {
        grant({{"kind", "loot"}, {"pointUID", point.uid}, {"rewardId", ""}, {"items", std::move(owed)}});
      }
      const int64_t fragments = Int64(*point.title, "fragments");
      const bool found = std::any_of(fragmentPoints.begin(), fragmentPoints.end(),
                                     [&](const json::Value& u) { return Text(u) == point.uid; });
      if (fragments > 0 && !found) {
        const int64_t needed = std::max<int64_t>(0, Int64(gameData, "fragmentsNeeded"));
        const int64_t amount = std::max<int64_t>(0, Int64(progress, "fragmentsAmount"));
        progress["fragmentsAmount"] = std::max(amount, std::min(needed, amount + fragments));
        if (!Bool(progress, "firstFragmentsWereFound")) progressRules.FoundFirstFragments();
        progress["firstFragmentsWereFound"] = true;
        fragmentPoints.push_back(point.uid);
        fragmentsUpdated = true;
      }
    } else if (point.kind == PointKind::Event && lootbox && !Text(*lootbox, "playfab_container_id").empty()) {
      grant({{"kind", "lootbox"}, {"pointUID", point.uid}, {"rewardId", point.rewardId}, {"items", json::Value::array()}});
    }
  }
  CompareRewards(credited, req.rewards);

  // 10. Where the explorers stand now.
  const std::shared_ptr<const json::Value> teamBefore = ViewSlice(ctx, kStateExplorerTeamData);
  json::Value team = *teamBefore;
  team["currentGlobalLocation"] = req.won ? point.location : std::string(kShelter);

  // 11. Missions and story.
  if (rewarded) {
    progressRules.WonBattle(point.uid);
    if (point.kind == PointKind::Event) progressRules.WonEventBattle(point.location);
  }

  const std::shared_ptr<const json::Value> rooms = StoreShelterHandingRooms(ctx, shelter);
  // Put rather than Set: kept parsed for the next call, which takes them without a parse.
  // Moved into the store (which writes nothing when its text stays the same), then read back
  // as kept there.
  ctx.Put(kStatePlayerProgressData, std::move(progress));
  const std::shared_ptr<const json::Value> progressAfter = ViewSlice(ctx, kStatePlayerProgressData);
  if (!shelter.sharedDwellers && (!dwellersBefore || shelter.dwellers != *dwellersBefore)) {
    ctx.Put(kStatePlayerDwellersData, std::move(shelter.dwellers));
    shelter.sharedDwellers = ctx.View(kStatePlayerDwellersData);
  }
  if (items.own && *items.own != *items.kept) ctx.Put(kStateItems, std::move(*items.own));
  const int backpackFood = std::max(0, Int(team, "backpackFood"));
  const int backpackSC = std::max(0, Int(team, "backpackSC"));
  const int backpackHC = std::max(0, Int(team, "backpackHC"));
  if (team != *teamBefore) ctx.Put(kStateExplorerTeamData, std::move(team));
  if (wallet.sc != walletBefore.sc || wallet.hc != walletBefore.hc) StoreWallet(ctx, wallet);
  if (fragmentPoints != *fragmentPointsBefore) ctx.Put(kStateFragmentPoints, std::move(fragmentPoints));
  if (battle != battleBefore) ctx.Put(kStateBattle, std::move(battle));

  const json::Value& progressNow = *progressAfter;
  progressRules.UseWorld(*rooms, shelter.Dwellers(), progressNow);
  json::Value reply = progressRules.MissionsFields();
  MoveMembers(reply, progressRules.StoryFields(true));
  MoveMembers(reply, {{"fragmentsWereUpdated", fragmentsUpdated},
                {"fragmentsAmount", std::max(0, Int(progressNow, "fragmentsAmount"))},
                {"backpackFood", backpackFood},
                {"backpackSC", backpackSC},
                {"backpackHC", backpackHC},
                {"food", Whole(Number(progressNow, "foodAmount"))},
                {"sc", Capped(wallet.sc)},
                {"hc", Capped(wallet.hc)},
                {"gunpowder", Whole(Number(progressNow, "gunpowderAmount"))},
                {"blueprints", {{"blueprintCurrencies", BlueprintsOf(progressNow)}}},
                {"rescuedDwellers", rescued}});
  return Success(shape, std::move(reply));
}

// ---- "startBattle", "endBattle"

// No caller in the game: the entry of a named point, its food paid as "removeFood" pays it
// (the sent cost compared).
json::Value StartBattle(CloudContext& ctx) {
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  Shape shape = {{"success", false}, {"error", ""}, {"playerProgressData", progress}};
  shape.update(StoryFields());
  const Params params(ctx, shape);
  const double sentCost = params.Number("food_cost");
  params.Text("global_location");
  const std::string uid = params.Text("local_point");
  for (const char* key : {"explorers_amount", "explorers_power", "enemies_amount", "enemies_power"}) params.Int(key);

  json::Value battle = LoadBattle(ctx);
  const PointData pointData{List(Title(ctx, "globalLocations"), "globalLocations"), Title(ctx, "invasionEventData"),
                            Title(ctx, "pvpOpponentsData")};
  const std::optional<BattlePoint> point = FindPoint(pointData, uid, progress, LoadSlice(ctx, kStateInvasionProgress),
                                                     LoadSlice(ctx, kStatePvpTargetsData), battle);
  if (!point) params.Refuse(kNotFound);
  LogPrice("startBattle", point->foodCost, Whole(sentCost));

  const double food = std::max(0.0, Number(progress, "foodAmount"));
  const double paid = std::min(static_cast<double>(point->foodCost), std::floor(food));
  if (paid > 0) SetAmount(progress, "foodAmount", food - paid);
  OpenBattleEntry(battle, uid, paid, ctx.nowMs());
  ctx.Set(kStatePlayerProgressData, progress);
  ctx.Set(kStateBattle, battle);
  return Success(shape, {{"playerProgressData", progress}});
}

// No caller in the game, and a battle is booked only by "processEndBattle": nothing changes.
json::Value EndBattle(CloudContext&) {
  return Success({{"success", false}, {"errorCode", ""}, {"error", ""}}, json::Value::object());
}

// ---- the reward items

// The items an entry granted, as far as the player still holds them.
json::Value GrantedItems(const json::Value& entry, json::Value& items) {
  json::Value out = json::Value::array();
  for (const json::Value& id : List(entry, "instanceIds")) {
    if (const json::Value* item = FindItem(items, Text(id))) out.push_back(ItemReward(*item));
  }
  return out;
}

// Creates the items owed by a pending entry, in storage, and marks it granted.
json::Value GrantNow(CloudContext& ctx, json::Value& entry, const std::vector<std::string>& ids,
                     const std::vector<int>& durabilities, json::Value& items) {
  const std::vector<CatalogItem>* catalog = ctx.catalog("Items");
  json::Value instanceIds = json::Value::array();
  json::Value granted = json::Value::array();
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto facts = FactsOf(catalog, ids[i]);
    if (!facts) {
      engine::Log::Warning("Local backend: the reward item '" + ids[i] + "' is not in the catalog; it is not granted");
      continue;
    }
    json::Value item = NewItem(ids[i], facts->itemClass, NewInstanceId(ctx.random(), items), durabilities[i]);
    instanceIds.push_back(item["instanceId"]);
    granted.push_back(ItemReward(item));
    items.push_back(std::move(item));
  }
  entry["state"] = "granted";
  entry["instanceIds"] = std::move(instanceIds);
  return granted;
}

// The entry of that kind that `matches` to answer: the oldest one still owed (two wins with
// the same loot are both granted, one request each), else the newest granted one (a repeat
// answers its items again); null when none matches.
template <class Match>
json::Value* OwedGrant(json::Value& grants, std::string_view kind, Match matches) {
  json::Value* oldestPending = nullptr;
  json::Value* newest = nullptr;
  for (json::Value& g : grants) {
    if (!g.is_object() || TextView(g, "kind") != kind || !matches(g)) continue;
    if (TextView(g, "state") == "pending" && (!oldestPending || Int64(g, "seq") < Int64(*oldestPending, "seq"))) {
      oldestPending = &g;
    }
    if (!newest || Int64(g, "seq") >= Int64(*newest, "seq")) newest = &g;
  }
  return oldestPending ? oldestPending : newest;
}

// "getBattleRewardItems": the loot a won battle left owed, matched by its ids; asked again,
// the same items.
json::Value GetBattleRewardItems(CloudContext& ctx) {
  const Shape shape = RewardItemsShape(ctx.nowMs());
  const Params params(ctx, shape);
  const json::Value& sentIds = params.Array("items");
  const json::Value& sentDurabilities = params.Array("items_durability");
  const auto isNumber = [](const json::Value& v) { return v.is_number(); };
  if (!CheckTexts(sentIds) || !std::all_of(sentDurabilities.begin(), sentDurabilities.end(), isNumber)) {
    params.Refuse(kBadRequest);
  }
  std::vector<std::string> wanted = Texts(sentIds);
  std::sort(wanted.begin(), wanted.end());

  json::Value grants = LoadPrivate(ctx, kStateGrants, json::Value::array());
  json::Value* entry = OwedGrant(grants, "loot", [&](const json::Value& g) {
    std::vector<std::string> ids;
    for (const json::Value& i : List(g, "items")) ids.push_back(Text(i, "itemId"));
    std::sort(ids.begin(), ids.end());
    return ids == wanted;
  });
  json::Value newItems = json::Value::array();
  if (!entry) {
    engine::Log::Info("Local backend: getBattleRewardItems finds nothing owed for [" +
                      Shorten(Joined(Texts(sentIds)), kClientListMax) + "]");
    return Success(shape, {{"newPlayerItems", newItems}, {"now", ctx.nowMs()}});
  }
  json::Value items = LoadSlice(ctx, kStateItems);
  if (TextView(*entry, "state") == "pending") {
    std::vector<std::string> ids;
    std::vector<int> durabilities;
    for (const json::Value& i : List(*entry, "items")) {
      ids.push_back(Text(i, "itemId"));
      durabilities.push_back(std::clamp(Int(i, "durability"), 0, 5));
    }
    std::vector<int> sent;
    for (const json::Value& d : sentDurabilities) sent.push_back(Int(d));
    if (sent != durabilities) {
      engine::Log::Info("Local backend: getBattleRewardItems grants its own durabilities, the client showed others");
    }
    newItems = GrantNow(ctx, *entry, ids, durabilities, items);
    ctx.Set(kStateItems, items);
    ctx.Set(kStateGrants, grants);
  } else {
    newItems = GrantedItems(*entry, items);
  }
  return Success(shape, {{"newPlayerItems", newItems}, {"now", ctx.nowMs()}});
}

// "GrantLootboxRewardItems": an invasion battle's container, drawn when first asked for;
// asked again, the same items.
json::Value GrantLootboxRewardItems(CloudContext& ctx) {
  const Shape shape = RewardItemsShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string rewardId = params.Text("rewardId");

  json::Value grants = LoadPrivate(ctx, kStateGrants, json::Value::array());
  json::Value* entry =
      OwedGrant(grants, "lootbox", [&](const json::Value& g) { return TextView(g, "rewardId") == rewardId; });
  json::Value newItems = json::Value::array();
  if (!entry) {
    engine::Log::Info("Local backend: GrantLootboxRewardItems finds nothing owed for '" + Shorten(rewardId) + "'");
    return Success(shape, {{"newPlayerItems", newItems}, {"now", ctx.nowMs()}});
  }
  json::Value items = LoadSlice(ctx, kStateItems);
  if (TextView(*entry, "state") == "pending") {
    const json::Value* reward = ExactReward(Title(ctx, "lootboxData"), rewardId);
    const std::vector<std::string> ids =
        reward ? DrawContainer(ctx.catalog("Inapp"), ctx.catalog("Items"), Text(*reward, "playfab_container_id"),
                               ctx.random())
               : std::vector<std::string>{};
    json::Value drawn = json::Value::array();
    for (const std::string& id : ids) drawn.push_back({{"itemId", id}, {"durability", 5}});
    (*entry)["items"] = std::move(drawn);
    newItems = GrantNow(ctx, *entry, ids, std::vector<int>(ids.size(), 5), items);
    ctx.Set(kStateItems, items);
    ctx.Set(kStateGrants, grants);
  } else {
    newItems = GrantedItems(*entry, items);
  }
  return Success(shape, {{"newPlayerItems", newItems}, {"now", ctx.nowMs()}});
}

}  // namespace

void RegisterBattleFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("processEndBattle", ProcessEndBattle);
  backend.RegisterCloudFunction("startBattle", StartBattle);
  backend.RegisterCloudFunction("endBattle", EndBattle);
  backend.RegisterCloudFunction("getBattleRewardItems", GetBattleRewardItems);
  backend.RegisterCloudFunction("GrantLootboxRewardItems", GrantLootboxRewardItems);
}

}  // namespace platform
