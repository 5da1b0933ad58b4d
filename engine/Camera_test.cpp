/*
 * Checks the camera's mapping between pixels and rays against geometry worked out by hand, then
 * which camera counts as main, when a light is lit and how a VirtualCamera rig moves its camera.
 * The tests share a fixture that builds an engine on a ManualClock with one 200 × 100 camera, so
 * frames pass only through Step. Poses and lens fields are set directly and read back through rays
 * at once, while the rig and deferred destruction need a Step to show their effect.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Light.h"
#include "engine/VirtualCamera.h"

namespace engine {
namespace {

// The tolerance applies to each component on its own, not to the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    cam_ = &engine_.CreateObject("Main Camera").AddComponent<Camera>();
    // An aspect of 2 with the centre at (100, 50); the expected points and pixels below are worked
    // out from this size.
    cam_->SetPixelSize(200, 100);
    engine_.Step(0.016);
  }

  // Where the ray through `screen` meets the ground (y = 0); fails the test when it misses.
  Vector3 Ground(Vector2 screen) {
    const Ray ray = cam_->ScreenPointToRay(screen);
    const Plane ground({0, 1, 0}, {0, 0, 0});
    float enter = 0;
    // A miss does not stop the test: it is recorded, and the point returned then uses whatever
    // distance enter holds.
    EXPECT_TRUE(ground.Raycast(ray, enter)) << screen.x << "," << screen.y;
    return ray.GetPoint(enter);
  }

  Engine engine_{std::make_shared<ManualClock>()};
  // Borrowed from engine_, which creates the camera; the fixture never frees it.
  Camera* cam_ = nullptr;
};

TEST_F(CameraTest, RaysThroughCentreAndCornersMeetTheGroundWhereTheViewReaches) {
  // Ten units above the ground looking straight down; screen up is world +z.
  cam_->transform().localPosition = {0, 10, 0};
  cam_->transform().set_eulerAngles({90, 0, 0});
  // About 0.577, so from 10 units up the perspective view reaches 5.77 along z and 11.55 along x
  // from its centre.
  const float t = std::tan(30.0f * Mathf::kDeg2Rad);
  struct Case {
    bool ortho;
    Vector2 screen;
    Vector3 ground;
  };
  const Case cases[] = {
      // fov 60, aspect 2: half the view is 10*tan30 tall and twice that wide.
      {false, {100, 50}, {0, 0, 0}},
      {false, {0, 0}, {-20 * t, 0, -10 * t}},
      {false, {200, 0}, {20 * t, 0, -10 * t}},
      {false, {0, 100}, {-20 * t, 0, 10 * t}},
      {false, {200, 100}, {20 * t, 0, 10 * t}},
      {false, {150, 50}, {10 * t, 0, 0}},
      // size 5, aspect 2: the view is 10 tall and 20 wide wherever the ground is.
      {true, {100, 50}, {0, 0, 0}},
      {true, {0, 0}, {-10, 0, -5}},
      {true, {200, 100}, {10, 0, 5}},
      {true, {200, 0}, {10, 0, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ortho ? "ortho " : "persp ") << c.screen.x << "," << c.screen.y);
    cam_->orthographic = c.ortho;
    cam_->fieldOfView = 60;
    cam_->orthographicSize = 5;
    const Vector3 hit = Ground(c.screen);
    ExpectNear(hit, c.ground);
    // And back to the same pixel.
    const Vector3 px = cam_->WorldToScreenPoint(hit);
    EXPECT_NEAR(px.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(px.y, c.screen.y, 1e-2f);
    // Depth is measured along the view axis, not along the ray, so it is 10 for the corners as
    // well as the centre.
    EXPECT_NEAR(px.z, 10, 1e-3f);
  }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndStartOnTheNearPlane) {
  cam_->orthographic = true;
  cam_->transform().localPosition = {3, 10, 0};
  cam_->transform().set_eulerAngles({90, 0, 0});
  for (Vector2 p : {Vector2{0, 0}, Vector2{200, 100}, Vector2{37, 81}}) {
    const Ray r = cam_->ScreenPointToRay(p);
    ExpectNear(r.direction, {0, -1, 0});
    // With the default near plane of 0.3 the rays start at y = 9.7, whichever pixel they pass
    // through.
    EXPECT_NEAR(r.origin.y, 10 - cam_->nearClipPlane, 1e-4f);
  }
}

// Positive pitch tips the view down: at 45 degrees from (0, 10, -10) the centre ray meets the
// ground at the origin. Pixel (100, 10) looks about 25 degrees lower still and lands near z =
// -6.3, well short of the -1 bound.
TEST_F(CameraTest, TiltedCameraCentreRayFollowsItsForwardAxis) {
  cam_->transform().localPosition = {0, 10, -10};
  cam_->transform().set_eulerAngles({45, 0, 0});
  ExpectNear(cam_->transform().forward(), Vector3{0, -1, 1}.normalized());
  ExpectNear(Ground({100, 50}), {0, 0, 0});
  // Lower on the screen is nearer the camera.
  EXPECT_LT(Ground({100, 10}).z, -1.0f);
  // A ray pointing above the horizon misses the ground.
  cam_->transform().set_eulerAngles({-10, 0, 0});
  float enter = 0;
  EXPECT_FALSE(Plane({0, 1, 0}, {0, 0, 0}).Raycast(cam_->ScreenPointToRay({100, 50}), enter));
}

TEST_F(CameraTest, AViewportShowsTheWholeScreensLensAroundItsOwnCentre) {
  // The lower half of a 200 × 100 screen, beside the same camera on the whole screen.
  cam_->transform().localPosition = {0, 0, -10};
  Camera& whole = engine_.CreateObject("Whole").AddComponent<Camera>();
  whole.SetPixelSize(200, 100);
  whole.transform().localPosition = {0, 0, -10};
  cam_->viewport = {0, 0, 1, 0.5f};
  // The part is 200 × 50 pixels, yet the aspect stays 2 rather than 4, because the lens remains
  // the whole screen's.
  EXPECT_FLOAT_EQ(cam_->aspect(), whole.aspect());
  for (bool ortho : {false, true}) {
    cam_->orthographic = whole.orthographic = ortho;
    // The view's axis goes through the part's centre, 25 pixels below the screen's; the rest
    // keeps its size, moved by as much.
    for (const Vector2 at : {Vector2{100, 25}, Vector2{100, 50}, Vector2{30, 0}}) {
      const Ray part = cam_->ScreenPointToRay(at);
      // The part's centre is at y = 25 and the screen's at 50, so (100, 25) here matches (100, 50)
      // on the whole screen.
      const Ray full = whole.ScreenPointToRay({at.x, at.y + 25});
      ExpectNear(part.origin, full.origin);
      ExpectNear(part.direction, full.direction);
    }
    for (const Vector3 world : {Vector3{1, 2, 0}, Vector3{-3, 1, 5}, Vector3{0, -1, 2}}) {
      const Vector3 screen = cam_->WorldToScreenPoint(world);
      const Vector3 full = whole.WorldToScreenPoint(world);
      EXPECT_NEAR(screen.x, full.x, 1e-3f) << ortho;
      EXPECT_NEAR(screen.y, full.y - 25, 1e-3f) << ortho;
      // The ray starts on the near plane, so it is compared with the direction from its own origin
      // to the world point; this holds for both lenses.
      const Ray back = cam_->ScreenPointToRay({screen.x, screen.y});
      ExpectNear(back.direction.normalized(), (world - back.origin).normalized());
    }
  }
  // The part covers y from 0 to 50, so 40 falls inside it and 60 outside.
  EXPECT_TRUE(cam_->Shows({100, 40}));
  EXPECT_FALSE(cam_->Shows({100, 60}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = engine_.CreateObject("Other").AddComponent<Camera>();
  other.isMainCamera = true;
  // Marked after the other camera but created before it, so the expected winner shows that
  // creation order decides, not the order of marking.
  cam_->isMainCamera = true;
  EXPECT_EQ(Camera::main(), cam_);
  cam_->set_enabled(false);
  EXPECT_EQ(Camera::main(), &other);
}

TEST_F(CameraTest, MainFollowsCamerasEnabledDisabledAndDestroyed) {
  cam_->isMainCamera = true;
  GameObject& holder = engine_.CreateObject("Holder");
  GameObject& otherObject = engine_.CreateObject("Other");
  Camera& other = otherObject.AddComponent<Camera>();
  other.isMainCamera = true;
  // A camera added later to an object made earlier still comes first.
  Camera& held = holder.AddComponent<Camera>();
  held.isMainCamera = true;
  GameObject& off = engine_.CreateObject("Off");
  off.SetActive(false);

  struct Step {
    const char* what;
    std::function<void()> run;
    Camera* main;
  };
  // The steps build on each other: each starts from the state the previous ones left, so moving or
  // removing one changes what the later ones should expect.
  const std::vector<Step> steps{
      {"first made", [] {}, cam_},
      {"first disabled", [&] { cam_->set_enabled(false); }, &held},
      {"held one no longer main", [&] { held.isMainCamera = false; }, &other},
      {"first enabled", [&] { cam_->set_enabled(true); }, cam_},
      {"first's object off", [&] { cam_->gameObject().SetActive(false); }, &other},
      {"first's object on", [&] { cam_->gameObject().SetActive(true); }, cam_},
      {"first under an inactive parent", [&] { cam_->gameObject().SetParent(&off); }, &other},
      {"first out again", [&] { cam_->gameObject().SetParent(nullptr); }, cam_},
      {"held main again, first destroyed", [&] {
         // Marked again before the destruction, since an earlier step cleared the flag; without it
         // the main camera would be other. No later step uses cam_.
         held.isMainCamera = true;
         engine_.DestroyImmediate(*cam_);
       }, &held},
      {"held's object destroyed", [&] { engine_.DestroyImmediate(holder); }, &other},
      {"other destroyed at the frame's end", [&] { engine_.Destroy(other); }, &other},
      {"the frame ends", [&] { engine_.Step(0.016); }, nullptr},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(Camera::main(), step.main) << step.what;
    // Both ways of asking must agree after every step.
    EXPECT_EQ(engine_.mainCamera(), step.main) << step.what;
  }
  // An unmarked camera is not picked even when it is the only one left; setting the flag
  // afterwards is enough, with no Step in between.
  Camera& late = engine_.CreateObject("Late").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  late.isMainCamera = true;
  EXPECT_EQ(Camera::main(), &late);
}

TEST_F(CameraTest, LightsSwitchOnAndOff) {
  GameObject& o = engine_.CreateObject("Sun");
  Light& light = o.AddComponent<Light>();
  EXPECT_TRUE(light.isLit());
  light.set_enabled(false);
  EXPECT_FALSE(light.isLit());
  // Switched back on first, so that the last check can fail to be lit only because the object is
  // inactive.
  light.set_enabled(true);
  o.SetActive(false);
  EXPECT_FALSE(light.isLit());
}

TEST_F(CameraTest, EnabledRigAimsAtItsPointAndDrivesTheCamera) {
  GameObject& target = engine_.CreateObject("Target");
  target.transform().localPosition = {0, 0, 10};
  GameObject& rigObject = engine_.CreateObject("Rig");
  rigObject.transform().localPosition = {0, 10, 0};
  VirtualCamera& rig = rigObject.AddComponent<VirtualCamera>();
  rig.set_lookAt(&target);
  rig.output = cam_->refAs<Camera>();

  // Disabled before the first Step, so the camera must still be at its starting point after a
  // frame.
  rig.set_enabled(false);
  engine_.Step(0.016);
  ExpectNear(cam_->transform().position(), {0, 0, 0});

  rig.set_enabled(true);
  // The rig drives the camera during the frame. From (0, 10, 0) to the target at (0, 0, 10) the
  // view runs 45 degrees down, and its up axis leans forward by as much.
  engine_.Step(0.016);
  ExpectNear(cam_->transform().position(), {0, 10, 0});
  ExpectNear(cam_->transform().forward(), Vector3{0, -10, 10}.normalized());
  ExpectNear(cam_->transform().up(), Vector3{0, 1, 1}.normalized());
}

}  // namespace
}  // namespace engine
