// The game scene's picture as the window paints it, read back line by line of text: every
// text inside the window and fitting its place, no two texts over each other, one face of
// the shelter shown and its rooms by name, and on every screen a player reaches only words:
// no object's name, data id, identifier, sprite path or currency code.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/SceneDrawing.h"
#include "battle/BaseEnemy.h"
#include "backend/records/UnitInfoData.h"
#include "battle/screens/BattleLoseScreen.h"
#include "battle/screens/BattleWinScreen.h"
#include "battle/screens/PreBattlePopup.h"
#include "battle/showoff/BattleTester.h"
#include "core/AssetManager.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "dwellers/DwellersManager.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Query.h"
#include "engine/ui/Screen.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/CrateInfo.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "tests/BattleRoads.h"
#include "tests/LegibleText.h"
#include "tests/OffscreenRoadTest.h"
#include "market/ResourcesDisplayers.h"
#include "market/SlotMarketLootbox.h"
#include "tests/PlayerText.h"
#include "ui/GameHUD.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {

using engine::render::PixelRect;
using Painted = engine::render::SdlWindow::PaintedText;

class GameScenePictureTest : public OffscreenRoadTest {
 protected:
  // Lists and paints a frame at `width` × `height`.
  const std::vector<Painted>& Paint(int width, int height) {
    engine::ui::Screen::SetSize(width, height);
    Step();  // the camera takes the screen's shape
    Draw(width, height);
    return window_->paintedTexts();
  }

  // Past the start screen: START clicked where it is drawn.
  void PressStart() {
    InstallTouches();
    Paint(kWidth, kHeight);
    engine::ui::Button* start = engine::ui::FindButton(client_->engine(), "START");
    ASSERT_TRUE(start);
    const auto* item = frame_.Find(*start);
    ASSERT_TRUE(item);
    Tap({item->rect.x + item->rect.w / 2, item->rect.y + item->rect.h / 2});
    StepSeconds(0.5);
    ASSERT_EQ(engine::ui::FindButton(client_->engine(), "START"), nullptr);
  }

  // Every line inside the window and not cut; with `apart`, no two lines of different items
  // over each other.
  void ExpectLegible(int width, int height, bool apart) {
    const std::vector<Painted>& texts = Paint(width, height);
    ASSERT_FALSE(texts.empty());
    for (const std::string& fault : IllegibleLines(texts, width, height, apart)) {
      ADD_FAILURE() << width << "x" << height << " " << fault;
    }
  }

  // Each dweller on its room's spawn point for its place in the room, where the room puts
  // it first: walking dwellers meet, and stand at a room's far side, by the walk's draws,
  // which say nothing of the layout.
  void StandDwellersAtTheirPlaces() {
    const DwellersManager* roster = DwellersManager::Instance();
    ASSERT_TRUE(roster);
    for (const ZizerizModule* room : client_->engine().FindObjectsOfType<ZizerizModule>()) {
      if (!room->_data) continue;
      const auto& inside = room->_data->DwellersInside;
      for (size_t i = 0; i < inside.size() && i < room->_dwellerSpawnpoints.size(); ++i) {
        CharacterBase* character = roster->GetCharacterBasedOnUID(inside[i]);
        const engine::GameObject* point = room->_dwellerSpawnpoints[i].get();
        if (character && point) character->transform().set_position(point->transform().position());
      }
    }
  }

  int Count(const std::string& text) const {
    int n = 0;
    for (const Painted& t : window_->paintedTexts()) n += t.text == text;
    return n;
  }
  bool AnyContains(const std::string& part) const {
    for (const Painted& t : window_->paintedTexts()) {
      if (t.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Every line painted at 540 × 960 and 1080 × 1920 reads as player text: none is an id of
  // the map, its enemies or the catalog, an identifier, a path or a currency code; no label drawn for a control or a box is an object's name; none holds the player's
  // id but on the settings, where it stands alone.
  void ExpectPlayerTexts(const std::string& where, bool settings = false) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
      const std::vector<Painted>& texts = Paint(w, h);
      EXPECT_FALSE(texts.empty()) << where;
      InternalNames data;
      data.names.insert("zizeriz");
      if (const GlobalLocationsManager* map = GlobalLocationsManager::Instance()) {
        for (const auto& location : map->GlobalLocations()) {
          data.names.insert(Lowered(location->UID));
          for (const auto& point : location->PointLocations) {
            data.names.insert(Lowered(point->UID));
            for (const EnemyData& enemy : point->EnemiesData) data.names.insert(Lowered(enemy.UID));
            for (const auto& enemy : point->Enemies) data.names.insert(Lowered(enemy.uid));
          }
        }
      }
      if (const PlayerItemsManager* items = PlayerItemsManager::Instance()) {
        for (const ItemData& item : items->CatalogItems()) {
          data.names.insert(Lowered(item.ID));
          data.names.insert(Lowered(item.IconName()));
        }
      }
      if (!settings && !PlayerProfile::id.empty()) data.hidden.push_back(PlayerProfile::id);
      InternalNames labels = data;
      for (const engine::Component* c : client_->engine().FindObjectsOfTypeAll<engine::Component>()) {
        labels.names.insert(Lowered(c->gameObject().name()));
      }
      // A fighter's object is named by its dweller's name: that is the player's word.
      for (const CharacterBase* c : client_->engine().FindObjectsOfType<CharacterBase>()) {
        if (c->UnitInfo() && c->gameObject().name() == c->UnitInfo()->BaseData.Name) {
          labels.names.erase(Lowered(c->gameObject().name()));
        }
      }
      // A text is an id as a whole: a word within a sentence may be a place's proper name.
      InternalNames words;
      words.hidden = data.hidden;
      for (const Painted& t : texts) {
        const engine::render::DrawItem& item = frame_.items.at(t.item);
        const bool label = item.kind != engine::render::DrawItem::Kind::Text;
        std::string line = t.text;
        if (settings && !PlayerProfile::id.empty() && line.find(PlayerProfile::id) != std::string::npos) {
          line.erase(line.find(PlayerProfile::id), PlayerProfile::id.size());
        }
        std::string why = InternalNameIn(line, label ? labels : words);
        if (why.empty() && !label) {
          std::string whole = Lowered(PlainText(item));
          whole.erase(0, whole.find_first_not_of(" \t\n"));
          whole.erase(whole.find_last_not_of(" \t\n") + 1);
          if (data.names.count(whole)) why = "an id of the game's data";
        }
        const engine::Component* source = frame_.items.at(t.item).source.get();
        EXPECT_TRUE(why.empty()) << where << " at " << w << "x" << h << ": " << Describe(t) << " is " << why << ", on "
                                 << (source ? source->gameObject().name() : std::string("nothing"));
      }
    }
    Paint(kWidth, kHeight);
  }

  // Whether the item is of the scene: a box of a renderer, or anything on a world-space canvas.
  static bool OfTheWorld(const engine::render::DrawItem& item) {
    if (item.kind == engine::render::DrawItem::Kind::Box) return true;
    const engine::Component* source = item.source.get();
    for (const engine::GameObject* o = source ? &source->gameObject() : nullptr; o; o = o->parent()) {
      if (const auto* canvas = o->GetComponent<engine::ui::Canvas>();
          canvas && canvas->renderMode == engine::ui::Canvas::RenderMode::WorldSpace) {
        return true;
      }
    }
    return false;
  }

  // At 540 × 960 and 1080 × 1920, with the HUD shown: nothing of the world shows outside the
  // band between the HUD's status band and its footer, so no world text lies over a HUD text;
  // and no control the player may tap is wholly covered by another one drawn over it.
  void ExpectTheHudAboveTheWorld(const std::string& where) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
      const std::vector<Painted>& texts = Paint(w, h);
      const float top = static_cast<float>(h) * (1 - GameHUD::kStatusBottom);
      const float bottom = static_cast<float>(h) * (1 - GameHUD::kFooterTop);
      for (size_t i = 0; i < frame_.items.size(); ++i) {
        const engine::render::DrawItem& item = frame_.items[i];
        if (!OfTheWorld(item)) continue;
        const PixelRect shown = item.VisibleRect();
        if (shown.Empty()) continue;
        EXPECT_TRUE(shown.y >= top - 0.5f && shown.y + shown.h <= bottom + 0.5f)
            << where << " at " << w << "x" << h << ": '" << item.label << "' of the world shows at y " << shown.y << " to "
            << shown.y + shown.h << ", outside the band " << top << " to " << bottom;
      }
      for (const Painted& world : texts) {
        if (!OfTheWorld(frame_.items.at(world.item))) continue;
        for (const Painted& hud : texts) {
          if (OfTheWorld(frame_.items.at(hud.item))) continue;
          EXPECT_FALSE(Overlap(world.rect, hud.rect)) << where << " at " << w << "x" << h << ": " << Describe(world)
                                                      << " of the world over " << Describe(hud);
        }
      }
      // Each shown control against the raycast items drawn after it.
      for (size_t i = 0; i < frame_.items.size(); ++i) {
        const engine::render::DrawItem& control = frame_.items[i];
        const auto* selectable = dynamic_cast<const engine::ui::Selectable*>(control.source.get());
        if (!selectable || !selectable->CanBeUsed() || !control.raycastTarget) continue;
        const PixelRect target = control.VisibleRect();
        if (target.Empty()) continue;
        for (size_t j = i + 1; j < frame_.items.size(); ++j) {
          const engine::render::DrawItem& over = frame_.items[j];
          const engine::Component* source = over.source.get();
          if (!over.raycastTarget || !source) continue;
          // Its own label and look are part of it.
          bool part = false;
          for (const engine::GameObject* o = &source->gameObject(); o && !part; o = o->parent()) {
            part = o == &selectable->gameObject();
          }
          if (part) continue;
          const PixelRect cover = over.VisibleRect();
          const bool covered = cover.x <= target.x && cover.y <= target.y && cover.x + cover.w >= target.x + target.w &&
                               cover.y + cover.h >= target.y + target.h;
          EXPECT_FALSE(covered) << where << " at " << w << "x" << h << ": the control on "
                                << selectable->gameObject().name() << " is wholly under " << source->gameObject().name();
        }
      }
    }
    Paint(kWidth, kHeight);
  }

  // The storage's first drawn tile tapped: the item's pop-up opens over the inventory.
  void OpenTheFirstItem() {
    GameEvents::OnOpenWarehouse.Invoke();
    StepSeconds(0.5);
    InventoryManager* inventory = InventoryManager::Instance();
    ASSERT_TRUE(inventory && inventory->IsOpen());
    for (const auto& tile : inventory->StorageTiles()) {
      if (!tile || !tile->gameObject().activeInHierarchy() || !tile->Data()) continue;
      tile->Select();
      break;
    }
    StepSeconds(0.5);
    const ItemInfoPopup* popup = client_->engine().FindObjectOfType<ItemInfoPopup>();
    ASSERT_TRUE(popup && popup->IsOpen());
  }

  // A crate's opening with every currency and the first two catalog items, to its end.
  void OpenACrate() {
    PlayerCrateRewardData reward;
    reward.type = "regular";
    reward.sc = 120;
    reward.hc = 5;
    reward.food = 40;
    reward.gunpowder = 8;
    std::vector<PlayerItem> items;
    const PlayerItemsManager& catalog = *PlayerItemsManager::Instance();
    for (size_t i = 0; i < 2 && i < catalog.CatalogItems().size(); ++i) {
      PlayerItem item;
      item.id = catalog.CatalogItems()[i].ID;
      item.instanceId = "picture-" + std::to_string(i);
      item.durability = 3;
      items.push_back(item);
    }
    GameEvents::OnCrateWasOpenedByPlayer.Invoke(reward, items);
    PopupOpenCrate* crate = client_->engine().FindObjectOfType<PopupOpenCrate>();
    ASSERT_TRUE(crate);
    ASSERT_TRUE(StepUntil([&] { return crate->CanClose(); }, 20));
  }

  // From the shelter to the battle of `pointUid`, started.
  void EnterBattle(const char* location, const char* pointUid) {
    if (Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) GameEvents::OnChangeGameView.Invoke();
    GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
    for (const auto& l : map.GlobalLocations()) {
      if (l->UID == location) map.GlobalLocationSelected = l;
    }
    PointLocationData* point = map.GetLocalPointDataBasedOnUID(pointUid);
    ASSERT_NE(point, nullptr);
    GameEvents::OnShowLoadingBattle.Invoke();
    GameEvents::GoToBattle.Invoke(*point);
    ASSERT_TRUE(StepUntil([] { return BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
  }
};

TEST_F(GameScenePictureTest, ANewAccountsShelterShowsOneFaceByNameWithEveryTextApartAndInside) {
  ASSERT_TRUE(Launch());
  PressStart();
  StandDwellersAtTheirPlaces();
  ExpectLegible(540, 960, true);
  // The front face's two built rooms by kind and level, once each; the side face's print
  // shop and the slot ids nowhere.
  EXPECT_EQ(Count("Command Center · 1"), 1);
  EXPECT_EQ(Count("Barracks · 1"), 1);
  EXPECT_EQ(Count("Print Shop · 1"), 0);
  EXPECT_FALSE(AnyContains("zizeriz_module"));
  EXPECT_FALSE(AnyContains("level"));
  // Tutorial-only room controls stay hidden outside their steps.
  EXPECT_EQ(Count("Selection"), 0);
  EXPECT_EQ(Count("Movement"), 0);

  // Turned a quarter to the left, the shelter shows its next face instead.
  engine::GameObject* shelter = client_->engine().Find("Zizeriz");
  ASSERT_TRUE(shelter);
  shelter->transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
  ExpectLegible(540, 960, true);
  EXPECT_EQ(Count("Print Shop · 1"), 1);
  EXPECT_EQ(Count("Command Center · 1"), 0);
}

TEST_F(GameScenePictureTest, TextsFitTheSmallestAndLargestWindows) {
  ASSERT_TRUE(Launch());
  PressStart();
  StandDwellersAtTheirPlaces();
  for (const auto& [w, h] : {std::pair{360, 640}, std::pair{1440, 2560}, std::pair{1080, 1920}}) ExpectLegible(w, h, true);
}

TEST_F(GameScenePictureTest, TheLateGameShelterIsLegibleToo) {
  LaunchLateGame();
  PressStart();
  ExpectLegible(540, 960, true);
  EXPECT_FALSE(AnyContains("zizeriz_module"));
  EXPECT_EQ(Count("Command Center · 12"), 1);
}

TEST_F(GameScenePictureTest, ANewAccountReadsNamesOnEveryScreenItReaches) {
  ASSERT_TRUE(Launch());
  PressStart();
  ExpectPlayerTexts("shelter");
  ExpectTheHudAboveTheWorld("shelter");
  Shot("names_new_shelter");
  GameEvents::OnOpenSettings.Invoke();
  StepSeconds(0.5);
  ExpectPlayerTexts("settings", true);
  Shot("names_new_settings");
  EXPECT_TRUE(AnyContains(PlayerProfile::id)) << "the settings show the player's id";
}

// A new account's first fight, the intro's: its bars, time and units by name.
TEST_F(GameScenePictureTest, ANewAccountsFirstFightReadsNames) {
  ASSERT_TRUE(Launch(false));
  const BattleTester* battle = client_->engine().FindObjectOfType<BattleTester>();
  ASSERT_TRUE(battle);
  ASSERT_TRUE(StepUntil([battle] { return battle->RunInStarted(); }, 5));
  StepSeconds(3);
  ASSERT_FALSE(battle->Enemies().empty());
  ExpectPlayerTexts("first fight");
  Shot("names_new_battle");
}

TEST_F(GameScenePictureTest, ANewAccountsInventoryItemAndCrateReadByName) {
  ASSERT_TRUE(Launch());
  PressStart();
  OpenTheFirstItem();
  ExpectPlayerTexts("item pop-up");
  Shot("names_new_item");
  OpenACrate();
  ExpectPlayerTexts("crate rewards");
  Shot("names_new_crate");
  // Each item's tile reads its name; the currencies' their amounts.
  const PlayerItemsManager& catalog = *PlayerItemsManager::Instance();
  for (size_t i = 0; i < 2 && i < catalog.CatalogItems().size(); ++i) {
    const std::string& name = catalog.CatalogItems()[i].Name;
    ASSERT_FALSE(name.empty());
    // Its text may wrap over lines: the whole of what one item paints.
    bool read = false;
    for (const engine::render::DrawItem& item : frame_.items) {
      read = read || (item.kind == engine::render::DrawItem::Kind::Text && PlainText(item) == name);
    }
    EXPECT_TRUE(read) << "the crate's tile of '" << name << "' doesn't read its name";
  }
  EXPECT_GE(Count("x 120"), 1);
}

TEST_F(GameScenePictureTest, TheLateGameReadsNamesOnTheShelterInventoryAndItsPopUps) {
  LaunchLateGame();
  PressStart();
  ExpectPlayerTexts("shelter");
  ExpectTheHudAboveTheWorld("shelter");
  Shot("names_late_shelter");
  // Output waiting in every room and a dweller picked to move: the rooms' icon-only
  // controls show, read by their meaning.
  std::string mover, from;
  int producing = -1;  // the face of a top-row production room
  for (const ZizerizModule* room : client_->engine().FindObjectsOfType<ZizerizModule>()) {
    if (!room->_data || room->_data->SettingsDataUID.empty()) continue;
    room->_data->CurrentProductionAmount = 5;
    if (producing < 0 && room->_data->Row == 0 &&
        room->_data->Type() == ZizerizModuleSettingData::ZizerizModuleTypes::PRODUCTION) {
      producing = room->_data->Column;
    }
    if (mover.empty() && !room->_data->DwellersInside.empty()) {
      mover = room->_data->DwellersInside.front();
      from = room->_data->UID;
    }
  }
  ASSERT_FALSE(mover.empty());
  ASSERT_GE(producing, 0);
  engine::GameObject* shelter = client_->engine().Find("Zizeriz");
  ASSERT_TRUE(shelter);
  shelter->transform().localRotation = engine::Quaternion::Euler(0, 90.0f * static_cast<float>(producing), 0);
  StepSeconds(2.5);
  GameEvents::OnSelectedCharacterForMovement.Invoke(mover, from);
  Step();
  ExpectPlayerTexts("shelter with output and a move");
  ExpectTheHudAboveTheWorld("shelter with output and a move");
  EXPECT_GT(Count("Collect"), 0);
  EXPECT_GT(Count("Move here"), 0);
  Shot("names_late_shelter_collect_move");
  UnitInfoData none;
  GameEvents::OnCancelDwellerMovement.Invoke(none);
  Step();
  GameEvents::OnOpenWarehouse.Invoke();
  StepSeconds(0.5);
  ExpectPlayerTexts("inventory");
  Shot("names_late_inventory");
  OpenTheFirstItem();
  ExpectPlayerTexts("item pop-up");
  Shot("names_late_item");
}

// The inventory with its every row a player reaches: the unit, the carousel, the backpack and
// storage header, the storage's tabs and tiles, then the backpack's tiles; each view's lines
// inside the window, whole and apart, at the smallest and largest windows.
TEST_F(GameScenePictureTest, TheInventorysRowsReadAtBothSizes) {
  LaunchLateGame();
  PressStart();
  PlayerItemsManager& items = *PlayerItemsManager::Instance();
  ASSERT_GE(items.StorageItems().size(), 2u);
  for (int i = 0; i < 2; ++i) items.SendItemFromStorageToBackpack(items.StorageItems().front());
  GameEvents::OnOpenWarehouse.Invoke();
  StepSeconds(0.5);
  InventoryManager& inventory = *InventoryManager::Instance();
  ASSERT_TRUE(inventory.IsOpen());
  ASSERT_TRUE(inventory.TabSelector() && inventory.TabSelector()->IsOpen()) << "the backpack holds loot: its header";
  for (const char* view : {"STORAGE", "BACKPACK"}) {
    SCOPED_TRACE(view);
    engine::ui::Button* tab = engine::ui::FindButton(client_->engine(), view);
    ASSERT_TRUE(tab);
    tab->Click();
    StepSeconds(0.2);
    ASSERT_EQ(inventory._backpackPanel->activeInHierarchy(), std::string(view) == "BACKPACK");
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
      // The screen is opaque: only its own lines are read (the shelter's lie under it).
      const engine::GameObject* screen = &inventory._canvas->gameObject();
      std::vector<Painted> lines;
      for (const Painted& t : Paint(w, h)) {
        const engine::Component* source = frame_.items.at(t.item).source.get();
        for (const engine::GameObject* o = source ? &source->gameObject() : nullptr; o; o = o->parent()) {
          if (o == screen) {
            lines.push_back(t);
            break;
          }
        }
      }
      ASSERT_GT(lines.size(), 20u);
      for (const std::string& fault : IllegibleLines(lines, w, h, true)) ADD_FAILURE() << w << "x" << h << " " << fault;
      // Legible to a person: no line drawn smaller than 9 pixels at the small window.
      for (const Painted& t : lines) {
        EXPECT_GE(t.rect.h * 540.0f / static_cast<float>(w), 9.0f) << w << "x" << h << " " << Describe(t);
      }
      Shot(std::string("inventory_rows_") + (std::string(view) == "BACKPACK" ? "backpack_" : "storage_") +
           std::to_string(w) + "x" + std::to_string(h));
    }
  }
  Paint(kWidth, kHeight);
}

TEST_F(GameScenePictureTest, TheLateGameReadsNamesOnTheMapCrateAndSettings) {
  LaunchLateGame();
  PressStart();
  OpenACrate();
  ExpectPlayerTexts("crate rewards");
  Shot("names_late_crate");
  PopupOpenCrate* crate = client_->engine().FindObjectOfType<PopupOpenCrate>();
  ASSERT_TRUE(crate);
  crate->Close();
  StepSeconds(1);
  GameEvents::OnChangeGameView.Invoke();
  StepSeconds(1);
  ExpectPlayerTexts("world map");
  ExpectTheHudAboveTheWorld("world map");
  Shot("names_late_map");
  // Each open location's label reads as its name, with its progress where it has points.
  int labels = 0;
  for (const GlobalLocation* location : client_->engine().FindObjectsOfType<GlobalLocation>()) {
    const GlobalLocationHUD* hud = location->Hud();
    if (!location->Data() || !hud || !hud->Shown() || !hud->_txtName) continue;
    ++labels;
    EXPECT_FALSE(location->Data()->LocationName.empty()) << location->Data()->UID;
    EXPECT_EQ(hud->_txtName->plainText().rfind(location->Data()->LocationName, 0), 0u) << location->Data()->UID;
  }
  EXPECT_GT(labels, 0);
  GameEvents::OnOpenSettings.Invoke();
  StepSeconds(0.5);
  ExpectPlayerTexts("settings", true);
  Shot("names_late_settings");
}

TEST_F(GameScenePictureTest, TheLateGameReadsNamesBeforeDuringAndAfterABattle) {
  LaunchLateGame();
  PressStart();
  GameEvents::OnChangeGameView.Invoke();
  StepSeconds(1);
  GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
  PointLocationData* point = map.GetLocalPointDataBasedOnUID("local_point_4_4");
  ASSERT_NE(point, nullptr);
  for (const auto& l : map.GlobalLocations()) {
    if (l->UID == "global_location_4") map.GlobalLocationSelected = l;
  }
  GameEvents::OnOpenPreBattleDetails.Invoke(*point);
  StepSeconds(0.5);
  PreBattlePopup* popup = client_->engine().FindObjectOfType<PreBattlePopup>();
  ASSERT_TRUE(popup && popup->Shown());
  ExpectPlayerTexts("pre-battle pop-up");
  Shot("names_late_prebattle");
  popup->Close();
  StepSeconds(0.5);

  EnterBattle("global_location_4", "local_point_4_4");
  StepSeconds(1);
  ExpectPlayerTexts("battle");
  Shot("names_late_battle");
  // An enemy felled mid-battle lies where it fell, faded under the living; another stands as
  // it was.
  std::vector<BaseEnemy*> soldiers;
  Health* felled = nullptr;
  for (Health* h : BattleManager::Instance()->EnemiesHealth()) {
    BaseEnemy* e = h ? h->GetComponent<BaseEnemy>() : nullptr;
    if (!e || !BoxOf(*e)) continue;
    if (!felled) felled = h;
    soldiers.push_back(e);
  }
  ASSERT_GE(soldiers.size(), 2u);
  Paint(kWidth, kHeight);
  EXPECT_EQ(BoxOf(*soldiers[0])->color.a, 1);
  felled->TakeDamage(1e9f, CConstants::DamageTypes::NORMAL);
  Step();
  Paint(kWidth, kHeight);
  ASSERT_LE(felled->CurrentHealth(), 0);
  const engine::render::DrawItem* fallen = BoxOf(*soldiers[0]);
  ASSERT_NE(fallen, nullptr);
  EXPECT_LT(fallen->color.a, 0.5f) << "a dead enemy is drawn as the living";
  EXPECT_EQ(BoxOf(*soldiers[1])->color.a, 1);
  Shot("names_late_battle_fallen");
  // Held still for as long as a win must last, then the enemies fall.
  client_->engine().set_timeScale(0);
  StepSeconds(10.5);
  client_->engine().set_timeScale(1);
  ASSERT_TRUE(DefeatTheEnemies());
  BattleWinScreen* win = client_->engine().FindObjectOfType<BattleWinScreen>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(StepUntil([&] { return win->SequenceDone(); }, 15));
  StepSeconds(1);
  ExpectPlayerTexts("victory");
  Shot("names_late_victory");
}

TEST_F(GameScenePictureTest, PricesAndRewardsUseTheWordsOfTheHudsCounters) {
  LaunchLateGame();
  PressStart();
  Paint(kWidth, kHeight);
  // The HUD's word for each counter, as drawn ("Money" over "1,200").
  const GameHUD* hud = GameHUD::Instance();
  ASSERT_TRUE(hud && hud->_resourcesDisplayerSide);
  const auto hudWord = [&](ResourcesHUD kind) {
    const engine::ui::Text* text = hud->_resourcesDisplayerSide->_labels[static_cast<size_t>(kind)].get();
    EXPECT_TRUE(text && frame_.Find(*text)) << static_cast<int>(kind) << " is drawn";
    return text ? text->text : std::string();
  };
  const std::string money = hudWord(ResourcesHUD::SOFT_COINS), gold = hudWord(ResourcesHUD::HARD_COINS),
                    food = hudWord(ResourcesHUD::FOOD);
  ASSERT_FALSE(money.empty());
  ASSERT_NE(money, gold);

  // The market's lootbox prices: a whole number beside its currency's icon, the HUD's own.
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES);
  StepSeconds(0.5);
  Paint(kWidth, kHeight);
  int prices = 0;
  for (const engine::render::DrawItem& item : frame_.items) {
    if (item.kind != engine::render::DrawItem::Kind::Text || !item.source || item.source->gameObject().name() != "Cost") {
      continue;
    }
    const std::string price = PlainText(item);
    if (price == "FREE") continue;
    ++prices;
    EXPECT_EQ(price.find_first_not_of("0123456789"), std::string::npos) << price;
    const engine::GameObject* row = item.source->gameObject().parent();
    const auto* slot = row ? row->GetComponent<SlotMarketLootbox>() : nullptr;
    ASSERT_TRUE(slot && slot->_imgCostCurrency) << price;
    const engine::ui::Image& icon = *slot->_imgCostCurrency;
    EXPECT_TRUE(icon.gameObject().activeInHierarchy()) << price;
    AssetManager& assets = *AssetManager::Instance();
    const auto hc = assets.GetIconByType(CConstants::IconsType::HC), sc = assets.GetIconByType(CConstants::IconsType::SC);
    ASSERT_TRUE(icon.sprite && hc && sc) << price;
    EXPECT_TRUE(icon.sprite->name == hc->name || icon.sprite->name == sc->name) << price;
  }
  EXPECT_GT(prices, 0) << Shown();
  Shot("names_late_market");

  // A lootbox's rewards name its currencies as the HUD does.
  const std::optional<engine::Vector2> box = Control("Officer's Footlocker");
  ASSERT_TRUE(box) << Shown();
  Tap(*box);
  StepSeconds(0.5);
  const PopupCrateInfo* info = client_->engine().FindObjectOfType<PopupCrateInfo>();
  ASSERT_TRUE(info);
  std::map<std::string, std::string> captions;
  for (const engine::ui::Text* text : client_->engine().FindObjectsOfType<engine::ui::Text>()) {
    const engine::GameObject* row = text->gameObject().parent();
    if (text->gameObject().name() != "Caption" || !row) continue;
    bool inside = false;
    for (const engine::GameObject* o = row; o; o = o->parent()) inside = inside || o == &info->gameObject();
    if (inside) captions[row->name()] = text->text;
  }
  EXPECT_EQ(captions["SCRow"], money);
  EXPECT_EQ(captions["HCRow"], gold);
  EXPECT_EQ(captions["FoodRow"], food);
  ExpectPlayerTexts("lootbox information");
  Shot("names_late_lootbox");
}

TEST_F(GameScenePictureTest, TheLateGamesDefeatReadsNames) {
  LaunchLateGame();
  PressStart();
  PointLocationData* point = GlobalLocationsManager::Instance()->GetLocalPointDataBasedOnUID("local_point_5_1");
  ASSERT_NE(point, nullptr);
  point->BattleTime = 1;  // over by time before either side falls
  EnterBattle("global_location_5", "local_point_5_1");
  BattleLoseScreen* lose = client_->engine().FindObjectOfType<BattleLoseScreen>();
  ASSERT_NE(lose, nullptr);
  ASSERT_TRUE(StepUntil([&] { return lose->SequenceDone(); }, 20));
  StepSeconds(1);
  ExpectPlayerTexts("defeat");
  Shot("names_late_defeat");
}

}  // namespace
}  // namespace burrow::tests

#endif
