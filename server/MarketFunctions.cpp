// The market's cloud functions: building slots, crates, lootboxes, offer packs, builders
// and assistant time. Everything of worth is the server's own: prices, rewards, timers and
// capacities come from our title data, catalogs and stored state; the client's values are
// requests, logged when they differ.

#include "server/MarketFunctions.h"
#include "server/StartingState.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "server/ClientText.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform::server {

json::Value MarketSlots(const json::Value& gameData, const json::Value& rooms, const json::Value& market) {
  std::map<std::string, bool> seen;
  for (const json::Value& slot : List(market, "slots")) seen[Text(slot, "uid")] = Bool(slot, "hasUpdates");
  json::Value slots = json::Value::array();
  for (const json::Value& kind : List(gameData, "zizerizModuleSettings")) {
    const std::string uid = Text(kind, "market_uid");
    const std::string kindUid = Text(kind, "uid");
    if (uid.empty() || kindUid.empty()) continue;
    int built = 0;
    for (const json::Value& room : List(rooms, "modules")) built += Text(room, "settingsDataUID") == kindUid ? 1 : 0;
    const auto flag = seen.find(uid);
    slots.push_back({{"uid", uid},
                     {"cap", std::max(0, Int(kind, "amount_cap"))},
                     {"built", built},
                     {"hasUpdates", flag != seen.end() && flag->second},
                     {"moduleUID", kindUid}});
  }
  return slots;
}

json::Value NewCrate(const json::Value& settings, int64_t nowMs) {
  const json::Value& durability = List(settings, "durabilityRandom");
  const auto bound = [&](const json::Value& v) { return std::clamp(Int(v), 0, 5); };
  return {{"type", Text(settings, "type")},
          {"items", json::Value::array()},
          {"itemsDurability", json::Value::array()},
          {"food", 0},
          {"hc", 0},
          {"sc", 0},
          {"duration", std::max(0, Int(settings, "duration"))},
          {"timestampStart", nowMs},
          {"watchedAds", 0},
          {"adsToBeOpened", std::max(0, Int(settings, "adsToBeOpened"))},
          {"minItemDurability", durability.empty() ? 0 : bound(durability.front())},
          {"maxItemDurability", durability.empty() ? 0 : bound(durability.back())}};
}

json::Value StartingCrates(const json::Value* lootboxData, int64_t nowMs) {
  json::Value crates = json::Value::array();
  if (!lootboxData) return {{"crates", crates}};
  std::vector<std::string> made;
  for (const json::Value& settings : List(*lootboxData, "crates")) {
    const std::string type = Text(settings, "type");
    if (type.empty() || type == "regular" || std::find(made.begin(), made.end(), type) != made.end()) continue;
    made.push_back(type);
    crates.push_back(NewCrate(settings, nowMs));
  }
  return {{"crates", crates}};
}

namespace {

constexpr std::string_view kRegularCrate = "regular";
constexpr std::string_view kTutorialCrate = "ftue";
constexpr std::string_view kLootboxes = "_lootboxes";
constexpr std::string_view kPurchases = "_purchases";
constexpr std::string_view kFirstRoom = "zizeriz_module_0_0";
constexpr const char* kActive = "ACTIVE";
constexpr const char* kExpired = "EXPIRED";
constexpr const char* kConsumed = "CONSUMED";
// Opened lootboxes kept for the record; unopened ones are owned and never dropped.
constexpr size_t kLedgerSize = 20;
// A bound on one pack line's item count, against a broken catalog.
constexpr int kMaxItemsPerPackLine = 100;
constexpr int64_t kDayMs = 86'400'000;
// A bound on one grant of a currency, against a broken catalog.
constexpr int64_t kMaxAmount = 1'000'000'000;
// Durations and times far beyond any game's (about 300 years): the bounds keep sums of
// times in range, whatever is stored.
constexpr int64_t kMaxSeconds = 10'000'000'000;
constexpr int64_t kMaxMs = kMaxSeconds * 1000;

int Whole(int64_t v) { return Int(json::Value(v)); }

// A stored amount: whole numbers stay whole.
void SetAmount(json::Value& object, const char* key, double value) {
  if (value == std::floor(value) && std::fabs(value) < 9e15) {
    object[key] = static_cast<int64_t>(value);
  } else {
    object[key] = value;
  }
}
double Stock(const json::Value& progress, const char* key) { return std::max(0.0, Number(progress, key)); }
int Floored(const json::Value& progress, const char* key) { return std::max(0, Int(progress, key)); }
// A stored time or duration in ms, within the bounds.
int64_t TimeMs(const json::Value& object, const char* key) { return std::clamp(Int64(object, key), -kMaxMs, kMaxMs); }

// ---- reply records, every field at its empty value
json::Value EmptyPacks() {
  return {{"starterPackUsed_01", false},
          {"starterPackUsed_02", false},
          {"starterPackUsed_03", false},
          {"marketPackIndex", -1},
          {"activePacks", json::Value::array()}};
}
json::Value EmptyAssistant() { return {{"last_pause_timestamp", 0}, {"expiration", 0}, {"skin", ""}}; }

Shape MarketShape() {
  return {{"success", false},
          {"error", ""},
          {"marketProgressData", {{"slots", json::Value::array()}, {"purchaseLog", json::Value::array()}}}};
}
Shape OpenCrateShape() {
  return {{"success", false},
          {"errorCode", ""},
          {"playerItems", json::Value::array()},
          {"hc", 0},
          {"sc", 0},
          {"food", 0},
          {"gunpowder", 0},
          {"hc_earn", 0},
          {"sc_earn", 0},
          {"food_earn", 0},
          {"gunpowder_earn", 0},
          {"playerMissionsData", EmptyMissions()},
          {"updatePlayerMissions", false}};
}
// "generateCrate" and "markAdCrateAsWatched" answer the same record.
Shape CratesShape() {
  return {
      {"success", false}, {"errorCode", ""}, {"error", ""}, {"playerCratesData", {{"crates", json::Value::array()}}}};
}
Shape BuyLootboxShape() {
  return {{"success", false}, {"errorCode", ""}, {"hc", 0}, {"sc", 0}, {"grantedContainerIID", ""}};
}
Shape OpenLootboxShape() {
  return {{"success", false},
          {"errorCode", ""},
          {"hc", 0},
          {"hc_earn", 0},
          {"sc", 0},
          {"sc_earn", 0},
          {"food", 0},
          {"food_earn", 0},
          {"gunpowder", 0},
          {"gunpowder_earn", 0},
          {"playerItems", json::Value::array()}};
}
Shape PackShape() { return {{"smartPacksData", EmptyPacks()}, {"success", false}}; }
Shape ConsumePackShape() {
  return {{"success", false},
          {"smartPacksData", EmptyPacks()},
          {"sc", 0},
          {"food", 0},
          {"hc", 0},
          {"assistantData", EmptyAssistant()},
          {"newUnits", json::Value::array()},
          {"newPlayerItems", json::Value::array()}};
}
Shape BuyConstructorShape() { return {{"success", false}, {"errorCode", ""}, {"constructorsUnlocked", 0}, {"hc", 0}}; }
Shape AssistantShape() { return {{"success", false}, {"assistantData", EmptyAssistant()}, {"HCbalance", 0}}; }

// ---- crates and rewards

const json::Value* CrateSettings(const json::Value& lootboxData, std::string_view type) {
  for (const json::Value& settings : List(lootboxData, "crates")) {
    if (Text(settings, "type") == type) return &settings;
  }
  return nullptr;
}

// The player's crates as the client reads them: whole records, one per type. Anything else
// stored there is no crate and is dropped.
json::Value LoadCrates(CloudContext& ctx) {
  const json::Value stored = LoadSlice(ctx, kStatePlayerCratesData);
  json::Value list = json::Value::array();
  std::vector<std::string> types;
  for (const json::Value& c : List(stored, "crates")) {
    const std::string type = Text(c, "type");
    if (type.empty() || std::find(types.begin(), types.end(), type) != types.end()) continue;
    types.push_back(type);
    json::Value ids = json::Value::array();
    for (const json::Value& id : List(c, "items")) {
      if (id.is_string()) ids.push_back(id);
    }
    json::Value durabilities = json::Value::array();
    for (const json::Value& d : List(c, "itemsDurability")) durabilities.push_back(Int(d));
    list.push_back({{"type", type},
                    {"items", std::move(ids)},
                    {"itemsDurability", std::move(durabilities)},
                    {"food", Int(c, "food")},
                    {"hc", Int(c, "hc")},
                    {"sc", Int(c, "sc")},
                    {"duration", Int(c, "duration")},
                    {"timestampStart", TimeMs(c, "timestampStart")},
                    {"watchedAds", Int(c, "watchedAds")},
                    {"adsToBeOpened", Int(c, "adsToBeOpened")},
                    {"minItemDurability", Int(c, "minItemDurability")},
                    {"maxItemDurability", Int(c, "maxItemDurability")}});
  }
  json::Value crates = {{"crates", std::move(list)}};
  if (crates != stored) ctx.Set(kStatePlayerCratesData, crates);
  return crates;
}

// The assistant's record as the client reads it.
json::Value AssistantRecord(const json::Value& stored) {
  return {{"last_pause_timestamp", TimeMs(stored, "last_pause_timestamp")},
          {"expiration", TimeMs(stored, "expiration")},
          {"skin", Text(stored, "skin")}};
}

int64_t CrateEndMs(const json::Value& crate) {
  return TimeMs(crate, "timestampStart") + std::clamp<int64_t>(Int64(crate, "duration"), 0, kMaxSeconds) * 1000;
}

// Crates in title order (unknown types last, as they were).
void SortCrates(json::Value& list, const json::Value& lootboxData) {
  const json::Value& order = List(lootboxData, "crates");
  const auto rank = [&](const json::Value& crate) {
    const std::string type = Text(crate, "type");
    for (size_t i = 0; i < order.size(); ++i) {
      if (Text(order[i], "type") == type) return i;
    }
    return order.size();
  };
  std::vector<json::Value> crates(list.begin(), list.end());
  std::stable_sort(crates.begin(), crates.end(),
                   [&](const json::Value& a, const json::Value& b) { return rank(a) < rank(b); });
  list = json::Value(crates);
}

struct Earned {
  int64_t hc = 0;
  int64_t sc = 0;
  int64_t food = 0;
  int64_t gunpowder = 0;
};

// Credits a reward: soft currency, food and gunpowder up to the free room, hard currency
// in full, blueprints to the five totals. Returns what was credited.
Earned CreditReward(const RewardAmounts& reward, const json::Value& gameData, const json::Value& rooms, Wallet& wallet,
                    json::Value& progress) {
  Earned e;
  const double food = Stock(progress, "foodAmount");
  const double gunpowder = Stock(progress, "gunpowderAmount");
  e.hc = reward.hc;
  e.sc = std::min(reward.sc, FreeRoom(gameData, rooms, Resource::Money, static_cast<double>(wallet.sc)));
  e.food = std::min(reward.food, FreeRoom(gameData, rooms, Resource::Food, food));
  e.gunpowder = std::min(reward.gunpowder, FreeRoom(gameData, rooms, Resource::Gunpowder, gunpowder));
  wallet.hc += e.hc;
  wallet.sc += e.sc;
  SetAmount(progress, "foodAmount", food + static_cast<double>(e.food));
  SetAmount(progress, "gunpowderAmount", gunpowder + static_cast<double>(e.gunpowder));
  for (int r = 0; r < 5; ++r) AddBlueprints(progress, r + 1, reward.blueprints[r]);
  return e;
}

// The items of a reward's container, new in storage; `durability` draws each one's.
template <class Durability>
json::Value AddContainerItems(const CloudContext& ctx, const json::Value& reward, std::mt19937_64& random,
                              json::Value& items, Durability durability) {
  const std::vector<CatalogItem>* catalog = ctx.catalog("Items");
  json::Value granted = json::Value::array();
  for (const std::string& id :
       DrawContainer(ctx.catalog("Inapp"), catalog, Text(reward, "playfab_container_id"), random)) {
    const auto facts = FactsOf(catalog, id);
    if (!facts) continue;
    json::Value item = NewItem(id, facts->itemClass, NewInstanceId(random, items), durability());
    items.push_back(item);
    granted.push_back(std::move(item));
  }
  return granted;
}

// Totals and amounts given, as the crate and lootbox replies carry them.
json::Value PayoutData(const Wallet& wallet, const json::Value& progress, const Earned& e, json::Value items) {
  return {{"playerItems", std::move(items)},
          {"hc", Whole(wallet.hc)},
          {"sc", Whole(wallet.sc)},
          {"food", Floored(progress, "foodAmount")},
          {"gunpowder", Floored(progress, "gunpowderAmount")},
          {"hc_earn", Whole(e.hc)},
          {"sc_earn", Whole(e.sc)},
          {"food_earn", Whole(e.food)},
          {"gunpowder_earn", Whole(e.gunpowder)}};
}

int ServerLevel(const CloudContext& ctx, const json::Value& rooms) {
  return PlayerLevel(Title(ctx, "gameData"), Title(ctx, "playerTitleData"), rooms);
}

// A server-private list (a ledger); anything else stored there reads as empty.
json::Value LoadLedger(CloudContext& ctx, std::string_view key) {
  std::optional<json::Value> stored = ctx.Get(key);
  if (!stored) return json::Value::array();
  if (!stored->is_array()) {
    engine::Log::Warning("Local backend: the stored '" + std::string(key) + "' is not a list; it is read as empty");
    return json::Value::array();
  }
  return std::move(*stored);
}

// ---- "updateMarketSlotsData"

// Only "seen" is the client's: it clears a slot's flag once the player looked at it.
json::Value UpdateMarketSlots(CloudContext& ctx) {
  const Params p(ctx, MarketShape());
  const json::Value& sent = p.Array("slots");
  std::vector<std::string> cleared;
  for (const json::Value& slot : sent) {
    const json::Value& uid = Field(slot, "uid");
    const json::Value& hasUpdates = Field(slot, "hasUpdates");
    if (!uid.is_string() || !hasUpdates.is_boolean()) {
      engine::Log::Info("Local backend: a request is refused: a slot of \"slots\" lacks \"uid\" or \"hasUpdates\"");
      p.Refuse(kBadRequest);
    }
    if (!hasUpdates.get<bool>()) cleared.push_back(uid.get<std::string>());
  }
  json::Value market = LoadSlice(ctx, kStateMarketProgressData);
  json::Value& stored = Ensure(market, "slots", json::Value::array());
  for (json::Value& slot : stored) {
    if (std::find(cleared.begin(), cleared.end(), Text(slot, "uid")) != cleared.end()) slot["hasUpdates"] = false;
  }
  const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
  market["slots"] = MarketSlots(Title(ctx, "gameData"), rooms, market);
  json::Value log = json::Value::array();
  for (const json::Value& entry : List(market, "purchaseLog")) {
    if (Field(entry, "id").is_string())
      log.push_back({{"id", Text(entry, "id")}, {"timesPurchased", Int(entry, "timesPurchased")}});
  }
  market["purchaseLog"] = std::move(log);
  ctx.Set(kStateMarketProgressData, market);
  return Success(p.shape(), {{"marketProgressData", market}});
}

// ---- "openCrate_loot"

// The crate pays out once it is due and its advertisements are watched. The client's
// timer switch and level are requests: the timer is always checked, the level is ours.
json::Value OpenCrate(CloudContext& ctx) {
  const Params p(ctx, OpenCrateShape());
  p.Bool("checkTimeToOpenCrate");
  const std::string type = p.Text("crateType");
  p.Int("playerLevel");

  json::Value crates = LoadCrates(ctx);
  json::Value& list = Ensure(crates, "crates", json::Value::array());
  const auto crate =
      std::find_if(list.begin(), list.end(), [&](const json::Value& c) { return Text(c, "type") == type; });
  if (crate == list.end()) p.Refuse(kNotFound);
  if (ctx.nowMs() + kToleranceMs < CrateEndMs(*crate) || Int(*crate, "watchedAds") < Int(*crate, "adsToBeOpened")) {
    p.Refuse(kNotReady);
  }

  const json::Value& lootboxData = Title(ctx, "lootboxData");
  const json::Value* settings = CrateSettings(lootboxData, type);
  const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
  const auto rewardId =
      RewardIdForLevel(settings ? List(*settings, "boxReward") : json::Value(), ServerLevel(ctx, rooms));
  const json::Value* reward = rewardId ? RewardById(lootboxData, *rewardId) : nullptr;
  if (!reward) p.Refuse(kConfig);

  std::mt19937_64& random = ctx.random();
  const RewardAmounts amounts = DrawRewardAmounts(*reward, random);
  Wallet wallet = LoadWallet(ctx);
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  json::Value items = LoadSlice(ctx, kStateItems);
  const Earned earned = CreditReward(amounts, Title(ctx, "gameData"), rooms, wallet, progress);
  const json::Value& durability = Field(*settings, "durabilityRandom");
  json::Value granted = AddContainerItems(ctx, *reward, random, items, [&] {
    return static_cast<int>(std::clamp<int64_t>(DrawRange(durability, random), 0, 5));
  });
  list.erase(crate);

  json::Value data = PayoutData(wallet, progress, earned, std::move(granted));
  StoreWallet(ctx, wallet);
  ctx.Set(kStatePlayerProgressData, progress);
  ctx.Set(kStateItems, items);
  ctx.Set(kStatePlayerCratesData, crates);
  Progress missions(ctx);
  missions.OpenedCrate(type);
  data.update(missions.MissionsFields());
  return Success(p.shape(), data);
}

// ---- "generateCrate"

// The market asks again after every opening and at refills: an existing crate is answered
// as it is. The tutorial crate comes only with a new player's state; asked for, it would
// be a free crate every few seconds, so it is never made here.
json::Value GenerateCrate(CloudContext& ctx) {
  const Params p(ctx, CratesShape());
  const std::string type = p.Text("crateType");
  const json::Value& lootboxData = Title(ctx, "lootboxData");
  const json::Value* settings = CrateSettings(lootboxData, type);
  if (!settings) p.Refuse(kNotFound);

  json::Value crates = LoadCrates(ctx);
  json::Value& list = Ensure(crates, "crates", json::Value::array());
  const bool exists =
      std::any_of(list.begin(), list.end(), [&](const json::Value& c) { return Text(c, "type") == type; });
  if (!exists && type != kTutorialCrate) {
    if (type == kRegularCrate) {
      list.erase(std::remove_if(list.begin(), list.end(),
                                [](const json::Value& c) { return Text(c, "type") == kTutorialCrate; }),
                 list.end());
    }
    list.push_back(NewCrate(*settings, ctx.nowMs()));
    SortCrates(list, lootboxData);
    ctx.Set(kStatePlayerCratesData, crates);
  }
  return Success(p.shape(), {{"playerCratesData", crates}});
}

// ---- "markAdCrateAsWatched"

json::Value MarkAdCrateAsWatched(CloudContext& ctx) {
  const Params p(ctx, CratesShape());
  const std::string type = p.Text("crateType");
  json::Value crates = LoadCrates(ctx);
  json::Value& list = Ensure(crates, "crates", json::Value::array());
  for (json::Value& crate : list) {
    if (Text(crate, "type") != type) continue;
    const int needed = Int(crate, "adsToBeOpened");
    const int watched = Int(crate, "watchedAds");
    if (needed > 0 && watched < needed) {
      crate["watchedAds"] = std::max(0, watched) + 1;
      ctx.Set(kStatePlayerCratesData, crates);
    }
    break;
  }
  return Success(p.shape(), {{"playerCratesData", crates}});
}

// ---- "BuyLootbox", "OpenLootbox"

// Keeps every unopened lootbox (bought and owned) and the newest opened ones.
void PruneLootboxes(json::Value& ledger) {
  size_t excess = ledger.size() > kLedgerSize ? ledger.size() - kLedgerSize : 0;
  json::Value kept = json::Value::array();
  for (json::Value& entry : ledger) {
    if (excess > 0 && Bool(entry, "opened")) {
      --excess;
      continue;
    }
    kept.push_back(std::move(entry));
  }
  ledger = std::move(kept);
}

// The price and the reward are chosen here, at our level; the lootbox is kept unopened
// until "OpenLootbox", so a failed opening leaves it owned.
json::Value BuyLootbox(CloudContext& ctx) {
  const Params p(ctx, BuyLootboxShape());
  const std::string lootboxId = p.Text("lootBoxId");
  const std::string code = p.Text("currencyCode");
  const int64_t shown = p.Int("currencyCost");
  p.Int("playerLevel");

  const json::Value& lootboxData = Title(ctx, "lootboxData");
  const json::Value* lootbox = nullptr;
  for (const json::Value& entry : List(lootboxData, "lootboxes")) {
    if (Text(entry, "id") == lootboxId) lootbox = &entry;
    if (lootbox) break;
  }
  if (!lootbox) p.Refuse(kNotFound);

  const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
  const auto rewardId = RewardIdForLevel(List(*lootbox, "boxReward"), ServerLevel(ctx, rooms));
  if (!rewardId || !RewardById(lootboxData, *rewardId)) p.Refuse(kConfig);

  const json::Value& cost = Field(*lootbox, "cost");
  const int64_t hcPrice = std::max<int64_t>(0, Int64(cost, "HC"));
  const int64_t scPrice = std::max<int64_t>(0, Int64(cost, "SC"));
  const bool inHc = hcPrice > 0;
  const int64_t price = inHc ? hcPrice : scPrice;
  const std::string currency = inHc ? "HC" : scPrice > 0 ? "SC" : "";
  Wallet wallet = LoadWallet(ctx);
  if (inHc && wallet.hc < price) p.Refuse(kNotEnoughHc);
  if (!inHc && wallet.sc < price) p.Refuse(kNotEnoughSc);
  if (price != shown || (!currency.empty() && currency != code)) {
    engine::Log::Info("Local backend: BuyLootbox charges " + std::to_string(price) + " " + currency +
                      ", the client showed " + std::to_string(shown) + " " + Shorten(code));
  }
  (inHc ? wallet.hc : wallet.sc) -= price;

  json::Value ledger = LoadLedger(ctx, kLootboxes);
  json::Value taken = LoadSlice(ctx, kStateItems);
  for (const json::Value& entry : ledger) taken.push_back({{"instanceId", Text(entry, "containerIID")}});
  const std::string containerIID = NewInstanceId(ctx.random(), taken);
  ledger.push_back({{"containerIID", containerIID},
                    {"lootboxId", lootboxId},
                    {"rewardId", *rewardId},
                    {"opened", false},
                    {"atMs", ctx.nowMs()}});
  PruneLootboxes(ledger);
  StoreWallet(ctx, wallet);
  ctx.Set(kLootboxes, ledger);
  return Success(p.shape(),
                 {{"hc", Whole(wallet.hc)}, {"sc", Whole(wallet.sc)}, {"grantedContainerIID", containerIID}});
}

// Pays out the reward chosen at purchase; the client's reward id is only compared.
json::Value OpenLootbox(CloudContext& ctx) {
  const Params p(ctx, OpenLootboxShape());
  const std::string containerIID = p.Text("containerIID");
  const std::string asked = p.Text("rewardId");

  json::Value ledger = LoadLedger(ctx, kLootboxes);
  const auto entry = std::find_if(ledger.begin(), ledger.end(), [&](const json::Value& e) {
    return !containerIID.empty() && Text(e, "containerIID") == containerIID && !Bool(e, "opened");
  });
  if (entry == ledger.end()) p.Refuse(kNotFound);
  const std::string rewardId = Text(*entry, "rewardId");
  if (asked != rewardId) {
    engine::Log::Info("Local backend: OpenLootbox gives the reward '" + rewardId +
                      "' chosen at purchase, the client showed '" + Shorten(asked) + "'");
  }
  const json::Value* reward = RewardById(Title(ctx, "lootboxData"), rewardId);
  if (!reward) p.Refuse(kConfig);

  std::mt19937_64& random = ctx.random();
  const RewardAmounts amounts = DrawRewardAmounts(*reward, random);
  const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
  Wallet wallet = LoadWallet(ctx);
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  json::Value items = LoadSlice(ctx, kStateItems);
  const Earned earned = CreditReward(amounts, Title(ctx, "gameData"), rooms, wallet, progress);
  json::Value granted = AddContainerItems(ctx, *reward, random, items, [] { return 5; });
  (*entry)["opened"] = true;

  StoreWallet(ctx, wallet);
  ctx.Set(kStatePlayerProgressData, progress);
  ctx.Set(kStateItems, items);
  ctx.Set(kLootboxes, ledger);
  return Success(p.shape(), PayoutData(wallet, progress, earned, std::move(granted)));
}

// ---- offer packs

int64_t SettingMs(const CloudContext& ctx, const char* group, const char* key, int64_t defaultSec) {
  const json::Value& holder = Field(ctx.serverSettings(), group);
  const json::Value& v = Field(holder, key);
  if (holder.is_null() || (holder.is_object() && v.is_null())) return defaultSec * 1000;
  if (!v.is_number() || Number(v) < 0) {
    engine::Log::Warning(std::string("Local backend: the server setting \"") + group + "." + key +
                         "\" is not a number of seconds; the default applies");
    return defaultSec * 1000;
  }
  return std::min(Int64(v), kMaxSeconds) * 1000;
}
int64_t OfferMs(const CloudContext& ctx) { return SettingMs(ctx, "packs", "offerDurationSec", 172800); }
int64_t RegenerationMs(const CloudContext& ctx) { return SettingMs(ctx, "packs", "regenerationDelaySec", 604800); }

json::Value PackEntry(const std::string& id, std::string_view state, int64_t startedMs, int64_t expirationMs,
                      int64_t regenerationMs) {
  return {{"pack_id", id},
          {"state", std::string(state)},
          {"expiration", expirationMs},
          {"started", startedMs},
          {"regenerationDelay", regenerationMs}};
}

// Offers past their end expire; the market shows the first one on offer. The record is
// put in the client's shape: entries without a pack id are no offers and are dropped.
void SettlePacks(json::Value& packs, int64_t nowMs) {
  json::Value list = json::Value::array();
  int index = -1;
  for (const json::Value& pack : List(packs, "activePacks")) {
    const std::string id = Text(pack, "pack_id");
    if (id.empty()) continue;
    std::string state = Text(pack, "state");
    const int64_t expiration = TimeMs(pack, "expiration");
    if (state == kActive && expiration <= nowMs) state = kExpired;
    if (index < 0 && state == kActive) index = static_cast<int>(list.size());
    list.push_back(PackEntry(id, state, TimeMs(pack, "started"), expiration, TimeMs(pack, "regenerationDelay")));
  }
  packs = {{"starterPackUsed_01", Bool(packs, "starterPackUsed_01")},
           {"starterPackUsed_02", Bool(packs, "starterPackUsed_02")},
           {"starterPackUsed_03", Bool(packs, "starterPackUsed_03")},
           {"marketPackIndex", index},
           {"activePacks", std::move(list)}};
}

json::Value* FindPack(json::Value& packs, std::string_view id) {
  for (json::Value& pack : Ensure(packs, "activePacks", json::Value::array())) {
    if (Text(pack, "pack_id") == id) return &pack;
  }
  return nullptr;
}

// The smart packs our offers may show: the starter pack and the packs of the triggers.
bool IsOfferedPack(const CloudContext& ctx, const std::string& id) {
  const CatalogItem* item = FindCatalogItem(ctx.catalog("Inapp"), id);
  if (id.empty() || !item || item->itemClass != "smartpack") return false;
  const json::Value& config = Title(ctx, "smartPacksConfiguration");
  if (Text(config, "starterPackID") == id) return true;
  const std::pair<const char*, const char*> triggers[] = {{"winBattlePacksConfig", "battlePackID"},
                                                          {"loseBattlePacksConfig", "battlePackID"},
                                                          {"moduleUpgradedPacksConfig", "packID"},
                                                          {"missionReachedPacksConfig", "packID"}};
  for (const auto& [list, key] : triggers) {
    for (const json::Value& entry : List(config, list)) {
      if (Text(entry, key) == id) return true;
    }
  }
  return false;
}

// An offer whose trigger fired. Offers the player may not have are answered unchanged.
json::Value AddPack(CloudContext& ctx) {
  const Params p(ctx, PackShape());
  const std::string id = p.Text("smartPackID");
  const int64_t now = ctx.nowMs();
  json::Value packs = LoadSlice(ctx, kStateSmartPacksData);
  SettlePacks(packs, now);
  const bool starter = id == Text(Title(ctx, "smartPacksConfiguration"), "starterPackID");
  if (IsOfferedPack(ctx, id) && !(starter && Bool(packs, "starterPackUsed_01"))) {
    json::Value* pack = FindPack(packs, id);
    if (!pack) {
      packs["activePacks"].push_back(PackEntry(id, kActive, now, now + OfferMs(ctx), RegenerationMs(ctx)));
    } else if (Text(*pack, "state") == kExpired &&
               now >=
                   TimeMs(*pack, "expiration") + std::clamp<int64_t>(TimeMs(*pack, "regenerationDelay"), 0, kMaxMs)) {
      *pack = PackEntry(id, kActive, now, now + OfferMs(ctx), RegenerationMs(ctx));
    }
    SettlePacks(packs, now);
  }
  ctx.Set(kStateSmartPacksData, packs);
  return Success(p.shape(), {{"smartPacksData", packs}});
}

json::Value CheckPackStates(CloudContext& ctx) {
  const Params p(ctx, PackShape());
  json::Value packs = LoadSlice(ctx, kStateSmartPacksData);
  SettlePacks(packs, ctx.nowMs());
  ctx.Set(kStateSmartPacksData, packs);
  return Success(p.shape(), {{"smartPacksData", packs}});
}

// Grants the smart packs bought in the store (recorded pending by the purchase), oldest
// first, once each. Paid goods are never clamped to capacities.
json::Value ConsumePacks(CloudContext& ctx) {
  const Params p(ctx, ConsumePackShape());
  const int64_t now = ctx.nowMs();
  json::Value packs = LoadSlice(ctx, kStateSmartPacksData);
  SettlePacks(packs, now);
  Wallet wallet = LoadWallet(ctx);
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  json::Value assistant = AssistantRecord(LoadSlice(ctx, kStateAssistantData));

  json::Value purchases = LoadLedger(ctx, kPurchases);
  std::vector<size_t> pending;
  for (size_t i = 0; i < purchases.size(); ++i) {
    if (Text(purchases[i], "kind") == "smartpack" && Text(purchases[i], "state") == "pending") pending.push_back(i);
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [&](size_t a, size_t b) { return Int64(purchases[a], "atMs") < Int64(purchases[b], "atMs"); });

  json::Value newUnits = json::Value::array();
  json::Value newItems = json::Value::array();
  bool consumed = false;
  bool declined = false;
  if (!pending.empty()) {
    const std::vector<CatalogItem>* inapp = ctx.catalog("Inapp");
    const std::vector<CatalogItem>* catalog = ctx.catalog("Items");
    const json::Value& dwellersTitle = Title(ctx, "dwellers");
    const std::string starterId = Text(Title(ctx, "smartPacksConfiguration"), "starterPackID");
    json::Value items = LoadSlice(ctx, kStateItems);
    json::Value dwellers = LoadSlice(ctx, kStatePlayerDwellersData);
    json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
    json::Value& roster = Ensure(dwellers, "dwellers", json::Value::array());
    json::Value& modules = Ensure(rooms, "modules", json::Value::array());
    // Units join the first room, as rescued dwellers do.
    json::Value* room = nullptr;
    for (json::Value& m : modules) {
      if (Text(m, "uid") == kFirstRoom) room = &m;
    }
    if (!room && !modules.empty()) room = &modules.front();
    double food = Stock(progress, "foodAmount");
    int64_t expiration = std::max<int64_t>(0, TimeMs(assistant, "expiration"));

    for (const size_t at : pending) {
      json::Value& purchase = purchases[at];
      const std::string id = Text(purchase, "itemId");
      const CatalogItem* pack = FindCatalogItem(inapp, id);
      if (!pack || pack->itemClass != "smartpack") {
        engine::Log::Warning("Local backend: consumePacks keeps the purchase '" + Shorten(Text(purchase, "transactionId")) +
                             "' pending: '" + Shorten(id) + "' is no smart pack of the catalog");
        continue;
      }
      // The starter pack is sold once, as its offer is made once.
      if (id == starterId && Bool(packs, "starterPackUsed_01")) {
        engine::Log::Warning("Local backend: consumePacks grants nothing for the purchase '" +
                             Shorten(Text(purchase, "transactionId")) + "': the starter pack was used already");
        purchase["state"] = "declined";
        declined = true;
        continue;
      }
      const json::Value data = CustomDataOf(*pack);
      wallet.sc += std::clamp<int64_t>(Int64(data, "scAmount"), 0, kMaxAmount);
      food += std::clamp(Number(data, "foodAmount"), 0.0, static_cast<double>(kMaxAmount));
      if (pack->bundle) {
        const auto hc = pack->bundle->bundledVirtualCurrencies.find("HC");
        if (hc != pack->bundle->bundledVirtualCurrencies.end()) wallet.hc += std::max(0, hc->second);
      }
      const int64_t assistantMs = std::clamp<int64_t>(Int64(data, "assistantTime"), 0, kMaxMs);
      if (assistantMs > 0) expiration = std::min(std::max(now, expiration) + assistantMs, kMaxMs);
      for (const json::Value& line : List(data, "items")) {
        const std::string itemId = Text(line, "id");
        const auto facts = FactsOf(catalog, itemId);
        if (!facts) continue;
        for (int n = std::clamp(Int(line, "amount"), 0, kMaxItemsPerPackLine); n > 0; --n) {
          json::Value item = NewItem(itemId, facts->itemClass, NewInstanceId(ctx.random(), items), 5);
          newItems.push_back(ItemReward(item));
          items.push_back(std::move(item));
        }
      }
      for (const json::Value& unit : List(data, "units")) {
        const std::string uid = Text(unit);
        const bool owned =
            std::any_of(roster.begin(), roster.end(), [&](const json::Value& d) { return Text(d, "uid") == uid; });
        const json::Value* def = nullptr;
        for (const json::Value& candidate : List(dwellersTitle, "dwellers")) {
          if (!def && Text(candidate, "uid") == uid) def = &candidate;
        }
        if (uid.empty() || owned || !def) continue;
        roster.push_back(NewDweller(*def, dwellersTitle, room ? Text(*room, "uid") : std::string()));
        if (room) Ensure(*room, "dwellersInside", json::Value::array()).push_back(uid);
        newUnits.push_back(uid);
      }
      if (json::Value* entry = FindPack(packs, id)) {
        (*entry)["state"] = kConsumed;
      } else {
        packs["activePacks"].push_back(PackEntry(id, kConsumed, now, now, RegenerationMs(ctx)));
      }
      if (id == starterId) packs["starterPackUsed_01"] = true;
      purchase["state"] = "consumed";
      consumed = true;
    }
    if (consumed) {
      SetAmount(progress, "foodAmount", food);
      assistant["expiration"] = expiration;
      StoreWallet(ctx, wallet);
      ctx.Set(kStatePlayerProgressData, progress);
      ctx.Set(kStateAssistantData, assistant);
      ctx.Set(kStateItems, items);
      ctx.Set(kStatePlayerDwellersData, dwellers);
      ctx.Set(kStateZizerizProgressData, rooms);
    }
    if (consumed || declined) ctx.Set(kPurchases, purchases);
  }
  SettlePacks(packs, now);
  ctx.Set(kStateSmartPacksData, packs);
  return Success(p.shape(), {{"smartPacksData", packs},
                             {"sc", Whole(wallet.sc)},
                             {"food", Floored(progress, "foodAmount")},
                             {"hc", Whole(wallet.hc)},
                             {"assistantData", assistant},
                             {"newUnits", newUnits},
                             {"newPlayerItems", newItems}});
}

// ---- "BuyConstructor", "buyAssistantTime"

// The next builder costs the entry of the builders already unlocked; past the list there
// are no more.
json::Value BuyConstructor(CloudContext& ctx) {
  const Params p(ctx, BuyConstructorShape());
  const int64_t shown = p.Int("hcCost");
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  const int unlocked = std::max(1, Int(progress, "constructorsUnlocked"));
  const json::Value& costs = List(Title(ctx, "gameData"), "constructorUnlockCost");
  if (static_cast<size_t>(unlocked) > costs.size()) p.Refuse(kMaxLevel);
  const int64_t price = std::max<int64_t>(0, Int64(costs[static_cast<size_t>(unlocked) - 1]));
  Wallet wallet = LoadWallet(ctx);
  if (wallet.hc < price) p.Refuse(kNotEnoughHc);
  if (price != shown) {
    engine::Log::Info("Local backend: BuyConstructor charges " + std::to_string(price) + ", the client showed " +
                      std::to_string(shown));
  }
  wallet.hc -= price;
  progress["constructorsUnlocked"] = unlocked + 1;
  StoreWallet(ctx, wallet);
  ctx.Set(kStatePlayerProgressData, progress);
  return Success(p.shape(), {{"constructorsUnlocked", unlocked + 1}, {"hc", Whole(wallet.hc)}});
}

// The offer is the store's button index; buying while the assistant works extends it.
// The client shows no refusal text: a refusal is only `success` false.
json::Value BuyAssistantTime(CloudContext& ctx) {
  const Params p(ctx, AssistantShape());
  const int64_t button = p.Int("buttonID");
  const json::Value& offers = List(Title(ctx, "storeData"), "assistantStoreData");
  if (button < 0 || static_cast<size_t>(button) >= offers.size()) {
    engine::Log::Info("Local backend: buyAssistantTime is refused: no offer " + std::to_string(button));
    p.Refuse(kNotFound);
  }
  const json::Value& offer = offers[static_cast<size_t>(button)];
  const int64_t price = std::max<int64_t>(0, Int64(offer, "price"));
  const int64_t days = std::clamp<int64_t>(Int64(offer, "duration"), 0, kMaxSeconds / 86'400);
  if (days <= 0) p.Refuse(kConfig);
  Wallet wallet = LoadWallet(ctx);
  if (wallet.hc < price) p.Refuse(kNotEnoughHc);
  json::Value assistant = AssistantRecord(LoadSlice(ctx, kStateAssistantData));
  assistant["expiration"] = std::min(std::max(ctx.nowMs(), TimeMs(assistant, "expiration")) + days * kDayMs, kMaxMs);
  wallet.hc -= price;
  StoreWallet(ctx, wallet);
  ctx.Set(kStateAssistantData, assistant);
  return Success(p.shape(), {{"assistantData", assistant}, {"HCbalance", Whole(wallet.hc)}});
}

}  // namespace
}  // namespace platform::server

namespace platform {

void RegisterMarketFunctions(LocalBackend& backend) {
  using namespace server;
  backend.RegisterCloudFunction("updateMarketSlotsData", UpdateMarketSlots);
  backend.RegisterCloudFunction("openCrate_loot", OpenCrate);
  backend.RegisterCloudFunction("generateCrate", GenerateCrate);
  backend.RegisterCloudFunction("markAdCrateAsWatched", MarkAdCrateAsWatched);
  backend.RegisterCloudFunction("BuyLootbox", BuyLootbox);
  backend.RegisterCloudFunction("OpenLootbox", OpenLootbox);
  backend.RegisterCloudFunction("addPack", AddPack);
  backend.RegisterCloudFunction("checkPackStates", CheckPackStates);
  backend.RegisterCloudFunction("consumePacks", ConsumePacks);
  backend.RegisterCloudFunction("BuyConstructor", BuyConstructor);
  backend.RegisterCloudFunction("buyAssistantTime", BuyAssistantTime);
}

}  // namespace platform
