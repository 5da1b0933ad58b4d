/*
 * Tests the battle's HUD and its loading screen by raising the game's static events and stepping
 * an engine on a manual clock. Each fixture builds the objects it needs, records the answering
 * events together with their frame numbers or values, and removes its handlers when it ends. Time
 * is counted in frames of 1/64 second, so the tests can name the exact frame, or a narrow range of
 * frames, in which something must happen.
 */
#include "battle/BattleHUD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/LoadingBattleScreen.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "player/InventoryEvents.h"

namespace burrow {
namespace {

// A power of two, which a float holds exactly: 128 frames add up to 2 seconds with no rounding
// error, and the exact frame checks below rely on that.
constexpr float kFrame = 1.0f / 64;

TEST(BattleHUDTimeText, ShowsTheWholeSecondsLeftAsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // The cases sit around the edges: 0.4 is already zero, 59.99 must not round up to a minute, and
  // 3599.5 is the last second that still fits under an hour.
  for (const Case& c : {Case{95.7f, "01:35"}, Case{0.4f, "00:00"}, Case{0, "00:00"}, Case{60, "01:00"},
                        Case{59.99f, "00:59"}, Case{3599.5f, "59:59"}, Case{600, "10:00"}}) {
    EXPECT_EQ(BattleHUD::TimeText(c.seconds), c.text) << c.seconds;
  }
}

class BattleHUDTest : public ::testing::Test {
 protected:
  BattleHUDTest() {
    // The empty sink keeps the log quiet during the tests; the destructor puts back the default by
    // passing null.
    engine::Log::SetSink([](const engine::LogEntry&) {});
    engine::GameObject& root = engine.CreateObject("HUD");
    const auto text = [&](const char* name) {
      return engine.CreateObject(name).AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    };
    const auto image = [&](const char* name) {
      return engine.CreateObject(name).AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    };
    content = &engine.CreateObject("Content");
    // The tests raise events before stepping a frame, so the HUD must be subscribed once this
    // constructor ends. Its references are filled in after it is added, which works because Awake
    // does not read them.
    hud = &root.AddComponent<BattleHUD>();
    hud->_txtPlayerHealth = text("team");
    hud->_txtEnemyHealth = text("enemies");
    hud->_txtTime = text("time");
    hud->_progressBarPlayerHealth = image("team bar");
    hud->_progressBarEnemyHealth = image("enemies bar");
    hud->_content = content->ref();
    GameEvents::OnBattleTimesUp.Add(this, [this] { timeUps.push_back(engine.frameCount()); });
  }
  ~BattleHUDTest() override {
    // The handler captures this fixture and the event is static, so it has to go before the
    // members do.
    GameEvents::OnBattleTimesUp.RemoveAll(this);
    engine::Log::SetSink(nullptr);
  }
  std::string Time() const { return hud->_txtTime->text; }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  BattleHUD* hud = nullptr;
  engine::GameObject* content = nullptr;
  std::vector<int64_t> timeUps;
};

TEST_F(BattleHUDTest, TheCountdownRunsFromTheStartAndRaisesTimeUpOnceAtZero) {
  GameEvents::OnBattleWillStart.Invoke(90);
  EXPECT_EQ(Time(), "01:30");
  engine.StepFrames(64, kFrame);
  EXPECT_EQ(Time(), "01:30") << "nothing counts before the start";
  GameEvents::OnBattleStart.Invoke(2);
  const int64_t start = engine.frameCount();
  // 127 frames leave 1/64 second: the text already reads 00:00 but the time is not up. The next
  // frame reaches zero and raises the event.
  engine.StepFrames(127, kFrame);
  EXPECT_TRUE(timeUps.empty());
  EXPECT_EQ(Time(), "00:00");
  engine.StepFrames(1, kFrame);
  EXPECT_EQ(timeUps, std::vector<int64_t>{start + 128});
  // Another second of frames checks that the event is not raised again while the time stays at 0.
  engine.StepFrames(64, kFrame);
  EXPECT_EQ(timeUps.size(), 1u);
  EXPECT_FLOAT_EQ(hud->RemainingBattleTime(), 0);
}

TEST_F(BattleHUDTest, ABattleOfNoTimeIsUpInItsFirstFrame) {
  // Zero seconds still need one Update: the countdown clamps at 0 there and raises the event in
  // the same frame.
  GameEvents::OnBattleStart.Invoke(0);
  const int64_t start = engine.frameCount();
  engine.StepFrames(1, kFrame);
  EXPECT_EQ(timeUps, std::vector<int64_t>{start + 1});
}

TEST_F(BattleHUDTest, TheEndStopsTheCountdownAndKeepsTheShownTime) {
  GameEvents::OnBattleStart.Invoke(100);
  engine.StepFrames(64 * 5 + 32, kFrame);  // 5.5 s
  GameEvents::BattleEnd.Invoke(true);
  const std::string shown = Time();
  // 100 - 5.5 leaves 94.5 seconds, shown as 94, which is one minute and 34.
  EXPECT_EQ(shown, "01:34");
  // 200 seconds are longer than the 94.5 that were left, so a countdown still running would change
  // the text and raise the event.
  engine.StepFrames(64 * 200, kFrame);
  EXPECT_EQ(Time(), shown);
  EXPECT_TRUE(timeUps.empty());
}

TEST_F(BattleHUDTest, BarsFillByTheInitialSumsAndAnEmptySideShowsAnEmptyBar) {
  struct Case {
    int initial;
    int now;
    float fill;
  };
  // The last two cases part a side that never had hit points from one that lost all of its 3; both
  // must give an empty bar.
  for (const Case& c : {Case{200, 50, 0.25f}, Case{200, 200, 1}, Case{0, 0, 0}, Case{3, 0, 0}}) {
    SCOPED_TRACE(c.initial);
    BattleManager::OnExplorerTeamInitialHealth.Invoke(c.initial);
    // The enemies get double the numbers, so the fill stays the same while swapped texts would
    // show.
    BattleManager::OnEnemyInitialHealth.Invoke(c.initial * 2);
    BattleManager::OnUpdateExplorerTeamHealth.Invoke(c.now);
    BattleManager::OnUpdateEnemiesHealth.Invoke(c.now * 2);
    EXPECT_EQ(hud->_txtPlayerHealth->text, std::to_string(c.now));
    EXPECT_EQ(hud->_txtEnemyHealth->text, std::to_string(c.now * 2));
    EXPECT_FLOAT_EQ(hud->_progressBarPlayerHealth->fillAmount(), c.fill);
    EXPECT_FLOAT_EQ(hud->_progressBarEnemyHealth->fillAmount(), c.fill);
  }
}

TEST_F(BattleHUDTest, TheInventoryHidesTheContentWhileOpen) {
  InventoryEvents::OnOpen.Invoke();
  EXPECT_FALSE(content->activeSelf());
  InventoryEvents::OnClose.Invoke();
  EXPECT_TRUE(content->activeSelf());
}

// The loading screen over a battle scene of one marker object, or none registered.
class LoadingBattleScreenTest : public ::testing::Test {
 protected:
  LoadingBattleScreenTest() {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    engine::GameObject& root = engine.CreateObject("Loading");
    root.AddComponent<engine::ui::Canvas>();
    screen = &root.AddComponent<LoadingBattleScreen>();
    shelter = &engine.CreateObject("Shelter");
    // The shelter is switched through this component, so the tests can check that it is hidden on
    // the way in and shown again on the way back.
    engine.CreateObject("Hide").AddComponent<ContentToHideAtBattle>()._contentToHide = shelter->ref();
    // Runs when the scene is loaded; the frame noted here is the zero point for the waiting time
    // measured below.
    engine.RegisterScene(5, "BattleMode", [this](engine::Engine& e) {
      e.CreateObject("Battle marker");
      loadedAt = engine.frameCount();
    });
    GameEvents::OnLoadingBattleHasFinished.Add(this, [this] { finishedAt.push_back(engine.frameCount()); });
    GameEvents::OnLoadingInternalViewHasFinished.Add(this, [this] { mapFinishedAt.push_back(engine.frameCount()); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e.type); });
    GameEvents::BackFromBattle.Add(this, [this](PointLocationData&, bool won) { backs.push_back(won); });
  }
  ~LoadingBattleScreenTest() override {
    GameEvents::OnLoadingBattleHasFinished.RemoveAll(this);
    GameEvents::OnLoadingInternalViewHasFinished.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    GameEvents::BackFromBattle.RemoveAll(this);
    engine::Log::SetSink(nullptr);
  }
  // Shows the screen first and then asks for the battle, the order the tests rely on. The point is
  // a member, so a test can change its scene name before calling this.
  void Go() {
    GameEvents::OnShowLoadingBattle.Invoke();
    GameEvents::GoToBattle.Invoke(point);
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  LoadingBattleScreen* screen = nullptr;
  engine::GameObject* shelter = nullptr;
  PointLocationData point;
  int64_t loadedAt = -1;
  std::vector<int64_t> finishedAt, mapFinishedAt;
  std::vector<ErrorManager::GameExceptionType> reports;
  std::vector<bool> backs;
};

TEST_F(LoadingBattleScreenTest, TheBattleHearsItIsReadyOneSecondOfGameTimeAfterItsSceneCameUp) {
  EXPECT_FALSE(screen->Shown());
  Go();
  EXPECT_TRUE(screen->Shown());
  EXPECT_FALSE(shelter->activeSelf());
  // Three frames are enough for the scene to load and the screen to go down, yet the ready event
  // is still a second of game time away.
  engine.StepFrames(3, kFrame);
  ASSERT_GE(loadedAt, 0);
  EXPECT_NE(engine.Find("Battle marker"), nullptr);
  EXPECT_FALSE(screen->Shown());
  // Game time stopped holds the wait.
  engine.set_timeScale(0);
  engine.StepFrames(200, kFrame);
  engine.set_timeScale(1);
  EXPECT_TRUE(finishedAt.empty());
  // 64 of these 70 frames make up the second; the rest leave room for the frames on which the wait
  // starts and ends.
  engine.StepFrames(70, kFrame);
  ASSERT_EQ(finishedAt.size(), 1u);
  // One second (64 frames) of game time after the frame that loaded the scene, plus the
  // stopped frames.
  EXPECT_GE(finishedAt[0] - loadedAt, 64 + 200);
  // Two frames of slack allow for the wait starting or ending a frame late.
  EXPECT_LE(finishedAt[0] - loadedAt, 64 + 200 + 2);
  EXPECT_TRUE(reports.empty());
  GameEvents::BackFromBattle.Invoke(point, true);
  EXPECT_TRUE(shelter->activeSelf());
}

TEST_F(LoadingBattleScreenTest, AnUnknownBattleSceneReportsTheStartAndGoesBack) {
  point.SceneRelated = "NoSuchBattle";
  Go();
  engine.StepFrames(1, kFrame);
  EXPECT_EQ(reports, std::vector<ErrorManager::GameExceptionType>{ErrorManager::GameExceptionType::START_BATTLE});
  // The failed start is reported as a battle that was not won, through the same event as a normal
  // return.
  EXPECT_EQ(backs, std::vector<bool>{false});
  EXPECT_FALSE(screen->Shown());
  EXPECT_TRUE(shelter->activeSelf()) << "the way back shows the shelter again";
  engine.StepFrames(200, kFrame);
  // The ready event must stay silent for good, or a battle without a scene would be told to start.
  EXPECT_TRUE(finishedAt.empty());
}

TEST_F(LoadingBattleScreenTest, AMissingMapSceneFinishesAtOnce) {
  GameEvents::EnterGlobalLocation.Invoke("global_location_0");
  // No frame is stepped between the event and this check, so the finish must come within the call,
  // and exactly once.
  EXPECT_EQ(mapFinishedAt, std::vector<int64_t>{engine.frameCount()});
  EXPECT_FALSE(screen->Shown());
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace burrow
