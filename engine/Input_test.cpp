/*
 * Drives both touch sources frame by frame and checks phases, positions and deltas. Scripted
 * touches go through a running engine to a component that records what it sees in Update; the
 * pointer source is read directly, one read standing for one frame.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {

// Records what the input service shows to components during Update.
class TouchRecorder : public Component {
 public:
  // One entry per Update, empty ones included, so an index here is a frame number.
  std::vector<std::vector<Touch>> frames;

 protected:
  void Update() override {
    std::vector<Touch> now;
    for (int i = 0; i < Input::touchCount(); ++i) now.push_back(Input::GetTouch(i));
    frames.push_back(now);
  }
};

TEST(InputTest, ScriptedTouchesReachComponentsOneFrameAtATime) {
  Engine engine{std::make_shared<ManualClock>()};
  auto script = std::make_shared<ScriptedTouches>();
  engine.input().SetSource(script);
  TouchRecorder& rec = engine.CreateObject("Recorder").AddComponent<TouchRecorder>();
  engine.Step(0.016);  // starts the recorder with no touches
  // Drops whatever the starting step recorded, so that frames[0] is the first scripted frame.
  rec.frames.clear();

  // Two fingers in one frame need Queue, as each helper call makes a frame of its own.
  script->Down({10, 20}).MoveTo({15, 18}).Stay().Queue({Touch{0, {15, 30}, {0, 12}, TouchPhase::Moved},
                                                         Touch{1, {90, 90}, {}, TouchPhase::Began}});
  script->Up();
  // Five frames are scripted; the sixth finds the queue empty.
  engine.StepFrames(6, 0.016);

  ASSERT_EQ(rec.frames.size(), 6u);
  ASSERT_EQ(rec.frames[0].size(), 1u);
  EXPECT_EQ(rec.frames[0][0].phase, TouchPhase::Began);
  EXPECT_EQ(rec.frames[0][0].deltaPosition, (Vector2{0, 0}));
  EXPECT_EQ(rec.frames[1][0].phase, TouchPhase::Moved);
  // From {10, 20} to {15, 18}.
  EXPECT_EQ(rec.frames[1][0].deltaPosition, (Vector2{5, -2}));
  EXPECT_EQ(rec.frames[2][0].phase, TouchPhase::Stationary);
  EXPECT_EQ(rec.frames[2][0].position, (Vector2{15, 18}));
  ASSERT_EQ(rec.frames[3].size(), 2u);
  EXPECT_EQ(rec.frames[3][1].fingerId, 1);
  EXPECT_EQ(rec.frames[4][0].phase, TouchPhase::Ended);
  EXPECT_EQ(rec.frames[4][0].position, (Vector2{15, 30}));  // where the queued frame left it
  EXPECT_TRUE(rec.frames[5].empty());                        // the script ran out
  EXPECT_EQ(script->pending(), 0u);
  EXPECT_THROW(engine.input().GetTouch(0), std::out_of_range);
}

TEST(InputTest, PointerGivesOneTouchWithPhasesAndKeepsQuickClicks) {
  PointerTouches mouse;
  // Hands over a new empty list each time, because the pointer source appends to what it is given.
  auto read = [&mouse] {
    std::vector<Touch> t;
    mouse.ReadTouches(t);
    return t;
  };
  mouse.MoveTo({5, 5});
  EXPECT_TRUE(read().empty());  // hovering is no touch
  mouse.Press({10, 10});
  mouse.MoveTo({12, 10});
  auto t = read();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  EXPECT_EQ(t[0].position, (Vector2{10, 10}));
  // The press was reported where it happened, so the move to {12, 10} made before that read
  // appears now.
  t = read();
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  EXPECT_EQ(t[0].deltaPosition, (Vector2{2, 0}));
  EXPECT_EQ(read()[0].phase, TouchPhase::Stationary);
  // Release, press and release again before the next frame: nothing is lost.
  mouse.Release({12, 14});
  mouse.Press({30, 30});
  mouse.Press({31, 31});  // still down: no second press
  // Three changes are waiting now: release, press, release. The next three reads take one each.
  mouse.Release({30, 30});
  t = read();
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  // Measured from {12, 10}, the last position reported, to the release at {12, 14}.
  EXPECT_EQ(t[0].deltaPosition, (Vector2{0, 4}));
  EXPECT_EQ(read()[0].phase, TouchPhase::Began);
  t = read();
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t[0].position, (Vector2{30, 30}));
  // The last release ended the touch, so the pointer is back to hovering and gives nothing.
  EXPECT_TRUE(read().empty());
}

TEST(InputTest, NoSourceMeansNoTouches) {
  Engine engine{std::make_shared<ManualClock>()};
  engine.Step(0.016);
  EXPECT_EQ(engine.input().touchCount(), 0);
  // The static call finds its engine through Engine::Current(), so it must agree with the engine
  // built here.
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
