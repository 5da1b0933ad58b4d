// The common algorithm's reports and each of its variants, on operations of the profile,
// raid, room and dweller families.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/CurrencyRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServiceEvents.h"
#include "backend/service/FakeCloud.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;

// One report a test expects. The order origin, type, text lets the lists below be written as brace
// initialisers, and text is compared with the report's extraMessage.
struct Expected {
  Origin origin;
  Type type;
  std::string text;
};

// Compares the reports one by one in the order they were raised, so a swapped pair fails as surely
// as a wrong text. A fatal failure in here returns from this helper alone, and the calling test
// goes on with its next line.
void ExpectReports(const std::vector<Report>& actual, const std::vector<Expected>& expected) {
  // Must stay fatal: the loop below indexes actual by the length of expected and would read past
  // its end if fewer reports had arrived.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("report " + std::to_string(i));
    EXPECT_EQ(actual[i].origin, expected[i].origin);
    EXPECT_EQ(actual[i].type, expected[i].type);
    EXPECT_EQ(actual[i].extraMessage, expected[i].text);
  }
}

using VariantTest = BackendServiceTest;

// ---------------------------------------------------------------- reports of the common algorithm

TEST_F(VariantTest, ARefusalIsReportedTwiceAFailedCallOnceAndBothFault) {
  // The reply fills both text fields with different values, so the checks show that this operation
  // takes errorCode for the fault and for both reports.
  cloud_->Answer("BuyConstructor", R"({"success":false,"errorCode":"X","error":"ignored"})");
  auto refused = service_.BuyConstructor(50);
  Await(refused);
  EXPECT_EQ(FaultOf(refused), "X");
  // A refusal is reported first as a BACKEND_RESPONSE when the reply is turned down, then as a
  // BACKEND_ERROR when the resulting fault goes down the failure path. The order matters to
  // lastReport(), which holds the second of them.
  ExpectReports(reports_, {{Origin::BACKEND_RESPONSE, Type::BUY_CONSTRUCTOR, "X"},
                           {Origin::BACKEND_ERROR, Type::BUY_CONSTRUCTOR, "X"}});
  EXPECT_EQ(service_.lastReport().origin, Origin::BACKEND_ERROR);

  // The reports pile up for the whole test, so they are cleared before each new scenario;
  // otherwise the exact counts below would include the two from the refusal.
  reports_.clear();
  // Here the call itself fails and there is no reply to turn down. The BACKEND_RESPONSE report
  // therefore drops out and one BACKEND_ERROR with the call's message remains.
  cloud_->Fail("addFood", 1123, "Service unavailable");
  auto failed = service_.AddFoodAsync(1.f);
  Await(failed);
  EXPECT_EQ(FaultOf(failed), "Service unavailable");
  ExpectReports(reports_, {{Origin::BACKEND_ERROR, Type::ADD_FOOD, "Service unavailable"}});

  // A reply that does not decode is a failed call too, with the decoder's message.
  reports_.clear();
  cloud_->Answer("removeFood", R"({"success":"yes"})");
  auto garbled = service_.RemoveFoodAsync(1.f);
  Await(garbled);
  ASSERT_TRUE(garbled.IsFaulted());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].origin, Origin::BACKEND_ERROR);
  // Looks just for the name of the offending field in the message, so the decoder's wording can
  // change without breaking the test.
  EXPECT_NE(reports_[0].extraMessage.find("success"), std::string::npos) << reports_[0].extraMessage;
}

TEST_F(VariantTest, TwoRefusalsSideBySideGiveFourReportsEachWithItsOwnText) {
  // While hold is set the fake keeps its answers back, so both operations are under way at the
  // same time. Without it the first could finish before the second starts, and a text shared
  // between them would go unnoticed.
  cloud_->hold = true;
  cloud_->Answer("buySCwithHC", R"({"success":false,"errorCode":"first"})");
  cloud_->Answer("ftueStepCompleted", R"({"success":false,"errorCode":"second"})");
  auto a = service_.BuySCWithHCAsync(100, 5);
  auto b = service_.FTUEStepCompleted(7, "x");
  // Both calls have gone out before either is answered, which proves that the second operation
  // does not wait for the first.
  EXPECT_EQ(cloud_->calls.size(), 2u);
  cloud_->Release();
  Await(a);
  Await(b);
  EXPECT_EQ(FaultOf(a), "first");
  EXPECT_EQ(FaultOf(b), "second");
  // The two reports of one refusal stay next to each other, and the pairs follow the order of the
  // calls. If the operations shared one slot for the text, "second" could turn up under
  // BUY_SC_WITH_HC.
  ExpectReports(reports_, {{Origin::BACKEND_RESPONSE, Type::BUY_SC_WITH_HC, "first"},
                           {Origin::BACKEND_ERROR, Type::BUY_SC_WITH_HC, "first"},
                           {Origin::BACKEND_RESPONSE, Type::FTUE_STEP_COMPLETED, "second"},
                           {Origin::BACKEND_ERROR, Type::FTUE_STEP_COMPLETED, "second"}});
}

TEST_F(VariantTest, ReportsWithoutAnyListenerAreHarmless) {
  // Takes away the listener the fixture registered under its own address, so the event is raised
  // with nobody attached. The service still keeps its last report, which is why the check below
  // reads lastReport() and not the collected reports.
  GameEvents::OnThrowException.RemoveAll(this);
  cloud_->Answer("BuyConstructor", R"({"success":false,"errorCode":"X"})");
  auto refused = service_.BuyConstructor(50);
  Await(refused);
  EXPECT_EQ(FaultOf(refused), "X");
  EXPECT_EQ(service_.lastReport().extraMessage, "X");
}

// ---------------------------------------------------------------- tolerated refusals

TEST_F(VariantTest, APurchaseRefusedForItsOwnLackOfHardCurrencyCompletesUnreported) {
  // A tolerated refusal completes the task and hands over the reply as it came, with success false
  // and its hc of 3 decoded. A caller must therefore look at success and cannot take a completed
  // task for a purchase.
  const std::string food = R"({"success":false,"errorCode":"Couldn't buy Food because HC is not enough","hc":3})";
  cloud_->Answer("buyFoodwithHC", food);
  auto tolerated = service_.BuyFoodWithHCAsync(60, 3);
  Await(tolerated);
  ASSERT_TRUE(tolerated.IsCompletedSuccessfully()) << FaultOf(tolerated);
  EXPECT_FALSE(tolerated.GetResult().success);
  EXPECT_EQ(tolerated.GetResult().hc, 3);
  EXPECT_TRUE(reports_.empty());

  // The food text is no answer to a soft-currency purchase.
  cloud_->Answer("buySCwithHC", food);
  auto other = service_.BuySCWithHCAsync(100, 5);
  Await(other);
  EXPECT_EQ(FaultOf(other), "Couldn't buy Food because HC is not enough");
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].type, Type::BUY_SC_WITH_HC);

  // Exact comparison, and a refusal without a text is a refusal.
  reports_.clear();
  // This text begins with a small "c", which is enough to make it an ordinary refusal. The other
  // reply has no text at all and must not count as a match either.
  cloud_->Answer("buyGunpowderwithHC", R"({"success":false,"errorCode":"couldn't buy Gunpowder because HC is not enough"})");
  cloud_->Answer("buyGunpowderPackWithHC", R"({"success":false})");
  auto lower = service_.BuyGunpowderWithHCAsync(1, 1);
  auto blank = service_.BuyGunpowderPackWithHCAsync(1, 1, "p");
  Await(lower);
  Await(blank);
  EXPECT_TRUE(lower.IsFaulted());
  EXPECT_TRUE(blank.IsFaulted());
  // Two refusals at two reports each make four.
  EXPECT_EQ(reports_.size(), 4u);
}

TEST_F(VariantTest, TrainingSpeedUpsTolerateTheirKnownTextsExactly) {
  cloud_->Answer("speedUpTrainingDweller", R"({"success":false,"errorCode":"Training was already completed"})");
  auto done = service_.SpeedUpDwellerTrainingAsync("d1");
  Await(done);
  ASSERT_TRUE(done.IsCompletedSuccessfully()) << FaultOf(done);
  EXPECT_FALSE(done.GetResult().success);
  EXPECT_TRUE(reports_.empty());
  // This tolerated text leaves no error line in the log, unlike the tolerated text of the food
  // training at the end of the test.
  EXPECT_FALSE(log_.Contains("Error at"));

  // Drops the answers set so far, so the next call to the same function is sure to get the one set
  // below.
  cloud_->replies.clear();
  cloud_->Answer("speedUpTrainingDweller", R"({"success":false,"errorCode":"training was already completed"})");
  auto lower = service_.SpeedUpDwellerTrainingAsync("d1");
  Await(lower);
  EXPECT_TRUE(lower.IsFaulted());
  EXPECT_EQ(reports_.size(), 2u);

  reports_.clear();
  // This operation finds its tolerated text in the error field, where the one above used
  // errorCode. The task completes unreported, but the text is written to the log in red.
  cloud_->Answer("speedUpFoodTrainingDweller", R"({"success":false,"error":"NOT_TRAINING"})");
  auto food = service_.SpeedUpDwellerFoodTrainingAsync("d3");
  Await(food);
  ASSERT_TRUE(food.IsCompletedSuccessfully()) << FaultOf(food);
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(log_.Contains("<color=red>Error at <b>SpeedUpDwellerFoodTraining</b>: NOT_TRAINING</color>"));
}

// ---------------------------------------------------------------- which text a report carries

TEST_F(VariantTest, DwellerOperationsReportAndThrowTheFieldsTheirRepliesUse) {
  // Both fields are filled and differ, so each row shows which field an operation reads at each of
  // the two places.
  const std::string both = R"({"success":false,"errorCode":"E1","error":"E2"})";
  // first is the text of the BACKEND_RESPONSE report; second is the text of the fault and of the
  // BACKEND_ERROR report that follows it. For updateDwellersData the reports read E2, then E1, and
  // the task faults with E1, so the two places can draw on different fields.
  struct Case {
    const char* function;
    // Gives the rows one common signature, so that a single loop can run operations that take
    // different arguments.
    std::function<engine::Task<std::string>(BackendServicePlayfab&)> run;
    const char* first;
    const char* second;
  } cases[] = {
      {"updateDwellersData", Calls([](auto& s) { return s.UpdateDwellersDataAsync({}); }), "E2", "E1"},
      {"startTrainingDweller", Calls([](auto& s) { return s.StartTrainingDwellerAsync("d", 1, 1, "m"); }), "E1", "E1"},
      {"finishAccountTrainingDweller", Calls([](auto& s) { return s.FinishAccountTrainingDwellerAsync("d"); }), "E2",
       "E2"},
      {"finishTrainingDweller", Calls([](auto& s) { return s.FinishTrainingDwellerAsync("d"); }), "E1", "E1"},
      {"reviveDweller", Calls([](auto& s) { return s.ReviveDweller("d"); }), "E2", "E1"},
      {"RemoveModulesOverCap", Calls([](auto& s) { return s.RemoveModulesOverCap(); }), "E2", "E2"},
      {"addPlayerCurrencies", Calls([](auto& s) { return s.AddPlayerCurrenciesAsync(1, 1); }), "E2", "E2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    reports_.clear();
    cloud_->Answer(c.function, both);
    auto task = c.run(service_);
    Await(task);
    EXPECT_EQ(FaultOf(task), c.second);
    // Fatal because the two lines below index the reports; on a mismatch the remaining rows are
    // not run.
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].extraMessage, c.first);
    EXPECT_EQ(reports_[1].extraMessage, c.second);
  }
}

// ---------------------------------------------------------------- swallowing notices

TEST_F(VariantTest, NoticesNeverFailNorReport) {
  // One notice meets a failed call and the other a refused reply, the two ways that fault and
  // report an ordinary operation. Both tasks must still complete, so a caller learns nothing of
  // the loss from the task.
  cloud_->Fail("saveAppPauseTimeData", 2, "no connection");
  cloud_->Answer("reachMaxFood", R"({"success":false,"errorCode":"X"})");
  auto pause = service_.SaveAppPauseData();
  auto food = service_.ReachMaxFood(250);
  Await(pause);
  Await(food);
  EXPECT_TRUE(pause.IsCompletedSuccessfully());
  EXPECT_TRUE(food.IsCompletedSuccessfully());
  EXPECT_TRUE(reports_.empty());
  // No dictionary of its own: only the gateway's four keys.
  EXPECT_EQ(cloud_->calls[0].parameters, "{" + kGatewayKeys + "}");
}

// ---------------------------------------------------------------- the wire rule on what is sent

TEST_F(VariantTest, SentValuesFollowTheWireRule) {
  // A float without a fraction goes out as an integer, so 12.f is written as 12 and not as 12.0,
  // while 0.5f keeps its fraction.
  auto whole = service_.AddFoodAsync(12.f);
  auto half = service_.AddGunpowderAsync(0.5f);
  // IsDefeated follows from the data: the record with two victories is sent as true and the
  // untouched one as false.
  pvp::PvpPlayerData beaten;
  beaten.victories = 2;
  auto pvp = service_.UpdatePvpInfo(beaten);
  auto none = service_.UpdatePvpInfo(pvp::PvpPlayerData{});
  Await(whole);
  Await(half);
  Await(pvp);
  Await(none);
  ASSERT_EQ(cloud_->calls.size(), 4u);
  EXPECT_EQ(cloud_->calls[0].parameters, WithGatewayKeys(R"({"amount":12})"));
  EXPECT_EQ(cloud_->calls[1].parameters, WithGatewayKeys(R"({"amount":0.5})"));
  // rfind with position 0 can match only at the very start, so this is a prefix check. It fixes
  // the first two keys and their order and leaves the rest of the record open.
  EXPECT_EQ(cloud_->calls[2].parameters.rfind(R"({"newClientPvpData":{"IsDefeated":true,"playerId":"")", 0), 0u)
      << cloud_->calls[2].parameters;
  EXPECT_EQ(cloud_->calls[3].parameters.rfind(R"({"newClientPvpData":{"IsDefeated":false,"playerId":"")", 0), 0u)
      << cloud_->calls[3].parameters;

  // Records with rarities write them by member name.
  PlayerProfile::Blueprints blueprints(std::vector<PlayerProfile::BlueprintCurrency>{{ItemData::ItemRarity::EPIC, 3}});
  EXPECT_EQ(engine::json::Dump(blueprints), R"({"blueprintCurrencies":[{"rarity":"EPIC","amount":3}]})");
  // The whole string is compared, so the order of the keys counts too. Members left unset are
  // written with their defaults, and timeRequiredSec, a float, follows the rule for whole numbers:
  // 12.f becomes 12.
  TitleData::CraftingConfig recipe;
  recipe.resultItemRarity = ItemData::ItemRarity::RARE;
  recipe.blueprintsRequiredRarity = ItemData::ItemRarity::EPIC;
  recipe.timeRequiredSec = 12.f;
  EXPECT_EQ(engine::json::Dump(recipe),
            R"({"workshopLevel":0,"resultItemRarity":"RARE","blueprintsRequiredRarity":"EPIC","blueprintsRequiredAmount":0,)"
            R"("gunpowderRequired":0,"timeRequiredSec":12,"minResultItemLevel":0,"maxResultItemLevel":0})");
  BackendServicePlayfab::PlayerItemUpdate item;
  item.instanceId = "i1";
  item.durability = 40;
  EXPECT_EQ(engine::json::Dump(item),
            R"({"instanceId":"i1","isAtBackpack":false,"isAtDeadBackpack":false,"characterEquipped":"","durability":40})");
}

// ---------------------------------------------------------------- profile resets

TEST_F(VariantTest, ARefusedResetRaisesItsTextEventsJustAheadOfEachReport) {
  // Both listeners write into this one list, which is what makes the order between the text events
  // and the reports visible.
  std::vector<std::string> order;
  GameEvents::OnBackendError.Add(this, [&order](std::string text) { order.push_back("text " + text); });
  // Registered under the address of the list, because the fixture's own listener on this event
  // goes by this. That way the removal at the end takes off this listener alone.
  GameEvents::OnThrowException.Add(&order, [&order](Report r) { order.push_back("report " + r.extraMessage); });
  cloud_->Answer("resetPlayer", R"({"success":false,"error":"E"})");
  auto reset = service_.ResetPlayerProfile();
  Await(reset);
  EXPECT_EQ(FaultOf(reset), "E");
  // Each report of resetPlayer has its text event directly before it: the refusal's text, then the
  // exception's.
  EXPECT_EQ(order, (std::vector<std::string>{"text RESET_PLAYER: not success, error: E", "report E",
                                             "text RESET_PLAYER: exception", "report E"}));
  ExpectReports(reports_, {{Origin::BACKEND_RESPONSE, Type::RESET_PLAYER, "E"},
                           {Origin::BACKEND_ERROR, Type::RESET_PLAYER, "E"}});

  order.clear();
  cloud_->Answer("resetProfile", R"({"success":false,"error":"F"})");
  auto profile = service_.ResetProfile();
  Await(profile);
  // resetProfile raises a text event for the refusal alone, so its second report stands without
  // one.
  EXPECT_EQ(order, (std::vector<std::string>{"text RESET_PROFILE: not success, error: F", "report F", "report F"}));
  // The listeners hold a reference to the local list and must be gone before the test returns. A
  // fatal assertion added to the body above would skip these two lines and leave the events with a
  // dangling reference.
  GameEvents::OnBackendError.RemoveAll(this);
  GameEvents::OnThrowException.RemoveAll(&order);
}

// ---------------------------------------------------------------- raid effects

class PvpEffectsTest : public BackendServiceTest {
 protected:
  // The raid data in PlayerProfile is static and outlives a test, so it is reset here and again in
  // the destructor. A test then neither sees values from an earlier one nor leaves its own behind.
  PvpEffectsTest() {
    service_.SetPlayerState(&player_);
    PlayerProfile::pvpPlayerData = pvp::PvpPlayerData{};
    PlayerProfile::pvpTargetsData = pvp::PvpDailyTargets{};
  }
  // Removes the listeners the tests added under this. They capture locals of the test body, and
  // clearing them here works even when a fatal assertion ended the test early.
  ~PvpEffectsTest() override {
    BackendServiceEvents::OnClientPvpDataUpdated.RemoveAll(this);
    GameEvents::OnSoftCurrencyHasChanged.RemoveAll(this);
    PlayerProfile::pvpPlayerData = pvp::PvpPlayerData{};
    PlayerProfile::pvpTargetsData = pvp::PvpDailyTargets{};
  }
  FakePlayerState player_;
};

TEST_F(PvpEffectsTest, ASettledRaidStoresBothSlicesBeforeItIsAnnounced) {
  std::vector<int> seen;
  // Takes down the state at the moment of the announcement: the points passed in, the stored
  // targets' timestamp and the stored points. If the event came before the storing, the second or
  // third number would not match. The result 1210, 77, 1210 also shows that the 1 in targetPvpData
  // does not land in the profile.
  BackendServiceEvents::OnClientPvpDataUpdated.Add(this, [&seen](pvp::PvpPlayerData& p) {
    seen.push_back(p.pvpPoints);
    seen.push_back(static_cast<int>(PlayerProfile::pvpTargetsData.expirationTimestamp));
    seen.push_back(PlayerProfile::pvpPlayerData.pvpPoints);
  });
  cloud_->Answer("ProcessPvpBattle",
                 R"({"success":true,"playerPvpData":{"pvpPoints":1210},"targetPvpData":{"pvpPoints":1},"pvpTargetsData":{"expirationTimestamp":77}})");
  auto battle = service_.ProcessPvpBattle("p1", true, {});
  Await(battle);
  ASSERT_TRUE(battle.IsCompletedSuccessfully());
  EXPECT_EQ(seen, (std::vector<int>{1210, 77, 1210}));

  // Without a listener it still stores and completes.
  BackendServiceEvents::OnClientPvpDataUpdated.RemoveAll(this);
  cloud_->replies.clear();
  cloud_->Answer("ProcessPvpBattle", R"({"success":true,"playerPvpData":{"pvpPoints":5}})");
  auto quiet = service_.ProcessPvpBattle("p1", false, {});
  Await(quiet);
  EXPECT_TRUE(quiet.IsCompletedSuccessfully());
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 5);
}

TEST_F(PvpEffectsTest, RefusedTargetsLeaveTheProfileAsItWas) {
  // The profile starts at 5 and the refused reply carries 9. Still finding 5 afterwards proves
  // that a refused reply is not applied, even when it brings data.
  PlayerProfile::pvpTargetsData.expirationTimestamp = 5;
  cloud_->Answer("SetDailyPvpTargets", R"({"success":false,"errorCode":"late","pvpTargetsData":{"expirationTimestamp":9}})");
  auto targets = service_.SetDailyPvpTargets({});
  Await(targets);
  EXPECT_EQ(FaultOf(targets), "late");
  EXPECT_EQ(PlayerProfile::pvpTargetsData.expirationTimestamp, 5);
  ExpectReports(reports_, {{Origin::BACKEND_RESPONSE, Type::SET_DAILY_PVP_TARGETS, "late"},
                           {Origin::BACKEND_ERROR, Type::SET_DAILY_PVP_TARGETS, "late"}});
}

TEST_F(PvpEffectsTest, OfflineRaidsSetTheSoftCurrencyAndAnnounceItOnce) {
  // The player already holds the 500 the reply brings, so the event is raised because the amount
  // was set, not because it differs. A check for a real change would give 0 here.
  player_.softCurrency = 500;
  int changes = 0;
  GameEvents::OnSoftCurrencyHasChanged.Add(this, [&changes] { ++changes; });
  cloud_->Answer("ProcessOfflinePvpBattles", R"({"success":true,"playerPvpData":{"pvpPoints":990},"sc":500})");
  auto raids = service_.ProcessOfflinePvpBattles({});
  Await(raids);
  ASSERT_TRUE(raids.IsCompletedSuccessfully());
  EXPECT_EQ(player_.softCurrency, 500);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 990);

  cloud_->replies.clear();
  cloud_->Fail("ProcessOfflinePvpBattles", 2, "gone");
  auto failed = service_.ProcessOfflinePvpBattles({});
  Await(failed);
  ExpectReports(reports_, {{Origin::BACKEND_ERROR, Type::PROCESS_OFFLINE_PVP_BATTLES, "gone"}});
  // Still 1 from the accepted reply: a failed call raises no currency event.
  EXPECT_EQ(changes, 1);
}

TEST_F(PvpEffectsTest, AListenerThatThrowsAfterTheServerAppliedTheRaidsIsAClientFault) {
  // Stands for a listener that breaks while the reply is being applied. The server has already
  // settled the raids, so a fault or a report would present them as failed; the service logs an
  // error and completes the task instead.
  BackendServiceEvents::OnClientPvpDataUpdated.Add(this, [](pvp::PvpPlayerData&) { throw std::runtime_error("ui broke"); });
  cloud_->Answer("ProcessOfflinePvpBattles", R"({"success":true,"playerPvpData":{"pvpPoints":990},"sc":321})");
  auto raids = service_.ProcessOfflinePvpBattles({});
  Await(raids);
  ASSERT_TRUE(raids.IsCompletedSuccessfully()) << FaultOf(raids);
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 990);
  EXPECT_EQ(player_.softCurrency, 321);  // the rest of the reply is not lost
  EXPECT_TRUE(log_.Contains("ProcessOfflinePvpBattles applied on the server; client fault after it. Error: ui broke",
                            engine::LogLevel::Error));
}

// ---------------------------------------------------------------- room effects

class AssistantTest : public BackendServiceTest {
 protected:
  // The scene, the wait events, the currency event and the reports all write into order_, so one
  // list shows how they follow each other. This is done in the constructor's body, when every
  // member has been built, order_ included, although it is declared last.
  AssistantTest() {
    service_.SetPlayerState(&player_);
    scene_->order = &order_;
    GameEvents::OnStartWaiting.Add(this, [this] { order_.push_back("start"); });
    GameEvents::OnEndWaiting.Add(this, [this] { order_.push_back("end"); });
    // Writes down the balance as it stands when the event is raised, so the entry also shows what
    // a listener would read from the player at that moment.
    GameEvents::OnHardCurrencyHasChanged.Add(this, [this] { order_.push_back("hc " + std::to_string(player_.hardCurrency)); });
    GameEvents::OnThrowException.Add(&order_, [this](Report) { order_.push_back("report"); });
    PlayerProfile::assistantData = PlayerProfile::AssistantData{};
  }
  ~AssistantTest() override {
    GameEvents::OnStartWaiting.RemoveAll(this);
    GameEvents::OnEndWaiting.RemoveAll(this);
    GameEvents::OnHardCurrencyHasChanged.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(&order_);
    PlayerProfile::assistantData = PlayerProfile::AssistantData{};
  }
  FakePlayerState player_;
  std::shared_ptr<FakeScene> scene_ = std::make_shared<FakeScene>();
  // Initialised from scene_, so it has to be declared after it; members are built in the order of
  // their declaration.
  ScopedScene connected_{scene_};
  std::vector<std::string> order_;
};

TEST_F(AssistantTest, AnAcceptedPurchaseAppliesItselfInOrderInsideTheWait) {
  // Equal to the HCbalance in the reply, so the "hc 40" entry shows that the currency event is
  // raised even when the balance stays the same.
  player_.hardCurrency = 40;
  cloud_->Answer("buyAssistantTime", R"({"success":true,"assistantData":{"expiration":5000,"skin":"cat"},"HCbalance":40})");
  auto buy = service_.BuyAssistantTime(0);
  Await(buy);
  ASSERT_TRUE(buy.IsCompletedSuccessfully()) << FaultOf(buy);
  // The assistant comes out first, then the balance is announced, then the panel redraws, all
  // between the start and the end of the wait. Moving any of these steps changes this list.
  EXPECT_EQ(order_, (std::vector<std::string>{"start", "spawn", "hc 40", "panel", "end"}));
  EXPECT_EQ(PlayerProfile::assistantData.expiration, 5000);
  EXPECT_EQ(PlayerProfile::assistantData.skin, "cat");
}

TEST_F(AssistantTest, ARefusedPurchaseChangesNothingAndAFailedOneEndsTheWaitAfterTheReport) {
  // Refused without a text, yet the task completes unreported, so the caller must read success.
  // The reply carries an expiration of 5000 and a balance of 1, and neither may be applied: the
  // log shows no spawn, hc or panel entry.
  cloud_->Answer("buyAssistantTime", R"({"success":false,"assistantData":{"expiration":5000},"HCbalance":1})");
  auto refused = service_.BuyAssistantTime(2);
  Await(refused);
  ASSERT_TRUE(refused.IsCompletedSuccessfully()) << FaultOf(refused);
  EXPECT_FALSE(refused.GetResult().success);
  EXPECT_EQ(order_, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(PlayerProfile::assistantData.expiration, 0);
  EXPECT_TRUE(reports_.empty());

  order_.clear();
  cloud_->replies.clear();
  cloud_->Fail("buyAssistantTime", 2, "offline");
  auto failed = service_.BuyAssistantTime(2);
  Await(failed);
  EXPECT_EQ(FaultOf(failed), "offline");
  // Left up, the indicator would cover the error screen's way on.
  EXPECT_EQ(order_, (std::vector<std::string>{"start", "report", "end"}));
  ExpectReports(reports_, {{Origin::BACKEND_ERROR, Type::BUY_ASSISTANT_TIME, "offline"}});
}

TEST_F(AssistantTest, RemovingRoomsOverTheCapEndsTheWaitOnEveryPathAfterTheReports) {
  cloud_->Answer("RemoveModulesOverCap", R"({"success":false,"errorCode":"A","error":"B"})");
  auto refused = service_.RemoveModulesOverCap();
  Await(refused);
  EXPECT_EQ(FaultOf(refused), "B");
  // The wait ends after the second report, so the indicator is still up while the listeners of
  // both reports run.
  EXPECT_EQ(order_, (std::vector<std::string>{"start", "report", "report", "end"}));
  EXPECT_EQ(cloud_->calls[0].parameters, "{" + kGatewayKeys + "}");

  order_.clear();
  // With no answer set, the fake lets the call succeed, which covers the accepted path.
  cloud_->replies.clear();
  auto accepted = service_.RemoveModulesOverCap();
  Await(accepted);
  EXPECT_TRUE(accepted.IsCompletedSuccessfully());
  EXPECT_EQ(order_, (std::vector<std::string>{"start", "end"}));
}

// ---------------------------------------------------------------- reads of the snapshot

TEST_F(VariantTest, ListReadsHandOutTheHeldListsAndRecordReadsCopies) {
  // A copy to put back below: the list is static, and the item added through the service would
  // otherwise stay for the tests that follow.
  const auto items = PlayerProfile::playerItems;
  PlayerProfile::PlayerItem added;
  added.instanceId = "new";
  service_.GetPlayerItems().push_back(added);
  // Fatal because back() on an empty vector is undefined.
  ASSERT_FALSE(PlayerProfile::playerItems.empty());
  EXPECT_EQ(PlayerProfile::playerItems.back().instanceId, "new");
  PlayerProfile::playerItems = items;

  PlayerProfile::ftueStepsData.currentStep = 3;
  auto steps = service_.GetFTUEStepsData();
  steps.currentStep = 9;
  EXPECT_EQ(steps.currentStep, 9);
  EXPECT_EQ(PlayerProfile::ftueStepsData.currentStep, 3);
  PlayerProfile::ftueStepsData.currentStep = 0;

  PlayerProfile::sc = 12;
  PlayerProfile::hc = 34;
  EXPECT_EQ(service_.GetPlayerSC(), 12);
  EXPECT_EQ(service_.GetPlayerHC(), 34);
  PlayerProfile::sc = PlayerProfile::hc = 0;
}

TEST_F(VariantTest, SignInAgainWithoutASignInServiceFaultsUnreported) {
  // No waiting is needed: the task has already faulted when it is returned.
  auto login = service_.LoginAsync();
  ASSERT_TRUE(login.IsFaulted());
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

// The algorithm's settings that the families built here use least, reached directly.
struct Probe : BackendServicePlayfab {
  using BackendServicePlayfab::Run;
  using BackendServicePlayfab::RunInBatches;
};

using PatternTest = BackendServiceTest;

TEST_F(PatternTest, BatchesGoOneCallEachInOrderAndTheFirstRefusalEndsTheRest) {
  // A service of its own beside the fixture's, used to reach the protected settings. Its calls
  // still arrive at the same fake cloud and its reports at the same listener, so the usual checks
  // apply.
  Probe probe;
  BackendServicePlayfab::Operation<SimpleResponse> op;
  op.function = "batch";
  op.type = Type::DROP_ITEM;
  const std::vector<std::string> ids = {"a", "b", "c", "d", "e", "f"};
  // Builds the arguments of one batch from a half-open range. Six ids in batches of five give [0,
  // 5) and then [5, 6), so the last batch may be short.
  auto params = [ids](size_t begin, size_t end) {
    return BackendServicePlayfab::Dict("ids", std::vector<std::string>(ids.begin() + begin, ids.begin() + end));
  };
  struct Case {
    // The number of calls is count divided by batch, rounded up: 5/5 needs one, 6/5 needs two, and
    // a batch size of 1 sends each id by itself.
    size_t count, batch, calls;
  } cases[] = {{5, 5, 1}, {6, 5, 2}, {1, 5, 1}, {6, 1, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.batch));
    cloud_->calls.clear();
    auto task = probe.RunInBatches<SimpleResponse>(op, c.count, c.batch, params);
    Await(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(cloud_->calls.size(), c.calls);
  }
  // The last row sent six batches of one, so its final call carries just the sixth id.
  EXPECT_EQ(cloud_->calls.back().parameters, WithGatewayKeys(R"({"ids":["f"]})"));

  cloud_->calls.clear();
  // With nothing to send there is no call, and the task is complete on return with an accepted
  // reply. Callers need no special case for an empty list.
  auto none = probe.RunInBatches<SimpleResponse>(op, 0, 5, params);
  ASSERT_TRUE(none.IsCompletedSuccessfully());
  EXPECT_TRUE(none.GetResult().success);
  EXPECT_TRUE(cloud_->calls.empty());

  // The answers are handed out in the order they were set. Six ids in threes would make two calls,
  // but the refused first batch ends the run, so the second answer is not used.
  cloud_->Answer("batch", R"({"success":false,"errorCode":"first batch refused"})");
  cloud_->Answer("batch", R"({"success":true})");
  auto refused = probe.RunInBatches<SimpleResponse>(op, 6, 3, params);
  Await(refused);
  EXPECT_EQ(FaultOf(refused), "first batch refused");
  EXPECT_EQ(cloud_->calls.size(), 1u);
  EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(PatternTest, AClientRefusalMakesNoCallReportsItsOriginAndFailsThroughTheFailurePath) {
  Probe probe;
  BackendServicePlayfab::Operation<SimpleResponse> op;
  op.function = "travel";
  op.type = Type::START_TRAVELLING;
  // The refusal is decided before anything is sent. Its own origin takes the place of
  // BACKEND_RESPONSE in the first report, while the second is the usual BACKEND_ERROR of the
  // failure path.
  op.clientRefusal = BackendServicePlayfab::ClientRefusal{Origin::CLIENT_LOGIC, "bad goal"};
  auto task = probe.Run(op, BackendServicePlayfab::Dict());
  Await(task);
  EXPECT_EQ(FaultOf(task), "bad goal");
  EXPECT_TRUE(cloud_->calls.empty());
  ExpectReports(reports_, {{Origin::CLIENT_LOGIC, Type::START_TRAVELLING, "bad goal"},
                           {Origin::BACKEND_ERROR, Type::START_TRAVELLING, "bad goal"}});
}

TEST_F(PatternTest, FixedTextsStandInForRepliesWithoutOne) {
  Probe probe;
  BackendServicePlayfab::Operation<SimpleResponse> op;
  op.function = "info";
  op.type = Type::GET_TRAVEL_INFORMATION;
  // The two texts go to different places: this one into the BACKEND_RESPONSE report,
  // fixedThrowText into the fault and the BACKEND_ERROR report made from it.
  op.fixedReportText = "No error field";
  op.fixedThrowText = "Response error";
  cloud_->Answer("info", R"({"success":false})");
  auto task = probe.Run(op, BackendServicePlayfab::Dict());
  Await(task);
  EXPECT_EQ(FaultOf(task), "Response error");
  ExpectReports(reports_, {{Origin::BACKEND_RESPONSE, Type::GET_TRAVEL_INFORMATION, "No error field"},
                           {Origin::BACKEND_ERROR, Type::GET_TRAVEL_INFORMATION, "Response error"}});
}

TEST_F(PatternTest, EffectsRunOnlyForAnAcceptedReplyAndTheirFaultsStayOnTheClient) {
  Probe probe;
  int runs = 0;
  BackendServicePlayfab::Operation<SimpleResponse> op;
  op.function = "apply";
  op.type = Type::FINISH_INVASION;
  // Counts its runs and then throws, so one operation covers both rules: a fault in an effect is
  // logged and does not fail the task, and a refused reply does not run the effect.
  op.onSuccess = [&runs](SimpleResponse&) {
    ++runs;
    throw std::out_of_range("no such invasion");
  };
  auto accepted = probe.Run(op, BackendServicePlayfab::Dict());
  Await(accepted);
  ASSERT_TRUE(accepted.IsCompletedSuccessfully()) << FaultOf(accepted);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(log_.Contains("apply applied on the server; client fault after it. Error: no such invasion",
                            engine::LogLevel::Error));

  cloud_->Answer("apply", R"({"success":false,"errorCode":"no"})");
  auto refused = probe.Run(op, BackendServicePlayfab::Dict());
  Await(refused);
  EXPECT_TRUE(refused.IsFaulted());
  // Still 1 from the accepted reply, so the refusal did not reach onSuccess.
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace burrow::testing
