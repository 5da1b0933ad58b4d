/*
 * Checks the physics queries against small scenes of named balls whose distances can be worked out
 * by hand. Balls are made in an order that would expose a wrong sort or a first-found answer, and
 * some sit off the mask, out of reach, switched off or destroyed. Results are compared by object
 * name, so a failure shows which ball was wrongly found or missed.
 */
#include "engine/Physics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"

namespace engine {
namespace {

// GoogleTest builds a fixture for each test, so each gets its own engine, driven by a manual
// clock.
class PhysicsTest : public ::testing::Test {
 protected:
  SphereCollider& Ball(const std::string& name, Vector3 at, float radius, const char* layer) {
    GameObject& o = GameObject::Create(name);
    o.set_layer(LayerMask::NameToLayer(layer));
    o.transform().localPosition = at;
    auto& c = o.AddComponent<SphereCollider>();
    c.radius = radius;
    return c;
  }
  // Joins the names in hit order, each followed by a space, hence the trailing space in the
  // expected texts.
  std::string Names(const std::vector<SphereCollider*>& hits) {
    std::string s;
    for (auto* c : hits) s += c->gameObject().name() + " ";
    return s;
  }

  Engine engine_{std::make_shared<ManualClock>()};
  const int units_ = LayerMask::GetMask({"PlayerBattleUnit", "EnemyUnit"});
};

TEST_F(PhysicsTest, OverlapFindsTouchingSpheresOfTheMaskInCreationOrder) {
  // Created far to near, so an answer sorted by distance would differ.
  Ball("far", {0, 0, 5.4f}, 0.5f, "EnemyUnit");        // 5.4 - 0.5 < 5: touches
  Ball("wall", {0, 0, 1}, 0.5f, "Obstacle");            // off the mask
  Ball("near", {1, 0, 0}, 0.5f, "PlayerBattleUnit");
  Ball("out", {0, 0, 5.6f}, 0.5f, "EnemyUnit");        // 5.6 - 0.5 > 5
  // Both would touch the query sphere, so only being inactive or destroyed keeps them out.
  SphereCollider& off = Ball("off", {0, 0, 2}, 0.5f, "EnemyUnit");
  SphereCollider& gone = Ball("gone", {0, 0, 3}, 0.5f, "EnemyUnit");
  off.gameObject().SetActive(false);
  engine_.DestroyImmediate(gone.gameObject());
  SphereCollider& scaled = Ball("scaled", {0, 0, -6.5f}, 0.5f, "EnemyUnit");
  // Only x is scaled, yet the reach along z grows as well, since the largest axis sets the radius:
  // 0.5 * 4 = 2, and 5 + 2 covers the distance of 6.5.
  scaled.transform().localScale = {4, 1, 1};  // radius 2 reaches to -4.5

  std::vector<SphereCollider*> hits;
  Physics::OverlapSphere({0, 0, 0}, 5, units_, hits);
  EXPECT_EQ(Names(hits), "far near scaled ");
  Physics::OverlapSphere({0, 0, 0}, 5, LayerMask::GetMask({"EnemyUnit"}), hits);
  EXPECT_EQ(Names(hits), "far scaled ");
  Physics::OverlapSphere({0, 0, 0}, 0, units_, hits);  // a point inside none
  EXPECT_EQ(Names(hits), "");
}

TEST_F(PhysicsTest, RayMeetsTheNearestColliderOfTheMaskWithinItsLength) {
  // The farther ball is made first, so returning the first one met in creation order would fail.
  Ball("back", {0, 0, 8}, 1, "Obstacle");
  Ball("front", {0, 0, 4}, 1, "Obstacle");
  Ball("unit", {0, 0, 2}, 0.5f, "EnemyUnit");
  Ball("behind", {0, 0, -4}, 1, "Obstacle");
  const int obstacles = LayerMask::GetMask({"Obstacle"});
  const struct {
    Vector3 direction;
    float length;
    int mask;
    const char* hit;  // null: nothing
    float distance;
  } cases[] = {
      {{0, 0, 1}, 10, obstacles, "front", 3},
      {{0, 0, 2}, 10, obstacles, "front", 3},  // direction need not be unit length
      {{0, 0, 1}, 2.9f, obstacles, nullptr, 0},
      {{0, 0, 1}, 10, units_, "unit", 1.5f},
      {{0, 0, 1}, 10, 0, nullptr, 0},
      {{1, 0, 0}, 10, obstacles, nullptr, 0},
      {{0, 0, -1}, 10, obstacles, "behind", 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.direction.x) + "," + std::to_string(k.direction.z) + " len " + std::to_string(k.length));
    RaycastHit hit;
    const bool met = Physics::Raycast({{0, 0, 0}, k.direction}, k.length, k.mask, &hit);
    // Stops the test on a mismatch, because the lines below read hit.collider, which stays null
    // after a miss.
    ASSERT_EQ(met, k.hit != nullptr);
    if (!met) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), k.hit);
    EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, k.direction.z > 0 ? k.distance : -k.distance, 1e-4f);
  }
}

TEST_F(PhysicsTest, ScreenPointRayMeetsAnyLayer) {
  auto& cam = GameObject::Create("cam").AddComponent<Camera>();
  // On a 200 by 100 screen, (100, 50) is the middle, straight at the ball, and (0, 0) a corner,
  // past it.
  cam.SetPixelSize(200, 100);
  cam.transform().localPosition = {0, 0, -10};
  Ball("ui", {0, 0, 0}, 1, "UI");
  RaycastHit hit;
  ASSERT_TRUE(Physics::ScreenPointRaycast(cam, {100, 50}, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "ui");
  EXPECT_FALSE(Physics::ScreenPointRaycast(cam, {0, 0}, &hit));
}

}  // namespace
}  // namespace engine
