// The item details pop-up: the level test and its refusal, a dead unit, the durability and
// rarity marks, the comparison, the repair button's rules and the refusals for an item in
// repair, the equipped item's buttons, the tutorial, the speed-ups and the gym guidance.

#include "items/inventory/ItemInfoPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/signin/MyProfile.h"
#include "items/inventory/InventoryTestScene.h"

namespace burrow {
namespace {

using engine::Ref;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

// Keeps the pop-up's three callbacks and what it was last told.
class FakeRepairBlock : public ItemRepairBlock {
 public:
  // Keeps the callbacks instead of wiring buttons, so a test presses a block button by calling the
  // stored function.
  void Setup(Callback ad, Callback hc, Callback claim) override {
    adSpeedUp = std::move(ad);
    hardCurrencySpeedUp = std::move(hc);
    // The parameter has the same name as the member, so "this->" is needed to reach the member.
    this->claim = std::move(claim);
  }
  // The template is ignored; the id and the repairing flag are enough to see which state the
  // pop-up chose for the block.
  void SetItem(const ItemData&, const std::string& id, bool repairing) override {
    shownId = id;
    isRepairing = repairing;
  }
  void Teardown() override { shownId.clear(); }
  Callback adSpeedUp, hardCurrencySpeedUp, claim;
  std::string shownId;
  bool isRepairing = false;
};

// Each test gets a fresh pop-up, two owned items ("g" for the gun, "s" for the suit) and one unit.
// The handlers append a short text to "told", so a test can check which events came, how many and
// in what order.
class ItemInfoPopupTest : public ::testing::Test, protected testing::InventoryScene {
 protected:
  ItemInfoPopupTest() {
    // Five equal rows, so the unit's level does not change its bare values. The comparison test
    // reads 10 as the bare attack and 100 as the bare defense.
    player->TrainingSettings.ServerSettings.assign(5, {"t", 60, 0, 100, 10, 0, 7});
    // Three different colours, so that the durability test can tell a full item from a used one.
    player->_durabilityColorHigh = {0, 1, 0, 1};
    player->_durabilityColorMedium = {1, 1, 0, 1};
    player->_durabilityColorLow = {1, 0, 0, 1};
    ItemData weapon = testing::ItemTemplate("gun", ItemData::ItemType::WEAPON);
    // One above the unit's level of 3 set below, which makes the gun the item refused by level;
    // the suit asks for 1 and passes.
    weapon.LevelTrainingRequired = 4;
    weapon.TypeDamage = ItemData::DamageType::PHYSICAL;
    weapon.Damage = 30;
    // With this rate the attack shown is the plain damage, 30, which the comparison test expects.
    weapon.FireRate = 1000;
    ItemData outfit = testing::ItemTemplate("suit", ItemData::ItemType::EQUIPMENT);
    outfit.LevelTrainingRequired = 1;
    outfit.Defense = 12.5f;
    // gun() and suit() read these by position, so the order matters.
    items->_catalogItems = {weapon, outfit};

    engine::GameObject& o = engine.CreateObject("Popup");
    // The object stays inactive while its references are filled in and is activated once they are
    // all set, so whatever activation runs in the pop-up finds its widgets.
    o.SetActive(false);
    popup = &o.AddComponent<ItemInfoPopup>();
    auto& c = o.AddComponent<engine::ui::Canvas>();
    popup->_canvas = c.refAs<engine::ui::Canvas>();
    for (int i = 0; i < 5; ++i) popup->_item.durabilitySlots.push_back(NewImage());
    for (int i = 0; i < 5; ++i) popup->_equipped.durabilitySlots.push_back(NewImage());
    // Only widgets that the tests read are made. Others, such as the item's name, stay unset, so
    // these tests also run Show without them.
    popup->_item.rarityMarks = {NewImage(), NewImage()};
    popup->_txtRequirement = NewText();
    popup->_txtDeadUnit = NewText();
    popup->_item.attackValue = NewText();
    popup->_item.defenseValue = NewText();
    popup->_item.rarity = NewText();
    popup->_item.type = NewText();
    popup->_imgUpArrow = NewImage();
    popup->_imgDownArrow = NewImage();
    popup->_gymWarning = engine.CreateObject("Gym").ref();
    popup->_itemEquippedInfo = engine.CreateObject("Equipped").ref();
    for (auto* b : {&popup->_btnEquip, &popup->_btnUnequip, &popup->_btnDrop, &popup->_btnRepair, &popup->_btnStorage,
                    &popup->_btnBackpack, &popup->_btnClose}) {
      // Each button has its own object with an Image beside it: the level test reads the equip
      // colour from that Image, and Shown reads the object's active flag.
      engine::GameObject& button = engine.CreateObject("Button");
      button.AddComponent<Image>();
      *b = button.AddComponent<Button>().refAs<Button>();
    }
    // The raw pointer lets tests see what the block was told and call its callbacks; the pop-up
    // gets the same object through the base type.
    repair = &engine.CreateObject("Repair").AddComponent<FakeRepairBlock>();
    popup->_repairStatus = repair->refAs<ItemRepairBlock>();
    o.SetActive(true);

    GameEvents::OnErrorTryingEquipItemByLevelRequired.Add(this, [this](ItemData&, UnitInfoData&) { told.push_back("level"); });
    GameEvents::OnErrorTryingEquipItemInRepairWorkshop.Add(this, [this] { told.push_back("equip in repair"); });
    GameEvents::OnErrorTryingDropItemInRepairWorkshop.Add(this, [this] { told.push_back("drop in repair"); });
    GameEvents::OnFighterAttributeNotAllowed.Add(this, [this] { told.push_back("not allowed"); });
    GameEvents::OnTryingDropItem.Add(this, [this](std::vector<std::string>& ids, auto, auto) { told.push_back("drop " + ids[0]); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("no hc"); });
    // Slot, item and price go into one text, such as "speed up repair_slot_1 s 51". The callback
    // is not called, so no answer to the request ever reaches the pop-up.
    GameEvents::OnSpeedUpRepairSlot.Add(this, [this](std::string slot, std::string id, int price, GameEvents::Callback) {
      told.push_back("speed up " + slot + " " + id + " " + std::to_string(price));
    });
    GameEvents::OnAskForBuildingRoomAssistance.Add(this, [this](std::string kind) { told.push_back("build " + kind); });
    GameEvents::OnRotateZizerizToColumn.Add(this, [this](int face) { told.push_back("rotate " + std::to_string(face)); });
    GameEvents::OnMoveCameraToZizerizModule.Add(this, [this](ZizerizModuleData& r) { told.push_back("camera " + r.UID); });
    GameEvents::OnAskForTrainingAssistance.Add(this, [this](ZizerizModuleData& r) { told.push_back("train " + r.UID); });
    popup->OnEquip.Add(this, [this](ItemData item, UnitInfoData&) { told.push_back("equip " + item.ID); });

    // The last number is the durability: 5 of 5 marks for the gun, 2 of 5 for the suit. The
    // durability, repair button and speed-up tests depend on both.
    Own({testing::OwnedItem("gun", "g", EquipType::Weapon, 5), testing::OwnedItem("suit", "s", EquipType::Cloth, 2)});
    unit().TrainingLevel = 3;
  }
  // The events, the repair slots and the hooks are static and outlive the fixture. A handler left
  // behind would write to a destroyed "told", and a hook could still refer to local variables of a
  // finished test.
  ~ItemInfoPopupTest() override {
    GameEvents::OnErrorTryingEquipItemByLevelRequired.RemoveAll(this);
    GameEvents::OnErrorTryingEquipItemInRepairWorkshop.RemoveAll(this);
    GameEvents::OnErrorTryingDropItemInRepairWorkshop.RemoveAll(this);
    GameEvents::OnFighterAttributeNotAllowed.RemoveAll(this);
    GameEvents::OnTryingDropItem.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    GameEvents::OnSpeedUpRepairSlot.RemoveAll(this);
    GameEvents::OnAskForBuildingRoomAssistance.RemoveAll(this);
    GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
    GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
    GameEvents::OnAskForTrainingAssistance.RemoveAll(this);
    PlayerProfile::repairWorkshopData = {};
    ItemInfoPopup::repairWorkshopRoom = nullptr;
    ItemInfoPopup::repairSlotIdOf = nullptr;
    ItemInfoPopup::itemRepairCosts = nullptr;
    ItemInfoPopup::speedUpCost = nullptr;
    ItemInfoPopup::remainingRepairTime = nullptr;
    ItemInfoPopup::findRoomByKind = nullptr;
  }

  Ref<Image> NewImage() { return engine.CreateObject("Image").AddComponent<Image>().refAs<Image>(); }
  Ref<Text> NewText() { return engine.CreateObject("Text").AddComponent<Text>().refAs<Text>(); }
  // Position 0 in both lists is the same fighter: tests change unit() and then pass character() to
  // Show.
  CharacterBase& character() { return *roster->Characters[0]; }
  UnitInfoData& unit() { return *roster->Dwellers[0]; }
  const ItemData& gun() const { return items->_catalogItems[0]; }
  const ItemData& suit() const { return items->_catalogItems[1]; }
  static bool Shown(const Ref<Button>& b) { return b->gameObject().activeSelf(); }
  // Replaces the whole slot list with one busy slot. The expiration stays 0 in tests that only ask
  // whether the item is in repair.
  void PutInRepair(const std::string& id, int64_t expiration = 0) {
    PlayerProfile::repairWorkshopData.slotDatas = {{"repair_slot_1", id, expiration}};
  }

  ItemInfoPopup* popup = nullptr;
  FakeRepairBlock* repair = nullptr;
  std::vector<std::string> told;
};

TEST_F(ItemInfoPopupTest, OneLevelShortTheButtonStillReactsAndRefusesWithTheGymHint) {
  popup->Show(gun(), &character(), "g");
  EXPECT_TRUE(popup->IsOpen());
  // The match is exact, including the bold tags and both spaces before "at".
  EXPECT_EQ(popup->_txtRequirement->text, "<b>Fighter</b> attribute  at level <b>4</b> is required");
  EXPECT_TRUE(popup->_txtRequirement->enabled());
  EXPECT_EQ(popup->_btnEquip->gameObject().GetComponent<Image>()->color, popup->_equipDisabledColor);
  // Greyed but still clickable: the press has to reach Equip, which answers with the refusal and
  // the gym hint.
  EXPECT_TRUE(popup->_btnEquip->interactable);
  // Show alone has already raised this event, before any button is pressed.
  EXPECT_EQ(told, std::vector<std::string>{"not allowed"});
  // Hidden by hand, so the check after Equip passes only if Equip itself brings the warning back.
  popup->_gymWarning->SetActive(false);
  popup->Equip();
  EXPECT_EQ(told, (std::vector<std::string>{"not allowed", "level"}));
  EXPECT_TRUE(popup->_gymWarning->activeSelf());

  // The required level itself is enough: 4 against 4 passes. The same pop-up is shown again, so
  // Show must also undo the text, the warning and the grey colour of the refusal.
  unit().TrainingLevel = 4;
  told.clear();
  popup->Show(gun(), &character(), "g");
  EXPECT_FALSE(popup->_txtRequirement->enabled());
  EXPECT_FALSE(popup->_gymWarning->activeSelf());
  EXPECT_EQ(popup->_btnEquip->gameObject().GetComponent<Image>()->color, popup->_equipEnabledColor);
  popup->Equip();
  EXPECT_EQ(told, std::vector<std::string>{"equip gun"});
}

TEST_F(ItemInfoPopupTest, ADeadUnitsEquipButtonDoesNotReact) {
  // Well above the suit's required level, so death is the only reason left for a disabled button.
  unit().TrainingLevel = 5;
  unit().IsSquadTeamMemberDead = true;
  popup->Show(suit(), &character(), "s");
  EXPECT_TRUE(popup->_txtDeadUnit->enabled());
  EXPECT_FALSE(popup->_btnEquip->interactable);
  unit().IsSquadTeamMemberDead = false;
  popup->Show(suit(), &character(), "s");
  EXPECT_FALSE(popup->_txtDeadUnit->enabled());
  EXPECT_TRUE(popup->_btnEquip->interactable);
}

TEST_F(ItemInfoPopupTest, DurabilityMarksFillFromTheLast) {
  const engine::Color empty = popup->_durabilityEmptyColor;
  const struct {
    const char* id;
    const ItemData& item;
    engine::Color used;
    int filled;
  } cases[] = {{"g", gun(), player->GetDurabilityColorBasedOnUses(5), 5}, {"s", suit(), player->GetDurabilityColorBasedOnUses(2), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    popup->Show(c.item, &character(), c.id);
    for (int i = 0; i < 5; ++i) {
      // With 5 marks and 2 filled, the first coloured index is 5 - 2 = 3: marks 3 and 4 take the
      // colour and 0 to 2 stay empty. With 5 filled the limit is 0 and all are coloured.
      EXPECT_EQ(popup->_item.durabilitySlots[static_cast<size_t>(i)]->color, i >= 5 - c.filled ? c.used : empty) << i;
    }
  }
  // Without this, the loop above would also pass if both durabilities gave the same colour.
  EXPECT_NE(player->GetDurabilityColorBasedOnUses(5), player->GetDurabilityColorBasedOnUses(2));
}

TEST_F(ItemInfoPopupTest, TheComparisonTakesTheWornItemOrTheBareRow) {
  // Bare: the row's 10 against the gun's 30; 100 against 112.5.
  popup->Show(gun(), &character(), "g");
  EXPECT_EQ(popup->_item.attackValue->text, "30");
  EXPECT_TRUE(popup->_imgUpArrow->enabled());
  EXPECT_FALSE(popup->_imgDownArrow->enabled());
  EXPECT_FALSE(popup->_itemEquippedInfo->activeSelf());
  popup->Show(suit(), &character(), "s");
  EXPECT_EQ(popup->_item.defenseValue->text, "12.5");
  // The gun was shown just before, so its "30" must be cleared when an item without attack
  // follows.
  EXPECT_EQ(popup->_item.attackValue->text, "");
  EXPECT_TRUE(popup->_imgUpArrow->enabled());
  EXPECT_EQ(popup->_item.rarity->text, "RARE ARMOR");
  // Wearing the suit itself: neither arrow, and the panel shows it.
  unit().ClothEquippedUID = "s";
  popup->Show(suit(), &character(), "s");
  // The worn suit is compared with itself, so the values are equal and neither direction applies.
  EXPECT_FALSE(popup->_imgUpArrow->enabled());
  EXPECT_FALSE(popup->_imgDownArrow->enabled());
  EXPECT_TRUE(popup->_itemEquippedInfo->activeSelf());
}

TEST_F(ItemInfoPopupTest, TheRepairButtonNeedsTheWorkshopAWornItemAndAFreeOne) {
  ZizerizModuleData workshop;
  bool built = true;
  // One hook serves all cases: it holds "built" by reference and reads its value at each call.
  ItemInfoPopup::repairWorkshopRoom = [&]() -> const ZizerizModuleData* { return built ? &workshop : nullptr; };
  const struct {
    const char* name;
    const char* id;
    bool built;
    bool inRepair;
    // The first row meets every condition and each later row breaks just one, so a failure points
    // at a single rule.
    bool interactable;
  } cases[] = {
      {"worn, built, free", "s", true, false, true},
      {"full durability", "g", true, false, false},
      {"already in repair", "s", true, true, false},
      {"no workshop", "s", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    built = c.built;
    // The slots are static and keep the previous case's entry. Without the reset, "no workshop"
    // would also have its item in repair and would prove nothing about the workshop.
    PlayerProfile::repairWorkshopData.slotDatas.clear();
    if (c.inRepair) PutInRepair(c.id);
    // The conversion to std::string makes this compare characters; two char pointers would compare
    // addresses.
    popup->Show(std::string(c.id) == "g" ? gun() : suit(), &character(), c.id);
    EXPECT_EQ(popup->_btnRepair->interactable, c.interactable);
  }
}

TEST_F(ItemInfoPopupTest, AnItemInRepairCanBeNeitherEquippedNorDropped) {
  // Level 5 passes the suit's requirement, so the refusal can only come from the repair.
  unit().TrainingLevel = 5;
  PutInRepair("s");
  popup->Show(suit(), &character(), "s");
  popup->Equip();
  popup->Drop();
  EXPECT_EQ(told, (std::vector<std::string>{"equip in repair", "drop in repair"}));
  EXPECT_TRUE(popup->IsOpen()) << "a refused drop leaves it open";
  // No new Show follows: the open pop-up must look at the repair slots again when the button is
  // pressed.
  PlayerProfile::repairWorkshopData.slotDatas.clear();
  told.clear();
  popup->Drop();
  EXPECT_EQ(told, std::vector<std::string>{"drop s"});
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(ItemInfoPopupTest, TheWornItemsDetailsOfferOnlyUnequip) {
  // The unit is at level 3 and the gun asks for 4, so Unequip is offered even when the worn item
  // is above the unit's level.
  unit().WeaponEquippedUID = "g";
  popup->ShowEquippedInfo(gun(), &character(), "g");
  for (const auto* b : {&popup->_btnEquip, &popup->_btnDrop, &popup->_btnStorage, &popup->_btnBackpack, &popup->_btnRepair}) {
    EXPECT_FALSE(Shown(*b));
  }
  EXPECT_FALSE(popup->_itemEquippedInfo->activeSelf());
  EXPECT_TRUE(Shown(popup->_btnUnequip));
}

TEST_F(ItemInfoPopupTest, TheTutorialHidesTheDropButton) {
  // The tutorial comes first, so the second Show must also bring the hidden button back.
  for (const bool tutorial : {true, false}) {
    player->SetFTUEWasCompleted(!tutorial);
    popup->Show(suit(), &character(), "s");
    EXPECT_EQ(Shown(popup->_btnDrop), !tutorial);
  }
}

TEST_F(ItemInfoPopupTest, TheHardCurrencySpeedUpPaysTheRemainingTimesPrice) {
  // A 900 s repair ending 600.5 s from now: the price reads the slot's end to the millisecond.
  const int64_t expiration = MyProfile::ServerNow() + 600'500;
  PutInRepair("s", expiration);
  std::vector<std::pair<float, int64_t>> asked;
  ItemInfoPopup::repairSlotIdOf = [](const std::string& id) { return id == "s" ? "repair_slot_1" : ""; };
  ItemInfoPopup::itemRepairCosts = [](int, int durability, int& cost, int& duration) {
    cost = 0;
    // The suit has 2 of 5 durability left: (5 - 2) * 300 = 900 seconds, the total expected in
    // "asked" below.
    duration = (5 - durability) * 300;
  };
  ItemInfoPopup::remainingRepairTime = [&](float total, int64_t end) {
    asked.emplace_back(total, end);
    // Differs from the 600.5 s left until the slot's end, so the test can tell that the price is
    // taken from this shortened time and not from the raw difference.
    return 510.5f;
  };
  std::vector<float> priced;
  ItemInfoPopup::speedUpCost = [&](float seconds) {
    priced.push_back(seconds);
    // 510.5 / 10 = 51.05, cut to 51. That is why 50 is refused below and 51, exactly the price, is
    // accepted.
    return static_cast<int>(seconds / 10);
  };
  popup->Show(suit(), &character(), "s");
  EXPECT_TRUE(repair->isRepairing);
  ASSERT_TRUE(repair->hardCurrencySpeedUp);
  player->HardCurrency = 50;
  repair->hardCurrencySpeedUp();
  EXPECT_EQ(told, std::vector<std::string>{"no hc"});
  // Calling back() on an empty vector is undefined, so the test stops here if the hook was never
  // asked.
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), std::make_pair(900.0f, expiration));
  EXPECT_EQ(priced.back(), 510.5f);
  player->HardCurrency = 51;
  told.clear();
  repair->hardCurrencySpeedUp();
  EXPECT_EQ(told, std::vector<std::string>{"speed up repair_slot_1 s 51"});
}

TEST_F(ItemInfoPopupTest, TheGymGuidanceClosesAndPointsAtTheGymFromTheShelterOnly) {
  ZizerizModuleData gym;
  gym.UID = "zizeriz_module_2_1";
  // The face the gym is on; each case compares it with the player's current face to decide whether
  // a rotation is expected.
  gym.Column = 2;
  bool hasGym = true;
  ItemInfoPopup::findRoomByKind = [&](const std::string& kind) -> ZizerizModuleData* {
    return hasGym && kind == "zizeriz_module_gym" ? &gym : nullptr;
  };
  const struct {
    const char* name;
    bool shelter;
    bool gym;
    int face;
    std::vector<std::string> told;
  } cases[] = {
      {"world view", false, true, 2, {}},
      {"no gym", true, false, 2, {"build zizeriz_module_gym"}},
      {"the gym's face", true, true, 2, {"camera zizeriz_module_2_1", "train zizeriz_module_2_1"}},
      {"another face", true, true, 0, {"rotate 2", "camera zizeriz_module_2_1", "train zizeriz_module_2_1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.shelter) {
      player->ChangeToZizerizView();
    } else {
      player->ChangeToGlobalView();
    }
    hasGym = c.gym;
    player->CurrentZizerizColumn = c.face;
    told.clear();
    popup->Show(gun(), &character(), "g");
    // The gun is one level too high, so Show itself records "not allowed". Clearing again leaves
    // only what the guidance raises.
    told.clear();
    popup->GymIndications();
    // Checked before the outcomes split: the pop-up closes in every case, even where no guidance
    // follows.
    EXPECT_FALSE(popup->IsOpen());
    // Only a real rotation makes the guidance wait; the other cases must be complete as soon as
    // GymIndications returns.
    if (c.face != gym.Column && c.gym && c.shelter) {
      EXPECT_EQ(told, std::vector<std::string>{"rotate 2"}) << "the rest after half a second of real time";
      // 40 steps of 0.02 s make 0.8 s, comfortably past the half second.
      for (int i = 0; i < 40; ++i) engine.Step(0.02f);
    }
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
}  // namespace burrow
