// The inventory screen as the off-screen window draws it, worked with its pointer alone: the
// footer's EQUIPMENT tab opens it on the first dweller in the shelter with the storage in
// the item model's order, the tabs filter it, the carousel pages to the next dweller, and
// the SHELTER tab closes it without a call to the server. A dweller tapped in a room opens it
// on that dweller with its room in the carousel. The frames are saved under screens/.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dwellers/CharacterBase.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Query.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "player/PlayerData.h"
#include "ui/GameHUD.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;

class InventoryRoadTest : public OffscreenRoadTest {
 protected:
  void Open() {
    LaunchLateGame();
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    inventory_ = InventoryManager::Instance();
    ASSERT_NE(inventory_, nullptr);
  }
  // Taps the drawn control reading `text`; false when none is drawn where a tap reaches.
  bool Press(const std::string& text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    if (!at) return false;
    Tap(*at);
    Draw();
    return true;
  }
  bool Drawn(const std::string& text) const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == text) return true;
    }
    return false;
  }
  const UnitInfoData& Shown() const { return *inventory_->ShownCharacter()->UnitInfo(); }
  // The storage tiles on screen, in grid order.
  std::vector<const InventoryItem*> VisibleTiles() const {
    std::vector<const InventoryItem*> tiles;
    for (const auto& tile : inventory_->StorageTiles()) {
      if (tile && tile->gameObject().activeInHierarchy()) tiles.push_back(tile.get());
    }
    return tiles;
  }
  static int UsedPips(const InventoryItem& tile) {
    int used = 0;
    for (const auto& pip : tile._durabilitySlots) used += pip->enabled() && pip->color != tile._durabilityColorEmpty;
    return used;
  }

  InventoryManager* inventory_ = nullptr;
};

TEST_F(InventoryRoadTest, TheFooterOpensTheStorageThatTheTabsFilterAndTheCarouselPages) {
  Open();
  const DwellersManager& roster = *DwellersManager::Instance();
  std::vector<std::string> inside;
  for (const std::string& uid : roster.AllDwellersUID) {
    const auto d = roster.GetDwellerDataByUID(uid);
    if (d && !d->IsOutsideZizeriz && roster.GetCharacterBasedOnUID(uid)) inside.push_back(uid);
  }
  ASSERT_GE(inside.size(), 2u);
  const engine::json::Value itemsBefore = ServerState("items");

  // The shelter's counters on the HUD's band, drawn or not.
  const auto countersDrawn = [this] {
    const GameHUD* hud = GameHUD::Instance();
    const engine::GameObject* side = hud && hud->_resourcesDisplayerSide ? &hud->_resourcesDisplayerSide->gameObject() : nullptr;
    for (const DrawItem& item : frame_.items) {
      for (const engine::GameObject* o = item.source ? &item.source->gameObject() : nullptr; o; o = o->parent()) {
        if (o == side) return true;
      }
    }
    return false;
  };
  Draw();
  ASSERT_TRUE(countersDrawn());

  ASSERT_TRUE(Press("EQUIPMENT"));
  Shot("inventory_footer_open");
  EXPECT_FALSE(countersDrawn()) << "over the inventory's figure";
  ASSERT_TRUE(inventory_->IsOpen());
  EXPECT_EQ(inventory_->ViewType(), InventoryManager::InventoryViewType::ZIZERIZ);
  EXPECT_EQ(Shown().UID, inside.front());
  EXPECT_TRUE(Drawn(Shown().BaseData.Name));

  // Every control of the screen in view takes the pointer where it is drawn.
  engine::GameObject* screen = client_->engine().Find("Inventory Screen");
  ASSERT_NE(screen, nullptr);
  int reached = 0;
  for (engine::ui::Button* button : client_->engine().FindObjectsOfType<engine::ui::Button>()) {
    bool under = false;
    for (const engine::GameObject* p = &button->gameObject(); p; p = p->parent()) under = under || p == screen;
    if (!under || !engine::ui::IsShown(*button) || !button->CanBeUsed()) continue;
    const DrawItem* item = frame_.Find(*button, DrawItem::Kind::Rect);
    // A tile scrolled out of the grid is not drawn; everything else is.
    if (!item && button->GetComponent<InventoryItem>()) continue;
    ASSERT_NE(item, nullptr) << button->gameObject().name();
    const engine::render::PixelRect r = item->VisibleRect();
    if (r.w <= 0 || r.h <= 0) continue;  // a tile scrolled out of the grid
    EXPECT_EQ(engine::render::HitTest(frame_, Centre(r)), button) << button->gameObject().name();
    ++reached;
  }
  EXPECT_GE(reached, 10) << "close, the carousel's two, four tabs, and tiles";

  // Every stored item on a tile, in the item model's order, with its durability's pips.
  const PlayerItemsManager& items = *PlayerItemsManager::Instance();
  const std::vector<std::string>& storage = items.StorageItems();
  EXPECT_EQ(storage.size(), 60u) << "the late-game profile's storage";
  const std::vector<const InventoryItem*> tiles = VisibleTiles();
  ASSERT_EQ(tiles.size(), storage.size());
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i]->UID(), storage[i]) << i;
    const int durability = items.GetPlayerItemByInstanceId(storage[i]).durability;
    EXPECT_EQ(UsedPips(*tiles[i]), durability < 5 ? durability : 5) << storage[i];
  }
  EXPECT_TRUE(Drawn("<b>60</b>/<size=15>" + std::to_string(items.StorageCapacity()) + "</size>") ||
              Drawn("60/" + std::to_string(items.StorageCapacity())));

  // A finger dragged up the grid from a tile scrolls it as far as it went, and opens nothing.
  const auto drawnTile = [this](const InventoryItem& tile) {
    const auto* button = tile.GetComponent<engine::ui::Button>();
    return button ? frame_.Find(*button, DrawItem::Kind::Rect) : nullptr;
  };
  const DrawItem* firstDrawn = drawnTile(*tiles[0]);
  ASSERT_NE(firstDrawn, nullptr);
  const engine::render::PixelRect firstAt = firstDrawn->rect;
  const engine::Vector2 from = Centre(firstDrawn->VisibleRect());
  const float lift = 60;
  input_.PointerDown(from, frame_);
  Step();
  for (int i = 1; i <= 4; ++i) {
    input_.PointerMove({from.x, from.y - lift * static_cast<float>(i) / 4});
    Step();
  }
  Draw();
  input_.PointerUp({from.x, from.y - lift}, frame_);
  Step();
  StepSeconds(0.5);
  Draw();
  float range = 0;
  for (const engine::render::ScrollView& view : frame_.scrollViews) {
    if (view.source.get() == inventory_->_storageScroll.get()) range = view.range.y;
  }
  ASSERT_GT(range, lift) << "sixty items reach past the grid";
  EXPECT_NEAR(inventory_->_storageScroll->normalizedPosition().y, 1 - lift / range, 0.01) << "the grid follows the finger";
  EXPECT_FALSE(inventory_->GetItemInfoPopup()->IsOpen()) << "a drag is no tap";
  inventory_->_storageScroll->set_normalizedPosition({0, 1});

  // Weapons only, closed up from the grid's first place.
  ASSERT_TRUE(Press("WEAPONS"));
  Shot("inventory_weapons_tab");
  size_t weapons = 0;
  for (const std::string& id : storage) weapons += items.GetPlayerItemByInstanceId(id).type == EquipType::Weapon;
  const std::vector<const InventoryItem*> shownWeapons = VisibleTiles();
  EXPECT_EQ(shownWeapons.size(), weapons);
  EXPECT_GT(weapons, 0u);
  EXPECT_LT(weapons, storage.size());
  for (const InventoryItem* tile : shownWeapons) EXPECT_EQ(tile->GetItemType(), EquipType::Weapon) << tile->UID();
  for (size_t i = 0; i < std::min<size_t>(shownWeapons.size(), 2); ++i) {
    const DrawItem* drawn = drawnTile(*shownWeapons[i]);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->rect.y, firstAt.y, 1) << i;
    EXPECT_NEAR(drawn->rect.x, firstAt.x + static_cast<float>(i) * (firstAt.w + 8 * frame_.width / 1080.0f), 2) << i;
  }

  // The next dweller: its name, damage per second and health.
  ASSERT_TRUE(Press("NEXT"));
  Shot("inventory_next_dweller");
  ASSERT_EQ(Shown().UID, inside[1]);
  EXPECT_TRUE(Drawn(Shown().BaseData.Name));
  EXPECT_TRUE(Drawn(std::to_string(InventoryManager::GetCharacterDPS(*inventory_->ShownCharacter()))));
  const UnitInfoData& next = Shown();
  const std::string health = next.IsSquadTeamMemberDead ? "0/" + std::to_string(next.MaxHealth)
                                                        : std::to_string(next.Health) + "/" + std::to_string(next.MaxHealth);
  EXPECT_TRUE(Drawn(health)) << health;

  // The shelter tab closes it; nothing moved, nothing sent.
  ASSERT_TRUE(Press("SHELTER"));
  StepSeconds(1);
  Draw();
  Shot("inventory_closed");
  EXPECT_FALSE(inventory_->IsOpen());
  EXPECT_FALSE(Drawn(next.BaseData.Name) && Drawn("NEXT"));
  EXPECT_TRUE(Drawn("EQUIPMENT")) << "the HUD is back";
  EXPECT_TRUE(countersDrawn());
  EXPECT_EQ(ServerState("items"), itemsBefore);
}

TEST_F(InventoryRoadTest, ADwellerOpensTheScreenOnItselfWithItsRoomInTheCarousel) {
  Open();
  const DwellersManager& roster = *DwellersManager::Instance();
  // A dweller drawn in a room with company, outside the barracks: tapped, then its
  // selection's inventory button.
  Draw();
  const CharacterBase* tapped = nullptr;
  for (const CharacterBase* character : roster.Characters) {
    const auto& d = character ? character->UnitInfo() : nullptr;
    if (!d || d->IsOutsideZizeriz || d->ModuleUID == SquadTeamUnitsManager::kBarracksUID) continue;
    ZizerizModuleData* room = DwellersManager::findRoom ? DwellersManager::findRoom(d->ModuleUID) : nullptr;
    const DrawItem* box = BoxOf(*character);
    if (!room || room->DwellersInside.size() < 2 || !box) continue;
    const engine::Vector2 at = Centre(box->rect);
    if (at.x < 0 || at.y < 0 || at.x > kWidth || at.y > kHeight) continue;
    tapped = character;
    break;
  }
  ASSERT_NE(tapped, nullptr);
  const std::string uid = tapped->UnitInfo()->UID;
  Tap(Centre(BoxOf(*tapped)->rect));
  StepSeconds(0.5);
  Draw();
  const bool viaHud = Control("INVENTORY").has_value();
  ASSERT_TRUE(Press(viaHud ? "INVENTORY" : "Equipment"));
  StepSeconds(0.5);
  Draw();
  Shot("inventory_dweller_open");
  ASSERT_TRUE(inventory_->IsOpen());
  EXPECT_EQ(Shown().UID, uid);
  const ZizerizModuleData& room = *DwellersManager::findRoom(Shown().ModuleUID);
  std::vector<std::string> expected = {uid};
  for (const std::string& other : room.DwellersInside) {
    if (other != uid && roster.GetCharacterBasedOnUID(other)) expected.push_back(other);
  }
  std::vector<std::string> carousel;
  for (const CharacterBase* c : inventory_->CarouselCharacters()) carousel.push_back(c->UnitInfo()->UID);
  EXPECT_EQ(carousel, expected);

  // The name and the first storage tile are drawn where the tree puts them.
  bool name = false;
  for (const DrawItem& item : frame_.items) {
    if (item.kind == DrawItem::Kind::Text && PlainText(item) == Shown().BaseData.Name &&
        item.source.get() == inventory_->_txtName.get()) {
      name = true;
    }
  }
  EXPECT_TRUE(name);
  const InventoryItem* first = inventory_->StorageTiles().front().get();
  ASSERT_NE(first, nullptr);
  const auto* background = first->gameObject().GetComponent<engine::ui::Image>();
  const DrawItem* tile = frame_.Find(*background, DrawItem::Kind::Rect);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(engine::render::HitTest(frame_, Centre(tile->VisibleRect())), first->_button.get())
      << "a tap reaches the tile";
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
