/*
 * Runs the service's profile, currency, raid, room and dweller operations against a fake cloud and
 * pins both the request each one sends and the value it hands back. Small builders make the input
 * records, and matching text builders give the JSON those records must turn into, so a record and
 * its text have to change together. The large table hands RunCases one row per operation, and its
 * rows share a few records made just before it through lambda captures. A second, direct test
 * covers the duplicate rule for dwellers, because the request of UpdateDwellersDataAsync depends
 * on it.
 */
#include "backend/service/BackendServicePlayfab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/CurrencyRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/FakeCloud.h"
#include "engine/Log.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;

// A dweller record as the wire rule writes it: every field, in declaration order.
std::string DwellerText(const std::string& uid, int health) {
  // Only uid and health vary; the rest is fixed text that has to agree with what Dweller leaves at
  // its defaults. DwellerText("d1", 9) starts
  // {"uid":"d1","baseData":"base","health":9,"maxHealth":0 and goes on through the zero, false and
  // empty fields. The uid is pasted in without JSON escaping, so it must hold no quote or
  // backslash. The neighbouring raw literals are joined by the compiler into one piece before the
  // last + applies, so a comma missing at the end of a piece would silently run two fields
  // together.
  return R"({"uid":")" + uid + R"(","baseData":"base","health":)" + std::to_string(health) +
         R"(,"maxHealth":0,"dwellerClass":0,"trainingLevel":0,"foodLevel":0,"accountLevel":0,"gunpowderLevel":0,)"
         R"("weaponEquippedUID":"","clothEquippedUID":"","power":0,"isExploring":false,"isOutsideZizeriz":false,)"
         R"("isRecovering":false,"timestampStartRecovering":0,"moduleUID":"","isTraining":false,)"
         R"("timestampStartTraining":0,"trainingDuration":0,"trainingWasCompleted":false,"isAccountTraining":false,)"
         R"("timestampStartAccountTraining":0,"accountTrainingDuration":0,"accountTrainingWasCompleted":false,)"
         R"("timestampExpirationAccountTraining":0,"isFoodTraining":false,"timestampStartFoodTraining":0,)"
         R"("foodTrainingDuration":0,"foodTrainingWasCompleted":false,"timestampExpirationFoodTraining":0,)"
         R"("isGunpowderTraining":false,"timestampStartGunpowderTraining":0,"gunpowderTrainingDuration":0,)"
         R"("gunpowderTrainingWasCompleted":false,"timestampExpirationGunpowderTraining":0,"isSquadTeamMemberDead":false})";
}

// Counterpart of DwellerText: for the same uid and health, the record built here must serialise to
// exactly that text. Fields not assigned here keep the defaults of DwellerData, and the text
// spells those out as 0, false or an empty string. Giving another field a value here, or changing
// a default in the record, therefore means editing the text as well.
DwellerData Dweller(const std::string& uid, int health) {
  DwellerData d;
  d.uid = uid;
  // The same word is fixed inside DwellerText, so the two literals must stay equal.
  d.baseData = "base";
  d.health = health;
  return d;
}

// Returns a shared pointer because UpdateZizerizModuleData and
// ZizerizModulesUpdateAfterLoadingAsync take lists of pointers, while the upgrade, building and
// movement operations take the record itself and get it by dereferencing. The dweller list
// defaults to empty, which lets a row check that a room without dwellers is still written as an
// empty array rather than left out.
std::shared_ptr<ZizerizModuleData> Room(std::string uid, std::string kind, float stock,
                                        std::vector<std::string> dwellers = {}) {
  auto room = std::make_shared<ZizerizModuleData>();
  room->UID = std::move(uid);
  // The level has no place in the expected requests that use these rooms, so if an operation began
  // to send it, the row would show an extra field.
  room->CurrentLevel = 2;
  // Comes out as module_settings_uid, and only in the two rows that start an upgrade or a
  // building; the other room requests identify the room by its UID alone.
  room->SettingsDataUID = std::move(kind);
  // The rows expect two different treatments of this amount. Upgrade requests carry it as a whole
  // number with the fraction cut off, so 12.75 becomes 12, where rounding would have given 13.
  // UpdateZizerizModuleData sends it with its fraction, as 12.75. That value also has an exact
  // binary form, so a float holds it without any error that could leak into the expected text.
  room->CurrentProductionAmount = stock;
  // Feeds from_dwellers and to_dwellers in the movement request, in the order given here.
  room->DwellersInside = std::move(dwellers);
  return room;
}

// The raid record that kPvpRecordText describes, field for field, when victories is 0, which is
// what both raid rows pass. With any other count the constant no longer matches, because its last
// field is fixed at 0. IsDefeated is not set here, yet the text opens with it as false, so the
// match also relies on that default.
pvp::PvpPlayerData PvpRecord(int victories) {
  pvp::PvpPlayerData p;
  p.playerId = "p1";
  p.playerName = "Ann";
  p.pvpPoints = 1200;
  p.playerLevel = 7;
  p.playerMapPositionIndex = 2;
  // Each number in the record is different from its neighbours, so two fields swapped during
  // writing would change the text and fail the row instead of passing unnoticed.
  p.resources.sc = 300;
  // A count of 1 goes with an empty pillagedBy list, which is left at its default and expected as
  // [] in the text. The two are written independently of each other.
  p.resources.pillagedCount = 1;
  // Filled by position, in the order dwellerId, training, weaponId, armorId. Three of the four are
  // strings, so a reordering of the struct could still compile; the distinct values d1, w1 and a1
  // are what would reveal it in the request.
  p.squad = {pvp::PvpSquadMember{"d1", 3, "w1", "a1"}};
  p.victories = victories;
  return p;
}

// Holds one bare object with no wrapper, so rows can splice it into different requests:
// UpdatePvpInfo puts it behind newClientPvpData and adds the closing brace, while
// SetDailyPvpTargets places it inside an opponents array. Each row supplies its own brackets, and
// an unbalanced one would only show when the test runs. As a std::string rather than a character
// array, it lets the rows join literals to it with +.
const std::string kPvpRecordText =
    R"({"IsDefeated":false,"playerId":"p1","playerName":"Ann","pvpPoints":1200,"playerLevel":7,)"
    R"("playerMapPositionIndex":2,"resources":{"sc":300,"pillagedCount":1,"pillagedBy":[]},)"
    R"("squad":[{"dwellerId":"d1","training":3,"weaponId":"w1","armorId":"a1"}],"victories":0})";

// ---------------------------------------------------------------- one row per operation

TEST_F(CloudTable, ProfileCurrencyPvpRoomAndDwellerOperations) {
  // Used by most of the room rows. Lambdas capture the pointer by copy, so every such row holds on
  // to the same record, and an operation that modified it would affect the rows after it. The two
  // dwellers d1 and d2 appear as from_dwellers in the movement row, although only d1 is passed
  // there as a changed dweller: the id list comes from the room, and the full records come from
  // the separate argument.
  const auto room = Room("zizeriz_module_0_1", "gym", 12.75f, {"d1", "d2"});
  // The bare counterpart of the first room: no settings id, a stock of 0 and no dwellers. It shows
  // that a zero amount is still sent, as currentProductionAmount 0, and that an empty room gives
  // an empty to_dwellers list.
  const auto empty = Room("zizeriz_module_1_0", "", 0);
  // Filled by position; the request of ProcessOfflinePvpBattles shows which field each value lands
  // in: id x, name Bo, level 4, pvpPoints 900, an empty squad, didWin true, pillagedSc 50 and
  // attackerDeltaPvpPoints 12. The integers all differ, so a mix-up between them would fail that
  // row.
  pvp::PvpPillagerData pillager{"x", "Bo", 4, 900, {}, true, 50, 12};
  // Columns are the operation, the cloud function called, the request, the reply, the call and the
  // expected result text. Function names must be copied letter for letter, since their casing
  // varies: buySCwithHC but buySCPackWithHC. Arguments and request keys can run in opposite
  // orders: AddPlayerCurrenciesAsync(100, 5) must send HC 5 and SC 100. Floats use their short
  // form, so 12.f is sent as 12 and 0.1f as 0.1. Expected results can differ from the reply: the
  // unknown field extra is dropped, and UpdatePvpInfo yields IsDefeated false although the reply
  // says true.
  RunCases({
      // ---- profile and currencies
      {"ResetPlayerProfile", "resetPlayer", "{}", R"({"success":true,"result":"ok"})",
       Calls([](auto& s) { return s.ResetPlayerProfile(); }), ""},
      {"ResetProfile", "resetProfile", "{}", R"({"success":true})", Calls([](auto& s) { return s.ResetProfile(); }),
       ""},
      {"AddPlayerCurrenciesAsync", "addPlayerCurrencies", R"({"HC":5,"SC":100})",
       R"({"success":true,"HC":15,"SC":600,"extra":1})", Calls([](auto& s) { return s.AddPlayerCurrenciesAsync(100, 5); }),
       R"({"success":true,"HC":15,"SC":600})"},
      {"RemovePlayerCurrenciesAsync", "removePlayerCurrencies", R"({"HC":1,"SC":2})", R"({"success":true,"HC":0})",
       Calls([](auto& s) { return s.RemovePlayerCurrenciesAsync(2, 1); }), ""},
      {"SaveAppPauseData", "saveAppPauseTimeData", "{}", R"({"success":true})",
       Calls([](auto& s) { return s.SaveAppPauseData(); }), ""},
      {"ReachMaxSoftCurrency", "reachMaxSC", R"({"amount":1000})", R"({"success":false})",
       Calls([](auto& s) { return s.ReachMaxSoftCurrency(1000); }), ""},
      {"ReachMaxFood", "reachMaxFood", R"({"amount":250})", R"({"success":true})",
       Calls([](auto& s) { return s.ReachMaxFood(250); }), ""},
      {"ReachMaxGunpowder", "reachMaxGunpowder", R"({"amount":40})", R"({"success":true})",
       Calls([](auto& s) { return s.ReachMaxGunpowder(40); }), ""},
      {"BuySCWithHCAsync", "buySCwithHC", R"({"costHC":5,"amountSC":100})", R"({"success":true,"hc":10,"sc":700})",
       Calls([](auto& s) { return s.BuySCWithHCAsync(100, 5); }), R"({"success":true,"hc":10,"sc":700})"},
      {"BuyFoodWithHCAsync", "buyFoodwithHC", R"({"costHC":3,"amountFood":60})",
       R"({"success":true,"hc":7,"food":160})", Calls([](auto& s) { return s.BuyFoodWithHCAsync(60, 3); }),
       R"({"hc":7,"food":160})"},
      {"BuySCPackWithHCAsync", "buySCPackWithHC", R"({"costHC":9,"amountSC":900,"offerId":"sc_pack_1"})",
       R"({"success":true,"hc":1,"sc":990})", Calls([](auto& s) { return s.BuySCPackWithHCAsync(900, 9, "sc_pack_1"); }),
       R"({"hc":1,"sc":990})"},
      {"BuyFoodPackWithHCAsync", "buyFoodPackWithHC", R"({"costHC":4,"amountFood":80,"offerId":""})",
       R"({"success":true,"hc":2,"food":90})", Calls([](auto& s) { return s.BuyFoodPackWithHCAsync(80, 4, ""); }),
       R"({"hc":2,"food":90})"},
      {"BuyGunpowderWithHCAsync", "buyGunpowderwithHC", R"({"costHC":2,"amountGunpowder":20})",
       R"({"success":true,"hc":3,"gunpowder":21})", Calls([](auto& s) { return s.BuyGunpowderWithHCAsync(20, 2); }),
       R"({"hc":3,"gunpowder":21})"},
      {"BuyGunpowderPackWithHCAsync", "buyGunpowderPackWithHC", R"({"costHC":6,"amountGunpowder":50,"offerId":"gp"})",
       R"({"success":true,"hc":4,"gunpowder":55})",
       Calls([](auto& s) { return s.BuyGunpowderPackWithHCAsync(50, 6, "gp"); }), R"({"hc":4,"gunpowder":55})"},
      {"BuyHardCurrencyByPurchase", "buyHardCurrencyByPurchase", R"({"hc_amount":500})",
       R"({"success":true,"playerCratesData":{"crates":[]}})",
       Calls([](auto& s) { return s.BuyHardCurrencyByPurchase(500); }), ""},
      {"AddFoodAsync", "addFood", R"({"amount":2.5})",
       R"({"success":true,"playerProgressData":{"foodAmount":12.5,"gunpowderAmount":3}})",
       Calls([](auto& s) { return s.AddFoodAsync(2.5f); }),
       R"({"success":true,"playerProgressData":{"foodAmount":12.5,"gunpowderAmount":3}})"},
      {"RemoveFoodAsync", "removeFood", R"({"amount":12})",
       R"({"success":true,"playerProgressData":{"foodAmount":0},"storyProgressUpdated":true,"storyCheckpointUid":"c1"})",
       Calls([](auto& s) { return s.RemoveFoodAsync(12.f); }),
       R"({"playerProgressData":{"foodAmount":0},"storyProgressUpdated":true,"storyCheckpointUid":"c1"})"},
      {"AddGunpowderAsync", "addGunpowder", R"({"amount":0.1})",
       R"({"success":true,"playerProgressData":{"gunpowderAmount":7.25}})",
       Calls([](auto& s) { return s.AddGunpowderAsync(0.1f); }), R"({"playerProgressData":{"gunpowderAmount":7.25}})"},
      {"FTUEStepCompleted", "ftueStepCompleted", R"({"step":7,"stepName":"x"})",
       R"({"success":true,"FTUEStepsData":{"currentStep":8}})", Calls([](auto& s) { return s.FTUEStepCompleted(7, "x"); }),
       R"({"FTUEStepsData":{"currentStep":8}})"},
      // ---- raids
      {"UpdatePvpInfo", "UpdatePvpInfo", R"({"newClientPvpData":)" + kPvpRecordText + "}",
       R"({"success":true,"pvpPlayerData":{"playerId":"p1","pvpPoints":1250,"IsDefeated":true}})",
       Calls([](auto& s) { return s.UpdatePvpInfo(PvpRecord(0)); }),
       R"({"pvpPlayerData":{"playerId":"p1","pvpPoints":1250,"IsDefeated":false}})"},
      {"SetDailyPvpTargets", "SetDailyPvpTargets", R"({"opponents":[)" + kPvpRecordText + "]}",
       R"({"success":true,"pvpTargetsData":{"expirationTimestamp":99,"opponents":[{"playerId":"o1"}]}})",
       Calls([](auto& s) { return s.SetDailyPvpTargets({PvpRecord(0)}); }),
       R"({"pvpTargetsData":{"expirationTimestamp":99,"opponents":[{"playerId":"o1"}]}})"},
      {"ProcessPvpBattle", "ProcessPvpBattle",
       R"({"pvpTargetId":"p1","battleWon":true,"eloInfo":{"smoothFactor":0.5,"scoreFactor":1,"attackerRating":1200,"targetRating":1100}})",
       R"({"success":true,"playerPvpData":{"pvpPoints":1210},"targetPvpData":{"pvpPoints":1090,"victories":1}})",
       Calls([](auto& s) { return s.ProcessPvpBattle("p1", true, pvp::EloInfo{0.5f, 1.f, 1200, 1100}); }),
       R"({"playerPvpData":{"pvpPoints":1210},"targetPvpData":{"pvpPoints":1090,"victories":1}})"},
      {"GetPvpLeaderboard", "GetPvpLeaderboard", R"({"playersAroundUserCount":5,"topPlayersCount":10})",
       R"({"success":true,"topLeaderboard":[{"DisplayName":"Ann","PlayFabId":"A1","Position":0,"StatValue":1500}]})",
       Calls([](auto& s) { return s.GetPvpLeaderboard(5, 10); }),
       R"({"topLeaderboard":[{"DisplayName":"Ann","PlayFabId":"A1","Position":0,"StatValue":1500}],"leaderboardAroundPlayer":[]})"},
      {"ProcessOfflinePvpBattles", "ProcessOfflinePvpBattles",
       R"({"pillagerData":[{"id":"x","name":"Bo","level":4,"pvpPoints":900,"squad":[],"didWin":true,"pillagedSc":50,"attackerDeltaPvpPoints":12}]})",
       R"({"success":true,"playerPvpData":{"pvpPoints":1190},"sc":450})",
       Calls([pillager](auto& s) { return s.ProcessOfflinePvpBattles({pillager}); }),
       R"({"playerPvpData":{"pvpPoints":1190},"sc":450})"},
      // ---- rooms, builders, assistant
      {"BuyAssistantTime", "buyAssistantTime", R"({"buttonID":1})",
       R"({"success":true,"assistantData":{"expiration":5000,"skin":"cat"},"HCbalance":40})",
       Calls([](auto& s) { return s.BuyAssistantTime(1); }),
       R"({"assistantData":{"expiration":5000,"skin":"cat"},"HCbalance":40})"},
      {"BuyConstructor", "BuyConstructor", R"({"hcCost":50})", R"({"success":true,"constructorsUnlocked":2,"hc":10})",
       Calls([](auto& s) { return s.BuyConstructor(50); }), R"({"constructorsUnlocked":2,"hc":10})"},
      {"ZizerizModuleInstantUpgrade", "instantUpgradeZizerizModule",
       R"({"module_uid":"zizeriz_module_0_1","cost":30,"currentProduction":12})",
       R"({"success":true,"now":1700,"sc":5,"hc":6,"playerLevel":3,"zizerizProgressData":{"modules":[{"uid":"m","currentLevel":3}]}})",
       Calls([room](auto& s) { return s.ZizerizModuleInstantUpgrade(*room, 30); }),
       R"({"now":1700,"sc":5,"hc":6,"playerLevel":3,"zizerizProgressData":{"modules":[{"uid":"m","currentLevel":3}]}})"},
      {"ZizerizModuleSpeedUpUpgrade", "speedUpUpgradeZizerizModule",
       R"({"module_uid":"zizeriz_module_0_1","cost":8,"currentProduction":12})", R"({"success":true,"hc":2})",
       Calls([room](auto& s) { return s.ZizerizModuleSpeedUpUpgrade(*room, 8); }), R"({"hc":2})"},
      {"ZizerizModuleStartRegularUpgrade", "startUpgradingZizerizModule",
       R"({"module_uid":"zizeriz_module_0_1","module_settings_uid":"gym","cost":400,"duration":600})",
       R"({"success":true,"sc":100,"now":5})",
       Calls([room](auto& s) { return s.ZizerizModuleStartRegularUpgrade(*room, 400, 600); }), R"({"sc":100,"now":5})"},
      {"ZizerizModuleRegularUpgradeCompleted", "regularUpUpgradeZizerizModuleCompleted",
       R"({"module_uid":"zizeriz_module_0_1","currentProduction":12})",
       R"({"success":true,"playerLevel":4,"updatePlayerMissions":true})",
       Calls([room](auto& s) { return s.ZizerizModuleRegularUpgradeCompleted(*room); }),
       R"({"playerLevel":4,"updatePlayerMissions":true})"},
      {"ZizerizModuleStartBuildingAsync", "startBuildingZizerizModule",
       R"({"module_uid":"zizeriz_module_0_1","module_settings_uid":"gym","cost":250,"duration":60,"slot_market_uid":"slot_3"})",
       R"({"success":true,"marketProgressData":{"slots":[{"uid":"slot_3","built":1}]}})",
       Calls([room](auto& s) { return s.ZizerizModuleStartBuildingAsync(*room, 250, 60, "slot_3"); }),
       R"({"marketProgressData":{"slots":[{"uid":"slot_3","built":1}]}})"},
      {"ZizerizModuleDwellersMovement", "processDwellersMovementAtZizerizBetweenModules",
       R"({"from_module_uid":"zizeriz_module_0_1","from_dwellers":["d1","d2"],"to_module_uid":"zizeriz_module_1_0","to_dwellers":[],"dwellersToUpdate":[)" +
           DwellerText("d1", 9) + "]}",
       R"({"success":true})",
       Calls([room, empty](auto& s) { return s.ZizerizModuleDwellersMovement(*room, *empty, {Dweller("d1", 9)}); }), ""},
      {"ZizerizModuleProductionRecollection", "recollectProductionFromZizerizModule",
       R"({"module_uid":"zizeriz_module_0_1","amount":10,"currentProduction":12,"resourceType":"MONEY"})",
       R"({"success":true,"now":1234,"sc":10,"hc":1,"food":2,"gunpowder":3})",
       Calls([](auto& s) { return s.ZizerizModuleProductionRecollection("zizeriz_module_0_1", 10, 12, "MONEY"); }),
       R"({"now":1234,"sc":10,"hc":1,"food":2,"gunpowder":3})"},
      {"UpdateZizerizModuleData", "updateZizerizModulesData",
       R"({"modules":[{"uid":"zizeriz_module_0_1","currentProductionAmount":12.75},{"uid":"zizeriz_module_1_0","currentProductionAmount":0}]})",
       R"({"success":true})", Calls([room, empty](auto& s) { return s.UpdateZizerizModuleData({room, empty}); }), ""},
      {"ZizerizModulesUpdateAfterLoadingAsync", "markUpgradeZizerizModulesAsCompleted",
       R"({"modules_uid":["zizeriz_module_0_1","zizeriz_module_1_0","zizeriz_module_0_1"]})",
       R"({"success":true,"now":77})",
       Calls([room, empty](auto& s) { return s.ZizerizModulesUpdateAfterLoadingAsync({room, empty, room}); }),
       R"({"now":77})"},
      {"RemoveModulesOverCap", "RemoveModulesOverCap", "{}", R"({"success":true})",
       Calls([](auto& s) { return s.RemoveModulesOverCap(); }), R"({"success":true})"},
      // ---- dwellers and trainings
      {"UpdateDwellersDataAsync", "updateDwellersData",
       R"({"dwellers":[)" + DwellerText("d1", 1) + "," + DwellerText("d2", 2) + "]}",
       R"({"success":true,"now":3,"playerDwellersData":{"dwellers":[{"uid":"d1"}]}})",
       Calls([](auto& s) {
         // Four records go in and two are expected in the request. The first d1 with health 1 and
         // d2 with health 2 stay; the second d1 with health 3 is dropped as a repeat, and the
         // record with an empty uid is dropped too. Not every list is filtered this way:
         // ZizerizModulesUpdateAfterLoadingAsync is expected to send the same room id twice when
         // it is given twice.
         return s.UpdateDwellersDataAsync({Dweller("d1", 1), Dweller("d2", 2), Dweller("d1", 3), Dweller("", 4)});
       }),
       R"({"now":3,"playerDwellersData":{"dwellers":[{"uid":"d1"}]}})"},
      {"UpdateDwellerModuleAsync", "updateDwellerModuleData",
       R"({"dweller_uid":"d1","module_uid":"zizeriz_module_0_1","settings_module_uid":"gym"})",
       R"({"success":true,"updatePlayerMissions":true})",
       Calls([](auto& s) { return s.UpdateDwellerModuleAsync("d1", "zizeriz_module_0_1", "gym"); }),
       R"({"updatePlayerMissions":true})"},
      {"StartTrainingDwellerAsync", "startTrainingDweller",
       R"({"dwellerUID":"d1","trainingDuration":300,"currentTrainingLevel":2,"currentModuleUID":"gym_1"})",
       R"({"success":true,"now":9})", Calls([](auto& s) { return s.StartTrainingDwellerAsync("d1", 300, 2, "gym_1"); }),
       R"({"now":9})"},
      {"FinishTrainingDwellerAsync", "finishTrainingDweller", R"({"dwellerUID":"d1"})", R"({"success":true,"x":1})",
       Calls([](auto& s) { return s.FinishTrainingDwellerAsync("d1"); }), ""},
      {"RecollectTrainingDwellerAsync", "recollectTrainingDweller", R"({"dwellerToUpdate":)" + DwellerText("d1", 5) + "}",
       R"({"success":true,"trainingLevel":3,"hc":1})",
       Calls([](auto& s) { return s.RecollectTrainingDwellerAsync(Dweller("d1", 5)); }), R"({"trainingLevel":3,"hc":1})"},
      {"ReviveDweller", "reviveDweller", R"({"dweller_uid":"d1"})", R"({"success":true,"sc":1,"hc":2})",
       Calls([](auto& s) { return s.ReviveDweller("d1"); }), R"({"sc":1,"hc":2})"},
      {"SpeedUpDwellerTrainingAsync", "speedUpTrainingDweller", R"({"dwellerUID":"d1"})",
       R"({"success":true,"trainingLevel":4})", Calls([](auto& s) { return s.SpeedUpDwellerTrainingAsync("d1"); }),
       R"({"trainingLevel":4})"},
      {"StartAccountTrainingDwellerAsync", "startAccountTrainingDweller", R"({"dwellerUID":"d2"})",
       R"({"success":true,"now":1})", Calls([](auto& s) { return s.StartAccountTrainingDwellerAsync("d2"); }),
       R"({"now":1})"},
      {"FinishAccountTrainingDwellerAsync", "finishAccountTrainingDweller", R"({"dwellerUID":"d2"})",
       R"({"success":true})", Calls([](auto& s) { return s.FinishAccountTrainingDwellerAsync("d2"); }), ""},
      {"SpeedUpDwellerAccountTrainingAsync", "speedUpAccountTrainingDweller", R"({"dwellerUID":"d2"})",
       R"({"success":true,"accountLevel":2,"hc":3})",
       Calls([](auto& s) { return s.SpeedUpDwellerAccountTrainingAsync("d2"); }), R"({"accountLevel":2,"hc":3})"},
      {"CollectAccountTrainingCompletedAsync", "collectAccountTrainingDweller", R"({"dwellerUID":"d2"})",
       R"({"success":true,"accountLevel":3})", Calls([](auto& s) { return s.CollectAccountTrainingCompletedAsync("d2"); }),
       R"({"accountLevel":3})"},
      {"CancelAccountTrainingAsync", "cancelAccountTrainingDweller", R"({"dwellerUID":"d2"})",
       R"({"success":true,"accountLevel":1})", Calls([](auto& s) { return s.CancelAccountTrainingAsync("d2"); }),
       R"({"accountLevel":1})"},
      {"StartFoodTrainingDwellerAsync", "startFoodTrainingDweller", R"({"dwellerUID":"d3"})",
       R"({"success":true,"now":2})", Calls([](auto& s) { return s.StartFoodTrainingDwellerAsync("d3"); }),
       R"({"now":2})"},
      {"FinishFoodTrainingDwellerAsync", "finishFoodTrainingDweller", R"({"dwellerUID":"d3"})", R"({"success":true})",
       Calls([](auto& s) { return s.FinishFoodTrainingDwellerAsync("d3"); }), ""},
      {"SpeedUpDwellerFoodTrainingAsync", "speedUpFoodTrainingDweller", R"({"dwellerUID":"d3"})",
       R"({"success":true,"foodLevel":5})", Calls([](auto& s) { return s.SpeedUpDwellerFoodTrainingAsync("d3"); }),
       R"({"foodLevel":5})"},
      {"CollectFoodTrainingCompletedAsync", "collectFoodTrainingDweller", R"({"dwellerUID":"d3"})",
       R"({"success":true,"foodLevel":6})", Calls([](auto& s) { return s.CollectFoodTrainingCompletedAsync("d3"); }),
       R"({"foodLevel":6})"},
      {"CancelFoodTrainingAsync", "cancelFoodTrainingDweller", R"({"dwellerUID":"d3"})",
       R"({"success":true,"foodLevel":4})", Calls([](auto& s) { return s.CancelFoodTrainingAsync("d3"); }),
       R"({"foodLevel":4})"},
      {"StartGunpowderTrainingDwellerAsync", "startGunpowderTrainingDweller", R"({"dwellerUID":"d4"})",
       R"({"success":true,"now":4})", Calls([](auto& s) { return s.StartGunpowderTrainingDwellerAsync("d4"); }),
       R"({"now":4})"},
      {"FinishGunpowderTrainingDwellerAsync", "finishGunpowderTrainingDweller", R"({"dwellerUID":"d4"})",
       R"({"success":true})", Calls([](auto& s) { return s.FinishGunpowderTrainingDwellerAsync("d4"); }), ""},
      {"SpeedUpDwellerGunpowderTrainingAsync", "speedUpGunpowderTrainingDweller", R"({"dwellerUID":"d4"})",
       R"({"success":true,"gunpowderLevel":2})",
       Calls([](auto& s) { return s.SpeedUpDwellerGunpowderTrainingAsync("d4"); }), R"({"gunpowderLevel":2})"},
      {"CollectGunpowderTrainingCompletedAsync", "collectGunpowderTrainingDweller", R"({"dwellerUID":"d4"})",
       R"({"success":true,"gunpowderLevel":3})",
       Calls([](auto& s) { return s.CollectGunpowderTrainingCompletedAsync("d4"); }), R"({"gunpowderLevel":3})"},
      {"CancelGunpowderTrainingAsync", "cancelGunpowderTrainingDweller", R"({"dwellerUID":"d4"})",
       R"({"success":true,"gunpowderLevel":1})", Calls([](auto& s) { return s.CancelGunpowderTrainingAsync("d4"); }),
       R"({"gunpowderLevel":1})"},
  });
}

// Checks the filter on its own with the same four records as the UpdateDwellersDataAsync row, so a
// failure in both places points at the filter, and a failure in that row alone points at the
// request. The first record of a uid wins, which means a caller holding a newer copy of a dweller
// must put it ahead of the older one.
TEST(BackendServicePlayfabTest, CheckRepeatedDwellersKeepsTheFirstOfEachUidInOrder) {
  // Called on the class, without a service or a fake cloud, as the filter is static and works only
  // from the list it receives.
  const auto kept = BackendServicePlayfab::CheckRepeatedDwellers(
      {Dweller("d1", 1), Dweller("d2", 2), Dweller("d1", 3), Dweller("", 4)});
  // Has to stop the test on a mismatch, because the checks below index two elements and reading
  // past the end of a vector is undefined. The count also proves that the empty uid was removed
  // rather than kept as a third distinct id.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].uid, "d1");
  // Health is what tells the two d1 records apart: 1 means the first was kept, while 3 would mean
  // that the later one had replaced it. The uid check alone could not see the difference.
  EXPECT_EQ(kept[0].health, 1);
  EXPECT_EQ(kept[1].uid, "d2");
  // An empty list is valid input and gives an empty list back.
  EXPECT_TRUE(BackendServicePlayfab::CheckRepeatedDwellers({}).empty());
}

}  // namespace
}  // namespace burrow::testing
