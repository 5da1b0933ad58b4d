#include "engine/ClickableObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

class ClickableObjectTest : public ::testing::Test {
 protected:
  ClickableObjectTest() {
    // At the origin looking along +z, 200 × 100 pixels.
    eye_ = &engine_.CreateObject("Main Camera").AddComponent<Camera>();
    eye_->isMainCamera = true;
    eye_->SetPixelSize(200, 100);
  }

  // A clickable object at `at` drawn as a `size` box.
  ClickableObject& Clickable(const std::string& name, Vector3 at, Vector3 size = {2, 2, 2}) {
    GameObject& o = engine_.CreateObject(name);
    o.transform().localPosition = at;
    o.AddComponent<Renderer>().size = size;
    return o.AddComponent<ClickableObject>();
  }

  Engine engine_{std::make_shared<ManualClock>()};
  Camera* eye_ = nullptr;
};

TEST_F(ClickableObjectTest, ARayMeetsTheNearestFaceOfTheBoxesAsDrawnOrMissesThem) {
  const float slant = std::sqrt(1.0f + 0.01f);  // the ray (0.1, 0, 1) normalised
  struct Case {
    const char* name;
    Vector3 boxAt;
    float yaw;           // the box's turn about y, degrees
    float parentScale;   // the box under a parent scaled by this
    Vector3 boxSize;
    Ray ray;
    std::optional<float> distance;
  };
  const Case cases[] = {
      {"straight at it", {0, 0, 10}, 0, 1, {2, 2, 2}, {{0, 0, 0}, {0, 0, 1}}, 9.0f},
      {"beside it", {0, 0, 10}, 0, 1, {2, 2, 2}, {{1.2f, 0, 0}, {0, 0, 1}}, std::nullopt},
      {"above it", {0, 0, 10}, 0, 1, {2, 2, 2}, {{0, 1.2f, 0}, {0, 0, 1}}, std::nullopt},
      {"just inside its edge", {0, 0, 10}, 0, 1, {2, 2, 2}, {{0.9f, -0.9f, 0}, {0, 0, 1}}, 9.0f},
      {"at a slant", {0, 0, 10}, 0, 1, {2, 2, 2}, {{0, 0, 0}, Vector3{0.1f, 0, 1}.normalized()}, 9.0f * slant},
      {"behind the ray's origin", {0, 0, -10}, 0, 1, {2, 2, 2}, {{0, 0, 0}, {0, 0, 1}}, std::nullopt},
      {"from inside it", {0, 0, 10}, 0, 1, {2, 2, 2}, {{0, 0, 10}, {0, 0, 1}}, 0.0f},
      {"looking away from it", {0, 0, 10}, 0, 1, {2, 2, 2}, {{0, 0, 0}, {0, 0, -1}}, std::nullopt},
      // Turned 45 degrees its corner reaches 1.41 out and comes 1.41 nearer.
      {"turned, past its unturned edge", {0, 0, 10}, 45, 1, {2, 2, 2}, {{1.2f, 0, 0}, {0, 0, 1}}, 10 - (1.4142f - 1.2f)},
      // A 4-unit box at half scale is drawn 2 units across.
      {"scaled down, through it", {0, 0, 10}, 0, 0.5f, {4, 4, 4}, {{0, 0, 0}, {0, 0, 1}}, 9.0f},
      {"scaled down, past its drawn edge", {0, 0, 10}, 0, 0.5f, {4, 4, 4}, {{1.5f, 0, 0}, {0, 0, 1}}, std::nullopt},
      {"scaled up, past its own size", {0, 0, 10}, 0, 3, {1, 1, 1}, {{1.2f, 0, 0}, {0, 0, 1}}, 8.5f},
      {"flat box, straight at it", {0, 0, 10}, 0, 1, {2, 2, 0}, {{0, 0, 0}, {0, 0, 1}}, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = engine_.CreateObject("Parent");
    parent.transform().localScale = {c.parentScale, c.parentScale, c.parentScale};
    GameObject& box = engine_.CreateObject("Box");
    box.SetParent(&parent);
    // Placed in world units whatever the parent's scale.
    box.transform().localPosition = c.boxAt * (1.0f / c.parentScale);
    box.transform().localRotation = Quaternion::Euler(0, c.yaw, 0);
    box.AddComponent<Renderer>().size = c.boxSize;
    const auto& clickable = box.AddComponent<ClickableObject>();
    const std::optional<float> hit = clickable.Raycast(c.ray, *eye_);
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
      EXPECT_NEAR(*hit, *c.distance, 1e-3f);
    }
    engine_.DestroyImmediate(parent);
  }
}

TEST_F(ClickableObjectTest, ThePressGoesToTheNearestShownObjectUnderThePointer) {
  // Created far first, so the list order alone would pick the far one.
  ClickableObject& far = Clickable("Far", {0, 0, 20});
  ClickableObject& near = Clickable("Near", {0, 0, 10});
  ClickableObject& aside = Clickable("Aside", {6, 0, 10});
  const Vector2 centre{0.5f, 0.5f};
  EXPECT_EQ(ClickableObject::Under(engine_, centre), &near);
  // Right of centre: the camera's 60 degrees over 100 pixels, twice as wide, reach x = 6 at 10
  // units at 0.5 + 6 / (2 × 10 × tan 30° × 2) ≈ 0.76 across.
  EXPECT_EQ(ClickableObject::Under(engine_, {0.76f, 0.5f}), &aside);
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.95f}), nullptr);

  near.gameObject().SetActive(false);
  EXPECT_EQ(ClickableObject::Under(engine_, centre), &far) << "an inactive object is not there";
  near.gameObject().SetActive(true);
  near.set_enabled(false);
  EXPECT_EQ(ClickableObject::Under(engine_, centre), &far) << "a switched-off one takes no taps";
  near.set_enabled(true);
  near.GetComponent<Renderer>()->isVisible = false;
  EXPECT_EQ(ClickableObject::Under(engine_, centre), &far) << "a hidden box is not drawn";
  near.GetComponent<Renderer>()->isVisible = true;
  EXPECT_EQ(ClickableObject::Under(engine_, centre), &near);
}

TEST_F(ClickableObjectTest, OnlyWhatTheViewportShowsTakesTaps) {
  // The camera draws into the lower half of the screen: its centre sits a quarter up.
  ClickableObject& near = Clickable("Near", {0, 0, 10});
  // Where the ray through a point eight tenths up would go on past the half's top: 1.1 of
  // the lens's half height (tan 30°) above the part's centre, 6.35 units at depth 10.
  Clickable("High", {0, 6.35f, 10});
  eye_->viewport = {0, 0, 1, 0.5f};
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.25f}), &near);
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.8f}), nullptr) << "nothing of the scene is drawn there";
  // The same camera on the whole screen: the near box at its centre.
  eye_->viewport = {};
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), &near);
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.25f}), nullptr);
}

TEST_F(ClickableObjectTest, ItsChildrensBoxesCountButNotThoseOfInactiveOrTurnedAwayParts) {
  ClickableObject& figure = engine_.CreateObject("Figure").AddComponent<ClickableObject>();  // no box of its own
  figure.transform().localPosition = {0, 0, 10};
  GameObject& body = engine_.CreateObject("Body");
  body.SetParent(&figure.gameObject());
  body.AddComponent<Renderer>().size = {2, 2, 2};
  ClickableObject& behind = Clickable("Behind", {0, 0, 30});
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), &figure);
  body.SetActive(false);
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), &behind);
  body.SetActive(true);
  // A one-sided face turned away from the camera hides what stands on it, as the drawing does.
  figure.gameObject().AddComponent<OneSided>();
  figure.transform().localRotation = Quaternion::Euler(0, 180, 0);
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), &behind);
  figure.transform().localRotation = Quaternion::Euler(0, 0, 0);
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), &figure);
}

TEST_F(ClickableObjectTest, EachObjectIsSeenThroughItsOwnCamera) {
  // A second camera, not the main one, looking down +x from the origin.
  Camera& side = engine_.CreateObject("Side Camera").AddComponent<Camera>();
  side.transform().localRotation = Quaternion::Euler(0, 90, 0);
  side.SetPixelSize(200, 100);
  ClickableObject& front = Clickable("Front", {0, 0, 10});
  ClickableObject& right = Clickable("Right", {10, 0, 0});
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), &front);
  right.camera = side.refAs<Camera>();
  front.camera = side.refAs<Camera>();
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), &right);
  side.set_enabled(false);
  EXPECT_EQ(ClickableObject::Under(engine_, {0.5f, 0.5f}), nullptr) << "a switched-off camera shows nothing to tap";
}

TEST_F(ClickableObjectTest, APressIsHeardAtOnceAndTheReleaseInTheNextUpdateOnce) {
  ClickableObject& object = Clickable("Object", {0, 0, 10});
  int presses = 0, releases = 0;
  object.onPress.Add(&object, std::function<void()>([&presses] { ++presses; }));
  object.onRelease.Add(&object, std::function<void()>([&releases] { ++releases; }));
  engine_.Step(0.016);
  object.Press();
  EXPECT_EQ(presses, 1);
  object.Release();
  EXPECT_EQ(releases, 0) << "heard with the frame whose input shows the touch ended";
  engine_.Step(0.016);
  EXPECT_EQ(releases, 1);
  engine_.Step(0.016);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(ClickableObjectTest, ATapWhileItCannotOpenOrUnderAnOpenInventoryRunsNothing) {
  ClickableObject& object = Clickable("Object", {0, 0, 10});
  int presses = 0, releases = 0;
  object.onPress.Add(&object, std::function<void()>([&presses] { ++presses; }));
  object.onRelease.Add(&object, std::function<void()>([&releases] { ++releases; }));
  struct Case {
    bool canOpen, inventoryOpen;
    int heard;
  };
  for (const Case c : {Case{false, false, 0}, Case{true, true, 0}, Case{false, true, 0}, Case{true, false, 1}}) {
    presses = releases = 0;
    object.CanOpen = c.canOpen;
    object.inventoryOpen = c.inventoryOpen;
    object.Press();
    object.Release();
    engine_.Step(0.016);
    EXPECT_EQ(presses, c.heard) << c.canOpen << c.inventoryOpen;
    EXPECT_EQ(releases, c.heard) << c.canOpen << c.inventoryOpen;
  }
  presses = releases = 0;
  object.CanOpen = false;
  object.Select();
  object.ReleaseNow();
  EXPECT_EQ(presses, 1) << "the direct calls ignore the flags";
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace engine
