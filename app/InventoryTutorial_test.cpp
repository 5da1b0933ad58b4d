// The first-time tutorial inside the inventory screen as the window builds it: the screen,
// its carousel and the item details pop-up answer their steps with their restrictions and a
// hand drawn over the one control to press, and only that press completes the step.

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InventoryScreens.h"
#include "app/ItemInfoScreens.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow {
namespace {

using S = FTUEStep;
using engine::render::DrawItem;
using engine::ui::Button;

// The knife is owned twice in these tests, so its id names a kind of item. Checks on what is worn
// or shown compare instance ids instead.
constexpr const char* kKnife = "weapon_US_knife01_A";
constexpr const char* kSuit = "US_armor_suit01_A";
constexpr const char* kSecondSuit = "US_armor_suit02_A";
constexpr const char* kLoot = "weapon_US_gun01_A";
constexpr const char* kRoom = "zizeriz_module_0_1";
// The draw list, the canvas scale and the hit test share this one size, so their rectangles can be
// compared in the same pixels.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// What storage is sorted by, as the catalog has it: all level 1, the second suit uncommon.
ItemData Template(const std::string& id, ItemData::ItemType type, ItemData::ItemRarity rarity, float defense) {
  // The id doubles as the name. The uncommon rarity and the differing defense values set the
  // second suit apart from the first; the two weapons differ by id alone.
  ItemData data;
  data.ID = id;
  data.Name = id;
  data.Type = type;
  data.Rarity = rarity;
  data.LevelTrainingRequired = 1;
  data.Defense = defense;
  return data;
}

// Makes one owned copy. The instance id has to differ between copies of one id, and kNobody leaves
// the item free until start-up or a test equips it.
profile::PlayerItem Owned(const std::string& id, const std::string& instanceId, EquipType type) {
  profile::PlayerItem item;
  item.id = id;
  item.instanceId = instanceId;
  item.type = type;
  item.durability = 5;
  item.characterEquipped = PlayerItemsManager::kNobody;
  return item;
}

struct Opening {
  // Above 0: the first battle's loot is in the backpack.
  int backpackTiles = 0;
  // For the squad on the world view, without the footer: the close control shows.
  bool fromWorld = false;
};

// A new player's two first dwellers in one room and in the squad, the server's four starting
// items put in the tutorial's order and the second dweller dressed as at start-up, and the
// inventory screen with its pop-up from the window's builders, opened on the first dweller.
class TutorialInventory : protected testing::CloudTestBed {
 public:
  // The step hook goes in before the scene is built, so whatever asks for the step during loading
  // gets NONE. The player's items are prepared next, then the screen is initialised and opened.
  explicit TutorialInventory(Opening options = {}) {
    TutorialState::currentStep = [this] { return current_; };
    engine.RegisterScene(1, "inventory", [this](engine::Engine& e) { Build(e); });
    engine.LoadScene(1);
    engine.Step(1.0 / 60);
    screen = InventoryManager::Instance();
    popup = screen ? screen->GetItemInfoPopup() : nullptr;
    carousel = screen ? screen->_carousel.get() : nullptr;

    PlayerProfile::playerItems = {Owned(kKnife, "knife_a", EquipType::Weapon), Owned(kSuit, "suit_1", EquipType::Cloth),
                                  Owned(kKnife, "knife_b", EquipType::Weapon),
                                  Owned(kSecondSuit, "suit_2", EquipType::Cloth)};
    // The count is only compared with zero: 1 and 2 both add the same single loot gun.
    if (options.backpackTiles > 0) PlayerProfile::playerItems.push_back(Owned(kLoot, "loot_gun", EquipType::Weapon));
    // The reorder works on the profile's own list and comes ahead of the load, since the order
    // decides which copies the second dweller is dressed in and which are left for the first.
    player->ReorderFirstTimeItems(PlayerProfile::playerItems);
    items->LoadPlayerItemsFromServer();
    items->EquippedFirstDweller(characters_);
    // The loot leaves storage before the screen is initialised and opened, so the storage tiles
    // begin with the starting items that nobody wears.
    if (options.backpackTiles > 0) items->SendItemFromStorageToBackpack("loot_gun");
    GameEvents::StartGame.Invoke(*player);
    screen->Init();
    // Counting starts after the set-up, so the tests begin from zero. Registering under `this` is
    // what lets the destructor remove the handler again.
    GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { ++completions; });
    // The two ways in take different arguments: the world view passes the dweller's record, the
    // shelter passes its uid.
    if (options.fromWorld) {
      screen->ExploringTeamSelectedAtGlobalView(roster->Dwellers[0].get());
    } else {
      screen->CharacterSelectedToShowInventory("dweller_0");
    }
    // The backpack's places are filled here explicitly, because tests read the first place
    // straight after construction.
    if (options.backpackTiles > 0) screen->LoadBackpackItems();
    Frames(2);
  }
  // These hooks and lists are static and outlive the fixture, while the lambdas in them hold
  // `this`. They are dropped in the destructor's body, before the members and the base test bed
  // go, and the next fixture sets them anew.
  ~TutorialInventory() {
    GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
    TutorialState::currentStep = nullptr;
    DwellersManager::findRoom = nullptr;
    ItemTemplateLookup::byInstanceId = nullptr;
    PlayerProfile::playerItems.clear();
  }
  // Copying is barred because the hooks and the completion handler point at this very object; a
  // copy would leave them tied to the original.
  TutorialInventory(const TutorialInventory&) = delete;
  TutorialInventory& operator=(const TutorialInventory&) = delete;

  // Runs the engine at sixty frames a second, so Frames(30) is half a second of game time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // The manager announces `step`, as at the end of the frame that made it current.
  void Announce(S step) {
    // The stored step changes before the event fires, so a listener that asks currentStep while
    // handling it sees the step it was just told about.
    current_ = step;
    TutorialState::OnStepApplied.Invoke(step);
    Frames(30);
  }

  // The three hands; the one shown, null when none is.
  engine::GameObject* Hand(const engine::Component* element) const {
    // The element is matched by address against the three the fixture knows; another component
    // gives null, as does an element without a listener.
    const FTUEElementListener* listener = element == screen     ? screen->_ftueListener.get()
                                          : element == popup    ? popup->_ftueListener.get()
                                          : element == carousel ? carousel->_ftueListener.get()
                                                                : nullptr;
    return listener ? listener->_indicator.get() : nullptr;
  }
  std::vector<const engine::Component*> Elements() const { return {screen, popup, carousel}; }
  // There is no range check: the index must be below the number of storage tiles.
  InventoryItem& Tile(int index) const { return *screen->StorageTiles()[static_cast<size_t>(index)]; }
  const UnitInfoData& FirstDweller() const { return *roster->Dwellers[0]; }

  // Rebuilds `frame` from the engine's present state. HandDrawn and the searches in PlayGuided
  // read this stored list, so Draw has to run first and again after a change, and item pointers
  // from an earlier frame must not be kept across a call.
  const engine::render::DrawList& Draw() {
    engine::render::DrawOptions options;
    options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
    frame = engine::render::BuildDrawList(engine, kWidth, kHeight, options);
    return frame;
  }
  // Where the hand is drawn; null when it is not.
  const DrawItem* HandDrawn(const engine::GameObject& hand) const {
    // Null covers two cases: the hand has no image, or its image has no rectangle in the last
    // drawn frame.
    const auto* image = hand.GetComponent<engine::ui::Image>();
    return image ? frame.Find(*image, DrawItem::Kind::Rect) : nullptr;
  }

  // These pointers own nothing. The objects behind them belong to the engine's scene and are
  // filled in while it is built or just after its first step.
  InventoryManager* screen = nullptr;
  ItemInfoPopup* popup = nullptr;
  InventoryCarouselSelector* carousel = nullptr;
  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  DwellersManager* roster = nullptr;
  int completions = 0;
  engine::render::DrawList frame;

 private:
  // Builds the scene from the data up: player, items and catalog, dwellers and their room, then
  // the screens. The catalog holds a template for each id the fixture hands out, so an owned item
  // can be matched to its kind.
  void Build(engine::Engine& e) {
    player = &e.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetFTUEWasCompleted(false);
    // These are item ids, not instance ids, so the knife entry by itself does not say which of the
    // two copies is meant.
    player->GameData.firstTimeItems = {kSuit, kKnife};
    player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 7}};
    items = &e.CreateObject("PlayerItemsManager").AddComponent<PlayerItemsManager>();
    items->_storageMaxCapacity = 80;
    items->_backpackMaxCapacity = 12;
    using T = ItemData::ItemType;
    using R = ItemData::ItemRarity;
    items->_catalogItems = {Template(kKnife, T::WEAPON, R::COMMON, 0), Template(kSuit, T::EQUIPMENT, R::COMMON, 20),
                            Template(kSecondSuit, T::EQUIPMENT, R::UNCOMMON, 23),
                            Template(kLoot, T::WEAPON, R::COMMON, 0)};
    // Lookup goes by instance id through the manager's own items, so it can answer once those have
    // been loaded.
    ItemTemplateLookup::byInstanceId = [this](const std::string& id) { return items->GetItemDataByInstanceId(id); };
    engine::GameObject& dwellers = e.CreateObject("DwellersManager");
    roster = &dwellers.AddComponent<DwellersManager>();
    SquadTeamUnitsManager& squad = dwellers.AddComponent<SquadTeamUnitsManager>();
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->Type = ZizerizModuleSettingData::ZizerizModuleTypes::KITCHEN;
    kind->DisplayName = "Kitchen";
    // One default level is added before the settings are handed to the room, so its list of levels
    // is not empty.
    kind->Levels.emplace_back();
    room_.UID = kRoom;
    room_.LoadSettings(kind);
    // Hands out the address of the fixture's own room for its uid and null for any other, which is
    // why the destructor has to clear this hook.
    DwellersManager::findRoom = [this](const std::string& uid) { return uid == kRoom ? &room_ : nullptr; };
    for (const char* uid : {"dweller_0", "dweller_1"}) {
      // One shared record goes to the roster, the squad and the character. What the character is
      // dressed in can therefore be read back through FirstDweller().
      auto record = std::make_shared<UnitInfoData>();
      record->UID = uid;
      record->BaseData.Name = uid;
      record->BaseData.InitialHealth = 60;
      record->ModuleUID = kRoom;
      record->TrainingLevel = 1;
      record->Health = record->MaxHealth = 60;
      room_.DwellersInside.push_back(uid);
      roster->Dwellers.push_back(record);
      roster->AllDwellersUID.push_back(uid);
      squad.allUnits.push_back(record);
      engine::GameObject& o = e.CreateObject(uid);
      o.AddComponent<Health>();
      auto& character = o.AddComponent<CharacterBase>();
      // Cleared before the record is set, so that assigning it finds automatic model creation
      // already switched off.
      character._canCreateModelAutomatically = false;
      character.set_UnitInfo(record);
      // Both lists grow in the same order as the roster's records, so index 0 is dweller_0
      // throughout.
      roster->Characters.push_back(&character);
      characters_.push_back(&character);
    }
    // The manager component exists before the builders run; they receive nothing but the engine.
    auto& screenObject = e.CreateObject("InventoryManager");
    screenObject.AddComponent<InventoryManager>();
    BuildInventoryScreens(e);
    BuildItemInfoScreens(e);
  }

  ZizerizModuleData room_;
  std::vector<CharacterBase*> characters_;
  // The step the currentStep hook reports. Nothing in the fixture advances it by itself: a
  // completed step stays current until a test announces the next.
  S current_ = S::NONE;
};

// What a step configures on its element and where its hand goes.
struct Guided {
  S step;
  // The element answering with the hand, and the control the hand is on.
  std::function<const engine::Component*(TutorialInventory&)> element;
  // A function instead of a pointer, because the tables are written before the control can be
  // known: some fixtures do not exist yet, and the control is looked up after the step has been
  // announced.
  std::function<Button*(TutorialInventory&)> control;
  // The element's restrictions for the step.
  std::function<void(TutorialInventory&)> configured;
  // After the press.
  std::function<void(TutorialInventory&)> pressed;
};

// These small functions give the tables one signature to store, turning each concrete element into
// the common component type.
const engine::Component* Screen(TutorialInventory& s) { return s.screen; }
const engine::Component* Popup(TutorialInventory& s) { return s.popup; }
const engine::Component* Carousel(TutorialInventory& s) { return s.carousel; }
Button* TileButton(TutorialInventory& s, int index) { return s.Tile(index)._button.get(); }
Button* Close(TutorialInventory& s) { return s.screen->_btnCloseMainInventory.get(); }
Button* Equip(TutorialInventory& s) { return s.popup->_btnEquip.get(); }

// Only `only` of the storage tiles holding an item takes taps; -1: none does.
void OnlySelectable(TutorialInventory& s, int only) {
  // Places without an item are skipped. With `only` at 1 and tiles 0 and 1 filled, tile 0 must
  // refuse taps and tile 1 must take them; with -1 the comparison is false for every index, so
  // each filled tile must refuse.
  for (size_t i = 0; i < s.screen->StorageTiles().size(); ++i) {
    const InventoryItem& tile = *s.screen->StorageTiles()[i];
    if (tile.UID().empty()) continue;
    EXPECT_EQ(tile.IsSelectable(), static_cast<int>(i) == only) << "tile " << i;
  }
}
// Both arrows must be off, so the carousel's own step cannot use this check: it needs the next
// arrow live.
void CarouselLocked(TutorialInventory& s) {
  EXPECT_FALSE(s.carousel->_btnNext->interactable);
  EXPECT_FALSE(s.carousel->_btnPrevious->interactable);
}
// Shared by the steps whose one press is the equip button. Close stays in place but is disabled,
// while the two move buttons are hidden altogether.
void EquipOnly(TutorialInventory& s) {
  EXPECT_TRUE(s.popup->IsOpen());
  EXPECT_TRUE(s.popup->InFTUEState());
  EXPECT_TRUE(s.popup->_btnEquip->interactable);
  EXPECT_FALSE(s.popup->_btnClose->interactable);
  EXPECT_FALSE(s.popup->_btnStorage->gameObject().activeSelf());
  EXPECT_FALSE(s.popup->_btnBackpack->gameObject().activeSelf());
  EXPECT_FALSE(Close(s)->interactable) << "the screen is locked behind the pop-up";
  OnlySelectable(s, -1);
  CarouselLocked(s);
}

// The hand of `guided` is drawn over its control and on no other element, the control takes
// the tap where the hand is, and a tap there completes the step once.
void PlayGuided(TutorialInventory& s, const Guided& guided) {
  // Names the step in failure messages, since many steps run through these same lines.
  SCOPED_TRACE(FTUEStepName(guided.step));
  s.Announce(guided.step);
  // The restrictions are checked before the real press, and a check may itself tap a forbidden
  // control; the zero count further down then covers that tap too.
  guided.configured(s);
  const engine::Component* element = guided.element(s);
  Button* control = guided.control(s);
  // A failed ASSERT leaves this function only, so a caller looping over steps goes on to the next
  // one.
  ASSERT_NE(control, nullptr);
  for (const engine::Component* other : s.Elements()) {
    engine::GameObject* hand = s.Hand(other);
    ASSERT_NE(hand, nullptr);
    if (other != element) {
      EXPECT_FALSE(hand->activeInHierarchy()) << "a hand on another element";
    }
  }
  engine::GameObject& hand = *s.Hand(element);
  ASSERT_TRUE(hand.activeInHierarchy());
  // The hand is a child of the control it points at. The walk up from each text below relies on
  // this.
  EXPECT_EQ(hand.parent(), &control->gameObject());
  s.Draw();
  const DrawItem* drawn = s.HandDrawn(hand);
  ASSERT_NE(drawn, nullptr);
  // An element can be active and still have nothing visible, so the size of the visible part is
  // checked as well.
  const engine::render::PixelRect at = drawn->VisibleRect();
  ASSERT_GT(at.w, 0);
  ASSERT_GT(at.h, 0);
  const DrawItem* controlDrawn = s.frame.Find(*control, DrawItem::Kind::Rect);
  ASSERT_NE(controlDrawn, nullptr);
  const engine::render::PixelRect target = controlDrawn->VisibleRect();
  // The tap is tried at the middle of the control's visible part: x 100 with width 200 gives 200.
  // Getting the control back shows that neither the hand nor another element takes the press
  // there.
  EXPECT_EQ(engine::render::HitTest(s.frame, {target.x + target.w / 2, target.y + target.h / 2}), control)
      << "the control the hand stands by takes the press";
  // Beside it: touching it, and over none of its words.
  const float dx = std::max({0.0f, target.x - (at.x + at.w), at.x - (target.x + target.w)});
  // The gap along one axis, zero when the two overlap on it. With the control at 500 to 600, a
  // hand starting at 590 gives 0, one starting at 606 gives 6 and passes, and one starting at 610
  // gives 10 and fails.
  const float dy = std::max({0.0f, target.y - (at.y + at.h), at.y - (target.y + target.h)});
  EXPECT_LE(std::max(dx, dy), 8) << "the hand stands apart from its control";
  for (const DrawItem& item : s.frame.items) {
    if (item.kind != DrawItem::Kind::Text || !item.source) continue;
    // Climbs from the text's object to the control, the hand or the root. The hand sits below the
    // control, so its own label meets the hand first; ending on null means the text belongs
    // elsewhere, where overlap is allowed.
    const engine::GameObject* o = &item.source->gameObject();
    while (o && o != &control->gameObject() && o != &hand) o = o->parent();
    if (o == &hand) continue;  // its own "TAP"
    // One text item may be split into several runs, so they are joined; a text with no characters
    // has nothing to cover.
    std::string words;
    for (const auto& run : item.runs) words += run.text;
    if (o && !words.empty()) {
      EXPECT_TRUE(item.VisibleRect().Intersect(at).Empty()) << "the hand covers " << words;
    }
  }
  // Still zero here, so neither announcing the step nor the checks on its restrictions completed
  // it.
  EXPECT_EQ(s.completions, 0);
  EXPECT_TRUE(control->Click());
  // The wait gives a delayed completion time to arrive, and would also let a second one show up as
  // a count of 2.
  s.Frames(30);
  EXPECT_EQ(s.completions, 1);
  guided.pressed(s);
  // Steps may share one fixture, so the count is cleared for the next one.
  s.completions = 0;
}

TEST(InventoryTutorialTest, TheFirstEquipmentLeadsFromTileToEquipToCloseOnTheTutorialsItems) {
  TutorialInventory s;
  ASSERT_NE(s.screen, nullptr);
  ASSERT_NE(s.popup, nullptr);
  ASSERT_TRUE(s.screen->IsOpen());
  ASSERT_EQ(s.screen->ShownCharacter()->UnitInfo()->UID, "dweller_0");
  ASSERT_TRUE(s.FirstDweller().WeaponEquippedUID.empty());
  ASSERT_TRUE(s.FirstDweller().ClothEquippedUID.empty());
  // The second dweller wears the first suit and knife; the first gets the others.
  const std::string weapon = s.Tile(1).UID();
  // Both uids are kept before anything is worn, because later checks need the original items
  // whatever the tiles hold by then.
  const std::string cloth = s.Tile(0).UID();
  ASSERT_EQ(s.Tile(1).GetItemType(), EquipType::Weapon) << weapon;
  ASSERT_EQ(s.Tile(0).GetItemType(), EquipType::Cloth) << cloth;

  const Guided road[] = {
      {S::SELECT_FIRST_WEAPON_AT_INVENTORY, Screen, [](TutorialInventory& s) { return TileButton(s, 1); },
       [](TutorialInventory& s) {
         OnlySelectable(s, 1);
         EXPECT_FALSE(Close(s)->interactable);
         EXPECT_FALSE(s.screen->AreInventoryTabsAvailable());
         EXPECT_FALSE(s.screen->CanUnequipWeapon());
         CarouselLocked(s);
         EXPECT_FALSE(s.popup->IsOpen());
         // The cloth's tile takes the tap and does nothing.
         EXPECT_TRUE(TileButton(s, 0)->Click());
         EXPECT_EQ(s.completions, 0);
         EXPECT_FALSE(s.popup->IsOpen());
       },
       [&](TutorialInventory& s) {
         EXPECT_TRUE(s.popup->IsOpen());
         EXPECT_EQ(s.popup->InstanceId(), weapon);
         // The step is still current at this point, so it is the press that frees the tabs, not
         // the arrival of another step.
         EXPECT_TRUE(s.screen->AreInventoryTabsAvailable());
       }},
      {S::EQUIP_WEAPON, Popup, Equip, EquipOnly,
       [&](TutorialInventory& s) {
         EXPECT_EQ(s.FirstDweller().WeaponEquippedUID, weapon);
         EXPECT_TRUE(s.popup->IsOpen()) << "the details stay on the weapon, now worn";
         EXPECT_TRUE(s.popup->_btnUnequip->gameObject().activeSelf());
       }},
      {S::SELECT_FIRST_CLOTH_AT_INVENTORY, Screen, [](TutorialInventory& s) { return TileButton(s, 0); },
       [&](TutorialInventory& s) {
         EXPECT_FALSE(s.popup->IsOpen()) << "the details step aside for the screen's step";
         // The control for this step is tile 0, so the press below would land on the wrong item if
         // the grid had closed up differently.
         ASSERT_EQ(s.Tile(0).UID(), cloth) << "the cloth keeps its tile once the weapon is worn";
         OnlySelectable(s, 0);
         EXPECT_FALSE(Close(s)->interactable);
         CarouselLocked(s);
       },
       [&](TutorialInventory& s) { EXPECT_EQ(s.popup->InstanceId(), cloth); }},
      {S::EQUIP_CLOTH, Popup, Equip, EquipOnly,
       [&](TutorialInventory& s) { EXPECT_EQ(s.FirstDweller().ClothEquippedUID, cloth); }},
      {S::CLOSE_INVENTORY, Screen, Close,
       [](TutorialInventory& s) {
         EXPECT_TRUE(Close(s)->interactable);
         OnlySelectable(s, -1);
         CarouselLocked(s);
       },
       [](TutorialInventory& s) { EXPECT_FALSE(s.screen->IsOpen()); }},
  };
  // The order matters: all five steps run on one fixture, and each starts from what the press
  // before it left, such as the pop-up the tile opened.
  for (const Guided& step : road) PlayGuided(s, step);
  // Read again after the screen has closed, to show that closing keeps what was put on.
  EXPECT_EQ(s.FirstDweller().WeaponEquippedUID, weapon);
  EXPECT_EQ(s.FirstDweller().ClothEquippedUID, cloth);
}

// The later steps, each from a screen opened on the first dweller.
TEST(InventoryTutorialTest, TheLaterInventoryStepsPutTheHandOnTheCarouselThePopupOrTheCloseControl) {
  // The first loot's details, from the backpack.
  const auto popupOnLoot = [](TutorialInventory& s) {
    // Runs before the step is announced, so the pop-up is already open on the loot when its step
    // arrives.
    s.screen->_backpackSlotItems[0]->Select();
    ASSERT_TRUE(s.popup->IsOpen());
    ASSERT_EQ(s.popup->InstanceId(), "loot_gun");
  };
  const auto nothing = [](TutorialInventory&) {};
  const auto closed = [](TutorialInventory& s) { EXPECT_FALSE(s.screen->IsOpen()); };
  // The four closing steps share these checks: the close control is live while tiles, carousel and
  // taking off the cloth are blocked.
  const auto closeOnly = [](TutorialInventory& s) {
    EXPECT_TRUE(Close(s)->interactable);
    OnlySelectable(s, -1);
    CarouselLocked(s);
    EXPECT_FALSE(s.screen->CanUnequipCloth());
  };
  // Each case brings its own opening and preparation, because these steps do not follow from one
  // another.
  struct Case {
    Opening options;
    std::function<void(TutorialInventory&)> before;
    Guided guided;
  };
  const Opening world{.fromWorld = true};
  const Opening loot{.backpackTiles = 1, .fromWorld = true};
  const Opening shelterBackpack{.backpackTiles = 1};
  const Case cases[] = {
      {loot, popupOnLoot,
       {S::SELECT_EQUIP_FROM_FIRST_LOOT, Popup, Equip, EquipOnly,
        [](TutorialInventory& s) { EXPECT_EQ(s.FirstDweller().WeaponEquippedUID, "loot_gun"); }}},
      {world, nothing,
       {S::FIRST_INTERACTION_CAROUSEL, Carousel, [](TutorialInventory& s) { return s.carousel->_btnNext.get(); },
        [](TutorialInventory& s) {
          // Only the previous arrow is checked as locked; the next arrow is the control to be
          // pressed.
          EXPECT_FALSE(s.carousel->_btnPrevious->interactable);
          EXPECT_FALSE(Close(s)->interactable);
          OnlySelectable(s, -1);
        },
        [](TutorialInventory& s) { EXPECT_EQ(s.screen->ShownCharacter()->UnitInfo()->UID, "dweller_1"); }}},
      {shelterBackpack, popupOnLoot,
       {S::SELECT_SEND_TO_STORAGE, Popup, [](TutorialInventory& s) { return s.popup->_btnStorage.get(); },
        [](TutorialInventory& s) {
          EXPECT_TRUE(s.popup->_btnStorage->gameObject().activeSelf());
          // The reverse of EquipOnly: the move to storage is offered and equipping is disabled.
          EXPECT_FALSE(s.popup->_btnEquip->interactable);
          EXPECT_FALSE(s.popup->_btnClose->interactable);
          EXPECT_FALSE(Close(s)->interactable);
        },
        [](TutorialInventory& s) {
          EXPECT_TRUE(s.popup->IsOpen()) << "the details follow the loot";
          EXPECT_FALSE(s.popup->_btnStorage->gameObject().activeSelf()) << "it is stored: no second move";
          EXPECT_TRUE(s.screen->GetInventoryItem("loot_gun")) << "the loot is on a storage tile";
        }}},
      {world, nothing, {S::CLOSE_INVENTORY_FIRST_LOOT, Screen, Close, closeOnly, closed}},
      {world, nothing, {S::CLOSE_INVENTORY_SECOND_LOOT, Screen, Close, closeOnly, closed}},
      {world, nothing, {S::CLOSE_INVENTORY_AFTER_RECOLLECTION, Screen, Close, closeOnly, closed}},
      {world, nothing, {S::CLOSE_EVENT_LOOT_INVENTORY, Screen, Close, closeOnly, closed}},
  };
  // A fresh fixture for each case keeps an equipped gun or a closed screen from reaching the next;
  // the old one clears its static hooks before the next sets them.
  for (const Case& c : cases) {
    TutorialInventory s(c.options);
    c.before(s);
    PlayGuided(s, c.guided);
  }
}

// Presses on the screen's controls while each step of a table other than the screen's is
// current: none of them completes anything.
TEST(InventoryTutorialTest, AStepOutsideTheTablesLiftsTheRestrictionsHidesTheHandsAndItsPressesReportNothing) {
  TutorialInventory s({.fromWorld = true});
  // Two guided steps run first, so that both the screen and the pop-up have had a hand and
  // restrictions for the outside step to lift.
  s.Announce(S::SELECT_FIRST_WEAPON_AT_INVENTORY);
  ASSERT_TRUE(s.Hand(s.screen)->activeSelf());
  s.Tile(1).Select();
  ASSERT_EQ(s.completions, 1);
  s.completions = 0;
  s.Announce(S::EQUIP_WEAPON);
  ASSERT_TRUE(s.Hand(s.popup)->activeSelf());

  // Right after the dweller panel's step and before the world's: nothing of the inventory's.
  for (const S outside : {S::SELECT_DWELLER_INVENTORY, S::GO_TO_GLOBAL_VIEW}) {
    SCOPED_TRACE(FTUEStepName(outside));
    s.Announce(outside);
    // The hand's own flag is read, because a hand inside a closed pop-up would count as inactive
    // in the hierarchy even if it had never been switched off.
    for (const engine::Component* element : s.Elements()) EXPECT_FALSE(s.Hand(element)->activeSelf());
    EXPECT_FALSE(s.screen->InFTUEState());
    EXPECT_FALSE(s.popup->InFTUEState());
    EXPECT_TRUE(s.popup->_btnClose->interactable);
    EXPECT_TRUE(s.carousel->_btnNext->interactable);
    EXPECT_TRUE(s.carousel->_btnPrevious->interactable);
    // The first pass ends by pressing close, so the second has to open the screen again before its
    // controls can be tried.
    if (!s.screen->IsOpen()) s.screen->ExploringTeamSelectedAtGlobalView(s.roster->Dwellers[0].get());
    EXPECT_TRUE(Close(s)->interactable);
    // Unlike OnlySelectable, this includes empty places: with no step of the screen's current,
    // each tile must take taps again.
    for (const auto& tile : s.screen->StorageTiles()) EXPECT_TRUE(tile->IsSelectable());
    // The pop-up's equip, the carousel and the tile and close controls.
    if (!s.popup->IsOpen()) s.Tile(0).Select();
    ASSERT_TRUE(s.popup->IsOpen());
    EXPECT_TRUE(Equip(s)->Click());
    EXPECT_TRUE(s.carousel->_btnNext->Click());
    s.Tile(0).Select();
    EXPECT_TRUE(Close(s)->Click());
    s.Frames(30);
    // Checked once after all the presses and half a second of frames, so a late report from any of
    // them would be counted.
    EXPECT_EQ(s.completions, 0);
  }
}

// The hand goes on the backpack's first place, shown for it, and its tap completes the step once.
TEST(InventoryTutorialTest, TheBackpackStepsPutTheHandOnTheBackpacksFirstPlace) {
  for (const S step : {S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, S::SELECT_ITEM_FOR_STORAGE}) {
    SCOPED_TRACE(FTUEStepName(step));
    // A new fixture for each step, since the press opens the pop-up and the next step must start
    // with the backpack hidden again.
    TutorialInventory s({.backpackTiles = 2});
    InventoryItem& first = *s.screen->_backpackSlotItems[0];
    ASSERT_EQ(first.UID(), "loot_gun");
    ASSERT_FALSE(first.gameObject().activeInHierarchy()) << "the screen opened on the storage";
    s.Announce(step);
    EXPECT_TRUE(first.gameObject().activeInHierarchy()) << "the step shows the backpack";
    EXPECT_FALSE(Close(s)->interactable);
    OnlySelectable(s, -1);
    EXPECT_TRUE(first.IsSelectable());
    // The second place is read although one loot item was added, so the backpack's places exist
    // whether or not they are filled.
    EXPECT_FALSE(s.screen->_backpackSlotItems[1]->IsSelectable());
    EXPECT_EQ(s.Hand(s.screen)->parent(), &first.gameObject());
    EXPECT_TRUE(s.Hand(s.screen)->activeSelf());
    // Pressed through the button, as a tap would be, so the place has to accept it before the step
    // can complete.
    EXPECT_TRUE(first._button->Click());
    s.Frames(30);
    EXPECT_EQ(s.completions, 1);
    EXPECT_TRUE(s.popup->IsOpen());
    EXPECT_EQ(s.popup->InstanceId(), "loot_gun");
  }
}

}  // namespace
}  // namespace burrow
