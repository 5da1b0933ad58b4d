/*
 * Tests the upgrade list against a real player, shelter and rotator in a small engine stepped by
 * hand. The fixture builds kinds and slots, counts the rows the template makes and records turn,
 * camera and select events in the order they arrive. The tests cover which rooms are listed and in
 * what colour, how rows are reused, and how a tap is carried through or given up.
 */
#include "zizeriz/UpgradeModulesPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "zizeriz/UpgradeModulePanelButton.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using Kind = ZizerizModuleSettingData;

class UpgradeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &Add<PlayerData>();
    // RotateToColumn makes a single turn while the tutorial runs, so a tap on a room two faces
    // away needs it completed.
    player->SetFTUEWasCompleted(true);
    player->Money = 1500;
    shelter = &Add<ZizerizManager>();
    rotator = &Add<WorldRotator>();
    engine::GameObject& object = engine.CreateObject("UpgradeModulesPanel");
    list = &object.AddComponent<UpgradeModulesPanel>();
    list->upgradeButtonPrefab = [this](engine::GameObject& content) -> UpgradeModulePanelButton& {
      ++made;
      engine::GameObject& row = Child(content, "Row");
      // The row starts inactive, so it shows up in the list only because TakeRow activates it.
      row.SetActive(false);
      auto& button = row.AddComponent<UpgradeModulePanelButton>();
      button.button = row.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
      button.moduleNameText = Child(row, "Name").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
      button.moduleUpgradeSCCostText = Child(row, "Price").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
      return button;
    };
    // Entry 0 holds the price for leaving level 1: at level 2 the command center asks 900. The
    // last entry's price, here 1300, is not offered because the room is then at its last level.
    center = MakeKind("zizeriz_module_command_center", "Command Center", {{500, {}}, {900, {}}, {1300, {}}});
    shop = MakeKind("zizeriz_module_shop", "Shop", {{1200, {}}, {1800, {}}});
    gym = MakeKind("zizeriz_module_gym", "Gym", {{2000, {}}, {2600, {}}});
    // The three handlers write to one list, so a test can compare the order of events as well as
    // their number.
    GameEvents::OnMoveCameraToZizerizModule.Add(this, [this](ZizerizModuleData& s) { seen.push_back("camera " + s.UID); });
    GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData& s) { seen.push_back("select " + s.UID); });
    GameEvents::OnStartZizerizRotation.Add(this, [this] { seen.push_back("turn"); });
  }
  void TearDown() override {
    // These events are static and outlive the fixture, and their handlers hold its address, so
    // they must go before it does.
    GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
    GameEvents::OnSelectZizerizModule.RemoveAll(this);
    GameEvents::OnStartZizerizRotation.RemoveAll(this);
  }

  template <class T>
  T& Add() {
    return engine.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
  }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child;
  }
  struct Row {
    int price;
    std::vector<std::pair<std::shared_ptr<Kind>, int>> requires_;
  };
  std::shared_ptr<Kind> MakeKind(const std::string& uid, const std::string& name, std::vector<Row> rows) {
    auto kind = std::make_shared<Kind>();
    kind->UID = uid;
    kind->DisplayName = name;
    for (const Row& r : rows) {
      Kind::ZizerizModuleLevel level;
      level.upgradeCostSC = r.price;
      // The requirement sits on the level being left: a room at this level needs another room of
      // kind other at level at to go up.
      for (const auto& [other, at] : r.requires_) level.levelUpRequirements.push_back({other, at});
      kind->Levels.push_back(level);
    }
    shelter->_zizerizModuleSettingsData.push_back(kind);
    return kind;
  }
  ZizerizModuleData& Slot(int face, int row, const std::shared_ptr<Kind>& kind, int level, bool building = false) {
    auto slot = std::make_shared<ZizerizModuleData>();
    // The uid is made from the face and the row, so face 2, row 3 gives zizeriz_module_2_3, the
    // name the tests look for.
    slot->UID = "zizeriz_module_" + std::to_string(face) + "_" + std::to_string(row);
    slot->Column = face;
    slot->Row = row;
    slot->LoadSettings(kind);
    slot->CurrentLevel = level;
    slot->IsBuilding = building;
    shelter->_zizerizModulesData.push_back(slot);
    return *slot;
  }
  struct Shown {
    std::string slot, name, price;
    bool red;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> Rows() const {
    std::vector<Shown> rows;
    // Hidden pool rows are left out, so the result is what the player would see, in pool order.
    for (const auto& row : list->UpgradeButtonPool()) {
      if (!row->gameObject().activeSelf()) continue;
      // White and red both have full red, so the green channel tells them apart: 1 for white, 0
      // for red.
      rows.push_back({row->ModuleSettingDataUID(), row->moduleNameText->text, row->moduleUpgradeSCCostText->text,
                      row->moduleUpgradeSCCostText->color.g < 0.5f});
    }
    return rows;
  }
  UpgradeModulePanelButton& RowFor(const std::string& slot) {
    for (const auto& row : list->UpgradeButtonPool()) {
      if (row->gameObject().activeSelf() && row->ModuleSettingDataUID() == slot) return *row;
    }
    // A missing row ends the test with the slot's uid in the error instead of handing out a bad
    // reference.
    throw std::out_of_range(slot);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }

  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;
  PlayerData* player = nullptr;
  ZizerizManager* shelter = nullptr;
  WorldRotator* rotator = nullptr;
  UpgradeModulesPanel* list = nullptr;
  std::shared_ptr<Kind> center, shop, gym;
  int made = 0;
  std::vector<std::string> seen;
};

TEST_F(UpgradeListTest, RowsListTheUpgradableRoomsWithTheirPriceRedWhenShort) {
  Slot(0, 0, center, 2);
  Slot(0, 1, shop, 1);
  Slot(0, 2, nullptr, 0);               // empty
  Slot(0, 3, shop, 1, true);            // upgrading
  Slot(0, 4, gym, 0, true);             // a new room under construction
  Slot(1, 0, gym, 1);
  Slot(1, 1, center, 3);                // last level
  // The kitchen's requirements differ by level, so the same kind can be listed in one slot and
  // left out in another.
  auto kitchen = MakeKind("zizeriz_module_kitchen", "Kitchen", {{700, {{center, 3}}}, {900, {{center, 4}}}});
  Slot(1, 2, kitchen, 2);               // its next level wants a command centre at 4: none
  Slot(1, 3, kitchen, 1);               // at 3: there is one
  list->Setup();
  const std::vector<Shown> expected = {
      {"zizeriz_module_0_0", "Command Center", "900", false},
      {"zizeriz_module_0_1", "Shop", "1,200", false},
      {"zizeriz_module_1_0", "Gym", "2,000", true},
      {"zizeriz_module_1_3", "Kitchen", "700", false},
  };
  // With 1500 in hand the gym at 2000 is listed but red: lack of money colours a row, it does not
  // remove it.
  EXPECT_EQ(Rows(), expected);

  // The colour follows the soft currency without a rebuild.
  player->Money = 2100;
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
  EXPECT_FALSE(Rows()[2].red);
  // At 800 only the kitchen's 700 can still be paid; 900, 1,200 and 2,000 all turn red.
  player->Money = 800;
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
  EXPECT_EQ((std::vector<bool>{Rows()[0].red, Rows()[1].red, Rows()[2].red, Rows()[3].red}),
            (std::vector<bool>{true, true, true, false}));
}

TEST_F(UpgradeListTest, ARebuildReusesTheHiddenRowsAndThePoolNeverShrinks) {
  Slot(0, 0, center, 1);
  ZizerizModuleData& shopSlot = Slot(0, 1, shop, 1);
  Slot(0, 2, gym, 1);
  list->Setup();
  ASSERT_EQ(made, 3);
  const auto pointers = [this] {
    std::vector<UpgradeModulePanelButton*> rows;
    for (const auto& row : list->UpgradeButtonPool()) rows.push_back(row.get());
    return rows;
  };
  const std::vector<UpgradeModulePanelButton*> first = pointers();

  // The rebuild lists two rooms: the command center takes the first row again, the gym moves up
  // into the second, and the third stays hidden and empty.
  shopSlot.IsBuilding = true;  // its upgrade started
  list->Setup();
  EXPECT_EQ(made, 3);
  EXPECT_EQ(list->UpgradeButtonPool().size(), 3u);
  EXPECT_EQ(Rows().size(), 2u);
  // Equal pointers show that the same row objects were refilled, in the same pool order.
  EXPECT_EQ(pointers(), first);
  // The hidden row was emptied.
  EXPECT_EQ(first[2]->UpgradeSCCost(), -1);
  EXPECT_TRUE(first[2]->moduleNameText->text.empty());

  shopSlot.IsBuilding = false;
  Slot(1, 0, center, 1);
  list->Setup();
  // Four rooms are now listed: three use the pooled rows and only the fourth calls the template.
  EXPECT_EQ(made, 4);
  EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(UpgradeListTest, ATappedRowTurnsToTheRoomMovesTheCameraAndSelectsIt) {
  Slot(0, 0, center, 1);
  Slot(2, 3, shop, 1);
  list->Setup();

  RowFor("zizeriz_module_0_0").button->Click();
  // The room is on the face already shown, so no turn is asked for and the camera moves within the
  // click itself.
  EXPECT_EQ(seen, (std::vector<std::string>{"camera zizeriz_module_0_0"}));
  Frames(3);
  EXPECT_EQ(seen.size(), 1u);  // 0.1 s of game time first
  // Three frames are 0.05 s, too early for the selection; five more make about 0.13 s, past the
  // 0.1 s wait.
  Frames(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"camera zizeriz_module_0_0", "select zizeriz_module_0_0"}));

  seen.clear();
  RowFor("zizeriz_module_2_3").button->Click();
  Frames(10);
  EXPECT_EQ(player->CurrentZizerizColumn, 2);
  // From face 0 to face 2 takes two left turns, each announced once, and the camera moves only
  // after both.
  EXPECT_EQ(seen, (std::vector<std::string>{"turn", "turn", "camera zizeriz_module_2_3", "select zizeriz_module_2_3"}));

  // Refused turns: the focus stops instead of waiting for ever.
  seen.clear();
  // The loading spinner flag makes Rotate refuse, so both turns pass without an event and the face
  // stays at 2.
  GameEvents::OnStartWaiting.Invoke();
  RowFor("zizeriz_module_0_0").button->Click();
  Frames(10);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(log.Contains("did not turn to zizeriz_module_0_0", engine::LogLevel::Warning));
  GameEvents::OnEndWaiting.Invoke();
  (void)rotator->RotateToColumn(0);
  Frames(10);
  // Once the spinner is gone the two right turns to face 0 go through, and the absence of a camera
  // event shows that the abandoned focus did not come back.
  EXPECT_EQ(seen, (std::vector<std::string>{"turn", "turn"}));
}

}  // namespace
}  // namespace burrow
