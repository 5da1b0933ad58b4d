// The crafting screen over a canned backend: the feature switch, the opening's workshop level
// and rarity toggles, the start's two tests and what it sends, the claim's pick, the speed-up's
// price, the progress turning into the claim view and the bound on recharge requests.

#include "workshops/crafting/CraftingUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/GenericWarningEvents.h"
#include "core/ProgressBarController.h"
#include "core/ServerClock.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "workshops/crafting/CraftingDisplays.h"

namespace burrow {
namespace {

using Rarity = ItemData::ItemRarity;
using Module = crafting::CraftingModuleType;
using engine::ui::Text;
using Line = profile::PlayerCurrentCraftingProgress;

// Server time in milliseconds. Tests place a line's end relative to it, so kNow + 90'000 is a
// craft with 90 seconds left.
constexpr int64_t kNow = 1'800'000'000'000;

// ServerClock::Run is handed a component's ref, so the clock lives inside a component that the
// engine owns.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// The blueprint price is fixed to COMMON, so the amount passed in is compared with the player's
// COMMON blueprints, whatever rarity the recipe yields.
titledata::CraftingConfig Recipe(int level, Rarity result, int blueprints, int gunpowder, float seconds, int minLvl,
                                 int maxLvl) {
  titledata::CraftingConfig c;
  c.workshopLevel = level;
  c.resultItemRarity = result;
  c.blueprintsRequiredRarity = Rarity::COMMON;
  c.blueprintsRequiredAmount = blueprints;
  c.gunpowderRequired = gunpowder;
  c.timeRequiredSec = seconds;
  c.minResultItemLevel = minLvl;
  c.maxResultItemLevel = maxLvl;
  return c;
}

// Title data, the profile and the event lists are static and outlive a test. The constructor
// therefore sets up each one the screen reads, and the destructor removes whatever would point
// back into a dead fixture. Tests adjust title data, rooms and lines first, then call Make,
// because waking reads the feature switch only once.
class CraftingUITest : public testing::BackendServiceTest {
 protected:
  CraftingUITest() {
    auto& data = TitleData::craftingData;
    data = {};
    data.adMaxCharges = 3;
    data.adRechargeTimeSec = 600;
    // The gaps matter as much as the rows: level 3 has UNCOMMON and RARE but no EPIC, and level 4
    // has RARE alone, which gives the case of a workshop without the default rarity.
    data.weaponConfigs = {Recipe(3, Rarity::UNCOMMON, 10, 2, 90, 4, 8), Recipe(3, Rarity::RARE, 20, 40, 600, 6, 10),
                          Recipe(4, Rarity::RARE, 30, 50, 700, 7, 11)};
    // Two UNCOMMON rows at different levels show that the outfit room's own level is used: at
    // level 5 the time is 3725 s, and reading level 3 by mistake would give 125 s.
    data.outfitConfigs = {Recipe(3, Rarity::UNCOMMON, 11, 3, 125, 5, 9), Recipe(5, Rarity::UNCOMMON, 12, 4, 3725, 9, 12)};
    // Up to 60 seconds left cost nothing; beyond that, the price is 2 hard currency for a unit of
    // 60 seconds.
    TitleData::gameData.speedUpFreeTime = 60;
    TitleData::gameData.speedUpUnitTime = 60;
    TitleData::gameData.speedUpCostPerUnitTime = 2;
    TitleData::actualABTestSegment.segment = "";
    // Idle lines full of charges: no recharge unless a test asks for one.
    PlayerProfile::playerCraftingData = {};
    for (Line* line : {&PlayerProfile::playerCraftingData.weaponCraftingProgress,
                       &PlayerProfile::playerCraftingData.outfitCraftingProgress}) {
      // Three charges equal adMaxCharges, so neither line is due for a recharge and no unasked
      // request mixes into the recorded calls.
      line->adsCharges = 3;
      line->adRechargeTimestamp = kNow;
    }
    owner = &engine_.CreateObject("ServerClock").AddComponent<ClockOwner>();
    // The time is set before the clock starts running, so the first frame already counts on from
    // kNow.
    owner->clock.Set(kNow);
    owner->clock.Run(owner->ref());
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    // This is the service class the game code calls, over the canned cloud, so tests can check the
    // function names and JSON parameters that are really sent.
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    player->Gunpowder = 100;
    player->HardCurrency = 100;
    SetBlueprints(50);
    // The two rooms have different levels, so a screen that asked for the wrong workshop would
    // show it in ModuleLevel.
    weaponRoom.CurrentLevel = 3;
    outfitRoom.CurrentLevel = 5;
    // Level 0 stands for a weapon workshop that isn't built and gives null, as the hook's contract
    // asks. Any other kind gets the outfit room. The lambda holds this, so the destructor must
    // unset it.
    CraftingScreenHooks::roomOfType = [this](ZizerizModuleSettingData::ZizerizModuleTypes type) -> const ZizerizModuleData* {
      if (type == ZizerizModuleSettingData::ZizerizModuleTypes::WEAPON_WORKSHOP) return weaponRoom.CurrentLevel ? &weaponRoom : nullptr;
      return &outfitRoom;
    };
    // Refusals are collected as text in the order they arrive. std::to_string prints a float with
    // six decimals, so a shortage of 1 reads "gunpowder 1.000000".
    GameEvents::OnGunpowderNotEnough.Add(this, [this](float missing) { told.push_back("gunpowder " + std::to_string(missing)); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("hc"); });
    // Only the texts are kept. A popup with a single button shows up as an entry ending in "|",
    // because its last label is empty.
    GenericWarningEvents::ShowPopup.Add(this, [this](std::string title, std::string body, std::string yes,
                                                     GenericWarningEvents::Action, std::string no,
                                                     GenericWarningEvents::Action) {
      told.push_back(title + "|" + body + "|" + yes + "|" + no);
    });
    Frame();
  }
  ~CraftingUITest() override {
    // The events are static and these listeners capture this. Left in place, an event raised in a
    // later test would call into a destroyed fixture.
    GameEvents::OnGunpowderNotEnough.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    GenericWarningEvents::ShowPopup.RemoveAll(this);
    CraftingScreenHooks::roomOfType = nullptr;
    PlayerProfile::playerCraftingData = {};
    TitleData::craftingData = {};
    TitleData::actualABTestSegment = {};
  }

  // Gives each blueprint rarity the same amount, so a test states one number whatever rarity its
  // recipe costs.
  void SetBlueprints(int each) {
    profile::Blueprints blueprints;
    for (Rarity r : CraftingUI::blueprintRarities) blueprints.blueprintCurrencies.push_back({r, each});
    player->UpdatePlayerBlueprintCurrencies(blueprints);
  }

  engine::Ref<Text> NewText(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    return o.AddComponent<Text>().refAs<Text>();
  }
  // The word template before refAs is required: the type returned by AddComponent<T> depends on T,
  // and without it the compiler would read the < as a comparison.
  template <class T>
  engine::Ref<T> New(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    return o.AddComponent<T>().template refAs<T>();
  }

  // The screen with the controls the rules read, woken with the title data as it is now.
  CraftingUI& Make() {
    engine::GameObject& root = engine_.CreateObject("CraftingUI");
    // The root is inactive while it is being built, so the screen does not wake on AddComponent,
    // when its references are still unset.
    root.SetActive(false);
    CraftingUI& ui = root.AddComponent<CraftingUI>();
    ui.canvas = root.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    ui.headerText = NewText(root, "Header");
    ui.itemLevelTitleText = NewText(root, "Levels");
    ui.timeText = NewText(root, "Time");
    ui.gunpowderCostText = NewText(root, "Gunpowder");
    ui.blueprintCostText = NewText(root, "Blueprints");
    ui.selectedRarityText = NewText(root, "Rarity");
    ui.craftButton = New<engine::ui::Button>(root, "Craft");
    ui.hcButton = New<engine::ui::Button>(root, "SpeedUp");
    ui.hcPriceText = NewText(root, "Price");
    ui.adChargesText = NewText(root, "Charges");
    ui.claimButton = New<engine::ui::Button>(root, "Claim");
    ui.doneButton = New<engine::ui::Button>(root, "Done");
    ui.uncommonToggle = New<engine::ui::Toggle>(root, "UNCOMMON");
    ui.rareToggle = New<engine::ui::Toggle>(root, "RARE");
    ui.epicToggle = New<engine::ui::Toggle>(root, "EPIC");
    ui.legendaryToggle = New<engine::ui::Toggle>(root, "LEGENDARY");
    // The panels are separate objects outside the root. Tests read activeSelf, an object's own
    // flag, so where they hang makes no difference.
    ui.startPanel = engine_.CreateObject("Start").ref();
    ui.progressPanel = engine_.CreateObject("Progress").ref();
    ui.speedupPanel = engine_.CreateObject("Speed-up").ref();
    ui.claimPanel = engine_.CreateObject("Claim Panel").ref();
    ui.claimedItemPanel = engine_.CreateObject("Claimed").ref();
    ui.progressBar = New<ProgressBarController>(root, "Bar");
    ui.progressBar->progressBarFillImage = New<engine::ui::Image>(root, "Fill");
    using W = crafting::WeaponCraftingType;
    using C = ItemData::ClothType;
    // The first pair fixes the element type and the braced ones convert to it. The order sets the
    // indices tests use: in both lists, 0 is melee and 1 is ranged. Exactly one half of each pair
    // is not NONE, and that half decides which list the tab joins.
    for (auto [w, c] : {std::pair{W::MELEE, C::NONE}, {W::RANGED, C::NONE}, {W::NONE, C::MELEE}, {W::NONE, C::RANGED}}) {
      auto tab = New<CraftTypeTabController>(root, "Tab");
      tab->weaponCraftType = w;
      tab->outfitCraftType = c;
      (w != W::NONE ? ui.weaponTabButtons : ui.armorTabButtons).push_back(tab);
    }
    // The screen wakes here, with its controls in place. Activating it earlier would have it wire
    // buttons that are not there yet.
    root.SetActive(true);
    return ui;
  }

  // The crafting requests but the recharges, which a canned reply's cleared line asks for.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& call : cloud_->calls) {
      // rfind with position 0 matches only at the start of the name, so this is a prefix test that
      // doesn't search the rest of the string.
      if (call.function.rfind("Crafting", 0) == 0 && call.function != "CraftingUpdateAdCharges") out.push_back(call.function);
    }
    return out;
  }
  int Recharges() const {
    int n = 0;
    for (const auto& call : cloud_->calls) n += call.function == "CraftingUpdateAdCharges";
    return n;
  }
  // Walks the calls backwards to find the latest one of that name, and returns an empty value when
  // there was none. Calls cleared by a test are gone from here too, so read the parameters before
  // clearing.
  engine::json::Value LastParameters(const std::string& function) const {
    for (auto it = cloud_->calls.rbegin(); it != cloud_->calls.rend(); ++it) {
      if (it->function == function) return engine::json::Value::parse(it->parameters);
    }
    return {};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  ClockOwner* owner = nullptr;
  PlayerData* player = nullptr;
  ZizerizModuleData weaponRoom, outfitRoom;
  std::vector<std::string> told;
};

// With abTesting off the segment is ignored, so "A" still gets the feature; with it on, only "B"
// does. An unavailable screen must also stay deaf to the opening event and to its craft button.
TEST_F(CraftingUITest, TheSwitchWiresTheScreenOnlyWithoutTheTestOrInSegmentB) {
  const struct {
    bool abTesting;
    const char* segment;
    bool available;
  } cases[] = {{false, "A", true}, {true, "B", true}, {true, "A", false}, {true, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.segment) + (c.abTesting ? " tested" : " untested"));
    // Both values must be set before Make, since the screen decides on waking whether to wire
    // itself.
    TitleData::craftingData.abTesting = c.abTesting;
    TitleData::actualABTestSegment.segment = c.segment;
    player->Gunpowder = 100;  // the canned reply of the row before spent it all
    SetBlueprints(50);
    CraftingUI& ui = Make();
    EXPECT_EQ(ui.IsWired(), c.available);
    EXPECT_FALSE(ui.IsOpen());
    CraftingUI::OnOpenWeaponCraftingUI.Invoke();
    EXPECT_EQ(ui.IsOpen(), c.available);
    ui.craftButton->onClick.Invoke();
    // Leaves time for the request to go out and its canned reply to be handled, so neither spills
    // into the next row.
    Frames(3);
    EXPECT_EQ(!Sent().empty() && Sent()[0] == "CraftingStart", c.available)
        << "the craft button is wired only with the feature";
    // Sent looks at the first recorded call, so a CraftingStart left over from this row would make
    // an unavailable row look wired.
    cloud_->calls.clear();
    // The opening event is static. Destroying the screen at once leaves the next row's screen as
    // the only one to answer it.
    engine_.DestroyImmediate(ui.gameObject());
  }
}

// Follows one screen through two openings. The first shows the defaults and then the player's
// choices; the second shows that neither the RARE toggle nor the ranged tab carries over to the
// other workshop.
TEST_F(CraftingUITest, EachOpeningShowsMeleeUncommonAndTheRecipeOfTheOpenedWorkshopsLevel) {
  CraftingUI& ui = Make();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  EXPECT_EQ(ui.ModuleLevel(), 3);
  EXPECT_EQ(ui.headerText->text, "MELEE WEAPONS");
  EXPECT_EQ(ui.Rarity(), Rarity::UNCOMMON);
  EXPECT_EQ(ui.selectedRarityText->text, "UNCOMMON ITEM");
  // The recipe's 90 seconds are written as 1m 30s, without an hour part.
  EXPECT_EQ(ui.timeText->text, "1m 30s");
  EXPECT_EQ(ui.itemLevelTitleText->text, "4 - 8");
  EXPECT_TRUE(ui.uncommonToggle->gameObject().activeSelf());
  EXPECT_TRUE(ui.rareToggle->gameObject().activeSelf());
  // A toggle is shown only for a rarity that has a recipe at this level, and level 3 has no EPIC
  // row.
  EXPECT_FALSE(ui.epicToggle->gameObject().activeSelf());
  EXPECT_TRUE(ui.uncommonToggle->isOn());
  // The player's rarity and tab stay until the next opening.
  ui.rareToggle->Click();
  EXPECT_EQ(ui.Rarity(), Rarity::RARE);
  EXPECT_EQ(ui.gunpowderCostText->text, "40");
  ui.weaponTabButtons[1]->Click();
  EXPECT_EQ(ui.headerText->text, "RANGED WEAPONS");
  EXPECT_TRUE(ui.weaponTabButtons[1]->IsSelected());
  EXPECT_FALSE(ui.weaponTabButtons[0]->IsSelected());

  // The outfit workshop, one level up, with UNCOMMON selected again: its own row.
  CraftingUI::OnCloseCraftingUI.Invoke();
  CraftingUI::OnOpenArmorCraftingUI.Invoke();
  EXPECT_EQ(ui.ModuleLevel(), 5);
  EXPECT_EQ(ui.headerText->text, "MELEE OUTFITS");
  EXPECT_EQ(ui.Rarity(), Rarity::UNCOMMON);
  // 3725 seconds are 3600 + 2 * 60 + 5, hence all three parts.
  EXPECT_EQ(ui.timeText->text, "1h 2m 5s");
  EXPECT_EQ(ui.blueprintCostText->text, "12");
  EXPECT_EQ(ui.itemLevelTitleText->text, "9 - 12");
  // RARE was visible for the weapon workshop, but the outfit recipes hold no RARE row, so
  // visibility has to be worked out again on each opening.
  EXPECT_FALSE(ui.rareToggle->gameObject().activeSelf());
  EXPECT_TRUE(ui.armorTabButtons[0]->IsSelected());
}

// UNCOMMON stays selected although level 4 offers only RARE. The screen then shows a zero row, and
// what has to hold is that such a row can't be started.
TEST_F(CraftingUITest, ALevelWithoutUncommonHidesItsToggleAndOffersNoStart) {
  weaponRoom.CurrentLevel = 4;
  CraftingUI& ui = Make();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  // Two errors are expected for one missing recipe: the lookup's own and the screen's, which
  // carries its ClassName prefix.
  EXPECT_TRUE(log_.Contains("Crafting config for WorkshopLevel 4 & Rarity UNCOMMON not found!", engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("<b>CraftingUI: </b>No recipe for workshop level 4 and rarity UNCOMMON", engine::LogLevel::Error));
  EXPECT_EQ(ui.Rarity(), Rarity::UNCOMMON);
  EXPECT_FALSE(ui.uncommonToggle->gameObject().activeSelf());
  EXPECT_TRUE(ui.rareToggle->gameObject().activeSelf());
  EXPECT_EQ(ui.timeText->text, "0s");
  EXPECT_FALSE(ui.craftButton->interactable);
  // Calls the handler directly because a disabled button only stops clicks; the handler has to
  // refuse a missing recipe by itself.
  ui.HandleCraftButtonClicked();  // even a call past the button
  Frames(3);
  EXPECT_TRUE(Sent().empty()) << "a zero row is never sent";
  // Its own rarity offers the start again.
  ui.rareToggle->Click();
  EXPECT_TRUE(ui.craftButton->interactable);
}

TEST_F(CraftingUITest, TheStartsTwoTestsSpareARefusedRequest) {
  // The UNCOMMON row costs 2 gunpowder and 10 blueprints. Holding exactly that is enough. 1.9
  // gunpowder counts as 1, so 1 is reported missing rather than 0.1. With 9 blueprints the popup
  // appears instead, and in both refusals nothing reaches the server.
  const struct {
    const char* name;
    float gunpowder;
    int blueprints;
    std::vector<std::string> told;
    bool sent;
  } cases[] = {
      {"exactly enough", 2.0f, 10, {}, true},
      {"floored below", 1.9f, 10, {"gunpowder 1.000000"}, false},
      {"one blueprint short", 100, 9,
       {"NOT ENOUGH BLUEPRINTS|You do not have enough resources. Dismantle items in the Equipment menu to get more "
        "blueprints.|OK|"},
       false},
  };
  CraftingUI& ui = Make();
  // Kept outside the loop because each row clears the recorded calls, and only the first row sends
  // anything.
  engine::json::Value last;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    cloud_->calls.clear();
    // Set anew for each row, since a handled reply replaces the player's amounts with the
    // server's.
    player->Gunpowder = c.gunpowder;
    SetBlueprints(c.blueprints);
    CraftingUI::OnOpenWeaponCraftingUI.Invoke();
    ui.craftButton->onClick.Invoke();
    Frames(3);  // the canned reply leaves the line idle for the next row
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(Sent(), c.sent ? std::vector<std::string>{"CraftingStart"} : std::vector<std::string>{});
    if (c.sent) last = LastParameters("CraftingStart");
  }
  const engine::json::Value& sent = last;
  // The weapon workshop goes out as module 0 and its melee tab as subtype 1. The recipe travels
  // along whole, so these fields can be compared with the level 3 UNCOMMON row.
  EXPECT_EQ(sent["moduleType"], 0);
  EXPECT_EQ(sent["subtype"], 1);
  EXPECT_EQ(sent["craftingConfig"]["workshopLevel"], 3);
  EXPECT_EQ(sent["craftingConfig"]["gunpowderRequired"], 2);
  EXPECT_EQ(sent["craftingConfig"]["blueprintsRequiredAmount"], 10);
}

// The reply's amounts are chosen so that local arithmetic can't produce them: 100 - 2 would leave
// 98 gunpowder and 50 - 10 would leave 40 blueprints, while the server says 61 and 7.
TEST_F(CraftingUITest, TheStartsReplySetsTheLineAndTheCurrenciesFromTheServer) {
  CraftingUI& ui = Make();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  // The line ends 90 seconds after kNow, so it is running and not yet claimable. The rarity comes
  // as a number in the line and as a name in the blueprints, and both forms have to parse.
  cloud_->Answer("CraftingStart", R"({"success":true,"errorCode":"","gunpowder":61,
    "craftingProgress":{"workshopLevel":3,"rarity":2,"subtype":1,"timestamp":)" + std::to_string(kNow + 90'000) +
                                      R"(,"minLvl":4,"maxLvl":8,"adsCharges":2,"adRechargeTimestamp":)" + std::to_string(kNow) +
                                      R"(},"blueprints":{"blueprintCurrencies":[{"rarity":"COMMON","amount":7}]}})");
  ui.craftButton->onClick.Invoke();
  Frames(5);
  EXPECT_TRUE(ui.IsCrafting(Module::WEAPONS_CRAFTING));
  EXPECT_EQ(player->Gunpowder, 61);
  EXPECT_EQ(player->GetBlueprintCurrencyByType(Rarity::COMMON), 7);
  EXPECT_TRUE(ui.progressPanel->activeSelf());
  EXPECT_FALSE(ui.startPanel->activeSelf());
  EXPECT_EQ(ui.adChargesText->text, "2 Ads remaining");
  EXPECT_TRUE(ui.speedupPanel->activeSelf());
  EXPECT_FALSE(ui.claimPanel->activeSelf());
  EXPECT_TRUE(reports_.empty()) << reports_.front().extraMessage;
}

// A reply with success false leaves the line idle and produces both a report and a log entry.
TEST_F(CraftingUITest, AFailedStartIsReportedAsTheClientsFault) {
  CraftingUI& ui = Make();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  cloud_->Answer("CraftingStart", R"({"success":false,"errorCode":"REFUSED_BUSY"})");
  ui.craftButton->onClick.Invoke();
  Frames(5);
  // An ASSERT rather than an EXPECT, because calling back() on an empty vector is undefined.
  ASSERT_FALSE(reports_.empty());
  const testing::Report& r = reports_.back();
  EXPECT_EQ(r.origin, ErrorManager::GameExceptionOrigin::CLIENT_LOGIC);
  EXPECT_EQ(r.type, ErrorManager::GameExceptionType::CRAFTING_START);
  EXPECT_TRUE(log_.Contains("<b>CraftingUI: </b>TryStartCrafting Error: ", engine::LogLevel::Error));
  EXPECT_FALSE(ui.IsCrafting(Module::WEAPONS_CRAFTING));
}

// Checks the boundary of the free time: 60 seconds left against a free time of 60 is still free,
// yet the request is sent, with a cost of 0.
TEST_F(CraftingUITest, ATimeLeftEqualToTheFreeTimeIsSentAtPriceZero) {
  Line& line = PlayerProfile::playerCraftingData.weaponCraftingProgress;
  line.workshopLevel = 3;
  line.rarity = Rarity::UNCOMMON;
  line.subtype = 1;
  line.timestamp = kNow + 60'000;
  CraftingUI& ui = Make();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  EXPECT_EQ(ui.hcPriceText->text, "0");
  // An empty purse must not block a price of zero.
  player->HardCurrency = 0;
  ui.hcButton->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"CraftingSpeedupHC"});
  EXPECT_EQ(LastParameters("CraftingSpeedupHC")["hcCost"], 0);
  // A second above it costs a unit, which an empty purse can't pay.
  line.timestamp = kNow + 61'000;
  cloud_->calls.clear();
  ui.hcButton->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(Sent().empty());
  // The list holds exactly one entry for both clicks, which also shows that the free speed-up
  // raised no complaint about currency.
  EXPECT_EQ(told, std::vector<std::string>{"hc"});
}

// Nothing calls SetupView after the opening, so the change to the claim view has to come from the
// screen's own per-frame update.
TEST_F(CraftingUITest, ACraftEndingWhileShownTurnsIntoTheClaimViewByItself) {
  Line& line = PlayerProfile::playerCraftingData.weaponCraftingProgress;
  line.workshopLevel = 3;
  line.rarity = Rarity::RARE;
  line.timestamp = kNow + 500;
  CraftingUI& ui = Make();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  EXPECT_EQ(ui.Rarity(), Rarity::RARE) << "the running craft's rarity";
  EXPECT_TRUE(ui.speedupPanel->activeSelf());
  EXPECT_FALSE(ui.claimPanel->activeSelf());
  // The line ends after 500 ms. Twenty frames reach about 333 ms, still before the end, and twenty
  // more about 667 ms, safely past it.
  Frames(20);  // a third of a second
  EXPECT_FALSE(ui.claimPanel->activeSelf());
  Frames(20);
  EXPECT_TRUE(ui.claimPanel->activeSelf());
  EXPECT_FALSE(ui.speedupPanel->activeSelf());
}

// Covers two separate guards: one against asking again while a request is in flight, the other
// against asking forever when a reply leaves the recharge due.
TEST_F(CraftingUITest, ARechargeIsAskedOnceAtATimeAndOncePerOpeningWhenItsReplyLeavesItDue) {
  Line& line = PlayerProfile::playerCraftingData.weaponCraftingProgress;
  line.adsCharges = 0;
  line.adRechargeTimestamp = 0;  // a player who never crafted
  // The reply changes nothing: the recharge stays due.
  cloud_->Answer("CraftingUpdateAdCharges",
                 R"({"success":true,"errorCode":"","playerCraftingData":{"weaponCraftingProgress":{"adsCharges":0},
                     "outfitCraftingProgress":{"adsCharges":3,"adRechargeTimestamp":)" + std::to_string(kNow) + "}}}");
  CraftingUI& ui = Make();
  // Holding the replies keeps the first request in flight, so the two extra SetupView calls meet
  // the first guard and not the second.
  cloud_->hold = true;
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  ui.SetupView();
  ui.SetupView();
  Frames(1);
  EXPECT_EQ(Recharges(), 1) << "one request in flight";
  cloud_->hold = false;
  cloud_->Release();
  Frames(5);
  // The reply has arrived and the line is still due, so nothing is in flight any more and only the
  // per-opening limit holds back another request.
  ui.SetupView();
  ui.rareToggle->Click();
  Frames(5);
  EXPECT_EQ(Recharges(), 1) << "no more in this opening";
  CraftingUI::OnCloseCraftingUI.Invoke();
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  Frames(5);
  EXPECT_EQ(Recharges(), 2) << "the next opening asks again";
}

// Both outside events go through the shared close event, so other listeners hear it as well as the
// screen.
TEST_F(CraftingUITest, TheMarketAndTheRoomPanelsClosingCloseTheScreen) {
  CraftingUI& ui = Make();
  int closes = 0;
  CraftingUI::OnCloseCraftingUI.Add(this, [&] { ++closes; });
  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  EXPECT_EQ(closes, 1) << "raised while closed too";
  CraftingUI::OnOpenWeaponCraftingUI.Invoke();
  ASSERT_TRUE(ui.IsOpen());
  GameEvents::OnZizerizInformationOptionClosed.Invoke();
  EXPECT_FALSE(ui.IsOpen());
  EXPECT_TRUE(log_.Contains("<b>CraftingUI: </b>Close Panel", engine::LogLevel::Info));
  // The listener refers to the local closes, and the fixture's destructor does not clear this
  // event, so it must be removed before the test returns.
  CraftingUI::OnCloseCraftingUI.RemoveAll(this);
}

// ---- the claim's pick

std::shared_ptr<catalog::ItemData> Weapon(int rarity, int level, ItemData::WeaponType type) {
  auto w = std::make_shared<catalog::WeaponData>();
  w->type = EquipType::Weapon;
  w->rarity = rarity;
  w->training_level_required = level;
  w->weapon_type = static_cast<int>(type);
  return w;
}
// The catalog stores the cloth type as a plain number; in the cases below 1 is a melee coat and 2
// a ranged one.
std::shared_ptr<catalog::ItemData> Cloth(int rarity, int level, int clothType) {
  auto c = std::make_shared<catalog::ClothData>();
  c->type = EquipType::Cloth;
  c->rarity = rarity;
  c->training_level_required = level;
  c->cloth_type = clothType;
  return c;
}

// PickClaimedItem is static, so the test needs a catalog but no screen. Each row fills the catalog
// so that one step of the choice decides, with near misses beside the expected items.
TEST_F(CraftingUITest, TheClaimPicksTheMatchingListThenTheFallbackThenTheModulesClassOnly) {
  using W = ItemData::WeaponType;
  constexpr int kRare = 3, kEpic = 4, kUncommon = 2;
  Catalog& catalog = engine_.CreateObject("Catalog").AddComponent<Catalog>();
  // The craft is RARE with levels 5 to 10. In the first row the knife at 7 and the blade at 5 both
  // match, so the lower bound is inclusive. Without a match, an EPIC item inside the window or a
  // RARE one below it will do, but a RARE rifle inside it won't for a melee craft. Failing that,
  // anything of the module's class is taken, even a level 30 knife.
  const struct {
    const char* name;
    Module module;
    int subtype;
    std::vector<std::pair<std::string, std::shared_ptr<catalog::ItemData>>> items;
    std::set<std::string> picks;
    // Set for the rows where no item matches exactly: a fallback still gives an item, but it must
    // be logged as an error.
    bool error;
  } cases[] = {
      {"matching before anything",
       Module::WEAPONS_CRAFTING, 1,
       {{"knife", Weapon(kRare, 7, W::KNIFE)}, {"blade", Weapon(kRare, 5, W::BLADE)}, {"epic", Weapon(kEpic, 7, W::KNIFE)},
        {"low", Weapon(kRare, 2, W::RIFLE)}},
       {"knife", "blade"}, false},
      {"higher rarity in the window only as fallback",
       Module::WEAPONS_CRAFTING, 1,
       {{"epic", Weapon(kEpic, 7, W::KNIFE)}, {"rifle", Weapon(kRare, 7, W::RIFLE)}, {"cheap", Weapon(kUncommon, 7, W::KNIFE)}},
       {"epic"}, true},
      {"below the window any sub-type",
       Module::WEAPONS_CRAFTING, 1, {{"low rifle", Weapon(kRare, 3, W::RIFLE)}, {"high knife", Weapon(kRare, 11, W::KNIFE)}},
       {"low rifle"}, true},
      {"chemical never matches",
       Module::WEAPONS_CRAFTING, 3, {{"knife", Weapon(kRare, 7, W::KNIFE)}, {"low", Weapon(kRare, 4, W::GUN)}},
       {"low"}, true},
      {"nothing fits: the module's class, never another",
       Module::WEAPONS_CRAFTING, 2, {{"coat", Cloth(kRare, 7, 2)}, {"old knife", Weapon(1, 30, W::KNIFE)}},
       {"old knife"}, true},
      {"outfits by their cloth type",
       Module::OUTFIT_CRAFTING, 2,
       {{"ranged coat", Cloth(kRare, 6, 2)}, {"melee coat", Cloth(kRare, 6, 1)}, {"rifle", Weapon(kRare, 6, W::RIFLE)}},
       {"ranged coat"}, false},
  };
  Line line;
  line.rarity = Rarity::RARE;
  line.minLvl = 5;
  line.maxLvl = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    catalog.items.clear();
    for (const auto& [id, item] : c.items) catalog.items[id] = item;
    line.subtype = c.subtype;
    // Created anew for each row, so an error logged by an earlier row can't satisfy this one.
    engine::LogCapture log;
    std::set<std::string> picked;
    // The pick is random among the candidates. Forty draws make it very likely that both knife and
    // blade turn up, and a single wrong pick would spoil the set.
    for (int i = 0; i < 40; ++i) picked.insert(CraftingUI::PickClaimedItem(line, c.module));
    EXPECT_EQ(picked, c.picks);
    EXPECT_EQ(log.Contains("that matches rarity [RARE], level [5 - 10], and subtype [" + std::to_string(c.subtype),
                           engine::LogLevel::Error),
              c.error);
  }
  catalog.items.clear();
  EXPECT_EQ(CraftingUI::PickClaimedItem(line, Module::WEAPONS_CRAFTING), "") << "an empty catalog gives nothing to ask";
}

}  // namespace
}  // namespace burrow
