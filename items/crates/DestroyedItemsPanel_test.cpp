// The destroyed-items panel: a tile per destroyed item with its level and broken mark, a
// tile per blueprint entry that gave any, and tiles that add up over several reports.

#include "items/crates/DestroyedItemsPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/IconsManagerData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/inventory/InventoryWidgets.h"

namespace burrow {
namespace {

// Builds a panel whose two templates are registered in code, so Init runs its full path from
// template to filled tile. The item template leaves the background and border unset, which means
// the rarity colours have nothing to paint here and are not checked.
class DestroyedItemsPanelTest : public ::testing::Test {
 protected:
  DestroyedItemsPanelTest() {
    // The sink is set on the class, not on this fixture's engine, so the destructor has to reset
    // it for whatever runs next.
    engine::Log::SetSink([](const engine::LogEntry&) {});
    icons_->Icons = {{Named("broken weapon"), CConstants::IconsType::ICON_BROKEN_WEAPON},
                     {Named("broken outfit"), CConstants::IconsType::ICON_BROKEN_OUTFIT}};
    icons_->Init();
    // The builder captures this and reads icons_ when it runs, so the item tiles share one icon
    // table owned by the fixture.
    engine_.RegisterTemplate("item", [this](engine::GameObject& o) {
      auto& tile = o.AddComponent<DestroyedItemDisplayer>();
      // With icon data on the tile, SetBrokenIcon never turns to the asset manager, and the marks
      // come from the two named sprites above.
      tile._iconsManagerData = icons_;
      tile._icon = Image(o, "Icon");
      tile._brokenIcon = Image(o, "Broken");
      tile._levelText = Child(o, "Level").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    });
    engine_.RegisterTemplate("blueprint", [this](engine::GameObject& o) {
      auto& tile = o.AddComponent<InventoryBlueprintItemBase>();
      tile._amountText = Child(o, "Amount").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    });
    engine::GameObject& o = engine_.CreateObject("Panel");
    panel_ = &o.AddComponent<DestroyedItemsPanel>();
    panel_->_destroyedItemTemplate = "item";
    panel_->_blueprintTemplate = "blueprint";
    panel_->_destroyedItemsContainer = Child(o, "Items").transform().ref();
    panel_->_blueprintsContainer = Child(o, "Blueprints").transform().ref();
  }
  ~DestroyedItemsPanelTest() override { engine::Log::SetSink(nullptr); }

  static engine::ui::SpriteRef Named(const char* name) { return std::make_shared<engine::Sprite>(engine::Sprite{name}); }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }
  engine::Ref<engine::ui::Image> Image(engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  }
  // Gives one entry per child of the container, null where the child lacks a T. The size therefore
  // counts the children, and a caller must check an entry before using it.
  template <class T>
  std::vector<T*> Tiles(const engine::Ref<engine::Transform>& container) {
    std::vector<T*> out;
    for (engine::GameObject* child : container->gameObject().children()) out.push_back(child->GetComponent<T>());
    return out;
  }
  // Sets just the fields the assertions depend on; the rest, rarity included, keep their defaults.
  static ItemData Item(ItemData::ItemType type, int level, const char* icon) {
    ItemData item;
    item.Type = type;
    item.LevelTrainingRequired = level;
    item.Icon = icon;
    return item;
  }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<IconsManagerData> icons_ = std::make_shared<IconsManagerData>();
  DestroyedItemsPanel* panel_ = nullptr;
};

TEST_F(DestroyedItemsPanelTest, EachItemGetsItsLevelAndTheBrokenMarkOfItsKindAndBlueprintsOnlyWhatTheyGave) {
  using T = ItemData::ItemType;
  using R = ItemData::ItemRarity;
  // The NONE item covers the fallback: whatever is not a weapon gets the outfit mark. The UNCOMMON
  // entry with amount 0 covers the skipped blueprint.
  panel_->Init(DestroyedItemsData(std::vector<ItemData>{Item(T::WEAPON, 7, "rifle"), Item(T::EQUIPMENT, 2, "coat"), Item(T::NONE, 1, "odd")},
                                  profile::Blueprints(std::vector<profile::BlueprintCurrency>{
                                      {R::COMMON, 3}, {R::UNCOMMON, 0}, {R::RARE, 1}})));
  const std::vector<DestroyedItemDisplayer*> items = Tiles<DestroyedItemDisplayer>(panel_->_destroyedItemsContainer);
  // Fatal on purpose: the loop below indexes expected by the number of tiles, and a fourth tile
  // would read past its three rows.
  ASSERT_EQ(items.size(), 3u);
  struct Expect {
    const char* icon;
    const char* level;
    const char* mark;
  };
  const Expect expected[] = {{"rifle", "Lvl 7", "broken weapon"}, {"coat", "Lvl 2", "broken outfit"},
                             {"odd", "Lvl 1", "broken outfit"}};
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(items[i], nullptr);
    EXPECT_EQ(items[i]->_icon->sprite->name, expected[i].icon);
    EXPECT_EQ(items[i]->_levelText->text, expected[i].level);
    ASSERT_NE(items[i]->_brokenIcon->sprite, nullptr);
    EXPECT_EQ(items[i]->_brokenIcon->sprite->name, expected[i].mark);
  }
  const std::vector<InventoryBlueprintItemBase*> blueprints =
      Tiles<InventoryBlueprintItemBase>(panel_->_blueprintsContainer);
  ASSERT_EQ(blueprints.size(), 2u) << "the entry of amount 0 has no tile";
  EXPECT_EQ(blueprints[0]->_amountText->text, "3");
  // The skipped entry leaves no gap, so index 1 holds the RARE entry, third in the input.
  EXPECT_EQ(blueprints[1]->_amountText->text, "1");

  // A later report adds to what is there; no blueprints at all gives no blueprint tile.
  panel_->Init(DestroyedItemsData(std::vector<ItemData>{Item(T::WEAPON, 3, "pistol")}, profile::Blueprints()));
  // Three tiles from the first report plus one from this one make 4, since Init does not clear the
  // container. The blueprint container stays at its earlier 2.
  EXPECT_EQ(Tiles<DestroyedItemDisplayer>(panel_->_destroyedItemsContainer).size(), 4u);
  EXPECT_EQ(Tiles<InventoryBlueprintItemBase>(panel_->_blueprintsContainer).size(), 2u);
}

}  // namespace
}  // namespace burrow
