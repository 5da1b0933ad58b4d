// The inventory's unit view: damage per second, the merged stats, the slots' pips, health,
// power and the difference indicators.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dwellers/CharacterModelBase.h"
#include "engine/Animator.h"
#include "engine/LayerMask.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryTestScene.h"
#include "items/inventory/ItemTexts.h"

namespace burrow {
namespace {

using D = ItemData::DamageType;
// Stand for a used and an empty pip. They differ so that the pips can be told apart by colour.
constexpr engine::Color kUsed{0, 1, 0, 1};
constexpr engine::Color kEmpty{0.2f, 0.2f, 0.2f, 1};

// Builds a weapon from the "gun" template with the numbers that the damage calculation reads. The
// stats list is empty unless given.
ItemData Weapon(D type, int damage, int chemical, int fireRate, std::vector<ItemData::Stat> stats = {}) {
  ItemData w = testing::ItemTemplate("gun", ItemData::ItemType::WEAPON);
  w.TypeDamage = type;
  w.Damage = damage;
  w.ChemicalDamage = chemical;
  w.FireRate = fireRate;
  w.Stats = std::move(stats);
  return w;
}

ItemData Outfit(std::vector<ItemData::Stat> stats) {
  ItemData c = testing::ItemTemplate("suit", ItemData::ItemType::EQUIPMENT);
  c.Stats = std::move(stats);
  return c;
}

class InventoryUnitViewTest : public ::testing::Test, protected testing::InventoryScene {
 protected:
  InventoryUnitViewTest() {
    // All three durability tiers get one colour, so the pip tests depend on how many are coloured
    // and not on which tier applies.
    player->_durabilityColorHigh = player->_durabilityColorMedium = player->_durabilityColorLow = kUsed;
    inventory->_emptyPipColor = kEmpty;
  }
  // Dresses the roster's first character and returns that same object. Each call replaces what the
  // last one put on, and an absent value empties the slot, so a result must be checked before the
  // next call.
  CharacterBase& Wearing(std::optional<ItemData> weapon, std::optional<ItemData> cloth) {
    CharacterBase& c = *roster->Characters[0];
    c.EquipWeapon(weapon);
    c.EquipCloth(cloth);
    return c;
  }
  engine::ui::Text& NewText(const char* name) { return engine.CreateObject(name).AddComponent<engine::ui::Text>(); }
};

// Each row isolates one rule of GetCharacterDPS. The two-stat row, for instance, expects 30 + 15 +
// 15 = 60 damage over 1500 ms, which is 40. In the chemical row the weapon's "damage" of 99 must
// not count: 15 + 15 = 30 gives 20.
TEST_F(InventoryUnitViewTest, DamagePerSecondFollowsTheWeaponsKindAndBothItemsStats) {
  const struct {
    const char* name;
    std::optional<ItemData> weapon;
    std::optional<ItemData> cloth;
    int dps;
  } cases[] = {
      {"a plain weapon", Weapon(D::PHYSICAL, 30, 0, 1500), std::nullopt, 20},
      {"the outfit's damage stat", Weapon(D::PHYSICAL, 30, 0, 1500), Outfit({{"damage", 15}}), 30},
      {"both items' damage stats", Weapon(D::PHYSICAL, 30, 0, 1500, {{"damage", 15}}), Outfit({{"damage", 15}}), 40},
      {"a kind-less weapon counts as physical", Weapon(D::NONE, 30, 90, 1500), std::nullopt, 20},
      {"chemical: its own damage and stats only", Weapon(D::CHEMICAL, 30, 15, 1500, {{"damage", 99}}),
       Outfit({{"chemicalDamage", 15}}), 20},
      {"physical ignores chemical stats", Weapon(D::PHYSICAL, 30, 15, 1500), Outfit({{"chemicalDamage", 30}}), 20},
      {"truncated", Weapon(D::PHYSICAL, 10, 0, 3000), std::nullopt, 3},
      {"a fire rate of 0", Weapon(D::PHYSICAL, 30, 0, 0), std::nullopt, 0},
      {"an unknown kind", Weapon(static_cast<D>(7), 30, 30, 1500), std::nullopt, 0},
      // The training row's 10 over the unit's 500 ms.
      {"no weapon", std::nullopt, std::nullopt, 20},
      {"no weapon, an outfit's damage", std::nullopt, Outfit({{"damage", 5}}), 30},
  };
  for (const auto& c : cases) {
    // Names the failing row in the output, since the rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InventoryManager::GetCharacterDPS(Wearing(c.weapon, c.cloth)), c.dps);
  }
}

TEST_F(InventoryUnitViewTest, TheStatsListMergesTheOutfitIntoTheWeaponsEightEntries) {
  // Writes the list as text with "_" for an unused entry, so one comparison covers order, values
  // and length.
  const auto listed = [&](const CharacterBase& c) {
    std::string text;
    for (const ItemData::Stat& s : InventoryManager::GetCharacterStats(c)) {
      text += s.type.empty() ? "_" : s.type + "=" + std::to_string(s.value);
      text += " ";
    }
    return text;
  };
  EXPECT_EQ(listed(Wearing(Weapon(D::PHYSICAL, 1, 0, 1, {{"defense", 2}, {"damage", 3}}), Outfit({{"defense", 5}, {"evasion", 1}}))),
            "defense=7 damage=3 evasion=1 _ _ _ _ _ ");
  EXPECT_EQ(listed(Wearing(std::nullopt, Outfit({{"armor", 4}}))), "armor=4 _ _ _ _ _ _ _ ");
  std::vector<ItemData::Stat> eight;
  // Fills the eight entries with s0 to s7, leaving no room for a new type. The outfit's s3 must
  // still merge, 3 + 10 = 13, while "other" finds no place.
  for (int i = 0; i < 8; ++i) eight.push_back({"s" + std::to_string(i), i});
  EXPECT_EQ(listed(Wearing(Weapon(D::PHYSICAL, 1, 0, 1, eight), Outfit({{"s3", 10}, {"other", 9}}))),
            "s0=0 s1=1 s2=2 s3=13 s4=4 s5=5 s6=6 s7=7 ")
      << "an outfit stat without a place is left out";
}

TEST_F(InventoryUnitViewTest, PipsColourTheLastOnesAndAnEmptySlotShowsThemEmpty) {
  for (int i = 0; i < 5; ++i) {
    // The pips are added in order, so the text built below reads from first to last.
    inventory->_weaponSlot.pips.push_back(engine.CreateObject("Pip").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>());
  }
  const auto pips = [&] {
    std::string p;
    // Disabled pips get a mark of their own, so a hidden pip cannot pass for an empty one.
    for (const auto& pip : inventory->_weaponSlot.pips) p += !pip->enabled() ? '-' : pip->color == kUsed ? 'x' : 'o';
    return p;
  };
  // Covers the ends of the range as well: none left, exactly as many as there are pips, and 7 for
  // five pips, which colours all five.
  const struct {
    int durability;
    const char* pips;
  } cases[] = {{3, "ooxxx"}, {0, "ooooo"}, {5, "xxxxx"}, {7, "xxxxx"}, {1, "oooox"}};
  for (const auto& c : cases) {
    inventory->ShowDurability(c.durability, true);
    EXPECT_EQ(pips(), c.pips) << c.durability;
  }
  // Comes after a row that coloured one pip, so the expectation shows that the colour was reset
  // while the pips stayed enabled.
  inventory->HideDurability(true);
  EXPECT_EQ(pips(), "ooooo");
}

TEST_F(InventoryUnitViewTest, TheOpenScreenShowsTheUnitsSlotsHealthAndPower) {
  // Puts the weapon with known numbers into the catalog, so that the owned "gun" gives a damage
  // that can be worked out by hand.
  items->_catalogItems[0] = Weapon(D::PHYSICAL, 30, 0, 1500);
  // Both items are owned, but the record names just the weapon as equipped. The outfit slot has to
  // stay empty and raise its alert.
  Own({testing::OwnedItem("gun", "w1", EquipType::Weapon, 4), testing::OwnedItem("suit", "c1", EquipType::Cloth, 2)});
  roster->Dwellers[0]->WeaponEquippedUID = "w1";
  roster->Dwellers[0]->TrainingLevel = 3;
  roster->Dwellers[0]->FoodLevel = 2;
  auto& damage = NewText("Damage");
  auto& health = NewText("Health");
  auto& power = NewText("Power");
  auto& squadPower = NewText("Squad Power");
  auto& weaponLevel = NewText("Weapon Level");
  auto& training = NewText("Training");
  auto& food = NewText("Food");
  auto& alert = engine.CreateObject("Cloth Alert");
  auto& fill = engine.CreateObject("Fill").AddComponent<engine::ui::Image>();
  // Only some of the view's widgets are connected. The others stay empty references, which the
  // view must tolerate.
  inventory->_txtDamage = damage.refAs<engine::ui::Text>();
  inventory->_txtHealth = health.refAs<engine::ui::Text>();
  inventory->_txtPower = power.refAs<engine::ui::Text>();
  inventory->_txtSquadPower = squadPower.refAs<engine::ui::Text>();
  inventory->_txtTrainingLevel = training.refAs<engine::ui::Text>();
  inventory->_txtFoodLevel = food.refAs<engine::ui::Text>();
  inventory->_weaponSlot.level = weaponLevel.refAs<engine::ui::Text>();
  inventory->_clothSlot.alert = alert.ref();
  inventory->_imgHealthFill = fill.refAs<engine::ui::Image>();
  // The records and widgets are prepared before the start and the selection, because the selection
  // draws from them.
  Started();
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
  EXPECT_EQ(mirror->WeaponID(), "w1");
  EXPECT_EQ(damage.text, "20") << "30 over 1500 ms";
  EXPECT_EQ(health.text, "40/80");
  // Health 40 of 80.
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.5f);
  EXPECT_EQ(weaponLevel.text, "LVL 2");
  EXPECT_TRUE(alert.activeSelf()) << "no outfit";
  EXPECT_EQ(training.text, "3");
  EXPECT_EQ(food.text, "2");
  // Taken from the character itself, so the test checks the texts and the sum and does not fix the
  // power formula.
  const int own = roster->Characters[0]->GetCurrentPower();
  EXPECT_EQ(power.text, std::to_string(own));
  EXPECT_EQ(squadPower.text, std::to_string(own + roster->Characters[1]->GetCurrentPower()));

  // A regenerating unit fills up on screen; a dead one shows none.
  roster->Dwellers[0]->Health = 60;
  // One step runs an Update, which picks the new health up from the record without an event.
  engine.Step(0.02);
  EXPECT_EQ(health.text, "60/80");
  // Changes the record alone. The next step must leave this member out of the squad's sum.
  roster->Dwellers[1]->IsSquadTeamMemberDead = true;
  engine.Step(0.02);
  EXPECT_EQ(squadPower.text, std::to_string(own)) << "the dead are left out";
  roster->Dwellers[0]->IsSquadTeamMemberDead = true;
  // Called with living values on purpose: the dead flag has to override the 60.
  inventory->ShowHealth(60, 80);
  EXPECT_EQ(health.text, "0/80");
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0);
  // The bar is empty at this point, so it is the check for a dead unit, and not the one for a full
  // bar, that keeps Update from writing 70.
  roster->Dwellers[0]->Health = 70;
  engine.Step(0.02);
  EXPECT_EQ(health.text, "0/80") << "not refilled";
}

// Checks each weapon type of the table against the animator's flags, including types the switch
// does not list.
TEST_F(InventoryUnitViewTest, TheIdleAnimationFollowsTheWeaponsType) {
  using W = ItemData::WeaponType;
  // 'k' knife set, 'r' rifle set, '-' neither, '?' left as they were (both set before).
  const struct {
    W type;
    char pose;
  } cases[] = {{W::NONE, '-'},  {W::REVOLVER, '-'}, {W::BERETTA, '-'}, {W::GUN, '-'},      {W::KNIFE, 'k'},
               {W::STICK, 'k'}, {W::BLADE, 'k'},    {W::RIFLE, 'r'},   {W::SNIPER, 'r'},   {W::SHOTGUN, 'r'},
               {W::CROSSBOW, '?'}, {W::WRENCH, '?'}, {W::USP_SIL, '?'}};
  // The template has to exist before the selection, because the mirror builds the model from it
  // then. The three flags are declared here so they can be set and read.
  engine.RegisterTemplate("models/test", [](engine::GameObject& o) {
    auto& animator = o.AddComponent<engine::Animator>();
    for (const char* name : {"gun", "knife", "rifle"}) animator.AddBool(name);
  });
  roster->Dwellers[0]->BaseData.Model = "models/test";
  Started();
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
  engine::Animator* animator = mirror->Animator();
  ASSERT_NE(animator, nullptr) << "the mirror built the unit's model";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Raising all flags first makes an untouched flag visible: it is still true afterwards.
    for (const char* name : {"gun", "knife", "rifle"}) animator->SetBool(name, true);
    // The trigger count grows over the loop, so each round compares with its own starting value.
    const int triggers = animator->TriggerCount("updateWeapon");
    inventory->UpdateCharacterAnimation(c.type);
    EXPECT_FALSE(animator->GetBool("gun"));
    EXPECT_EQ(animator->GetBool("knife"), c.pose == 'k' || c.pose == '?');
    EXPECT_EQ(animator->GetBool("rifle"), c.pose == 'r' || c.pose == '?');
    EXPECT_EQ(animator->TriggerCount("updateWeapon"), triggers + 1);
  }
}

TEST_F(InventoryUnitViewTest, DifferencesShowTheirSignAndGoAfterTheirDelayOfGameTime) {
  const engine::Color up{0, 1, 0, 1}, down{1, 0, 0, 1};
  inventory->_positiveColor = up;
  inventory->_negativeColor = down;
  // A delay of one second makes the steps below easy to add up.
  inventory->_differenceDelayVisible = 1;
  auto& root = engine.CreateObject("DPS Difference");
  auto& text = NewText("DPS Text");
  inventory->_dpsDifference.root = root.ref();
  // The arrow is left unset, so the calls below also run without it.
  inventory->_dpsDifference.text = text.refAs<engine::ui::Text>();
  Started();
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
  inventory->ShowDpsDifference(12);
  EXPECT_TRUE(root.activeSelf());
  EXPECT_EQ(text.text, "12");
  EXPECT_EQ(text.color, up);
  // Replaces the first value while it is still showing. The sign changes the colour, and the delay
  // starts again at 1.
  inventory->ShowDpsDifference(-12);
  EXPECT_EQ(text.text, "-12");
  EXPECT_EQ(text.color, down);
  // Leaves 0.4 of the delay.
  engine.Step(0.6);
  EXPECT_TRUE(root.activeSelf());
  // With the time scale at zero a step of 2 adds no game time, so the remaining 0.4 must survive
  // it.
  engine::Time::set_timeScale(0);
  engine.Step(2);
  EXPECT_TRUE(root.activeSelf()) << "game time stands still";
  engine::Time::set_timeScale(1);
  // 0.5 is more than the 0.4 left, which hides the indicator.
  engine.Step(0.5);
  EXPECT_FALSE(root.activeSelf());
  inventory->ShowDpsDifference(0);
  EXPECT_FALSE(root.activeSelf());
}

// The preview's layer reaches the model's children and the children of the parts its rig lists
// for the inventory, however deep they sit; other deep parts keep theirs.
TEST_F(InventoryUnitViewTest, TheModelAndTheRigsListedPartsGoOnTheUILayer) {
  // Builds a chain of Body, Head and then Helmet and Other side by side. The head is a grandchild
  // of the model, out of reach of the pass over direct children.
  engine.RegisterTemplate("rig", [](engine::GameObject& o) {
    engine::GameObject& body = engine::GameObject::Create("Body");
    body.SetParent(&o);
    engine::GameObject& head = engine::GameObject::Create("Head");
    head.SetParent(&body);
    engine::GameObject& helmet = engine::GameObject::Create("Helmet");
    helmet.SetParent(&head);
    engine::GameObject& other = engine::GameObject::Create("Other");
    other.SetParent(&head);
    (void)other;
    auto& rig = o.AddComponent<CharacterModelBase>();
    // Listing the head is what brings its children onto the layer.
    rig._visiblePartsAtInventory = {head.transform().ref()};
  });
  roster->Dwellers[2]->BaseData.Model = "rig";
  Started();
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_2");
  engine::GameObject* model = mirror->Model();
  ASSERT_NE(model, nullptr);
  const int ui = engine::LayerMask::NameToLayer("UI");
  engine::GameObject& body = *model->children()[0];
  engine::GameObject& head = *body.children()[0];
  EXPECT_EQ(model->layer(), ui);
  EXPECT_EQ(body.layer(), ui) << "a direct child";
  // The pass for a listed part starts below it, so the head is skipped by both passes.
  EXPECT_NE(head.layer(), ui) << "a listed part itself keeps its layer";
  // Covers the helmet and its neighbour: a listed part passes the layer to all of its direct
  // children.
  for (engine::GameObject* part : head.children()) EXPECT_EQ(part->layer(), ui) << part->name();
}

}  // namespace
}  // namespace burrow
