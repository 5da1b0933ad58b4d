/*
 * Drives the movers, the scale and the fade on a manual clock and compares what they write to the
 * object or its graphic after a known number of frames. A fixture owns the engine and one shared
 * object; tests either sample that object frame by frame or step several frames and check the end
 * state. The first frame of a pass still shows its starting value, so a one-second pass spans five
 * quarter-second frames, at progress 0, 0.25, 0.5, 0.75 and 1. The frame counts in the tests rest
 * on that extra frame.
 */
#include "core/EasedTweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using engine::Vector3;

// Quarter-second frames against one-second passes: every progress is exact.
constexpr double kFrame = 0.25;

// The object is created by the engine declared above it, so that order of members must stay: they
// are built in the order of declaration.
struct EasedTest : ::testing::Test {
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  engine::GameObject& object = e.CreateObject("tween");

  // A mover from x 1 to x 5 in one second.
  template <class M>
  M& AddMover() {
    // The position is set before the mover exists, so a pass starts from x 1 whatever an earlier
    // case left behind.
    object.transform().localPosition = {1, 0, 0};
    auto& m = object.AddComponent<M>();
    m.target = {5, 0, 0};
    return m;
  }
  // The x position after each of `frames` frames.
  std::vector<float> Run(int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      e.Step(kFrame);
      xs.push_back(object.transform().localPosition.x);
    }
    return xs;
  }
};

struct RepeatCase {
  std::string name;
  int repeat;
  bool repeatSnap;
  std::vector<float> xs;
  bool enabledAtEnd;
};

// The number of frames run is the length of the expected list, so a longer list in the table also
// runs the mover longer.
template <class M>
void ExpectRepeats(EasedTest& t, const RepeatCase& c) {
  M& m = t.AddMover<M>();
  m.repeat = c.repeat;
  m.repeatSnap = c.repeatSnap;
  EXPECT_EQ(t.Run(static_cast<int>(c.xs.size())), c.xs) << c.name;
  EXPECT_EQ(m.enabled(), c.enabledAtEnd) << c.name;
  // The cases share one object, and a mover that repeats for ever would go on writing the position
  // during the next case.
  t.e.DestroyImmediate(m);
}

// A turn takes a frame of its own: the way back begins by showing 5 again, and a snap begins by
// showing 1. With repeat 2 the way back counts as the second pass, after which the mover disables
// itself; with 0 it holds the target and stays enabled.
TEST_F(EasedTest, RepeatsGoOutBackOrSnapForBothMovers) {
  const std::vector<RepeatCase> cases = {
      {"one pass holds the target", 0, false, {1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5}, true},
      {"two passes end at the origin", 2, false, {1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 1, 1}, false},
      {"for ever back and forth", -1, false, {1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2}, true},
      {"for ever from the origin", -1, true, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2}, true},
  };
  for (const auto& c : cases) {
    ExpectRepeats<SimpleMove>(*this, c);
    ExpectRepeats<fennick::SimpleMove>(*this, c);
  }
}

// On the way back a frame covers 0.25 / 0.5, half the distance, so the positions read 5, 3, 1. The
// last two values already belong to the next wait.
TEST_F(EasedTest, WaitsBeforeEachPassAndTimesTheWayBackApart) {
  auto& m = AddMover<SimpleMove>();
  m.repeat = -1;
  m.delay = 0.5f;
  m.repeatDelay = 0.5f;
  m.timeReverse = 0.5f;
  // Two frames of wait, a pass out, two frames of wait, a half-second pass back.
  EXPECT_EQ(Run(14), (std::vector<float>{1, 1, 1, 2, 3, 4, 5, 5, 5, 5, 3, 1, 1, 1}));
}

// Seeding twice with the same number tells the test beforehand which deviation the mover will
// draw. The pass then lasts 1 + devi seconds: a draw of 0.5 would put the second frame at 1 + 4 *
// (0.25 / 1.5), about 1.67. Another draw from the shared generator between the second seeding and
// the pass would break the match.
TEST_F(EasedTest, EachPassDrawsItsOwnDeviation) {
  engine::SharedRandom().InitState(11);
  const float devi = engine::SharedRandom().Range(-0.5f, 0.5f);
  engine::SharedRandom().InitState(11);
  auto& m = AddMover<SimpleMove>();
  m.timeDeviance = 0.5f;
  Run(2);
  EXPECT_FLOAT_EQ(object.transform().localPosition.x, 1 + 4 * (0.25f / (1 + devi)));
}

TEST_F(EasedTest, TimeBasesFollowTheirFlags) {
  // With game time stopped, only a tween that reads unscaled time can make progress.
  e.set_timeScale(0);
  struct Case {
    std::string name;
    std::function<engine::Component&(engine::GameObject&)> add;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"game mover", [](engine::GameObject& o) -> engine::Component& { return o.AddComponent<SimpleMove>(); }, false},
      {"unscaled game mover",
       [](engine::GameObject& o) -> engine::Component& {
         auto& m = o.AddComponent<SimpleMove>();
         m.unscaledTime = true;
         return m;
       },
       true},
      {"utility mover",
       [](engine::GameObject& o) -> engine::Component& { return o.AddComponent<fennick::SimpleMove>(); }, false},
  };
  for (const auto& c : cases) {
    engine::GameObject& o = e.CreateObject(c.name);
    // Both mover types derive from this base, which is where the target is set; the reference cast
    // throws if a row adds something else.
    auto& m = dynamic_cast<detail::EasedMove&>(c.add(o));
    m.target = {4, 0, 0};
    e.StepFrames(3, kFrame);
    EXPECT_EQ(o.transform().localPosition.x != 0, c.moves) << c.name;
  }

  auto& text = object.AddComponent<engine::ui::Text>();
  auto& alpha = object.AddComponent<fennick::SimpleAlpha>();
  alpha.canvas = true;
  alpha.unscaled = true;
  alpha.target = 0;
  // Three frames reach progress 0.5, which takes alpha halfway from 1 to 0.
  e.StepFrames(3, kFrame);
  EXPECT_FLOAT_EQ(text.color.a, 0.5f);
}

TEST_F(EasedTest, LastPassWithDisableOnEndDeactivatesAndRearms) {
  auto& rect = object.AddComponent<engine::ui::RectTransform>();
  rect.anchoredPosition3D = {0, 10, 0};
  auto& m = object.AddComponent<SimpleMove>();
  m.canvas = true;
  m.disableOnEnd = true;
  m.repeat = 1;
  m.target = {0, 50, 0};
  // The five frames show y at 10, 20, 30, 40 and 50, and the end of the pass deactivates the whole
  // object, not just the mover.
  e.StepFrames(5, kFrame);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_FLOAT_EQ(rect.anchoredPosition3D.y, 50);
  EXPECT_EQ(object.transform().localPosition, Vector3{});  // the screen rectangle moved, not the transform
  EXPECT_EQ(m.repeat, 1);

  // Active again, it plays once more in the direction the last pass left: back.
  object.SetActive(true);
  // The first frame of the way back still shows 50 and the second 40; the three after it bring 30,
  // 20 and 10.
  e.StepFrames(2, kFrame);
  EXPECT_FLOAT_EQ(rect.anchoredPosition3D.y, 40);
  e.StepFrames(3, kFrame);
  EXPECT_FLOAT_EQ(rect.anchoredPosition3D.y, 10);
  EXPECT_FALSE(object.activeSelf());
}

// The curve doubles progress, so the first three frames ease to 0, 0.5 and 1. Movers and scale end
// on the eased value and stop at the third frame; the fade ends on time and needs all five.
TEST_F(EasedTest, OvershootingCurveEndsMoversAndScalesEarlyButNotTheFade) {
  struct Case {
    std::string name;
    std::function<detail::EasedPass<Vector3>*(engine::GameObject&)> addVector;
    int framesToEnd;
  };
  const auto curve = engine::AnimationCurve::Linear(0, 0, 1, 2);  // eased 1 at half time
  const auto setUp = [&](auto& tween) {
    tween.easing = true;
    tween.easingCurve = curve;
    tween.repeat = 1;
  };
  const std::vector<Case> cases = {
      {"game mover", [](engine::GameObject& o) -> detail::EasedPass<Vector3>* { return &o.AddComponent<SimpleMove>(); }, 3},
      {"utility mover",
       [](engine::GameObject& o) -> detail::EasedPass<Vector3>* { return &o.AddComponent<fennick::SimpleMove>(); }, 3},
      {"scale", [](engine::GameObject& o) -> detail::EasedPass<Vector3>* { return &o.AddComponent<fennick::SimpleScale>(); },
       3},
  };
  for (const auto& c : cases) {
    engine::GameObject& o = e.CreateObject(c.name);
    auto* tween = c.addVector(o);
    setUp(*tween);
    tween->target = {2, 2, 2};
    e.StepFrames(c.framesToEnd - 1, kFrame);
    EXPECT_TRUE(tween->enabled()) << c.name;
    e.Step(kFrame);
    EXPECT_FALSE(tween->enabled()) << c.name;
  }

  auto& image = object.AddComponent<engine::ui::Image>();
  auto& alpha = object.AddComponent<fennick::SimpleAlpha>();
  setUp(alpha);
  alpha.canvas = true;
  alpha.target = 0;
  e.StepFrames(3, kFrame);
  EXPECT_FLOAT_EQ(image.color.a, 0);  // already at the target...
  EXPECT_TRUE(alpha.enabled());       // ...but the pass runs its full second
  e.StepFrames(2, kFrame);
  EXPECT_FALSE(alpha.enabled());
}

TEST_F(EasedTest, ScaleDisabledMidPassReturnsToOriginAndReplaysThePass) {
  auto& s = object.AddComponent<fennick::SimpleScale>();
  s.target = {3, 3, 3};
  e.StepFrames(3, kFrame);
  EXPECT_EQ(object.transform().localScale, (Vector3{2, 2, 2}));
  // Disabling puts the scale back at once, without a frame in between.
  s.set_enabled(false);
  EXPECT_EQ(object.transform().localScale, Vector3::one());
  e.Step(kFrame);
  s.set_enabled(true);
  // A replayed pass shows its start first and then 1 + 2 * 0.25 = 1.5, where a resumed one would
  // have gone on from 2.
  e.Step(kFrame);
  EXPECT_EQ(object.transform().localScale, Vector3::one());
  e.Step(kFrame);
  EXPECT_EQ(object.transform().localScale, (Vector3{1.5f, 1.5f, 1.5f}));
}

TEST_F(EasedTest, FadeKeepsTheColourAndNeedsCanvas) {
  auto& text = object.AddComponent<engine::ui::Text>();
  text.color = {0.1f, 0.2f, 0.3f, 1};
  auto& alpha = object.AddComponent<fennick::SimpleAlpha>();
  alpha.target = 0;
  e.StepFrames(3, kFrame);
  EXPECT_EQ(text.color.a, 1);  // without `canvas` the graphic is left alone

  engine::GameObject& other = e.CreateObject("faded");
  auto& image = other.AddComponent<engine::ui::Image>();
  image.color = {0.1f, 0.2f, 0.3f, 0.8f};
  auto& fade = other.AddComponent<fennick::SimpleAlpha>();
  fade.canvas = true;
  fade.target = 0;
  e.StepFrames(3, kFrame);
  EXPECT_EQ(image.color, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

// A time of zero or less is bad whatever the deviance: in the last two rows time minus deviance is
// 1, so that difference alone would not catch them. With a positive time the deviance has to stay
// below it, or a draw could leave a pass with no length.
TEST_F(EasedTest, BadSetupDisablesWithAnError) {
  struct Case {
    float time;
    float timeDeviance;
    bool bad;
  };
  for (const Case c : {Case{1, 0.5f, false}, Case{1, 1, true}, Case{1, 2, true}, Case{0, -1, true}, Case{-1, -2, true}}) {
    // The capture lives for one row, so an error logged in an earlier row cannot satisfy this one.
    engine::LogCapture log;
    engine::GameObject& o = e.CreateObject("setup");
    auto& m = o.AddComponent<SimpleMove>();
    m.time = c.time;
    m.timeDeviance = c.timeDeviance;
    e.Step(kFrame);
    EXPECT_EQ(m.enabled(), !c.bad) << c.time << " / " << c.timeDeviance;
    EXPECT_EQ(log.Contains("Bad Setup!", engine::LogLevel::Error), c.bad) << c.time << " / " << c.timeDeviance;
  }
}

}  // namespace
}  // namespace burrow
