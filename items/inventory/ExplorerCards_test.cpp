// The squad's cards: the row's members, open and locked places, the durability pips, and
// the health fill.

#include "items/inventory/ExplorerCards.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "items/inventory/InventoryManager.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using engine::ui::Image;
using engine::ui::Text;
// Two colours that differ in every channel but alpha, so a pip read back can be told apart as
// filled or empty by comparing its colour.
constexpr engine::Color kFull{0, 1, 0, 1};
constexpr engine::Color kEmpty{0.2f, 0.2f, 0.2f, 1};

class ExplorerCardsTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  // Builds the smallest scene a card can read from: one player, the owned items, the roster, the
  // squad and a barracks at level 2. The barracks levels are set up twice, once in the title data
  // and once in the room's own settings, and both lists must give the same capacities for the
  // expected lock texts to hold.
  ExplorerCardsTest() {
    // The title data is shared by the whole program, so the old value is kept here and put back by
    // the destructor.
    savedGameData_ = TitleData::gameData;
    titledata::ZizerizModuleSettings barracksKind;
    barracksKind.uid = "zizeriz_module_barracks";
    // Level 1 holds two dwellers, level 2 three and level 3 four. The expected "level N" texts of
    // the tests below follow from these numbers.
    for (int capacity : {2, 3, 4}) {
      titledata::ZizerizModuleLevel level;
      level.dwellers_capacity = capacity;
      barracksKind.levels.push_back(level);
    }
    TitleData::gameData.zizerizModuleSettings = {barracksKind};

    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // With the first-time tutorial over, its special cases stay out of these tests.
    player->SetFTUEWasCompleted(true);
    // One colour stands for high, medium and low durability, so the pip test sees only how many
    // pips are filled and not which band the durability falls in.
    player->_durabilityColorHigh = player->_durabilityColorMedium = player->_durabilityColorLow = kFull;
    items = &engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    roster = &engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    squad = &engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();

    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->Type = ZizerizModuleSettingData::ZizerizModuleTypes::BARRACKS;
    for (int capacity : {2, 3, 4}) {
      ZizerizModuleSettingData::ZizerizModuleLevel level;
      level.dwellersCapacity = capacity;
      kind->Levels.push_back(level);
    }
    barracks.UID = SquadTeamUnitsManager::kBarracksUID;
    barracks.LoadSettings(kind);
    // Level 2 of three, capacity 3: this leaves one level above it, so a row can show an open
    // place and a place that a higher level opens.
    barracks.CurrentLevel = 2;
    // The hook is static while the lambda holds this fixture's address, so it has to be cleared
    // before the fixture goes away. Any uid but the barracks' finds no room.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      return uid == barracks.UID ? &barracks : nullptr;
    };
  }
  // Undoes what outlives a test: the room hook, the title data and the owned items. Without this
  // the next test would start from this one's values, or call a hook into a destroyed fixture.
  ~ExplorerCardsTest() override {
    DwellersManager::findRoom = nullptr;
    TitleData::gameData = savedGameData_;
    PlayerProfile::playerItems.clear();
  }

  // Makes a card with its parts wired. The object is inactive until the last part is assigned, so
  // nothing that runs on activation meets a half-wired card.
  ExplorerInformation& Card() {
    engine::GameObject& o = engine.CreateObject("Card");
    o.SetActive(false);
    auto& card = o.AddComponent<ExplorerInformation>();
    const auto image = [&](const char* name) { return engine.CreateObject(name).AddComponent<Image>().refAs<Image>(); };
    const auto text = [&](const char* name) { return engine.CreateObject(name).AddComponent<Text>().refAs<Text>(); };
    card._imgSelection = image("Selection");
    card._imgExplorer = image("Portrait");
    card._imgLocked = image("Locked");
    card._txtName = text("Name");
    card._txtLocked = text("Lock Text");
    card._hpBar = engine.CreateObject("HP").ref();
    card._imgHPFill = image("HP Fill");
    card._txtWeaponDurabiity = text("Weapon Durability");
    card._txtClothDurabiity = text("Cloth Durability");
    // Five pips, which is why the expected pip strings below have five letters.
    for (int i = 0; i < 5; ++i) card._weaponDurabilitySlots.push_back(image("Pip"));
    card._durabilitySlotColorEmpty = kEmpty;
    card._btnSelection = engine.CreateObject("Button").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    o.SetActive(true);
    return card;
  }
  // A living barracks dweller at 50 of 100 health, so the health fill starts at 0.5. Tests change
  // the returned record afterwards, and a card that shares it sees the change.
  std::shared_ptr<UnitInfoData> Member(const std::string& uid) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->BaseData.Name = "Name " + uid;
    d->Health = 50;
    d->MaxHealth = 100;
    d->ModuleUID = SquadTeamUnitsManager::kBarracksUID;
    return d;
  }
  // How a card reads: "member <name>", "empty" or "locked <text on one line>".
  static std::string Look(const ExplorerInformation& card) {
    // The order matters: a card with a dweller is a member whatever its pictures show. Without
    // one, the locked picture has to be on for an open place too, and only the lock text tells
    // "locked" from "empty". A card in neither state reads "?", which matches no expectation.
    if (card.Data()) return "member " + card._txtName->text;
    if (!card._imgLocked->gameObject().activeSelf()) return "?";
    if (!card._txtLocked->gameObject().activeSelf()) return "empty";
    std::string text = card._txtLocked->text;
    // Line breaks become bars so that the expected text fits on one line: "Unlock at", "BARRACKS"
    // and "level 3" read "Unlock at|BARRACKS|level 3|".
    for (char& c : text) c = c == '\n' ? '|' : c;
    return "locked " + text;
  }

  titledata::GameData savedGameData_;
  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  DwellersManager* roster = nullptr;
  SquadTeamUnitsManager* squad = nullptr;
  // Owned by the fixture. The room hook hands out its address, so a level changed here is what the
  // next refresh reads.
  ZizerizModuleData barracks;
};

TEST_F(ExplorerCardsTest, TheRowShowsMembersThenOpenPlacesThenPlacesWithTheLevelThatOpensThem) {
  squad->allUnits = {Member("a"), Member("b")};
  auto& row = engine.CreateObject("Row").AddComponent<ExploringTeamInformation>();
  // Five cards, one more than the highest capacity of 4, so that the last place is one no level
  // opens.
  for (int i = 0; i < 5; ++i) row._explorers.push_back(Card().refAs<ExplorerInformation>());
  row.Refresh();
  std::vector<std::string> looks;
  for (const auto& card : row._explorers) looks.push_back(Look(*card));
  // Capacity 3 at level 2; place 3 opens at level 3 (capacity 4), place 4 at none: 10.
  EXPECT_EQ(looks, (std::vector<std::string>{"member Name a", "member Name b", "empty",
                                             "locked Unlock at|BARRACKS|level 3|", "locked Unlock at|BARRACKS|level 10|"}));
  EXPECT_TRUE(row._explorers[0]->IsAvailable());
  EXPECT_EQ(row.GetExplorerData(1)->UID, "b");
  // An index past the row gives null instead of reading beyond the cards.
  EXPECT_EQ(row.GetExplorerData(7), nullptr);
  EXPECT_EQ(row.GetIndex(*squad->allUnits[1]), 1);

  barracks.CurrentLevel = 3;  // the highest: every place up to its capacity is open
  row.Refresh();
  EXPECT_EQ(Look(*row._explorers[3]), "empty");
  EXPECT_EQ(Look(*row._explorers[4]), "locked Unlock at|BARRACKS|level 10|");
}

// A member who leaves the squad leaves its card: an open or a locked place names nobody, is
// found by no uid, and taps or selections on it change nothing.
TEST_F(ExplorerCardsTest, APlaceARefreshEmptiesNamesNoDwellerAndTakesNoSelection) {
  struct Case {
    const char* name;
    // Level 2 has three places, so the third stays open once its member has left. Level 1 has two,
    // so the same place locks and names level 2 as the one that opens it.
    int barracksLevel;  // at the second refresh
    const char* third;  // how the third card reads then
  };
  for (const Case& c : {Case{"a member leaves", 2, "empty"},
                        Case{"a member leaves and its place locks", 1, "locked Unlock at|BARRACKS|level 2|"}}) {
    SCOPED_TRACE(c.name);
    const auto a = Member("a");
    const auto b = Member("b");
    const auto gone = Member("gone");
    auto& row = engine.CreateObject("Row").AddComponent<ExploringTeamInformation>();
    for (int i = 0; i < 3; ++i) row._explorers.push_back(Card().refAs<ExplorerInformation>());
    barracks.CurrentLevel = 2;
    squad->allUnits = {a, b, gone};
    row.Refresh();
    // The card must really have shown the third member first, or the checks after the second
    // refresh would pass on a card that was never filled.
    ASSERT_EQ(Look(*row._explorers[2]), "member Name gone");

    squad->allUnits = {a, b};
    barracks.CurrentLevel = c.barracksLevel;
    row.Refresh();
    ExplorerInformation& third = *row._explorers[2];
    EXPECT_EQ(Look(third), c.third);
    EXPECT_FALSE(third.Data());
    EXPECT_FALSE(row.GetExplorerData(2));
    // 0 is the answer for a dweller without a card as well as for the first card, so the caller
    // can't tell the two apart by the index alone. The next check shows that a member still in the
    // row keeps its own index.
    EXPECT_EQ(row.GetIndex(*gone), 0) << "no card shows the one who left";
    EXPECT_EQ(row.GetIndex(*b), 1);

    // The listeners write into this local list, so they are removed before the loop's next pass
    // destroys it.
    std::vector<std::string> raised;
    ExplorerInformation::OnSelect.Add(this, [&](UnitInfoData& d) { raised.push_back("select " + d.UID); });
    ExplorerInformation::OnSelectAtPreBattle.Add(this, [&](UnitInfoData& d) { raised.push_back("pre-battle " + d.UID); });
    GameEvents::OnSelectedExploringTeamAtGlobalView.Add(this, [&](UnitInfoData& d) { raised.push_back("world " + d.UID); });
    // Three ways to reach the emptied card: a tap on it, a selection by index through the row, and
    // the inventory announcing the dweller who used to be there. None may raise an event or light
    // the selection.
    third.Select();
    row.Select(2);
    InventoryManager::OnShowDweller.Invoke(*gone);
    ExplorerInformation::OnSelect.RemoveAll(this);
    ExplorerInformation::OnSelectAtPreBattle.RemoveAll(this);
    GameEvents::OnSelectedExploringTeamAtGlobalView.RemoveAll(this);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(third._imgSelection->gameObject().activeSelf());
    EXPECT_EQ(Look(third), c.third);
  }
}

TEST_F(ExplorerCardsTest, DurabilityFillsThePipsFromTheRowsEnd) {
  // The lambda is called on the spot, so the catalogue list holds one finished weapon.
  items->_catalogItems = {[] {
    ItemData gun;
    gun.ID = "gun";
    gun.Type = ItemData::ItemType::WEAPON;
    return gun;
  }()};
  profile::PlayerItem owned;
  owned.id = "gun";
  owned.instanceId = "g1";
  owned.durability = 3;
  // The owned record has to be in the profile before the load that follows, since the weapon is
  // looked up by the instance id "g1" and leads from there to the durability of 3.
  PlayerProfile::playerItems = {owned};
  items->LoadPlayerItemsFromServer();
  struct Case {
    // "g1" has durability 3, so the last three of five pips are full: "EEFFF". An id that nobody
    // owns and an empty id both read as 0, with no pip filled.
    const char* weapon;
    const char* number;
    const char* pips;  // F full, E empty, in array order
  };
  for (const Case& c : std::vector<Case>{{"g1", "3", "EEFFF"}, {"nothing", "0", "EEEEE"}, {"", "0", "EEEEE"}}) {
    auto member = Member("a");
    member->WeaponEquippedUID = c.weapon;
    ExplorerInformation& card = Card();
    card.SetExplorer(member, false);
    std::string pips;
    // A pip with some third colour becomes "?", so a pip that was never painted fails the
    // comparison instead of passing as empty.
    for (const auto& pip : card._weaponDurabilitySlots) pips += pip->color == kFull ? 'F' : pip->color == kEmpty ? 'E' : '?';
    EXPECT_EQ(pips, c.pips) << "weapon '" << c.weapon << "'";
    EXPECT_EQ(card._txtWeaponDurabiity->text, c.number) << "weapon '" << c.weapon << "'";
  }
}

TEST_F(ExplorerCardsTest, TheHealthFillFollowsTheDwellerUnlessFrozenAndIsEmptyWithoutAMaximum) {
  auto member = Member("a");
  ExplorerInformation& live = Card();
  live.SetExplorer(member, false);
  ExplorerInformation& frozen = Card();
  // The third argument fixes the health shown: 20 of 100 gives a fill of 0.2, whatever the record
  // says.
  frozen.SetExplorer(member, false, 20);
  EXPECT_FLOAT_EQ(live._imgHPFill->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(frozen._imgHPFill->fillAmount(), 0.2f);
  // Only the shared record changes here, and SetExplorer isn't called again. The live card picks
  // the value up during the next step: 80 of 100 is 0.8.
  member->Health = 80;
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(live._imgHPFill->fillAmount(), 0.8f);
  EXPECT_FLOAT_EQ(frozen._imgHPFill->fillAmount(), 0.2f) << "a result screen's value stays";

  // With a maximum of 0 the ratio would be a division by zero. It is defined as 0 instead, also
  // when the health itself isn't 0, as with HealthRatio(5, 0).
  auto none = Member("z");
  none->Health = 0;
  none->MaxHealth = 0;
  ExplorerInformation& empty = Card();
  empty.SetExplorer(none, false);
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(empty._imgHPFill->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(ExplorerInformation::HealthRatio(5, 0), 0.0f);
}

TEST_F(ExplorerCardsTest, SelectingRaisesOnceAndAnIndexPastTheRowDoesNothing) {
  squad->allUnits = {Member("a"), Member("b")};
  auto& row = engine.CreateObject("Row").AddComponent<ExploringTeamInformation>();
  for (int i = 0; i < 3; ++i) row._explorers.push_back(Card().refAs<ExplorerInformation>());
  row.Refresh();
  std::vector<std::string> selected;
  ExplorerInformation::OnSelect.Add(this, [&](UnitInfoData& d) { selected.push_back(d.UID); });
  // The second tap finds the card selected already and raises nothing, and index 9 lies past the
  // three cards, so "b" is heard once.
  row.Select(1);
  row.Select(1);
  row.Select(9);
  ExplorerInformation::OnSelect.RemoveAll(this);
  EXPECT_EQ(selected, std::vector<std::string>{"b"});
  EXPECT_TRUE(row._explorers[1]->_imgSelection->gameObject().activeSelf());
  EXPECT_FALSE(row._explorers[0]->_imgSelection->gameObject().activeSelf());
}

TEST_F(ExplorerCardsTest, TheInventoryShowsTheRowForTheBarracksAndTheWorldViewOnly) {
  auto a = Member("a");
  auto b = Member("b");
  // The cook is in the roster but neither in the squad nor in the barracks, which makes it the
  // case where the row has to hide.
  auto cook = Member("cook");
  cook->ModuleUID = "kitchen";
  roster->Dwellers = {a, b, cook};
  squad->allUnits = {a, b};
  // The screen opens on a unit with a scene character in a room.
  ZizerizModuleData kitchen;
  kitchen.UID = "kitchen";
  kitchen.DwellersInside = {"cook"};
  barracks.DwellersInside = {"a", "b"};
  // Replaces the constructor's hook so that the kitchen can be found as well as the barracks.
  DwellersManager::findRoom = [&](const std::string& uid) -> ZizerizModuleData* {
    return uid == barracks.UID ? &barracks : uid == kitchen.UID ? &kitchen : nullptr;
  };
  // Gives every dweller in the roster a scene character that shares its record, since the
  // inventory shows characters and not bare records.
  for (const auto& d : roster->Dwellers) {
    auto& character = engine.CreateObject(d->UID).AddComponent<CharacterBase>();
    character.set_UnitInfo(d);
    roster->Characters.push_back(&character);
  }
  auto& inventory = engine.CreateObject("Inventory").AddComponent<InventoryManager>();
  auto& row = engine.CreateObject("Row").AddComponent<ExploringTeamInformation>();
  for (int i = 0; i < 3; ++i) row._explorers.push_back(Card().refAs<ExplorerInformation>());
  inventory._exploringTeamInformation = row.refAs<ExploringTeamInformation>();
  GameEvents::StartGame.Invoke(*player);
  // Records the order of the three announcements across the whole test. Opening on a dweller tells
  // "open" before "show", while the world view tells "show" first.
  std::vector<std::string> told;
  InventoryManager::OnOpen.Add(this, [&] { told.push_back("open"); });
  InventoryManager::OnClose.Add(this, [&] { told.push_back("close"); });
  InventoryManager::OnShowDweller.Add(this, [&](UnitInfoData& d) { told.push_back("show " + d.UID); });
  // One digit per card, 1 for a lit selection: "010" means that only the second card is selected.
  const auto selected = [&] {
    std::string out;
    for (const auto& card : row._explorers) out += card->_imgSelection->gameObject().activeSelf() ? '1' : '0';
    return out;
  };

  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("b");
  EXPECT_FALSE(row.IsHidden());
  EXPECT_EQ(selected(), "010");
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("cook");
  EXPECT_TRUE(row.IsHidden()) << "a dweller outside the barracks";
  inventory.Close(false);
  // The world view passes a blank unit, which matches no card. The row falls back to its first
  // one, so "a" is shown and the selection reads "100".
  UnitInfoData none;
  GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(none);
  EXPECT_FALSE(row.IsHidden());
  EXPECT_EQ(selected(), "100") << "the first card from the world view";
  // Closing twice in a row announces "close" only once, because the second call finds the screen
  // closed already.
  inventory.Close(false);
  inventory.Close(false);
  EXPECT_TRUE(row.IsHidden());
  // Every opening announces itself, the second one while open too.
  EXPECT_EQ(told, (std::vector<std::string>{"open", "show b", "open", "show cook", "close", "show a", "open", "close"}));
  InventoryManager::OnOpen.RemoveAll(this);
  InventoryManager::OnClose.RemoveAll(this);
  InventoryManager::OnShowDweller.RemoveAll(this);
}

}  // namespace
}  // namespace burrow

namespace burrow {
namespace {

TEST_F(ExplorerCardsTest, TheHintGoesWhenTheFirstEquipmentGuidanceIsOverAtAClosedInventoryOrAPreBattleChoice) {
  struct Case {
    const char* name;
    bool guidanceOver;
    // The pre-battle choice and the choice elsewhere both tap the card. They differ in the flag
    // given to SetExplorer, and only the pre-battle one may remove the hint.
    enum { kInventoryCloses, kPreBattleChoice, kChoiceElsewhere } trigger;
    bool kept;
  };
  for (const Case& c : std::vector<Case>{{"guidance on, inventory closes", false, Case::kInventoryCloses, true},
                                         {"guidance on, pre-battle choice", false, Case::kPreBattleChoice, true},
                                         {"over, inventory closes", true, Case::kInventoryCloses, false},
                                         {"over, pre-battle choice", true, Case::kPreBattleChoice, false},
                                         {"over, a choice elsewhere", true, Case::kChoiceElsewhere, true}}) {
    SCOPED_TRACE(c.name);
    // The preference outlives a pass of the loop, so it is deleted first. Otherwise a case could
    // inherit the "over" state of the one before.
    engine::PlayerPrefs::DeleteKey(PlayerData::FirstAssaultEquipmentKey);
    if (c.guidanceOver) engine::PlayerPrefs::SetInt(PlayerData::FirstAssaultEquipmentKey, 1);
    ExplorerInformation& card = Card();
    card._pivotIndicator = engine.CreateObject("Pivot").ref();
    card.SetExplorer(Member("a"), c.trigger == Case::kPreBattleChoice);
    engine::GameObject& hint = engine.CreateObject("Hint");
    // Position and scale start away from their neutral values, so the checks below prove that
    // AddIndicator resets them under the pivot.
    hint.transform().localPosition = {5, 6, 7};
    hint.transform().localScale = {2, 2, 2};
    card.AddIndicator(hint);
    ASSERT_TRUE(card.HasIndicator());
    EXPECT_EQ(hint.parent(), card._pivotIndicator.get());
    EXPECT_EQ(hint.transform().localPosition, (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(hint.transform().localScale, (engine::Vector3{1, 1, 1}));
    // A reference that doesn't keep the object alive: it turns false once the hint is destroyed,
    // which tells a destroyed hint from one that was merely detached.
    const engine::Ref<engine::GameObject> shown = hint.ref();

    if (c.trigger == Case::kInventoryCloses) {
      InventoryManager::OnClose.Invoke();
    } else {
      card.Select();
    }
    // The result is read a frame later, once the removal has taken effect.
    engine.Step(0.1);
    EXPECT_EQ(card.HasIndicator(), c.kept);
    EXPECT_EQ(static_cast<bool>(shown), c.kept) << "the hint's object is destroyed with it";
  }
}

TEST_F(ExplorerCardsTest, AnEnemysPreviewDressesItInItsCatalogArmourOrTheDefault) {
  const auto armour = [](const char* id, const char* helmet, const char* torso) {
    ItemData item;
    item.ID = id;
    item.Type = ItemData::ItemType::EQUIPMENT;
    item.ArmorHelmetIcon = helmet;
    item.ArmorTorsoIcon = torso;
    return item;
  };
  // The vest has both pictures and the shirt has no helmet. A known armour without a helmet shows
  // none, and the default outfit is used only for an id the catalogue doesn't have, the empty one
  // included.
  items->_catalogItems = {armour("vest", "helmet_v", "torso_v"), armour("shirt", "", "torso_s")};
  auto& previews = engine.CreateObject("Previews").AddComponent<ExplorerTeamUnitsPreviewEquipped>();
  const auto sprite = [](const char* name) { return std::make_shared<engine::Sprite>(engine::Sprite{name}); };
  // Two heads with different numbers, so the test can see that an enemy gets the first: its head
  // type is 3, where the second would give 6.
  previews._heads = {{1, 2, 3, sprite("head_first")}, {4, 5, 6, sprite("head_second")}};
  previews._defaultArmor = {nullptr, sprite("helmet_default"), sprite("torso_default")};
  // The preview asks nothing of an enemy but PvpArmorId(), so this small type is enough.
  struct Enemy {
    std::string armorId;
    const std::string& PvpArmorId() const { return armorId; }
  };
  const auto name = [](const engine::ui::SpriteRef& s) { return s ? s->name : std::string("none"); };
  struct Case {
    const char* armorId;
    const char* helmet;
    const char* torso;
  };
  for (const Case& c : std::vector<Case>{{"vest", "helmet_v", "torso_v"},
                                         {"shirt", "none", "torso_s"},
                                         {"no_such_armour", "helmet_default", "torso_default"},
                                         {"", "helmet_default", "torso_default"}}) {
    const auto [head, armor] = previews.GetEnemyPreview(Enemy{c.armorId});
    EXPECT_EQ(name(head.HeadPic), "head_first") << c.armorId;
    EXPECT_EQ(head.headType, 3) << c.armorId;
    EXPECT_EQ(name(armor.HelmetPic), c.helmet) << c.armorId;
    EXPECT_EQ(name(armor.ArmorPic), c.torso) << c.armorId;
    EXPECT_EQ(armor.Item, nullptr) << c.armorId;
  }
}

}  // namespace
}  // namespace burrow
