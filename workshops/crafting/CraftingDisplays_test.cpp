// The crafting screen's displays: the counters follow the player's currencies while shown, a
// tab reports its clicks and keeps its animator in step, a cost row writes its recipe.

#include "workshops/crafting/CraftingDisplays.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "core/Utils.h"
#include "engine/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "workshops/crafting/CraftingUI.h"

namespace burrow {
namespace {

using engine::ui::Text;

// The player data and the asset manager are created before any display, since the displays reach
// them through Instance() and skip their work when it gives null.
class CraftingDisplaysTest : public ::testing::Test {
 protected:
  CraftingDisplaysTest() {
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.CreateObject("Assets").AddComponent<AssetManager>();
  }
  // Each text gets an object of its own. Starting words let a test tell an untouched text from a
  // rewritten one.
  engine::Ref<Text> NewText(const std::string& name, const std::string& words = "") {
    Text& t = bed.engine.CreateObject(name).AddComponent<Text>();
    t.text = words;
    return t.refAs<Text>();
  }

  testing::CloudTestBed bed;
  PlayerData* player = nullptr;
};

TEST_F(CraftingDisplaysTest, TheCountersShowThePlayersCurrenciesOnlyWhileEnabled) {
  engine::GameObject& o = bed.engine.CreateObject("Counters");
  // Kept inactive while the fields are filled, so that OnEnable runs with them in place once the
  // object is activated.
  o.SetActive(false);
  auto& counters = o.AddComponent<CraftingBlueprintCurrencyDisplay>();
  counters.commonBlueprintText = NewText("Common");
  counters.rareBlueprintText = NewText("Rare");
  counters.legendaryBlueprintText = NewText("Legendary");  // uncommon and epic have none
  counters.gunpowderText = NewText("Gunpowder");
  counters.hcText = NewText("HC", "old");
  counters.startCraftingCurrencyDisplay = bed.engine.CreateObject("Start").ref();
  counters.inProgressCraftingCurrencyDisplay = bed.engine.CreateObject("In Progress").ref();
  // Written straight to the field with no event raised, so the "1,200" below can only come from
  // OnEnable.
  player->HardCurrency = 1200;
  o.SetActive(true);
  EXPECT_EQ(counters.hcText->text, "1,200") << "current as soon as it is shown";
  // Put back to a marker, so that any later write to this text would show.
  counters.hcText->text = "old";

  // The update itself must raise the blueprint event, as the test doesn't. The first, third and
  // fifth amounts reach texts; the counters without one are skipped.
  player->UpdatePlayerBlueprintCurrencies(profile::Blueprints(12, 3, 4500, 6, 1'000'000));
  EXPECT_EQ(counters.commonBlueprintText->text, "12");
  EXPECT_EQ(counters.rareBlueprintText->text, "4,500");
  EXPECT_EQ(counters.legendaryBlueprintText->text, "1,000,000");
  player->Gunpowder = 1234.9f;
  GameEvents::OnGunpowderHasChanged.Invoke();
  EXPECT_EQ(counters.gunpowderText->text, "1,234") << "floored, then grouped";

  // The shared update leaves the hard currency; only its own event writes it.
  player->HardCurrency = 2500;
  // Called directly, this stands for what OnInitialized triggers: 2500 is already in the player
  // data, yet the marker survives.
  counters.UpdateCurrenciesDisplay();
  EXPECT_EQ(counters.hcText->text, "old");
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  EXPECT_EQ(counters.hcText->text, "2,500");

  // Hidden, it follows nothing.
  o.SetActive(false);
  player->HardCurrency = 7;
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  player->Gunpowder = 5;
  // Would rewrite gunpowder as 5 if the listener had outlived the disabling.
  GameEvents::OnInitialized.Invoke();
  EXPECT_EQ(counters.hcText->text, "2,500");
  EXPECT_EQ(counters.gunpowderText->text, "1,234");

  // Both directions are tried, so each group is seen switched on and switched off.
  for (bool crafting : {true, false}) {
    counters.ToggleCraftingView(crafting);
    EXPECT_EQ(counters.inProgressCraftingCurrencyDisplay->activeSelf(), crafting);
    EXPECT_EQ(counters.startCraftingCurrencyDisplay->activeSelf(), !crafting);
  }
}

// Runs the same steps for a weapon tab, an outfit tab and a tab with neither type, since clicks
// and selection must not depend on the type.
TEST_F(CraftingDisplaysTest, ATabNamesItsSubTypeReportsItsClicksAndKeepsItsAnimatorInStep) {
  struct Case {
    crafting::WeaponCraftingType weapon;
    ItemData::ClothType outfit;
    std::string label;
  };
  const Case cases[] = {
      {crafting::WeaponCraftingType::RANGED, ItemData::ClothType::NONE, "RANGED"},
      {crafting::WeaponCraftingType::NONE, ItemData::ClothType::CHEMICAL, "CHEMICAL"},
      {crafting::WeaponCraftingType::NONE, ItemData::ClothType::NONE, "editor"},  // misconfigured: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& o = bed.engine.CreateObject("Tab");
    // The type, button and animator must be set before activation, because Awake reads them to
    // write the label and bind the click.
    o.SetActive(false);
    auto& button = o.AddComponent<engine::ui::Button>();
    auto& animator = o.AddComponent<engine::Animator>();
    animator.AddBool(CraftTypeTabController::kSelectedParameter);
    auto& tab = o.AddComponent<CraftTypeTabController>();
    tab.weaponCraftType = c.weapon;
    tab.outfitCraftType = c.outfit;
    tab._button = button.refAs<engine::ui::Button>();
    tab._animator = animator.refAs<engine::Animator>();
    // "editor" stands for the scene's own label; the third case expects it to remain.
    tab._typeText = NewText("Label", "editor");
    o.SetActive(true);
    EXPECT_EQ(tab._typeText->text, c.label);

    std::vector<CraftTypeTabController*> clicked;
    // Fails the test if it is ever called, which proves that Setup replaces the callback rather
    // than adding to it.
    tab.OnClicked = [&](CraftTypeTabController&) { ADD_FAILURE() << "replaced by the set-up"; };
    tab.Setup([&](CraftTypeTabController& t) { clicked.push_back(&t); }, true);
    // A new tab is unselected, so starting it as selected is a real change and reaches the
    // animator.
    EXPECT_TRUE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
    button.Click();
    // One click gives exactly one call, carrying this very tab.
    EXPECT_EQ(clicked, std::vector<CraftTypeTabController*>{&tab});

    // The same value leaves the animator alone; a tab shown again writes its state.
    animator.SetBool(CraftTypeTabController::kSelectedParameter, false);
    // The animator was just set to false behind the tab's back. The tab still holds true, so this
    // call returns early and the animator stays false.
    tab.SetSelected(true);
    EXPECT_FALSE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
    // Switching off and on runs OnEnable, which writes the kept state without comparing it first.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
    tab.SetSelected(false);
    EXPECT_FALSE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
  }
}

TEST_F(CraftingDisplaysTest, ACostRowWritesItsRecipe) {
  // The row's two images are left unset, so this also shows that Setup gets by without them.
  auto& row = bed.engine.CreateObject("Row").AddComponent<CraftCostDisplayController>();
  row.rarityText = NewText("Rarity");
  row.blueprintCostText = NewText("Blueprints");
  row.gunpowdercostText = NewText("Gunpowder");
  row.timeCostText = NewText("Time");
  titledata::CraftingConfig recipe;
  // The two rarities differ on purpose: a label built from the blueprints' rarity would read "RARE
  // ITEM" and fail.
  recipe.resultItemRarity = ItemData::ItemRarity::EPIC;
  recipe.blueprintsRequiredRarity = ItemData::ItemRarity::RARE;
  recipe.blueprintsRequiredAmount = 1500;
  recipe.gunpowderRequired = 12000;
  recipe.timeRequiredSec = 5400;
  row.Setup(recipe);
  EXPECT_EQ(row.rarityText->text, "EPIC ITEM");
  EXPECT_EQ(row.blueprintCostText->text, "1,500");
  EXPECT_EQ(row.gunpowdercostText->text, "12,000");
  EXPECT_EQ(row.timeCostText->text, Utils::FormatTime(5400));
  // The expected time comes from the same formatter, so the line above would also pass if both
  // were empty; this rules that out.
  EXPECT_FALSE(row.timeCostText->text.empty());
}

// Adds a server clock set to a fixed time, the crafting screen and a single weapon recipe, so that
// progress can be worked out exactly.
class CraftingLinesTest : public CraftingDisplaysTest {
 protected:
  static constexpr int64_t kNow = 1'767'225'600'000;
  CraftingLinesTest() {
    // Title data is static and outlives the test, so it is saved before the recipe replaces it and
    // restored in the destructor.
    saved_ = TitleData::craftingData;
    clockOwner_ = &bed.engine.CreateObject("Server Clock").AddComponent<engine::Component>();
    clock_.Set(kNow);
    clock_.Run(clockOwner_->ref());
    screen = &bed.engine.CreateObject("Crafting").AddComponent<CraftingUI>();
    titledata::CraftingConfig recipe;
    // The recipe is for level 2, RARE, 100 seconds. A line is measured against it only when its
    // rarity and level both match.
    recipe.workshopLevel = 2;
    recipe.resultItemRarity = ItemData::ItemRarity::RARE;
    recipe.timeRequiredSec = 100;
    TitleData::craftingData.weaponConfigs = {recipe};
  }
  ~CraftingLinesTest() override {
    TitleData::craftingData = saved_;
    // The player's crafting lines are static too; left in place, they would show up as running
    // crafts in later tests.
    PlayerProfile::playerCraftingData = {};
  }
  // The timestamp is the moment the craft ends, in milliseconds, so a negative leftMs makes a
  // craft that is already over.
  static profile::PlayerCurrentCraftingProgress Line(ItemData::ItemRarity rarity, int level, int64_t leftMs) {
    profile::PlayerCurrentCraftingProgress line;
    line.rarity = rarity;
    line.workshopLevel = level;
    line.timestamp = kNow + leftMs;
    return line;
  }

  ServerClock clock_;
  engine::Component* clockOwner_ = nullptr;
  CraftingUI* screen = nullptr;
  titledata::CraftingData saved_;
};

TEST_F(CraftingLinesTest, ALinesProgressIsTheShareOfItsOwnRecipesTimeThatHasPassed) {
  using Type = crafting::CraftingModuleType;
  struct Case {
    const char* name;
    profile::PlayerCurrentCraftingProgress line;
    float progress;
    std::string text;
  };
  // With 25 of 100 seconds left, progress is 1 - 25/100 = 0.75. The idle line's timestamp equals
  // the present, yet it gives 0 and no text: rarity NONE is what marks a line idle. Without a
  // recipe a running line stays at 0, but a finished one still counts as 1.
  const Case cases[] = {
      {"idle", Line(ItemData::ItemRarity::NONE, 2, 0), 0, ""},
      {"a quarter left", Line(ItemData::ItemRarity::RARE, 2, 25'000), 0.75f, Utils::FormatTime(25)},
      {"done", Line(ItemData::ItemRarity::RARE, 2, -1'000), 1, "READY"},
      // Started at another level, whose recipe is gone: nothing to measure against.
      {"no recipe, running", Line(ItemData::ItemRarity::RARE, 3, 25'000), 0, Utils::FormatTime(25)},
      {"no recipe, done", Line(ItemData::ItemRarity::RARE, 3, 0), 1, "READY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen reads the line afresh on each call, so replacing it needs no engine step.
    PlayerProfile::playerCraftingData.weaponCraftingProgress = c.line;
    EXPECT_FLOAT_EQ(screen->GetNormalizedWeaponCraftProgress(), c.progress);
    EXPECT_EQ(screen->GetWeaponCraftingTimeLeftText(), c.text);
    EXPECT_FLOAT_EQ(screen->GetNormalizedOutfitCraftProgress(), 0) << "the other line is idle";
  }
  // A value outside the enum is refused with an exception rather than answered as one of the two
  // lines.
  EXPECT_THROW(screen->GetCraftingProgress(static_cast<Type>(7)), std::logic_error);
}

TEST_F(CraftingLinesTest, TheBadgeCountsDownAndTurnsReadyInTheFrameTheCraftEnds) {
  PlayerProfile::playerCraftingData.outfitCraftingProgress = Line(ItemData::ItemRarity::RARE, 2, 30'000);
  engine::GameObject& o = bed.engine.CreateObject("Badge");
  // Inactive until Show, which activates the object itself after the groups and the text have been
  // assigned.
  o.SetActive(false);
  auto& badge = o.AddComponent<CraftingModuleDisplayer>();
  badge._craftingProgress = bed.engine.CreateObject("Progress").ref();
  badge._craftingCompleted = bed.engine.CreateObject("Completed").ref();
  badge._timeLeftText = NewText("Time");
  badge.Show(ZizerizModuleSettingData::ZizerizModuleTypes::OUTFIT_WORKSHOP, false);
  EXPECT_EQ(badge.CraftingType(), crafting::CraftingModuleType::OUTFIT_CRAFTING);
  // A single frame moves the clock on by 1/60 second before the badge reads it, hence 30 - 1/60 in
  // the check.
  bed.engine.Step(1.0f / 60);
  EXPECT_EQ(badge._timeLeftText->text, Utils::FormatTime(30 - 1.0f / 60)) << "the frame's time has passed";
  EXPECT_TRUE(badge._craftingProgress->activeSelf());
  EXPECT_FALSE(badge._craftingCompleted->activeSelf());

  // Moves the clock to the craft's exact end, so in the next frame the time left is no longer
  // above zero and UpdateTimeLeft flips the groups.
  clock_.Set(kNow + 30'000);
  bed.engine.Step(1.0f / 60);
  EXPECT_TRUE(badge.IsReady()) << "within the frame, before the room asks again";
  EXPECT_FALSE(badge._craftingProgress->activeSelf());
  EXPECT_TRUE(badge._craftingCompleted->activeSelf());
}

}  // namespace
}  // namespace burrow
