// The shelter's faces in the off-screen window: a horizontal drag turns the shelter, the
// window then draws the rooms of the face turned towards it, and the map brings the first
// face back. The frames are saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "engine/render/DrawList.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "workshops/crafting/TutorialManagerCrafting.h"
#include "engine/Camera.h"
#include "engine/ui/Controls.h"
#include "engine/Json.h"
#include "engine/ui/Graphic.h"
#include "zizeriz/CancelBuildingMode.h"
#include "zizeriz/PopupBuyConstructor.h"
#include "zizeriz/PopupNoMoreZizerizSpaceForBuilding.h"
#include "zizeriz/ZizerizResourceRecollectionIndicators.h"
#include "zizeriz/UpgradeModulePanelButton.h"
#include "zizeriz/UpgradeModulesPanel.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

using engine::Vector2;
using engine::render::DrawItem;

class ShelterFacesRoadTest : public OffscreenRoadTest {
 protected:
  // A player well past the first-time tutorial, with rooms on every face, in the shelter view.
  void LaunchInTheShelter() {
    // A click on the weapon workshop would start its tutorial, which is not these roads' subject.
    LaunchLateGame([this] {
      StoreClientPreference(TutorialManagerCrafting::_fileName, TutorialManagerBase::TUTORIAL_COMPLETED_STATE);
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }

  // A finger pressed at `from`, moved to `to` over a few frames and lifted there.
  void Drag(Vector2 from, Vector2 to) {
    Draw();
    input_.PointerDown(from, frame_);
    Step();
    constexpr int kMoves = 10;
    for (int i = 1; i <= kMoves; ++i) {
      const float t = static_cast<float>(i) / kMoves;
      input_.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Step();
    }
    input_.PointerUp(to, frame_);
    Step();
  }
  // 400 px across the middle of the window, to the left or to the right.
  void DragAcross(bool toLeft) {
    const float y = kHeight * 0.5f;
    if (toLeft) {
      Drag({kWidth * 0.5f + 200, y}, {kWidth * 0.5f - 200, y});
    } else {
      Drag({kWidth * 0.5f - 200, y}, {kWidth * 0.5f + 200, y});
    }
    StepSeconds(1.0);  // the turn runs its course
  }

  // The faces whose rooms the last frame draws.
  std::set<int> DrawnFaces() const {
    std::set<int> faces;
    const ZizerizManager* shelter = ZizerizManager::Instance();
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Box || !item.source) continue;
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        const auto* room = o->GetComponent<ZizerizModule>();
        if (!room) continue;
        if (const ZizerizModuleData* slot = shelter->GetZizerizModuleDataByUID(o->name())) faces.insert(slot->Column);
        break;
      }
    }
    return faces;
  }

  bool Drawn(const std::string& text) const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == text) return true;
    }
    return false;
  }

  void TapText(std::string_view text) {
    Draw();
    const std::optional<Vector2> at = Control(text);
    ASSERT_TRUE(at) << "no control reads \"" << text << "\"";
    Tap(*at);
  }
};

TEST_F(ShelterFacesRoadTest, AHorizontalDragTurnsToTheNextFaceAndTheWindowDrawsItsRooms) {
  LaunchInTheShelter();
  Draw();
  EXPECT_EQ(DrawnFaces(), (std::set<int>{0}));
  int starts = 0;
  GameEvents::OnStartZizerizRotation.Add(this, [&starts] { ++starts; });

  DragAcross(true);
  EXPECT_EQ(Player().CurrentZizerizColumn, 1);
  EXPECT_EQ(starts, 1);
  Draw();
  Shot("shelter-faces-01-face-1");
  EXPECT_EQ(DrawnFaces(), (std::set<int>{1}));

  // The other way: back to the first face, then on to the last.
  DragAcross(false);
  EXPECT_EQ(Player().CurrentZizerizColumn, 0);
  DragAcross(false);
  EXPECT_EQ(Player().CurrentZizerizColumn, 3);
  Draw();
  Shot("shelter-faces-02-face-3");
  EXPECT_EQ(DrawnFaces(), (std::set<int>{3}));

  // A mostly vertical drag scrolls the shelter and turns nothing.
  Drag({kWidth * 0.5f - 160, kHeight * 0.7f}, {kWidth * 0.5f + 160, kHeight * 0.2f});
  StepSeconds(1.0);
  EXPECT_EQ(Player().CurrentZizerizColumn, 3);
  EXPECT_EQ(starts, 3);
  GameEvents::OnStartZizerizRotation.RemoveAll(this);
}

TEST_F(ShelterFacesRoadTest, EveryRowIsDrawnAndTakesAClickWithTheCameraOnIt) {
  LaunchInTheShelter();
  // Down to the bottom row of the first and the last face: the face stays in sight all the way.
  for (const int face : {0, 3}) {
    for (int row = 0; row < 8; ++row) {
      const std::string uid = "zizeriz_module_" + std::to_string(face) + "_" + std::to_string(row);
      const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(uid);
      ASSERT_NE(room, nullptr) << uid;
      int selected = 0;
      GameEvents::OnSelectZizerizModule.Add(this, [&](ZizerizModuleData& d) { selected += d.UID == uid; });
      ASSERT_NO_FATAL_FAILURE(ClickRoom(uid));
      GameEvents::OnSelectZizerizModule.RemoveAll(this);
      EXPECT_EQ(selected, 1) << uid;
      GameEvents::OnCloseZizerizModuleSelection.Invoke();
      Step();
    }
  }
}

TEST_F(ShelterFacesRoadTest, TheMapBringsTheFirstFaceBack) {
  LaunchInTheShelter();
  DragAcross(true);
  DragAcross(true);
  ASSERT_EQ(Player().CurrentZizerizColumn, 2);
  TapText("MAP");
  ASSERT_TRUE(StepUntil([&] { return Player().CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
  EXPECT_EQ(Player().CurrentZizerizColumn, 0);
  StepSeconds(1.5);
  // No turning on the map.
  DragAcross(true);
  EXPECT_EQ(Player().CurrentZizerizColumn, 0);
  TapText("SHELTER");
  ASSERT_TRUE(StepUntil([&] { return Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ; }, 5));
  StepSeconds(1.5);
  Draw();
  Shot("shelter-faces-03-back-from-the-map");
  EXPECT_EQ(DrawnFaces(), (std::set<int>{0}));
}

TEST_F(ShelterFacesRoadTest, ARowOfTheBuildersUpgradeListTurnsToItsRoomMovesTheCameraAndSelectsIt) {
  LaunchInTheShelter();
  // Every builder busy: the shelter opens the builders' pop-up.
  GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.Invoke();
  StepSeconds(0.5);
  Draw();
  Shot("shelter-faces-07-builders");
  TapText("UPGRADES");
  StepSeconds(0.5);
  Draw();
  Shot("shelter-faces-04-upgrade-list");
  const UpgradeModulesPanel* list = client_->engine().FindObjectOfType<UpgradeModulesPanel>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->gameObject().activeInHierarchy());

  // The first row drawn for a room of another face.
  const ZizerizManager& shelter = *ZizerizManager::Instance();
  const UpgradeModulePanelButton* row = nullptr;
  const ZizerizModuleData* slot = nullptr;
  const DrawItem* name = nullptr;
  for (const auto& r : list->UpgradeButtonPool()) {
    if (!r->gameObject().activeSelf()) continue;
    const ZizerizModuleData* s = shelter.GetZizerizModuleDataByUID(r->ModuleSettingDataUID());
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsBuilding);
    EXPECT_FALSE(s->SettingsDataUID.empty());
    const DrawItem* drawn = frame_.Find(*r->moduleNameText, DrawItem::Kind::Text);
    if (!row && s->Column != 0 && drawn) {
      row = r.get();
      slot = s;
      name = drawn;
    }
  }
  ASSERT_NE(row, nullptr) << "no row drawn for a room off the first face";
  EXPECT_EQ(PlainText(*name), slot->SettingsData()->DisplayName);
  const float cameraBefore = Player().ZizerizCamera()->transform().position().y;
  std::vector<std::string> selected;
  int columnAtSelection = -1;
  GameEvents::OnSelectZizerizModule.Add(this, [&](ZizerizModuleData& s) {
    selected.push_back(s.UID);
    columnAtSelection = Player().CurrentZizerizColumn;
  });
  Tap(Centre(name->VisibleRect()));
  ASSERT_TRUE(StepUntil([&] { return !selected.empty(); }, 5)) << slot->UID << " never selected";
  GameEvents::OnSelectZizerizModule.RemoveAll(this);
  EXPECT_EQ(selected, (std::vector<std::string>{slot->UID}));
  EXPECT_EQ(columnAtSelection, slot->Column);
  EXPECT_EQ(Player().CurrentZizerizColumn, slot->Column);
  // The other rooms dim around it.
  const ZizerizModuleUI& chosen = *shelter.GetZizerizModuleByUID(slot->UID)->UI();
  EXPECT_FALSE(chosen._imgNonSelection->activeSelf());
  EXPECT_TRUE(shelter.GetZizerizModuleByUID("zizeriz_module_0_0")->UI()->_imgNonSelection->activeSelf());
  StepSeconds(1.5);
  if (slot->Row > 0) {
    EXPECT_LT(Player().ZizerizCamera()->transform().position().y, cameraBefore - 1);
  }
  Draw();
  Shot("shelter-faces-05-focused-from-the-list");
  EXPECT_EQ(DrawnFaces(), (std::set<int>{slot->Column}));
}

// A late-game shelter's header reads its own numbers: the population over what its rooms hold
// at their levels, and the shelter's level on the player's plate.
TEST_F(ShelterFacesRoadTest, TheHudCountsThePopulationAgainstTheRoomsAndShowsTheShelterLevel) {
  LaunchInTheShelter();
  StepSeconds(1);
  Draw();
  Shot("shelter-faces-09-late-game-hud");
  int capacity = 0;
  for (const auto& room : ZizerizManager::Instance()->ZizerizModulesData()) capacity += room->GetCurrentLevelData().dwellersCapacity;
  const size_t owned = DwellersManager::Instance()->AllDwellersUID.size();
  ASSERT_GT(owned, 15u) << "a late-game shelter outgrows any fixed number";
  EXPECT_TRUE(Drawn(std::to_string(owned) + "/" + std::to_string(capacity))) << Shown();
  ASSERT_GT(Player().PlayerLevel(), 1);
  EXPECT_TRUE(Drawn("Level " + std::to_string(Player().PlayerLevel()))) << Shown();
}

// Each of the settings' switches shows its state, and a click flips what it shows; the pop-up
// closes by its own button.
TEST_F(ShelterFacesRoadTest, TheSettingsSwitchesShowOnOrOffAndAClickFlipsIt) {
  LaunchInTheShelter();
  TapText("SETTINGS");
  StepSeconds(0.5);
  Draw();
  Shot("shelter-faces-10-settings");
  // The state drawn on the row of `label`: "ON", "OFF", or "" when none or both.
  const auto state = [this](const std::string& label) {
    const DrawItem* row = nullptr;
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == label) row = &item;
    }
    if (!row) return std::string("no row");
    const float y = row->rect.y + row->rect.h / 2;
    std::string shown;
    for (const DrawItem& item : frame_.items) {
      const std::string text = item.kind == DrawItem::Kind::Text ? PlainText(item) : "";
      if ((text == "ON" || text == "OFF") && item.rect.y <= y && y <= item.rect.y + item.rect.h) {
        shown = shown.empty() ? text : "";
        if (shown.empty()) return std::string("both");
      }
    }
    return shown;
  };
  for (const char* label : {"Music", "Sound effects", "HD", "Notifications"}) {
    const std::string before = state(label);
    ASSERT_TRUE(before == "ON" || before == "OFF") << label << ": " << before << "\n" << Shown();
    TapText(label);
    StepSeconds(0.3);
    Draw();
    EXPECT_EQ(state(label), before == "ON" ? "OFF" : "ON") << label;
  }
  Shot("shelter-faces-11-settings-flipped");
  TapText("Close");
  StepSeconds(0.5);
  Draw();
  EXPECT_FALSE(Drawn("Music")) << Shown();
}

// The upgrade list covers the builders' counter that opened it; its own CLOSE takes it away and
// the shelter shows as it was.
TEST_F(ShelterFacesRoadTest, TheUpgradeListClosesByItsOwnButton) {
  LaunchInTheShelter();
  GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.Invoke();
  StepSeconds(0.5);
  TapText("UPGRADES");
  StepSeconds(0.5);
  const UpgradeModulesPanel* list = client_->engine().FindObjectOfType<UpgradeModulesPanel>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->gameObject().activeInHierarchy());
  const engine::Vector3 camera = Player().ZizerizCamera()->transform().position();
  TapText("CLOSE");
  ASSERT_TRUE(StepUntil([&] { return !list->gameObject().activeInHierarchy(); }, 3));
  StepSeconds(1);
  Draw();
  Shot("shelter-faces-12-upgrade-list-closed");
  EXPECT_FALSE(Drawn("UPGRADES AVAILABLE")) << Shown();
  const engine::Vector3 after = Player().ZizerizCamera()->transform().position();
  EXPECT_NEAR(after.y, camera.y, 0.01f);
  EXPECT_FALSE(DrawnFaces().empty()) << "the shelter's rooms are in view";
}

TEST_F(ShelterFacesRoadTest, RecruitingABuilderIsChargedByTheServerAndTheCounterCountsTheServersBuilders) {
  LaunchLateGame([this] {
    EditState("virtualCurrency", [](engine::json::Value& wallet) { wallet["HC"] = 1000; });
    EditState("playerProgressData", [](engine::json::Value& progress) { progress["constructorsUnlocked"] = 1; });
    // No room busy, so every builder counts as free.
    EditState("zizerizProgressData", [](engine::json::Value& rooms) {
      for (engine::json::Value& room : rooms["modules"]) room["isBuilding"] = false;
    });
  });
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  const PopupBuyConstructor* builders = client_->engine().FindObjectOfType<PopupBuyConstructor>();
  ASSERT_NE(builders, nullptr);
  ASSERT_TRUE(builders->CounterShown());
  TapText("1/1");  // the counter opens the pop-up
  StepSeconds(0.5);
  ASSERT_TRUE(builders->PopupShown());
  Draw();
  Shot("shelter-faces-08-recruit");
  EXPECT_EQ(builders->recruitedConstructorsText->text, "RECRUITED: 1/3");
  EXPECT_EQ(builders->hcCostText->text, "300");
  ASSERT_EQ(builders->ConstructorDisplayToggles().size(), 3u);

  TapText("RECRUIT");
  ASSERT_TRUE(StepUntil([this] { return ServerState("playerProgressData")["constructorsUnlocked"] == 2; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], 700);
  EXPECT_EQ(Player().HardCurrency, 700);
  // The pop-up stays open on the next builder's price.
  EXPECT_TRUE(builders->PopupShown());
  EXPECT_EQ(builders->recruitedConstructorsText->text, "RECRUITED: 2/3");
  EXPECT_EQ(builders->hcCostText->text, "600");
  EXPECT_TRUE(builders->ConstructorDisplayToggles()[1]->isOn());
  EXPECT_FALSE(builders->ConstructorDisplayToggles()[2]->isOn());
  EXPECT_EQ(builders->constructorsUsedText->text, "2/2");
  Draw();
  Shot("shelter-faces-09-recruited");
  TapText("CLOSE");
  StepSeconds(0.5);
  Draw();
  EXPECT_TRUE(Control("2/2"));

  // The last builder of the list: the counter opens the pop-up again, the server charges the
  // second price and counts three; nothing is left to recruit.
  TapText("2/2");
  StepSeconds(0.5);
  ASSERT_TRUE(builders->PopupShown());
  TapText("RECRUIT");
  ASSERT_TRUE(StepUntil([this] { return ServerState("playerProgressData")["constructorsUnlocked"] == 3; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], 100);
  EXPECT_EQ(Player().HardCurrency, 100);
  EXPECT_TRUE(builders->PopupShown());
  EXPECT_EQ(builders->recruitedConstructorsText->text, "RECRUITED: 3/3");
  EXPECT_TRUE(builders->ConstructorDisplayToggles()[2]->isOn());
  EXPECT_EQ(builders->constructorsUsedText->text, "3/3");
  EXPECT_FALSE(builders->buyButton->gameObject().activeInHierarchy());
  Draw();
  EXPECT_FALSE(Control("RECRUIT")) << Shown();
  Shot("shelter-faces-09b-all-recruited");
  TapText("CLOSE");
  StepSeconds(0.5);
  Draw();
  EXPECT_TRUE(Control("3/3")) << Shown();
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(ShelterFacesRoadTest, BuildingModesPanelCancelsOnOpeningTheMarket) {
  LaunchInTheShelter();
  int cancels = 0;
  GameEvents::OnCancelBuildingMode.Add(this, [&cancels] { ++cancels; });
  ASSERT_FALSE(Player().SlotsMarketData.empty());
  GameEvents::OnStartBuildingMode.Invoke(*Player().SlotsMarketData.front());
  Step();
  Draw();
  Shot("shelter-faces-06-building-mode");
  const CancelBuildingMode* panel = client_->engine().FindObjectOfType<CancelBuildingMode>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Shown());
  EXPECT_TRUE(Control("CANCEL"));
  EXPECT_EQ(cancels, 0);
  TapText("MARKET");
  StepSeconds(0.5);
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(cancels, 1);
  Draw();
  EXPECT_FALSE(Control("CANCEL"));
  GameEvents::OnCancelBuildingMode.RemoveAll(this);
}

TEST_F(ShelterFacesRoadTest, AnEdgeArrowTurnsToTheProductionBesideAndTheNoSpacePopupCloses) {
  LaunchInTheShelter();
  StepSeconds(0.5);
  Draw();
  const auto* arrows = client_->engine().FindObjectOfType<ZizerizResourceRecollectionIndicators>();
  ASSERT_NE(arrows, nullptr);
  // Face 1 holds production: an arrow on the right edge.
  const engine::GameObject* shown = nullptr;
  for (const auto* ref : {&arrows->_foodIndicatorR, &arrows->_moneyIndicatorR, &arrows->_gunpowderIndicatorR}) {
    if ((*ref)->activeInHierarchy()) shown = ref->get();
  }
  ASSERT_NE(shown, nullptr) << "no arrow on the right edge";
  const auto* button = shown->GetComponent<engine::ui::Button>();
  const DrawItem* drawn = frame_.Find(*button, DrawItem::Kind::Rect);
  ASSERT_NE(drawn, nullptr);
  EXPECT_GT(drawn->rect.x, kWidth / 2);
  Shot("shelter-faces-08-edge-arrows");
  Tap(Centre(drawn->VisibleRect()));
  StepSeconds(1.0);
  EXPECT_EQ(Player().CurrentZizerizColumn, 1);
  EXPECT_FALSE(shown->activeSelf()) << "the right edge has nothing to point at from face 1";

  GameEvents::OnTryingBuildingNewModuleButNotSpaceAvailable.Invoke();
  StepSeconds(0.5);
  Draw();
  Shot("shelter-faces-09-no-space");
  const auto* popup = client_->engine().FindObjectOfType<PopupNoMoreZizerizSpaceForBuilding>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Shown());
  TapText("OK");
  StepSeconds(0.5);
  EXPECT_FALSE(popup->Shown());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
