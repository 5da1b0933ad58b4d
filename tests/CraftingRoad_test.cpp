// The weapon workshop of the late-game player (level 6) over the in-process backend, worked
// with the pointer in the off-screen window: the room's "Weapons" opens the crafting screen on
// melee and UNCOMMON; a craft is started, watched down on the room's badge, shortened by an
// advert and finished for the shown price; the claimed weapon lands in storage on both sides.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "platform/RewardedVideo.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "workshops/crafting/TutorialManagerCrafting.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/CraftingUI.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using Rarity = ItemData::ItemRarity;

// The UID serves both to click the room and to look up its module for the badge check; the
// expected level, recipe figures and level range below belong to this one workshop.
constexpr const char* kWorkshop = "zizeriz_module_3_6";
// Start registers a counter for each of these names and CraftingCalls adds them up. A crafting
// function left out of the list would go unnoticed by the test that expects nothing to be sent.
const std::vector<std::string> kFunctions = {"CraftingStart", "CraftingClaim", "CraftingSpeedupHC", "CraftingSpeedupAd",
                                             "CraftingUpdateAdCharges"};

// The fixture pairs the screen's view with the server's: Start prepares the saved state and enters
// the game, OpenWorkshop brings up the crafting screen, and the Server helpers read the backend's
// state afresh, so that a test can compare both sides after each click.
class CraftingRoadTest : public OffscreenRoadTest {
 protected:
  // `change` lets a test edit the saved state further; it runs inside the launch callback, after
  // the shared edits, so it can override them. An empty function is the default, hence the check
  // before the call. Failed assertions leave only this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void Start(const std::function<void()>& change = {}) {
    LaunchLateGame([this, change] {
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      // Selecting the workshop would start its tutorial, another road's subject.
      StoreClientPreference(TutorialManagerCrafting::_fileName, TutorialManagerBase::TUTORIAL_COMPLETED_STATE);
      if (change) change();
      // Counting begins during the launch, so a total can already include calls made before the
      // test's own clicks. Where that matters a test takes a baseline and compares the difference.
      for (const std::string& f : kFunctions) CountCalls(f);
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  CraftingUI& Screen() const { return *CraftingUI::Instance(); }
  // Also used to come back to the screen after closing it. The instance is checked for null before
  // Screen(), which dereferences it.
  void OpenWorkshop() {
    ASSERT_NO_FATAL_FAILURE(ClickRoom(kWorkshop));
    Draw();
    ASSERT_NO_FATAL_FAILURE(Click("Weapons"));
    StepSeconds(0.5);
    ASSERT_NE(CraftingUI::Instance(), nullptr);
    ASSERT_TRUE(Screen().IsOpen());
    Draw();
  }
  int ServerHC() { return ServerState("virtualCurrency")["HC"].get<int>(); }
  // Returned by value, so each call is a snapshot of the server's line at that moment. A rarity of
  // 0 marks a line without a craft, as the tests expect after a claim and after a refused start.
  json::Value ServerLine() { return ServerState("playerCraftingData")["weaponCraftingProgress"]; }
  int CraftingCalls() const {
    int n = 0;
    for (const std::string& f : kFunctions) n += CallsOf(f);
    return n;
  }
  // The catalog's weapons a melee UNCOMMON craft of levels 15 to 23 matches.
  static std::set<std::string> MatchingMelee() {
    using W = ItemData::WeaponType;
    // Built from the catalog and not from a fixed list of ids, so the claim check accepts
    // whichever matching weapon the server picks.
    std::set<std::string> ids;
    for (const auto& [id, item] : Catalog::Instance()->items) {
      const auto* weapon = dynamic_cast<const catalog::WeaponData*>(item.get());
      // The cast gives null for items that are not weapons. Both level bounds are inclusive: a
      // rarity 2 weapon of level 15 or 23 stays, one of level 14 or 24 is dropped.
      if (!weapon || weapon->rarity != 2 || weapon->training_level_required < 15 || weapon->training_level_required > 23) continue;
      const auto type = static_cast<W>(weapon->weapon_type);
      // NONE counts as melee here, beside the four named melee types.
      if (type == W::NONE || type == W::KNIFE || type == W::WRENCH || type == W::STICK || type == W::BLADE) ids.insert(id);
    }
    return ids;
  }
};

TEST_F(CraftingRoadTest, AWeaponIsCraftedSpedUpAndClaimedIntoStorageOnBothSides) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
  CraftingUI& ui = Screen();
  StepSeconds(0.5);
  Draw();
  EXPECT_EQ(ui.ModuleLevel(), 6);
  EXPECT_EQ(Drawn(*ui.headerText), "MELEE WEAPONS");
  EXPECT_EQ(Drawn(*ui.selectedRarityText), "UNCOMMON ITEM");
  EXPECT_EQ(Drawn(*ui.itemLevelTitleText), "15 - 23");
  // The recipe's 5700 seconds: 3600 + 35 * 60 + 0.
  EXPECT_EQ(Drawn(*ui.timeText), "1h 35m 0s");
  // This cost and the blueprints' 18 are taken from the 900 and 40 held, which gives the 520 and
  // 22 expected after the craft starts.
  EXPECT_EQ(Drawn(*ui.gunpowderCostText), "380");
  EXPECT_EQ(Drawn(*ui.blueprintCostText), "18");
  EXPECT_EQ(Drawn(*ui.currencyDisplay->commonBlueprintText), "40");
  EXPECT_EQ(Drawn(*ui.currencyDisplay->gunpowderText), "900");
  Shot("crafting_start");

  // The ranged tab and back: the header follows.
  ASSERT_NO_FATAL_FAILURE(Click("RANGED"));
  EXPECT_EQ(ui.WeaponType(), crafting::WeaponCraftingType::RANGED);
  // The return to melee matters beyond the header: the craft below uses the selected type, and the
  // claimed weapon is checked against the melee list.
  ASSERT_NO_FATAL_FAILURE(Click("MELEE"));
  Draw();
  EXPECT_EQ(Drawn(*ui.headerText), "MELEE WEAPONS");

  // Craft: the server's blueprints and gunpowder on both sides.
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.craftButton));
  // The start is confirmed by the server, so the screen is polled for up to 5 seconds. The message
  // guards against an empty report list, because a plain timeout can fail here without any report.
  ASSERT_TRUE(StepUntil([&] { return ui.IsCrafting(crafting::CraftingModuleType::WEAPONS_CRAFTING); }, 5))
      << (reports_.empty() ? "" : reports_.front());
  const json::Value progress = ServerState("playerProgressData");
  EXPECT_EQ(progress["playerBlueprints"]["blueprintCurrencies"][0]["amount"], 22);
  EXPECT_EQ(progress["gunpowderAmount"].get<double>(), 520);
  // An UNCOMMON craft is paid in COMMON blueprints: 40 - 18 = 22, on the client as in the server's
  // record above.
  EXPECT_EQ(Player().GetBlueprintCurrencyByType(Rarity::COMMON), 22);
  EXPECT_EQ(Player().Gunpowder, 520);
  Draw();
  EXPECT_EQ(Drawn(*ui.currencyDisplay->gunpowderText), "520");
  EXPECT_EQ(ServerLine()["rarity"], 2);
  EXPECT_EQ(ServerLine()["subtype"], 1);
  EXPECT_EQ(Drawn(*ui.adChargesText), "3 Ads remaining");

  // The room's badge counts down.
  CraftingUI::OnCloseCraftingUI.Invoke();
  Step();
  Draw();
  const ZizerizModuleUI* roomUi = ZizerizManager::Instance()->GetZizerizModuleByUID(kWorkshop)->UI();
  ASSERT_NE(roomUi, nullptr);
  const CraftingModuleDisplayer& badge = *roomUi->_craftingDisplayer;
  ASSERT_TRUE(badge.gameObject().activeInHierarchy());
  // Only a change of text is checked, not its wording, since the exact seconds depend on how long
  // the steps before took.
  const std::string first = Drawn(*badge._timeLeftText);
  EXPECT_FALSE(first.empty());
  StepSeconds(2);
  Draw();
  EXPECT_NE(Drawn(*badge._timeLeftText), first);
  EXPECT_FALSE(badge.IsReady());

  // An advert watched to the end: the server's charges.
  ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
  // The reference cast throws if another advert provider is current, so the test cannot go on
  // without control over the advert's answer.
  auto& ads = dynamic_cast<platform::LocalRewardedVideo&>(platform::RewardedVideo::Current());
  ads.SetAnswer(platform::ShowResult::Finished);
  // Read before the click, because the advert moves this end time. It is in milliseconds: 900'000
  // is 15 minutes off the craft.
  const int64_t endBefore = ServerLine()["timestamp"].get<int64_t>();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.adButton));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("CraftingSpeedupAd") == 1; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(ServerLine()["adsCharges"], 2);
  EXPECT_EQ(ServerLine()["timestamp"].get<int64_t>(), endBefore - 900'000);
  Draw();
  EXPECT_EQ(Drawn(*ui.adChargesText), "2 Ads remaining");

  // Speed up at the shown price: the server's debit.
  Draw();
  // The price is read from the frame just before the click and later compared as text with the
  // debit, so it has to be drawn as bare digits.
  const std::string shown = Drawn(*ui.hcPriceText);
  ASSERT_FALSE(shown.empty());
  const int hc = ServerHC();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.hcButton));
  // Both conditions are needed: the call shows that the request went out, the claim panel that the
  // screen has taken the craft as finished.
  ASSERT_TRUE(StepUntil([&] { return CallsOf("CraftingSpeedupHC") == 1 && ui.claimPanel->activeSelf(); }, 5));
  // Without this a price of "0" and no debit at all would match each other in the next check.
  EXPECT_GT(hc - ServerHC(), 0);
  EXPECT_EQ(std::to_string(hc - ServerHC()), shown);
  EXPECT_EQ(Player().HardCurrency, ServerHC());

  // Claim: an item of the matching list, in storage on both sides.
  const std::set<std::string> before = ServerItemIds();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.claimButton));
  ASSERT_TRUE(StepUntil([&] { return ui.claimedItemPanel->activeSelf(); }, 5)) << (reports_.empty() ? "" : reports_.front());
  std::set<std::string> added;
  for (const std::string& id : ServerItemIds()) {
    if (!before.count(id)) added.insert(id);
  }
  // Exactly one new id, and a fatal check, because the next line dereferences the set's first
  // element.
  ASSERT_EQ(added.size(), 1u);
  const std::string instanceId = *added.begin();
  const json::Value item = ServerItem(instanceId);
  EXPECT_TRUE(MatchingMelee().count(item["id"].get<std::string>())) << item.dump();
  EXPECT_EQ(item["durability"], 5);
  const profile::PlayerItem owned = PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(instanceId);
  EXPECT_EQ(owned.id, item["id"].get<std::string>());
  EXPECT_FALSE(owned.isAtBackpack);
  // The claim has emptied the server's line, although the screen still shows the claimed item.
  EXPECT_EQ(ServerLine()["rarity"], 0);
  Draw();
  const auto shownItem = PlayerItemsManager::Instance()->GetItemDataByInstanceId(instanceId);
  ASSERT_TRUE(shownItem.has_value());
  EXPECT_EQ(Drawn(*ui.claimedNameText), shownItem->Name);
  EXPECT_EQ(Drawn(*ui.claimedLevelText), std::to_string(shownItem->LevelTrainingRequired));
  Shot("crafting_claimed");

  // The claimed item stays across closing and reopening until Done.
  const int afterClaim = CallsOf("CraftingUpdateAdCharges");
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.backButton));
  EXPECT_FALSE(ui.IsOpen());
  ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
  EXPECT_TRUE(ui.claimedItemPanel->activeSelf());
  StepSeconds(0.5);
  ASSERT_NO_FATAL_FAILURE(Click("Done"));
  StepSeconds(2);
  Draw();
  EXPECT_FALSE(ui.claimedItemPanel->activeSelf());
  EXPECT_TRUE(ui.startPanel->activeSelf());
  EXPECT_EQ(Drawn(*ui.selectedRarityText), "UNCOMMON ITEM");
  // The cleared line is recharged once, whether at the reopening or at Done.
  EXPECT_EQ(CallsOf("CraftingUpdateAdCharges") - afterClaim, 1);
  EXPECT_EQ(ui.CraftingProgress().adsCharges, 2) << "the server kept the line's charges";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The refusal must come from the client: the warning appears while neither the call total nor the
// server's line changes.
TEST_F(CraftingRoadTest, TooFewBlueprintsShowTheWarningAndSendNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
  CraftingUI& ui = Screen();
  StepSeconds(0.5);
  // Taken once the screen has opened and settled, so that calls made by the opening itself are not
  // held against the craft button.
  const int before = CraftingCalls();
  // EPIC asks 22 RARE blueprints; the player holds 12.
  ASSERT_NO_FATAL_FAILURE(Click("EPIC"));
  EXPECT_EQ(ui.Rarity(), Rarity::EPIC);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.craftButton));
  StepSeconds(0.5);
  Draw();
  EXPECT_TRUE(Control("OK").has_value()) << Shown();
  EXPECT_NE(Shown().find("NOT ENOUGH BLUEPRINTS"), std::string::npos) << Shown();
  Shot("crafting_not_enough_blueprints");
  EXPECT_EQ(CraftingCalls(), before);
  // No craft was started on the server either, whatever the call counters say.
  EXPECT_EQ(ServerLine()["rarity"], 0);
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
