// What still runs of the travel feature: a road's scrolling material, the selection pop-up's
// tutorial buttons, and the banner of a finished invasion.

#include "world/map/TravelPaths.h"

#include <gtest/gtest.h>

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/TutorialState.h"

namespace burrow {
namespace {

// gtest builds a new fixture for each test, so no test sees objects or game time left by another.
struct TravelPathsTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
};

TEST_F(TravelPathsTest, TheRoadsMaterialScrollsWithGameTimeOnlyWhenTurnedOnAndAloneOfItsSharers) {
  engine::GameObject& road = engine.CreateObject("Road");
  auto& renderer = road.AddComponent<engine::Renderer>();
  auto& other = engine.CreateObject("Other").AddComponent<engine::Renderer>();
  // Both renderers start on one material object, so the last check can tell whether scrolling
  // changed the shared one.
  other.sharedMaterial = renderer.sharedMaterial;
  auto& paths = road.AddComponent<PathsManager>();
  paths._material = renderer.refAs<engine::Renderer>();
  paths._scrollX = 0.5f;
  paths._scrollY = -2;
  engine.Step(1);
  EXPECT_EQ(renderer.material().mainTextureOffset.x, 0) << "off until the scene turns it on";
  paths._canScroll = true;
  engine.Step(1);
  // Read back from the engine, so the expected offsets hold however far a step moves the time.
  const float t = engine.time();
  EXPECT_NEAR(renderer.material().mainTextureOffset.x, 0.5f * t, 1e-4f);
  EXPECT_NEAR(renderer.material().mainTextureOffset.y, -2 * t, 1e-4f);
  EXPECT_EQ(other.sharedMaterial->mainTextureOffset.x, 0) << "the other road keeps its material";
}

TEST_F(TravelPathsTest, TheSelectionPopUpsTutorialButtonsAndTheirReset) {
  engine::GameObject& o = engine.CreateObject("Selection");
  // Kept inactive while it is put together, so that Awake waits for SetActive(true), when the
  // button references are in place.
  o.SetActive(false);
  auto& popup = o.AddComponent<GlobalLocationSelectionPopup>();
  engine::ui::Button* buttons[4];
  // Runs parallel to buttons: the order here decides which digit of states() belongs to which
  // button.
  engine::Ref<engine::ui::Button>* fields[] = {&popup._btnClose, &popup._btnBackgroundClose, &popup._btnRegular,
                                               &popup._btnBoost};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& b = engine.CreateObject("Button");
    b.SetParent(&o);
    buttons[i] = &b.AddComponent<engine::ui::Button>();
    *fields[i] = buttons[i]->refAs<engine::ui::Button>();
  }
  o.SetActive(true);
  // Packs the four buttons and the tutorial flag into one string: "0001 tutorial" means that boost
  // alone can be pressed and _ftueState is set.
  auto states = [&] {
    std::string s;
    for (auto* b : buttons) s += b->interactable ? '1' : '0';
    return s + (popup._ftueState ? " tutorial" : "");
  };
  // The steps share one pop-up and run in order, each starting from the state the last one left.
  // "all off" expects no tutorial mark because the completed step before it has cleared the flag,
  // which FTUEDisable does not touch.
  struct Step {
    const char* what;
    void (*act)(GlobalLocationSelectionPopup&);
    std::string state;  // close, background, regular, boost
  } steps[] = {
      {"boost only", [](auto& p) { p.FTUEEnableBoost(); }, "0001 tutorial"},
      {"a step completes", [](auto&) { GameEvents::OnFTUEStepWasCompleted.Invoke(); }, "1111"},
      {"all off", [](auto& p) { p.FTUEDisable(); }, "0000"},
      {"the tutorial ends", [](auto&) { TutorialState::OnCompleted.Invoke(); }, "1111"},
  };
  for (const Step& s : steps) {
    s.act(popup);
    EXPECT_EQ(states(), s.state) << s.what;
  }
  int closed = 0;
  // Both listeners raise the same counter, so 2 means that each event fired once. They are removed
  // before the check because the events outlive this test, while the lambdas refer to its local
  // counter.
  GameEvents::OnCloseGlobalLocationSelectionPopup.Add(this, [&] { ++closed; });
  GlobalLocationSelectionPopup::OnClose.Add(this, [&] { ++closed; });
  popup.Close();
  GameEvents::OnCloseGlobalLocationSelectionPopup.RemoveAll(this);
  GlobalLocationSelectionPopup::OnClose.RemoveAll(this);
  EXPECT_EQ(closed, 2) << "both close events";
}

TEST_F(TravelPathsTest, AFinishedInvasionShowsItsBannerEvenWithoutARunningOne) {
  engine::GameObject& o = engine.CreateObject("Banner");
  auto& running = o.AddComponent<engine::ui::Canvas>();
  engine::GameObject& f = engine.CreateObject("Finished");
  f.SetParent(&o);
  auto& finished = f.AddComponent<engine::ui::Canvas>();
  o.SetActive(false);
  auto& hud = o.AddComponent<ScoutingEventsHUD>();
  hud._notificationCanvas = running.refAs<engine::ui::Canvas>();
  hud._notificationFinishedCanvas = finished.refAs<engine::ui::Canvas>();
  // Awake runs here and switches both canvases off, which the next two checks rely on. Activating
  // the object before the references were set would leave the canvases untouched.
  o.SetActive(true);
  EXPECT_FALSE(hud.RunningShown());
  EXPECT_FALSE(hud.FinishedShown());
  GlobalLocationData location;
  // Raised as an event instead of calling ScoutingEventFinishes, so the subscription made in Awake
  // is tested too. A blank location will do, since the handler does not read it.
  GameEvents::OnScoutingEventHasFinished.Invoke(location);
  EXPECT_FALSE(hud.RunningShown());
  EXPECT_TRUE(hud.FinishedShown());
  hud.CloseNotificationFinished();
  EXPECT_FALSE(hud.FinishedShown());
}

}  // namespace
}  // namespace burrow
