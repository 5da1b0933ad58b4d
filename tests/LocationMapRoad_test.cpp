// A location's map, clicked in the off-screen window: a player past the tutorial with the
// city's first point won enters the city, finds its points drawn by state, is warned off a
// locked one, opens the open one's pre-battle pop-up, wins it, and sees the next point open
// then and after a relaunch; Back leaves the map.

#include "tests/OffscreenRoadTest.h"
#include "tests/SeededBattleRoadTest.h"

#if BURROW_HAS_WINDOW

#include <set>
#include <string>

#include "battle/BattleManager.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

constexpr const char* kCity = "global_location_0";

class LocationMapRoadTest : public SeededBattleRoadTest {
 protected:
  // A player past the tutorial whose first city point is won.
  void LaunchWithOnePointWon() {
    LaunchWithServerState([this] {
      EditState("playerProgressData", [](json::Value& progress) {
        PastTheTutorial(progress);
        progress["globalLocationsProgress"] = json::Value::array({LocationProgress(kCity, 1)});
      });
      PastTheMissionsWalkthrough();
      // The tutorial counts as seen through only with the room it ends on standing.
      EditState("zizerizProgressData", [](json::Value& rooms) {
        json::Value& room = Room(rooms, "zizeriz_module_2_0");
        room["settingsDataUID"] = "zizeriz_module_gym";
        room["currentLevel"] = 1;
      });
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  bool MapUp() const { return client_->engine().GetSceneByName(InternalViewManager::kScene).has_value(); }
  MapGlobalLocation* Map() const { return client_->engine().FindObjectOfType<MapGlobalLocation>(); }
  // The world view makes the city the entered location and says so.
  void EnterTheCity() {
    GameEvents::OnChangeGameView.Invoke();
    StepSeconds(0.5);
    GlobalLocationsManager& manager = *GlobalLocationsManager::Instance();
    for (const auto& location : manager.GlobalLocations()) {
      if (location->UID == kCity) manager.GlobalLocationSelected = location;
    }
    GameEvents::EnterGlobalLocation.Invoke(kCity);
    ASSERT_TRUE(StepUntil([this] { return MapUp() && Map() != nullptr; }, 5));
    StepSeconds(0.5);
  }
  std::set<std::string> Texts() const {
    std::set<std::string> texts;
    for (const auto& item : frame_.items) {
      if (item.kind == engine::render::DrawItem::Kind::Text) texts.insert(PlainText(item));
    }
    return texts;
  }
  static bool On(const engine::Ref<engine::GameObject>& part) { return part && part->activeInHierarchy(); }
  // What point i's object shows: completed, locked or open, with the marker on it or not.
  std::string Look(int i) const {
    const MapPointLocation& p = *Map()->_locations.at(i);
    // A locked point with a reward shows the reward in place of the lock.
    std::string look = On(p._imgCompleted)                       ? "completed"
                       : On(p._imgLocked) || On(p._iconReward) ? "locked"
                                                               : "open";
    const engine::GameObject& marker = Map()->_targetIndicator->gameObject();
    if (marker.activeInHierarchy() && marker.parent() == p.PivotTargetIndicator()) look += " with the marker";
    return look;
  }
  void TapPoint(int i) {
    Draw();
    const engine::ui::Button* button = Map()->_locations.at(i)->_btnSelection.get();
    ASSERT_NE(button, nullptr);
    const engine::render::DrawItem* item = frame_.Find(*button);
    ASSERT_NE(item, nullptr) << "point " << i << " is not drawn; shown: " << Shown();
    ASSERT_EQ(engine::render::HitTest(frame_, Centre(item->VisibleRect())), button) << "point " << i;
    Tap(Centre(item->VisibleRect()));
  }
  int ServerProgress() {
    const json::Value progress = ServerState("playerProgressData");
    for (const json::Value& entry : progress["globalLocationsProgress"]) {
      if (entry["uid"] == kCity) return entry["mainProgressAmount"].get<int>();
    }
    return -1;
  }

};

TEST_F(LocationMapRoadTest, TheCitysMapShowsItsPointsWarnsOffALockedOneAndAWinOpensTheNext) {
  LaunchWithOnePointWon();
  EnterTheCity();
  Draw();
  Shot("location-map-01-city");
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::INTERNAL_VIEW);
  EXPECT_EQ(Look(0), "completed");
  EXPECT_EQ(Look(1), "open with the marker");
  EXPECT_EQ(Look(2), "locked");
  const std::set<std::string> texts = Texts();
  for (const char* word : {"RUINED CITY", "BACK", "SHELTER", "SQUAD", "WON"}) {
    EXPECT_TRUE(texts.count(word)) << word << " is not drawn; shown: " << Shown();
  }
  const PointLocationData& second = *Map()->_locations[1]->pointLocationData();
  EXPECT_TRUE(texts.count(second.Name)) << second.Name;
  EXPECT_EQ(engine::Camera::main(), client_->engine().FindObjectOfType<InternalViewManager>()->_camera.get());

  // The locked point only warns.
  TapPoint(2);
  StepSeconds(0.2);
  Draw();
  EXPECT_TRUE(Texts().count("This location is locked, complete the previous location first")) << Shown();
  PreBattlePopup& popup = *client_->engine().FindObjectOfType<PreBattlePopup>();
  EXPECT_FALSE(popup.Shown());

  // The open one opens its pre-battle pop-up.
  TapPoint(1);
  StepSeconds(0.5);
  ASSERT_TRUE(popup.Shown());
  ASSERT_NE(popup.Point(), nullptr);
  EXPECT_EQ(popup.Point()->UID, "local_point_0_1");
  Draw();
  Shot("location-map-02-prebattle");

  // The battle, won.
  engine::LogCapture log;
  popup.StartBattle();
  ASSERT_NO_FATAL_FAILURE(WinTheStartedBattle(log));
  EXPECT_EQ(ServerProgress(), 2);
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  ASSERT_TRUE(StepUntil([this] { return !SceneUp() && !MapUp(); }, 3)) << "the shelter view unloads the map";
  StepSeconds(0.5);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);

  // The map opens point 2, now and after a relaunch.
  for (int launch = 0; launch < 2; ++launch) {
    if (launch == 1) {
      Quit();
      ASSERT_TRUE(Launch());
      InstallTouches();
      ASSERT_TRUE(ClickStart());
    }
    EnterTheCity();
    EXPECT_EQ(Look(1), "completed") << launch;
    EXPECT_EQ(Look(2), "open with the marker") << launch;
    EXPECT_EQ(Look(3), "locked") << launch;
    // Back leaves the map for the world view.
    Draw();
    const auto back = Control("BACK");
    ASSERT_TRUE(back.has_value()) << Shown();
    Tap(*back);
    ASSERT_TRUE(StepUntil([this] { return !MapUp(); }, 2)) << launch;
    EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::GLOBAL_VIEW);
  }
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
