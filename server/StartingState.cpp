/*
 * Builds the first value of every slice of a player's saved state out of the title data, the
 * server settings and the item catalog. A table of slices pairs each state key with its JSON kind
 * and the StartingState method that makes it; the wallet is looked up apart. StartingSlice makes
 * one slice and stores nothing, while StoreStartingState walks the wallet and then the table in
 * order, writing the slices the player lacks. One StartingState serves a whole walk and caches the
 * trimmed titles, the dweller placement and the first rooms, so slices that refer to each other
 * agree. Missions come after the rooms, dwellers and progress they are judged against.
 */
#include "server/StartingState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "server/MarketFunctions.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"
#include "server/ShelterRules.h"

namespace platform::server {

namespace {

using Kind = json::Value::value_t;

// The order here is the order of the blueprintCurrencies list that Progress writes, one entry of
// amount 0 for each.
constexpr const char* kBlueprintRarities[] = {"COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY"};

// Negative counts in the data are raised to 0, so a gift of -5 grants nothing instead of starting
// the player in debt.
int Amount(const json::Value& object, std::string_view key) { return std::max(Int(object, key), 0); }

// "zizeriz_module_<column>_<row>"; 0 and 0 for any other form.
std::pair<int, int> SlotOf(const std::string& uid) {
  // Only the last two underscores are used. For "zizeriz_module_3_12" they are at 14 and 16, so
  // the column is read from 15 to 16 as 3 and the row from 17 to the end as 12.
  const size_t last = uid.rfind('_');
  // With the only underscore at 0, last - 1 would wrap round to npos and the second search would
  // find the same underscore again.
  if (last == std::string::npos || last == 0) return {0, 0};
  const size_t before = uid.rfind('_', last - 1);
  if (before == std::string::npos) return {0, 0};
  // The whole piece has to be a number: from_chars stops at the first character that is no digit,
  // so "3x" is caught by comparing the end. An empty piece or a number too large for int fails
  // through ec.
  const auto number = [&](size_t from, size_t to, int& out) {
    const auto [end, ec] = std::from_chars(uid.data() + from, uid.data() + to, out);
    return ec == std::errc() && end == uid.data() + to && from < to;
  };
  int column = 0;
  int row = 0;
  // Both parts must parse; a good column with a bad row still gives 0 and 0, never a mixed result.
  if (!number(before + 1, last, column) || !number(last + 1, uid.size(), row)) return {0, 0};
  return {column, row};
}

// The members `names` of an object (those it has), as an object.
json::Value Picked(const json::LazyValue& object, std::initializer_list<const char*> names) {
  json::Value out = json::Value::object();
  for (const char* name : names) {
    // A name the object lacks is left out, not set to null, so later readers see it as absent,
    // just as in the full title.
    if (const std::optional<json::LazyValue> member = object.find(name)) out[name] = member->ToValue();
  }
  return out;
}

// A list with each object in it cut to the members `names`; anything else whole.
json::Value PickedInEach(const json::LazyValue& list, std::initializer_list<const char*> names) {
  // Data of an unexpected shape passes through unchanged, so the code that reads it meets the same
  // thing it would meet in the title.
  if (!list.is_array()) return list.ToValue();
  json::Value out = json::Value::array();
  for (const json::LazyValue& item : list.items()) out.push_back(item.is_object() ? Picked(item, names) : item.ToValue());
  return out;
}

// What the starting state reads of the large titles, and only that: the rest of them is
// never made a Value. Each reader's fields are listed where it is given the cut.
json::Value GameDataParts(const json::LazyValue& game) {
  // A field read through gameData() has to be named here or in the module list below; otherwise it
  // looks absent to the slice methods even when the title has it. The room layout and
  // repairWorkshop are taken with all their contents.
  json::Value out = Picked(game, {"firstTimeGiftHC", "firstTimeGiftSC", "firstTimeGiftFood", "firstTimeGiftGunpowder",
                                  "initialEnergyForTravelling", "energyAdsAmount", "firstZizerizModulesConfiguration",
                                  "repairWorkshop"});
  // MarketSlots and the repair room's kind (RoomType).
  if (const auto kinds = game.find("zizerizModuleSettings")) {
    out["zizerizModuleSettings"] = PickedInEach(*kinds, {"uid", "market_uid", "amount_cap", "type"});
  }
  return out;
}

// The training rows are kept whole, while each dweller definition is cut to its uid and the
// starting values NewDweller reads. A new read there needs its field added here too.
json::Value DwellersParts(const json::LazyValue& dwellers) {
  json::Value out = Picked(dwellers, {"trainingData"});
  // NewDweller and the placement.
  if (const auto defs = dwellers.find("dwellers")) {
    out["dwellers"] = PickedInEach(*defs, {"uid", "initialTrainingLevel", "initialHealth", "initialFoodLevel",
                                           "initialAccountLevel", "initialGunpowderLevel"});
  }
  return out;
}

// What mission progress reads of the locations (PointCompleted): their uids and their points'.
json::Value LocationsParts(const json::LazyValue& title) {
  json::Value out = json::Value::object();
  const auto locations = title.find("globalLocations");
  // With no locations in the title the result is an empty object, the same value Missions passes
  // when it does not load the title at all.
  if (!locations) return out;
  if (!locations->is_array()) {
    out["globalLocations"] = locations->ToValue();
    return out;
  }
  json::Value list = json::Value::array();
  for (const json::LazyValue& location : locations->items()) {
    if (!location.is_object()) {
      // Entries that are no objects are kept, so the list has the same length and positions as in
      // the title.
      list.push_back(location.ToValue());
      continue;
    }
    json::Value cut = Picked(location, {"uid"});
    // A location without localPoints gets no such member; one that has them keeps only the uid of
    // each point.
    if (const auto points = location.find("localPoints")) cut["localPoints"] = PickedInEach(*points, {"uid"});
    list.push_back(std::move(cut));
  }
  out["globalLocations"] = std::move(list);
  return out;
}

// The state a new player starts from, slice by slice, from the title data.
class StartingState {
 public:
  explicit StartingState(CloudContext& ctx) : ctx_(ctx) {}

  const json::Value& gameData() const {
    // Read on first use, so slices that need nothing from this title can be made without it. When
    // Required throws, the cache stays empty and the next call tries again.
    if (!game_) game_ = GameDataParts(Required("gameData"));
    return *game_;
  }
  const json::Value& dwellers() const {
    if (!dwellers_) dwellers_ = DwellersParts(Required("dwellers"));
    return *dwellers_;
  }

  json::Value Wallet() const {
    return {{"HC", Amount(gameData(), "firstTimeGiftHC")}, {"SC", Amount(gameData(), "firstTimeGiftSC")}};
  }

  json::Value Country() const { return ""; }
  // The server settings' starting items (the four the first-time tutorial looks for by
  // default), full durability, in storage. Ids the catalog lacks are never granted.
  json::Value Items() const {
    json::Value ids = {"weapon_US_knife01_A", "US_armor_suit01_A", "weapon_US_knife01_A", "US_armor_suit02_A"};
    const json::Value& setting = Field(ctx_.serverSettings(), "startingItems");
    if (!setting.is_null()) {
      // all_of is true for an empty list, so a setting of [] is accepted and means no starting
      // items. One entry that is no text rejects the whole list, not just that entry.
      const bool texts = setting.is_array() && std::all_of(setting.begin(), setting.end(),
                                                           [](const json::Value& id) { return id.is_string(); });
      if (texts) {
        ids = setting;
      } else {
        engine::Log::Warning(
            "Local backend: the server setting startingItems is not a list of texts; the defaults are used");
      }
    }
    // Only the call's draws are needed; the context behind a starting state is always the
    // call's own, which is not const.
    std::mt19937_64& random = ctx_.random();
    json::Value items = json::Value::array();
    for (const json::Value& id : ids) {
      // The knife appears twice in the defaults and gives two separate items, each with its own
      // instance id.
      const auto facts = FactsOf(ctx_.catalog("Items"), id.get<std::string>());
      // An id the catalog knows but files under another class is skipped as well, so the result
      // can be shorter than the configured list.
      if (!facts || (facts->itemClass != "weapon" && facts->itemClass != "cloth")) {
        engine::Log::Warning("Local backend: the starting item '" + id.get<std::string>() +
                             "' is no weapon or cloth of the catalog");
        continue;
      }
      // NewInstanceId is given the items made so far, so each item has to be added before the id
      // of the next one is drawn.
      items.push_back(NewItem(id.get<std::string>(), facts->itemClass, NewInstanceId(random, items), 5));
    }
    return items;
  }

  json::Value Assistant() const { return {{"last_pause_timestamp", 0}, {"expiration", 0}, {"skin", ""}}; }

  json::Value ExplorerTeam() const {
    return {{"backpackSC", 0},
            {"backpackHC", 0},
            {"backpackFood", 0},
            {"currentGlobalLocation", ""},
            {"timestampStartTraveling", 0},
            {"travelDuration", 0},
            {"travelBoosted", false},
            {"currentGoalGlobalLocation", ""},
            {"deadBackpackSC", 0},
            {"deadBackpackHC", 0},
            {"deadBackpackFood", 0},
            {"deadCurrentGlobalLocation", ""},
            {"deadLocalPoint", ""}};
  }

  json::Value Progress() const {
    const json::Value& game = gameData();
    json::Value blueprints = json::Value::array();
    for (const char* rarity : kBlueprintRarities) blueprints.push_back({{"rarity", rarity}, {"amount", 0}});
    json::Value p = json::Value::object();
    p["firstTime"] = true;
    p["firstTimePlayingGame"] = true;
    p["foodAmount"] = Amount(game, "firstTimeGiftFood");
    p["energyAmount"] = Amount(game, "initialEnergyForTravelling");
    // Set to the time of the call, whereas the advertisement refill below starts at 0.
    p["energyForTravellingRegenerationTimestamp"] = ctx_.nowMs();
    p["globalLocationsProgress"] = json::Value::array();
    p["remainingAdsForEnergy"] = Amount(game, "energyAdsAmount");
    p["timestampStartRefillAdsForEnergy"] = 0;
    p["tankEventWasCompleted"] = false;
    p["ftueWasCompleted"] = false;
    p["fragmentsAmount"] = 0;
    p["fragmentsWereCompleted"] = false;
    p["firstFragmentsWereFound"] = false;
    p["nameChangeCount"] = 0;
    p["constructorsUnlocked"] = 1;
    p["gunpowderAmount"] = Amount(game, "firstTimeGiftGunpowder");
    p["playerBlueprints"] = {{"blueprintCurrencies", std::move(blueprints)}};
    return p;
  }

  // The first room layout; each dweller stays in the first room that names it, and names
  // without a definition are dropped, so rooms and dwellers agree.
  json::Value Rooms() const { return FirstRooms(); }
  // Made once and then shared: Rooms returns a copy of it, while Market and Repair read it
  // directly, so all three describe the same layout.
  const json::Value& FirstRooms() const {
    if (rooms_) return *rooms_;
    const auto& placement = Placement();
    json::Value modules = json::Value::array();
    for (const json::Value& room : List(gameData(), "firstZizerizModulesConfiguration")) {
      const std::string uid = Text(room, "uid");
      // Placement skips rooms without a uid too, so no dweller can be assigned to a room that is
      // missing from this list.
      if (uid.empty()) continue;
      json::Value inside = json::Value::array();
      for (const json::Value& dweller : List(room, "dwellersInside")) {
        if (!dweller.is_string()) continue;
        const auto at = placement.find(dweller.get<std::string>());
        // If rooms A and B both name dweller d1, Placement holds d1 -> A, so d1 is kept in A and
        // left out of B.
        if (at != placement.end() && at->second == uid) inside.push_back(dweller);
      }
      // The position comes from the uid alone; a room whose uid does not end in two numbers is put
      // at column 0, row 0.
      const auto [column, row] = SlotOf(uid);
      json::Value m = json::Value::object();
      m["uid"] = uid;
      m["column"] = column;
      m["row"] = row;
      m["needBuilding"] = false;
      m["settingsDataUID"] = Text(room, "settingsDataUID");
      m["currentLevel"] = Amount(room, "currentLevel");
      m["dwellersInside"] = std::move(inside);
      m["isBuilding"] = false;
      m["timestampStartBuilding"] = 0;
      m["buildingDuration"] = 0;
      m["timestampLastProduction"] = ctx_.nowMs();
      m["currentProductionAmount"] = 0;
      modules.push_back(std::move(m));
    }
    rooms_ = json::Value{{"modules", std::move(modules)}};
    return *rooms_;
  }

  // The dwellers placed in the first layout, in definition order, at their initial levels.
  json::Value Dwellers() const {
    const auto& placement = Placement();
    json::Value list = json::Value::array();
    std::set<std::string> done;
    for (const json::Value& def : List(dwellers(), "dwellers")) {
      const std::string uid = Text(def, "uid");
      const auto at = placement.find(uid);
      // Definitions no starting room names are passed over, and of several definitions with one
      // uid only the first makes a dweller. The placement test comes first, so done holds placed
      // dwellers only.
      if (at == placement.end() || !done.insert(uid).second) continue;
      // The room uid comes from the same placement that filled dwellersInside, which keeps
      // moduleUID and the room's own list in step.
      list.push_back(NewDweller(def, dwellers(), at->second));
    }
    return {{"dwellers", std::move(list)}};
  }

  // The market's building slots over the first layout, none seen yet.
  json::Value Market() const {
    return {{"slots", MarketSlots(gameData(), FirstRooms(), json::Value::object())}, {"purchaseLog", json::Value::array()}};
  }
  json::Value Crates() const {
    const std::optional<json::Value> lootboxes = ctx_.titleMembers("lootboxData", {"crates"});
    // The lootbox title is optional, unlike gameData and dwellers: without it StartingCrates is
    // given a null pointer and no exception is thrown here.
    return StartingCrates(lootboxes ? &*lootboxes : nullptr, ctx_.nowMs());
  }

  json::Value Events() const {
    return {{"lastEventInvokedTimestamp", 0},
            {"nextEventInvocationChecking", 0},
            {"currentInvokedEvents", json::Value::array()},
            {"oldInvokedEvents", json::Value::array()}};
  }

  json::Value FirstTimeTutorial() const { return {{"currentStep", 0}}; }

  json::Value Tutorials() const {
    return {{"pvpTutorialState", "INACTIVE"}, {"powerupFirstProduction", false}, {"powerupFirstSpeedUp", false}};
  }

  json::Value AirDrop() const {
    return {{"timestampStart", 0},
            {"duration", 0},
            {"expirationTime", 0},
            {"rewardsConfiguration", json::Value::array()},
            {"rewardsToBeClaimed", json::Value::array()}};
  }

  // Built from the title data, the first chapter started; a starting room or dweller may
  // already meet one of its missions.
  json::Value Missions() const {
    // A missing missions title is no error; Build then works from an empty object.
    const std::optional<json::LazyValue> system = TitleObject("missions_system");
    json::Value record = missions::Build(system ? Picked(*system, {"feature_available", "mission_chapters"})
                                                : json::Value::object(),
                                         ctx_.catalog("Items"), ctx_.random());
    // The order of the lookup matters. During StoreStartingState the value just loaded or made is
    // used; for a lone StartingSlice nothing is loaded, so the stored slice is read. Only when the
    // player has neither is a starting value made, and it serves this evaluation without being
    // stored.
    const auto slice = [this](std::string_view key, json::Value (StartingState::*start)() const) {
      if (const auto held = loaded_.find(key); held != loaded_.end()) return held->second;
      std::optional<json::Value> stored = ctx_.Get(key);
      return stored ? std::move(*stored) : (this->*start)();
    };
    const json::Value rooms = slice(kStateZizerizProgressData, &StartingState::Rooms);
    const json::Value dwellers = slice(kStatePlayerDwellersData, &StartingState::Dwellers);
    const json::Value progress = slice(kStatePlayerProgressData, &StartingState::Progress);
    std::vector<std::string> completed;
    // Locations count only for points the player has made progress at; a new player has none.
    std::optional<json::LazyValue> locations;
    // The locations title is opened only when the progress list has entries, which spares a new
    // player's start from reading it.
    if (!List(progress, "globalLocationsProgress").empty()) locations = TitleObject("globalLocations");
    const json::Value places = locations ? LocationsParts(*locations) : json::Value::object();
    // The record is evaluated before it is returned, so missions the starting rooms or dwellers
    // already meet are counted from the outset. What is gathered in completed goes no further than
    // this method.
    missions::Evaluate(record, {rooms, dwellers, progress, places}, completed);
    return record;
  }

  json::Value SmartPacks() const {
    return {{"starterPackUsed_01", false},
            {"starterPackUsed_02", false},
            {"starterPackUsed_03", false},
            {"marketPackIndex", -1},  // no pack on offer: 0 would point past the list
            {"activePacks", json::Value::array()}};
  }

  json::Value Segments() const { return json::Value::array(); }

  // The level slots of a repair workshop in the first layout, if it has one.
  json::Value Repair() const {
    json::Value repair = {
        {"repairWorkshopTutorialState", 0}, {"repairItemInstanceId", ""}, {"slotDatas", json::Value::array()}};
    // The slots are worked out from the same cached rooms that the rooms slice is made of, so the
    // two cannot disagree.
    RecomputeRepairSlots(gameData(), FirstRooms(), repair);
    return repair;
  }

  json::Value Invasions() const {
    return {{"nextEventInvocationChecking", 0},
            {"currentInvokedEvents", json::Value::array()},
            {"oldInvokedEvents", json::Value::array()}};
  }

  // The server setting initialPvpPoints; by default the tutorial bot's points, since the
  // first raid is against it: an even start.
  int InitialPvpPoints() const {
    const std::optional<json::Value> pvp = ctx_.titleMembers("pvpOpponentsData", {"tutorialOpponent"});
    // The fallback is 0 when the title is missing, and a negative value in it is raised to 0.
    const int fallback = pvp ? std::max(0, Int(Field(*pvp, "tutorialOpponent"), "pvpPoints")) : 0;
    const json::Value& setting = Field(ctx_.serverSettings(), "initialPvpPoints");
    if (setting.is_null()) return fallback;
    // A setting that is no number becomes -1, so the range test below rejects it along with real
    // negatives.
    const double points = setting.is_number() ? Number(setting) : -1;
    // 250 passes; 12.5 fails because its floor is 12; 3000000000 fails because it is above
    // 2147483647, which the cast to int could not hold.
    if (points < 0 || points != std::floor(points) || points > std::numeric_limits<int32_t>::max()) {
      engine::Log::Warning("Local backend: the server setting initialPvpPoints is not a whole number of 0 or more; " +
                           std::to_string(fallback) + " is used");
      return fallback;
    }
    return static_cast<int>(points);
  }

  // The name starts empty because GetAllUserData writes the current id and name into this record
  // each time it replies.
  json::Value Pvp() const {
    return {{"playerId", ctx_.playerId()},
            {"playerName", ""},
            {"pvpPoints", InitialPvpPoints()},
            {"playerLevel", 1},
            {"playerMapPositionIndex", 0},
            {"resources", {{"sc", 0}, {"pillagedCount", 0}, {"pillagedBy", json::Value::array()}}},
            {"squad", json::Value::array()},
            {"victories", 0}};
  }

  json::Value PvpTargets() const {
    return {{"expirationTimestamp", 0}, {"opponents", json::Value::array()}, {"opponentsDefeated", json::Value::array()}};
  }

  json::Value Powerups() const {
    return {{"powerupStorage", json::Value::array()},
            {"powerupEquipped", json::Value::array()},
            {"powerupUnlocks", json::Value::array()},
            {"unlockedEquipSlots", 0},
            {"powerupLabLevelup", json::Value::array()}};
  }

  // Both lines idle, with every advertisement speed-up available.
  json::Value Crafting() const {
    const std::optional<json::Value> crafting = ctx_.titleMembers("craftingData", {"adMaxCharges"});
    // Without the crafting title, both lines start with no advertisement charges. The single line
    // object below is copied into both, so they start out identical.
    const int charges = crafting ? Amount(*crafting, "adMaxCharges") : 0;
    const json::Value line = {{"workshopLevel", 0}, {"rarity", 0},     {"subtype", 0},
                              {"timestamp", 0},     {"minLvl", 0},     {"maxLvl", 0},
                              {"adsCharges", charges}, {"adRechargeTimestamp", 0}};
    return {{"weaponCraftingProgress", line}, {"outfitCraftingProgress", line}};
  }

  json::LazyValue Required(std::string_view base) const {
    std::optional<json::LazyValue> v = TitleObject(base);
    // The title's absence stops the build with an exception, since rooms, dwellers and gifts made
    // from nothing would leave the player with an unusable start.
    if (!v) throw std::runtime_error("the title data \"" + std::string(base) + "\" is missing: no starting state");
    return std::move(*v);
  }

  // The title data when it is an object, as Title takes it.
  std::optional<json::LazyValue> TitleObject(std::string_view base) const {
    std::optional<json::LazyValue> v = ctx_.titleLazy(base);
    // A title that exists but is no object counts as missing, so callers need to handle just one
    // case.
    if (!v || !v->is_object()) return std::nullopt;
    return v;
  }

  // What the player holds of a slice now, for the slices built from others.
  void Loaded(std::string_view key, json::Value value) {
    // Only the three slices Missions reads are kept, the others are dropped. If Missions comes to
    // read another slice, its key belongs here; without it the lookup would fall through to the
    // stored value, which has not been through StoredSlice.
    if (key == kStateZizerizProgressData || key == kStatePlayerDwellersData || key == kStatePlayerProgressData) {
      loaded_.insert_or_assign(key, std::move(value));
    }
  }

 private:
  // Dweller id -> the uid of the first starting room naming it, for dwellers with a definition.
  const std::map<std::string, std::string>& Placement() const {
    // Rooms and Dwellers both rely on this map, so which dwellers exist and where they live is
    // decided in one place.
    if (placement_) return *placement_;
    std::set<std::string> known;
    for (const json::Value& def : List(dwellers(), "dwellers")) known.insert(Text(def, "uid"));
    std::map<std::string, std::string> placement;
    for (const json::Value& room : List(gameData(), "firstZizerizModulesConfiguration")) {
      const std::string uid = Text(room, "uid");
      if (uid.empty()) continue;
      for (const json::Value& dweller : List(room, "dwellersInside")) {
        if (!dweller.is_string()) continue;
        const std::string id = dweller.get<std::string>();
        // The empty id is tested apart, because a definition with an empty uid would have put the
        // empty text into known.
        if (id.empty() || !known.count(id)) {
          engine::Log::Warning("Local backend: starting room '" + uid + "' names the unknown dweller '" + id + "'");
          continue;
        }
        // emplace leaves an existing entry alone, which is what makes the first room win. An
        // assignment here would give the dweller to the last room naming it.
        placement.emplace(id, uid);
      }
    }
    placement_ = std::move(placement);
    return *placement_;
  }

  CloudContext& ctx_;
  // Parts several slices are built from, made once.
  mutable std::optional<std::map<std::string, std::string>> placement_;
  // These caches are filled by const methods and never reset, so the references returned by
  // gameData(), dwellers() and FirstRooms() hold for the life of the object. There is no lock
  // around the filling.
  mutable std::optional<json::Value> rooms_;
  mutable std::optional<json::Value> game_;
  mutable std::optional<json::Value> dwellers_;
  // The keys are views, so the text behind them has to outlive the object; StoreStartingState
  // passes the keys of the slice table.
  std::map<std::string_view, json::Value> loaded_;
};

// One row per slice. The method takes no arguments, so anything it needs has to come from the
// StartingState it is called on.
struct Slice {
  std::string_view key;
  Kind kind;
  // The method's result has to match kind, since StartingSliceKind gives that kind out without
  // building the slice.
  json::Value (StartingState::*start)() const;
};

// In the reply's order; HC, SC, the name and the time are answered apart.
const Slice kSlices[] = {
    {kStateCountry, Kind::string, &StartingState::Country},
    {kStateItems, Kind::array, &StartingState::Items},
    {kStateAssistantData, Kind::object, &StartingState::Assistant},
    {kStateExplorerTeamData, Kind::object, &StartingState::ExplorerTeam},
    {kStatePlayerProgressData, Kind::object, &StartingState::Progress},
    {kStateZizerizProgressData, Kind::object, &StartingState::Rooms},
    {kStatePlayerDwellersData, Kind::object, &StartingState::Dwellers},
    {kStateMarketProgressData, Kind::object, &StartingState::Market},
    {kStatePlayerCratesData, Kind::object, &StartingState::Crates},
    {kStateEventSystemProgressData, Kind::object, &StartingState::Events},
    {kStateFTUEStepsData, Kind::object, &StartingState::FirstTimeTutorial},
    {kStateTutorialsStatesData, Kind::object, &StartingState::Tutorials},
    {kStatePlayerAirDropData, Kind::object, &StartingState::AirDrop},
    {kStatePlayerMissionsData, Kind::object, &StartingState::Missions},
    {kStateSmartPacksData, Kind::object, &StartingState::SmartPacks},
    {kStateSegments, Kind::array, &StartingState::Segments},
    {kStateRepairWorkshopData, Kind::object, &StartingState::Repair},
    {kStateInvasionProgress, Kind::object, &StartingState::Invasions},
    {kStatePvpPlayerData, Kind::object, &StartingState::Pvp},
    {kStatePvpTargetsData, Kind::object, &StartingState::PvpTargets},
    {kStatePlayerPowerupsData, Kind::object, &StartingState::Powerups},
    {kStatePlayerCraftingData, Kind::object, &StartingState::Crafting},
};


// The wallet is kept out of the table because every table row is also a member of the
// getAllUserData reply, where the two currencies stand on their own. An unknown key gives null,
// which each caller taking a key from outside has to check.
const Slice* SliceOf(std::string_view key) {
  if (key == kStateVirtualCurrency) {
    static const Slice wallet{kStateVirtualCurrency, Kind::object, &StartingState::Wallet};
    return &wallet;
  }
  for (const Slice& slice : kSlices) {
    if (slice.key == key) return &slice;
  }
  return nullptr;
}

}  // namespace

json::Value NewDweller(const json::Value& def, const json::Value& dwellersTitle, const std::string& roomUid) {
  const json::Value& training = List(dwellersTitle, "trainingData");
  const int fighterLevel = std::max(0, Int(def, "initialTrainingLevel"));
  // Levels count from 1 and rows from 0, so level 3 reads training[2]. Level 0, or a level past
  // the end of the list, has no row.
  const bool hasRow = fighterLevel >= 1 && static_cast<size_t>(fighterLevel) <= training.size();
  // One branch is an element and the other a temporary, so the expression yields a temporary copy;
  // binding it to a const reference keeps it alive to the end of the function.
  const json::Value& row = hasRow ? training[static_cast<size_t>(fighterLevel) - 1] : json::Value::object();
  // The training row wins whenever it holds a number: with 120 there and an initialHealth of 80
  // the dweller starts at 120. The definition's own value serves only when the row is missing or
  // has no such number.
  const int maxHealth = Field(row, "newInitialMaxHealth").is_number() ? std::max(0, Int(row, "newInitialMaxHealth"))
                                                                      : std::max(0, Int(def, "initialHealth"));
  const std::string uid = Text(def, "uid");
  json::Value d = json::Value::object();
  d["uid"] = uid;
  // The dweller's own id and its definition's id are the same at the start, and Dwellers makes at
  // most one dweller for each uid.
  d["baseData"] = uid;
  d["health"] = maxHealth;
  // Health and its maximum start from the same number, so a new dweller is at full health.
  d["maxHealth"] = maxHealth;
  d["dwellerClass"] = 0;
  d["trainingLevel"] = fighterLevel;
  d["foodLevel"] = std::max(0, Int(def, "initialFoodLevel"));
  d["accountLevel"] = std::max(0, Int(def, "initialAccountLevel"));
  d["gunpowderLevel"] = std::max(0, Int(def, "initialGunpowderLevel"));
  d["weaponEquippedUID"] = "";
  d["clothEquippedUID"] = "";
  d["power"] = std::max(0, Int(row, "power"));
  d["isExploring"] = false;
  d["isOutsideZizeriz"] = false;
  d["isRecovering"] = false;
  d["timestampStartRecovering"] = 0;
  // The caller has to pass the room that also lists this dweller in dwellersInside; nothing here
  // checks it.
  d["moduleUID"] = roomUid;
  for (const char* flag :
       {"isTraining", "trainingWasCompleted", "isAccountTraining", "accountTrainingWasCompleted", "isFoodTraining",
        "foodTrainingWasCompleted", "isGunpowderTraining", "gunpowderTrainingWasCompleted", "isSquadTeamMemberDead"}) {
    d[flag] = false;
  }
  for (const char* number :
       {"timestampStartTraining", "trainingDuration", "timestampStartAccountTraining", "accountTrainingDuration",
        "timestampExpirationAccountTraining", "timestampStartFoodTraining", "foodTrainingDuration",
        "timestampExpirationFoodTraining", "timestampStartGunpowderTraining", "gunpowderTrainingDuration",
        "timestampExpirationGunpowderTraining"}) {
    d[number] = 0;
  }
  return d;
}

// Built once from the table and kept for the life of the program, in the table's order. The wallet
// key is absent, so a caller that wants every slice has to load it separately, as GetAllUserData
// does.
const std::vector<std::string_view>& SnapshotSliceKeys() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> k;
    for (const Slice& slice : kSlices) k.push_back(slice.key);
    return k;
  }();
  return keys;
}

// Answers for the wallet as well as the table's slices; nullopt means the key has no starting
// state.
std::optional<json::Value::value_t> StartingSliceKind(std::string_view key) {
  const Slice* slice = SliceOf(key);
  return slice ? std::optional<json::Value::value_t>(slice->kind) : std::nullopt;
}

json::Value StartingSlice(CloudContext& ctx, std::string_view key) {
  const Slice* slice = SliceOf(key);
  // An unknown key is a mistake in the calling code, not in the data, hence a logic_error;
  // StartingSliceKind can be asked first.
  if (!slice) throw std::logic_error("no starting state for '" + std::string(key) + "'");
  // A fresh object for each call, so titles are read again and nothing is shared between two
  // calls. Items and Missions use the call's random source, so a result that must stay the same
  // has to be stored by the caller.
  const StartingState start(ctx);
  // The inner parentheses are needed because a call binds tighter than the .* operator.
  return (start.*(slice->start))();
}

void StoreStartingState(CloudContext& ctx) {
  StartingState start(ctx);
  const auto load = [&](const Slice& slice) {
    // A slice the player already has is never overwritten, so running this again only fills the
    // gaps. It is still handed on, so that missions are judged by what the player really holds.
    if (std::optional<json::Value> stored = ctx.Get(slice.key)) {
      start.Loaded(slice.key, StoredSlice(slice.key, std::move(*stored)));
      return;
    }
    json::Value value = (start.*(slice.start))();
    // Set has to come before the next line, which moves the value away.
    ctx.Set(slice.key, value);
    start.Loaded(slice.key, std::move(value));
  };
  // The wallet is not in the table, so the loop below would miss it.
  load(*SliceOf(kStateVirtualCurrency));
  // The table's order is part of the logic: progress, rooms and dwellers come before the missions,
  // which then find them already loaded. Moving the missions row up would make them fall back to
  // stored or newly made values.
  for (const Slice& slice : kSlices) load(slice);
}

}  // namespace platform::server
