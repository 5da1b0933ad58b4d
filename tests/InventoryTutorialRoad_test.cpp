// A new player's first equipment in the off-screen window, on the items the server starts
// them with: the tutorial's hand is drawn over the tile of the first weapon, the pop-up's
// equip, the tile of the first outfit, equip again and the close control, and a tap where the
// hand is moves the tutorial on each time, to the world view's step. The way into the
// inventory (the first dweller's Equipment) is skipped: the screen is opened on that dweller
// and the tutorial set to its first step inside.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/FTUEManager.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;
using S = FTUEStep;

class InventoryTutorialRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    FTUEManager::OnStepApplied.Add(this, [this](S step) { applied_.push_back(step); });
  }
  void TearDown() override {
    FTUEManager::OnStepApplied.RemoveAll(this);
    // The dwellers' state records outlive the client in this process, and their server record
    // does not carry the health recovery the outfit started: the next road must not find it.
    if (const DwellersManager* roster = DwellersManager::Instance()) {
      for (const auto& dweller : roster->Dwellers) {
        if (dweller) dweller->ResetHPRecoveryInformation();
      }
    }
    OffscreenRoadTest::TearDown();
  }
  // Where the one hand drawn points: the middle of the drawn control it stands beside, once
  // it is seen to stand there clear of its words. None when there is none or more than one.
  std::optional<engine::Vector2> Hand() {
    Draw();
    std::vector<const DrawItem*> hands;
    // A hand a screen drawn later covers whole (a room's, under the inventory) is not seen.
    const auto covered = [this](size_t index) {
      const engine::Vector2 middle = Centre(frame_.items[index].VisibleRect());
      for (size_t i = index + 1; i < frame_.items.size(); ++i) {
        const DrawItem& over = frame_.items[i];
        if (over.kind == DrawItem::Kind::Rect && over.color.a >= 1 && over.Shows(middle)) return true;
      }
      return false;
    };
    for (size_t i = 0; i < frame_.items.size(); ++i) {
      const DrawItem& item = frame_.items[i];
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == "TAP" && item.VisibleRect().w > 0 && !covered(i)) {
        hands.push_back(&item);
      }
    }
    if (hands.size() != 1) return std::nullopt;
    const engine::GameObject& hand = *hands.front()->source->gameObject().parent();
    const auto drawnOf = [this](const engine::GameObject& o) -> const DrawItem* {
      for (const DrawItem& item : frame_.items) {
        if (item.source && &item.source->gameObject() == &o && item.kind != DrawItem::Kind::Text) return &item;
      }
      return nullptr;
    };
    const engine::GameObject* target = hand.parent();
    const DrawItem* drawn = nullptr;
    while (target && !(drawn = drawnOf(*target))) target = target->parent();
    if (!drawn) return std::nullopt;
    const auto* image = hand.GetComponent<engine::ui::Image>();
    const DrawItem* marker = image ? frame_.Find(*image) : nullptr;
    if (!marker) return std::nullopt;
    EXPECT_EQ(BesideItsTarget(marker->VisibleRect(), hand, *target, drawn->VisibleRect()), "");
    return Centre(drawn->VisibleRect());
  }
  // The storage tile taking the tap at `at`; null when it is another control.
  const InventoryItem* TileAt(engine::Vector2 at) const {
    const engine::Component* hit = engine::render::HitTest(frame_, at);
    return hit ? hit->GetComponent<InventoryItem>() : nullptr;
  }

  std::vector<S> applied_;
};

TEST_F(InventoryTutorialRoadTest, TheHandLeadsTheFirstDwellerToItsWeaponAndOutfitAndOutOfTheScreen) {
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  InventoryManager& inventory = *InventoryManager::Instance();
  FTUEManager& tutorial = *FTUEManager::Instance();
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke(InventoryManager::kFirstDwellerUID);
  StepSeconds(0.5);
  ASSERT_TRUE(inventory.IsOpen());
  const UnitInfoData& dweller = *inventory.ShownCharacter()->UnitInfo();
  ASSERT_EQ(dweller.UID, InventoryManager::kFirstDwellerUID);
  ASSERT_TRUE(dweller.WeaponEquippedUID.empty());
  ASSERT_TRUE(dweller.ClothEquippedUID.empty());
  applied_.clear();
  tutorial.SetCurrentStepIndex(tutorial.GetStepIndex(S::SELECT_FIRST_WEAPON_AT_INVENTORY));
  tutorial.InvokeStep();
  StepSeconds(1);

  std::string weapon;
  std::string outfit;
  const auto tap = [this](S step, const std::function<void(engine::Vector2)>& check) {
    SCOPED_TRACE(FTUEStepName(step));
    ASSERT_FALSE(applied_.empty());
    ASSERT_EQ(applied_.back(), step);
    const std::optional<engine::Vector2> at = Hand();
    Shot(std::string("inventory_tutorial_") + FTUEStepName(step));
    ASSERT_TRUE(at.has_value()) << "one hand drawn, beside a drawn control";
    ASSERT_NE(engine::render::HitTest(frame_, *at), nullptr) << "a control under the hand";
    check(*at);
    Tap(*at);
    StepSeconds(1);
  };
  tap(S::SELECT_FIRST_WEAPON_AT_INVENTORY, [&](engine::Vector2 at) {
    const InventoryItem* tile = TileAt(at);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetItemType(), EquipType::Weapon);
    weapon = tile->UID();
  });
  ASSERT_TRUE(inventory.GetItemInfoPopup()->IsOpen());
  EXPECT_EQ(inventory.GetItemInfoPopup()->InstanceId(), weapon);
  tap(S::EQUIP_WEAPON, [&](engine::Vector2 at) {
    EXPECT_EQ(engine::render::HitTest(frame_, at), inventory.GetItemInfoPopup()->_btnEquip.get());
  });
  EXPECT_EQ(dweller.WeaponEquippedUID, weapon);
  tap(S::SELECT_FIRST_CLOTH_AT_INVENTORY, [&](engine::Vector2 at) {
    const InventoryItem* tile = TileAt(at);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetItemType(), EquipType::Cloth);
    outfit = tile->UID();
  });
  tap(S::EQUIP_CLOTH, [&](engine::Vector2 at) {
    EXPECT_EQ(engine::render::HitTest(frame_, at), inventory.GetItemInfoPopup()->_btnEquip.get());
  });
  EXPECT_EQ(dweller.ClothEquippedUID, outfit);
  tap(S::CLOSE_INVENTORY, [&](engine::Vector2 at) {
    EXPECT_EQ(engine::render::HitTest(frame_, at), inventory._btnCloseMainInventory.get());
  });
  StepSeconds(1);

  EXPECT_EQ(applied_, (std::vector<S>{S::SELECT_FIRST_WEAPON_AT_INVENTORY, S::EQUIP_WEAPON,
                                      S::SELECT_FIRST_CLOTH_AT_INVENTORY, S::EQUIP_CLOTH, S::CLOSE_INVENTORY,
                                      S::GO_TO_GLOBAL_VIEW}));
  EXPECT_FALSE(inventory.IsOpen());
  // The close sent the dressed dweller.
  std::string worn;
  const engine::json::Value dwellers = ServerState("playerDwellersData");
  for (const engine::json::Value& d : dwellers["dwellers"]) {
    if (d["uid"] == InventoryManager::kFirstDwellerUID) {
      EXPECT_EQ(d["weaponEquippedUID"], weapon);
      EXPECT_EQ(d["clothEquippedUID"], outfit);
      worn = d["uid"].get<std::string>();
    }
  }
  EXPECT_EQ(worn, InventoryManager::kFirstDwellerUID);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
