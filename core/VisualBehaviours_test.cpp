/*
 * Checks the visual behaviours by stepping an engine by hand and comparing transforms, colours,
 * texture offsets and anchors with values worked out from the frame lengths. Most tests follow one
 * path: build a dormant object, set its public values, activate it, step, compare. Many frame
 * lengths are powers of two, such as 0.25 or 1/64, so that sums of them are exact and strict
 * equality can hold. The random generator, the death event, the screen and the screenshot instance
 * are shared beyond a single engine, so tests set or seed what they depend on.
 */
#include "core/VisualBehaviours.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using engine::Quaternion;
using engine::Vector3;

struct VisualTest : ::testing::Test {
  // Each test gets its own engine on a manual clock, so time passes only in the steps the test
  // asks for.
  engine::Engine e{std::make_shared<engine::ManualClock>()};

  // Scenes set the editor values before their objects wake; these objects wake once the
  // test has set them and calls SetActive(true).
  engine::GameObject& Dormant(std::string name) {
    engine::GameObject& o = e.CreateObject(std::move(name));
    o.SetActive(false);
    return o;
  }
};

void ExpectNear(Vector3 a, Vector3 b, const std::string& what = {}) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Compares what the rotations do to two axes and not their components, because a quaternion and
// its negative are the same rotation. Two axes are enough, since they fix where the third goes.
void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what = {}) {
  for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}}) ExpectNear(a * v, b * v, what);
}

// ---------------------------------------------------------------- BouncingBehaviour

TEST_F(VisualTest, BounceRepeatsTheStartScaleOnTheFirstFrameOfEachHalf) {
  engine::GameObject& marker = Dormant("marker");
  marker.transform().localScale = {1, 7, 7};  // the rest scale is taken from x alone
  auto& bounce = marker.AddComponent<BouncingBehaviour>();
  bounce._timeBouncing = 0.5f;
  bounce._maxScale = 2;
  marker.SetActive(true);
  // Enabling has already made the scale uniform before any frame runs: the sevens in y and z give
  // way to the 1 taken from x.
  EXPECT_EQ(marker.transform().localScale, Vector3::one());

  std::vector<float> scales;
  // A half shows progress 0, 0.5 and 1 on three frames, so nine frames cover up, down and up
  // again.
  for (int i = 0; i < 9; ++i) {
    e.Step(0.25);
    const Vector3 s = marker.transform().localScale;
    EXPECT_TRUE(s.x == s.y && s.y == s.z);
    scales.push_back(s.x);
  }
  // Up, top held one more frame as the way down starts, down, rest held, up again.
  EXPECT_EQ(scales, (std::vector<float>{1, 1.5f, 2, 2, 1.5f, 1, 1, 1.5f, 2}));
}

TEST_F(VisualTest, BounceStopsAfterTheHalfWhenDisabledAndRestartsFromRest) {
  engine::GameObject& marker = Dormant("marker");
  auto& bounce = marker.AddComponent<BouncingBehaviour>();
  bounce._timeBouncing = 0.5f;
  bounce._maxScale = 2;
  marker.SetActive(true);
  // Two frames bring the scale to 1.5, so the disable falls in the middle of a half.
  e.StepFrames(2, 0.25);
  bounce.set_enabled(false);
  e.StepFrames(4, 0.25);  // the running half still reaches the top, then nothing follows
  EXPECT_EQ(marker.transform().localScale.x, 2);
  bounce.set_enabled(true);
  EXPECT_EQ(marker.transform().localScale.x, 1);
  // Enabling ran the routine's first pass at once and counted the last frame's 0.25 s, so this
  // frame is already at half progress.
  e.Step(0.25);
  EXPECT_EQ(marker.transform().localScale.x, 1.5f);
}

// ---------------------------------------------------------------- FloatingBehavior

TEST_F(VisualTest, FloatRisesFromWhereItStoodToAboveTheParentsOrigin) {
  engine::GameObject& parent = e.CreateObject("parent");
  parent.transform().localPosition = {300, 300, 0};
  engine::GameObject& label = Dormant("damage");
  label.SetParent(&parent);
  // The start lies away from the parent's origin, so a target measured from the start point would
  // end at x 50 and fail.
  label.transform().localPosition = {50, 20, 0};
  auto& f = label.AddComponent<FloatingBehavior>();
  f._duration = 1;
  f._delayBeforeStartMoving = 0.5f;
  f._minScale = 1.5f;
  f._maxScale = 2;
  label.SetActive(true);

  // Takes the two draws in the order StartAnimation makes them, distance and then scale, and seeds
  // again so that the component receives the same numbers. Swapping or adding draws there breaks
  // this test.
  engine::SharedRandom().InitState(5);
  const float d = engine::SharedRandom().Range(100.0f, 130.0f);
  const float s = engine::SharedRandom().Range(1.5f, 2.0f);
  engine::SharedRandom().InitState(5);

  f.StartMovement();
  EXPECT_TRUE(f.AnimationStarted());
  // The delay runs out on the second frame: the new scale is already set, but the first movement
  // step comes with the next frame.
  e.StepFrames(2, 0.25);  // the start delay
  EXPECT_EQ(label.transform().localPosition, (Vector3{50, 20, 0}));
  EXPECT_EQ(label.transform().localScale, (Vector3{s, s, s}));
  e.StepFrames(2, 0.25);
  ExpectNear(label.transform().localPosition, Vector3::Lerp({50, 20, 0}, {0, d, 0}, 0.5f));
  e.StepFrames(2, 0.25);
  ExpectNear(label.transform().localPosition, {0, d, 0});
  // At exactly 1 s progress is 1, which still counts as moving; the frame after it takes the
  // closing branch and clears the flag.
  EXPECT_TRUE(f.AnimationStarted());
  e.Step(0.25);
  EXPECT_FALSE(f.AnimationStarted());
  EXPECT_EQ(label.transform().localPosition, (Vector3{0, d, 0}));
}

TEST_F(VisualTest, FloatFadeJumpsInAtItsDelayAndEndsWithTheMovement) {
  engine::GameObject& label = Dormant("label");
  auto& text = label.AddComponent<engine::ui::Text>();
  text.color = {0.2f, 0.4f, 0.6f, 1};
  auto& f = label.AddComponent<FloatingBehavior>();
  f._elementType = FloatingBehavior::ElementType::TEXT;
  f._duration = 1;
  f._delayForAlpha = 0.4f;
  label.SetActive(true);
  f.StartMovement();

  // 1/64 has an exact binary form, so the summed time carries no rounding error into the frame
  // count below.
  constexpr double kFrame = 1.0 / 64;
  for (int frame = 1; frame <= 26; ++frame) {  // 26 / 64 s is the first frame past 0.4 s
    e.Step(kFrame);
    ASSERT_EQ(text.color.a, 1) << frame;
  }
  e.Step(kFrame);
  // The fade takes over the movement's clock instead of starting at zero, so alpha drops in one
  // frame from 1 to 37/64, about 0.58.
  EXPECT_NEAR(text.color.a, 1 - 27.0f / 64, 1e-5f);
  e.StepFrames(64 - 27, kFrame);
  EXPECT_NEAR(text.color.a, 0, 1e-5f);
  EXPECT_EQ(text.color.r, 0.2f);
  EXPECT_EQ(text.color.g, 0.4f);
  EXPECT_EQ(text.color.b, 0.6f);
}

TEST_F(VisualTest, FloatFadesTheCanvasGroupFirstThenTheGraphicOfItsType) {
  using Type = FloatingBehavior::ElementType;
  struct Case {
    std::string name;
    Type type;
    bool group;
    float groupAlpha, textAlpha, imageAlpha;  // after the animation
  };
  const std::vector<Case> cases = {
      {"group wins over the text", Type::TEXT, true, 0, 1, 1},
      {"text", Type::TEXT, false, 1, 0, 1},
      {"image", Type::IMAGE, false, 1, 1, 0},
      {"none never fades", Type::NONE, false, 1, 1, 1},
  };
  for (const auto& c : cases) {
    engine::GameObject& o = Dormant(c.name);
    // Every object carries both a text and an image, so fading the wrong one shows up as a changed
    // alpha.
    auto& text = o.AddComponent<engine::ui::Text>();
    auto& image = o.AddComponent<engine::ui::Image>();
    auto* group = c.group ? &o.AddComponent<engine::ui::CanvasGroup>() : nullptr;
    auto& f = o.AddComponent<FloatingBehavior>();
    f._elementType = c.type;
    f._duration = 0.5f;
    o.SetActive(true);
    f.StartMovement();
    // The third frame is at 0.75 s, past the 0.5 s duration, so the closing branch has set alpha
    // to exactly 0 and the strict comparisons hold.
    e.StepFrames(3, 0.25);
    EXPECT_EQ(group ? group->alpha : 1, c.groupAlpha) << c.name;
    EXPECT_EQ(text.color.a, c.textAlpha) << c.name;
    EXPECT_EQ(image.color.a, c.imageAlpha) << c.name;
    // 100 is the default _minDistance, the lowest height that can be drawn.
    EXPECT_GE(o.transform().localPosition.y, 100) << c.name;  // it moves in every case
  }
}

// ---------------------------------------------------------------- rotators

TEST_F(VisualTest, RotatorTurnsAboutItsOwnAxisOnRealTime) {
  using Axis = Rotator::Axis;
  struct Case {
    Axis axis;
    Quaternion turn;
  };
  // The last entry lies outside the enum and expects the turn about y that the default branch
  // gives.
  const Case cases[] = {{Axis::x, Quaternion::Euler(90, 0, 0)},
                        {Axis::y, Quaternion::Euler(0, 90, 0)},
                        {Axis::z, Quaternion::Euler(0, 0, 90)},
                        {static_cast<Axis>(7), Quaternion::Euler(0, 90, 0)}};
  e.set_timeScale(0);  // real time turns it all the same
  for (const Case& c : cases) {
    engine::GameObject& o = e.CreateObject("gear");
    // A start already turned about y makes own-space and parent-space turns differ for x and z, so
    // a swapped multiplication order fails.
    const Quaternion initial = Quaternion::Euler(0, 90, 0);
    o.transform().localRotation = initial;
    auto& r = o.AddComponent<Rotator>();
    r.speed = 90;
    r.axis = c.axis;
    // Two frames of 0.5 s at 90 degrees per second make the quarter turn in the table.
    e.StepFrames(2, 0.5);
    ExpectSameRotation(o.transform().localRotation, initial * c.turn, std::to_string(static_cast<int>(c.axis)));
    e.DestroyImmediate(o);
  }
}

TEST_F(VisualTest, AnglesRotatorTurnsOnGameTime) {
  engine::GameObject& o = e.CreateObject("wheel");
  o.AddComponent<AnglesRotator>().Angles = {0, 0, 40};
  e.set_timeScale(0.5f);
  // One real second at half speed is 0.5 s of game time, and 40 degrees per second make 20 of it.
  e.Step(1);
  ExpectSameRotation(o.transform().localRotation, Quaternion::Euler(0, 0, 20));
  e.set_timeScale(0);
  e.Step(1);
  ExpectSameRotation(o.transform().localRotation, Quaternion::Euler(0, 0, 20));
}

TEST_F(VisualTest, SimpleRotatorSpinsTheIconOnlyWhileItsImageIsEnabled) {
  engine::GameObject& holder = e.CreateObject("loading");
  engine::GameObject& iconObject = e.CreateObject("icon");
  // The tilt about x has to survive the spin, which should change z alone.
  iconObject.transform().localRotation = Quaternion::Euler(30, 0, 0);
  auto& icon = iconObject.AddComponent<engine::ui::Image>();
  auto& spin = holder.AddComponent<SimpleRotator>();
  spin._rotationSpeed = 90;
  spin._loadingIcon = icon.refAs<engine::ui::Image>();

  e.StepFrames(2, 0.25);
  ExpectSameRotation(iconObject.transform().localRotation, Quaternion::Euler(30, 0, 45));
  icon.set_enabled(false);
  e.StepFrames(2, 0.25);
  ExpectSameRotation(iconObject.transform().localRotation, Quaternion::Euler(30, 0, 45));
  // The reference to the icon now reads as null, which Update treats like a disabled image.
  e.DestroyImmediate(iconObject);
  e.Step(0.25);  // a lost icon is no failure
}

// ---------------------------------------------------------------- AutoDestroyDelayed

TEST_F(VisualTest, AutoDestroyGoesInTheFrameTheTimerRunsOut) {
  struct Case {
    float timer;
    bool started;
    int framesAlive;  // frames that end with the object still there
  };
  // On 0.25 s frames 0.6 falls to 0.35, 0.1 and then below zero, so the third frame destroys the
  // object; 0.5 reaches exactly zero on the second. The timer that was never started leaves its
  // object alive through all nine frames.
  for (const Case c : {Case{0, true, 0}, Case{0.5f, true, 1}, Case{0.6f, true, 2}, Case{0, false, 8}}) {
    engine::GameObject& pivot = e.CreateObject("pivot");
    auto& d = pivot.AddComponent<AutoDestroyDelayed>();
    d.set_Timer(c.timer);
    if (c.started) d.StartTimer();
    // The handle turns false when the object is destroyed, so it can be asked after the object
    // itself is gone.
    const auto ref = pivot.ref();
    for (int i = 0; i < c.framesAlive; ++i) {
      e.Step(0.25);
      ASSERT_TRUE(ref) << c.timer << " frame " << i;
    }
    e.Step(0.25);
    EXPECT_EQ(static_cast<bool>(ref), !c.started) << c.timer;
  }
}

// ---------------------------------------------------------------- OffsetScript

TEST_F(VisualTest, OffsetScrollsItsOwnMaterialAndWrapsAtOne) {
  using Axis = OffsetScript::RotationAxis;
  struct Case {
    Axis axis;
    engine::Vector2 direction;
  };
  for (const Case c : {Case{Axis::x, {0, 1}}, Case{Axis::y, {1, 0}}, Case{Axis::z, {0, 0}}}) {
    auto shared = std::make_shared<engine::Material>();
    engine::GameObject& o = e.CreateObject("water");
    auto& renderer = o.AddComponent<engine::Renderer>();
    renderer.sharedMaterial = shared;
    auto& scroll = o.AddComponent<OffsetScript>();
    scroll.axis = c.axis;
    e.StepFrames(3, 0.25);
    // Three frames of 0.25 s at the default 0.5 per second give 0.375. The renderer's
    // sharedMaterial is by now the copy made in Start, while `shared` still points to the
    // original.
    EXPECT_EQ(renderer.sharedMaterial->mainTextureOffset, c.direction * 0.375f);
    e.StepFrames(5, 0.25);  // 2 s: the offset reaches 1 and wraps
    EXPECT_EQ(scroll.offset, 0);
    EXPECT_EQ(shared->mainTextureOffset, (engine::Vector2{0, 0}));  // others' material untouched

    // An invisible renderer makes Update return before it adds time, so the offset stays at its
    // wrapped 0.
    renderer.isVisible = false;
    e.StepFrames(2, 0.25);
    EXPECT_EQ(scroll.offset, 0);
  }
}

// ---------------------------------------------------------------- CameraShake

TEST_F(VisualTest, SecondDeathRestartsTheFullShakeFromThatMoment) {
  e.set_fixedDeltaTime(1.0f / 32);  // one physics step per frame below
  engine::GameObject& rig = e.CreateObject("rig");
  // The moved rig makes local and world positions differ, so the test shows that the shake rests
  // on the world position.
  rig.transform().localPosition = {5, 0, 0};
  engine::GameObject& cam = Dormant("camera");
  cam.SetParent(&rig);
  cam.transform().localPosition = {0, 5, -10};
  auto& shake = cam.AddComponent<CameraShake>();
  shake.axisShakeMin = {-1, -2, 0};
  shake.axisShakeMax = {1, 2, 0};
  shake.timeOfShake = 0.25f;  // eight steps
  cam.SetActive(true);
  const Vector3 start{5, 5, -10};

  engine::SharedRandom().InitState(3);
  GameEvents::UnitDiesOnBattle.Invoke();
  std::vector<Vector3> seen;
  // Four steps use up half of the 0.25 s. The event before step 5 restores it all, so eight more
  // steps follow: 5 to 11 still shake, and the one after the loop ends it.
  for (int step = 1; step <= 11; ++step) {
    if (step == 5) GameEvents::UnitDiesOnBattle.Invoke();  // half-way through
    e.Step(1.0 / 32);
    ASSERT_TRUE(shake.shaking()) << step;
    const Vector3 offset = cam.transform().position() - start;
    EXPECT_TRUE(offset.x >= -1 && offset.x <= 1 && offset.y >= -2 && offset.y <= 2 && offset.z == 0) << step;
    seen.push_back(offset);
  }
  EXPECT_NE(seen[0], seen[1]);
  e.Step(1.0 / 32);
  EXPECT_FALSE(shake.shaking());
  ExpectNear(cam.transform().position(), start);

  // The camera is destroyed in mid-shake, so the next event reaches a dead component unless
  // OnDestroy has unsubscribed it.
  shake.ShakeCamera();
  e.DestroyImmediate(cam);
  GameEvents::UnitDiesOnBattle.Invoke();  // no longer heard
  e.Step(1.0 / 32);
}

// ---------------------------------------------------------------- SafeAreaContainer

TEST_F(VisualTest, SafeAreaBecomesTheAnchorsOfTheRectangle) {
  engine::ui::Screen::SetSize(1000, 2000);
  engine::ui::Screen::SetSafeArea({0, 100, 1000, 1800});
  engine::GameObject& panel = e.CreateObject("panel");
  auto& rect = panel.AddComponent<engine::ui::RectTransform>();
  panel.AddComponent<SafeAreaContainer>();
  engine::GameObject& bare = e.CreateObject("bare");
  bare.AddComponent<SafeAreaContainer>();
  {
    engine::LogCapture log;
    // Start runs for both objects here: the panel gets its anchors, and the bare object, having no
    // rectangle, logs a warning with its name.
    e.Step(0.1);
    EXPECT_TRUE(log.Contains("bare", engine::LogLevel::Warning));
  }
  // The anchors were worked out once in Start, so the values below still belong to the 1000 by
  // 2000 screen: 100 / 2000 and 1900 / 2000.
  engine::ui::Screen::SetSize(1080, 1920);
  EXPECT_EQ(rect.anchorMin, (engine::Vector2{0, 0.05f}));
  EXPECT_EQ(rect.anchorMax, (engine::Vector2{1, 0.95f}));
}

// ---------------------------------------------------------------- ScreenShotTaker

TEST_F(VisualTest, ScreenShotTakerKeepsTheFirstAcrossLoads) {
  engine::GameObject& first = e.CreateObject("shots");
  auto& taker = first.AddComponent<fennick::ScreenShotTaker>();
  engine::GameObject& second = e.CreateObject("shots again");
  second.AddComponent<fennick::ScreenShotTaker>();
  const auto secondRef = second.ref();
  // The second taker asked for its object's destruction on waking; after this step it is gone and
  // the first is still registered.
  e.Step(0.1);
  EXPECT_EQ(fennick::ScreenShotTaker::Instance(), &taker);
  EXPECT_TRUE(first.persistent());
  EXPECT_FALSE(secondRef);

  // The instance is static and outlives this engine, so it has to read as null once its object is
  // gone, or no later taker could register.
  e.DestroyImmediate(first);
  EXPECT_EQ(fennick::ScreenShotTaker::Instance(), nullptr);
}

}  // namespace
}  // namespace burrow
