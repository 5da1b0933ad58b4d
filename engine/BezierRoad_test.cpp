/*
 * Checks the curve function against values worked out by hand, then the road built on it. The
 * fixture makes a road of eight pieces on a bent curve; the tests compare the boxes with points on
 * that curve, and then change colour, thickness, shape and piece count on a live road.
 */
#include "engine/BezierRoad.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Control points off one line, so a straight or quadratic stand-in lands elsewhere.
const std::array<Vector3, 4> kCurve{Vector3{0, 0, 0}, Vector3{1, 3, 0}, Vector3{3, -2, 0}, Vector3{4, 1, 0}};

TEST(CubicBezierTest, PassesTheEndsAndWeighsTheControlPointsByTheBernsteinPolynomials) {
  // The weights at 0.25 are 0.75^3, 3 * 0.75^2 * 0.25, 3 * 0.75 * 0.25^2 and 0.25^3. The first
  // control point is the origin, so its share drops out of the sums.
  const struct {
    float t;
    Vector3 expected;
  } cases[] = {
      {0, kCurve[0]},
      {1, kCurve[3]},
      // (c0 + 3 c1 + 3 c2 + c3) / 8
      {0.5f, {(0 + 3 + 9 + 4) / 8.0f, (0 + 9 - 6 + 1) / 8.0f, 0}},
      // 0.421875 c0 + 0.421875 c1 + 0.140625 c2 + 0.015625 c3
      {0.25f, {0.421875f + 0.421875f + 0.0625f, 1.265625f - 0.28125f + 0.015625f, 0}},
      {-1, kCurve[0]},  // outside the curve: its ends
      {2, kCurve[3]},
  };
  for (const auto& c : cases) ExpectNear(CubicBezier(kCurve, c.t), c.expected, std::to_string(c.t).c_str());
}

struct BezierRoadTest : ::testing::Test {
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{clock};

  BezierRoad& Road() {
    GameObject& o = engine.CreateObject("Road");
    // Inactive during setup, so the curve and the piece count are in place before the road wakes
    // and builds.
    o.SetActive(false);
    auto& road = o.AddComponent<BezierRoad>();
    road.SetControlPoints(kCurve);
    road.SetPieces(8);
    o.SetActive(true);
    return road;
  }
};

TEST_F(BezierRoadTest, ItsBoxesFollowTheCurveEndToEnd) {
  BezierRoad& road = Road();
  ASSERT_EQ(road.pieces().size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const GameObject& piece = *road.pieces()[i];
    const Vector3 from = CubicBezier(kCurve, i / 8.0f), to = CubicBezier(kCurve, (i + 1) / 8.0f);
    const auto* box = piece.GetComponent<Renderer>();
    ASSERT_NE(box, nullptr);
    // The box's long side spans its stretch of the curve, from one end to the other.
    const Transform& t = piece.transform();
    // Going through the piece's transform tests position, rotation and length together; a wrong
    // one moves at least one end off the curve.
    ExpectNear(t.TransformPoint({0, 0, -box->size.z / 2}), from, "start of a piece");
    ExpectNear(t.TransformPoint({0, 0, box->size.z / 2}), to, "end of a piece");
  }
}

TEST_F(BezierRoadTest, ColourAndThicknessReachEveryBoxAndANewCurveMovesThem) {
  BezierRoad& road = Road();
  road.SetColor({0.1f, 0.9f, 0.2f, 1});
  road.SetThickness(0.1f);
  // The new curve runs straight up the y axis, so each box's centre must have x = 0. It is set
  // after the colour and thickness, which the rebuild has to keep.
  const std::array<Vector3, 4> straight{Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 2, 0}, Vector3{0, 3, 0}};
  road.SetControlPoints(straight);
  ASSERT_EQ(road.pieces().size(), 8u);
  for (const auto& ref : road.pieces()) {
    const auto* box = ref->GetComponent<Renderer>();
    EXPECT_EQ(box->color, (Color{0.1f, 0.9f, 0.2f, 1}));
    EXPECT_FLOAT_EQ(box->size.x, 0.1f);
    EXPECT_FLOAT_EQ(box->size.y, 0.1f);
    EXPECT_NEAR(ref->transform().position().x, 0, 1e-4f);
    EXPECT_TRUE(box->isVisible);
  }
  // Clamped to 0, which hides the boxes but does not remove them.
  road.SetThickness(-1);
  for (const auto& ref : road.pieces()) EXPECT_FALSE(ref->GetComponent<Renderer>()->isVisible);
  // Going from eight pieces to three destroys five boxes; the survivors are counted one frame
  // later.
  road.SetPieces(3);
  engine.Step(0.016);
  int alive = 0;
  // The comparison adds 1 for each renderer whose object is a direct child of this road.
  for (const auto* r : engine.FindObjectsOfTypeAll<Renderer>()) alive += r->gameObject().parent() == &road.gameObject();
  EXPECT_EQ(alive, 3);
}

}  // namespace
}  // namespace engine
