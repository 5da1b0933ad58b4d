// The crafting screen's displays: the counters follow the player's currencies while shown, a
// tab reports its clicks and keeps its animator in step, a cost row writes its recipe.

#include "workshops/crafting/CraftingDisplays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using engine::ui::Text;

class CraftingDisplaysTest : public ::testing::Test {
 protected:
  CraftingDisplaysTest() {
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.CreateObject("Assets").AddComponent<AssetManager>();
  }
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
  o.SetActive(false);
  auto& counters = o.AddComponent<CraftingBlueprintCurrencyDisplay>();
  counters.commonBlueprintText = NewText("Common");
  counters.rareBlueprintText = NewText("Rare");
  counters.legendaryBlueprintText = NewText("Legendary");  // uncommon and epic have none
  counters.gunpowderText = NewText("Gunpowder");
  counters.hcText = NewText("HC", "old");
  counters.startCraftingCurrencyDisplay = bed.engine.CreateObject("Start").ref();
  counters.inProgressCraftingCurrencyDisplay = bed.engine.CreateObject("In Progress").ref();
  o.SetActive(true);

  player->UpdatePlayerBlueprintCurrencies(profile::Blueprints(12, 3, 4500, 6, 1'000'000));
  EXPECT_EQ(counters.commonBlueprintText->text, "12");
  EXPECT_EQ(counters.rareBlueprintText->text, "4,500");
  EXPECT_EQ(counters.legendaryBlueprintText->text, "1,000,000");
  player->Gunpowder = 1234.9f;
  GameEvents::OnGunpowderHasChanged.Invoke();
  EXPECT_EQ(counters.gunpowderText->text, "1,234") << "floored, then grouped";

  // The shared update leaves the hard currency; only its own event writes it.
  player->HardCurrency = 2500;
  counters.UpdateCurrenciesDisplay();
  EXPECT_EQ(counters.hcText->text, "old");
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  EXPECT_EQ(counters.hcText->text, "2,500");

  // Hidden, it follows nothing.
  o.SetActive(false);
  player->HardCurrency = 7;
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  player->Gunpowder = 5;
  GameEvents::OnInitialized.Invoke();
  EXPECT_EQ(counters.hcText->text, "2,500");
  EXPECT_EQ(counters.gunpowderText->text, "1,234");

  for (bool crafting : {true, false}) {
    counters.ToggleCraftingView(crafting);
    EXPECT_EQ(counters.inProgressCraftingCurrencyDisplay->activeSelf(), crafting);
    EXPECT_EQ(counters.startCraftingCurrencyDisplay->activeSelf(), !crafting);
  }
}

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
    o.SetActive(false);
    auto& button = o.AddComponent<engine::ui::Button>();
    auto& animator = o.AddComponent<engine::Animator>();
    animator.AddBool(CraftTypeTabController::kSelectedParameter);
    auto& tab = o.AddComponent<CraftTypeTabController>();
    tab.weaponCraftType = c.weapon;
    tab.outfitCraftType = c.outfit;
    tab._button = button.refAs<engine::ui::Button>();
    tab._animator = animator.refAs<engine::Animator>();
    tab._typeText = NewText("Label", "editor");
    o.SetActive(true);
    EXPECT_EQ(tab._typeText->text, c.label);

    std::vector<CraftTypeTabController*> clicked;
    tab.OnClicked = [&](CraftTypeTabController&) { ADD_FAILURE() << "replaced by the set-up"; };
    tab.Setup([&](CraftTypeTabController& t) { clicked.push_back(&t); }, true);
    EXPECT_TRUE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
    button.Click();
    EXPECT_EQ(clicked, std::vector<CraftTypeTabController*>{&tab});

    // The same value leaves the animator alone; a tab shown again writes its state.
    animator.SetBool(CraftTypeTabController::kSelectedParameter, false);
    tab.SetSelected(true);
    EXPECT_FALSE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
    tab.SetSelected(false);
    EXPECT_FALSE(animator.GetBool(CraftTypeTabController::kSelectedParameter));
  }
}

TEST_F(CraftingDisplaysTest, ACostRowWritesItsRecipe) {
  auto& row = bed.engine.CreateObject("Row").AddComponent<CraftCostDisplayController>();
  row.rarityText = NewText("Rarity");
  row.blueprintCostText = NewText("Blueprints");
  row.gunpowdercostText = NewText("Gunpowder");
  row.timeCostText = NewText("Time");
  titledata::CraftingConfig recipe;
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
  EXPECT_FALSE(row.timeCostText->text.empty());
}

}  // namespace
}  // namespace burrow
