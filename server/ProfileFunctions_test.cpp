// The profile and currency functions of the local backend, and the redemption of store
// purchases, against the repository's game data. A new player holds 100 HC, 500 SC, 200
// food and 50 gunpowder under capacities of 2000 SC, 1000 food and 300 gunpowder; HC buys
// 100 SC, 200 food or 20 gunpowder.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/CurrencyRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "engine/Engine.h"
#include "platform/HttpBackendClient.h"
#include "platform/WebTestSupport.h"
#include "server/HttpServer.h"
#include "server/LocalBackendClient.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;
using testing::DebugServerTest;
using testing::kTestNow;
using testing::ServerTest;

// The slices a refusal must leave as they were.
const std::vector<std::string_view> kWatched = {kStateVirtualCurrency, kStatePlayerProgressData,
                                                kStateMarketProgressData, kStateFTUEStepsData, "_battle"};

// A purchase reply read as its own record: {success, errorCode, hc, the resource's total}.
struct Bought {
  // A refusal for lack of HC still carries the player's real totals, such as {3, 500}, while a bad
  // request or an unknown offer is expected with 0 and 0.
  bool success;
  std::string errorCode;
  int hc;
  int total;
  bool operator==(const Bought&) const = default;
};

// Helpers shared by the tests that run with the developer functions off. They change or read one
// state slice of a player directly, beside the calls that go through the backend, so a test can
// check a reply against what was stored.
class ProfileFunctionsTest : public ServerTest {
 protected:
  // The slices come out in the order of kWatched, so two snapshots of one player compare element
  // by element. A slice that doesn't exist yet takes its place too, and one that a refused call
  // creates therefore shows as a difference.
  std::vector<json::Value> Snapshot(const Player& p) {
    std::vector<json::Value> out;
    for (std::string_view key : kWatched) out.push_back(State(p, key));
    return out;
  }
  // Reads the whole slice, changes one key and writes it back, so the other progress fields keep
  // their values.
  void SetProgress(const Player& p, const char* key, double value) {
    json::Value progress = State(p, kStatePlayerProgressData);
    progress[key] = value;
    SetState(p, kStatePlayerProgressData, progress);
  }
  double Progress(const Player& p, const char* key) { return State(p, kStatePlayerProgressData)[key].get<double>(); }
  // A vault (1500 more SC) in the third slot.
  void BuildVault(const Player& p) {
    // Index 2 is the third slot. At level 1 the vault lifts the SC capacity from 2000 to 3500,
    // which also enlarges packs sized as a share of the capacity.
    json::Value rooms = State(p, kStateZizerizProgressData);
    rooms["modules"][2]["settingsDataUID"] = "zizeriz_module_vault";
    rooms["modules"][2]["currentLevel"] = 1;
    SetState(p, kStateZizerizProgressData, rooms);
  }
  // Goes to Handle directly and returns the raw reply, because this operation reports a refusal in
  // reply.error and not in a field of its result.
  Reply Redeem(const Player& p, const std::string& item, const std::string& transaction) {
    return backend_.Handle("RedeemLocalPurchase", {{"ItemId", item}, {"TransactionId", transaction}}, p.ticket);
  }
  // False means the transaction was a repeat. A refused request is a test failure here, so tests
  // that expect a refusal call Handle themselves.
  bool Granted(const Player& p, const std::string& item, const std::string& transaction) {
    const Reply reply = Redeem(p, item, transaction);
    // The message is streamed only when the expectation fails, which is exactly when reply.error
    // holds a value to dereference.
    EXPECT_FALSE(reply.error) << reply.error->errorMessage;
    return Decoded<RedeemLocalPurchaseResult>(reply.result).Granted;
  }
  // The purchase records share success, errorCode and hc but name their resource differently. The
  // member pointer picks that field, so one function turns them all into a Bought.
  template <class R>
  static Bought Read(const json::Value& reply, int R::*total) {
    const R r = Decoded<R>(reply);
    return {r.success, r.errorCode, r.hc, r.*total};
  }
  // Each function is decoded as its own response record, so a reply that doesn't fit its record
  // shows up. Any name not tested above the last line is read as a gunpowder pack; a further
  // purchase function needs its own line before it.
  static Bought ReadPurchase(std::string_view function, const json::Value& reply) {
    if (function == "buySCwithHC") return Read(reply, &burrow::BuySCWithHCResponse::sc);
    if (function == "buySCPackWithHC") return Read(reply, &burrow::BuySCPackWithHCResponse::sc);
    if (function == "buyFoodwithHC") return Read(reply, &burrow::FoodWithHCResponse::food);
    if (function == "buyFoodPackWithHC") return Read(reply, &burrow::BuyFoodPackWithHCResponse::food);
    if (function == "buyGunpowderwithHC") return Read(reply, &burrow::GunpowderWithHCResponse::gunpowder);
    return Read(reply, &burrow::BuyGunpowderPackWithHCResponse::gunpowder);
  }
  // Matches a part of an entry's text, so callers needn't know what else the entry contains.
  bool Logged(const std::string& text) {
    for (const auto& e : log_.entries()) {
      if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// The base class is what differs: on it the developer functions carry out their work, where the
// backend of ProfileFunctionsTest answers DEBUG_FUNCTIONS_DISABLED.
class ProfileDebugFunctionsTest : public DebugServerTest {
 protected:
  double Progress(const Player& p, const char* key) { return State(p, kStatePlayerProgressData)[key].get<double>(); }
};

// These texts are compared in full as the errorCode of a reply, so a change of wording on the
// server breaks the cases that use them.
constexpr const char* kNoHcForSc = "Couldn't buy SC because HC is not enough";
constexpr const char* kNoHcForFood = "Couldn't buy Food because HC is not enough";
constexpr const char* kNoHcForGunpowder = "Couldn't buy Gunpowder because HC is not enough";

// The server first cuts the amount to the free capacity, then prices that at its own rate and
// rounds up to whole HC. The costHC in the request doesn't decide the charge; a difference is only
// logged.
TEST_F(ProfileFunctionsTest, ResourcesBoughtWithHcCostTheServersPriceForWhatFits) {
  struct Case {
    const char* what;
    int hc;
    // One value is written to both stocks, and a case looks only at the one it buys. Filling food
    // to 1000 thus puts gunpowder above its own capacity, which has no bearing on a food purchase.
    double food;  // and gunpowder
    const char* function;
    json::Value params;
    Bought reply;
  };
  // The start is 500 SC in each case. 5000 SC asked with 1500 free costs 1500 / 100 = 15 HC, not
  // the 50 sent; 900 food with 800 free costs 800 / 200 = 4 HC. Rounding up decides the gunpowder
  // refusal: 41 / 20 = 2.05 needs 3 HC and the player has 2. A full store or a negative amount is
  // a success that moves nothing.
  const Case cases[] = {
      {"1000 SC at 100 a HC", 100, 200, "buySCwithHC", {{"costHC", 1}, {"amountSC", 1000}}, {true, "", 90, 1500}},
      {"SC past the capacity: only 1500 fit", 100, 200, "buySCwithHC", {{"costHC", 50}, {"amountSC", 5000}},
       {true, "", 85, 2000}},
      {"150 SC cost 2 HC", 100, 200, "buySCwithHC", {{"costHC", 2}, {"amountSC", 150}}, {true, "", 98, 650}},
      {"food past the capacity: 800 fit", 100, 200, "buyFoodwithHC", {{"costHC", 5}, {"amountFood", 900}},
       {true, "", 96, 1000}},
      {"gunpowder at 20 a HC", 100, 50, "buyGunpowderwithHC", {{"costHC", 5}, {"amountGunpowder", 100}},
       {true, "", 95, 150}},
      {"full: nothing bought, nothing paid", 100, 1000, "buyFoodwithHC", {{"costHC", 3}, {"amountFood", 500}},
       {true, "", 100, 1000}},
      {"a negative amount buys nothing", 100, 200, "buySCwithHC", {{"costHC", 0}, {"amountSC", -500}},
       {true, "", 100, 500}},
      {"short of HC", 3, 200, "buySCwithHC", {{"costHC", 3}, {"amountSC", 1000}}, {false, kNoHcForSc, 3, 500}},
      {"short of HC for food", 1, 200, "buyFoodwithHC", {{"costHC", 1}, {"amountFood", 400}},
       {false, kNoHcForFood, 1, 200}},
      {"short of HC for gunpowder", 2, 50, "buyGunpowderwithHC", {{"costHC", 2}, {"amountGunpowder", 41}},
       {false, kNoHcForGunpowder, 2, 50}},
      {"a missing amount", 100, 200, "buySCwithHC", {{"costHC", 1}}, {false, "REFUSED_BAD_REQUEST", 0, 0}},
      {"an amount of the wrong type", 100, 200, "buyFoodwithHC", {{"costHC", 1}, {"amountFood", "9"}},
       {false, "REFUSED_BAD_REQUEST", 0, 0}},
  };
  // The counter gives each case a new device and so a new player, which keeps a purchase of one
  // case out of the next.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Player p = NewPlayer("dev-" + std::to_string(n++));
    SetWallet(p, c.hc, 500);
    SetProgress(p, "foodAmount", c.food);
    SetProgress(p, "gunpowderAmount", c.food);
    // Taken after the wallet and the stocks are set, so the comparison below sees only what the
    // call changed.
    const std::vector<json::Value> before = Snapshot(p);

    const json::Value reply = Call(p, c.function, c.params);
    EXPECT_EQ(ReadPurchase(c.function, reply), c.reply) << reply.dump();
    // A correct reply doesn't prove that the new totals were saved, so a success is checked
    // against the stored state as well. A refusal must leave every watched slice equal to the
    // snapshot.
    if (c.reply.success) {
      EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], c.reply.hc);
      const std::string fn = c.function;
      // SC lives in the wallet, food and gunpowder in the progress data as floating-point numbers.
      // The stocks are whole in these cases, so the casts drop nothing.
      const int total = fn == "buySCwithHC"     ? State(p, kStateVirtualCurrency)["SC"].get<int>()
                        : fn == "buyFoodwithHC" ? static_cast<int>(Progress(p, "foodAmount"))
                                                : static_cast<int>(Progress(p, "gunpowderAmount"));
      EXPECT_EQ(total, c.reply.total);
    } else {
      EXPECT_EQ(Snapshot(p), before);
    }
  }
  // Comes from the first case, which sent costHC 1 for 1000 SC and was charged 10.
  EXPECT_TRUE(Logged("Local backend: buySCwithHC charges 10, the client showed 1"));
}

// The offerId selects a share of the capacity and a rate. The server works out the amount itself,
// cuts it to what fits and rounds the price up; the amount and cost in the request are what the
// client displayed.
TEST_F(ProfileFunctionsTest, ExchangePacksArePricedFromTheServersCapacityAndStock) {
  struct Case {
    const char* what;
    int hc;
    int sc;
    // A double, unlike the SC beside it, because a stock can hold a fraction: the filling food
    // pack starts from 250.5.
    double food;
    bool vault;
    const char* function;
    json::Value params;
    Bought reply;
  };
  // With the vault, 200 SC are sent but 350 are credited for 4 HC. The filling food pack adds the
  // 749 whole units that fit, reaching 999.5, which the reply's integer total shows as 999. A null
  // offerId is a well-formed request for an offer that isn't there, while a missing key is a bad
  // request, hence the two refusal codes.
  const Case cases[] = {
      // 10 % of 2000 at 100 a HC.
      {"small SC pack", 100, 500, 200, false, "buySCPackWithHC",
       {{"costHC", 1}, {"amountSC", 200}, {"offerId", "sc_pack_small"}}, {true, "", 98, 700}},
      // 50 % of 2000 at 95 a HC: 10.526 HC.
      {"half SC pack", 100, 500, 200, false, "buySCPackWithHC",
       {{"costHC", 11}, {"amountSC", 1000}, {"offerId", "sc_pack_half"}}, {true, "", 89, 1500}},
      // Fills the 1500 free at 90 a HC: 16.667 HC.
      {"filling SC pack", 100, 500, 200, false, "buySCPackWithHC",
       {{"costHC", 17}, {"amountSC", 1500}, {"offerId", "sc_pack_fill"}}, {true, "", 83, 2000}},
      // The vault makes the capacity 3500: 10 % is 350, 3.5 HC.
      {"small SC pack with a vault", 100, 500, 200, true, "buySCPackWithHC",
       {{"costHC", 2}, {"amountSC", 200}, {"offerId", "sc_pack_small"}}, {true, "", 96, 850}},
      // 100 free of the 200 the pack holds: 1 HC for what fits.
      {"only part fits", 100, 1900, 200, false, "buySCPackWithHC",
       {{"costHC", 2}, {"amountSC", 200}, {"offerId", "sc_pack_small"}}, {true, "", 99, 2000}},
      // 749 of food at 180 a HC: 4.161 HC.
      {"filling food pack", 100, 500, 250.5, false, "buyFoodPackWithHC",
       {{"costHC", 5}, {"amountFood", 749}, {"offerId", "food_pack_fill"}}, {true, "", 95, 999}},
      // 30 of gunpowder at 20 a HC.
      {"small gunpowder pack", 100, 500, 50, false, "buyGunpowderPackWithHC",
       {{"costHC", 2}, {"amountGunpowder", 30}, {"offerId", "gunpowder_pack_small"}}, {true, "", 98, 80}},
      {"short of HC", 10, 500, 200, false, "buySCPackWithHC",
       {{"costHC", 11}, {"amountSC", 1000}, {"offerId", "sc_pack_half"}}, {false, kNoHcForSc, 10, 500}},
      {"short of HC for food", 0, 500, 200, false, "buyFoodPackWithHC",
       {{"costHC", 1}, {"amountFood", 100}, {"offerId", "food_pack_small"}}, {false, kNoHcForFood, 0, 200}},
      {"unknown offer", 100, 500, 200, false, "buySCPackWithHC",
       {{"costHC", 1}, {"amountSC", 200}, {"offerId", "sc_pack_huge"}}, {false, "REFUSED_NOT_FOUND", 0, 0}},
      {"an offer of another resource", 100, 500, 200, false, "buyGunpowderPackWithHC",
       {{"costHC", 1}, {"amountGunpowder", 30}, {"offerId", "sc_pack_small"}}, {false, "REFUSED_NOT_FOUND", 0, 0}},
      {"no offer", 100, 500, 200, false, "buyFoodPackWithHC",
       {{"costHC", 1}, {"amountFood", 100}, {"offerId", nullptr}}, {false, "REFUSED_NOT_FOUND", 0, 0}},
      {"offer key missing", 100, 500, 200, false, "buyFoodPackWithHC", {{"costHC", 1}, {"amountFood", 100}},
       {false, "REFUSED_BAD_REQUEST", 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Player p = NewPlayer("dev-" + std::to_string(n++));
    SetWallet(p, c.hc, c.sc);
    SetProgress(p, "foodAmount", c.food);
    SetProgress(p, "gunpowderAmount", c.food);
    // Built before the snapshot and the purchase, since the server reads the capacity from the
    // rooms at the time of the call.
    if (c.vault) BuildVault(p);
    const std::vector<json::Value> before = Snapshot(p);

    const json::Value reply = Call(p, c.function, c.params);
    EXPECT_EQ(ReadPurchase(c.function, reply), c.reply) << reply.dump();
    // The market progress is one of the watched slices, so this also proves that a refused pack
    // isn't counted as purchased.
    if (!c.reply.success) {
      EXPECT_EQ(Snapshot(p), before);
      continue;
    }
    EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], c.reply.hc);
    // The player is new, so the log must hold exactly this offer once. A pack of which only part
    // fits counts as one purchase like any other.
    const json::Value log = State(p, kStateMarketProgressData)["purchaseLog"];
    EXPECT_EQ(log, json::Value::array({{{"id", c.params["offerId"]}, {"timesPurchased", 1}}}));
  }
}

// An offer bought before has its count raised in place and a new one is appended, so the log keeps
// the order of first purchases: SC, food, SC gives two entries, with SC first at 2.
TEST_F(ProfileFunctionsTest, PackPurchasesAreCountedByOffer) {
  const Player p = NewPlayer("dev-1");
  for (const char* offer : {"sc_pack_small", "food_pack_small", "sc_pack_small"}) {
    const bool sc = std::string(offer).starts_with("sc");
    const json::Value reply = Call(p, sc ? "buySCPackWithHC" : "buyFoodPackWithHC",
                                   {{"costHC", 1}, {sc ? "amountSC" : "amountFood", 100}, {"offerId", offer}});
    // Stops at the first failed purchase, since the counts checked afterwards would then say
    // nothing about the log.
    ASSERT_EQ(reply["success"], true) << reply.dump();
  }
  EXPECT_EQ(State(p, kStateMarketProgressData)["purchaseLog"],
            json::Value::array({{{"id", "sc_pack_small"}, {"timesPurchased", 2}},
                                {{"id", "food_pack_small"}, {"timesPurchased", 1}}}));
}

// A refusal must come back in the record the client expects of that function, and the records
// differ: the reason stands in error for the currency and progress replies, but in errorCode for
// the crate reply.
TEST_F(ProfileFunctionsTest, DeveloperFunctionsAreRefusedWhileOff) {
  const Player p = NewPlayer("dev-1");
  const std::vector<json::Value> before = Snapshot(p);
  const json::Value credits = Call(p, "addPlayerCurrencies", {{"HC", 1000}, {"SC", 1000}});
  EXPECT_EQ(Decoded<burrow::VirtualCurrencyResponse>(credits).error, "DEBUG_FUNCTIONS_DISABLED");
  EXPECT_EQ(credits["success"], false);
  // This function answers with the crate record, as the test with the developer functions on shows
  // by its playerCratesData.
  const json::Value hc = Call(p, "buyHardCurrencyByPurchase", {{"hc_amount", 500}});
  EXPECT_EQ(Decoded<burrow::WatchCrateAdResponse>(hc).errorCode, "DEBUG_FUNCTIONS_DISABLED");
  for (const char* function : {"addFood", "addGunpowder"}) {
    const json::Value reply = Call(p, function, {{"amount", 50.0}});
    const auto r = Decoded<burrow::PlayerProgressDataResponse>(reply);
    EXPECT_FALSE(r.success) << function;
    EXPECT_EQ(r.error, "DEBUG_FUNCTIONS_DISABLED") << function;
  }
  EXPECT_EQ(Snapshot(p), before);
}

TEST_F(ProfileDebugFunctionsTest, DeveloperCreditsStayUnderTheCapacities) {
  const Player p = NewPlayer("dev-1");
  // SC only up to the capacity; HC without bound; negative amounts take away, down to 0.
  auto credits = Decoded<burrow::VirtualCurrencyResponse>(Call(p, "addPlayerCurrencies", {{"HC", 50}, {"SC", 5000}}));
  EXPECT_TRUE(credits.success);
  // 100 + 50 HC is credited in full, while 500 + 5000 SC stops at the capacity of 2000.
  EXPECT_EQ(credits.HC, 150);
  EXPECT_EQ(credits.SC, 2000);
  credits = Decoded<burrow::VirtualCurrencyResponse>(Call(p, "addPlayerCurrencies", {{"HC", -1000}, {"SC", -100}}));
  // 150 - 1000 stops at 0 and doesn't go negative; SC falls from 2000 to 1900.
  EXPECT_EQ(credits.HC, 0);
  EXPECT_EQ(credits.SC, 1900);
  EXPECT_EQ(State(p, kStateVirtualCurrency), json::Value({{"HC", 0}, {"SC", 1900}}));
  // A credit past what the client can read stops there.
  credits = Decoded<burrow::VirtualCurrencyResponse>(
      Call(p, "addPlayerCurrencies", {{"HC", int64_t{9'000'000'000'000'000'000}}, {"SC", 0}}));
  // The largest signed 32-bit value, which the client's int field can still hold. The sum has to
  // be limited before it is narrowed, or a huge credit would wrap.
  EXPECT_EQ(credits.HC, 2147483647);

  // A negative amount takes nothing away here, unlike in addPlayerCurrencies: the HC stays at the
  // limit reached above.
  const json::Value bought = Call(p, "buyHardCurrencyByPurchase", {{"hc_amount", -25}});
  const auto crates = Decoded<burrow::WatchCrateAdResponse>(bought);
  EXPECT_TRUE(crates.success);
  EXPECT_EQ(bought["playerCratesData"], State(p, kStatePlayerCratesData));
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 2147483647);

  // Food 200 of 1000, gunpowder 50 of 300.
  auto food = Decoded<burrow::PlayerProgressDataResponse>(Call(p, "addFood", {{"amount", 2.5}}));
  EXPECT_TRUE(food.success);
  // An amount that fits is credited with its fraction, 200 + 2.5. Only a credit that runs into the
  // capacity is cut to whole units, as the next one is: 1000 - 202.5 leaves 797.5 free, so 797 are
  // added.
  EXPECT_FLOAT_EQ(food.playerProgressData.foodAmount, 202.5f);
  EXPECT_FALSE(food.storyProgressUpdated);
  EXPECT_EQ(food.storyCheckpointUid, "");
  EXPECT_EQ(food.storyProgressData.checkpoints.size(), 7u);  // the whole story, none handed over
  food = Decoded<burrow::PlayerProgressDataResponse>(Call(p, "addFood", {{"amount", 5000.0}}));
  EXPECT_FLOAT_EQ(food.playerProgressData.foodAmount, 999.5f);  // the 797 whole units that fit
  auto powder = Decoded<burrow::PlayerProgressDataResponse>(Call(p, "addGunpowder", {{"amount", 400}}));
  // Of the 400 asked for, the 250 between 50 and the capacity of 300 are added.
  EXPECT_FLOAT_EQ(powder.playerProgressData.gunpowderAmount, 300.0f);
  EXPECT_EQ(Progress(p, "gunpowderAmount"), 300.0);
  powder = Decoded<burrow::PlayerProgressDataResponse>(Call(p, "addGunpowder", {{"amount", -40}}));
  // A negative amount is accepted as a request but removes nothing, so the stock stays full.
  EXPECT_EQ(Progress(p, "gunpowderAmount"), 300.0);
  EXPECT_EQ(Decoded<burrow::PlayerProgressDataResponse>(Call(p, "addFood", {{"amount", "5"}})).error,
            "REFUSED_BAD_REQUEST");
}

// Each currency is handled by itself: a negative amount counts as nothing to remove, and one above
// the balance takes the balance and leaves 0.
TEST_F(ProfileFunctionsTest, RemovingCurrenciesTakesWhatThereIs) {
  const Player p = NewPlayer("dev-1");
  auto left = Decoded<burrow::VirtualCurrencyResponse>(Call(p, "removePlayerCurrencies", {{"HC", 30}, {"SC", -5}}));
  EXPECT_TRUE(left.success);
  EXPECT_EQ(left.HC, 70);
  // Removing -5 mustn't turn into a credit of 5, so SC stays at 500.
  EXPECT_EQ(left.SC, 500);
  left = Decoded<burrow::VirtualCurrencyResponse>(
      Call(p, "removePlayerCurrencies", {{"HC", 1000}, {"SC", int64_t{9'000'000'000'000'000'000}}}));
  // The SC amount is close to the 64-bit limit; it must be cut to the 500 held without overflowing
  // on the way.
  EXPECT_EQ(left.HC, 0);
  EXPECT_EQ(left.SC, 0);
  EXPECT_EQ(State(p, kStateVirtualCurrency), json::Value({{"HC", 0}, {"SC", 0}}));
}

// The food charge on the way into a battle is its entry: what the player holds is paid and
// an entry opened, which a battle's end settles (naming no point, it matches any).
TEST_F(ProfileFunctionsTest, BattleFoodIsPaidFromWhatThePlayerHoldsAndOpensTheEntry) {
  const Player p = NewPlayer("dev-1");
  SetProgress(p, "foodAmount", 20.5);
  // Only whole units are charged: 12.7 becomes 12, and 20.5 - 12 leaves 8.5.
  auto paid = Decoded<burrow::PlayerProgressDataResponse>(Call(p, "removeFood", {{"amount", 12.7}}));
  EXPECT_TRUE(paid.success);
  EXPECT_FLOAT_EQ(paid.playerProgressData.foodAmount, 8.5f);
  EXPECT_FALSE(paid.storyProgressUpdated);
  // Compares the entire note, so a field added to the server's record has to be added here as
  // well. foodPaid holds the 12 really charged, not the 12.7 requested.
  EXPECT_EQ(State(p, "_battle"), json::Value({{"open", true},
                                              {"startedPoint", ""},
                                              {"foodPaid", 12.0},
                                              {"startedMs", kTestNow},
                                              {"raidSet", 0},
                                              {"raidDefeated", json::Value::array()},
                                              {"raidClaim", 0},
                                              {"raidPaid", json::Value::array()}, {"powerupsUsed", json::Value::array()}}));

  // More than there is: what the player holds, in whole units; a new entry while one is open
  // restarts its time and adds up the food.
  now_ = kTestNow + 4000;
  paid = Decoded<burrow::PlayerProgressDataResponse>(Call(p, "removeFood", {{"amount", 50}}));
  // 8.5 are held, so 8 are paid and 0.5 remains. The open entry then adds up to 12 + 8 = 20.
  EXPECT_FLOAT_EQ(paid.playerProgressData.foodAmount, 0.5f);
  EXPECT_EQ(State(p, "_battle")["foodPaid"], 20.0);
  EXPECT_EQ(State(p, "_battle")["startedMs"], kTestNow + 4000);

  // Nothing to pay, or a negative amount: no food moves, but it is an entry all the same.
  for (double amount : {10.0, -5.0}) {
    // Moving the clock before each call makes the restarted time visible. The 0.5 left holds no
    // whole unit, so a charge of 10 takes nothing, just as -5 does.
    now_ += 1000;
    const json::Value before = State(p, kStatePlayerProgressData);
    EXPECT_TRUE(Decoded<burrow::PlayerProgressDataResponse>(Call(p, "removeFood", {{"amount", amount}})).success);
    EXPECT_EQ(State(p, kStatePlayerProgressData), before);
    EXPECT_EQ(State(p, "_battle")["foodPaid"], 20.0);
    EXPECT_EQ(State(p, "_battle")["startedMs"], now_);
    EXPECT_EQ(State(p, "_battle")["open"], true);
  }
  // A broken note of the server's own is started afresh.
  SetProgress(p, "foodAmount", 5);
  // A string in place of the object. The sum must start from 0 again, so 3 is expected and not the
  // earlier 20 plus 3.
  SetState(p, "_battle", "broken");
  Call(p, "removeFood", {{"amount", 3}});
  EXPECT_EQ(State(p, "_battle")["foodPaid"], 3.0);
  EXPECT_EQ(State(p, "_battle")["open"], true);
  // A missing amount is refused, in contrast to the zero and negative charges above, which
  // succeed.
  EXPECT_EQ(Decoded<burrow::PlayerProgressDataResponse>(Call(p, "removeFood", json::Value::object())).error,
            "REFUSED_BAD_REQUEST");
}

// The client reports that a store is full. The server checks the request's form and acknowledges
// it, but doesn't take the reported amount over into the state.
TEST_F(ProfileFunctionsTest, CapacityNoticesChangeNothing) {
  const Player p = NewPlayer("dev-1");
  SetWallet(p, 100, 2600);  // above the capacity: kept
  const std::vector<json::Value> before = Snapshot(p);
  for (const char* function : {"reachMaxSC", "reachMaxFood", "reachMaxGunpowder"}) {
    SCOPED_TRACE(function);
    const auto notice = Decoded<burrow::SimpleResponse>(Call(p, function, {{"amount", 2000}}));
    EXPECT_TRUE(notice.success);
    EXPECT_EQ(notice.errorCode, "");
    // Called without parameters, so the amount is missing.
    const auto bad = Decoded<burrow::SimpleResponse>(Call(p, function));
    EXPECT_FALSE(bad.success);
    EXPECT_EQ(bad.error, "REFUSED_BAD_REQUEST");
  }
  // The 2600 SC must survive: a notice isn't an occasion to cut a balance down to the capacity.
  EXPECT_EQ(Snapshot(p), before);
}

TEST_F(ProfileFunctionsTest, TutorialStepsInRangeAreTakenAndTheFirstRealStepEndsTheFirstPlay) {
  const Player p = NewPlayer("dev-1");
  // The step is passed as raw JSON so that the same helper can send wrong types, and the name so
  // that it can be null.
  auto Step = [&](json::Value step, json::Value name = "step") {
    return Decoded<burrow::FTUEStepsDataResponse>(Call(p, "ftueStepCompleted", {{"step", step}, {"stepName", name}}));
  };
  auto r = Step(0);
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.FTUEStepsData.currentStep, 0);
  // Step 0 is recorded but leaves the first-play flag set; step 7 below is what clears it,
  // together with firstTime.
  EXPECT_EQ(State(p, kStatePlayerProgressData)["firstTimePlayingGame"], true);

  r = Step(7);
  EXPECT_EQ(r.FTUEStepsData.currentStep, 7);
  EXPECT_EQ(State(p, kStateFTUEStepsData), json::Value({{"currentStep", 7}}));
  EXPECT_EQ(State(p, kStatePlayerProgressData)["firstTimePlayingGame"], false);
  EXPECT_EQ(State(p, kStatePlayerProgressData)["firstTime"], false);

  // Back to an earlier step, with no name.
  EXPECT_EQ(Step(-1, nullptr).FTUEStepsData.currentStep, -1);
  // -1 and 1000 are the two ends of the accepted range. The values 1001 and -2 tried next lie just
  // outside it.
  EXPECT_EQ(Step(1000).FTUEStepsData.currentStep, 1000);

  const std::vector<json::Value> before = Snapshot(p);
  for (const json::Value& bad : {json::Value(1001), json::Value(-2), json::Value("3"), json::Value(nullptr)}) {
    r = Step(bad);
    EXPECT_FALSE(r.success) << bad;
    EXPECT_EQ(r.errorCode, "REFUSED_BAD_REQUEST") << bad;
    // Even a refusal tells the client where the tutorial stands, so the reply carries the stored
    // step and not the rejected one.
    EXPECT_EQ(r.FTUEStepsData.currentStep, 1000) << bad;  // the current step
  }
  EXPECT_EQ(Snapshot(p), before);
}

TEST_F(ProfileFunctionsTest, BothResetsClearThePublicAndThePrivateState) {
  for (const char* function : {"resetPlayer", "resetProfile"}) {
    SCOPED_TRACE(function);
    const Player p = NewPlayer(std::string("dev-") + function);
    Call(p, "removeFood", {{"amount", 10}});
    // The transaction id differs for each function because claims hold across players: with a
    // shared id, the second round's purchase would already count as redeemed.
    ASSERT_TRUE(Granted(p, "com.burrow.hc.pouch", std::string("t-") + function));
    // Both private slices have to exist before the reset, or finding them null afterwards would
    // prove nothing.
    ASSERT_TRUE(State(p, "_battle").is_object());
    ASSERT_TRUE(State(p, "_purchases").is_array());

    const auto reset = Decoded<burrow::ResetPlayerResponse>(Call(p, function));
    EXPECT_TRUE(reset.success);
    EXPECT_EQ(reset.error, "");
    EXPECT_EQ(reset.result, std::string(function) == "resetPlayer" ? "profile reset" : "");
    for (std::string_view key : {kStateVirtualCurrency, kStatePlayerProgressData, kStateTotalSpentUsd,
                                 std::string_view("_battle"), std::string_view("_purchases")}) {
      EXPECT_TRUE(State(p, key).is_null()) << key;
    }
    // A store that delivers the purchase again after the reset gets nothing more.
    EXPECT_FALSE(Granted(p, "com.burrow.hc.pouch", std::string("t-") + function));
    // The next read gives the player a new profile. 100 HC is the starting balance alone; the
    // pouch bought before the reset would have made it 200.
    EXPECT_EQ(Call(p, "getAllUserData")["HC"], 100);
  }
}

// The clock is moved on first, so the two stamps can't be confused with a time set when the player
// was created.
TEST_F(ProfileFunctionsTest, APausedGameStampsTheAssistantToo) {
  const Player p = NewPlayer("dev-1");
  now_ = kTestNow + 5000;
  EXPECT_TRUE(Decoded<burrow::SimpleResponse>(Call(p, "saveAppPauseTimeData")).success);
  EXPECT_EQ(State(p, kStateAssistantData)["last_pause_timestamp"], kTestNow + 5000);
  EXPECT_EQ(State(p, kStateAppPauseTimeData)["pauseTime"], kTestNow + 5000);
}

// ---- store purchases

TEST_F(ProfileFunctionsTest, AHardCurrencyPackIsCreditedOncePerTransaction) {
  const Player p = NewPlayer("dev-1");
  SetWallet(p, 3000, 500);
  EXPECT_TRUE(Granted(p, "com.burrow.hc.satchel", "tx-1"));  // 550 HC for 4.99
  EXPECT_EQ(State(p, kStateVirtualCurrency), json::Value({{"HC", 3550}, {"SC", 500}}));  // HC has no capacity
  // The price is added to the player's total spending in the same step as the credit.
  EXPECT_DOUBLE_EQ(State(p, kStateTotalSpentUsd).get<double>(), 4.99);
  EXPECT_EQ(State(p, "_purchases"), json::Value::array({{{"transactionId", "tx-1"},
                                                          {"itemId", "com.burrow.hc.satchel"},
                                                          {"kind", "hcpack"},
                                                          {"state", "credited"},
                                                          {"atMs", kTestNow}}}));

  // Delivered again, or the same transaction under another pack: nothing more.
  EXPECT_FALSE(Granted(p, "com.burrow.hc.satchel", "tx-1"));
  // The transaction id alone decides, so naming another pack with it doesn't make it a new
  // purchase.
  EXPECT_FALSE(Granted(p, "com.burrow.hc.vault", "tx-1"));
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 3550);
  EXPECT_EQ(State(p, "_purchases").size(), 1u);

  EXPECT_TRUE(Granted(p, "com.burrow.hc.pouch", "tx-2"));
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 3650);
  EXPECT_DOUBLE_EQ(State(p, kStateTotalSpentUsd).get<double>(), 4.99 + 0.99);

  // A transaction is the store's: another account can't redeem it again.
  const Player other = NewPlayer("dev-2");
  // This player's ledger is empty, so it can't know tx-2. The refusal comes from the durable
  // claim, which is shared by all accounts.
  EXPECT_FALSE(Granted(other, "com.burrow.hc.pouch", "tx-2"));
  EXPECT_EQ(State(other, kStateVirtualCurrency)["HC"], 100);
}

TEST_F(ProfileFunctionsTest, AnOfferWaitsToBeConsumed) {
  const Player p = NewPlayer("dev-1");
  EXPECT_TRUE(Granted(p, "com.burrow.pack.starter", "tx-7"));
  // An offer is recorded without being credited, so the wallet stays at its starting 100 HC.
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 100);
  const json::Value ledger = State(p, "_purchases");
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0]["kind"], "smartpack");
  // Pending marks a purchase the game has still to consume, where a hard-currency pack is recorded
  // as credited at once.
  EXPECT_EQ(ledger[0]["state"], "pending");
  EXPECT_FALSE(Granted(p, "com.burrow.pack.starter", "tx-7"));
}

// The ledger keeps 20 records and drops the oldest credited ones first. Of 1 pending offer and 25
// credited packs, the offer and the last 19 packs remain, so the first pack left is 25 - 19 =
// tx-6.
TEST_F(ProfileFunctionsTest, AnOldTransactionPastTheLedgerIsNotCreditedAgainAndPendingOffersStay) {
  const Player p = NewPlayer("dev-1");
  ASSERT_TRUE(Granted(p, "com.burrow.pack.builder", "offer-0"));
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(Granted(p, "com.burrow.hc.pouch", "tx-" + std::to_string(i)));
  const json::Value ledger = State(p, "_purchases");
  ASSERT_EQ(ledger.size(), 20u);
  EXPECT_EQ(ledger[0]["transactionId"], "offer-0");  // still to be consumed: kept
  EXPECT_EQ(ledger[1]["transactionId"], "tx-6");
  EXPECT_EQ(ledger[19]["transactionId"], "tx-24");
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 100 + 25 * 100);

  // tx-0 has left the ledger, so only the durable claim can still recognise it.
  EXPECT_FALSE(Granted(p, "com.burrow.hc.pouch", "tx-0"));
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 100 + 25 * 100);
}

// A request that can't be redeemed is answered with an error, not with Granted false, which is
// kept for repeats. The checks must come before the claim, or a refused request would use up a
// genuine transaction id.
TEST_F(ProfileFunctionsTest, OnlyStoreProductsAreRedeemed) {
  const Player p = NewPlayer("dev-1");
  const json::Value wallet = State(p, kStateVirtualCurrency);
  struct Case {
    const char* what;
    json::Value request;
    std::string ticket;
    BackendErrorCode code;
  };
  // Several cases use tx-1 on purpose, as the last line of the test redeems it. The literal with
  // \xff is split in two because a hex escape takes in every hex digit that follows, so the 1
  // would otherwise become part of it.
  const Case cases[] = {
      {"unknown item", {{"ItemId", "com.burrow.hc.free"}, {"TransactionId", "tx-1"}}, p.ticket,
       BackendErrorCode::InvalidParams},
      {"a lootbox reward", {{"ItemId", "box_crate_daily"}, {"TransactionId", "tx-1"}}, p.ticket,
       BackendErrorCode::InvalidParams},
      {"no transaction", {{"ItemId", "com.burrow.hc.pouch"}, {"TransactionId", ""}}, p.ticket,
       BackendErrorCode::InvalidParams},
      {"a transaction of the wrong type", {{"ItemId", "com.burrow.hc.pouch"}, {"TransactionId", 12}}, p.ticket,
       BackendErrorCode::InvalidParams},
      {"control characters", {{"ItemId", "com.burrow.hc.pouch"}, {"TransactionId", "tx\n1"}}, p.ticket,
       BackendErrorCode::InvalidParams},
      {"not UTF-8", {{"ItemId", "com.burrow.hc.pouch"}, {"TransactionId", "tx\xff" "1"}}, p.ticket,
       BackendErrorCode::InvalidParams},
      {"no ticket", {{"ItemId", "com.burrow.hc.pouch"}, {"TransactionId", "tx-1"}}, "",
       BackendErrorCode::NotAuthenticated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply reply = backend_.Handle("RedeemLocalPurchase", c.request, c.ticket);
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->code, static_cast<int>(c.code)) << reply.error->errorMessage;
  }
  EXPECT_EQ(State(p, kStateVirtualCurrency), wallet);
  // Null and not an empty array: a refused request doesn't even create the ledger.
  EXPECT_TRUE(State(p, "_purchases").is_null());
  // None of them used up the transaction id.
  EXPECT_TRUE(Granted(p, "com.burrow.hc.pouch", "tx-1"));
}

// The client's own transports speak the operation: the backend in process and over HTTP.
TEST_F(ProfileFunctionsTest, TheClientRedeemsThroughEitherTransport) {
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine(clock);
  // The fixture owns backend_, so the deleter does nothing; the default one would delete an object
  // that wasn't allocated for this pointer.
  std::shared_ptr<LocalBackend> shared(&backend_, [](LocalBackend*) {});
  HttpServer server(backend_);
  const int port = server.Start();
  LocalBackendClient local(shared, engine.sharedQueue());
  HttpBackendClient remote({.baseUrl = "http://127.0.0.1:" + std::to_string(port), .timeoutSeconds = 5},
                           engine.sharedQueue());

  int n = 0;
  for (JsonBackendClient* client : std::vector<JsonBackendClient*>{&local, &remote}) {
    SCOPED_TRACE(client == &local ? "in process" : "over HTTP");
    // The transaction id is built from the device name. Each transport thus redeems an id of its
    // own, and the second isn't turned away as a repeat of the first.
    const std::string device = "client-" + std::to_string(n++);
    std::optional<LoginResult> login;
    client->LoginWithAndroidDeviceID({device, "Linux", "desktop", true, {}}, [&](const LoginResult& r) { login = r; },
                                     [](const BackendError& e) { ADD_FAILURE() << e.errorMessage; });
    // The reply is delivered through the engine's queue, so the engine has to be pumped until the
    // callback has run. The login must be complete before the purchases, which need a ticket.
    ASSERT_TRUE(PumpUntil(engine, [&] { return login.has_value(); }));

    std::vector<bool> granted;
    std::optional<BackendError> refused;
    // The same pack is sent twice under one transaction id, followed by an item that isn't sold:
    // one grant, one repeat and one error are expected.
    for (const char* item : {"com.burrow.hc.crate", "com.burrow.hc.crate", "nothing.sold"}) {
      client->RedeemLocalPurchase(
          {item, "store-" + device}, [&](const RedeemLocalPurchaseResult& r) { granted.push_back(r.Granted); },
          [&](const BackendError& e) { refused = e; });
    }
    // Checked before any pumping. A callback that ran inside the call would already have added its
    // result.
    EXPECT_TRUE(granted.empty());  // never inside the call
    ASSERT_TRUE(PumpUntil(engine, [&] { return granted.size() == 2 && refused.has_value(); }));
    // Over HTTP the two may run in either order: one of them is granted.
    EXPECT_EQ(std::count(granted.begin(), granted.end(), true), 1);
    EXPECT_EQ(refused->code, static_cast<int>(BackendErrorCode::InvalidParams));
    // The crate's 1200 HC come on top of the starting 100 once, although the pack was requested
    // twice.
    EXPECT_EQ(backend_.GetPlayerState(login->playFabId, kStateVirtualCurrency).value_or(json::Value())["HC"], 100 + 1200);
  }
  server.Stop();
}

}  // namespace
}  // namespace platform
