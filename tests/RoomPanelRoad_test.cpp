// The selected-room panel and its upgrade sheet played in the off-screen window with the
// late-game player over the in-process backend: a click on a room opens the panel, the
// sheet's regular upgrade starts the server's timer, the speed-up is charged the server's
// price and nothing within the free minute, and an upgrade short of soft currency buys the
// rest and upgrades the room the sheet was for, with the server's totals. The frames are
// saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "market/PopupBuySoftCurrency.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/ProgressBarModuleInformation.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;

// Gyms at level 8 on the face in view: 21000 soft currency and 3900 s to level 9.
constexpr const char* kGym = "zizeriz_module_0_2";
constexpr const char* kOtherGym = "zizeriz_module_0_3";
constexpr int kUpgradeCost = 21000;
constexpr int kUpgradeTime = 3900;
constexpr const char* kBarracks = "zizeriz_module_0_1";  // level 8: needs the command centre at 9
constexpr const char* kCommandCenter = "zizeriz_module_0_0";

class RoomPanelRoadTest : public OffscreenRoadTest {
 protected:
  // The late-game player in the shelter view, with `sc` soft currency; `secondsLeft` > 0
  // puts kOtherGym that far from the end of its upgrade.
  // `commandCenterLevel` > 0 sets the command centre's level.
  void LaunchInTheShelter(int sc, int secondsLeft = 0, int commandCenterLevel = 0) {
    LaunchLateGame([this, sc, secondsLeft, commandCenterLevel] {
      EditState("virtualCurrency", [sc](json::Value& wallet) { wallet["SC"] = sc; });
      // No assistant: its collections would come between the calls these roads count.
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      if (commandCenterLevel > 0) {
        EditState("zizerizProgressData", [commandCenterLevel](json::Value& rooms) {
          Room(rooms, kCommandCenter)["currentLevel"] = commandCenterLevel;
        });
      }
      if (secondsLeft <= 0) return;
      EditState("zizerizProgressData", [this, secondsLeft](json::Value& rooms) {
        json::Value& gym = Room(rooms, kOtherGym);
        gym["isBuilding"] = true;
        gym["buildingDuration"] = kUpgradeTime;
        gym["timestampStartBuilding"] =
            clock_->UtcMilliseconds() - static_cast<int64_t>(kUpgradeTime - secondsLeft) * 1000;
      });
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    panel_ = client_->engine().FindObjectOfType<ZizerizModuleSelectionUI>();
    ASSERT_NE(panel_, nullptr);
  }

  static ZizerizModuleData& Slot(const std::string& uid) {
    ZizerizModuleData* data = ZizerizManager::Instance()->GetZizerizModuleDataByUID(uid);
    if (!data) throw std::out_of_range(uid);
    return *data;
  }
  static bool InRoom(const engine::GameObject& o, const std::string& slot) {
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(slot);
    for (const engine::GameObject* p = &o; p && room; p = p->parent()) {
      if (p == &room->gameObject()) return true;
    }
    return false;
  }
  // The camera on `slot`, then a click where its tap area is the top-most control.
  void ClickRoom(const std::string& slot) {
    GameEvents::OnMoveCameraToZizerizModule.Invoke(Slot(slot));
    StepSeconds(2);
    Draw();
    std::optional<Vector2> at;
    for (float y = 4; y < kHeight && !at; y += 6) {
      for (float x = 4; x < kWidth && !at; x += 6) {
        const auto* area = dynamic_cast<engine::ui::PointerArea*>(engine::render::HitTest(frame_, {x, y}));
        if (area && InRoom(area->gameObject(), slot)) at = Vector2{x, y};
      }
    }
    ASSERT_TRUE(at) << "no place of " << slot << " takes a click";
    Tap(*at);
    StepSeconds(0.5);
  }
  void ClickButton(const engine::ui::Button& button) {
    Draw();
    const engine::render::DrawItem* item = frame_.Find(button);
    ASSERT_NE(item, nullptr) << button.gameObject().name();
    ASSERT_TRUE(button.gameObject().activeInHierarchy()) << button.gameObject().name();
    Tap(Centre(item->VisibleRect()));
    Step();
  }
  // The panel open on `slot` after a click on the room.
  void OpenPanel(const std::string& slot) {
    ClickRoom(slot);
    ASSERT_TRUE(panel_->Shown());
    ASSERT_EQ(panel_->CurrentModule(), &Slot(slot));
  }
  int StoredHC() { return ServerState("virtualCurrency")["HC"].get<int>(); }
  int StoredSC() { return ServerState("virtualCurrency")["SC"].get<int>(); }
  // The hard currency the server takes to finish `slot` now, with its own clock and rule.
  int ServerPrice(const std::string& slot) {
    const json::Value room = StoredRoom(slot);
    const int64_t end = room["timestampStartBuilding"].get<int64_t>() + room["buildingDuration"].get<int64_t>() * 1000;
    const double left = std::max(0.0, static_cast<double>(end - clock_->UtcMilliseconds()) / 1000.0 - 2.0);
    const auto& game = Player().GameData;
    if (left <= game.speedUpFreeTime) return 0;
    return game.speedUpCostPerUnitTime * static_cast<int>(std::ceil(left / game.speedUpUnitTime));
  }

  // The cloud functions the client called while `log` captured, in order.
  static std::vector<std::string> FunctionsCalled(const engine::LogCapture& log) {
    static constexpr std::string_view kPrefix = "<b>PlayfabUtils</b> - functionName: <i>";
    std::vector<std::string> names;
    for (const engine::LogEntry& entry : log.entries()) {
      if (entry.text.rfind(kPrefix, 0) != 0) continue;
      const std::string rest = entry.text.substr(kPrefix.size());
      // The raid record follows every change of soft currency on its own.
      if (rest.rfind("UpdatePvpInfo<", 0) == 0) continue;
      names.push_back(rest.substr(0, rest.find('<')));
    }
    return names;
  }

  ZizerizModuleSelectionUI* panel_ = nullptr;
};

TEST_F(RoomPanelRoadTest, ARegularUpgradeStartsTheServersTimerAndTheSpeedUpPaysTheServersPrice) {
  LaunchInTheShelter(41000);
  OpenPanel(kGym);
  Draw();
  Shot("room-panel-01-selected");
  EXPECT_EQ(panel_->_txtName->text, "GYM");
  EXPECT_EQ(panel_->_txtLevel->text, "[Level 8]");
  EXPECT_FALSE(panel_->_btnSpeedUp->gameObject().activeSelf());

  ClickButton(*panel_->_btnUpgrade);
  ASSERT_TRUE(panel_->UpgradeShown());
  Draw();
  Shot("room-panel-02-upgrade-sheet");
  EXPECT_EQ(panel_->_txtUpgradeName->text, "GYM (LEVEL 8)");
  EXPECT_EQ(panel_->_txtUpgradeRegularCost->text, std::to_string(kUpgradeCost));
  EXPECT_FALSE(panel_->_requirementsContainer->activeSelf());
  const int money = Player().Money;
  {
    engine::LogCapture log;
    ClickButton(*panel_->_btnRegularUpgrade);
    EXPECT_FALSE(panel_->UpgradeShown());
    ASSERT_TRUE(StepUntil([&] { return StoredRoom(kGym)["isBuilding"] == true; }, 3));
    StepSeconds(0.3);
    EXPECT_EQ(FunctionsCalled(log), std::vector<std::string>{"startUpgradingZizerizModule"});
  }
  const json::Value stored = StoredRoom(kGym);
  EXPECT_EQ(stored["buildingDuration"].get<int>(), kUpgradeTime);
  EXPECT_EQ(stored["currentLevel"].get<int>(), 8);
  EXPECT_EQ(StoredSC(), money - kUpgradeCost);
  EXPECT_EQ(Player().Money, StoredSC());
  ZizerizModuleData& gym = Slot(kGym);
  EXPECT_TRUE(gym.IsBuilding);
  EXPECT_EQ(gym.TimestampStartBuilding, stored["timestampStartBuilding"].get<int64_t>());

  // The timer runs on the client; the bar's price follows it every frame.
  const float left = gym.RemainingBuildingTime;
  StepSeconds(20);
  EXPECT_NEAR(gym.RemainingBuildingTime, left - 20, 0.5);
  ASSERT_TRUE(panel_->Shown());
  ASSERT_TRUE(panel_->_btnSpeedUp->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel_->_btnUpgrade->gameObject().activeSelf());
  EXPECT_EQ(panel_->_txtSpeedUpCost->text, std::to_string(gym.GetSpeedUpBuildingCost()));
  Draw();
  Shot("room-panel-03-upgrading");
  const int price = ServerPrice(kGym);
  ASSERT_GT(price, 0);
  const int hc = StoredHC();
  ASSERT_EQ(Player().HardCurrency, hc);
  ClickButton(*panel_->_btnSpeedUp);
  EXPECT_FALSE(panel_->Shown()) << "closed at once";
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kGym)["currentLevel"].get<int>() == 9; }, 3));
  StepSeconds(0.3);
  EXPECT_EQ(StoredHC(), hc - price);
  EXPECT_EQ(Player().HardCurrency, hc - price);
  EXPECT_EQ(gym.CurrentLevel, 9);
  EXPECT_FALSE(gym.IsBuilding);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(RoomPanelRoadTest, WithinTheFreeMinuteTheBarReadsFreeAndTheSpeedUpCostsNothing) {
  LaunchInTheShelter(41000, 75);
  OpenPanel(kOtherGym);
  ZizerizModuleData& gym = Slot(kOtherGym);
  ASSERT_TRUE(gym.IsBuilding);
  EXPECT_EQ(panel_->_txtLevel->text, "[Level 8]");
  EXPECT_NE(panel_->_txtSpeedUpCost->text, "FREE");
  for (int i = 0; i < 60 * 40 && gym.RemainingBuildingTime > 55; ++i) Step(0.25);
  ASSERT_LE(gym.RemainingBuildingTime, 55);
  Step();
  EXPECT_EQ(panel_->_txtSpeedUpCost->text, "FREE");
  EXPECT_TRUE(panel_->_speedUpFreeCostContainer->activeInHierarchy());
  EXPECT_FALSE(panel_->_speedUpCostContainer->activeInHierarchy());
  Draw();
  Shot("room-panel-04-free");
  const int hc = StoredHC();
  ClickButton(*panel_->_btnSpeedUp);
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kOtherGym)["currentLevel"].get<int>() == 9; }, 3));
  StepSeconds(0.3);
  EXPECT_EQ(StoredHC(), hc);
  EXPECT_EQ(Player().HardCurrency, hc);
  EXPECT_EQ(gym.CurrentLevel, 9);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(RoomPanelRoadTest, ShortOfSoftCurrencyTheBuyUpgradesTheRoomTheSheetWasForWithTheServersTotals) {
  LaunchInTheShelter(10000);  // 11000 short: 110 hard currency
  auto* offer = client_->engine().FindObjectOfType<PopupBuySoftCurrency>();
  ASSERT_NE(offer, nullptr);
  OpenPanel(kGym);
  ClickButton(*panel_->_btnUpgrade);
  ClickButton(*panel_->_btnRegularUpgrade);
  EXPECT_TRUE(panel_->UpgradeShown()) << "the sheet stays open";
  StepSeconds(0.5);
  ASSERT_TRUE(offer->Shown());
  EXPECT_EQ(offer->_txtNewAmount->text, "11000");
  EXPECT_EQ(offer->_txtCost->text, "110");
  Draw();
  Shot("room-panel-05-buy-soft-currency");
  const int hc = StoredHC();
  engine::LogCapture log;
  ClickButton(*offer->_btnBuy);
  // Another room selected at once changes nothing of what was bought.
  GameEvents::OnSelectZizerizModule.Invoke(Slot(kOtherGym));
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kGym)["isBuilding"] == true; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(FunctionsCalled(log), (std::vector<std::string>{"buySCwithHC", "startUpgradingZizerizModule"}));
  EXPECT_EQ(StoredRoom(kOtherGym)["isBuilding"], false);
  EXPECT_EQ(StoredHC(), hc - 110);
  EXPECT_EQ(StoredSC(), 0);
  EXPECT_EQ(Player().HardCurrency, StoredHC());
  EXPECT_EQ(Player().Money, StoredSC());
  EXPECT_TRUE(Slot(kGym).IsBuilding);
  EXPECT_FALSE(Slot(kOtherGym).IsBuilding);
  EXPECT_FALSE(panel_->UpgradeShown());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(RoomPanelRoadTest, TheInformationSheetShowsTheBarsAndAnUnmetRequirementLeadsToItsRoom) {
  LaunchInTheShelter(41000, 0, 8);
  OpenPanel(kBarracks);
  ClickButton(*panel_->_btnInfo);
  ASSERT_TRUE(panel_->InformationShown());
  Draw();
  Shot("room-panel-06-information");
  EXPECT_EQ(panel_->_txtInformationName->text, "BARRACKS (LEVEL 8)");
  EXPECT_FALSE(panel_->_btnInfo->gameObject().activeSelf()) << "the bar hides under the sheet";
  EXPECT_TRUE(panel_->_progressBarRoomCapacity->_content->activeInHierarchy());
  EXPECT_EQ(panel_->_progressBarRoomCapacity->_txtCurrentAmount->text,
            std::to_string(Slot(kBarracks).DwellersInside.size()) + "/" +
                std::to_string(Slot(kBarracks).GetCurrentLevelData().dwellersCapacity));
  EXPECT_FALSE(panel_->_progressBarResourceProduction->gameObject().activeInHierarchy()) << "a barracks has one bar";

  const engine::ui::Button* close = nullptr;
  for (const engine::GameObject* child : panel_->_informationPopupContent->children()) {
    if (child->name() == "Close") close = child->GetComponent<engine::ui::Button>();
  }
  ASSERT_NE(close, nullptr);
  ClickButton(*close);
  EXPECT_FALSE(panel_->InformationShown());

  // The upgrade sheet names the requirement; its actions take no press; a click on the
  // requirement turns to nothing and brings the camera to the command centre.
  OpenPanel(kBarracks);
  ClickButton(*panel_->_btnUpgrade);
  ASSERT_TRUE(panel_->UpgradeShown());
  Draw();
  Shot("room-panel-07-requirement");
  EXPECT_EQ(panel_->_txtRequirements->text, "Level 9 Command Center is required");
  EXPECT_FALSE(panel_->_btnRegularUpgrade->interactable);
  EXPECT_FALSE(panel_->_btnInstantUpgrade->interactable);
  std::string assisted;
  int turns = 0;
  GameEvents::OnAskForZizerizModuleUpgradeAssistance.Add(this, [&](ZizerizModuleData& d) { assisted = d.UID; });
  GameEvents::OnRotateZizerizToColumn.Add(this, [&](int) { ++turns; });
  const engine::ui::Button* requirement = panel_->_requirementsContainer->GetComponent<engine::ui::Button>();
  ASSERT_NE(requirement, nullptr);
  ClickButton(*requirement);
  EXPECT_FALSE(panel_->Shown());
  StepSeconds(0.2);
  EXPECT_EQ(assisted, "") << "after the camera's wait";
  StepSeconds(1);
  EXPECT_EQ(assisted, kCommandCenter);
  EXPECT_EQ(turns, 0) << "the command centre is on the face in view";
  GameEvents::OnAskForZizerizModuleUpgradeAssistance.RemoveAll(this);
  GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
  EXPECT_EQ(StoredRoom(kBarracks)["isBuilding"], false);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
