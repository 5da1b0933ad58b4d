/*
 * Checks that a camera reports the screen's size until given its own, and that this override
 * leaves the screen alone.
 */
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace engine::ui {
namespace {

TEST(ScreenTest, ACameraWithoutItsOwnPixelSizeFollowsTheScreen) {
  Engine engine;
  Camera& camera = engine.CreateObject("Main Camera").AddComponent<Camera>();
  Screen::SetSize(640, 480);
  EXPECT_EQ(camera.pixelWidth(), 640);
  EXPECT_EQ(camera.pixelHeight(), 480);
  EXPECT_FLOAT_EQ(camera.aspect(), 640.0f / 480.0f);
  camera.SetPixelSize(200, 100);
  EXPECT_EQ(camera.pixelWidth(), 200);
  EXPECT_EQ(Screen::width(), 640);
  // The size is static and outlives the test, so it is put back to the 1080 by 1920 the safe area
  // starts with.
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
}

}  // namespace
}  // namespace engine::ui
