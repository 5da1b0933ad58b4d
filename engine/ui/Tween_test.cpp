// Tweens on game time: where a value stands part way and at the end, the punch's shape, and
// that a stopped game clock holds them.

#include "engine/ui/Tween.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"

namespace engine::ui {
namespace {

// The manual clock leaves time to the tests: each Step call moves the game on by the seconds it is
// given.
class TweenTest : public ::testing::Test {
 protected:
  Engine engine{std::make_shared<ManualClock>()};
  GameObject& object = engine.CreateObject("Tweened");
};

TEST_F(TweenTest, AnchoredPositionAndScaleFollowTheirEaseAndLandOnTheEnd) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.set_anchoredPosition({10, 20});
  int done = 0;
  // InQuad squares progress, so halfway through k is 0.25: x is 10 + 100 * 0.25 = 35 and y is 20 -
  // 40 * 0.25 = 10.
  Tween::AnchoredPosition(rect, {110, -20}, 1.0f, Ease::InQuad).OnComplete([&] { ++done; });
  Tween::Scale(object.transform(), {3, 3, 3}, 2.0f, Ease::Linear);
  engine.Step(0.5);
  EXPECT_NEAR(rect.anchoredPosition().x, 10 + 100 * 0.25f, 1e-3);
  EXPECT_NEAR(rect.anchoredPosition().y, 20 - 40 * 0.25f, 1e-3);
  // The scale tween is only a quarter through its 2 seconds: 1 + 2 * 0.25 = 1.5.
  EXPECT_NEAR(object.transform().localScale.x, 1.5f, 1e-3);
  EXPECT_EQ(done, 0);
  // Brings the move to 1.1 of its 1 second; the overshoot must land on the end exactly and
  // complete once.
  engine.Step(0.6);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 110);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -20);
  EXPECT_EQ(done, 1);
  engine.Step(1.0);
  EXPECT_FLOAT_EQ(object.transform().localScale.z, 3);
  EXPECT_EQ(done, 1);
  // Both tweens have ended by now, and each has taken its own component off the object.
  EXPECT_EQ(object.GetComponent<Tween>(), nullptr);
}

TEST_F(TweenTest, LocalMovesTakeOneAxisOfARectangleOrOfAPlainTransform) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.set_anchoredPosition({10, 20});
  GameObject& plain = engine.CreateObject("Plain");
  plain.transform().localPosition = {1, 2, 3};
  // This object has a rectangle, so its anchored position moves; the plain one below has none and
  // moves its local position.
  Tween::LocalMoveX(object.transform(), 110, 1.0f, Ease::Linear);
  Tween::LocalMoveY(plain.transform(), 12, 2.0f, Ease::Linear);
  engine.Step(0.5);
  EXPECT_NEAR(rect.anchoredPosition().x, 60, 1e-3);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 20);
  // A quarter of the 2 seconds has passed: 2 + 10 * 0.25 = 4.5.
  EXPECT_NEAR(plain.transform().localPosition.y, 4.5f, 1e-3);
  EXPECT_FLOAT_EQ(plain.transform().localPosition.x, 1);
  engine.Step(2.0);
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 110);
  EXPECT_FLOAT_EQ(plain.transform().localPosition.y, 12);
  EXPECT_FLOAT_EQ(plain.transform().localPosition.z, 3);
}

TEST_F(TweenTest, AStoppedGameClockHoldsATween) {
  Tween::Scale(object.transform(), {2, 2, 2}, 1.0f, Ease::Linear);
  engine.Step(0.25);
  engine.set_timeScale(0);
  // At time scale 0 these 5 seconds add no game time; otherwise the tween would have reached 2.
  engine.Step(5.0);
  EXPECT_NEAR(object.transform().localScale.x, 1.25f, 1e-3);
}

// With 4 swings each lasts a quarter of the time, so the tops fall at t = 0.125, 0.375 and so on.
// At 0.375 the sine is -1 and the fade 0.625, which elasticity 0.5 halves to -0.3125.
TEST_F(TweenTest, APunchSwingsOutBackByItsElasticityAndEndsWhereItStarted) {
  const Vector3 punch{1, 2, 0};
  const struct {
    float t;
    int vibrato;
    float elasticity;
    float x;
  } cases[] = {
      {0.0f, 4, 1.0f, 0},       {1.0f, 4, 1.0f, 0},
      {0.125f, 4, 1.0f, 0.875f},  // the first swing's top
      {0.375f, 4, 1.0f, -0.625f}, // the back swing at full elasticity
      {0.375f, 4, 0.5f, -0.3125f},
      {0.375f, 4, 0.0f, 0},
      {0.5f, 1, 1.0f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const Vector3 offset = Tween::PunchOffset(punch, c.t, c.vibrato, c.elasticity);
    EXPECT_NEAR(offset.x, c.x, 1e-4);
    // The punch's y is twice its x, so one expected number serves both axes.
    EXPECT_NEAR(offset.y, 2 * c.x, 1e-4);
    EXPECT_FLOAT_EQ(offset.z, 0);
  }
  object.transform().localScale = {2, 2, 2};
  Tween::PunchScale(object.transform(), {1, 1, 1}, 1.0f, 4, 1.0f);
  engine.Step(0.125);
  // The first top adds 0.875 of the punch to the starting scale of 2.
  EXPECT_NEAR(object.transform().localScale.x, 2.875f, 1e-3);
  engine.Step(1.0);
  EXPECT_FLOAT_EQ(object.transform().localScale.x, 2);
}

// Elastic curves leave the 0 to 1 range on the way, yet a tween still lands on its target because
// progress 1 maps to exactly 1.
TEST(EaseTest, TheElasticCurvesSwingPastTheirEndsAndLandOnThem) {
  for (Ease ease : {Ease::InElastic, Ease::OutElastic}) {
    EXPECT_FLOAT_EQ(EaseValue(ease, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(ease, 1), 1);
  }
  // The swing comes near the end for InElastic, dipping below 0, and near the start for
  // OutElastic, rising above 1.
  EXPECT_LT(EaseValue(Ease::InElastic, 0.85f), 0);
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f), 1);
}

TEST(SiblingTest, SetAsFirstSiblingPutsTheObjectFirstAndKeepsTheOthersInOrder) {
  Engine engine{std::make_shared<ManualClock>()};
  GameObject& parent = engine.CreateObject("Grid");
  GameObject* tiles[3];
  for (int i = 0; i < 3; ++i) {
    tiles[i] = &engine.CreateObject("Tile");
    tiles[i]->SetParent(&parent);
  }
  tiles[2]->SetAsFirstSibling();
  EXPECT_EQ(parent.children(), (std::vector<GameObject*>{tiles[2], tiles[0], tiles[1]}));
  // Repeating the call on the object already in front must neither reorder the children nor list
  // it twice.
  tiles[2]->SetAsFirstSibling();
  EXPECT_EQ(parent.children(), (std::vector<GameObject*>{tiles[2], tiles[0], tiles[1]}));
}

}  // namespace
}  // namespace engine::ui
