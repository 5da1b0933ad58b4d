// The player data's requests against the backend service on a fake cloud: canned replies,
// recorded calls, the events and reports they bring.

#include "player/PlayerData.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/SfxRequests.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/InventoryEvents.h"
#include "player/PlayerPrefsManager.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

using Type = ErrorManager::GameExceptionType;
using Origin = ErrorManager::GameExceptionOrigin;
using testing::FakeCloud;
// The length of one engine step in seconds. The tests state their waits in seconds and Run turns
// them into steps of this size.
constexpr double kFrame = 1.0 / 60;

// The cloud with the one other request the player data makes: the balance re-read.
class Cloud final : public FakeCloud {
 public:
  std::optional<std::map<std::string, int>> balances;  // none: the read fails
  // Counts requests as they are made, before their answer is delivered, so a read that fails is
  // counted too.
  int balanceReads = 0;
  void GetPlayerCombinedInfo(const platform::GetPlayerCombinedInfoRequest&,
                             platform::ResultCallback<platform::GetPlayerCombinedInfoResult> onResult,
                             platform::ErrorCallback onError) override {
    ++balanceReads;
    auto queue = engine::Engine::Current().sharedQueue();
    // The answer is posted to the engine's queue, so it arrives after this call has returned, as a
    // real reply would. The callbacks are copied because the references end with the call. The
    // balances are looked at when the post runs, so a test may still change them until the next
    // step.
    queue->Post([this, onResult, onError] {
      if (!balances) {
        onError(platform::BackendError{2, "ServiceUnavailable", "down", 503});
        return;
      }
      platform::GetPlayerCombinedInfoResult result;
      result.infoResultPayload.userVirtualCurrency = *balances;
      onResult(result);
    });
  }
};

// The scene's managers as far as the requests reach them: an item list, a roster, rooms.
class SceneManagers final : public testing::SceneManagersStub {
 public:
  // The items the requests look up and change. Find and Item hand out pointers and references into
  // this vector, so a later addition may invalidate them.
  std::vector<profile::PlayerItem> items;
  std::map<std::string, ZizerizModuleData> rooms;
  std::vector<DwellerData> carousel;
  // One list for several kinds of call, written in the order they come, so a test can compare the
  // sequence across kinds, such as a completed training before the shelter's load.
  std::vector<std::string> calls;
  // Seconds left by dweller UID. A map keeps one entry per dweller, so a second resume of the same
  // dweller would overwrite the first.
  std::map<std::string, float> resumed;
  std::map<std::string, int> healed;

  // An unknown UID gives null, which the training code takes as a dweller without a room. The
  // pointer leads into the map, so changes made through it are kept.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) override {
    const auto it = rooms.find(uid);
    return it == rooms.end() ? nullptr : &it->second;
  }

  void MarkTrainingAsCompleted(UnitInfoData& dweller) override { calls.push_back("completed " + dweller.UID); }
  void ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft) override { resumed[dweller.UID] = secondsLeft; }
  void LoadZizerizModulesFromBackground(int64_t) override { calls.push_back("shelter"); }
  void ResetCharacterHealth(const UnitInfoData& dweller, int health) override { healed[dweller.UID] = health; }
  void UpdatePlayerMissions(const PlayerMissionsData&) override { calls.push_back("missions"); }
  // Returns a copy, and for an unknown id an item with an empty instanceId. The inventory test
  // uses this with the id "gone", which must not reach the server.
  profile::PlayerItem GetPlayerItemByInstanceId(const std::string& id) override {
    const profile::PlayerItem* item = Find(id);
    return item ? *item : profile::PlayerItem{};
  }
  // Replaces the stored item when there is one and writes down the call in both cases, so an
  // update that comes before the item was added shows in the calls but not in the items.
  void UpdatePlayerItemData(const profile::PlayerItem& item, bool notify) override {
    if (profile::PlayerItem* stored = Find(item.instanceId)) *stored = item;
    calls.push_back(std::string("update ") + item.instanceId + (notify ? " notify" : ""));
  }
  // An instanceId that is already listed is not added again, so the item counts in the repair
  // table stay exact.
  void AddToPlayerItemsList(const profile::PlayerItem& item) override {
    if (!Find(item.instanceId)) items.push_back(item);
  }
  void MarkAsStorage(const std::string& id) override { calls.push_back("storage " + id); }
  std::vector<DwellerData> GetDwellersDataFromCarousel() override { return carousel; }
  std::vector<std::string> backpack;
  bool ItemIsAtBackpack(const std::string& id) override {
    return std::find(backpack.begin(), backpack.end(), id) != backpack.end();
  }

  // A linear search by instanceId, null when nothing matches. Tests use the result to read an item
  // after a request or to change its flags beforehand.
  profile::PlayerItem* Find(const std::string& id) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.instanceId == id; });
    return it == items.end() ? nullptr : &*it;
  }
  // Adds a worn item. The durability of 2 is the value the repair table expects for an item that
  // was not repaired, so a change here has to be made there as well.
  profile::PlayerItem& Item(const std::string& id, bool isNew = false) {
    profile::PlayerItem item;
    item.instanceId = id;
    item.id = "weapon_" + id;
    item.durability = 2;
    item.isNew = isNew;
    items.push_back(item);
    return items.back();
  }
};

// Builds a PlayerData in an engine of its own, with a fake cloud as the backend and event names
// and reports gathered into two lists. A test sets a canned answer, makes a request, calls Run to
// let the reply arrive and then compares totals, events, reports and recorded calls.
class RequestsTest : public ::testing::Test {
 protected:
  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }
  RequestsTest() : host_(Host()) {
    // Set hands back the client that was in place, which the destructor puts back so that the fake
    // does not remain installed after the test.
    previous_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    // The engine's object owns the component; this pointer is a plain view and is valid as long as
    // the engine keeps the object.
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Handed over after the first frame: the requests use the managers, the start-up stays out.
    engine.Step(kFrame);
    player->SetSceneManagers(managers);
    player->SetCapacities(1000, 1000, 1000);
    // The starting totals that the expectations count from: 100 soft currency, 50 hard currency,
    // 10 food and 5 gunpowder. The capacities of 1000 leave room for the replies' totals.
    player->Money = 100;
    player->HardCurrency = 50;
    player->Food = 10;
    player->Gunpowder = 5;
    // Registers a handler that writes a short name into events, with the fixture as the owner so
    // that RemoveAll(this) finds it again. The names are string literals, so holding the bare
    // pointer in the handler is enough.
    const auto on = [this](engine::Event<>& event, const char* name) {
      event.Add(this, [this, name] { events.push_back(name); });
    };
    on(GameEvents::OnStartWaiting, "start");
    on(GameEvents::OnEndWaiting, "end");
    on(GameEvents::OnSoftCurrencyHasChanged, "SC");
    on(GameEvents::OnHardCurrencyHasChanged, "HC");
    on(GameEvents::OnFoodHasChanged, "FOOD");
    on(GameEvents::OnGunpowderHasChanged, "GP");
    on(GameEvents::OnErrorHardCurrencyNotEnough, "HC not enough");
    on(GameEvents::OnCloseMarketFromOutside, "market closed");
    on(GameEvents::OnEnergyForTravellingHasChanged, "ENERGY");
    on(GameEvents::OnFinishSpeedUpRepairSlotWatchAd, "ad speed-up");
    // Reports go into a list of their own and do not appear among the event names, so the two can
    // be checked separately.
    GameEvents::OnThrowException.Add(this, [this](Report r) { reports.push_back(std::move(r)); });
  }
  // The events are shared by the whole process and outlive the fixture, while the handlers hold
  // its address. Without the removal a later test would call into a destroyed object. An event
  // registered in the constructor therefore needs its entry in this list too.
  ~RequestsTest() override {
    for (auto* event : {&GameEvents::OnStartWaiting, &GameEvents::OnEndWaiting, &GameEvents::OnSoftCurrencyHasChanged,
                        &GameEvents::OnHardCurrencyHasChanged, &GameEvents::OnFoodHasChanged,
                        &GameEvents::OnGunpowderHasChanged, &GameEvents::OnErrorHardCurrencyNotEnough,
                        &GameEvents::OnCloseMarketFromOutside, &GameEvents::OnEnergyForTravellingHasChanged,
                        &GameEvents::OnFinishSpeedUpRepairSlotWatchAd}) {
      event->RemoveAll(this);
    }
    GameEvents::OnThrowException.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    // Static state of the sign-in classes, put back by hand because destroying the engine's
    // objects does not reset a static member.
    MyProfile::sessionTicket.clear();
    PlayerProfile::repairWorkshopData = {};
  }
  using Report = ErrorManager::GameException;

  // Turns seconds into whole steps, and the added 0.5 rounds to the nearest, so that a quotient
  // just below 12 still gives 12 steps for 0.2 s. Replies are delivered while stepping, so nothing
  // asked of the cloud is answered before a Run.
  void Run(double seconds = 0.2) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  // Keeps the order and the repetitions of the four currency events and leaves out the rest,
  // including "HC not enough", since the names are compared whole.
  std::vector<std::string> Currencies() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e == "SC" || e == "HC" || e == "FOOD" || e == "GP") out.push_back(e);
    }
    return out;
  }
  // Searches from the newest report backwards and skips those of other origins, because a failed
  // call brings more than one report. The pointer leads into reports, so it is to be used before
  // further reports arrive. Null means that no handler reported.
  const Report* LastClientReport() const {
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
      if (it->origin == Origin::CLIENT_LOGIC) return &*it;
    }
    return nullptr;
  }
  // The text "down" comes back inside the handlers' reports, so the expected messages of the
  // failure table depend on it.
  void Fail(const std::string& function) { cloud->Fail(function, 2, "down"); }

  // The order of these members matters. The host and the preference store are built before the
  // engine and destroyed after it, so the components can still use both while the engine goes
  // away.
  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  // The clock is a manual one, so waits pass by stepping the engine and a test of a two-second
  // delay need not take two seconds.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<Cloud> cloud = std::make_shared<Cloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  std::shared_ptr<SceneManagers> managers = std::make_shared<SceneManagers>();
  PlayerData* player = nullptr;
  std::vector<std::string> events;
  std::vector<Report> reports;
  engine::LogCapture log;
};

// ---- the handler pattern's failure path, once per kind of handler

struct FailureCase {
  const char* kind;
  const char* function;  // the cloud function that fails
  // Makes the request and sets the flag from its callback where the request takes one. Rows whose
  // request has no callback leave the flag alone, so for them the check of it holds trivially.
  std::function<void(PlayerData&, bool& called)> request;
  Type type;
  std::string text;  // the handler's report, for the failure "down"
  bool waits = true;
};

// One row for each kind of handler. A row makes its cloud function fail and expects the same
// outcome: a client report with the handler's own type and text, no callback, an unchanged
// balance, and one wait that is closed last.
TEST_F(RequestsTest, AFailedRequestIsReportedOnceMoreTellsNoCallerAndEndsTheWaiting) {
  const std::vector<FailureCase> cases = {
      {"hard-currency buy", "buyFoodwithHC",
       [](PlayerData& p, bool& c) { p.BuyFoodWithHC(10, 2, [&c] { c = true; }); }, Type::BUY_FOOD_WITH_HC, "down"},
      {"crate", "openCrate_loot", [](PlayerData& p, bool&) { p.OpenCrate("regular"); }, Type::OPEN_CRATE,
       "Error trying to open crate. Error: down"},
      {"lootbox", "BuyLootbox", [](PlayerData& p, bool&) { p.BuyLootbox("box", "HC", 10, "r1"); }, Type::BUY_LOOTBOX,
       "BuyLootbox Error: down"},
      {"builder", "BuyConstructor",
       [](PlayerData& p, bool& c) { p.BuyConstructor(5, [&c] { c = true; }, [&c] { c = true; }).Forget(); },
       Type::BUY_CONSTRUCTOR, "Buy constructor. Error: down"},
      {"travel", "speedUpTravel", [](PlayerData& p, bool&) { p.SpeedUpTravel("loc", 60, 3); }, Type::SPEED_UP_TRAVEL,
       "Error when trying to Speed Up travel. Error: down"},
      {"energy", "buyEnergyForTravelling",
       [](PlayerData& p, bool& c) { p.BuyEnergyWithHardCurrency(5, 2, [&c] { c = true; }); },
       Type::BUY_ENERGY_FOR_TRAVELLING, "Error buying energy for travelling. Error: down"},
      {"repair", "claimRepairItem",
       [](PlayerData& p, bool& c) { p.ClaimItemRepairs("i1", "slot_0", [&c] { c = true; }); },
       Type::CLAIM_ITEM_REPAIR, "ClaimItemsRepairss Error: down"},
      {"developer credit", "addPlayerCurrencies", [](PlayerData& p, bool&) { p.GetHardCurrencyFromCheat(7); },
       Type::GET_HC, "Error trying to get HC from cheat. Error: down"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // Without clearing, the failure set up for the previous row would stay in place, and its
    // events and reports would be counted again here.
    cloud->replies.clear();
    events.clear();
    reports.clear();
    Fail(c.function);
    // The callbacks hold a reference to this flag, so it has to live until Run has delivered the
    // failure, which it does within the loop's body.
    bool called = false;
    c.request(*player, called);
    Run();
    ASSERT_FALSE(cloud->calls.empty());
    // Makes sure the row exercised the function it names. If the request called another one, the
    // checks below would say nothing about this failure.
    EXPECT_EQ(cloud->calls.back().function, c.function);
    const Report* report = LastClientReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->type, c.type);
    EXPECT_EQ(report->extraMessage, c.text);
    EXPECT_GE(reports.size(), 2u);  // the operation's own report came first
    EXPECT_FALSE(called);
    EXPECT_EQ(player->HardCurrency, 50);
    EXPECT_EQ(Count("start"), 1);
    EXPECT_EQ(Count("end"), 1);  // the indicator counts: one end for its one start
    ASSERT_FALSE(events.empty());
    // The end of the wait comes after the other events, so the player gets the controls back once
    // the handler is done.
    EXPECT_EQ(events.back(), "end");
  }
}

// ---- hard-currency buys

TEST_F(RequestsTest, EachBuyCopiesTheHardCurrencyThenTheBoughtTotalThenCallsBack) {
  // A row pairs a request with the reply it gets and the event of the bought currency. The amount
  // of 100 and the price of 5 are the same throughout, so the rows differ by function and
  // currency.
  struct Case {
    const char* function;
    std::function<void(PlayerData&, PlayerData::Callback)> buy;
    const char* reply;
    const char* event;
  };
  // The food and gunpowder rows tell a copied total from a sum made on the device: they start at
  // 10 and buy 100, which would give 110, while the reply says 200.
  const std::vector<Case> cases = {
      {"buySCwithHC", [](PlayerData& p, auto cb) { p.BuySCwithHC(100, 5, cb); }, R"({"success":true,"hc":45,"sc":200})",
       "SC"},
      {"buySCPackWithHC", [](PlayerData& p, auto cb) { p.BuySCPackWithHC(100, 5, "o", cb); },
       R"({"success":true,"hc":45,"sc":200})", "SC"},
      {"buyFoodwithHC", [](PlayerData& p, auto cb) { p.BuyFoodWithHC(100, 5, cb); },
       R"({"success":true,"hc":45,"food":200})", "FOOD"},
      {"buyFoodPackWithHC", [](PlayerData& p, auto cb) { p.BuyFoodPackWithHC(100, 5, "o", cb); },
       R"({"success":true,"hc":45,"food":200})", "FOOD"},
      {"buyGunpowderwithHC", [](PlayerData& p, auto cb) { p.BuyGunpowderWithHC(100, 5, cb); },
       R"({"success":true,"hc":45,"gunpowder":200})", "GP"},
      {"buyGunpowderPackWithHC", [](PlayerData& p, auto cb) { p.BuyGunpowderPackWithHC(100, 5, "o", cb); },
       R"({"success":true,"hc":45,"gunpowder":200})", "GP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    events.clear();
    // The bought currencies are set back because the rows before have raised them. The hard
    // currency is not: from the second row on it is already 45, and "HC" is expected all the same,
    // so that event is raised even when the total does not change.
    player->Money = 100;
    player->Food = player->Gunpowder = 10;
    cloud->Answer(c.function, c.reply);
    // The callback writes into the same list as the events, which lets one comparison prove that
    // it runs after both totals were announced and before the wait ends.
    c.buy(*player, [this] { events.push_back("callback"); });
    Run();
    EXPECT_EQ(cloud->calls.back().function, c.function);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "HC", c.event, "callback", "end"}));
    EXPECT_EQ(player->HardCurrency, 45);
    // Picks the total that belongs to the row's event. The cast is there for the soft currency, so
    // that the branches agree on a floating-point value.
    const float bought = std::string(c.event) == "SC"     ? static_cast<float>(player->Money)
                         : std::string(c.event) == "FOOD" ? player->Food
                                                          : player->Gunpowder;
    EXPECT_EQ(bought, 200);
    EXPECT_TRUE(reports.empty());
  }
}

// This refusal is an ordinary outcome and not an error: the handler raises the event for too
// little hard currency and makes no report. It is told by the text of the errorCode, so the reply
// has to carry this wording.
TEST_F(RequestsTest, ABuyRefusedForLackOfHardCurrencyOnlyTellsThePlayer) {
  cloud->Answer("buySCwithHC", R"({"success":false,"errorCode":"Couldn't buy SC because HC is not enough"})");
  bool called = false;
  player->BuySCwithHC(100, 500, [&] { called = true; });
  Run();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "HC not enough", "end"}));
  EXPECT_FALSE(called);
  EXPECT_EQ(player->Money, 100);
  EXPECT_EQ(player->HardCurrency, 50);
  EXPECT_TRUE(reports.empty());
}

// ---- crates

TEST_F(RequestsTest, AnOpenedCrateLeavesTheGivenKindsToThePopUpAndRaisesTheOtherTotalsThatMoved) {
  // These lists are captured by reference in handlers on shared events, which is why the handlers
  // are removed at the end of the test, before the locals go away.
  std::vector<PlayerCrateRewardData> opened;
  std::vector<std::string> newCrates;
  int itemEvents = 0;
  GameEvents::OnCrateWasOpenedByPlayer.Add(this,
                                           [&](PlayerCrateRewardData r, std::vector<PlayerItem>&) { opened.push_back(r); });
  GameEvents::OnNewPlayerItemsFromCrate.Add(this, [&](std::vector<PlayerItem>&) { ++itemEvents; });
  GameEvents::OnGenerateNewCrateAtMarket.Add(this, [&](std::string type) { newCrates.push_back(type); });

  // Soft currency and food were given: their counters wait for the reward pop-up's close.
  // Gunpowder moved without being given (the server's total differs): its counter moves now.
  cloud->Answer("openCrate_loot", R"({"success":true,"hc":50,"sc":180,"food":30,"gunpowder":7,
      "hc_earn":0,"sc_earn":80,"food_earn":20,"gunpowder_earn":0,"updatePlayerMissions":true})");
  player->OpenCrate("ftue");
  Run();
  // Traced from the starting totals: soft currency goes from 100 to 180 with 80 earned, food from
  // 10 to 30 with 20 earned, so both stay silent. Gunpowder goes from 5 to 7 with 0 earned and
  // raises its event. Hard currency stays at 50 and has nothing to announce.
  EXPECT_EQ(Currencies(), (std::vector<std::string>{"GP"}));
  EXPECT_EQ(player->Money, 180);
  EXPECT_EQ(player->Food, 30);
  EXPECT_EQ(player->Gunpowder, 7);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].type, "ftue");
  EXPECT_EQ(opened[0].sc, 80);
  EXPECT_EQ(opened[0].food, 20);
  EXPECT_EQ(itemEvents, 0);  // no items in the reply
  // After a crate of type "ftue" the market is given a "regular" one. A "special" crate is
  // followed by its own type, as the second half shows.
  EXPECT_EQ(newCrates, std::vector<std::string>{"regular"});
  EXPECT_EQ(managers->calls, std::vector<std::string>{"missions"});
  EXPECT_NE(cloud->calls.back().parameters.find(R"("checkTimeToOpenCrate":true)"), std::string::npos);

  // The same totals again: nothing moves, no currency event; a crate of items announces them.
  events.clear();
  cloud->replies.clear();
  cloud->Answer("openCrate_loot", R"({"success":true,"hc":50,"sc":180,"food":30,"gunpowder":7,
      "playerItems":[{"id":"w","type":"weapon","instanceId":"i9"}]})");
  // Turns off the time check for the next opening: the request carried checkTimeToOpenCrate as
  // true before and carries false after this call.
  player->AccelerateCrates();
  player->OpenCrate("special");
  Run();
  EXPECT_TRUE(Currencies().empty());
  EXPECT_EQ(itemEvents, 1);
  EXPECT_EQ(newCrates.back(), "special");
  EXPECT_NE(cloud->calls.back().parameters.find(R"("checkTimeToOpenCrate":false)"), std::string::npos);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
  GameEvents::OnNewPlayerItemsFromCrate.RemoveAll(this);
  GameEvents::OnGenerateNewCrateAtMarket.RemoveAll(this);
}

// ---- lootboxes

TEST_F(RequestsTest, ABoughtLootboxIsOpenedUnderOneWaitingAndOnlyTotalsItDidNotGiveRaiseTheirEventsAtOnce) {
  std::vector<PlayerCrateRewardData> opened;
  GameEvents::OnCrateWasOpenedByPlayer.Add(this,
                                           [&](PlayerCrateRewardData r, std::vector<PlayerItem>&) { opened.push_back(r); });
  // Buying and opening are two cloud calls. The container id "C1" from this reply must appear in
  // the parameters of the second call, together with the reward id that was given to BuyLootbox.
  cloud->Answer("BuyLootbox", R"({"success":true,"hc":40,"sc":100,"grantedContainerIID":"C1"})");
  // The opening's totals against those held after the purchase: hard currency 40 is unchanged,
  // soft currency rises from 100 to 150 with 50 earned, food from 10 to 12 with 0 earned and
  // gunpowder from 5 to 9 with 4 earned. Food is thus the one total that changed without a
  // matching gift.
  cloud->Answer("OpenLootbox", R"({"success":true,"hc":40,"hc_earn":0,"sc":150,"sc_earn":50,"food":12,"food_earn":0,
      "gunpowder":9,"gunpowder_earn":4})");
  player->BuyLootbox("box_1", "HC", 10, "reward_3");
  Run();
  EXPECT_EQ(cloud->functions(), (std::vector<std::string>{"BuyLootbox", "OpenLootbox"}));
  EXPECT_NE(cloud->calls[1].parameters.find(R"("containerIID":"C1","rewardId":"reward_3")"), std::string::npos);
  // The price at the purchase; food moved without being given; soft currency and gunpowder
  // were given and wait for the reward pop-up.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "HC", "FOOD", "end"}));
  EXPECT_EQ(player->Money, 150);
  EXPECT_EQ(player->Food, 12);
  EXPECT_EQ(player->Gunpowder, 9);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].type, "box_1");
  EXPECT_EQ(opened[0].gunpowder, 4);
  // The purchase is kept in the preferences until its opening succeeds, so the key must be gone by
  // now or the next start would try to open the container again.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey));
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
}

// The reply to the purchase carries totals of 1 that differ plainly from the 50 and 100 held here,
// so a handler that copied them would be seen. The opening is made to fail because its reply would
// bring totals of its own and hide the difference.
TEST_F(RequestsTest, ALootboxBoughtWithAnotherCurrencyChangesNeitherCurrencyBeforeTheOpening) {
  cloud->Answer("BuyLootbox", R"({"success":true,"hc":1,"sc":1,"grantedContainerIID":"C1"})");
  Fail("OpenLootbox");
  player->BuyLootbox("box_1", "AD", 0, "reward_3");
  Run();
  EXPECT_EQ(player->HardCurrency, 50);
  EXPECT_EQ(player->Money, 100);
  EXPECT_TRUE(Currencies().empty());
}

// Follows one container through three attempts: an error right after the purchase, an unreachable
// server at the next attempt, and a success. The stored key has to survive the first two and go
// with the third.
TEST_F(RequestsTest, AFailedOpeningKeepsTheBoughtContainerAndTheNextStartOpensIt) {
  cloud->Answer("BuyLootbox", R"({"success":true,"hc":40,"sc":100,"grantedContainerIID":"C1"})");
  // This answer carries an error name in its last part in place of a result, which is another way
  // to fail than the unreachable service set up by Fail further down.
  cloud->replies["OpenLootbox"].push_back({std::nullopt, std::nullopt, std::string("CloudScriptAPIRequestError")});
  player->BuyLootbox("box_1", "HC", 10, "reward_3");
  Run();
  EXPECT_EQ(player->HardCurrency, 40);  // the price is paid and shown
  ASSERT_NE(LastClientReport(), nullptr);
  EXPECT_EQ(LastClientReport()->type, Type::BUY_LOOTBOX);
  ASSERT_TRUE(engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey));
  EXPECT_EQ(Count("end"), 1);

  // Out of reach at the next start: still kept.
  cloud->replies.clear();
  Fail("OpenLootbox");
  player->OpenPendingLootbox();
  Run();
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey));

  // Then it opens, and the container is gone from the stored keys.
  cloud->replies.clear();
  // The calls of the first two attempts are dropped, so that a size of 1 below stands for the
  // successful opening by itself.
  cloud->calls.clear();
  cloud->Answer("OpenLootbox", R"({"success":true,"hc":40,"sc":130,"sc_earn":30,"food":10,"gunpowder":5})");
  player->OpenPendingLootbox();
  Run();
  ASSERT_EQ(cloud->calls.size(), 1u);
  // Both ids come from the preferences this time, since OpenPendingLootbox takes no arguments.
  // They must equal those of the original purchase.
  EXPECT_NE(cloud->calls[0].parameters.find(R"("containerIID":"C1","rewardId":"reward_3")"), std::string::npos);
  EXPECT_EQ(player->Money, 130);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey));

  // Nothing stored: no call.
  player->OpenPendingLootbox();
  Run();
  // Still the one call from before: with the key gone, OpenPendingLootbox returns without asking
  // the cloud.
  EXPECT_EQ(cloud->calls.size(), 1u);
}

// Covers the start-up, which the fixture keeps out of the way. The key is written before a second
// PlayerData exists, in the format that a purchase leaves behind.
TEST_F(RequestsTest, TheStartUpOpensTheContainerBoughtBefore) {
  engine::PlayerPrefs::SetString(PlayerData::PendingLootboxKey,
                                 R"({"containerIID":"C7","rewardId":"r","lootboxId":"box_1"})");
  cloud->Answer("OpenLootbox", R"({"success":true,"hc":60,"sc":100,"food":10,"gunpowder":5})");
  PlayerProfile::id = "PLAYER1";
  PlayerData& started = engine.CreateObject("StartedPlayerData").AddComponent<PlayerData>();
  // The managers are handed over before this component has seen a step, in contrast to the
  // fixture's own player, which gets them after its first frame. That order is what lets the
  // start-up run here.
  started.SetSceneManagers(managers);
  Run(3);
  // The start-up may call other cloud functions as well, so the test counts this one by name and
  // does not compare the whole list.
  const auto functions = cloud->functions();
  EXPECT_EQ(std::count(functions.begin(), functions.end(), "OpenLootbox"), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey));
  EXPECT_EQ(started.HardCurrency, 60);
  // A static member, emptied by hand so that the next test does not find a signed-in player.
  PlayerProfile::id.clear();
}

// Two ways in which a stored container can be of no use: the server answers with a refusal, or the
// stored text cannot be parsed. In both the key is deleted, unlike after a failed call, where
// another attempt may still succeed.
TEST_F(RequestsTest, ARefusedOrUnreadablePendingContainerIsDroppedSoNoStartLoopsOnIt) {
  for (const char* stored : {R"({"containerIID":"C1","rewardId":"r","lootboxId":"b"})", "not json"}) {
    SCOPED_TRACE(stored);
    engine::PlayerPrefs::SetString(PlayerData::PendingLootboxKey, stored);
    cloud->replies.clear();
    cloud->Answer("OpenLootbox", R"({"success":false,"errorCode":"NoContainer"})");
    player->OpenPendingLootbox();
    Run();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey));
  }
}

// ---- the store's hard currency

TEST_F(RequestsTest, AStorePurchaseShowsTheServersBalanceNeverTheCatalogAmountAddedLocally) {
  Catalog& catalog = engine.CreateObject("Catalog").AddComponent<Catalog>();
  // The pack's amount of 500 is found by its id and appears in the log line below. The 9999 passed
  // to UpdateHCAfterPurchase is deliberately different from it and from the server's 550.
  catalog.hcPacks = {{"hc_pack_1", 500, 499}};
  cloud->balances = std::map<std::string, int>{{"HC", 550}, {"SC", 100}};
  // Sounds go into the same list as the events, so their order relative to the currency event can
  // be compared.
  SfxRequests::play = [this](std::string_view name) { events.push_back("sfx " + std::string(name)); };
  player->UpdateHCAfterPurchase(9999, "hc_pack_1");
  // Checked before any step was made, so the market is closed within the call itself and does not
  // wait for the balance.
  EXPECT_EQ(events, std::vector<std::string>{"market closed"});
  EXPECT_EQ(player->HardCurrency, 50);  // nothing credited on the device
  EXPECT_TRUE(log.Contains("purchase item id: hc_pack_1, hcAmount: 500, old HC: 50, new HC: 550"));
  // 12 steps make 0.2 s, just short of the 0.25 s delay. The second Run brings the total to 0.4 s
  // and so past it.
  Run(0.2);
  EXPECT_EQ(Count("HC"), 0);  // the flight waits 0.25 s
  EXPECT_EQ(Count("sfx PICK_UP_HC"), 0);
  Run(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"market closed", "sfx PICK_UP_HC", "HC"}));  // it sounds as it flies
  EXPECT_EQ(player->HardCurrency, 550);
  EXPECT_EQ(cloud->balanceReads, 1);

  // An unknown pack and an unreachable server: still the closed market and the flight, no credit.
  events.clear();
  // With no balances set, the fake answers the read with an error. The total therefore stays at
  // the 550 that was read before, while the currency event is raised all the same.
  cloud->balances.reset();
  player->UpdateHCAfterPurchase(0, "unknown");
  Run(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"market closed", "sfx PICK_UP_HC", "HC"}));
  EXPECT_EQ(player->HardCurrency, 550);
  // The function holds the address of this fixture, so it has to be taken out before the fixture
  // is destroyed.
  SfxRequests::play = nullptr;
}

// ---- builders, travel, market slots, developer credits

TEST_F(RequestsTest, ABuilderBoughtTakesTheServersHardCurrencyAndBuilderCount) {
  std::vector<std::string> calls;
  cloud->Answer("BuyConstructor", R"({"success":true,"hc":20,"constructorsUnlocked":9})");
  const int before = player->PlayerProgressData().constructorsUnlocked;
  // A guard for the test itself. The new count must come from the reply, and if the local count
  // happened to be 8, adding one would give 9 too and the check below would prove nothing.
  ASSERT_NE(before + 1, 9) << "the reply must differ from one more than the local count";
  // Both callbacks write into one list, so the comparison shows at once that the success callback
  // ran a single time and the error callback did not.
  player->BuyConstructor(30, [&] { calls.push_back("ok"); }, [&] { calls.push_back("error"); }).Forget();
  Run();
  EXPECT_EQ(player->HardCurrency, 20);
  EXPECT_EQ(player->PlayerProgressData().constructorsUnlocked, 9);
  EXPECT_EQ(calls, std::vector<std::string>{"ok"});
  EXPECT_EQ(events, (std::vector<std::string>{"start", "HC", "end"}));
}

// Calls the service directly, with no handler of the player data in between. The wait is thus
// opened and closed by the service call itself, and the failure stays in the task for the caller
// to see.
TEST_F(RequestsTest, BuyingAssistantTimeEndsTheWaitingAlsoWhenTheCallFails) {
  Fail("buyAssistantTime");
  auto task = player->BackendService()->BuyAssistantTime(1);
  Run();
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

TEST_F(RequestsTest, TravelEnergyComesFromTheServerAndAFullTankStartsRegenerating) {
  std::vector<int> regenerating;
  GameEvents::OnStartGeneratingEnergyForTravelling.Add(this, [&](int s) { regenerating.push_back(s); });
  player->GameData.energyForTravellingRegenerationTime = 600;
  // Travel starts from a full tank of 30. The reply of 27.9 is cut to 27, and leaving the full
  // state starts the regeneration with the configured 600 s.
  player->MaxEnergyForTravelling = player->EnergyForTravelling = 30;
  cloud->Answer("speedUpTravel", R"({"success":true,"energyAmount":27.9})");
  player->SpeedUpTravel("global_location_1", 60, 3);
  Run();
  EXPECT_EQ(regenerating, std::vector<int>{600});
  EXPECT_EQ(player->EnergyForTravelling, 27);

  events.clear();
  bool called = false;
  // The purchase begins at 27, which is not full, so no second regeneration is announced. The
  // price of 9 takes the hard currency from 50 to the 41 of the reply, and energy is announced
  // before it.
  cloud->Answer("buyEnergyForTravelling", R"({"success":true,"energyAmount":30.0,"hc":41.0})");
  player->BuyEnergyWithHardCurrency(3, 9, [&] { called = true; });
  Run();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "ENERGY", "HC", "end"}));
  EXPECT_EQ(player->HardCurrency, 41);
  EXPECT_TRUE(called);
  EXPECT_EQ(regenerating.size(), 1u);  // not full before this one
  GameEvents::OnStartGeneratingEnergyForTravelling.RemoveAll(this);
}

// The local market has two slots, a gym at index 0 and a farm at index 1. The server sends three
// in another order, so the test shows that a slot is found by its room kind and not by its
// position.
TEST_F(RequestsTest, ServerMarketSlotsApplyUpToTheLocalLengthAndUnknownRoomKindsAreSkipped) {
  for (const char* kind : {"zizeriz_module_gym", "zizeriz_module_farm"}) {
    auto slot = std::make_shared<SlotMarketData>();
    auto setting = std::make_shared<ZizerizModuleSettingData>();
    setting->UID = kind;
    slot->SettingsData = setting;
    player->SlotsMarketData.push_back(slot);
  }
  std::vector<std::string> updated;
  GameEvents::OnSlotMarketUpdated.Add(this, [&](SlotMarketData& s) { updated.push_back(s.SettingsData->UID); });
  MarketProgressData progress;
  // The first two entries are looked at, as there are two local slots. The unknown kind matches
  // nothing, the gym entry at index 1 updates local slot 0 to a cap of 4 with 2 built, and the
  // farm entry at index 2 is past the limit.
  progress.slots = {{.cap = 3, .built = 1, .moduleUID = "zizeriz_module_unknown"},
                    {.cap = 4, .built = 2, .moduleUID = "zizeriz_module_gym"},
                    {.cap = 5, .built = 5, .moduleUID = "zizeriz_module_farm"}};
  player->CheckUnlocksAfterUpgrade(progress);
  EXPECT_EQ(updated, std::vector<std::string>{"zizeriz_module_gym"});  // the third is past the local two
  EXPECT_EQ(player->SlotsMarketData[0]->AmountCap, 4);
  EXPECT_EQ(player->SlotsMarketData[0]->AmountBuilt, 2);
  GameEvents::OnSlotMarketUpdated.RemoveAll(this);
}

TEST_F(RequestsTest, ADeveloperCreditSendsOnlyWhatFitsAndTakesTheServersTotal) {
  // The food capacity becomes 100. With 90 in store and 25 asked for, 10 fit, so 10 is what the
  // request sends.
  player->SetCapacities(1000, 100, 100);
  player->Food = 90;
  cloud->Answer("addFood", R"({"success":true,"playerProgressData":{"foodAmount":99.7}})");
  player->GetFoodFromCheat(25);
  // Before any step the store already shows 100, the local result. The reply then replaces it with
  // 99.7 cut to 99, which explains the two food events and the missing wait.
  EXPECT_EQ(player->Food, 100);
  Run();
  EXPECT_EQ(cloud->calls.back().parameters, testing::WithGatewayKeys(R"({"amount":10})"));
  EXPECT_EQ(player->Food, 99);
  EXPECT_EQ(Currencies(), (std::vector<std::string>{"FOOD", "FOOD"}));
  EXPECT_EQ(Count("start"), 0);
}

// ---- the inventory

TEST_F(RequestsTest, MovesAreRecordedOnceAndTheClosingSendsTheDwellersThenTheItemsAtTheirPlaceNow) {
  managers->Item("a");
  managers->Item("b");
  // One dweller for the save that comes before the items; its uid is looked for in the first
  // request's parameters.
  managers->carousel = {DwellerData{.uid = "d1"}};
  player->SetFTUEWasCompleted(true);
  player->AddItemToUpdatedItems("stale");
  InventoryEvents::OnOpen.Invoke();
  EXPECT_TRUE(player->UpdatedItems().empty());  // an id recorded while closed is dropped
  // The item "a" is moved three times and listed once, at the place of its first move. The list
  // keeps the order of first moves, which is also the order in which the items are sent.
  InventoryEvents::OnEquipItemFromStorage.Invoke("a", "d1");
  InventoryEvents::OnUnequipItemToBackpack.Invoke("a", "d1");
  // No stored item has this id. It is recorded like the others, and the closing leaves it out of
  // the request and logs it.
  InventoryEvents::OnSendItemFromLootableToBackpack.Invoke("gone", "d1", "loot_1");
  InventoryEvents::OnSendItemFromBackpackToStorage.Invoke("b", "d1");
  InventoryEvents::OnBackItemToStorage.Invoke("a", "d1");
  EXPECT_EQ(player->UpdatedItems(), (std::vector<std::string>{"a", "gone", "b"}));
  // The screen moved "a" into the backpack and "b" out of it; the records keep their flags
  // as loaded.
  managers->backpack = {"a"};
  // The item's own flag is made to contradict the backpack list. The request must carry false for
  // "b", so the place is asked of the managers and not read from the flag.
  managers->Find("b")->isAtBackpack = true;
  InventoryEvents::OnClose.Invoke();
  Run();
  EXPECT_EQ(cloud->functions(), (std::vector<std::string>{"updateDwellersData", "updateIndividualPlayerItems"}));
  EXPECT_NE(cloud->calls[0].parameters.find(R"("uid":"d1")"), std::string::npos);
  const std::string& items = cloud->calls[1].parameters;
  EXPECT_NE(items.find(R"({"instanceId":"a","isAtBackpack":true)"), std::string::npos) << items;
  EXPECT_NE(items.find(R"({"instanceId":"b","isAtBackpack":false)"), std::string::npos) << items;
  EXPECT_LT(items.find(R"("instanceId":"a")"), items.find(R"("instanceId":"b")"));
  EXPECT_EQ(items.find("gone"), std::string::npos);
  EXPECT_TRUE(log.Contains("Couldn't find instance id 'gone' at player items"));
  // Outside a battle and after the tutorial nobody waits, so no wait ends either.
  EXPECT_TRUE(events.empty());
}

// The fixture does not complete the tutorial, so opening and closing without a move still raises
// one wait and ends it, although no cloud function is called.
TEST_F(RequestsTest, ClosingWithoutMovesSendsNothingAndDuringTheTutorialThePlayerWaits) {
  InventoryEvents::OnOpen.Invoke();
  InventoryEvents::OnClose.Invoke();
  Run();
  EXPECT_TRUE(cloud->calls.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));  // the tutorial is in progress
}

// The save sends at most four items in one request. Seven items give i0 to i3 in the first and i4
// to i6 in the second, and the dwellers are sent once before both.
TEST_F(RequestsTest, SevenMovedItemsGoInBlocksOfFourAndThree) {
  player->SetFTUEWasCompleted(true);
  InventoryEvents::OnOpen.Invoke();
  for (int i = 0; i < 7; ++i) {
    const std::string id = "i" + std::to_string(i);
    managers->Item(id);
    InventoryEvents::OnSendItemFromStorageToBackpack.Invoke(id, "d1");
  }
  InventoryEvents::OnClose.Invoke();
  Run();
  EXPECT_EQ(cloud->functions(), (std::vector<std::string>{"updateDwellersData", "updateIndividualPlayerItems",
                                                          "updateIndividualPlayerItems"}));
  // Checks the border between the blocks: i3 is the last of the first request and i4 must not be
  // in it, so no item is sent twice.
  EXPECT_NE(cloud->calls[1].parameters.find(R"("instanceId":"i3")"), std::string::npos);
  EXPECT_EQ(cloud->calls[1].parameters.find(R"("instanceId":"i4")"), std::string::npos);
  EXPECT_NE(cloud->calls[2].parameters.find(R"("instanceId":"i6")"), std::string::npos);
}

TEST_F(RequestsTest, MovesWhoseSaveFailedGoAgainWithTheNextClosing) {
  player->SetFTUEWasCompleted(true);
  managers->Item("a");
  managers->Item("b");
  InventoryEvents::OnOpen.Invoke();
  InventoryEvents::OnEquipItemFromStorage.Invoke("a", "d1");
  // The dwellers' save goes through and the items' save fails, so what is left over at the end is
  // the item move alone.
  Fail("updateIndividualPlayerItems");
  InventoryEvents::OnClose.Invoke();
  Run();
  ASSERT_NE(LastClientReport(), nullptr);
  EXPECT_EQ(LastClientReport()->type, Type::CLOSE_INVENTORY);
  // After the failure the id waits in a list that is separate from UpdatedItems, which the next
  // opening clears.
  EXPECT_EQ(player->UnsavedItems(), std::vector<std::string>{"a"});

  // The next opening empties this opening's list, not the unsaved moves.
  cloud->replies.clear();
  cloud->calls.clear();
  InventoryEvents::OnOpen.Invoke();
  InventoryEvents::OnEquipItemFromStorage.Invoke("b", "d1");
  InventoryEvents::OnClose.Invoke();
  Run();
  ASSERT_EQ(cloud->functions().back(), "updateIndividualPlayerItems");
  const std::string& items = cloud->calls.back().parameters;
  // The move left over from the failed save is sent ahead of the new one, in a single request.
  // Once that succeeds the list of unsaved moves is empty.
  EXPECT_LT(items.find(R"("instanceId":"a")"), items.find(R"("instanceId":"b")"));
  EXPECT_TRUE(player->UnsavedItems().empty());

  // Saved: a closing without moves sends nothing again.
  cloud->calls.clear();
  InventoryEvents::OnOpen.Invoke();
  InventoryEvents::OnClose.Invoke();
  Run();
  EXPECT_TRUE(cloud->calls.empty());
}

// ---- repairs

TEST_F(RequestsTest, RepairsStoreTheWorkshopPayWithTheServersTotalAndRepairTheItem) {
  managers->Item("i1", true);
  managers->Item("i2");
  // A fragment without outer braces, joined into several replies below. The function it belongs to
  // differs, the workshop is the same.
  const char* workshop = R"("repairWorkshopData":{"repairItemInstanceId":"x","slotDatas":[{"slotId":"slot_0"}]})";
  std::vector<std::string> calls;

  cloud->Answer("startItemRepairs",
                std::string(R"({"success":true,"sc":70,"slotId":"slot_0","expiration":1234,)") + workshop + "}");
  player->StartItemRepairs("i1", 30, 600, [&](RepairWorkshopSlotData slot) {
    // The item id in the slot is the one that was asked for, as this reply does not contain it,
    // while the slot id and the expiration are the server's.
    calls.push_back("started " + slot.slotId + " " + slot.playerItemInstanceId + " " +
                    std::to_string(slot.expirationTimestamp));
  });
  Run();
  EXPECT_EQ(player->Money, 70);
  EXPECT_EQ(PlayerProfile::repairWorkshopData.repairItemInstanceId, "x");

  cloud->Answer("claimRepairItem", std::string(R"({"success":true,)") + workshop + "}");
  player->ClaimItemRepairs("i1", "slot_0", [&] { calls.push_back("claimed"); });
  Run();
  EXPECT_EQ(managers->Find("i1")->durability, PlayerData::RepairedDurability);
  EXPECT_TRUE(managers->Find("i1")->isNew);  // everything else as stored

  // The instant repair repairs the item the server names, and hands that one on.
  cloud->Answer("instantItemRepair", R"({"success":true,"hc":44,"repairItemId":"i2"})");
  // Asks for "i1" while the reply names "i2". The durability and the callback must both follow the
  // reply.
  player->InstantItemRepairs("i1", 6, [&](std::string id) { calls.push_back("instant " + id); });
  Run();
  EXPECT_EQ(player->HardCurrency, 44);
  EXPECT_EQ(managers->Find("i2")->durability, PlayerData::RepairedDurability);

  cloud->Answer("purchaseRepairSlot", std::string(R"({"success":true,"hc":30,)") + workshop + "}");
  // These three requests are made before the next Run, so they are under way together. The fake
  // answers by function name, and the callbacks are expected in the order of the requests. The
  // final hard currency of 25 is that of the speed-up, the later of the two replies that carry a
  // total.
  player->PurchaseRepairSlot("slot_1", 14, [&] { calls.push_back("slot bought"); });
  cloud->Answer("speedUpRepairSlot", std::string(R"({"success":true,"hc":25,)") + workshop + "}");
  player->SpeedUpRepairSlot("slot_1", "i1", 5, [&] { calls.push_back("sped up"); });
  cloud->Answer("speedUpRepairSlotWatchAd", std::string(R"({"success":true,)") + workshop + "}");
  player->SpeedUpRepairSlotWatchAd("slot_1", [&] { calls.push_back("ad"); });
  Run();
  EXPECT_EQ(player->HardCurrency, 25);
  EXPECT_EQ(calls, (std::vector<std::string>{"started slot_0 i1 1234", "claimed", "instant i2", "slot bought",
                                             "sped up", "ad"}));
  EXPECT_EQ(Count("ad speed-up"), 1);
  EXPECT_EQ(Count("start"), Count("end"));
  EXPECT_TRUE(reports.empty());
}

// Each repair answered with a reply of its own: a handler that stores another call's workshop,
// forgets it, repairs the wrong item or applies a refusal fails its row.
TEST_F(RequestsTest, EachRepairAppliesItsOwnReplyOnlyOnSuccess) {
  // A row states what one repair handler changes when it is accepted. For a refusal no columns are
  // needed, because the expected result is then the starting state.
  struct RepairCase {
    const char* handler;
    const char* function;
    std::string reply;  // success and the handler's own totals; the workshop is added per row
    std::function<void(PlayerData&, std::vector<std::string>& calls)> request;
    // False for the instant repair alone: its reply carries a workshop like the others, and the
    // test expects that the stored one is not replaced.
    bool storesWorkshop;
    std::string repaired;  // the item that ends at full durability, "" for none
    // The totals after an accepted reply. Rows whose own reply has no total repeat the starting
    // 100 and 50, which shows that the handler left them alone.
    int money, hardCurrency;
    std::string callback;
  };
  const std::vector<RepairCase> cases = {
      {"StartItemRepairs", "startItemRepairs", R"("sc":71,"slotId":"slot_0","expiration":1234)",
       [](PlayerData& p, auto& calls) {
         p.StartItemRepairs("i1", 29, 600, [&calls](RepairWorkshopSlotData slot) {
           calls.push_back(slot.slotId + " " + slot.playerItemInstanceId + " " + std::to_string(slot.expirationTimestamp));
         });
       },
       true, "", 71, 50, "slot_0 i1 1234"},
      {"ClaimItemRepairs", "claimRepairItem", "", [](PlayerData& p, auto& calls) {
         p.ClaimItemRepairs("i1", "slot_0", [&calls] { calls.push_back("claimed"); });
       },
       true, "i1", 100, 50, "claimed"},
      // The server names the repaired item; that one is repaired and handed on.
      {"InstantItemRepairs", "instantItemRepair", R"("hc":44,"repairItemId":"i2")", [](PlayerData& p, auto& calls) {
         p.InstantItemRepairs("i1", 6, [&calls](std::string id) { calls.push_back("instant " + id); });
       },
       false, "i2", 100, 44, "instant i2"},
      {"PurchaseRepairSlot", "purchaseRepairSlot", R"("hc":36)", [](PlayerData& p, auto& calls) {
         p.PurchaseRepairSlot("slot_1", 14, [&calls] { calls.push_back("slot bought"); });
       },
       true, "", 100, 36, "slot bought"},
      {"SpeedUpRepairSlot", "speedUpRepairSlot", R"("hc":45)", [](PlayerData& p, auto& calls) {
         p.SpeedUpRepairSlot("slot_1", "i2", 5, [&calls] { calls.push_back("sped up"); });
       },
       true, "i2", 100, 45, "sped up"},
      {"SpeedUpRepairSlotWatchAd", "speedUpRepairSlotWatchAd", R"("expirationTime":99)",
       [](PlayerData& p, auto& calls) { p.SpeedUpRepairSlotWatchAd("slot_1", [&calls] { calls.push_back("ad"); }); },
       true, "", 100, 50, "ad"},
      {"GrantRepairTutorialItem", "grantRepairTutorialItem", R"("itemInstanceId":"T1")",
       [](PlayerData& p, auto& calls) {
         p.GrantRepairTutorialItem([&calls](std::string id) { calls.push_back("granted " + id); });
       },
       true, "", 100, 50, "granted T1"},
  };
  // Seven handlers, each run with an accepted and a refused reply, which makes fourteen rounds.
  // The starting state is rebuilt in each round, so a result cannot come from the round before.
  for (const RepairCase& c : cases) {
    for (const bool success : {true, false}) {
      SCOPED_TRACE(std::string(c.handler) + (success ? " accepted" : " refused"));
      managers->items.clear();
      managers->Item("i1", true);
      managers->Item("i2");
      PlayerProfile::repairWorkshopData = {};
      // A marker that differs from the text in every reply, so an unchanged workshop can be told
      // from one that was replaced.
      PlayerProfile::repairWorkshopData.repairItemInstanceId = "held before";
      player->Money = 100;
      player->HardCurrency = 50;
      reports.clear();
      events.clear();
      // The handler's name is part of the workshop's text, so a workshop taken from another row's
      // reply would not match.
      const std::string workshop = std::string(R"("repairWorkshopData":{"repairItemInstanceId":"after )") + c.handler +
                                   R"(","slotDatas":[{"slotId":"slot_0"}]})";
      const std::string own = c.reply.empty() ? workshop : c.reply + "," + workshop;
      cloud->replies.clear();
      // The refused reply carries the same totals and workshop as the accepted one. A handler that
      // applied the data before looking at success would therefore change something and fail the
      // checks.
      cloud->Answer(c.function, success ? R"({"success":true,)" + own + "}"
                                        : R"({"success":false,"errorCode":"refused",)" + own + "}");
      std::vector<std::string> calls;
      c.request(*player, calls);
      Run();

      const bool applied = success;
      EXPECT_EQ(PlayerProfile::repairWorkshopData.repairItemInstanceId,
                applied && c.storesWorkshop ? std::string("after ") + c.handler : "held before");
      for (const char* id : {"i1", "i2"}) {
        // Both items are checked in each round, so a repair of the wrong one is found as well as a
        // missing one. The 2 is the durability that Item gives.
        const int expected = applied && c.repaired == id ? PlayerData::RepairedDurability : 2;
        EXPECT_EQ(managers->Find(id)->durability, expected) << id;
      }
      EXPECT_TRUE(managers->Find("i1")->isNew);  // a repair changes the durability only
      EXPECT_EQ(player->Money, applied ? c.money : 100);
      EXPECT_EQ(player->HardCurrency, applied ? c.hardCurrency : 50);
      EXPECT_EQ(calls, applied ? std::vector<std::string>{c.callback} : std::vector<std::string>{});
      // The tutorial grant adds an item to the two that are set up, so three are expected for it
      // when accepted and two in the other rounds.
      EXPECT_EQ(managers->items.size(), applied && c.callback == "granted T1" ? 3u : 2u);
      EXPECT_EQ(reports.empty(), applied);
      EXPECT_EQ(events.back(), "end");
    }
  }
}

// A refusal with "cannot_afford" is logged and not reported, whereas the errorCode "refused" in
// the table above does bring a report. The wait ends in both cases.
TEST_F(RequestsTest, AStartRefusedForLackOfSoftCurrencyChangesNothingAndCallsNoOneBack) {
  cloud->Answer("startItemRepairs", R"({"success":false,"errorCode":"cannot_afford"})");
  bool called = false;
  player->StartItemRepairs("i1", 3000, 600, [&](RepairWorkshopSlotData) { called = true; });
  Run();
  EXPECT_FALSE(called);
  EXPECT_EQ(player->Money, 100);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(log.Contains("StartItemRepairs Unsuccessful. Error Code: cannot_afford"));
  EXPECT_EQ(events.back(), "end");
}

TEST_F(RequestsTest, TheRepairTutorialsItemArrivesInStorageWornOutNewAndWornByNobody) {
  cloud->Answer("grantRepairTutorialItem", R"({"success":true,"itemInstanceId":"T1"})");
  std::string granted;
  player->GrantRepairTutorialItem([&](std::string id) { granted = id; });
  Run();
  EXPECT_EQ(granted, "T1");
  const profile::PlayerItem* item = managers->Find("T1");
  ASSERT_NE(item, nullptr);
  // The reply holds no more than the instance id. The other fields of the item are filled in on
  // the device, so they are compared one by one.
  EXPECT_EQ(item->id, "weapon_US_gun02_A");
  EXPECT_EQ(item->type, EquipType::Weapon);
  EXPECT_EQ(item->durability, 1);
  EXPECT_TRUE(item->isNew);
  EXPECT_EQ(item->characterEquipped, "-");
  // The item is marked as stored before the update that notifies, so those who react to the update
  // find it in its place.
  EXPECT_EQ(managers->calls, (std::vector<std::string>{"storage T1", "update T1 notify"}));
}

// ---- stored keys and the local reset

TEST_F(RequestsTest, WipingThePlayersKeysKeepsTheOwnerTheIndicatorHintTheTutorialItemsAndOtherKeys) {
  // Keys that CleanAllPlayerPrefs must leave stored. They are compared after the wipe together
  // with the full list, so a key moved into PlayerKeys by mistake fails here.
  const std::vector<std::string> kept = {PlayerData::_playerUserIdKey, PlayerData::MissionShowIndicatorFirstTimeKey,
                                         PlayerPrefsManager::FirstItemEquippedKey, "deviceId"};
  for (const std::string& key : PlayerData::PlayerKeys()) engine::PlayerPrefs::SetInt(key, 1);
  for (const std::string& key : kept) engine::PlayerPrefs::SetString(key, "x");
  int cleaned = 0;
  GameEvents::OnPlayerProfileWasCleaned.Add(this, [&] { ++cleaned; });
  PlayerData::CleanAllPlayerPrefs();
  for (const std::string& key : PlayerData::PlayerKeys()) EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
  for (const std::string& key : kept) EXPECT_TRUE(engine::PlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(cleaned, 1);
  // The number has to be raised together with the list. It makes sure that a key which is dropped
  // from PlayerKeys does not go unnoticed, since the loops above walk the same list.
  EXPECT_EQ(PlayerData::PlayerKeys().size(), 30u);
  GameEvents::OnPlayerProfileWasCleaned.RemoveAll(this);
}

TEST_F(RequestsTest, AResetTheServerRefusesIsReportedAndLowersTheIndicatorSoTheErrorScreensRestartIsReachable) {
  MyProfile::testAccount = {};
  // The reset looks for the MyProfile instance. Without this component the routine would end with
  // "no signed-in profile" and not reach the server.
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  engine::PlayerPrefs::SetString(PlayerData::_playerUserIdKey, "P1");
  cloud->Answer("resetProfile", R"({"success":false,"error":"busy"})");
  player->CleanData();
  // Holds before any step was made: the local wipe is done inside CleanData, and only the server's
  // part waits.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_playerUserIdKey));
  const auto resets = [this] {
    const auto functions = cloud->functions();
    return std::count(functions.begin(), functions.end(), "resetProfile");
  };
  // 1.9 s keep just under the delay of 2 s, and the 0.5 s that follow pass it and leave time for
  // the refusal to arrive.
  Run(1.9);
  EXPECT_EQ(resets(), 0);  // 2 s of real time first
  Run(0.5);
  EXPECT_EQ(resets(), 1);
  ASSERT_NE(LastClientReport(), nullptr);
  EXPECT_EQ(LastClientReport()->type, Type::RESET_PLAYER);
  // Every wait the reset raised ends with its failure, or the spinner would stay up.
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(Count("end"), 1);
  EXPECT_EQ(events.back(), "end");
  EXPECT_TRUE(log.Contains("Reset player from device. Error: the server kept the profile"));
  // The watchdog's failure message with its restart (no watchdog here: only its log line).
  EXPECT_TRUE(log.Contains("Your profile could not be reset. Restart to try again."));
}

// The device id is not among the keys of the local wipe, so its absence shows that the accepted
// reset deleted the preferences as a whole.
TEST_F(RequestsTest, AResetTheServerAcceptsDeletesEveryStoredPreferenceAndReportsNothing) {
  MyProfile::testAccount = {};
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  engine::PlayerPrefs::SetString("deviceId", "D");
  cloud->Answer("resetProfile", R"({"success":true})");
  player->CleanData();
  Run(2.5);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("deviceId"));
  EXPECT_EQ(LastClientReport(), nullptr);
  EXPECT_EQ(Count("end"), 0);  // the restart takes the indicator away
}

TEST_F(RequestsTest, TheTestAccountIsNeverReset) {
  MyProfile::testAccount.enabled = true;
  MyProfile::testAccount.deviceId = "TEST";
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  engine::PlayerPrefs::SetString(PlayerData::_playerUserIdKey, "P1");
  events.clear();
  player->CleanData();
  // Longer than the 2 s that a reset waits before it calls the server, so a reset that had been
  // started would be seen in the calls.
  Run(3);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(PlayerData::_playerUserIdKey));
  const auto functions = cloud->functions();
  EXPECT_EQ(std::count(functions.begin(), functions.end(), "resetProfile"), 0);
  EXPECT_EQ(Count("start"), 0);
  // The test account is static and stays enabled for later tests if it is not put back.
  MyProfile::testAccount = {};
}

// An item that was not stored reads as an empty string. The wipe is checked on the second item,
// which was given a value before.
TEST_F(RequestsTest, TheTutorialItemsAreEmptyUntilStoredAndGoWithTheDataWipe) {
  PlayerPrefsManager& prefs = engine.CreateObject("Prefs").AddComponent<PlayerPrefsManager>();
  EXPECT_EQ(PlayerPrefsManager::Instance(), &prefs);
  EXPECT_EQ(prefs.GetFTUEFirstItemEquipped(), "");
  prefs.SaveFTUEFirstItemEquipped("w1");
  prefs.SaveFTUESecondItemEquipped("c1");
  EXPECT_EQ(prefs.GetFTUEFirstItemEquipped(), "w1");
  EXPECT_EQ(prefs.GetFTUESecondItemEquipped(), "c1");
  prefs.CleanAllSavedData();
  EXPECT_EQ(prefs.GetFTUESecondItemEquipped(), "");
}

// ---- the return from the background

TEST_F(RequestsTest, TrainingsResumeWithTheWholeSecondsLeftOrCompleteAndOtherRoomsAreLeftAlone) {
  auto training = std::make_shared<ZizerizModuleSettingData>();
  training->Type = ZizerizModuleSettingData::ZizerizModuleTypes::TRAINING;
  auto production = std::make_shared<ZizerizModuleSettingData>();
  production->Type = ZizerizModuleSettingData::ZizerizModuleTypes::PRODUCTION;
  managers->rooms["gym"] = ZizerizModuleData{.UID = "gym"};
  managers->rooms["gym"].LoadSettings(training);
  managers->rooms["farm"] = ZizerizModuleData{.UID = "farm"};
  managers->rooms["farm"].LoadSettings(production);
  const int64_t now = 10'000'000;
  // Adds a dweller in training for 600 s who started the given number of milliseconds before now.
  // Returning the shared pointer lets a test look at the record after the resume.
  const auto dweller = [&](const char* uid, const char* room, int64_t startedMsAgo) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->ModuleUID = room;
    d->IsTraining = true;
    d->TrainingDuration = 600;
    d->TimestampStartTraining = now - startedMsAgo;
    managers->roster.push_back(d);
    return d;
  };
  // 599900 ms are 599 whole seconds, which leaves 1 s, and the next dweller's 600000 ms reach the
  // duration exactly. The other two are far past it, so what keeps them unchanged is the room's
  // kind or the absence.
  dweller("almost", "gym", 599'900);
  const auto done = dweller("done", "gym", 600'000);
  const auto elsewhere = dweller("elsewhere", "farm", 900'000);
  dweller("away", "gym", 900'000)->IsOutsideZizeriz = true;
  // An empty place in the roster has to be passed over without a crash.
  managers->roster.push_back(nullptr);

  GameEvents::OnResumeFromBackground.Invoke(now);
  EXPECT_EQ(managers->resumed, (std::map<std::string, float>{{"almost", 1.0f}}));
  EXPECT_EQ(managers->calls, (std::vector<std::string>{"completed done", "shelter"}));
  EXPECT_FALSE(done->IsTraining);
  EXPECT_TRUE(done->TrainingWasCompleted);
  EXPECT_EQ(done->TimestampStartTraining, 0);
  EXPECT_TRUE(elsewhere->IsTraining);

  // After the fatal-error screen nothing is recomputed.
  managers->calls.clear();
  // Showing the error sets the state that makes ResumeStateFromBackground return at once, so
  // neither a training nor the shelter's load is recorded.
  GameEvents::OnErrorManagerShowError.Invoke(Report{});
  GameEvents::OnResumeFromBackground.Invoke(now + 1000);
  EXPECT_TRUE(managers->calls.empty());
}

// Recovery of 1 per second from 10, started at time 0: after 30500 ms, 30 whole seconds count and
// the health is 40. The fighting dweller has the same numbers, so being in battle is what keeps
// the health at 0.
TEST_F(RequestsTest, HealthAfterTheBackgroundComesFromTheRecoveryTimeForDwellersOutOfBattle) {
  player->GameData.dwellerHealthRecoveryAmountPerSecond = 1;
  const auto dweller = [&](const char* uid, bool inBattle) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->MaxHealth = 100;
    d->HealthBeforeStartingRecovery = 10;
    d->TimeWhenStartHealthRecovery = 0;
    d->InBattle = inBattle;
    managers->roster.push_back(d);
    return d;
  };
  const auto resting = dweller("resting", false);
  const auto fighting = dweller("fighting", true);
  player->LoadDwellersHealthRecoveryFromBackground(30'500);
  EXPECT_EQ(resting->Health, 40);
  EXPECT_EQ(managers->healed, (std::map<std::string, int>{{"resting", 40}}));
  EXPECT_EQ(fighting->Health, 0);
}

TEST_F(RequestsTest, TravelEnergyAdvertisementsRefillOnTheServerOnceTheirTimeIsOver) {
  player->GameData.energyAdsRefillTime = 3600;
  cloud->Answer("refillEnergyAds", R"({"success":true,"remainingAds":3})");
  // The refill time started at 0, so 1000 of 3600 s have passed. The remaining 2600 s are stored
  // and the cloud is not called.
  auto waiting = player->LoadEnergyForTravellingAdsFromBackground(1'000'000);  // 1000 s after 0
  Run();
  EXPECT_TRUE(cloud->calls.empty());
  EXPECT_EQ(player->RemainingTimeToRefillAdsForEnergy(), 2600);
  // Exactly 3600 s have passed, which is no longer less than the refill time, so the border value
  // already asks the server. Its count of 3 is taken over and the remaining time goes to 0.
  auto refilled = player->LoadEnergyForTravellingAdsFromBackground(3'600'000);
  Run();
  EXPECT_EQ(cloud->functions(), std::vector<std::string>{"refillEnergyAds"});
  EXPECT_EQ(player->RemainingAdsForEnergy(), 3);
  EXPECT_EQ(player->RemainingTimeToRefillAdsForEnergy(), 0);
}

}  // namespace
}  // namespace burrow
