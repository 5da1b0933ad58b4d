// Interface objects over world points: centred where the point shows, kept on the window
// when asked, and following the point after each frame.

#include <gtest/gtest.h>

#include "engine/render/RenderTest.h"
#include "engine/render/WorldPointPlacement.h"

namespace engine::render {
namespace {

// An orthographic camera at the origin of a 1080 × 1920 window: 1920 / 20 gives 96 pixels per
// world unit, and the world's origin shows at (540, 960). The expected centres below follow from
// these.
struct WorldPointPlacementTest : RenderTest, ::testing::Test {
  const ScreenLayout layout{kWidth, kHeight, 1};
  GameObject& screen = Screen("Screen");
  Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
  // Initialised after screen, its parent, so the order of these members matters.
  GameObject& label = Child(screen, "Label");

  WorldPointPlacementTest() {
    camera.orthographic = true;
    camera.orthographicSize = 10;  // 20 units high, 11.25 wide on a 1080 × 1920 window
    camera.isMainCamera = true;
    camera.SetPixelSize(kWidth, kHeight);
    label.GetComponent<ui::RectTransform>()->sizeDelta = {100, 40};
  }
  Vector2 Centre() {
    const std::optional<PixelRect> r = LaidOutRect(label, layout);
    // The fallback lies outside the window and matches no expected centre, so a label without a
    // layout fails the checks.
    return r ? Vector2{r->x + r->w / 2, r->y + r->h / 2} : Vector2{-1, -1};
  }
};

TEST_F(WorldPointPlacementTest, CentredOnThePointMovedByTheOffsetAndKeptInsideTheBounds) {
  const PixelRect whole = InsideWindow({100, 40}, 0, 0, layout);
  // The centre may go from 20 + 60 = 80 down to 1920 - 20 - 100 = 1800, and from 50 to 1030
  // across.
  const PixelRect margins = InsideWindow({100, 40}, 100, 60, layout);
  struct Case {
    const char* what;
    Vector3 world;
    Vector2 offset;
    std::optional<PixelRect> bounds;
    Vector2 centre;
  } cases[] = {
      {"the view's centre", {0, 0, 5}, {}, std::nullopt, {540, 960}},
      {"up the world is up the window", {0, 5, 5}, {}, std::nullopt, {540, 480}},
      {"right and down by the offset", {-2.8125f, 0, 5}, {30, 50}, std::nullopt, {300, 1010}},
      {"unclamped past the edge", {20, 0, 5}, {}, std::nullopt, {540 + 20 / 11.25f * 1080, 960}},
      {"clamped to the right edge, whole", {20, 0, 5}, {}, whole, {1030, 960}},
      {"clamped to the left edge, whole", {-20, 3, 5}, {}, whole, {50, 960 - 3 * 96.0f}},
      {"above the top margin", {0, 30, 5}, {}, margins, {540, 80}},
      {"above the bottom margin", {1, -30, 5}, {}, margins, {540 + 96, 1800}},
  };
  // One label serves all cases in turn, so a size that drifted with repeated placing would show up
  // too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(PlaceAtWorldPoint(label, camera, c.world, c.offset, c.bounds, layout));
    EXPECT_NEAR(Centre().x, c.centre.x, 0.05f);
    EXPECT_NEAR(Centre().y, c.centre.y, 0.05f);
    EXPECT_NEAR(LaidOutRect(label, layout)->w, 100, 0.01f) << "its size stays";
  }
}

TEST_F(WorldPointPlacementTest, ACameraOfAnotherPixelSizeMapsOntoTheWholeWindow) {
  // The view stays 20 units high at half the pixels: 5 units up is pixel 720 of 960, hence 480
  // from the window's top, and 5.625 units right is the view's edge, hence 1080.
  camera.SetPixelSize(540, 960);
  EXPECT_NEAR(WorldPointOnWindow(camera, {0, 5, 5}, layout).y, 480, 0.05f);
  EXPECT_NEAR(WorldPointOnWindow(camera, {5.625f, 0, 5}, layout).x, 1080, 0.05f);
}

TEST_F(WorldPointPlacementTest, TheFollowerKeepsUpWithItsTargetAfterEachFrameWhileFollowing) {
  GameObject& target = engine.CreateObject("Target");
  auto& follower = label.AddComponent<WorldPointFollower>();
  follower.target = target.ref();
  follower.worldOffset = {0, 1, 0};
  target.transform().set_position({0, 0, 5});
  engine.Frame();
  // The world offset of one unit lifts the label 96 pixels above the middle.
  EXPECT_NEAR(Centre().y, 960 - 96, 0.05f);
  // The camera moves within the frame; the label goes where the target shows after it.
  target.transform().set_position({20, 0, 5});
  follower.clampToWindow = true;
  engine.Frame();
  // Unclamped it would stand at 540 + 20 × 96 = 2460; half the label's width keeps it at 1080 -
  // 50.
  EXPECT_NEAR(Centre().x, 1030, 0.05f);
  follower.following = false;
  target.transform().set_position({0, 0, 5});
  engine.Frame();
  // Following the target back to the origin would have given 540.
  EXPECT_NEAR(Centre().x, 1030, 0.05f) << "held where it was";
  follower.target = {};
  // Place doesn't look at following, so the false here comes from the cleared target.
  EXPECT_FALSE(follower.Place(layout));
}

}  // namespace
}  // namespace engine::render
