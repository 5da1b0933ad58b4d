// Travel: the explorers' backpacks, where they stand, their journeys between world
// locations, the unlocking of locations and the travel energy with its regeneration,
// purchase and rewarded videos. Every function first brings energy and journey up to our
// clock, so a reply never shows a bar or a journey the clock has already moved on.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform {
namespace {
using namespace server;

// Known and Open accept this uid without looking at title data or progress, and Distance puts it
// in place of an empty starting location.
constexpr std::string_view kShelter = "zizeriz";
// UnlockEarned steps over points with this uid, so they take up no place in the count of completed
// main points.
constexpr std::string_view kRaidPoint = "local_point_pvp";
// The client reads backpacks and balances as 32-bit ints.
constexpr int64_t kMaxAmount = std::numeric_limits<int32_t>::max();

// Sums that end up in a backpack or the wallet go through here, so they share the one upper limit.
int64_t Add(int64_t a, int64_t b) { return AddClamped(a, b, kMaxAmount); }

// Rounds down and keeps the result between 0 and kMaxAmount: 12.9 gives 12, -3 gives 0. The
// negated test also catches NaN, and the limit is applied while the value is still a double,
// because casting one beyond int64_t's range is undefined.
int64_t Whole(double amount) {
  if (!(amount > 0)) return 0;
  return static_cast<int64_t>(std::min(std::floor(amount), static_cast<double>(kMaxAmount)));
}

// ---- the explorers' record, every field with its type whatever was stored

json::Value Team(const json::Value& stored) {
  // Builds a fresh record from the listed fields alone, so anything else in the stored one is
  // dropped and negative amounts become 0. Settle keeps the raw record beside this one, so a
  // difference made here is enough for Travel::Store to write the record back.
  return {{"backpackSC", std::max(0, Int(stored, "backpackSC"))},
          {"backpackHC", std::max(0, Int(stored, "backpackHC"))},
          {"backpackFood", std::max(0, Int(stored, "backpackFood"))},
          {"currentGlobalLocation", Text(stored, "currentGlobalLocation")},
          {"timestampStartTraveling", Int64(stored, "timestampStartTraveling")},
          {"travelDuration", std::max(0, Int(stored, "travelDuration"))},
          {"travelBoosted", Bool(stored, "travelBoosted")},
          {"currentGoalGlobalLocation", Text(stored, "currentGoalGlobalLocation")},
          {"deadBackpackSC", std::max(0, Int(stored, "deadBackpackSC"))},
          {"deadBackpackHC", std::max(0, Int(stored, "deadBackpackHC"))},
          {"deadBackpackFood", std::max(0, Int(stored, "deadBackpackFood"))},
          {"deadCurrentGlobalLocation", Text(stored, "deadCurrentGlobalLocation")},
          {"deadLocalPoint", Text(stored, "deadLocalPoint")}};
}

// The goal is the only mark of a journey: StartTravelling sets it and Arrive clears it. The start
// time and duration mean nothing without it.
bool Travelling(const json::Value& team) { return !Text(team, "currentGoalGlobalLocation").empty(); }

// The start is in milliseconds, the duration in seconds: a start of 1,000,000 with 90 seconds ends
// at 1,090,000. The cast comes before the multiplication because an int product would overflow
// beyond 2,147,483 seconds.
int64_t JourneyEndMs(const json::Value& team) {
  return Int64(team, "timestampStartTraveling") + static_cast<int64_t>(Int(team, "travelDuration")) * 1000;
}

// Ends the journey at its goal, for Settle when the time is up and for SpeedUpTravel once it is
// paid. The goal has to be copied before it is cleared, or the explorers would stand at an empty
// location.
void Arrive(json::Value& team) {
  team["currentGlobalLocation"] = Text(team, "currentGoalGlobalLocation");
  team["timestampStartTraveling"] = 0;
  team["travelDuration"] = 0;
  team["travelBoosted"] = false;
  team["currentGoalGlobalLocation"] = "";
}

// ---- energy

struct EnergyRules {
  // Regeneration stops here, but an amount already above it is not cut back by SettleEnergy.
  double max = 0;
  // Zero or less turns regeneration off; SettleEnergy tests this before dividing by it.
  int64_t intervalMs = 0;
  // Granted for completed intervals only, never in proportion to a started one.
  double perInterval = 0;
};

// The title data gives the regeneration time in seconds. It is multiplied before the cast, so
// fractions survive: 0.5 seconds becomes 500 ms, not 0.
EnergyRules EnergyOf(const json::Value& game) {
  return {Number(game, "maxEnergyForTravelling"),
          static_cast<int64_t>(Number(game, "energyForTravellingRegenerationTime") * 1000),
          Number(game, "energyForTravellingRegenerationAmount")};
}

// Kept as a double in the progress slice, so fractions of energy last between calls even where a
// reply shows whole numbers.
constexpr std::string_view kEnergy = "energyAmount";
// The moment, in milliseconds, from which the running interval is counted.
constexpr std::string_view kEnergyStamp = "energyForTravellingRegenerationTimestamp";

// Whole intervals since the stamp regenerate; a full bar keeps its stamp at now, so the
// first interval after spending starts then. A stamp ahead of the clock gives nothing.
void SettleEnergy(const EnergyRules& rules, json::Value& progress, int64_t now) {
  // A negative stored amount counts as an empty bar.
  double energy = std::max(0.0, Number(progress, kEnergy));
  int64_t stamp = Int64(progress, kEnergyStamp);
  // A stamp no clock could have written (an older server took any) starts from now.
  if (!http::IsPlausibleTimeMs(stamp)) stamp = now;
  // A positive interval keeps the division valid, and a stamp before now keeps the count of
  // intervals from going negative. With a maximum of 10, 4 energy, 1 per 60,000 ms and 150,000 ms
  // gone by, two intervals have passed and the energy becomes 6.
  if (energy < rules.max && rules.intervalMs > 0 && now > stamp) {
    const int64_t k = (now - stamp) / rules.intervalMs;
    energy = std::min(rules.max, energy + static_cast<double>(k) * rules.perInterval);
    // Moves on by whole intervals rather than to now, so the started one isn't lost: in that
    // example the stamp advances 120,000 ms and the other 30,000 ms count towards the next
    // interval. With the stamp set to now, frequent calls could keep energy from ever
    // regenerating.
    stamp += k * rules.intervalMs;
  }
  // Runs after the regeneration above, so a bar that has just filled up is stamped too.
  if (energy >= rules.max) stamp = now;
  progress[kEnergy] = energy;
  progress[kEnergyStamp] = stamp;
}

// Changes the energy; a bar that leaves full starts regenerating now.
void SetEnergy(const EnergyRules& rules, json::Value& progress, double energy, int64_t now) {
  // Compares the old amount, still in `progress`, with the new one, so it must run before the
  // amount is written. With a maximum of 10, going from 10 to 7 stamps now; going on from 7 to 5
  // leaves the stamp alone, and the interval already running keeps its elapsed time. Expects
  // progress that Settle has brought up to date.
  if (Number(progress, kEnergy) >= rules.max && energy < rules.max) progress[kEnergyStamp] = now;
  if (energy >= rules.max) progress[kEnergyStamp] = now;
  progress[kEnergy] = std::max(0.0, energy);
}

// ---- locations

struct World {
  // Held by reference, so the array must outlive the World; the functions here build one for the
  // length of a single call.
  const json::Value& locations;  // globalLocations.globalLocations
  // Whether a location may be named at all, which says nothing about its being unlocked; Open
  // decides that.
  bool Known(std::string_view uid) const {
    if (uid == kShelter) return true;
    for (const json::Value& l : locations) {
      if (Text(l, "uid") == uid) return true;
    }
    return false;
  }
  // Points into `locations`, or is null when no entry matches. Unlike Known it makes no exception
  // for the shelter, so a caller has to handle null even for a known uid.
  const json::Value* Location(std::string_view uid) const {
    for (const json::Value& l : locations) {
      if (Text(l, "uid") == uid) return &l;
    }
    return nullptr;
  }
};

// The shelter and the first location of the title data need no progress record, so reordering that
// list changes what is open from the start. Any other location needs a record that isn't locked;
// having none means closed. The progress must have been loaded with its locations, that is with
// Reads::EnergyAndLocations or Reads::Whole.
bool Open(const World& world, json::Value& progress, std::string_view uid) {
  if (uid == kShelter) return true;
  if (!world.locations.empty() && Text(world.locations[0], "uid") == uid) return true;
  const json::Value* entry = LocationProgress(progress, uid);
  return entry && !Bool(*entry, "isLocked");
}

// Whether a completed main point of any location unlocks `uid`.
bool UnlockEarned(const World& world, json::Value& progress, std::string_view uid) {
  // The progress record holds only a number of completed main points, so the first that many
  // points in title data order count as completed. With 2 completed and the points A, raid, B, C,
  // the unlocks of A and B are looked at and C's is not. A location without a record counts as 0
  // completed.
  for (const json::Value& location : world.locations) {
    const json::Value* entry = LocationProgress(progress, Text(location, "uid"));
    const int completed = entry ? Int(*entry, "mainProgressAmount") : 0;
    int index = 0;
    for (const json::Value& point : List(location, "localPoints")) {
      // Comes before the count is compared or raised; otherwise a raid point in the list would
      // push a completed point out of the range.
      if (Text(point, "uid") == kRaidPoint) continue;
      if (index >= completed) break;
      if (Text(point, "globalLocationUnlock") == uid) return true;
      ++index;
    }
  }
  return false;
}

// The path's length in seconds between two locations, either way round; explorers that
// never left stand at the shelter.
std::optional<float> Distance(const json::Value& game, std::string from, std::string_view to) {
  // `from` is taken by value so that it can be replaced here. The first path that joins the two
  // ends wins. No path gives no value, which StartTravelling turns into a refusal; that includes a
  // journey to where the explorers already stand, unless the data lists such a path.
  if (from.empty()) from = kShelter;
  for (const json::Value& path : List(game, "globalViewPathDistances")) {
    const std::string a = Text(path, "uid_0");
    const std::string b = Text(path, "uid_1");
    if ((a == from && b == to) || (a == to && b == from)) {
      return static_cast<float>(Number(path, "distanceInSeconds"));
    }
  }
  return std::nullopt;
}

// ---- the call's slices

// Which of the progress slice a function reads: the energy and food fields (the progress of
// a late game is mostly its locations), those and the locations, or all of it for a reply
// that carries it.
enum class Reads { Energy, EnergyAndLocations, Whole };

// The explorers and the progress slice, settled; each is written back only when changed,
// and of a part of the progress only the members that changed.
struct Travel {
  EnergyRules rules;
  // The record as Team rebuilt it, settled and then changed by the function.
  json::Value team;
  json::Value progress;
  // The record exactly as loaded, before Team filled in or corrected anything; Store compares
  // against it.
  json::Value storedTeam;
  // The progress before settlement, holding just the members that were loaded. UpdateLocations and
  // UnlockLocation also put it in their refusals.
  json::Value storedProgress;
  // Must agree with how the progress was loaded. If it were true for a partial load, Store would
  // set the whole slice to the few members held here.
  bool wholeProgress = true;
  bool arrived = false;  // the settlement ended a journey in this call

  // Called once the function has passed its last refusal, so a refused call writes nothing, not
  // even the settlement. That loses nothing: the next call works it out again from the same stored
  // stamps.
  void Store(CloudContext& ctx) const {
    if (team != storedTeam) ctx.Set(kStateExplorerTeamData, team);
    if (progress == storedProgress) return;
    if (wholeProgress) return ctx.Set(kStatePlayerProgressData, progress);
    // Collects the members that are new or differ. It walks the current members only, so one
    // erased from `progress` would go unnoticed here; set a value instead of erasing.
    json::Value changed = json::Value::object();
    for (auto it = progress.begin(); it != progress.end(); ++it) {
      const auto before = storedProgress.find(it.key());
      if (before == storedProgress.end() || *before != it.value()) changed[it.key()] = it.value();
    }
    ctx.SetMembers(kStatePlayerProgressData, changed);
  }
};

// A partial load holds only the members named here. A function that starts to use another progress
// field must have it added to the list or ask for Reads::Whole, or it will find the field absent
// whatever is stored.
json::Value LoadProgress(CloudContext& ctx, Reads reads) {
  static constexpr std::string_view kEnergyAds = "remainingAdsForEnergy";
  static constexpr std::string_view kEnergyRefill = "timestampStartRefillAdsForEnergy";
  static constexpr std::string_view kFood = "foodAmount";
  static constexpr std::string_view kLocations = "globalLocationsProgress";
  switch (reads) {
    case Reads::Energy:
      return LoadSliceMembers(ctx, kStatePlayerProgressData, {kEnergy, kEnergyStamp, kEnergyAds, kEnergyRefill, kFood});
    case Reads::EnergyAndLocations:
      return LoadSliceMembers(ctx, kStatePlayerProgressData,
                              {kEnergy, kEnergyStamp, kEnergyAds, kEnergyRefill, kFood, kLocations});
    case Reads::Whole:
      break;
  }
  return LoadSlice(ctx, kStatePlayerProgressData);
}

// The client finishes a journey on its own countdown, up to the tolerance before our clock.
Travel Settle(CloudContext& ctx, Reads reads = Reads::Energy) {
  // The common first step of the functions here: load, normalise, then bring energy and journey up
  // to date, all in memory. Nothing is saved until the caller runs Store.
  Travel t;
  t.rules = EnergyOf(Title(ctx, "gameData"));
  t.storedTeam = LoadSlice(ctx, kStateExplorerTeamData);
  t.storedProgress = LoadProgress(ctx, reads);
  t.wholeProgress = reads == Reads::Whole;
  t.team = Team(t.storedTeam);
  t.progress = t.storedProgress;
  // One reading of the clock serves both the energy and the journey, so the two are settled for
  // the same moment.
  const int64_t now = ctx.nowMs();
  SettleEnergy(t.rules, t.progress, now);
  // The tolerance is added to our clock, so a journey ends here up to that much early. Without it,
  // a client whose countdown has just run out would still be refused as travelling.
  if (Travelling(t.team) && now + kToleranceMs >= JourneyEndMs(t.team)) {
    Arrive(t.team);
    t.arrived = true;
  }
  return t;
}

// ---- the backpacks and the location

Shape TeamShape(int64_t now) {
  // The reply's fields with their empty values, built before the parameters are read so that a
  // refusal can carry them. TeamReply fills in the same fields on success.
  Shape shape = {{"success", false},
                 {"error", ""},
                 {"explorerTeamData", Team(json::Value::object())},
                 {"now", now},
                 {"playerMissionsData", EmptyMissions()},
                 {"updatePlayerMissions", false}};
  shape.update(StoryFields());
  return shape;
}

// The last step of the functions that answer with the explorers' record. The changes are stored
// before Progress is built from the context, an order UnlockLocation keeps as well.
json::Value TeamReply(CloudContext& ctx, const Shape& shape, const Travel& t) {
  t.Store(ctx);
  json::Value data = {{"explorerTeamData", t.team}, {"now", ctx.nowMs()}};
  Progress progress(ctx);
  data.update(progress.MissionsFields());
  data.update(progress.StoryFields(false));
  return Success(shape, data);
}

// A function on the explorers' record that needs nothing but the record.
template <class Change>
CloudFunction TeamFunction(Change change, bool debugOnly = false) {
  // The captures are copies because the returned function outlives this call. The debug check
  // comes before any parameter or state is read. `change` runs on the settled record and may still
  // refuse, since storing is left to TeamReply.
  return [change, debugOnly](CloudContext& ctx) {
    const Shape shape = TeamShape(ctx.nowMs());
    if (debugOnly) RequireDebug(ctx, shape);
    const Params params(ctx, shape);
    Travel t = Settle(ctx);
    change(params, t.team);
    return TeamReply(ctx, shape, t);
  };
}

void AddBackpack(const Params& params, json::Value& team) {
  // All three amounts are read before the record is touched. Negative ones count as 0 below, so
  // this function can only add.
  const int64_t hc = params.Int("HC");
  const int64_t sc = params.Int("SC");
  const int64_t food = params.Int("Food");
  team["backpackHC"] = Add(Int(team, "backpackHC"), std::max<int64_t>(0, hc));
  team["backpackSC"] = Add(Int(team, "backpackSC"), std::max<int64_t>(0, sc));
  team["backpackFood"] = Add(Int(team, "backpackFood"), std::max<int64_t>(0, food));
}

void BackpackToDead(const Params&, json::Value& team) {
  // Adds to what the dead backpack already holds: 30 SC carried and 20 lying there leave 0 and 50.
  // The location, in contrast, is replaced by the latest one, and deadLocalPoint is left as it
  // was; UpdateDeadLocation is what sets it.
  for (const char* r : {"SC", "HC", "Food"}) {
    const std::string live = std::string("backpack") + r;
    const std::string dead = std::string("deadBackpack") + r;
    team[dead] = Add(Int(team, dead), Int(team, live));
    team[live] = 0;
  }
  team["deadCurrentGlobalLocation"] = Text(team, "currentGlobalLocation");
}

void CleanDead(const Params&, json::Value& team) {
  // Amounts, location and point are cleared together, so an emptied dead backpack names no place.
  // DeadToBackpack ends with this too.
  for (const char* r : {"SC", "HC", "Food"}) team[std::string("deadBackpack") + r] = 0;
  team["deadCurrentGlobalLocation"] = "";
  team["deadLocalPoint"] = "";
}

void DeadToBackpack(const Params& params, json::Value& team) {
  // Merges into whatever the explorers carry now. CleanDead must come after the loop, because it
  // zeroes the amounts being read here.
  for (const char* r : {"SC", "HC", "Food"}) {
    const std::string live = std::string("backpack") + r;
    const std::string dead = std::string("deadBackpack") + r;
    team[live] = Add(Int(team, live), Int(team, dead));
  }
  CleanDead(params, team);
}

// "sendResourcesFromExplorerBackpackToPlayer": what doesn't fit under the shelter's
// capacity stays in the backpack.
json::Value BackpackToPlayer(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"error", ""}, {"explorerTeamData", Team(json::Value::object())},
                       {"sc", 0},          {"food", 0},   {"hc", 0}};
  const Params params(ctx, shape);
  const int64_t askedSc = params.Int("sc");
  const int64_t askedHc = params.Int("hc");
  const int64_t askedFood = params.Int("food");

  Travel t = Settle(ctx);
  Wallet wallet = LoadWallet(ctx);
  // A copy to compare with at the end, so that the wallet is written only when a balance really
  // changed.
  const Wallet walletBefore = wallet;
  const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
  const json::Value& game = Title(ctx, "gameData");
  const double food = std::max(0.0, Number(t.progress, "foodAmount"));

  // Limits a request to what the backpack holds, with negative requests as 0. Asking for 500 with
  // 300 carried gives 300; if the shelter has room for 120, 120 move and 180 stay.
  auto moved = [&](int64_t asked, std::string_view key) {
    return std::min<int64_t>(std::max<int64_t>(0, asked), Int(t.team, key));
  };
  const int64_t sc =
      std::min(moved(askedSc, "backpackSC"), FreeRoom(game, rooms, Resource::Money, static_cast<double>(wallet.sc)));
  const int64_t fd = std::min(moved(askedFood, "backpackFood"), FreeRoom(game, rooms, Resource::Food, food));
  // No room is checked for HC: the whole amount asked for moves, as far as the backpack holds it.
  const int64_t hc = moved(askedHc, "backpackHC");
  t.team["backpackSC"] = Int(t.team, "backpackSC") - sc;
  t.team["backpackFood"] = Int(t.team, "backpackFood") - fd;
  t.team["backpackHC"] = Int(t.team, "backpackHC") - hc;
  wallet.sc = Add(wallet.sc, sc);
  wallet.hc = Add(wallet.hc, hc);
  // Food lives in the progress slice as a double. It is left untouched when none arrives, and its
  // fraction is kept: 10.7 plus 5 is stored as 15.7, while the reply shows 15.
  if (fd > 0) t.progress["foodAmount"] = food + static_cast<double>(fd);

  t.Store(ctx);
  if (wallet.sc != walletBefore.sc || wallet.hc != walletBefore.hc) StoreWallet(ctx, wallet);
  return Success(shape, {{"explorerTeamData", t.team},
                         {"sc", wallet.sc},
                         {"food", Whole(Number(t.progress, "foodAmount"))},
                         {"hc", wallet.hc}});
}

// "updateCurrentGlobalLocation"
json::Value UpdateCurrentLocation(CloudContext& ctx) {
  const Shape shape = TeamShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string uid = params.Text("globalLocationUID");
  // The locations are loaded because Open reads their records. Settling first also matters for the
  // busy check: a journey whose time is up has already arrived and no longer blocks the change.
  Travel t = Settle(ctx, Reads::EnergyAndLocations);
  const World world{List(Title(ctx, "globalLocations"), "globalLocations")};
  if (!world.Known(uid)) params.Refuse(kNotFound);
  if (!Open(world, t.progress, uid)) params.Refuse(kLocked);
  if (Travelling(t.team)) params.Refuse(kBusy);
  t.team["currentGlobalLocation"] = uid;
  return TeamReply(ctx, shape, t);
}

// "updateDeadCurrentGlobalLocation"
json::Value UpdateDeadLocation(CloudContext& ctx) {
  const Shape shape = TeamShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string uid = params.Text("deadGlobalLocationUID");
  const std::string point = params.Text("deadLocalPointUID");
  Travel t = Settle(ctx);
  const World world{List(Title(ctx, "globalLocations"), "globalLocations")};
  // An empty uid is accepted and clears the location.
  if (!uid.empty() && !world.Known(uid)) params.Refuse(kNotFound);
  // A point is accepted only if it belongs to the location sent with it. With a location that
  // isn't in the title data the list is empty, so any point is refused.
  if (!point.empty()) {
    const json::Value* location = world.Location(uid);
    // Static, so that the reference below has an empty list to bind to that lasts beyond this
    // statement.
    static const json::Value kNoPoints = json::Value::array();
    const json::Value& points = location ? List(*location, "localPoints") : kNoPoints;
    const bool found =
        std::any_of(points.begin(), points.end(), [&](const json::Value& p) { return Text(p, "uid") == point; });
    if (!found) params.Refuse(kNotFound);
  }
  t.team["deadCurrentGlobalLocation"] = uid;
  t.team["deadLocalPoint"] = point;
  return TeamReply(ctx, shape, t);
}

// ---- journeys

// "getTravelInformation": the figures of a path, nothing changes but the settlement.
json::Value TravelInformation(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"regularDuration", 0}, {"boostedDuration", 0}, {"cost", 0}};
  const Params params(ctx, shape);
  // The client's distance is used as sent, apart from negatives becoming 0. StartTravelling takes
  // the path's length from the game data instead.
  const float d = static_cast<float>(std::max(0.0, params.Number("distanceInSeconds")));
  Travel t = Settle(ctx);
  t.Store(ctx);
  const json::Value& game = Title(ctx, "gameData");
  // These figures are not rounded, and the cost leaves out the energy for a boost. A distance of
  // 12.5 at 0.5 energy per unit shows 6.25 here, where StartTravelling charges 7.
  return Success(shape,
                 {{"regularDuration", d * static_cast<float>(Number(game, "exploringTeamTimeConsumptionPerUnit"))},
                  {"boostedDuration", d * static_cast<float>(Number(game, "exploringTeamBoostTimeConsumptionPerUnit"))},
                  {"cost", d * static_cast<float>(Number(game, "exploringTeamEnergyCostPerUnit"))}});
}

Shape JourneyShape(int64_t now) {
  return {{"success", false},
          {"errorCode", ""},
          {"error", ""},
          {"cost", 0},
          {"explorerTeamData", Team(json::Value::object())},
          {"energyAmount", 0},
          {"now", now}};
}

// `cost` is the energy taken in this call: 0 when SpeedUpTravel finds the journey already over.
json::Value JourneyReply(CloudContext& ctx, const Shape& shape, const Travel& t, int64_t cost) {
  t.Store(ctx);
  return Success(shape, {{"cost", cost},
                         {"explorerTeamData", t.team},
                         {"energyAmount", Number(t.progress, kEnergy)},
                         {"now", ctx.nowMs()}});
}

// Energy per second of a boost saved; none when the game data can't price it.
std::optional<int64_t> BoostEnergy(const json::Value& game, float seconds) {
  // The rate is the number of seconds one energy buys, so the seconds are divided by it and
  // rounded up: 100 seconds at a rate of 30 cost 4. The negated test turns away NaN along with
  // zero and negative rates, and negative seconds cost nothing.
  const float rate = static_cast<float>(Number(game, "equivalenceInSecondsBoostTimeAndEnergy"));
  if (!(rate > 0)) return std::nullopt;
  return static_cast<int64_t>(std::ceil(std::max(0.0f, seconds) / rate));
}

// "startTravelling": the path's own length decides duration and cost.
json::Value StartTravelling(CloudContext& ctx) {
  const Shape shape = JourneyShape(ctx.nowMs());
  const Params params(ctx, shape);
  const std::string goal = params.Text("goalGlobalLocationUID");
  // Read without using the value, as is boostedDurationInSeconds below; duration and cost come
  // from Distance and the game data.
  params.Number("distanceInSeconds");
  const bool boost = params.Bool("boost");
  params.Number("boostedDurationInSeconds");
  // Goes to LogPrice only and has no influence on what is charged.
  const int64_t shownBoostCost = params.Int("boostedEnergyCost");

  Travel t = Settle(ctx, Reads::EnergyAndLocations);
  const json::Value& game = Title(ctx, "gameData");
  const World world{List(Title(ctx, "globalLocations"), "globalLocations")};
  if (!world.Known(goal)) params.Refuse(kNotFound);
  if (!Open(world, t.progress, goal)) params.Refuse(kLocked);
  if (Travelling(t.team)) params.Refuse(kBusy);
  // Has to follow the settlement, which may just have moved the explorers to a new starting
  // location.
  const std::optional<float> d = Distance(game, Text(t.team, "currentGlobalLocation"), goal);
  // Refuse must not return: the code below dereferences the distance without another check. The
  // same holds for the kConfig refusals.
  if (!d) params.Refuse(kNotFound);

  const float walk = static_cast<float>(Number(game, "exploringTeamTimeConsumptionPerUnit"));
  const float fast = static_cast<float>(Number(game, "exploringTeamBoostTimeConsumptionPerUnit"));
  const float duration = *d * (boost ? fast : walk);
  // With a distance of 60, 2 seconds per unit walking, 1 boosted, 0.25 energy per unit and a boost
  // rate of 30, walking takes 120 seconds for 15 energy. Boosting takes 60 seconds, and the 60
  // saved add 2 energy, 17 in all. Base and boost are rounded up separately.
  int64_t cost =
      static_cast<int64_t>(std::ceil(*d * static_cast<float>(Number(game, "exploringTeamEnergyCostPerUnit"))));
  if (boost) {
    const std::optional<int64_t> extra = BoostEnergy(game, *d * (walk - fast));
    if (!extra) params.Refuse(kConfig);
    LogPrice("startTravelling", *extra, shownBoostCost);
    cost += *extra;
  }
  const double energy = Number(t.progress, kEnergy);
  if (energy < static_cast<double>(cost)) params.Refuse(kNotEnoughEnergy);
  // Reached only after the last refusal, so energy is never taken for a journey that doesn't
  // start.
  SetEnergy(t.rules, t.progress, energy - static_cast<double>(cost), ctx.nowMs());
  t.team["timestampStartTraveling"] = ctx.nowMs();
  // Rounded up to whole seconds, the unit JourneyEndMs expects: 12.3 becomes 13.
  t.team["travelDuration"] = static_cast<int64_t>(std::ceil(std::max(0.0f, duration)));
  t.team["travelBoosted"] = boost;
  t.team["currentGoalGlobalLocation"] = goal;
  return JourneyReply(ctx, shape, t, cost);
}

// "speedUpTravel": the rest of the journey for energy. A journey our settlement just ended
// (the client's countdown ran a little ahead) is already over: nothing to pay.
json::Value SpeedUpTravel(CloudContext& ctx) {
  const Shape shape = JourneyShape(ctx.nowMs());
  const Params params(ctx, shape);
  params.Int("distanceInSeconds");
  const int64_t shown = params.Int("cost");

  Travel t = Settle(ctx);
  // Must come before the Travelling test: Arrive has cleared the goal, so the call would otherwise
  // be refused as not ready.
  if (t.arrived) return JourneyReply(ctx, shape, t, 0);
  if (!Travelling(t.team)) params.Refuse(kNotReady);
  // Two seconds of the remaining time are not charged: with 92 left and a rate of 30, 90 are
  // priced at 3 energy. Below two seconds the value turns negative, which BoostEnergy prices at 0.
  const double left = static_cast<double>(JourneyEndMs(t.team) - ctx.nowMs()) / 1000.0 - 2.0;
  const std::optional<int64_t> cost = BoostEnergy(Title(ctx, "gameData"), static_cast<float>(left));
  if (!cost) params.Refuse(kConfig);
  LogPrice("speedUpTravel", *cost, shown);
  const double energy = Number(t.progress, kEnergy);
  if (energy < static_cast<double>(*cost)) params.Refuse(kNotEnoughEnergy);
  SetEnergy(t.rules, t.progress, energy - static_cast<double>(*cost), ctx.nowMs());
  Arrive(t.team);
  return JourneyReply(ctx, shape, t, *cost);
}

// ---- location progress

// The event fields the client keeps of a location progress record; anything else refuses.
bool IsProgressRecord(const json::Value& r) {
  // Checks types only. Whether the location is an event and how far its progress may go is settled
  // in UpdateLocations.
  if (!r.is_object() || !Field(r, "uid").is_string()) return false;
  for (const char* key : {"mainProgressAmount", "eventTimestampStart", "eventDuration"}) {
    if (!Field(r, key).is_number()) return false;
  }
  for (const char* key : {"mainProgressCompleted", "isEvent", "eventStarted", "eventFinished"}) {
    if (!Field(r, key).is_boolean()) return false;
  }
  return true;
}

// "updateGlobalLocationsData": only the event fields of event locations are taken; progress
// is never raised and locks are ours.
json::Value UpdateLocations(CloudContext& ctx) {
  // Settled before the parameters are read, unlike in most functions here, because the refusal
  // shape needs the stored progress.
  Travel t = Settle(ctx, Reads::Whole);
  // A refusal carries the progress as stored: the record has no empty form of its own.
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"error", ""}, {"playerProgressData", t.storedProgress}};
  const Params params(ctx, shape);
  const json::Value& records = params.Array("locations");
  // A pass of its own before anything changes: one malformed record refuses the whole call instead
  // of leaving the earlier ones applied.
  for (const json::Value& r : records) {
    if (!IsProgressRecord(r)) params.Refuse(kBadRequest);
  }
  // The title data decides which locations are events; the client's isEvent flag has no say in it.
  std::set<std::string> events;
  for (const json::Value& c : List(Title(ctx, "invasionEventData"), "eventConfigs")) {
    events.insert(Text(c, "map_location"));
  }
  for (const json::Value& r : records) {
    const std::string uid = Text(r, "uid");
    // Records of other locations are skipped rather than refused, so the client may send its whole
    // list.
    if (!events.count(uid)) continue;
    json::Value* entry = LocationProgress(t.progress, uid);
    if (!entry) continue;  // an event we never started
    // The flags, start and duration are taken as sent. The progress amount can only stay or fall:
    // with 5 stored, 7 sent leaves 5, 3 gives 3 and -1 gives 0. In the same way, completed stays
    // true only if it is true on both sides.
    for (const char* key : {"isEvent", "eventStarted", "eventFinished"}) (*entry)[key] = Bool(r, key);
    (*entry)["eventTimestampStart"] = Int64(r, "eventTimestampStart");
    (*entry)["eventDuration"] = Int(r, "eventDuration");
    (*entry)["mainProgressAmount"] =
        std::max(0, std::min(Int(r, "mainProgressAmount"), Int(*entry, "mainProgressAmount")));
    (*entry)["mainProgressCompleted"] = Bool(r, "mainProgressCompleted") && Bool(*entry, "mainProgressCompleted");
  }
  t.Store(ctx);
  return Success(shape, {{"playerProgressData", t.progress}});
}

// "unlockGlobalLocation": only a completed point that names the location opens it.
json::Value UnlockLocation(CloudContext& ctx) {
  Travel t = Settle(ctx, Reads::Whole);
  Shape shape = {{"success", false}, {"error", ""}, {"playerProgressData", t.storedProgress}};
  shape.update(StoryFields());
  const Params params(ctx, shape);
  const std::string uid = params.Text("global_location_uid");
  const World world{List(Title(ctx, "globalLocations"), "globalLocations")};
  bool unlocked = false;
  // Asking for a location that is already open succeeds without changing a lock, so a repeated
  // request does no harm.
  if (!Open(world, t.progress, uid)) {
    if (!world.Location(uid) || !UnlockEarned(world, t.progress, uid)) params.Refuse(kLocked);
    // A location can be earned before it has any progress record, hence the Ensure variant instead
    // of LocationProgress, which may return null.
    EnsureLocationProgress(t.progress, uid)["isLocked"] = false;
    unlocked = true;
  }
  t.Store(ctx);
  Progress progress(ctx);
  // Only a real unlock is reported to the story; a repeated request must not count twice.
  if (unlocked) progress.UnlockedLocation(uid);
  json::Value data = {{"playerProgressData", t.progress}};
  data.update(progress.StoryFields(true));  // the client hands this reply's checkpoint to its story
  return Success(shape, data);
}

// ---- energy functions

// "regenerateEnergyForTravelling"
json::Value RegenerateEnergy(CloudContext& ctx) {
  // Settle does all the work here. The reply gives the start of the running interval and the
  // interval's length turned back into seconds, 90,000 ms as 90.
  const Shape shape = {{"success", false}, {"errorCode", ""},       {"error", ""},       {"energyAmount", 0},
                       {"timestamp", 0},   {"regenerationTime", 0}, {"now", ctx.nowMs()}};
  Travel t = Settle(ctx);
  t.Store(ctx);
  return Success(shape, {{"energyAmount", Number(t.progress, kEnergy)},
                         {"timestamp", Int64(t.progress, kEnergyStamp)},
                         {"regenerationTime", static_cast<double>(t.rules.intervalMs) / 1000.0},
                         {"now", ctx.nowMs()}});
}

Shape BuyEnergyShape() {
  return {{"success", false}, {"errorCode", ""}, {"error", ""}, {"energyAmount", 0}, {"hc", 0}};
}

// "buyEnergyForTravelling": only what fits under the bar is bought and paid for.
json::Value BuyEnergy(CloudContext& ctx) {
  const Shape shape = BuyEnergyShape();
  const Params params(ctx, shape);
  const int64_t asked = params.Int("energyAmount");
  const int64_t shown = params.Int("hc");
  Travel t = Settle(ctx);
  Wallet wallet = LoadWallet(ctx);
  const double energy = Number(t.progress, kEnergy);
  // The smaller of the amount asked for and the space left: 50 asked at 82.5 of 100 buys 17.5. A
  // negative request or a full bar gives 0, and the call then succeeds at no cost.
  const double amount = std::min(static_cast<double>(std::max<int64_t>(0, asked)), std::max(0.0, t.rules.max - energy));
  int64_t price = 0;
  if (amount > 0) {
    // Priced on the reduced amount, not on the one asked for. Without a price in the game data the
    // purchase is refused rather than given away.
    const std::optional<int64_t> p = HcPrice(amount, Number(Title(ctx, "gameData"), "equivalenceHCtoEnergy"));
    if (!p) params.Refuse(kConfig);
    price = *p;
  }
  LogPrice("buyEnergyForTravelling", price, shown);
  if (wallet.hc < price) params.Refuse(kNotEnoughHc);
  if (amount > 0) {
    wallet.hc -= price;
    SetEnergy(t.rules, t.progress, energy + amount, ctx.nowMs());
    StoreWallet(ctx, wallet);
  }
  t.Store(ctx);
  return Success(shape, {{"energyAmount", Number(t.progress, kEnergy)}, {"hc", wallet.hc}});
}

// "setEnergyForTravelling" (developer panel)
json::Value SetEnergyDirectly(CloudContext& ctx) {
  const Shape shape = BuyEnergyShape();
  RequireDebug(ctx, shape);
  const Params params(ctx, shape);
  const int64_t amount = params.Int("energyAmount");
  const int64_t stamp = params.Int("timestamp");
  // SettleEnergy replaces such a stamp with the current time at the next call, so the value set
  // here would not last.
  if (!http::IsPlausibleTimeMs(stamp)) {
    engine::Log::Info("Local backend: setEnergyForTravelling is refused: the stamp " + std::to_string(stamp) +
                      " is no time of this era");
    params.Refuse(kBadRequest);
  }
  Travel t = Settle(ctx);
  // Written directly, not through SetEnergy, which could put the current time in place of the
  // stamp given here. The inner max keeps the upper bound from falling below 0, since std::clamp
  // is undefined when its bounds are reversed.
  t.progress[kEnergy] = std::clamp(static_cast<double>(amount), 0.0, std::max(0.0, t.rules.max));
  t.progress[kEnergyStamp] = stamp;
  t.Store(ctx);
  return Success(shape, {{"energyAmount", Number(t.progress, kEnergy)}, {"hc", LoadWallet(ctx).hc}});
}

Shape AdShape(int64_t now) {
  return {{"success", false}, {"errorCode", ""}, {"error", ""}, {"energyAmount", 0}, {"remainingAds", 0}, {"now", now}};
}

// Shows energy rounded down, unlike the other energy replies: 7.5 is answered as 7 while 7.5 stays
// stored.
json::Value AdReply(CloudContext& ctx, const Shape& shape, const Travel& t) {
  t.Store(ctx);
  return Success(shape, {{"energyAmount", Whole(Number(t.progress, kEnergy))},
                         {"remainingAds", std::max(0, Int(t.progress, "remainingAdsForEnergy"))},
                         {"now", ctx.nowMs()}});
}

// "getEnergyForTravellingByAd": the game data's amount per video, whatever the client shows.
json::Value EnergyByAd(CloudContext& ctx) {
  const Shape shape = AdShape(ctx.nowMs());
  const Params params(ctx, shape);
  params.Int("amount");
  Travel t = Settle(ctx);
  const int remaining = Int(t.progress, "remainingAdsForEnergy");
  if (remaining <= 0) params.Refuse(kLimit);
  const double energy = Number(t.progress, kEnergy);
  const double gained = std::max(0.0, Number(Title(ctx, "gameData"), "energyAmountByAd"));
  // Fills up to the maximum but never lowers the bar: with a maximum of 100 and 10 gained, 95
  // becomes 100 and 120 stays 120.
  SetEnergy(t.rules, t.progress, std::max(energy, std::min(t.rules.max, energy + gained)), ctx.nowMs());
  t.progress["remainingAdsForEnergy"] = remaining - 1;
  // The wait for new videos starts with the last one used, not with the first.
  if (remaining - 1 == 0) t.progress["timestampStartRefillAdsForEnergy"] = ctx.nowMs();
  return AdReply(ctx, shape, t);
}

// "refillEnergyAds": asked at start-up once the client's own wait is over; before ours is,
// nothing changes (a refusal would stop the start-up).
json::Value RefillEnergyAds(CloudContext& ctx) {
  const Shape shape = AdShape(ctx.nowMs());
  Travel t = Settle(ctx);
  const json::Value& game = Title(ctx, "gameData");
  // The refill time is in seconds, the stamp in milliseconds. A stamp of 0 lies so far back that a
  // player with no videos left gets them at once for any ordinary refill time.
  const int64_t due = Int64(t.progress, "timestampStartRefillAdsForEnergy") +
                      static_cast<int64_t>(Number(game, "energyAdsRefillTime") * 1000);
  // Refills only when none are left, so a partly used allowance is never topped up. When it isn't
  // due yet, the reply simply shows the current state.
  if (Int(t.progress, "remainingAdsForEnergy") <= 0 && ctx.nowMs() + kToleranceMs >= due) {
    t.progress["remainingAdsForEnergy"] = std::max(0, Int(game, "energyAdsAmount"));
    t.progress["timestampStartRefillAdsForEnergy"] = 0;
  }
  return AdReply(ctx, shape, t);
}

}  // namespace

// Binds each handler to the name it is called by, so renaming one here breaks its callers. The
// first four need only the explorers' record and share TeamFunction, whose `true` limits
// addExplorerBackpackResources to debug use; SetEnergyDirectly makes that check itself.
void RegisterTravelFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("addExplorerBackpackResources", TeamFunction(AddBackpack, true));
  backend.RegisterCloudFunction("sendResourcesFromExplorerBackpackToDeadBackpack", TeamFunction(BackpackToDead));
  backend.RegisterCloudFunction("cleanExplorerDeadBackpack", TeamFunction(CleanDead));
  backend.RegisterCloudFunction("sendResourcesFromExplorerDeadBackpackToBackpack", TeamFunction(DeadToBackpack));
  backend.RegisterCloudFunction("sendResourcesFromExplorerBackpackToPlayer", BackpackToPlayer);
  backend.RegisterCloudFunction("updateCurrentGlobalLocation", UpdateCurrentLocation);
  backend.RegisterCloudFunction("updateDeadCurrentGlobalLocation", UpdateDeadLocation);
  backend.RegisterCloudFunction("getTravelInformation", TravelInformation);
  backend.RegisterCloudFunction("startTravelling", StartTravelling);
  backend.RegisterCloudFunction("speedUpTravel", SpeedUpTravel);
  backend.RegisterCloudFunction("updateGlobalLocationsData", UpdateLocations);
  backend.RegisterCloudFunction("unlockGlobalLocation", UnlockLocation);
  backend.RegisterCloudFunction("regenerateEnergyForTravelling", RegenerateEnergy);
  backend.RegisterCloudFunction("buyEnergyForTravelling", BuyEnergy);
  backend.RegisterCloudFunction("getEnergyForTravellingByAd", EnergyByAd);
  backend.RegisterCloudFunction("refillEnergyAds", RefillEnergyAds);
  backend.RegisterCloudFunction("setEnergyForTravelling", SetEnergyDirectly);
}

}  // namespace platform
