/*
 * Wires an inventory screen to an in-memory player, item model, roster and two rooms, so that a
 * test can drive it through the static events and lookups that the screen listens to. The
 * constructor builds the model first, then the dwellers, then the screen, and last hooks up
 * recorders for errors, openings, closings and shown dwellers. A test derives from the scene,
 * gives the player items with Own and then calls Started, which raises StartGame and initialises
 * the screen. The hooks are static and capture the scene, so the destructor has to take them out
 * again before the next test builds its own.
 */
#pragma once

// A small inventory scene for the screen's tests: a player, the item model, four dwellers in
// two rooms with their characters, and the screen with a few of its parts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "player/PlayerData.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow::testing {

inline ItemData ItemTemplate(const std::string& id, ItemData::ItemType type) {
  ItemData data;
  data.ID = id;
  data.Name = id;
  data.Type = type;
  data.Rarity = ItemData::ItemRarity::RARE;
  data.LevelTrainingRequired = 2;
  return data;
}

// The id names the template and may repeat, while instanceId stands for one copy and must differ
// between records, because tiles, picks and drops are matched by it. The item starts with nobody
// wearing it.
inline profile::PlayerItem OwnedItem(const std::string& id, const std::string& instanceId, EquipType type,
                                     int durability = 3) {
  profile::PlayerItem item;
  item.id = id;
  item.instanceId = instanceId;
  item.type = type;
  item.durability = durability;
  item.characterEquipped = PlayerItemsManager::kNobody;
  return item;
}

// Builds the tiles the screen makes from its template: a button, a badge and five pips.
inline void BuildTestTile(engine::GameObject& o) {
  // Needs nothing but the object, so it serves both as the builder of the registered slot template
  // and as a direct call on an object that a test made by hand.
  auto& tile = o.AddComponent<InventoryItem>();
  tile._newAlert = engine::GameObject::Create("New").ref();
  for (int i = 0; i < 5; ++i) {
    tile._durabilitySlots.push_back(engine::GameObject::Create("Pip").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>());
  }
  tile._durabilityColorEmpty = engine::Color{0.2f, 0.2f, 0.2f, 1};
}

// The scene must stay at one address: its lambdas capture this, and findRoom hands out pointers to
// its two rooms.
class InventoryScene : protected CloudTestBed {
 protected:
  static constexpr const char* kKitchen = "zizeriz_module_1_0";

  InventoryScene() {
    engine.RegisterTemplate("inventory/slot", BuildTestTile);
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // ResetTrash hides the trash buttons while FTUEInProgress holds, so the scene starts with the
    // tutorial marked as done.
    player->SetFTUEWasCompleted(true);
    player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 7}};
    items = &engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    items->_storageMaxCapacity = 10;
    items->_backpackMaxCapacity = 3;
    // Only gun and suit have a template in this catalog, so the records passed to Own should use
    // one of these two ids.
    items->_catalogItems = {ItemTemplate("gun", ItemData::ItemType::WEAPON),
                            ItemTemplate("suit", ItemData::ItemType::EQUIPMENT)};
    roster = &engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    squad = &engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();

    // Both rooms are assigned before the dwellers are added, because AddDweller writes into their
    // DwellersInside lists and a later assignment would wipe them.
    barracks = Room(SquadTeamUnitsManager::kBarracksUID, ZizerizModuleSettingData::ZizerizModuleTypes::BARRACKS, "Barracks");
    kitchen = Room(kKitchen, ZizerizModuleSettingData::ZizerizModuleTypes::KITCHEN, "Kitchen");
    // Compares with the rooms' current UIDs and returns the fixture's own objects, so a test that
    // edits barracks or kitchen changes what the game code finds. An unknown uid gives null.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      if (uid == barracks.UID) return &barracks;
      if (uid == kitchen.UID) return &kitchen;
      return nullptr;
    };
    AddDweller("dweller_0", barracks);
    AddDweller("dweller_1", barracks);
    AddDweller("dweller_2", kitchen);
    AddDweller("dweller_3", kitchen);
    // The squad is made of the two barracks dwellers, which leaves dweller_2 and dweller_3 as the
    // ones outside it.
    squad->allUnits = {roster->Dwellers[0], roster->Dwellers[1]};

    engine::GameObject& screen = engine.CreateObject("Inventory");
    // Stays inactive while its parts are assigned, so that activating it at the end of the wiring
    // meets a screen with its references set.
    screen.SetActive(false);
    inventory = &screen.AddComponent<InventoryManager>();
    canvas = &screen.AddComponent<engine::ui::Canvas>();
    inventory->_canvas = canvas->refAs<engine::ui::Canvas>();
    inventory->_tileHolder = engine.CreateObject("Tiles").ref();
    inventory->_maxInventoryItems = 4;
    auto& carouselObject = engine.CreateObject("Carousel");
    carousel = &carouselObject.AddComponent<InventoryCarouselSelector>();
    for (int i = 0; i < 4; ++i) {
      carousel->_selectorIndicators.push_back(
          engine.CreateObject("Indicator").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>());
    }
    inventory->_carousel = carousel->refAs<InventoryCarouselSelector>();
    squadList = &engine.CreateObject("Squad List").AddComponent<ExploringTeamInformation>();
    inventory->_exploringTeamInformation = squadList->refAs<ExploringTeamInformation>();
    roomList = &engine.CreateObject("Room List").AddComponent<ZizerizTeamInformation>();
    roomList->_txtHeader = engine.CreateObject("Header").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    inventory->_zizerizTeamInformation = roomList->refAs<ZizerizTeamInformation>();
    // The squad and each room hold two dwellers, so two of the four cards in either list are left
    // over.
    for (int i = 0; i < 4; ++i) {
      squadList->_explorers.push_back(engine.CreateObject("Squad Card").AddComponent<ExplorerInformation>().refAs<ExplorerInformation>());
      roomList->_explorers.push_back(engine.CreateObject("Room Card").AddComponent<ExplorerInformation>().refAs<ExplorerInformation>());
    }
    engine::GameObject& mirrorObject = engine.CreateObject("Mirror");
    // Health goes on first, as in AddDweller, so it is already on the object when the
    // CharacterBase is added.
    mirrorObject.AddComponent<Health>();
    mirror = &mirrorObject.AddComponent<CharacterBase>();
    inventory->_mirrorCharacter = mirror->refAs<CharacterBase>();
    inventory->_txtName = engine.CreateObject("Name").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    screen.SetActive(true);

    // Goes through the item model, so an instance id can be resolved only after Own has loaded its
    // record.
    ItemTemplateLookup::byInstanceId = [this](const std::string& id) { return items->GetItemDataByInstanceId(id); };
    // Errors are only recorded here and do not fail a test by themselves; a test that must run
    // without them checks that reports is empty. These recorders come last, so nothing raised
    // while the scene is being built is counted.
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e.type); });
    InventoryManager::OnOpen.Add(this, [this] { ++opened; });
    InventoryManager::OnClose.Add(this, [this] { ++closed; });
    InventoryManager::OnShowDweller.Add(this, [this](UnitInfoData& d) { shown.push_back(d.UID); });
  }
  // Static events, lookups and the profile's item list outlive the fixture. A handler left behind
  // would run with a dangling this in the next test, and leftover items would show up in its
  // storage.
  ~InventoryScene() {
    GameEvents::OnThrowException.RemoveAll(this);
    InventoryManager::OnOpen.RemoveAll(this);
    InventoryManager::OnClose.RemoveAll(this);
    InventoryManager::OnShowDweller.RemoveAll(this);
    DwellersManager::findRoom = nullptr;
    ItemTemplateLookup::byInstanceId = nullptr;
    PlayerProfile::playerItems.clear();
  }

  static ZizerizModuleData Room(const std::string& uid, ZizerizModuleSettingData::ZizerizModuleTypes type,
                                const std::string& name) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->Type = type;
    kind->DisplayName = name;
    // Gives the kind one default level, so the list is not empty when LoadSettings receives it.
    kind->Levels.emplace_back();
    ZizerizModuleData room;
    room.UID = uid;
    room.LoadSettings(kind);
    return room;
  }

  // Enters one dweller everywhere it is looked up: the room's uid list, the three roster lists and
  // a character object. The roster lists grow together, so one index means the same dweller in
  // each. The room must be a member of the fixture, or findRoom will not know it.
  CharacterBase& AddDweller(const std::string& uid, ZizerizModuleData& room) {
    auto record = std::make_shared<UnitInfoData>();
    record->UID = uid;
    record->BaseData.Name = "Name " + uid;
    record->BaseData.InitialFireRate = 500;
    record->ModuleUID = room.UID;
    // Half health, 40 of 80, so that a display of it is neither full nor empty.
    record->Health = 40;
    record->MaxHealth = 80;
    room.DwellersInside.push_back(uid);
    roster->Dwellers.push_back(record);
    roster->AllDwellersUID.push_back(uid);
    engine::GameObject& o = engine.CreateObject(uid);
    o.AddComponent<Health>();
    auto& character = o.AddComponent<CharacterBase>();
    // The character receives the same shared record that the roster holds.
    character.set_UnitInfo(record);
    roster->Characters.push_back(&character);
    return character;
  }

  // The owned items, then the model's lists from them.
  void Own(std::vector<profile::PlayerItem> records) {
    // Replaces the whole list, so a second call drops the earlier items. The profile is set before
    // the model loads from it.
    PlayerProfile::playerItems = std::move(records);
    items->LoadPlayerItemsFromServer();
  }

  // Call it after Own and after changing settings that Init reads. StartGame comes first, so its
  // listeners have the player by the time the screen initialises.
  void Started() {
    GameEvents::StartGame.Invoke(*player);
    inventory->Init();
  }

  std::vector<std::string> CarouselUIDs() const {
    std::vector<std::string> uids;
    // Keeps the carousel's order, so tests can compare whole lists. UnitInfo is read unchecked:
    // characters from AddDweller have a record, while the mirror gets none in this scene.
    for (const CharacterBase* c : inventory->CarouselCharacters()) uids.push_back(c->UnitInfo()->UID);
    return uids;
  }

  // The raw pointers below are not owned; they refer to components on objects that the engine
  // created.
  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  DwellersManager* roster = nullptr;
  SquadTeamUnitsManager* squad = nullptr;
  ZizerizModuleData barracks;
  ZizerizModuleData kitchen;
  InventoryManager* inventory = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  InventoryCarouselSelector* carousel = nullptr;
  ExploringTeamInformation* squadList = nullptr;
  ZizerizTeamInformation* roomList = nullptr;
  CharacterBase* mirror = nullptr;
  // The recorders keep growing through a test, so a check on one step has to clear them or compare
  // with an earlier count.
  std::vector<ErrorManager::GameExceptionType> reports;
  int opened = 0;
  int closed = 0;
  std::vector<std::string> shown;
};

}  // namespace burrow::testing
