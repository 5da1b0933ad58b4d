// Timed events on the world map and the air drop: invasions that take over an event location
// for a while, the older generic location events, and the free crate on a timed cycle. We
// decide which event starts and when the next may, draw every reward, and create the items;
// the client only asks at the right moments.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform {
namespace {
using namespace server;

constexpr int64_t kMaxSeconds = std::numeric_limits<int32_t>::max();

int64_t Pick(std::mt19937_64& random, int64_t lo, int64_t hi) {
  return std::uniform_int_distribution<int64_t>(std::min(lo, hi), std::max(lo, hi))(random);
}

int Clamped(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxSeconds)); }

// Only the texts of a stored list.
json::Value Texts(const json::Value& list) {
  json::Value out = json::Value::array();
  if (!list.is_array()) return out;
  for (const json::Value& v : list) {
    if (v.is_string()) out.push_back(v);
  }
  return out;
}

// Appends to a history and keeps its newest `keep` entries.
void AppendOld(json::Value& old, const std::string& id, int64_t keep) {
  old.push_back(id);
  const auto excess = static_cast<int64_t>(old.size()) - std::max<int64_t>(0, keep);
  if (excess > 0) old.erase(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(excess));
}

// ---- invasions

constexpr std::string_view kMaxSimultaneous = "maxSimultaneousEvents";

json::Value InvasionEvent(const json::Value& stored) {
  return {{"id", Text(stored, "id")},
          {"duration", Int(stored, "duration")},
          {"timestampStart", Int64(stored, "timestampStart")},
          {"battles", Texts(Field(stored, "battles"))}};
}

// The invasions record with every field of its type, whatever was stored.
json::Value Invasions(const json::Value& stored) {
  json::Value running = json::Value::array();
  for (const json::Value& e : List(stored, "currentInvokedEvents")) {
    if (e.is_object()) running.push_back(InvasionEvent(e));
  }
  return {{"nextEventInvocationChecking", Int64(stored, "nextEventInvocationChecking")},
          {"currentInvokedEvents", std::move(running)},
          {"oldInvokedEvents", Texts(Field(stored, "oldInvokedEvents"))}};
}

Shape InvasionShape(const json::Value& invasions) {
  return {{"success", false}, {"errorCode", ""}, {"playerInvasionProgress", invasions}};
}

const json::Value* EventConfig(const json::Value& data, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const json::Value& config : List(data, "eventConfigs")) {
    if (Text(config, "id") == id) return &config;
  }
  return nullptr;
}

bool Running(const json::Value& invasions, std::string_view id) {
  const json::Value& running = invasions["currentInvokedEvents"];
  return std::any_of(running.begin(), running.end(), [&](const json::Value& e) { return Text(e, "id") == id; });
}

// The locations that running invasions hold.
std::set<std::string> BusyLocations(const json::Value& data, const json::Value& invasions) {
  std::set<std::string> busy;
  for (const json::Value& e : invasions["currentInvokedEvents"]) {
    if (const json::Value* config = EventConfig(data, Text(e, "id"))) busy.insert(Text(*config, "map_location"));
  }
  return busy;
}

bool ChapterCollected(const json::Value& missions, std::string_view uid) {
  if (uid.empty()) return false;
  for (const json::Value& chapter : List(missions, "chapters")) {
    if (Text(chapter, "uid") == uid) return Text(chapter, "status") == "COLLECTED";
  }
  return false;
}

// The event to start after the first: the one asked for when it can run, else a random one
// the player's level allows on a free location, preferring those not played lately.
const json::Value* ChooseInvasion(const json::Value& data, const json::Value& invasions, std::string_view asked,
                                  int level, std::mt19937_64& random) {
  const std::set<std::string> busy = BusyLocations(data, invasions);
  const auto free = [&](const json::Value& config) {
    return !Running(invasions, Text(config, "id")) && !busy.count(Text(config, "map_location"));
  };
  if (const json::Value* config = EventConfig(data, asked); config && free(*config)) return config;

  const json::Value& old = invasions["oldInvokedEvents"];
  const auto keep = static_cast<size_t>(std::max<int64_t>(0, Int64(data, "maxAmountOldEvents")));
  const auto recentFrom = old.begin() + static_cast<std::ptrdiff_t>(old.size() - std::min(old.size(), keep));
  std::vector<const json::Value*> fresh, all;
  for (const json::Value& config : List(data, "eventConfigs")) {
    const std::string id = Text(config, "id");
    if (id.empty() || Int(config, "level") > level || !free(config)) continue;
    all.push_back(&config);
    if (std::none_of(recentFrom, old.end(), [&](const json::Value& v) { return Text(v) == id; })) {
      fresh.push_back(&config);
    }
  }
  const auto& pool = fresh.empty() ? all : fresh;
  if (pool.empty()) return nullptr;
  return pool[static_cast<size_t>(Pick(random, 0, static_cast<int64_t>(pool.size()) - 1))];
}

// A new invasion's location starts clean: points won in an earlier event there don't carry over.
void OpenEventLocation(json::Value& progress, const std::string& uid, int64_t now, int duration) {
  const json::Value fresh = {{"uid", uid},
                             {"mainProgressAmount", 0},
                             {"mainProgressCompleted", false},
                             {"isEvent", true},
                             {"eventStarted", true},
                             {"eventTimestampStart", now},
                             {"eventDuration", duration},
                             {"eventFinished", false},
                             {"isLocked", false}};
  if (json::Value* entry = LocationProgress(progress, uid)) {
    entry->update(fresh);
  } else {
    progress["globalLocationsProgress"].push_back(fresh);
  }
}

// The tutorial leads the player to its own event, the first one, once its two city battles
// are won: before its missions show, and so before the chapter gate can open.
bool TutorialReachedItsEvent(json::Value& progress) {
  const json::Value* city = LocationProgress(progress, "global_location_0");
  return city && Int64(*city, "mainProgressAmount") >= 2;
}

// "StartInvasionEvent": the first event starts under the client's own gates (the first-time
// tutorial over, which is when its missions show, and the gate chapter collected, or the
// tutorial at its event); a later one past the chapter gate, the cooldown and the maximum. The client knows one refusal
// text: for the first event it ends on its error screen whatever the text, so the one it
// handles is the one it gets.
json::Value StartInvasionEvent(CloudContext& ctx) {
  const Params params(ctx, InvasionShape(Invasions(json::Value::object())));
  const std::string asked = params.Text("eventId");
  const int64_t shownLevel = params.Int("playerLevel");
  const bool ignoreCooldown = params.Bool("ignoreCooldown");

  const json::Value& data = Title(ctx, "invasionEventData");
  json::Value invasions = Invasions(LoadSlice(ctx, kStateInvasionProgress));
  const Shape shape = InvasionShape(invasions);
  const int64_t now = ctx.nowMs();

  const json::Value* chosen = nullptr;
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  const bool gateOpen =
      ChapterCollected(LoadSlice(ctx, kStatePlayerMissionsData), Text(data, "chapterNeededToEnableEvents"));
  const bool first = invasions["currentInvokedEvents"].empty() && invasions["oldInvokedEvents"].empty();
  if (first) {
    // The first room's build already marks the tutorial over here, before its event: the
    // city's two battles won, as the tutorial has them before its event, open it too.
    if (!gateOpen && !TutorialReachedItsEvent(progress)) {
      engine::Log::Info("Local backend: StartInvasionEvent refuses the first event: the gate chapter is not collected "
                        "and the city's first battles are not won");
      Refuse(shape, kMaxSimultaneous);
    }
    chosen = EventConfig(data, Text(data, "firstEventId"));
    if (!chosen) Refuse(shape, kConfig);
  } else {
    const bool cooling = now + kToleranceMs < Int64(invasions, "nextEventInvocationChecking");
    const auto runningCount = static_cast<int64_t>(invasions["currentInvokedEvents"].size());
    if (!gateOpen) Refuse(shape, kMaxSimultaneous);
    if (cooling && !(ignoreCooldown && ctx.debugFunctions())) Refuse(shape, kMaxSimultaneous);
    if (runningCount >= Int64(data, "maxAmountCurrentEventsSimultaneously")) Refuse(shape, kMaxSimultaneous);
    const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
    const int level = PlayerLevel(Title(ctx, "gameData"), Title(ctx, "playerTitleData"), rooms);
    if (level != shownLevel) {
      engine::Log::Info("Local backend: StartInvasionEvent uses player level " + std::to_string(level) +
                        ", the client showed " + std::to_string(shownLevel));
    }
    chosen = ChooseInvasion(data, invasions, asked, level, ctx.random());
    if (!chosen) Refuse(shape, kMaxSimultaneous);
  }

  const int duration = Clamped(Int64(*chosen, "duration"));
  invasions["currentInvokedEvents"].push_back({{"id", Text(*chosen, "id")},
                                               {"duration", duration},
                                               {"timestampStart", now},
                                               {"battles", Texts(Field(*chosen, "battles"))}});
  const int64_t cooldown = Clamped(Int64(data, "eventInvokeCooldown"));
  invasions["nextEventInvocationChecking"] = now + cooldown * 1000;

  OpenEventLocation(progress, Text(*chosen, "map_location"), now, duration);

  ctx.Set(kStateInvasionProgress, invasions);
  ctx.Set(kStatePlayerProgressData, progress);
  return Success(shape, {{"playerInvasionProgress", invasions}});
}

// "FinishInvasionEvent": the client asks when its countdown ends (an early finish only
// loses the event); an event that no longer runs is a success without change.
json::Value FinishInvasionEvent(CloudContext& ctx) {
  const Params params(ctx, InvasionShape(Invasions(json::Value::object())));
  const std::string id = params.Text("eventId");

  const json::Value& data = Title(ctx, "invasionEventData");
  json::Value invasions = Invasions(LoadSlice(ctx, kStateInvasionProgress));
  const Shape shape = InvasionShape(invasions);
  if (!Running(invasions, id)) return Success(shape, {});

  json::Value& running = invasions["currentInvokedEvents"];
  running.erase(
      std::remove_if(running.begin(), running.end(), [&](const json::Value& e) { return Text(e, "id") == id; }),
      running.end());
  // A player who has had an event is never taken for a new one, however short the history.
  AppendOld(invasions["oldInvokedEvents"], id, std::max<int64_t>(1, Int64(data, "maxAmountOldEvents")));

  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  const json::Value before = progress;
  if (const json::Value* config = EventConfig(data, id)) {
    if (json::Value* entry = LocationProgress(progress, Text(*config, "map_location"))) {
      (*entry)["mainProgressAmount"] = 0;
      (*entry)["mainProgressCompleted"] = false;
      (*entry)["eventStarted"] = false;
      (*entry)["eventFinished"] = true;
    }
  }
  if (id == Text(data, "firstEventId")) progress["tankEventWasCompleted"] = true;

  ctx.Set(kStateInvasionProgress, invasions);
  if (progress != before) ctx.Set(kStatePlayerProgressData, progress);
  return Success(shape, {{"playerInvasionProgress", invasions}});
}

// ---- generic location events

constexpr std::string_view kEventsMaxReached = "EndpointError_InvokeNewEvent_MaxAmountCurrentEventsReached";
constexpr std::string_view kEventsNoMore = "EndpointError_InvokeNewEvent_NoMoreAvailableEvents";
constexpr std::string_view kEventNotAvailable = "EndpointError_InvokeNewEvent_IsNotAvailable";
// Drawn counts of one point stay small whatever the title data says.
constexpr int64_t kMaxDrawnPerPoint = 20;

json::Value Enemy(const json::Value& stored) {
  return {{"type", Text(stored, "type")},
          {"faction", Text(stored, "faction")},
          {"scale", Number(stored, "scale")},
          {"skinColor", Int(stored, "skinColor")},
          {"headStyle", Int(stored, "headStyle")},
          {"hairStyle", Int(stored, "hairStyle")},
          {"health", Int(stored, "health")},
          {"damage", Number(stored, "damage")},
          {"skillPower", Number(stored, "skillPower")},
          {"weapon", Text(stored, "weapon")},
          {"head", Int(stored, "head")},
          {"torso", Int(stored, "torso")},
          {"legs", Int(stored, "legs")}};
}

json::Value EventPoint(const json::Value& stored) {
  json::Value enemies = json::Value::array();
  for (const json::Value& e : List(stored, "enemies")) enemies.push_back(Enemy(e));
  return {{"uid", Text(stored, "uid")},
          {"foodCost", Int(stored, "foodCost")},
          {"rewardSC", Int(stored, "rewardSC")},
          {"rewardFood", Int(stored, "rewardFood")},
          {"rewardHC", Int(stored, "rewardHC")},
          {"items", Texts(Field(stored, "items"))},
          {"enemies", std::move(enemies)},
          {"hasBoss", Bool(stored, "hasBoss")},
          {"boss", Enemy(Field(stored, "boss"))},
          {"globalLocationUnlock", Text(stored, "globalLocationUnlock")},
          {"lootType", Int(stored, "lootType")},
          {"iconType", Int(stored, "iconType")}};
}

// The generic events record with every field of its type, whatever was stored.
json::Value LocationEvents(const json::Value& stored) {
  json::Value running = json::Value::array();
  for (const json::Value& e : List(stored, "currentInvokedEvents")) {
    if (!e.is_object()) continue;
    json::Value points = json::Value::array();
    for (const json::Value& p : List(e, "localPoints")) points.push_back(EventPoint(p));
    running.push_back({{"uid", Text(e, "uid")},
                       {"duration", Int(e, "duration")},
                       {"timestampStart", Int64(e, "timestampStart")},
                       {"localPoints", std::move(points)}});
  }
  return {{"lastEventInvokedTimestamp", Int64(stored, "lastEventInvokedTimestamp")},
          {"nextEventInvocationChecking", Int64(stored, "nextEventInvocationChecking")},
          {"currentInvokedEvents", std::move(running)},
          {"oldInvokedEvents", Texts(Field(stored, "oldInvokedEvents"))}};
}

Shape LocationEventsShape(const json::Value& events) {
  return {{"success", false}, {"errorCode", ""}, {"error", ""}, {"playerEventSystemProgressData", events}};
}

// Events whose time is over leave the running list for the history.
void SettleLocationEvents(const json::Value& system, json::Value& events, int64_t now) {
  json::Value still = json::Value::array();
  for (json::Value& e : events["currentInvokedEvents"]) {
    const int64_t end = Int64(e, "timestampStart") + static_cast<int64_t>(Int(e, "duration")) * 1000;
    if (now + kToleranceMs >= end) {
      AppendOld(events["oldInvokedEvents"], Text(e, "uid"), Int64(system, "maxAmountOldEvents"));
    } else {
      still.push_back(std::move(e));
    }
  }
  events["currentInvokedEvents"] = std::move(still);
}

bool LocationEventRunning(const json::Value& events, std::string_view uid) {
  const json::Value& running = events["currentInvokedEvents"];
  return std::any_of(running.begin(), running.end(), [&](const json::Value& e) { return Text(e, "uid") == uid; });
}

int64_t Between(const json::Value& config, std::string_view minKey, std::string_view maxKey, std::mt19937_64& random) {
  return Pick(random, Int64(config, minKey), Int64(config, maxKey));
}

const json::Value& AnyOf(const json::Value& list, std::mt19937_64& random) {
  return list[static_cast<size_t>(Pick(random, 0, static_cast<int64_t>(list.size()) - 1))];
}
int AnyInt(const json::Value& list, std::mt19937_64& random) { return list.empty() ? 0 : Int(AnyOf(list, random)); }

const json::Value& ByUid(const json::Value& system, std::string_view key, std::string_view uid) {
  static const json::Value kNone = json::Value::object();
  if (uid.empty()) return kNone;
  for (const json::Value& entry : List(system, key)) {
    if (entry.is_object() && Text(entry, "uid") == uid) return entry;
  }
  return kNone;
}

json::Value DrawEnemy(const json::Value& system, const json::Value& config, std::mt19937_64& random) {
  const json::Value& weapons = List(ByUid(system, "enemyWeaponsConfiguration", Text(config, "weaponType")), "items");
  json::Value enemy = Enemy(config);
  enemy["health"] = Clamped(Between(config, "healthMin", "healthMax", random));
  enemy["damage"] = static_cast<double>(Between(config, "damageMin", "damageMax", random));
  enemy["skillPower"] = 1.0;
  enemy["weapon"] = weapons.empty() ? std::string() : Text(AnyOf(weapons, random));
  enemy["head"] = AnyInt(List(config, "headsPossible"), random);
  enemy["torso"] = AnyInt(List(config, "torsosPossible"), random);
  enemy["legs"] = AnyInt(List(config, "legsPossible"), random);
  return enemy;
}

// A battle point of a new event, every value drawn within its configured bounds; reward
// items come from the point's list, as far as the catalog knows them.
json::Value DrawEventPoint(const json::Value& system, const json::Value& config,
                           const std::vector<CatalogItem>* catalog, std::mt19937_64& random) {
  const auto amount = [&](std::string_view lo, std::string_view hi) {
    return Clamped(Between(config, lo, hi, random));
  };
  json::Value possible = json::Value::array();
  for (const json::Value& id :
       List(ByUid(system, "itemsRewardConfiguration", Text(config, "rewardItemsPossible")), "items")) {
    if (FactsOf(catalog, Text(id))) possible.push_back(Text(id));
  }
  json::Value items = json::Value::array();
  const int64_t itemCount =
      std::min<int64_t>(amount("rewardItemsAmountMin", "rewardItemsAmountMax"), kMaxDrawnPerPoint);
  for (int64_t i = 0; i < itemCount && !possible.empty(); ++i) items.push_back(AnyOf(possible, random));

  json::Value enemies = json::Value::array();
  const json::Value& kinds = List(config, "enemiesPossible");
  const int64_t enemyCount = std::min<int64_t>(amount("enemiesAmountMin", "enemiesAmountMax"), kMaxDrawnPerPoint);
  for (int64_t i = 0; i < enemyCount && !kinds.empty(); ++i) {
    enemies.push_back(DrawEnemy(system, AnyOf(kinds, random), random));
  }

  const bool boss = Bool(config, "hasBoss");
  return {{"uid", Text(config, "uid")},
          {"foodCost", amount("foodCostMin", "foodCostMax")},
          {"rewardSC", amount("rewardSCMin", "rewardSCMax")},
          {"rewardFood", amount("rewardFoodMin", "rewardFoodMax")},
          {"rewardHC", amount("rewardHCMin", "rewardHCMax")},
          {"items", std::move(items)},
          {"enemies", std::move(enemies)},
          {"hasBoss", boss},
          {"boss", boss ? DrawEnemy(system, Field(config, "bossConfig"), random) : Enemy(json::Value::object())},
          {"globalLocationUnlock", ""},
          {"lootType", 0},
          {"iconType", 0}};
}

// "invokeEvent": a generic location event, refused with one of the three texts the client
// takes in its stride.
json::Value InvokeEvent(CloudContext& ctx) {
  const Params params(ctx, LocationEventsShape(LocationEvents(json::Value::object())));
  const std::string uid = params.Text("event_uid");

  const json::Value& system = Title(ctx, "events_locations_system");
  const json::Value stored = LocationEvents(LoadSlice(ctx, kStateEventSystemProgressData));
  const Shape shape = LocationEventsShape(stored);
  const int64_t now = ctx.nowMs();
  json::Value events = stored;
  SettleLocationEvents(system, events, now);

  const json::Value& config = ByUid(system, "eventsConfiguration", uid);
  if (config.empty() || LocationEventRunning(events, uid)) Refuse(shape, kEventNotAvailable);
  const auto runningCount = static_cast<int64_t>(events["currentInvokedEvents"].size());
  if (runningCount >= Int64(system, "maxAmountCurrentEventsSimultaneously")) Refuse(shape, kEventsMaxReached);
  if (now + kToleranceMs < Int64(events, "nextEventInvocationChecking")) Refuse(shape, kEventsNoMore);

  json::Value points = json::Value::array();
  for (const json::Value& point : List(config, "localPoints")) {
    points.push_back(DrawEventPoint(system, point, ctx.catalog("Items"), ctx.random()));
  }
  events["currentInvokedEvents"].push_back({{"uid", uid},
                                            {"duration", Clamped(Int64(config, "duration"))},
                                            {"timestampStart", now},
                                            {"localPoints", std::move(points)}});
  events["lastEventInvokedTimestamp"] = now;
  const int64_t delay =
      Clamped(Between(system, "delayToInvokeNextEventMin", "delayToInvokeNextEventMax", ctx.random()));
  events["nextEventInvocationChecking"] = now + delay * 1000;

  ctx.Set(kStateEventSystemProgressData, events);
  return Success(shape, {{"playerEventSystemProgressData", events}});
}

// "finishEvent": a running event ends now; one that is not running stays as it is.
json::Value FinishEvent(CloudContext& ctx) {
  const Params params(ctx, LocationEventsShape(LocationEvents(json::Value::object())));
  const std::string uid = params.Text("event_uid");

  const json::Value& system = Title(ctx, "events_locations_system");
  const json::Value stored = LocationEvents(LoadSlice(ctx, kStateEventSystemProgressData));
  const Shape shape = LocationEventsShape(stored);
  json::Value events = stored;
  SettleLocationEvents(system, events, ctx.nowMs());
  json::Value& running = events["currentInvokedEvents"];
  const auto it =
      std::find_if(running.begin(), running.end(), [&](const json::Value& e) { return Text(e, "uid") == uid; });
  if (it != running.end()) {
    running.erase(it);
    AppendOld(events["oldInvokedEvents"], uid, Int64(system, "maxAmountOldEvents"));
  }
  if (events != stored) ctx.Set(kStateEventSystemProgressData, events);
  return Success(shape, {{"playerEventSystemProgressData", events}});
}

// ---- air drop

constexpr int kAirDropDurability = 5;
// A row asks for a handful of items; a broken amount must not run away with the call.
constexpr int64_t kMaxItemsPerRow = 100;

json::Value AirDrop(const json::Value& stored) {
  json::Value rows = json::Value::array();
  for (const json::Value& row : List(stored, "rewardsConfiguration")) {
    rows.push_back({{"rarity", Int(row, "rarity")},
                    {"currentChance", Int(row, "currentChance")},
                    {"currentAmount", Int(row, "currentAmount")}});
  }
  return {{"timestampStart", Int64(stored, "timestampStart")},
          {"duration", Int(stored, "duration")},
          {"expirationTime", Int64(stored, "expirationTime")},
          {"rewardsConfiguration", std::move(rows)},
          {"rewardsToBeClaimed", Texts(Field(stored, "rewardsToBeClaimed"))}};
}

Shape AirDropShape(const json::Value& airDrop, int64_t now) {
  return {{"success", false}, {"errorCode", ""}, {"error", ""}, {"playerAirDropData", airDrop}, {"now", now}};
}

void WarnSetting(std::string_view key) {
  engine::Log::Warning("Local backend: the server setting airDrop." + std::string(key) +
                       " is not usable; the default applies");
}

// The countdown's range in seconds (range rule).
json::Value DurationSetting(const json::Value& settings) {
  const json::Value fallback = {14400, 28800};
  const json::Value& v = Field(Field(settings, "airDrop"), "durationSec");
  if (v.is_null()) return fallback;
  const bool ok = v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const json::Value& n) {
                    return n.is_number() && Number(n) >= 0;
                  });
  if (ok) return v;
  WarnSetting("durationSec");
  return fallback;
}

// The cycle's reward table as the record carries it: {rarity, currentChance, currentAmount}.
// A table with a row we can't read keeps the default: a cycle without rows would never
// have anything to claim.
json::Value RewardsSetting(const json::Value& settings) {
  const json::Value fallback = {{{"rarity", 1}, {"chance", 100}, {"amount", 2}},
                                {{"rarity", 2}, {"chance", 60}, {"amount", 1}},
                                {{"rarity", 3}, {"chance", 20}, {"amount", 1}},
                                {{"rarity", 4}, {"chance", 5}, {"amount", 1}}};
  const auto rows = [](const json::Value& list) {
    json::Value out = json::Value::array();
    for (const json::Value& row : list) {
      const json::Value& r = Field(row, "rarity");
      const int rarity = r.is_string() ? RarityFromText(Text(r)) : (r.is_number() ? Int(r) : -1);
      if (rarity < 1 || rarity > 6 || !Field(row, "chance").is_number() || !Field(row, "amount").is_number()) {
        return json::Value::array();
      }
      out.push_back({{"rarity", rarity},
                     {"currentChance", std::clamp(Int(row, "chance"), 0, 100)},
                     {"currentAmount", Clamped(std::min<int64_t>(Int64(row, "amount"), kMaxItemsPerRow))}});
    }
    return out;
  };
  const json::Value& v = Field(Field(settings, "airDrop"), "rewards");
  if (!v.is_null()) {
    json::Value out = v.is_array() ? rows(v) : json::Value::array();
    if (!out.empty()) return out;
    WarnSetting("rewards");
  }
  return rows(fallback);
}

// The catalog's weapons and cloths by rarity.
using ItemsByRarity = std::array<std::vector<std::string>, 7>;
ItemsByRarity WeaponsAndCloths(const std::vector<CatalogItem>* catalog) {
  ItemsByRarity byRarity;
  if (!catalog) return byRarity;
  const std::vector<CatalogFacts> facts = FactsOfEach(*catalog);
  for (size_t i = 0; i < catalog->size(); ++i) {
    const CatalogFacts& f = facts[i];
    if (f.itemClass != "weapon" && f.itemClass != "cloth") continue;
    if (f.rarity >= 1 && f.rarity <= 6) byRarity[static_cast<size_t>(f.rarity)].push_back((*catalog)[i].itemId);
  }
  return byRarity;
}

// Those of a rarity; the nearest lower rarity that has any when it has none, else the
// nearest higher (as container draws do).
const std::vector<std::string>& PoolOf(const ItemsByRarity& byRarity, int rarity) {
  rarity = std::clamp(rarity, 1, 6);
  for (int r = rarity; r >= 1; --r) {
    if (!byRarity[static_cast<size_t>(r)].empty()) return byRarity[static_cast<size_t>(r)];
  }
  for (int r = rarity + 1; r <= 6; ++r) {
    if (!byRarity[static_cast<size_t>(r)].empty()) return byRarity[static_cast<size_t>(r)];
  }
  return byRarity[0];  // always empty
}

// Each row drops its amount with its chance; a draw with nothing gives one item of the first
// row's rarity.
json::Value DrawAirDrop(const json::Value& rows, const std::vector<CatalogItem>* catalog, std::mt19937_64& random) {
  const ItemsByRarity byRarity = WeaponsAndCloths(catalog);
  json::Value drawn = json::Value::array();
  const auto draw = [&](int rarity, int64_t count) {
    const std::vector<std::string>& pool = PoolOf(byRarity, rarity);
    for (int64_t i = 0; i < count && !pool.empty(); ++i) {
      drawn.push_back(pool[static_cast<size_t>(Pick(random, 0, static_cast<int64_t>(pool.size()) - 1))]);
    }
  };
  for (const json::Value& row : rows) {
    if (Pick(random, 1, 100) > Int(row, "currentChance")) continue;
    draw(Int(row, "rarity"), std::clamp<int64_t>(Int64(row, "currentAmount"), 0, kMaxItemsPerRow));
  }
  if (drawn.empty() && !rows.empty()) draw(Int(rows[0], "rarity"), 1);
  return drawn;
}

// "generateAirDrop": a new cycle when none runs; a running one comes back unchanged (the
// client asks again after a failure).
json::Value GenerateAirDrop(CloudContext& ctx) {
  const int64_t now = ctx.nowMs();
  json::Value airDrop = AirDrop(LoadSlice(ctx, kStatePlayerAirDropData));
  const Shape shape = AirDropShape(airDrop, now);
  if (Int64(airDrop, "expirationTime") != 0) return Success(shape, {});

  const int64_t duration = Clamped(DrawRange(DurationSetting(ctx.serverSettings()), ctx.random()));
  airDrop = {{"timestampStart", now},
             {"duration", duration},
             {"expirationTime", now + duration * 1000},
             {"rewardsConfiguration", RewardsSetting(ctx.serverSettings())},
             {"rewardsToBeClaimed", json::Value::array()}};
  ctx.Set(kStatePlayerAirDropData, airDrop);
  return Success(shape, {{"playerAirDropData", airDrop}});
}

// "generateAirDropRewards": the cycle's rewards, drawn once when its countdown is over.
json::Value GenerateAirDropRewards(CloudContext& ctx) {
  const int64_t now = ctx.nowMs();
  json::Value airDrop = AirDrop(LoadSlice(ctx, kStatePlayerAirDropData));
  const Shape shape = AirDropShape(airDrop, now);
  if (!airDrop["rewardsToBeClaimed"].empty()) return Success(shape, {});
  const int64_t end = Int64(airDrop, "expirationTime");
  if (end == 0 || now + kToleranceMs < end) Refuse(shape, kNotReady);

  json::Value drawn = DrawAirDrop(airDrop["rewardsConfiguration"], ctx.catalog("Items"), ctx.random());
  // Success with nothing drawn would leave the client with rewards it can never claim.
  if (drawn.empty()) Refuse(shape, kConfig);
  airDrop["rewardsToBeClaimed"] = std::move(drawn);
  ctx.Set(kStatePlayerAirDropData, airDrop);
  return Success(shape, {{"playerAirDropData", airDrop}});
}

// "claimAirDropRewards": the drawn items go to storage (the client checked its space) and
// the cycle ends; the next "generateAirDrop" starts another.
json::Value ClaimAirDropRewards(CloudContext& ctx) {
  const int64_t now = ctx.nowMs();
  json::Value airDrop = AirDrop(LoadSlice(ctx, kStatePlayerAirDropData));
  Shape shape = AirDropShape(airDrop, now);
  shape["rewardItems"] = json::Value::array();
  shape["newPlayerItems"] = json::Value::array();
  if (airDrop["rewardsToBeClaimed"].empty()) Refuse(shape, kNotReady);

  const std::vector<CatalogItem>* catalog = ctx.catalog("Items");
  json::Value items = LoadSlice(ctx, kStateItems);
  if (!items.is_array()) items = json::Value::array();
  json::Value claimed = json::Value::array();
  json::Value granted = json::Value::array();
  for (const json::Value& id : airDrop["rewardsToBeClaimed"]) {
    const auto facts = FactsOf(catalog, Text(id));
    if (!facts) {
      engine::Log::Warning("Local backend: the air-drop reward '" + Text(id) + "' is not in the catalog; not granted");
      continue;
    }
    json::Value item = NewItem(Text(id), facts->itemClass, NewInstanceId(ctx.random(), items), kAirDropDurability);
    granted.push_back(ItemReward(item));
    claimed.push_back(id);
    items.push_back(std::move(item));
  }
  airDrop["expirationTime"] = 0;
  airDrop["rewardsToBeClaimed"] = json::Value::array();

  ctx.Set(kStateItems, items);
  ctx.Set(kStatePlayerAirDropData, airDrop);
  return Success(shape, {{"playerAirDropData", airDrop}, {"rewardItems", claimed}, {"newPlayerItems", granted}});
}

}  // namespace

void RegisterEventFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("StartInvasionEvent", StartInvasionEvent);
  backend.RegisterCloudFunction("FinishInvasionEvent", FinishInvasionEvent);
  backend.RegisterCloudFunction("invokeEvent", InvokeEvent);
  backend.RegisterCloudFunction("finishEvent", FinishEvent);
  backend.RegisterCloudFunction("generateAirDrop", GenerateAirDrop);
  backend.RegisterCloudFunction("generateAirDropRewards", GenerateAirDropRewards);
  backend.RegisterCloudFunction("claimAirDropRewards", ClaimAirDropRewards);
}

}  // namespace platform
