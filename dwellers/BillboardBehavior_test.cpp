#include <gtest/gtest.h>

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
  BillboardTest() { cameraObject.transform().set_eulerAngles({30, 120, 10}); }
  void Frame() { engine.Step(1.0 / 60); }
  static void ExpectNear(engine::Vector3 got, engine::Vector3 expected) {
    EXPECT_LT((got - expected).magnitude(), 1e-4f) << got.x << "," << got.y << "," << got.z;
  }
  engine::Vector3 CameraAxis(engine::Vector3 local) const { return cameraObject.transform().rotation() * local; }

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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    billboard._back = c.back;
    billboard._up = c.up;
    Frame();
    ExpectNear(billboard.transform().forward(), CameraAxis(c.back));
    ExpectNear(billboard.transform().up(), CameraAxis(c.up));
  }
}

TEST_F(BillboardTest, WithoutACameraItStopsTurning) {
  billboard.SetCamera(&camera);
  Frame();
  billboard.SetCamera(nullptr);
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
  engine.Destroy(billboard.gameObject());
  Frame();
  GameEvents::StartGame.Invoke(player);  // a destroyed billboard no longer hears it
}

}  // namespace
}  // namespace burrow
