// The profile and its currencies: resets, credits and debits of hard currency (HC), soft
// currency (SC), food and gunpowder, the purchases of resources with HC, the capacity
// notices, the first-time tutorial's steps and the redemption of store purchases.

#include "server/ProfileFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "server/AllianceFunctions.h"
#include "server/BattleEntry.h"
#include "server/ClientText.h"
#include "server/GameFunctions.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform {
namespace server {

namespace {

// Server-private ledger of store purchases (transaction id, item, kind, state, time).
constexpr std::string_view kStatePurchases = "_purchases";
// Ledgers keep this many entries (a purchase still to be consumed is never dropped).
constexpr size_t kLedgerEntries = 20;
// The tutorial's steps; -1 is its "not started".
constexpr int64_t kFirstStep = -1;
constexpr int64_t kLastStep = 1000;

// The client reads balances as 32-bit ints: totals never pass that.
constexpr int64_t kMaxBalance = std::numeric_limits<int32_t>::max();

int64_t Clamped(int64_t balance, int64_t change) { return AddClamped(balance, change, kMaxBalance); }

// Food and gunpowder, stored as numbers; totals in replies are whole.
int64_t Whole(double amount) {
  if (!(amount > 0)) return 0;
  return static_cast<int64_t>(std::min(std::floor(amount), static_cast<double>(kMaxBalance)));
}

// ---- the three resources bought with HC

struct Goods {
  const char* name;       // as the refusal text names it
  Resource resource;
  const char* amountKey;  // the request's amount
  const char* rateKey;    // units per HC in the game data
  const char* packRows;   // the exchange packs in storeData.storePacksData
  const char* replyKey;   // the total in the reply
  bool hasError;          // the record has "error" besides "errorCode"
  std::string NotEnoughHc() const { return std::string("Couldn't buy ") + name + " because HC is not enough"; }
};

constexpr Goods kSc{"SC", Resource::Money, "amountSC", "equivalenceHCtoSC", "shopConversionSC", "sc", false};
constexpr Goods kFood{"Food", Resource::Food, "amountFood", "equivalenceHCtoFood", "shopConversionFood", "food", true};
constexpr Goods kGunpowder{"Gunpowder", Resource::Gunpowder, "amountGunpowder", "equivalenceHCtoGunpowder",
                           "shopConversionGunpowder", "gunpowder", true};

const char* ProgressKey(Resource resource) {
  return resource == Resource::Food ? "foodAmount" : "gunpowderAmount";
}

Shape BuyShape(const Goods& goods) {
  Shape shape = {{"success", false}, {"errorCode", ""}, {"hc", 0}, {goods.replyKey, 0}};
  if (goods.hasError) shape["error"] = "";
  return shape;
}

// The player's balances the purchase works on: the wallet, and the progress slice for food
// and gunpowder.
struct Balances {
  Wallet wallet;
  json::Value progress;
  json::Value rooms;

  double Stock(Resource resource) const {
    return resource == Resource::Money ? static_cast<double>(wallet.sc) : Number(progress, ProgressKey(resource));
  }
  void Add(Resource resource, int64_t amount) {
    if (resource == Resource::Money) {
      wallet.sc = Clamped(wallet.sc, amount);
    } else {
      progress[ProgressKey(resource)] = Stock(resource) + static_cast<double>(amount);
    }
  }
  json::Value Totals(const Goods& goods) const {
    return {{"hc", wallet.hc}, {goods.replyKey, Whole(Stock(goods.resource))}};
  }
};

Balances LoadBalances(CloudContext& ctx, const Goods& goods) {
  Balances b{LoadWallet(ctx), json::Value::object(), LoadSlice(ctx, kStateZizerizProgressData)};
  if (goods.resource != Resource::Money) b.progress = LoadSlice(ctx, kStatePlayerProgressData);
  return b;
}

void StoreBalances(CloudContext& ctx, const Goods& goods, const Balances& b) {
  StoreWallet(ctx, b.wallet);
  if (goods.resource != Resource::Money) ctx.Set(kStatePlayerProgressData, b.progress);
}

// "buySCwithHC", "buyFoodwithHC", "buyGunpowderwithHC": only what fits under the capacity
// is bought and paid for.
json::Value BuyWithHc(CloudContext& ctx, const Goods& goods, std::string_view function) {
  const Shape shape = BuyShape(goods);
  const Params params(ctx, shape);
  const int64_t shown = params.Int("costHC");
  const int64_t asked = params.Int(goods.amountKey);

  const json::Value& game = Title(ctx, "gameData");
  Balances b = LoadBalances(ctx, goods);
  const int64_t amount =
      std::min(std::max<int64_t>(0, asked), FreeRoom(game, b.rooms, goods.resource, b.Stock(goods.resource)));
  int64_t price = 0;
  if (amount > 0) {
    const std::optional<int64_t> p = HcPrice(static_cast<double>(amount), Number(game, goods.rateKey));
    if (!p) params.Refuse(kConfig);
    price = *p;
  }
  LogPrice(function, price, shown);
  if (b.wallet.hc < price) Refuse(Success(shape, b.Totals(goods)), goods.NotEnoughHc());
  if (amount == 0) return Success(shape, b.Totals(goods));

  b.wallet.hc -= price;
  b.Add(goods.resource, amount);
  StoreBalances(ctx, goods, b);
  return Success(shape, b.Totals(goods));
}

// An exchange pack: a share of the capacity at the row's modified rate, single precision
// as the market computes it.
struct PackOffer {
  int64_t amount = 0;
  float unit = 0;  // HC per unit of the resource
};

int64_t PackPrice(const PackOffer& offer, int64_t amount) {
  const float scaled = std::nearbyint(offer.unit * static_cast<float>(amount) * 1000.0f);  // halves to even
  return static_cast<int64_t>(std::ceil(scaled / 1000.0f));
}

// None when the title data can't price it.
std::optional<PackOffer> Pack(const json::Value& row, float rate, double capacity, double stock) {
  const float cap = static_cast<float>(capacity);
  const float percent = static_cast<float>(Number(row, "percent"));
  float amount = std::ceil(cap * percent);
  if (percent >= 1.0f) amount = std::min(amount, std::trunc(cap - static_cast<float>(stock)));
  float modifier = static_cast<float>(Number(row, "equivalenceModifier"));
  if (modifier == 0.0f) modifier = 1.0f;
  const float perHc = modifier * rate;
  if (!(perHc > 0) || !std::isfinite(amount)) return std::nullopt;
  PackOffer offer;
  offer.amount = amount > 0 ? static_cast<int64_t>(std::min(amount, static_cast<float>(kMaxBalance))) : 0;
  offer.unit = 1.0f / perHc;
  return offer;
}

// "buySCPackWithHC", "buyFoodPackWithHC", "buyGunpowderPackWithHC": the pack of the offer
// as the server's capacity and stock make it; what doesn't fit is neither given nor paid.
json::Value BuyPackWithHc(CloudContext& ctx, const Goods& goods, std::string_view function) {
  const Shape shape = BuyShape(goods);
  const Params params(ctx, shape);
  const int64_t shown = params.Int("costHC");
  params.Int(goods.amountKey);  // the client's amount: ours is computed below
  const std::string offerId = params.TextOrNull("offerId");

  const json::Value& game = Title(ctx, "gameData");
  const json::Value* store = ctx.titleData("storeData");
  const json::Value* row = nullptr;
  if (store && !offerId.empty()) {
    for (const json::Value& r : List(Field(*store, "storePacksData"), goods.packRows)) {
      if (Text(r, "id") == offerId) {
        row = &r;
        break;
      }
    }
  }
  if (!row) params.Refuse(kNotFound);

  Balances b = LoadBalances(ctx, goods);
  const double stock = b.Stock(goods.resource);
  const std::optional<PackOffer> pack =
      Pack(*row, static_cast<float>(Number(game, goods.rateKey)), Capacity(game, b.rooms, goods.resource), stock);
  if (!pack) params.Refuse(kConfig);
  const int64_t amount = std::min(pack->amount, FreeRoom(game, b.rooms, goods.resource, stock));
  const int64_t price = PackPrice(*pack, amount);
  LogPrice(function, price, shown);
  if (b.wallet.hc < price) Refuse(Success(shape, b.Totals(goods)), goods.NotEnoughHc());

  json::Value market = LoadSlice(ctx, kStateMarketProgressData);
  json::Value& log = Ensure(market, "purchaseLog", json::Value::array());
  auto entry = std::find_if(log.begin(), log.end(), [&](const json::Value& e) { return Text(e, "id") == offerId; });
  if (entry == log.end() || !entry->is_object()) {
    log.push_back({{"id", offerId}, {"timesPurchased", 1}});
  } else {
    (*entry)["timesPurchased"] = Int64(*entry, "timesPurchased") + 1;
  }

  b.wallet.hc -= price;
  b.Add(goods.resource, amount);
  StoreBalances(ctx, goods, b);
  ctx.Set(kStateMarketProgressData, market);
  return Success(shape, b.Totals(goods));
}

// ---- credits and debits

Shape CurrencyShape() { return {{"success", false}, {"error", ""}, {"HC", 0}, {"SC", 0}}; }

json::Value WalletTotals(const Wallet& w) { return {{"HC", w.hc}, {"SC", w.sc}}; }

// "addPlayerCurrencies" (developer only): negative amounts take away; SC only up to the
// capacity.
json::Value AddPlayerCurrencies(CloudContext& ctx) {
  const Shape shape = CurrencyShape();
  RequireDebug(ctx, shape);
  const Params params(ctx, shape);
  const int64_t hc = params.Int("HC");
  const int64_t sc = params.Int("SC");

  Wallet w = LoadWallet(ctx);
  w.hc = Clamped(w.hc, hc);
  if (sc > 0) {
    const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
    w.sc = Clamped(w.sc, std::min(sc, FreeRoom(Title(ctx, "gameData"), rooms, Resource::Money, static_cast<double>(w.sc))));
  } else {
    w.sc = Clamped(w.sc, sc);
  }
  StoreWallet(ctx, w);
  return Success(shape, WalletTotals(w));
}

// "removePlayerCurrencies": takes what there is, never below 0.
json::Value RemovePlayerCurrencies(CloudContext& ctx) {
  const Shape shape = CurrencyShape();
  const Params params(ctx, shape);
  const int64_t hc = params.Int("HC");
  const int64_t sc = params.Int("SC");

  Wallet w = LoadWallet(ctx);
  w.hc = std::max<int64_t>(0, w.hc - std::clamp<int64_t>(hc, 0, kMaxBalance));
  w.sc = std::max<int64_t>(0, w.sc - std::clamp<int64_t>(sc, 0, kMaxBalance));
  StoreWallet(ctx, w);
  return Success(shape, WalletTotals(w));
}

// "reachMaxSC", "reachMaxFood", "reachMaxGunpowder": a notice. A balance above its capacity
// stays; only new credits are held to it.
CloudFunction CapacityNotice() {
  return [](CloudContext& ctx) {
    const Shape shape = {{"success", false}, {"errorCode", ""}, {"error", ""}};
    Params(ctx, shape).Int("amount");
    return Success(shape, json::Value::object());
  };
}

// "buyHardCurrencyByPurchase" (developer only): the client asserts the purchase; real ones
// go through the store's redemption.
json::Value BuyHardCurrencyByPurchase(CloudContext& ctx) {
  const Shape shape = {{"success", false},
                       {"errorCode", ""},
                       {"error", ""},
                       {"playerCratesData", LoadSlice(ctx, kStatePlayerCratesData)}};
  RequireDebug(ctx, shape);
  const int64_t amount = Params(ctx, shape).Int("hc_amount");
  Wallet w = LoadWallet(ctx);
  w.hc = Clamped(w.hc, std::max<int64_t>(0, amount));
  StoreWallet(ctx, w);
  return Success(shape, json::Value::object());
}

Shape ProgressShape(const json::Value& progress) {
  Shape shape = {{"success", false}, {"error", ""}, {"playerProgressData", progress}};
  shape.update(StoryFields());
  return shape;
}

// The progress reply's data: no checkpoint is handed over here, but the list is the whole story.
json::Value ProgressData(CloudContext& ctx, const json::Value& progress) {
  json::Value data = {{"playerProgressData", progress}};
  data.update(Progress(ctx).StoryFields(false));
  return data;
}

// "addFood", "addGunpowder" (developer only): up to the capacity.
CloudFunction AddResource(Resource resource) {
  return [resource](CloudContext& ctx) {
    json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
    const Shape shape = ProgressShape(progress);
    RequireDebug(ctx, shape);
    const double amount = Params(ctx, shape).Number("amount");

    const json::Value rooms = LoadSlice(ctx, kStateZizerizProgressData);
    const double stock = Number(progress, ProgressKey(resource));
    const double added =
        std::min(std::max(0.0, amount), static_cast<double>(FreeRoom(Title(ctx, "gameData"), rooms, resource, stock)));
    if (added > 0) {
      progress[ProgressKey(resource)] = stock + added;
      ctx.Set(kStatePlayerProgressData, progress);
    }
    return Success(shape, ProgressData(ctx, progress));
  };
}

// "removeFood": the food of a battle about to start, the battle's entry. What the player
// holds is paid now and noted; the battle's end charges what its point really costs beyond
// that, and pays only a battle entered so.
json::Value RemoveFood(CloudContext& ctx) {
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  const Shape shape = ProgressShape(progress);
  const double amount = Params(ctx, shape).Number("amount");

  const double food = Number(progress, "foodAmount");
  const double paid = std::min(std::max(0.0, std::floor(amount)), std::max(0.0, std::floor(food)));
  if (paid > 0) {
    progress["foodAmount"] = food - paid;
    // Put: kept parsed for the battle's end, which takes both next.
    ctx.Put(kStatePlayerProgressData, json::Value(progress));
  }
  json::Value battle = LoadBattle(ctx);
  OpenBattleEntry(battle, "", paid, ctx.nowMs());
  ctx.Put(kStateBattle, std::move(battle));
  return Success(shape, ProgressData(ctx, progress));
}

// "ftueStepCompleted": the tutorial may go back to an earlier stable step, so any step in
// range is taken; the first step past the start ends the first play.
json::Value FtueStepCompleted(CloudContext& ctx) {
  json::Value steps = LoadSlice(ctx, kStateFTUEStepsData);
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"error", ""}, {"FTUEStepsData", steps}};
  const Params params(ctx, shape);
  const int64_t step = params.Int("step");
  params.TextOrNull("stepName");
  if (step < kFirstStep || step > kLastStep) params.Refuse(kBadRequest);

  steps["currentStep"] = step;
  ctx.Set(kStateFTUEStepsData, steps);
  if (step > 0) {
    json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
    progress["firstTimePlayingGame"] = false;
    progress["firstTime"] = false;
    ctx.Set(kStatePlayerProgressData, progress);
  }
  return Success(shape, {{"FTUEStepsData", steps}});
}

// "resetPlayer": the reset of "resetProfile", with its own reply.
json::Value ResetPlayer(CloudContext& ctx) {
  ctx.ClearState();
  ctx.DeletePvpRating();
  // After the clear, so that the record of the leave is what the new profile starts with.
  server::LeaveAlliance(ctx, ctx.playerId());
  return {{"success", true}, {"error", ""}, {"result", "profile reset"}};
}

// Drops the oldest entries past the ledger's length, except purchases still to be consumed:
// dropping one would lose what the player paid for.
void TrimLedger(json::Value& ledger) {
  size_t excess = ledger.size() > kLedgerEntries ? ledger.size() - kLedgerEntries : 0;
  for (auto it = ledger.begin(); excess > 0 && it != ledger.end();) {
    if (Text(*it, "state") == "pending") {
      ++it;
    } else {
      it = ledger.erase(it);
      --excess;
    }
  }
}

}  // namespace

Redemption RedeemPurchase(CloudContext& ctx, std::string_view itemId, std::string_view transactionId,
                          const std::function<bool()>& claimOnce) {
  const CatalogItem* item = FindCatalogItem(ctx.catalog("Inapp"), itemId);
  const bool hcPack = item && item->itemClass == "hcpack";
  if (!item || (!hcPack && item->itemClass != "smartpack")) return Redemption::NotRedeemable;

  json::Value ledger = ctx.Get(kStatePurchases).value_or(json::Value::array());
  if (!ledger.is_array()) {
    engine::Log::Warning("Local backend: the purchase ledger of " + ctx.playerId() + " is not a list; it starts afresh");
    ledger = json::Value::array();
  }
  for (const json::Value& entry : ledger) {
    if (Text(entry, "transactionId") == transactionId) return Redemption::Repeated;
  }
  if (!claimOnce()) return Redemption::Repeated;

  if (hcPack) {
    int64_t hc = 0;
    if (item->bundle) {
      const auto it = item->bundle->bundledVirtualCurrencies.find("HC");
      if (it != item->bundle->bundledVirtualCurrencies.end()) hc = it->second;
    }
    Wallet w = LoadWallet(ctx);
    w.hc = Clamped(w.hc, std::max<int64_t>(0, hc));  // paid for: never held to a capacity
    StoreWallet(ctx, w);
    const auto rm = item->virtualCurrencyPrices.find("RM");
    const double usd = rm == item->virtualCurrencyPrices.end() ? 0.0 : rm->second / 100.0;
    const double spent = Number(ctx.Get(kStateTotalSpentUsd).value_or(json::Value(0)));
    ctx.Set(kStateTotalSpentUsd, spent + usd);
  }
  ledger.push_back({{"transactionId", std::string(transactionId)},
                    {"itemId", std::string(itemId)},
                    {"kind", hcPack ? "hcpack" : "smartpack"},
                    {"state", hcPack ? "credited" : "pending"},
                    {"atMs", ctx.nowMs()}});
  TrimLedger(ledger);
  ctx.Set(kStatePurchases, ledger);
  engine::Log::Info("Local backend: store purchase " + Shorten(transactionId) + " of " + Shorten(itemId) +
                    (hcPack ? " credited" : " waits to be consumed"));
  return Redemption::Granted;
}

}  // namespace server

void RegisterProfileFunctions(LocalBackend& backend) {
  using namespace server;
  backend.RegisterCloudFunction("resetPlayer", ResetPlayer);
  backend.RegisterCloudFunction("addPlayerCurrencies", AddPlayerCurrencies);
  backend.RegisterCloudFunction("removePlayerCurrencies", RemovePlayerCurrencies);
  backend.RegisterCloudFunction("reachMaxSC", CapacityNotice());
  backend.RegisterCloudFunction("reachMaxFood", CapacityNotice());
  backend.RegisterCloudFunction("reachMaxGunpowder", CapacityNotice());
  backend.RegisterCloudFunction("buySCwithHC", [](CloudContext& ctx) { return BuyWithHc(ctx, kSc, "buySCwithHC"); });
  backend.RegisterCloudFunction("buyFoodwithHC",
                                [](CloudContext& ctx) { return BuyWithHc(ctx, kFood, "buyFoodwithHC"); });
  backend.RegisterCloudFunction("buyGunpowderwithHC",
                                [](CloudContext& ctx) { return BuyWithHc(ctx, kGunpowder, "buyGunpowderwithHC"); });
  backend.RegisterCloudFunction("buySCPackWithHC",
                                [](CloudContext& ctx) { return BuyPackWithHc(ctx, kSc, "buySCPackWithHC"); });
  backend.RegisterCloudFunction("buyFoodPackWithHC",
                                [](CloudContext& ctx) { return BuyPackWithHc(ctx, kFood, "buyFoodPackWithHC"); });
  backend.RegisterCloudFunction("buyGunpowderPackWithHC", [](CloudContext& ctx) {
    return BuyPackWithHc(ctx, kGunpowder, "buyGunpowderPackWithHC");
  });
  backend.RegisterCloudFunction("buyHardCurrencyByPurchase", BuyHardCurrencyByPurchase);
  backend.RegisterCloudFunction("addFood", AddResource(Resource::Food));
  backend.RegisterCloudFunction("removeFood", RemoveFood);
  backend.RegisterCloudFunction("addGunpowder", AddResource(Resource::Gunpowder));
  backend.RegisterCloudFunction("ftueStepCompleted", FtueStepCompleted);
}

}  // namespace platform
