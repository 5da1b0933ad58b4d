/*
 * Drives a billboard and a camera through a real engine with a hand-stepped clock, and checks the
 * billboard's world axes against the camera's. The fixture owns the engine, the camera and one
 * billboard, while each test decides how the camera reaches the billboard. Assertions follow a
 * Frame call, because the turn happens only while the engine steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/GameEvents.h"
#include "dwellers/CharacterBattleParts.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

struct BillboardTest : ::testing::Test {
  // All three angles are non-zero, so a turn that ignored one of them would miss the expected
  // axes.
  BillboardTest() { cameraObject.transform().set_eulerAngles({30, 120, 10}); }
  void Frame() { engine.Step(1.0 / 60); }
  static void ExpectNear(engine::Vector3 got, engine::Vector3 expected) {
    EXPECT_LT((got - expected).magnitude(), 1e-4f) << got.x << "," << got.y << "," << got.z;
  }
  engine::Vector3 CameraAxis(engine::Vector3 local) const { return cameraObject.transform().rotation() * local; }

  // Declared first because the members below are created from it, and members initialize in
  // declaration order.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& cameraObject = engine.CreateObject("camera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  BillboardBehavior& billboard = engine.CreateObject("hud").AddComponent<BillboardBehavior>();
};

// Forward along the camera's turn of `_back`, up along its turn of `_up`: by default the
// object looks back at the camera.
TEST_F(BillboardTest, ItLooksAlongTheCamerasTurnOfItsBackAndUp) {
  const struct {
    const char* what;
    engine::Vector3 back, up;
  } cases[] = {
      {"defaults", {0, 0, -1}, {0, 1, 0}},
      {"a canvas read from behind", {0, 0, 1}, {0, 1, 0}},
      {"on its side", {0, 0, 1}, {1, 0, 0}},
  };
  billboard.SetCamera(&camera);
  // One billboard serves all the cases, so from the second on the new axes must also get past the
  // skip for unchanged inputs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    billboard._back = c.back;
    billboard._up = c.up;
    Frame();
    ExpectNear(billboard.transform().forward(), CameraAxis(c.back));
    ExpectNear(billboard.transform().up(), CameraAxis(c.up));
  }
}

// Once turned it skips the turn while nothing it turns from has changed: each change here
// must turn it again.
TEST_F(BillboardTest, ItTurnsAgainWhenTheCameraItsParentItsOwnRotationOrItsAxesChange) {
  // The parent has its own rotation, so the expected world axes hold only if the turn is made in
  // world space and not written as a local rotation.
  engine::GameObject& holder = engine.CreateObject("holder");
  holder.transform().set_eulerAngles({0, 30, 0});
  billboard.gameObject().SetParent(&holder);
  billboard.SetCamera(&camera);
  Frame();
  ExpectNear(billboard.transform().forward(), CameraAxis({0, 0, -1}));
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"the camera turned", [&] { cameraObject.transform().set_eulerAngles({0, 200, 0}); }},
      {"the camera's parent turned",
       [&] {
         engine::GameObject& rig = engine.CreateObject("rig");
         cameraObject.SetParent(&rig);
         // This extra frame absorbs the reparenting; the rig's rotation is then the only new input
         // in the frame that is checked.
         Frame();
         rig.transform().localRotation = engine::Quaternion::Euler(40, 0, 0);
       }},
      {"its parent turned", [&] { holder.transform().localRotation = engine::Quaternion::Euler(0, 100, 20); }},
      {"its own rotation written", [&] { billboard.transform().localRotation = engine::Quaternion::Euler(0, 0, 70); }},
      {"its back changed", [&] { billboard._back = {0, 0, 1}; }},
  };
  // The changes pile up: each case starts from the state the one before it left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Frame();
    ExpectNear(billboard.transform().forward(), CameraAxis(billboard._back));
    ExpectNear(billboard.transform().up(), CameraAxis(billboard._up));
  }
}

TEST_F(BillboardTest, WithoutACameraItStopsTurning) {
  billboard.SetCamera(&camera);
  Frame();
  billboard.SetCamera(nullptr);
  // Taken after the camera is cleared and compared exactly below, since no turn at all may happen,
  // not even a tiny one.
  const engine::Quaternion held = billboard.transform().rotation();
  cameraObject.transform().set_eulerAngles({0, 10, 0});
  Frame();
  EXPECT_EQ(billboard.transform().rotation(), held);
  billboard.SetCamera(&camera);
  Frame();
  ExpectNear(billboard.transform().forward(), CameraAxis({0, 0, -1}));
}

TEST_F(BillboardTest, TheGamesStartHandsItTheSheltersCamera) {
  PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  player._zizerizCamera = camera.refAs<engine::Camera>();
  GameEvents::StartGame.Invoke(player);
  Frame();
  ExpectNear(billboard.transform().forward(), CameraAxis({0, 0, -1}));
  // The frame after Destroy lets the removal finish before the event is raised again.
  engine.Destroy(billboard.gameObject());
  Frame();
  GameEvents::StartGame.Invoke(player);  // a destroyed billboard no longer hears it
}

}  // namespace
}  // namespace burrow
