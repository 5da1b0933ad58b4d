/*
 * Feeds scripted touches to a SwipeController in a real engine and compares the events it raises,
 * written as text, with the expected sequence. Classify is tested by itself from a table of moves.
 * CameraSwipeTest builds on the same fixture and adds a camera with a CameraControllerSwipe, so
 * its tests follow a touch from the script through the static events to the camera's height. Each
 * test queues touches first and then calls Run to play them.
 */
#include "ui/SwipeController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "ui/CameraControllerSwipe.h"

namespace burrow {
namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using SwipeType = SwipeController::SwipeType;

const char* Name(SwipeType t) {
  switch (t) {
    case SwipeType::NONE: return "NONE";
    case SwipeType::UP: return "UP";
    case SwipeType::DOWN: return "DOWN";
    case SwipeType::LEFT: return "LEFT";
    case SwipeType::RIGHT: return "RIGHT";
  }
  return "?";
}

// %g prints no trailing zeros, so 100 comes out as "100" and 89.5 as "89.5"; the expected event
// strings depend on that form.
std::string Text(Vector2 v) {
  char s[48];
  std::snprintf(s, sizeof s, "(%g,%g)", static_cast<double>(v.x), static_cast<double>(v.y));
  return s;
}

TEST(SwipeClassifyTest, OnePixelThresholdAndTiesGoSideways) {
  struct Case {
    Vector2 move;
    float threshold;
    SwipeType want;
  };
  const Case cases[] = {
      {{0, 0}, 1, SwipeType::NONE},
      {{1, 1}, 1, SwipeType::NONE},      // exactly the threshold on both axes
      {{-1, -1}, 1, SwipeType::NONE},
      {{1, 0}, 1, SwipeType::NONE},
      {{1.01f, 0}, 1, SwipeType::RIGHT},  // just over
      {{-2, 0}, 1, SwipeType::LEFT},
      {{0, 2}, 1, SwipeType::UP},         // screen y grows upwards
      {{0, -2}, 1, SwipeType::DOWN},
      {{2, 2}, 1, SwipeType::RIGHT},      // a tie is horizontal
      {{-2, 2}, 1, SwipeType::LEFT},
      {{-2, -2}, 1, SwipeType::LEFT},
      {{1, 1.5f}, 1, SwipeType::UP},      // only one axis over the threshold is enough
      {{1.5f, -1}, 1, SwipeType::RIGHT},
      {{1.5f, -1.6f}, 1, SwipeType::DOWN},
      {{0.5f, -30}, 1, SwipeType::DOWN},
      {{4, 4}, 5, SwipeType::NONE},       // a larger threshold from the scene
      {{0, 6}, 5, SwipeType::UP},
  };
  // The start lies away from the origin, so a Classify that looked at the end point instead of the
  // difference would fail: the move {0,-2} ends at (300,398) and must still be DOWN.
  const Vector2 from{300, 400};
  for (const Case& c : cases) {
    EXPECT_EQ(SwipeController::Classify(from, from + c.move, c.threshold), c.want)
        << Text(c.move) << " threshold " << c.threshold << " want " << Name(c.want);
  }
}

// A scene with the interpreter, fed by a touch script, and a log of its events in order.
class SwipeTest : public ::testing::Test {
 protected:
  SwipeTest() {
    engine_.input().SetSource(script_);
    swipe_ = &engine_.CreateObject("Input").AddComponent<SwipeController>();
    // The listeners append to events_ in the order of the calls, so one comparison checks the
    // order, the number and the arguments of the events together.
    SwipeController::OnTap.Add(this, [this] { events_.push_back("tap"); });
    SwipeController::OnStartDrag.Add(this, [this](Vector2 p) { events_.push_back("start " + Text(p)); });
    SwipeController::OnDrag.Add(this, [this](SwipeController::DragInfo i) {
      events_.push_back(std::string("drag ") + Name(i.swipeType) + " " + Text(i.startPosition) + "->" +
                        Text(i.endPosition));
    });
    SwipeController::OnEndDrag.Add(this, [this] { events_.push_back("end"); });
    SwipeController::OnTouch.Add(this, [this](Vector2 p) { events_.push_back("touch " + Text(p)); });
    engine_.Step(0.016);
  }
  // The events are static and outlive the fixture. A listener left behind would write into the
  // events_ of a destroyed test, so each one added under this is removed here.
  ~SwipeTest() override {
    SwipeController::OnTap.RemoveAll(this);
    SwipeController::OnStartDrag.RemoveAll(this);
    SwipeController::OnDrag.RemoveAll(this);
    SwipeController::OnEndDrag.RemoveAll(this);
    SwipeController::OnTouch.RemoveAll(this);
  }

  // Steps one frame at a time until the script has nothing pending. Touches queued afterwards need
  // another Run.
  void Run() {
    while (script_->pending() > 0) engine_.Step(1.0 / 60);
  }
  using Events = std::vector<std::string>;

  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<engine::ScriptedTouches> script_ = std::make_shared<engine::ScriptedTouches>();
  SwipeController* swipe_ = nullptr;
  Events events_;
};

TEST_F(SwipeTest, DragRaisesTapStartOneRecordPerMovedFrameAndEnd) {
  // The second move is 0.5 on each axis, under the threshold of 1, hence NONE. The stationary
  // frame raises nothing and leaves the stored points alone, so the last step is measured from
  // (100.5,89.5): 19.5 to the right.
  script_->Down({100, 100}).MoveTo({100, 90}).MoveTo({100.5f, 89.5f}).Stay().MoveTo({120, 89.5f});
  Run();
  EXPECT_TRUE(swipe_->isDragging());
  EXPECT_EQ(swipe_->CurrentDragInfo().swipeType, SwipeType::RIGHT);
  EXPECT_EQ(swipe_->CurrentDragInfo().endPosition, (Vector2{120, 89.5f}));
  // Lifted in a second Run, so that the state in the middle of the drag can be checked before the
  // end resets it.
  script_->Up();
  Run();
  EXPECT_EQ(events_, (Events{"tap", "start (100,100)", "drag DOWN (100,100)->(100,90)",
                             "drag NONE (100,90)->(100.5,89.5)",  // a slow frame still reports
                             "drag RIGHT (100.5,89.5)->(120,89.5)", "end"}));
  EXPECT_FALSE(swipe_->isDragging());
  EXPECT_EQ(swipe_->CurrentDragInfo().swipeType, SwipeType::NONE);
  EXPECT_EQ(swipe_->CurrentDragInfo().endPosition, (Vector2{0, 0}));
}

TEST_F(SwipeTest, TouchWithoutMovingTapsAtTheStartAndTouchesAtTheEnd) {
  // Stationary frames do not set the dragging flag, so the end takes the OnTouch branch and
  // reports the point stored when the finger went down.
  script_->Down({40, 50}).Stay().Stay().Up();
  Run();
  EXPECT_EQ(events_, (Events{"tap", "touch (40,50)"}));
}

TEST_F(SwipeTest, OnlyTheFirstTouchCounts) {
  // The holding finger stays at index 0 in each queued frame, and that is the one touch the
  // controller reads. Had the second finger been read, its move from 200 to 260 would show up as a
  // drag UP.
  script_->Down({40, 50});
  // A second finger moves while the first holds still, then lifts.
  script_->Queue({Touch{0, {40, 50}, {}, TouchPhase::Stationary}, Touch{1, {200, 200}, {}, TouchPhase::Began}});
  script_->Queue({Touch{0, {40, 50}, {}, TouchPhase::Stationary}, Touch{1, {200, 260}, {0, 60}, TouchPhase::Moved}});
  script_->Queue({Touch{0, {40, 50}, {}, TouchPhase::Stationary}, Touch{1, {200, 260}, {}, TouchPhase::Ended}});
  script_->Up();
  Run();
  EXPECT_EQ(events_, (Events{"tap", "touch (40,50)"}));
}

TEST_F(SwipeTest, CancelledTouchLeavesTheDragOpenUntilTheNextTouchEnds) {
  script_->Down({10, 10}).MoveTo({10, 30}).Cancel();
  Run();
  EXPECT_EQ(events_, (Events{"tap", "start (10,10)", "drag UP (10,10)->(10,30)"}));
  EXPECT_TRUE(swipe_->isDragging());
  events_.clear();
  // The next touch gets no start of its own, and its end closes the old drag.
  script_->Down({50, 50}).MoveTo({50, 40}).Up();
  Run();
  EXPECT_EQ(events_, (Events{"tap", "drag DOWN (50,50)->(50,40)", "end"}));
}

// A camera with the scroller, between heights 0 and 10, starting at 5.
class CameraSwipeTest : public SwipeTest {
 protected:
  CameraSwipeTest() {
    engine::GameObject& o = engine_.CreateObject("Camera");
    // The x and z values differ from zero and from each other, so a scroll that touched an axis
    // other than y would show in the target and position checks.
    o.transform().localPosition = {2, 5, -7};
    o.AddComponent<engine::Camera>();
    scroller_ = &o.AddComponent<CameraControllerSwipe>();
    scroller_->_speedVertical = 0.5f;
    scroller_->_minY = 0;
    scroller_->_maxY = 10;
    engine_.Step(1.0 / 60);
  }
  Vector3 cam() const { return scroller_->transform().position(); }
  void Frames(int n) { engine_.StepFrames(n, 1.0 / 60); }

  CameraControllerSwipe* scroller_ = nullptr;
};

TEST_F(CameraSwipeTest, FingerDownGlidesTheCameraUpAndStopsWithinTolerance) {
  ASSERT_NE(scroller_->camera(), nullptr);
  script_->Down({100, 500}).MoveTo({100, 497}).Up();  // 3 px down: the camera heads 3 up
  Run();
  EXPECT_TRUE(scroller_->isScrolling());
  // Height 5 plus the 3 pixels of the drag gives 8, inside the limits 0 and 10.
  EXPECT_EQ(scroller_->target(), (Vector3{2, 8, -7}));
  EXPECT_FALSE(scroller_->isDragging());
  float prev = cam().y;
  // The bound of 600 frames is 10 seconds of game time: a glide that fails to settle ends the loop
  // and fails the check after it instead of hanging the test. Inside, the height may neither fall
  // back nor pass 8.
  for (int i = 0; i < 600 && scroller_->isScrolling(); ++i) {
    Frames(1);
    ASSERT_GE(cam().y, prev);
    ASSERT_LE(cam().y, 8.0f);
    prev = cam().y;
  }
  EXPECT_FALSE(scroller_->isScrolling());
  // The glide may end up to 1.5 short of its target, so the final height lies between 6.5 and 8.
  EXPECT_GE(cam().y, 8.0f - 1.5f);
  EXPECT_EQ(cam().x, 2);
  EXPECT_EQ(cam().z, -7);
  const float stopped = cam().y;
  // Thirty more frames show that the camera has really stopped and is not still creeping towards
  // 8.
  Frames(30);
  EXPECT_EQ(cam().y, stopped);
  EXPECT_TRUE(log_.Contains("<color=orange>Tap</color>"));
  EXPECT_TRUE(log_.Contains("<color=green>Start Drag</color>"));
  EXPECT_TRUE(log_.Contains("<color=red>Stop Drag</color>"));
  EXPECT_TRUE(log_.Contains("distance: "));
}

TEST_F(CameraSwipeTest, TargetHeightIsClampedAndABigFactorLandsWithoutPassing) {
  scroller_->_speedVertical = 100;  // factor far above 1 in one frame
  script_->Down({100, 500}).MoveTo({100, 540});  // 40 px up: the camera heads 40 down
  Run();
  // 5 minus 40 would be -35; the target is held at _minY, which is 0.
  EXPECT_EQ(scroller_->target(), (Vector3{2, 0, -7}));
  Frames(3);
  EXPECT_EQ(cam().y, 0);
  EXPECT_FALSE(scroller_->isScrolling());
}

TEST_F(CameraSwipeTest, SidewaysSmallAndLiftedDragsDoNotScroll) {
  script_->Down({100, 500}).MoveTo({140, 500});  // RIGHT
  Run();
  EXPECT_EQ(scroller_->target(), (Vector3{2, 5, -7}));
  EXPECT_FALSE(scroller_->isScrolling());
  script_->MoveTo({140, 498.6f});  // 1.4 px down: the target moves, no glide starts
  Run();
  // 5 plus 1.4 is 6.4, compared with a tolerance because 498.6f has no exact float value. The 1.4
  // passes the swipe threshold of 1, so the direction is DOWN, but it is less than the 1.5 within
  // which a glide counts as arrived.
  EXPECT_NEAR(scroller_->target().y, 6.4f, 1e-4f);
  EXPECT_FALSE(scroller_->isScrolling());
  EXPECT_EQ(scroller_->currentSwipe(), SwipeType::DOWN);
  script_->Up();
  Run();
  // Once the finger has lifted a drag record changes nothing.
  SwipeController::DragInfo late{SwipeType::DOWN, {0, 0}, {0, -5}, {}};
  // Raised directly on the static event, without a touch, so the scroller gets a record while no
  // drag is open. Had it been taken, the 5 pixels would have moved the target away from 6.4.
  SwipeController::OnDrag.Invoke(late);
  EXPECT_NEAR(scroller_->target().y, 6.4f, 1e-4f);
  EXPECT_FALSE(scroller_->isScrolling());
  Frames(5);
  EXPECT_EQ(cam().y, 5);
}

TEST_F(CameraSwipeTest, NewFingerStopsAGlideWhereItIs) {
  // A small factor keeps the glide under way after three frames; the ASSERT below makes sure there
  // is still something to stop. The target is 5 plus 4, so 9.
  scroller_->_speedVertical = 0.05f;
  script_->Down({100, 500}).MoveTo({100, 496}).Up();
  Run();
  Frames(3);
  ASSERT_TRUE(scroller_->isScrolling());
  script_->Down({100, 300});
  Run();
  // Taken after the new finger is down. Lying strictly between 5 and 9 shows that the camera
  // neither jumped back to its start nor on to its target.
  const float held = cam().y;
  EXPECT_GT(held, 5);
  EXPECT_LT(held, 9);
  Frames(10);
  EXPECT_EQ(cam().y, held);
  EXPECT_FALSE(scroller_->isScrolling());
}

TEST_F(CameraSwipeTest, DestroyedScrollerNoLongerListens) {
  // Counts the fixture's own listener as well as the scroller's, so destroying the scroller must
  // lower it by exactly one.
  const size_t before = SwipeController::OnDrag.size();
  engine_.DestroyImmediate(scroller_->gameObject());
  EXPECT_EQ(SwipeController::OnDrag.size(), before - 1);
  EXPECT_EQ(SwipeController::OnTap.size(), 1u);  // the fixture's own
}

}  // namespace
}  // namespace burrow
