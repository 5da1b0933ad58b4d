/*
 * Drives a WorldRotator through a scripted scene and compares the face number kept in PlayerData,
 * the object's yaw, and the log of start and end events. The fixture builds a fresh engine for
 * each test on a manual clock, so time moves just when a test steps frames. Turns come from
 * scripted touches, direct calls or game events. Later tests add the tutorial hand and the room
 * focus, which depend on the same turns and events.
 */
#include "zizeriz/WorldRotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "platform/Audio.h"
#include "ui/services/SoundFxManager.h"
#include "world/story/DialogSystem.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizRotationFTUE.h"

namespace burrow {
namespace {

// Members are built in declaration order: the clock comes before the audio and the engine that
// share it, and the engine, declared after the scoped audio, is destroyed before that audio goes.
class WorldRotatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(1, "shelter", [this](engine::Engine& e) {
      e.CreateObject("SoundFxManager").AddComponent<SoundFxManager>();
      player = &e.CreateObject("PlayerData").AddComponent<PlayerData>();
      // _duration keeps its default of 0 here, so a turn finishes inside the call unless the test
      // sets a longer one.
      rotator = &e.CreateObject("Zizeriz").AddComponent<WorldRotator>();
    });
    engine.LoadScene(1);
    engine.Step(0.0);
    // Puts the player past the tutorial, which gives access to all four faces; tests of the
    // tutorial switch this back.
    player->SetFTUEWasCompleted(true);
    engine.input().SetSource(touches);
    // Each entry pairs the event with the face stored at that moment. The new face is stored
    // before the start event, so a turn from 0 to 1 logs "start 1" and then "end 1".
    GameEvents::OnStartZizerizRotation.Add(this, [this] { seen.push_back("start " + std::to_string(Face())); });
    GameEvents::OnEndZizerizRotation.Add(this, [this] { seen.push_back("end " + std::to_string(Face())); });
  }
  // The handlers capture this fixture while the events outlive it, so they must go before the next
  // test builds its own.
  void TearDown() override {
    GameEvents::OnStartZizerizRotation.RemoveAll(this);
    GameEvents::OnEndZizerizRotation.RemoveAll(this);
  }

  int Face() const { return player->CurrentZizerizColumn; }
  // The rotator's angle about the vertical axis, in quarter turns from its rest.
  float QuarterTurns() const { return rotator->transform().localRotation.eulerAngles().y / 90.0f; }
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const auto& p : audio->played()) clips.push_back(p.clip);
    return clips;
  }
  void Frames(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(seconds);
  }

  engine::ScopedPreferenceStore prefs;
  engine::LogCapture log;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalAudio> audio = std::make_shared<platform::LocalAudio>(clock, [] {
    platform::SoundRegistry r;
    r.folders["Sfx"] = {{"ROTATE_ZIZERIZ", "turn", {}, 1, 0}};
    r.clipSeconds = {{"turn", 0.5}};
    return r;
  }());
  platform::ScopedAudio scopedAudio{audio};
  engine::Engine engine{clock};
  std::shared_ptr<engine::ScriptedTouches> touches = std::make_shared<engine::ScriptedTouches>();
  PlayerData* player = nullptr;
  WorldRotator* rotator = nullptr;
  std::vector<std::string> seen;
};

// Each case is one drag from (1000, 500). Travel must exceed 300 px and be wider than it is tall:
// 301 px across with 302 px up or down does nothing. A drag right goes to the previous face, so
// from 0 it lands on 3.
TEST_F(WorldRotatorTest, SwipesTurnPastThreeHundredPixelsOfMostlyHorizontalTravel) {
  struct Case {
    const char* name;
    float duration;
    std::vector<engine::Vector2> moves;  // after a press at (1000, 500)
    int face;
  };
  const Case cases[] = {
      {"299 px right", 0, {{1299, 500}}, 0},
      {"301 px right", 0, {{1301, 500}}, 3},
      {"301 px left", 0, {{699, 500}}, 1},
      {"301 px left, 302 px up", 0, {{699, 802}}, 0},
      {"301 px right, 302 px down", 0, {{1301, 198}}, 0},
      {"a long drag left turns at every 300 px", 0, {{850, 500}, {699, 500}, {500, 500}, {398, 500}, {90, 500}}, 3},
      {"a threshold passed while turning is lost", 1, {{699, 500}, {398, 500}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Face number and yaw are reset together, because a face k has to match k quarter turns for
    // the checks below to hold.
    player->CurrentZizerizColumn = 0;
    rotator->transform().localRotation = engine::Quaternion::identity();
    rotator->_duration = c.duration;
    touches->Down({1000, 500});
    for (engine::Vector2 at : c.moves) touches->MoveTo(at);
    touches->Up();
    // The extra two frames cover the press and the release around the moves.
    Frames(static_cast<int>(c.moves.size()) + 2);
    EXPECT_EQ(Face(), c.face);
    Frames(120);  // any turn still animating ends
    EXPECT_EQ(Face(), c.face);
    EXPECT_NEAR(QuarterTurns(), static_cast<float>(c.face), 1e-3f);
  }
}

TEST_F(WorldRotatorTest, FourLeftTurnsComeBackToTheFirstFaceAndARightTurnGoesToTheLast) {
  std::vector<int> faces;
  for (int i = 0; i < 4; ++i) {
    rotator->Rotate(true);
    faces.push_back(Face());
    // The remainder by 4 treats a full circle as face 0, since the angle may be read as 360
    // degrees after the fourth turn.
    EXPECT_NEAR(std::fmod(QuarterTurns(), 4.0f), static_cast<float>(Face()), 1e-3f);
  }
  EXPECT_EQ(faces, (std::vector<int>{1, 2, 3, 0}));
  rotator->Rotate(false);
  EXPECT_EQ(Face(), 3);
  EXPECT_NEAR(QuarterTurns(), 3.0f, 1e-3f);
}

// Covers both limits separately: the allowed direction, and the two faces that exist. A left turn
// on face 1 is refused even when left is allowed, because face 2 is out of reach.
TEST_F(WorldRotatorTest, DuringTheTutorialOnlyTwoFacesAndTheAllowedDirectionTurn) {
  struct Case {
    const char* name;
    int allow;  // 0 left, 1 right, 2 neither
    int from;
    bool toLeft;
    int face;
  };
  const Case cases[] = {
      {"left allowed, left on 0", 0, 0, true, 1},
      {"left allowed, left on 1", 0, 1, true, 1},
      {"left allowed, right on 1", 0, 1, false, 1},
      {"right allowed, right on 1", 1, 1, false, 0},
      {"right allowed, right on 0", 1, 0, false, 0},
      {"right allowed, left on 0", 1, 0, true, 0},
      {"disabled, left on 0", 2, 0, true, 0},
  };
  player->SetFTUEWasCompleted(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->CurrentZizerizColumn = c.from;
    if (c.allow == 0) rotator->FTUEEnableLeftRotation();
    if (c.allow == 1) rotator->FTUEEnableRightRotation();
    if (c.allow == 2) rotator->FTUEDisable();
    seen.clear();
    rotator->Rotate(c.toLeft);
    EXPECT_EQ(Face(), c.face);
    // A refused turn must raise neither event, so the log is empty exactly when the face did not
    // change.
    EXPECT_EQ(seen.empty(), c.face == c.from);
  }
  // Outside the tutorial all four faces come back, and the directions no longer matter.
  rotator->FTUECompleted();
  player->SetFTUEWasCompleted(true);
  player->CurrentZizerizColumn = 0;
  // Left is the direction enabled here, yet the right turn below still goes from 0 to 3, which
  // shows the direction flags count for nothing once the tutorial is over.
  rotator->FTUEEnableLeftRotation();
  rotator->Rotate(false);
  EXPECT_EQ(Face(), 3);
  EXPECT_FALSE(rotator->OnlyTwoColumns());
}

// Each case opens one blocker, tries both ways of turning, then closes it. The final turn from 1
// to 2 proves that the closing event lifts the block; a block left standing would also fail the
// cases after it.
TEST_F(WorldRotatorTest, OpenPopupsRefuseEveryTurnUntilTheyClose) {
  struct Case {
    const char* name;
    std::function<void()> open, close;
  };
  const Case cases[] = {
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType{}); }, [] { GameEvents::OnCloseMarket.Invoke(); }},
      {"dialog", [] { DialogSystem::OnOpen.Invoke(); }, [] { DialogSystem::OnClose.Invoke("intro"); }},
      {"spinner", [] { GameEvents::OnStartWaiting.Invoke(); }, [] { GameEvents::OnEndWaiting.Invoke(); }},
      {"upgrade sheet", [] { GameEvents::OnZizerizUpgradeOptionSelected.Invoke(); },
       [] { GameEvents::OnCloseZizerizModuleSelection.Invoke(); }},
      {"world view", [this] { rotator->SetWorldView(true); }, [this] { rotator->SetWorldView(false); }},
      {"tutorial lock", [this] { rotator->LockRotation(true); }, [this] { rotator->LockRotation(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->CurrentZizerizColumn = 1;
    seen.clear();
    c.open();
    rotator->Rotate(true);
    // The two refused steps from 1 to 3 are skipped, so the task still completes instead of
    // waiting for the blocker to close.
    auto toThree = rotator->RotateToColumn(3);
    Frames(3);
    EXPECT_TRUE(toThree.IsCompleted());
    EXPECT_EQ(Face(), 1);
    EXPECT_TRUE(seen.empty());
    c.close();
    rotator->Rotate(true);
    EXPECT_EQ(Face(), 2);
  }
}

TEST_F(WorldRotatorTest, TurningToAFaceTakesOneTurnAtATimeWithoutWrapping) {
  rotator->_duration = 0.5f;
  player->CurrentZizerizColumn = 1;
  // 90 degrees matches the face 1 set above; the turn starts from the object's actual rotation.
  rotator->transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
  auto toThree = rotator->RotateToColumn(3);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"start 2"}));
  // Two seconds leave ample room for two half-second turns. The second start follows the first
  // end, so the turns do not overlap.
  Frames(120);
  EXPECT_TRUE(toThree.IsCompleted());
  EXPECT_EQ(seen, (std::vector<std::string>{"start 2", "end 2", "start 3", "end 3"}));
  EXPECT_TRUE(log.Contains("Rotation ends at column: 3"));

  // Asked for by an event, whose task nobody holds.
  seen.clear();
  // From 3 to 0 the path runs down through 2 and 1, three turns, although one left turn would wrap
  // straight to 0. The turns must run to the end without a caller keeping the task.
  GameEvents::OnRotateZizerizToColumn.Invoke(0);
  Frames(180);
  EXPECT_EQ(seen, (std::vector<std::string>{"start 2", "end 2", "start 1", "end 1", "start 0", "end 0"}));
  EXPECT_NEAR(std::fmod(QuarterTurns() + 4.0f, 4.0f), 0.0f, 1e-3f);
}

TEST_F(WorldRotatorTest, AZeroDurationTurnIsInstantAndSilentButRaisesBothEvents) {
  rotator->_duration = 0;
  rotator->Rotate(true);
  // Both events have been raised before Rotate returns, so listeners that wait for the end work
  // the same with an instant turn.
  EXPECT_EQ(seen, (std::vector<std::string>{"start 1", "end 1"}));
  EXPECT_NEAR(QuarterTurns(), 1.0f, 1e-3f);
  EXPECT_FALSE(rotator->IsRotating());
  Frames(2);
  EXPECT_TRUE(Clips().empty());

  seen.clear();
  rotator->_duration = 0.5f;
  rotator->Rotate(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"start 2"}));
  EXPECT_TRUE(rotator->IsRotating());
  Frames(15);  // a quarter of a second: half way
  EXPECT_NEAR(QuarterTurns(), 1.5f, 0.05f);
  // 35 frames in all, about 0.58 s, pass the half-second turn and let it raise its end event.
  Frames(20);
  EXPECT_EQ(seen, (std::vector<std::string>{"start 2", "end 2"}));
  EXPECT_NEAR(QuarterTurns(), 2.0f, 1e-3f);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"turn"}));
}

// Follows the callback through three outcomes: face already in view, face reached after two turns,
// and face missed because a turn was refused.
TEST_F(WorldRotatorTest, TheCallbackRunsOnlyOnceTheFaceIsReachedAndARefusedTurnEndsTheWait) {
  rotator->_duration = 0.5f;
  int calls = 0;
  rotator->RotateToColumnWithCallback(0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);  // already in view: the same frame
  EXPECT_TRUE(seen.empty());

  rotator->RotateToColumnWithCallback(2, [&] { ++calls; });
  // A third of a second is still inside the first of the two half-second turns.
  Frames(20);
  EXPECT_EQ(calls, 1);  // passing face 1, still turning
  Frames(120);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Face(), 2);

  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  // The open market refuses the turn from 2 to 3, so the wait ends on face 2 with a warning and
  // the callback is dropped.
  rotator->RotateToColumnWithCallback(3, [&] { ++calls; });
  Frames(5);
  EXPECT_TRUE(log.Contains("the turns to column 3 ended at column 2", engine::LogLevel::Warning));
  GameEvents::OnCloseMarket.Invoke();
  rotator->Rotate(true);  // face 3 reached later by another turn: the dropped wait stays dropped
  Frames(60);
  EXPECT_EQ(Face(), 3);
  EXPECT_EQ(calls, 2);
}

TEST_F(WorldRotatorTest, TheWorldViewBringsTheFirstFaceBackAtOnceOutsideTheTutorial) {
  rotator->Rotate(true);
  rotator->Rotate(true);
  seen.clear();
  // Jumps from face 2 to 0 without passing 1. Just the end event is raised, so code that listens
  // for a start does not hear of this jump.
  rotator->ScreenHasChanged(ScreenType::GLOBAL_VIEW);
  EXPECT_EQ(Face(), 0);
  EXPECT_NEAR(std::fmod(QuarterTurns(), 4.0f), 0.0f, 1e-3f);
  EXPECT_EQ(seen, (std::vector<std::string>{"end 0"}));

  player->SetFTUEWasCompleted(false);
  player->CurrentZizerizColumn = 1;
  // During the tutorial the same screen change must leave the face alone.
  rotator->ScreenHasChanged(ScreenType::GLOBAL_VIEW);
  EXPECT_EQ(Face(), 1);
}

TEST_F(WorldRotatorTest, TheTutorialHandSweepsUntilTheShelterTurns) {
  engine::GameObject& object = engine.CreateObject("Rotation Hand");
  // The object stays inactive until the canvas, finger and timings are filled in, then it is
  // activated with its fields ready.
  object.SetActive(false);
  auto& hand = object.AddComponent<ZizerizRotationFTUE>();
  engine::GameObject& canvas = engine.CreateObject("Hand Canvas");
  canvas.SetParent(&object);
  engine::GameObject& finger = engine.CreateObject("Hand");
  finger.SetParent(&canvas);
  hand._canvas = canvas.ref();
  hand._objectToAnimate = finger.ref();
  hand._startPositionLeft = 200;
  hand._endPositionLeft = -200;
  hand._animationTime = 1;
  hand._delayAnimationTime = 0.5f;
  object.SetActive(true);
  Frames(1);

  hand.FTUEAnimateHandToLeft();
  EXPECT_TRUE(hand.CanvasShown());
  Frames(30);
  // Half a second into a one-second sweep from 200 to -200 puts the finger near 0; the tolerance
  // of 10 is about a frame and a half of travel.
  EXPECT_NEAR(finger.transform().localPosition.x, 0, 10);
  Frames(45);  // the sweep's end, then the pause
  // 95 frames are about 1.58 s: one second of sweep, half a second of pause, and 0.08 s of the
  // next sweep, which puts the finger near 167.
  Frames(20);  // a new sweep from the start
  EXPECT_GT(finger.transform().localPosition.x, 150);
  DialogSystem::OnOpen.Invoke();
  EXPECT_FALSE(hand.CanvasShown());
  DialogSystem::OnClose.Invoke("intro");
  EXPECT_TRUE(hand.CanvasShown());
  // The turn stops the sweep; the canvas is checked as hidden after the step is reported complete.
  rotator->Rotate(true);
  EXPECT_FALSE(hand.IsAnimating());
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_FALSE(hand.CanvasShown());
}

TEST_F(WorldRotatorTest, FocusingARoomTurnsToItsFaceThenMovesTheCameraThenSelectsIt) {
  rotator->_duration = 0.2f;
  engine.set_timeScale(0.0f);  // the waits are real time, the turn game time: it never ends here
  GameEvents::OnMoveCameraToZizerizModule.Add(this, [this](ZizerizModuleData& s) { seen.push_back("camera " + s.UID); });
  GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData& s) { seen.push_back("select " + s.UID); });
  auto slot = std::make_shared<ZizerizModuleData>();
  slot->UID = "zizeriz_module_1_4";
  slot->Column = 1;
  bool called = false;
  auto focus = ZizerizManager::FocusModule(slot, [&] { called = true; });
  EXPECT_EQ(seen, (std::vector<std::string>{"start 1"}));
  Frames(1, 0.55);  // past the turn's half second
  EXPECT_EQ(seen.size(), 1u);
  Frames(1, 0.12);  // and the next 0.1 s
  EXPECT_EQ(seen.back(), "camera zizeriz_module_1_4");
  EXPECT_FALSE(called);
  Frames(1, 0.21);
  EXPECT_EQ(seen.back(), "select zizeriz_module_1_4");
  EXPECT_TRUE(called);
  EXPECT_TRUE(focus.IsCompletedSuccessfully());

  // Already in view: no turn, the camera after 0.1 s.
  seen.clear();
  // Face 1 is already the stored face, so the half-second wait is left out. The test stops before
  // the selection, so the null callback is not reached.
  auto again = ZizerizManager::FocusModule(slot, nullptr);
  Frames(1, 0.11);
  EXPECT_EQ(seen, (std::vector<std::string>{"camera zizeriz_module_1_4"}));
  // TearDown does not cover these two events, and their handlers also capture the fixture.
  GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
  GameEvents::OnSelectZizerizModule.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
