// The mission guide clicked in the off-screen window on the late-game profile: the missions
// screen's Show on a battle mission puts the hand on the world-view button, and each click
// where it points moves it on, to the mission's location, its point and the pre-battle pop-up.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "battle/screens/PreBattlePopup.h"
#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPointPlacement.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/GameHUD.h"
#include "ui/GameHUDFooter.h"
#include "ui/services/HandIndicatorTemplate.h"
#include "world/map/GlobalLocation.h"
#include "world/map/LocationMap.h"
#include "world/missions/MissionsHUD.h"
#include "world/story/MissionIndicator.h"
#include "zizeriz/GameUtils.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;
using engine::render::PixelRect;

// A battle mission of the chapter in progress, on the last point of its location, which the
// road opens again (the profile has every point of it won).
constexpr const char* kMission = "mission_5_4";
constexpr const char* kLocation = "global_location_7";
constexpr const char* kPoint = "local_point_7_4";

class MissionGuideRoadTest : public OffscreenRoadTest {
 protected:
  void TapText(const std::string& text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    ASSERT_TRUE(at) << "no control reads \"" << text << "\" in " << Shown();
    Tap(*at);
  }
  void TapDrawn(const engine::Component& control, const std::string& what) {
    Draw();
    const DrawItem* drawn = frame_.Find(control);
    ASSERT_NE(drawn, nullptr) << what << " is not drawn";
    Tap(Centre(drawn->VisibleRect()));
  }
  MissionIndicator& Guide() { return *client_->engine().FindObjectOfType<MissionIndicator>(); }
  // The hand's box as the frame drawn last paints it; none when it is not drawn.
  std::optional<PixelRect> HandRect() const {
    MissionIndicator* guide = client_->engine().FindObjectOfType<MissionIndicator>();
    const HandIndicatorTemplate* hand = guide ? guide->Hand() : nullptr;
    const auto* image = hand ? hand->GetComponent<engine::ui::Image>() : nullptr;
    const DrawItem* drawn = image ? frame_.Find(*image) : nullptr;
    if (!drawn) return std::nullopt;
    return drawn->VisibleRect();
  }
  std::optional<PixelRect> RectOf(const engine::Component& c) const {
    const DrawItem* drawn = frame_.Find(c);
    if (!drawn) return std::nullopt;
    return drawn->VisibleRect();
  }
  static bool Overlap(const PixelRect& a, const PixelRect& b) { return !a.Intersect(b).Empty(); }
  GlobalLocation* LocationView(const std::string& uid) const {
    for (GlobalLocation* l : client_->engine().FindObjectsOfType<GlobalLocation>()) {
      if (l->Data() && l->Data()->UID == uid) return l;
    }
    return nullptr;
  }
  const engine::ui::Button& FooterTab(engine::Ref<MainMenuTabController> GameHUDFooter::*tab) const {
    const GameHUD* hud = client_->engine().FindObjectOfType<GameHUD>();
    return *((*hud->footerController).*tab)->GetComponent<engine::ui::Button>();
  }

  // The shelter after START, the missions screen, and Show on the battle mission.
  void ShowTheBattleMission() {
    LaunchLateGame([this] {
      EditState("playerProgressData", [](engine::json::Value& progress) {
        for (engine::json::Value& location : progress["globalLocationsProgress"]) {
          if (location["uid"] != kLocation) continue;
          location["mainProgressAmount"] = 4;
          location["mainProgressCompleted"] = false;
        }
      });
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    StepSeconds(1);
    ASSERT_NO_FATAL_FAILURE(TapText("MISSIONS"));
    StepSeconds(0.5);
    MissionsHUD* hud = client_->engine().FindObjectOfType<MissionsHUD>();
    ASSERT_TRUE(hud && hud->PopupOpen());
    const engine::ui::Button* row = nullptr;
    for (const auto& item : hud->_missionInfoItems) {
      if (item && item->_content->activeSelf() && item->Shared() && item->Data().UID == kMission) row = item->_button.get();
    }
    ASSERT_NE(row, nullptr) << "the chapter shows no row of " << kMission;
    ASSERT_NO_FATAL_FAILURE(TapDrawn(*row, "the mission's row"));
    StepSeconds(0.3);
    ASSERT_NO_FATAL_FAILURE(TapText("SHOW"));
    StepSeconds(0.2);
    ASSERT_FALSE(hud->PopupOpen());
  }
};

TEST_F(MissionGuideRoadTest, TheHandLeadsFromTheShelterToThePreBattlePopUp) {
  ASSERT_NO_FATAL_FAILURE(ShowTheBattleMission());
  MissionIndicator& guide = Guide();
  ASSERT_TRUE(guide.PathInProgress());
  ASSERT_EQ(guide.CurrentStep(), MissionIndicator::Steps::GO_TO_GLOBAL_VIEW);

  // On the world-view button.
  Draw();
  Shot("guide_world_view_button");
  const engine::ui::Button& map = FooterTab(&GameHUDFooter::menuTabMap);
  const auto hand = HandRect();
  const auto button = RectOf(map);
  ASSERT_TRUE(hand) << "the hand is not drawn; shown: " << Shown();
  ASSERT_TRUE(button);
  EXPECT_TRUE(Overlap(*hand, *button)) << "the hand stands apart from the world-view button";

  // The world view: the hand follows the mission's location once the delay is over.
  ASSERT_NO_FATAL_FAILURE(TapDrawn(map, "the world-view button"));
  Draw();
  EXPECT_FALSE(HandRect()) << "the hand shows before the delay";
  StepSeconds(0.4);
  GlobalLocation* location = LocationView(kLocation);
  ASSERT_NE(location, nullptr);
  ASSERT_EQ(guide.CurrentStep(), MissionIndicator::Steps::ENTER_LOCATION);
  ASSERT_EQ(guide.Target(), &location->gameObject());
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const auto tracks = [&](const char* when) {
    Draw();
    const auto drawn = HandRect();
    EXPECT_TRUE(drawn) << when << ": the hand is not drawn";
    if (!drawn) return engine::Vector2{};
    const engine::Vector2 at = engine::render::WorldPointOnWindow(*camera, location->transform().position());
    const engine::Vector2 centre = Centre(*drawn);
    EXPECT_LT(std::hypot(centre.x - at.x, centre.y - at.y), 4.0f) << when << ": the hand is off the location";
    return at;
  };
  const engine::Vector2 first = tracks("as the camera sets off");
  StepSeconds(1.5);
  const engine::Vector2 later = tracks("once the camera is over it");
  EXPECT_GT(std::hypot(later.x - first.x, later.y - first.y), 4.0f) << "the location never moved on screen";

  // Into its map: the hand on the mission's point.
  ASSERT_TRUE(location->_btnSelection);
  const auto* pad = location->_btnSelection->GetComponent<engine::Renderer>();
  ASSERT_NE(pad, nullptr);
  Draw();
  const DrawItem* padDrawn = BoxOf(*pad);
  ASSERT_NE(padDrawn, nullptr) << "the location's tap pad is not drawn";
  Tap(Centre(padDrawn->VisibleRect()));
  ASSERT_TRUE(StepUntil([this] { return client_->engine().FindObjectOfType<MapGlobalLocation>() != nullptr; }, 5));
  StepSeconds(1);
  const MapGlobalLocation& locationMap = *client_->engine().FindObjectOfType<MapGlobalLocation>();
  MapPointLocation* point = locationMap.GetLocalPointByUID(kPoint);
  ASSERT_NE(point, nullptr) << "the map of " << (locationMap.Data() ? locationMap.Data()->UID : "nothing")
                            << " has no " << kPoint;
  ASSERT_EQ(guide.CurrentStep(), MissionIndicator::Steps::SELECT_LOCAL_POINT);
  ASSERT_TRUE(guide.HandShown());
  // The pivot is a world point of the map: the hand follows it on screen.
  EXPECT_EQ(guide.Target(), point->PivotTargetIndicator());
  Draw();
  Shot("guide_map_point");
  const auto onPoint = HandRect();
  const auto pointRect = RectOf(*point->_btnSelection);
  ASSERT_TRUE(pointRect) << "the point is not drawn";
  ASSERT_TRUE(onPoint) << "the hand is not drawn";
  EXPECT_TRUE(Overlap(*onPoint, *pointRect)) << "the hand stands apart from the point";

  // The point: the pre-battle pop-up, and the hand on its battle button.
  ASSERT_NO_FATAL_FAILURE(TapDrawn(*point->_btnSelection, "the mission's point"));
  StepSeconds(0.5);
  PreBattlePopup* preBattle = client_->engine().FindObjectOfType<PreBattlePopup>();
  ASSERT_TRUE(preBattle && preBattle->Shown());
  EXPECT_EQ(guide.CurrentStep(), MissionIndicator::Steps::GO_TO_BATTLE);
  // This player never equipped a first weapon: that help comes first, and its end brings the
  // hand back on the battle button.
  ASSERT_TRUE(GameUtils::NeedHelpFirstEquipmentAfterFTUE());
  EXPECT_FALSE(guide.HandShown());
  GameUtils::StopHelpForEquipmentAfterFTUE();
  EXPECT_TRUE(guide.HandShown());
  ASSERT_NE(guide.Hand()->gameObject().parent(), nullptr);
  EXPECT_EQ(guide.Hand()->gameObject().parent()->name(), "GO") << "not on the battle button";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(MissionGuideRoadTest, OpeningTheMarketInsteadStopsTheGuide) {
  ASSERT_NO_FATAL_FAILURE(ShowTheBattleMission());
  ASSERT_TRUE(Guide().HandShown());
  ASSERT_NO_FATAL_FAILURE(TapDrawn(FooterTab(&GameHUDFooter::menuTabMarket), "the market button"));
  StepSeconds(0.5);
  EXPECT_FALSE(Guide().PathInProgress());
  EXPECT_FALSE(Guide().HandShown());
  Draw();
  EXPECT_FALSE(HandRect()) << "the hand is still drawn";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
