// The selected-dweller panel and the move warning played in the off-screen window with the
// late-game player over the in-process backend: a click on a training dweller opens the
// panel, its speed-up row charges the server's price (or nothing within the free time) and
// takes the server's level, a refused one puts back what the server holds; "Move" on a
// training dweller warns, "No" leaves the move mode and "Yes" then a room's confirmation
// moves the dweller on the server. The frames are saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/PopupMoveUnitTrainingCompletedWarning.h"
#include "zizeriz/ZizerizCharacterSelectionUI.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;

constexpr const char* kDweller = "dweller_2";  // a fighter at level 7 in the gym
constexpr const char* kGym = "zizeriz_module_0_2";
constexpr int kDuration = 450;  // its training's, in the profile

class TrainingPanelRoadTest : public OffscreenRoadTest {
 protected:
  // The late-game player in the shelter view, `kDweller`'s training `secondsLeft` from its end.
  void LaunchWithTrainingLeft(int secondsLeft) {
    LaunchInTheShelter([this, secondsLeft](json::Value& d) {
      d["isTraining"] = true;
      d["trainingWasCompleted"] = false;
      d["trainingDuration"] = kDuration;
      d["timestampStartTraining"] = clock_->UtcMilliseconds() - static_cast<int64_t>(kDuration - secondsLeft) * 1000;
    });
    ASSERT_TRUE(state_->IsTraining);
  }
  // The late-game player in the shelter view, `kDweller`'s record edited first.
  void LaunchInTheShelter(const std::function<void(json::Value&)>& edit) {
    LaunchLateGame([this, &edit] {
      EditState("playerDwellersData", [&](json::Value& data) {
        for (json::Value& d : data["dwellers"]) {
          if (d["uid"] == kDweller) edit(d);
        }
      });
    });
    InstallTouches();
    ClickStart();
    character_ = DwellersManager::Instance()->GetCharacterBasedOnUID(kDweller);
    ASSERT_NE(character_, nullptr);
    state_ = character_->_unitInfoData;
    panel_ = client_->engine().FindObjectOfType<ZizerizCharacterSelectionUI>();
    warning_ = client_->engine().FindObjectOfType<PopupMoveUnitTrainingCompletedWarning>();
    ASSERT_NE(panel_, nullptr);
    ASSERT_NE(warning_, nullptr);
  }

  json::Value Stored() {
    const json::Value data = ServerState("playerDwellersData");
    for (const json::Value& d : data["dwellers"]) {
      if (d["uid"] == kDweller) return d;
    }
    return json::Value();
  }
  int StoredHC() { return ServerState("virtualCurrency")["HC"].get<int>(); }

  // The camera on the row of `slot`, settled.
  void ShowRoom(const std::string& slot) {
    ZizerizModuleData* data = ZizerizManager::Instance()->GetZizerizModuleDataByUID(slot);
    ASSERT_NE(data, nullptr) << slot;
    GameEvents::OnMoveCameraToZizerizModule.Invoke(*data);
    StepSeconds(2);
  }
  // A click in the middle of where `component` is drawn, when it is the top-most control there.
  template <class T>
  void ClickDrawn(const T& component, DrawItem::Kind kind) {
    Draw();
    const DrawItem* item = frame_.Find(component, kind);
    ASSERT_NE(item, nullptr) << component.gameObject().name();
    ASSERT_GT(item->rect.w, 0);
    Tap(Centre(item->VisibleRect()));
    Step();
  }
  void ClickButton(const engine::ui::Button& button) {
    Draw();
    const DrawItem* item = frame_.Find(button);
    ASSERT_NE(item, nullptr) << button.gameObject().name();
    Tap(Centre(item->VisibleRect()));
    Step();
  }
  // The dweller clicked where it stands; the panel opens on it.
  void OpenPanel() {
    ShowRoom(kGym);
    const auto* renderer = character_->GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    ClickDrawn(*renderer, DrawItem::Kind::Box);
    StepSeconds(1);
    ASSERT_TRUE(panel_->Shown());
    ASSERT_EQ(panel_->Data(), state_);
  }
  // Steps in whole frames until the client's time left is at most `seconds`.
  void RunDownTo(float seconds) {
    for (int i = 0; i < 60 * 600 && state_->TrainingRemainingTime > seconds; ++i) Step(0.25);
    ASSERT_LE(state_->TrainingRemainingTime, seconds);
    ASSERT_TRUE(state_->IsTraining);
  }
  // The hard currency the server takes to finish now, with its own clock and rule.
  int ServerPrice() {
    const json::Value d = Stored();
    const int64_t end = d["timestampStartTraining"].get<int64_t>() + d["trainingDuration"].get<int64_t>() * 1000;
    const double left = std::max(0.0, static_cast<double>(end - clock_->UtcMilliseconds()) / 1000.0 - 2.0);
    const auto& game = Player().GameData;
    if (left <= game.speedUpFreeTime) return 0;
    return game.speedUpCostPerUnitTime * static_cast<int>(std::ceil(left / game.speedUpUnitTime));
  }
  bool InMoveMode() const {
    for (const ZizerizModule* room : ZizerizManager::Instance()->_zizerizModules) {
      if (room->UI() && room->UI()->_btnDwellerMovementConfirmation &&
          room->UI()->_btnDwellerMovementConfirmation->activeInHierarchy()) {
        return true;
      }
    }
    return false;
  }

  CharacterBase* character_ = nullptr;
  std::shared_ptr<UnitInfoData> state_;
  ZizerizCharacterSelectionUI* panel_ = nullptr;
  PopupMoveUnitTrainingCompletedWarning* warning_ = nullptr;
};

TEST_F(TrainingPanelRoadTest, TheSpeedUpRowChargesTheServersPriceThenNothingWithinTheFreeTime) {
  LaunchWithTrainingLeft(170);
  OpenPanel();
  // Where the rule's tolerance tells the two prices apart: 6 shown, 4 taken. The panel reads
  // the price every frame.
  RunDownTo(121);
  ASSERT_TRUE(panel_->Shown());
  Draw();
  Shot("training-panel-01-speed-up");
  EXPECT_EQ(panel_->_txtName->text, state_->BaseData.Name);
  EXPECT_EQ(panel_->_txtLevel->text, "[Level 7]");
  ASSERT_TRUE(panel_->_btnTrainingSpeedUp->gameObject().activeInHierarchy());
  EXPECT_EQ(panel_->_txtTrainingCost->text, "6");
  EXPECT_EQ(panel_->_txtTrainingCurrentLevel->text, "7");
  EXPECT_EQ(panel_->_txtTrainingNextLevel->text, "8");
  EXPECT_FALSE(panel_->_txtTrainingFreeCost->gameObject().activeInHierarchy());
  const int price = ServerPrice();
  ASSERT_EQ(price, 4);
  const int before = Player().HardCurrency;
  ASSERT_EQ(before, StoredHC());

  ClickButton(*panel_->_btnTrainingSpeedUp);
  EXPECT_FALSE(panel_->Shown()) << "closed at once";
  ASSERT_TRUE(StepUntil([&] { return Stored()["trainingLevel"].get<int>() == 8; }, 3));
  StepSeconds(0.3);
  EXPECT_EQ(StoredHC(), before - 4);
  EXPECT_EQ(Player().HardCurrency, before - 4) << "the server's price, not the 6 shown";
  EXPECT_EQ(state_->TrainingLevel, 8);
  EXPECT_FALSE(state_->IsTraining);

  // The next training starts after the pause; once within the free time it costs nothing.
  ASSERT_TRUE(StepUntil([&] { return state_->IsTraining && state_->TimestampStartTraining != 0; }, 8));
  RunDownTo(55);
  OpenPanel();
  Draw();
  Shot("training-panel-02-free");
  EXPECT_TRUE(panel_->_txtTrainingFreeCost->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel_->_txtTrainingCost->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel_->_imgTrainingCostHC->gameObject().activeInHierarchy());
  EXPECT_EQ(panel_->_txtLevel->text, "[Level 8]");
  const int freeBefore = Player().HardCurrency;
  ClickButton(*panel_->_btnTrainingSpeedUp);
  ASSERT_TRUE(StepUntil([&] { return Stored()["trainingLevel"].get<int>() == 9; }, 3));
  StepSeconds(0.3);
  EXPECT_EQ(StoredHC(), freeBefore);
  EXPECT_EQ(Player().HardCurrency, freeBefore);
  EXPECT_EQ(state_->TrainingLevel, 9);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(TrainingPanelRoadTest, ADwellerAtItsGymsTopShowsTheCapMessageAndNoSpeedUp) {
  // The gym's level-8 row trains up to level 26.
  LaunchInTheShelter([](json::Value& d) {
    d["trainingLevel"] = 26;
    d["isTraining"] = false;
    d["trainingWasCompleted"] = false;
    d["timestampStartTraining"] = 0;
    d["trainingDuration"] = 0;
  });
  OpenPanel();
  Draw();
  Shot("training-panel-05-cap");
  EXPECT_EQ(panel_->_txtLevel->text, "[Level 26]");
  ASSERT_TRUE(panel_->_txtMaxTraining->gameObject().activeInHierarchy());
  EXPECT_EQ(panel_->_txtMaxTraining->text, panel_->_messageMaxGymLevel);
  EXPECT_FALSE(panel_->_messageMaxGymLevel.empty());
  const DrawItem* cap = frame_.Find(*panel_->_txtMaxTraining, DrawItem::Kind::Text);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(PlainText(*cap), panel_->_messageMaxGymLevel);
  EXPECT_FALSE(panel_->_btnTrainingSpeedUp->gameObject().activeInHierarchy());
  EXPECT_EQ(frame_.Find(*panel_->_btnTrainingSpeedUp), nullptr) << "no row drawn";
}

TEST_F(TrainingPanelRoadTest, ARefusedSpeedUpPutsBackTheLevelAndHardCurrencyTheServerHolds) {
  LaunchWithTrainingLeft(300);
  OpenPanel();
  ASSERT_TRUE(panel_->_btnTrainingSpeedUp->gameObject().activeInHierarchy());
  // The server's training is over, waiting for its collection, while the client still counts down.
  EditState("playerDwellersData", [](json::Value& data) {
    for (json::Value& d : data["dwellers"]) {
      if (d["uid"] != kDweller) continue;
      d["isTraining"] = false;
      d["trainingWasCompleted"] = true;
    }
  });
  const int level = Stored()["trainingLevel"].get<int>();
  const int hc = StoredHC();
  ASSERT_EQ(Player().HardCurrency, hc);
  ASSERT_EQ(state_->TrainingLevel, level);

  // What the client holds once it has asked, before the answer.
  int askedLevel = 0;
  int askedHC = 0;
  GameEvents::OnSpeedUpDwellerTraining.Add(this, [&](std::string) {
    askedLevel = state_->TrainingLevel;
    askedHC = Player().HardCurrency;
  });
  ClickButton(*panel_->_btnTrainingSpeedUp);
  GameEvents::OnSpeedUpDwellerTraining.RemoveAll(this);
  EXPECT_FALSE(panel_->Shown());
  EXPECT_EQ(askedLevel, level + 1);
  EXPECT_LT(askedHC, hc);
  StepSeconds(1);
  EXPECT_EQ(Stored()["trainingLevel"].get<int>(), level);
  EXPECT_EQ(StoredHC(), hc) << "nothing charged";
  EXPECT_EQ(state_->TrainingLevel, level);
  EXPECT_EQ(Player().HardCurrency, hc);
}

TEST_F(TrainingPanelRoadTest, MoveWarnsNoLeavesTheMoveModeYesThenARoomMovesTheDweller) {
  LaunchWithTrainingLeft(300);
  OpenPanel();
  EXPECT_FALSE(InMoveMode());
  ClickButton(*panel_->_btnMovement);
  StepSeconds(0.5);
  EXPECT_FALSE(panel_->Shown());
  ASSERT_TRUE(warning_->Shown());
  EXPECT_EQ(warning_->_txtTitle->text, "FIGHTER TRAINING IN PROGRESS");
  EXPECT_TRUE(warning_->_txtMessageInProgress->gameObject().activeInHierarchy());
  EXPECT_FALSE(warning_->_txtMessageCompleted->gameObject().activeInHierarchy());
  EXPECT_TRUE(InMoveMode()) << "the rooms offer themselves behind the warning";
  Draw();
  Shot("training-panel-03-move-warning");

  ClickButton(*warning_->_btnNo);
  EXPECT_FALSE(warning_->Shown());
  EXPECT_FALSE(InMoveMode());
  EXPECT_EQ(state_->ModuleUID, kGym);
  EXPECT_TRUE(state_->IsTraining);

  // Again, and this time the move goes on into a room with a free place.
  OpenPanel();
  ClickButton(*panel_->_btnMovement);
  StepSeconds(0.5);
  ASSERT_TRUE(warning_->Shown());
  ClickButton(*warning_->_btnYes);
  EXPECT_FALSE(warning_->Shown());
  ASSERT_TRUE(InMoveMode());
  // The nearest room of this face with a free place whose confirmation shows once in view.
  const ZizerizModuleData& gym = *ZizerizManager::Instance()->GetZizerizModuleDataByUID(kGym);
  const ZizerizModule* target = nullptr;
  const engine::ui::Button* confirm = nullptr;
  for (int distance = 1; distance < 8 && !confirm; ++distance) {
    for (const ZizerizModule* room : ZizerizManager::Instance()->_zizerizModules) {
      const ZizerizModuleData* data = room->Data().get();
      if (!data || data->Column != gym.Column || std::abs(data->Row - gym.Row) != distance || !room->UI() ||
          !room->UI()->_btnDwellerMovementConfirmation->activeInHierarchy() ||
          data->DwellersInside.size() >= static_cast<size_t>(data->GetCurrentLevelData().dwellersCapacity)) {
        continue;
      }
      ShowRoom(data->UID);
      Draw();
      const auto* button = room->UI()->_btnDwellerMovementConfirmation->GetComponent<engine::ui::Button>();
      if (button && frame_.Find(*button)) {
        target = room;
        confirm = button;
        break;
      }
    }
  }
  ASSERT_NE(confirm, nullptr) << "a room with a free place on this face";
  const std::string targetUID = target->Data()->UID;
  Shot("training-panel-04-move-here");
  ClickButton(*confirm);
  ASSERT_TRUE(StepUntil([&] { return Stored()["moduleUID"] == targetUID; }, 5)) << targetUID;
  EXPECT_EQ(state_->ModuleUID, targetUID);
  EXPECT_FALSE(InMoveMode());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
