/*
 * Checks the power-up and crafting calls against a fake cloud. A table runs each operation once
 * with a successful answer and compares both the request and the parsed result. Two more tests
 * look at single points: how a recipe's numbers and rarities are written into the request, and
 * which text a refused claim reports and throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/records/SimpleResponse.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/service/FakeCloud.h"

namespace burrow::testing {
namespace {

using Type = ErrorManager::GameExceptionType;

// Builds a power-up with just an id and a ready time, the two fields the requests in the table
// show. The time is 64 bits wide because some rows use 1800000000000.
PlayerPowerupData Powerup(std::string id, int64_t ready) {
  PlayerPowerupData p;
  p.id = std::move(id);
  p.readyTimestamp = ready;
  return p;
}

// Covers the success path only. Several operations share a reply type, so what tells their rows
// apart is the cloud function and the parameters.
TEST_F(CloudTable, PowerupAndCraftingOperations) {
  // The numeric fields all hold different values, so two exchanged fields would show up in the
  // expected CraftingStart request.
  TitleData::CraftingConfig recipe;
  recipe.workshopLevel = 2;
  // The two rarities differ as well, and the request must spell them as "EPIC" and "RARE", not as
  // numbers.
  recipe.resultItemRarity = ItemData::ItemRarity::EPIC;
  recipe.blueprintsRequiredRarity = ItemData::ItemRarity::RARE;
  recipe.blueprintsRequiredAmount = 5;
  recipe.gunpowderRequired = 12;
  // 90.5 can be held exactly by a float, so it is written back as 90.5 without a rounding tail.
  recipe.timeRequiredSec = 90.5f;
  recipe.minResultItemLevel = 3;
  recipe.maxResultItemLevel = 6;
  // Used in the answers of the enqueue and loadout rows. The loadout row expects only
  // unlockedEquipSlots out of it, so that row does not prove that the stored power-ups are read.
  const std::string powerups =
      R"({"powerupStorage":[{"id":"grenade","readyTimestamp":10}],"powerupEquipped":[],"powerupUnlocks":[],)"
      R"("unlockedEquipSlots":2,"powerupLabLevelup":[]})";
  // One crafting line in the server's form, shared by the four rows that return crafting progress.
  // Here the rarity is the number 4, while the recipe in a request carries rarities as names.
  const std::string line =
      R"({"workshopLevel":2,"rarity":4,"subtype":1,"timestamp":1800000000000,"minLvl":3,"maxLvl":6,"adsCharges":2,)"
      R"("adRechargeTimestamp":0})";
  // Each row lists the method, the cloud function, the expected parameters, the server's answer,
  // the call and the expected result. The result can also name a field the answer lacks: the
  // CraftingClaim row expects isAtBackpack as false, which is the record's default. The
  // CraftingUpdateAdCharges row expects {} as parameters although that method passes nullopt.
  RunCases({
      {"PowerupEnqueueAsync", "PowerupEnqueue", R"({"powerupId":"grenade"})",
       R"({"success":true,"playerPowerupsData":)" + powerups + R"(,"gunpowder":40})",
       Calls([](auto& s) { return s.PowerupEnqueueAsync("grenade"); }),
       R"({"playerPowerupsData":)" + powerups + R"(,"gunpowder":40})"},
      {"TutorialPowerupEnqueueAsync", "PowerupTutorialEnqueue", "{}", R"({"success":true,"gunpowder":3})",
       Calls([](auto& s) { return s.TutorialPowerupEnqueueAsync(); }), R"({"gunpowder":3})"},
      {"PowerupUpdateLoadout", "PowerupUpdateLoadout",
       R"({"equippedPowerups":[{"id":"mine","readyTimestamp":5}],"storedPowerups":[]})",
       R"({"success":true,"playerPowerupsData":)" + powerups + "}",
       Calls([](auto& s) { return s.PowerupUpdateLoadout({Powerup("mine", 5)}, {}); }),
       R"({"playerPowerupsData":{"unlockedEquipSlots":2}})"},
      {"PowerupCancel", "PowerupCancel", R"({"powerup":{"id":"grenade","readyTimestamp":1800000000000}})",
       R"({"success":true,"gunpowder":52})",
       Calls([](auto& s) { return s.PowerupCancel(Powerup("grenade", 1'800'000'000'000)); }), R"({"gunpowder":52})"},
      {"PowerupSpeedupCraft", "PowerupSpeedupCraft", R"({"hcCost":7})", R"({"success":true,"hc":93})",
       Calls([](auto& s) { return s.PowerupSpeedupCraft(7); }), R"({"hc":93})"},
      {"TutorialPowerupSpeedupCraft", "PowerupTutorialSpeedupCraft", "{}", R"({"success":true,"hc":100})",
       Calls([](auto& s) { return s.TutorialPowerupSpeedupCraft(); }), R"({"hc":100})"},
      {"PowerupUpgradeStartAsync", "PowerupStartLevelUp", R"({"powerupId":"mine"})",
       R"({"success":true,"powerupLabLevelup":[{"id":"mine","readyTimestamp":77}],"gunpowder":8})",
       Calls([](auto& s) { return s.PowerupUpgradeStartAsync("mine"); }),
       R"({"powerupLabLevelup":[{"id":"mine","readyTimestamp":77}],"gunpowder":8})"},
      {"PowerupUpgradeFinishedAsync", "PowerupFinishedLevelUp", "{}", R"({"success":true,"id":"mine"})",
       Calls([](auto& s) { return s.PowerupUpgradeFinishedAsync(); }), R"({"id":"mine"})"},
      {"PowerupSpeedupUpgrade", "PowerupSpeedupUpgrade", R"({"powerupId":"mine","hcCost":9})",
       R"({"success":true,"hc":91,"id":"mine"})", Calls([](auto& s) { return s.PowerupSpeedupUpgrade("mine", 9); }),
       R"({"hc":91,"id":"mine"})"},
      {"PowerupSpent", "PowerupSpent", R"({"powerupId":"grenade","readyTimestamp":1800000000000})",
       R"({"success":true})", Calls([](auto& s) { return s.PowerupSpent(Powerup("grenade", 1'800'000'000'000)); }),
       R"({"success":true})"},
      {"PowerupTutorialFinished", "PowerupTutorialFinished", "{}", R"({"success":true})",
       Calls([](auto& s) { return s.PowerupTutorialFinished(); }), R"({"success":true})"},
      {"CraftingStart", "CraftingStart",
       R"({"moduleType":1,"craftingConfig":{"workshopLevel":2,"resultItemRarity":"EPIC","blueprintsRequiredRarity":"RARE",)"
       R"("blueprintsRequiredAmount":5,"gunpowderRequired":12,"timeRequiredSec":90.5,"minResultItemLevel":3,)"
       R"("maxResultItemLevel":6},"subtype":2})",
       R"({"success":true,"craftingProgress":)" + line +
           R"(,"gunpowder":30,"blueprints":{"blueprintCurrencies":[{"rarity":"RARE","amount":1}]}})",
       Calls([recipe](auto& s) { return s.CraftingStart(1, recipe, 2); }),
       R"({"craftingProgress":)" + line + R"(,"gunpowder":30,"blueprints":{"blueprintCurrencies":[{"rarity":"RARE","amount":1}]}})"},
      {"CraftingClaim", "CraftingClaim", R"({"moduleType":0,"itemCatalogId":"rifle_3"})",
       R"({"success":true,"grantedItem":{"itemId":"rifle_3","instanceId":"I3","durability":100}})",
       Calls([](auto& s) { return s.CraftingClaim(0, "rifle_3"); }),
       R"({"grantedItem":{"itemId":"rifle_3","instanceId":"I3","isAtBackpack":false,"durability":100}})"},
      {"CraftingSpeedupHC", "CraftingSpeedupHC", R"({"moduleType":0,"hcCost":15})",
       R"({"success":true,"craftingProgress":)" + line + R"(,"hc":85})",
       Calls([](auto& s) { return s.CraftingSpeedupHC(0, 15); }), R"({"craftingProgress":)" + line + R"(,"hc":85})"},
      {"CraftingSpeedupAd", "CraftingSpeedupAd", R"({"moduleType":1})",
       R"({"success":true,"playerCraftingData":{"outfitCraftingProgress":)" + line + "}}",
       Calls([](auto& s) { return s.CraftingSpeedupAd(1); }), R"({"playerCraftingData":{"outfitCraftingProgress":)" + line + "}}"},
      {"CraftingUpdateAdCharges", "CraftingUpdateAdCharges", "{}",
       R"({"success":true,"playerCraftingData":{"weaponCraftingProgress":)" + line + "}}",
       Calls([](auto& s) { return s.CraftingUpdateAdCharges(); }),
       R"({"playerCraftingData":{"weaponCraftingProgress":{"adsCharges":2}}})"},
  });
}

// The time is a float field, but a whole value has to appear in the request as 12 and not as 12.0.
// No answer is prepared, since only the recorded request matters here.
TEST_F(BackendServiceTest, AWholeCraftingTimeIsSentWithoutAFraction) {
  TitleData::CraftingConfig recipe;
  recipe.timeRequiredSec = 12;
  auto task = service_.CraftingStart(0, recipe, 0);
  Await(task);
  // Stops the test if the call was not made exactly once, as the lines below read entry 0.
  ASSERT_EQ(cloud_->calls.size(), 1u);
  // The comma is part of the pattern: it rules out 12.0 as well as a longer number such as 120. On
  // failure the whole request is printed.
  EXPECT_NE(cloud_->calls[0].parameters.find(R"("timeRequiredSec":12,)"), std::string::npos) << cloud_->calls[0].parameters;
  // The rarity was never set, so this pins the default, which is sent by its name.
  EXPECT_NE(cloud_->calls[0].parameters.find(R"("resultItemRarity":"NONE")"), std::string::npos);
}

// Follows one refusal from the answer to both places where its code must appear: the error the
// caller receives and the first report.
TEST_F(BackendServiceTest, ARefusedCraftingClaimReportsItsErrorCode) {
  cloud_->Answer("CraftingClaim", R"({"success":false,"errorCode":"not_ready"})");
  auto task = service_.CraftingClaim(0, "rifle_3");
  Await(task);
  EXPECT_EQ(FaultOf(task), "not_ready");
  // One refused call makes two reports; the first, checked below, carries the operation's type and
  // the server's code.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].type, Type::CRAFTING_CLAIM);
  EXPECT_EQ(reports_[0].extraMessage, "not_ready");
}

}  // namespace
}  // namespace burrow::testing
