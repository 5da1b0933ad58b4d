/*
 * Runs an engine on a manual clock and checks what becomes of object trees as frames pass, objects
 * are searched, moved under other parents, destroyed or cloned. The destroy and search tests build
 * their trees through a shared fixture and hold weak references to see what is gone. The world
 * value tests compare a transform's answers, bit for bit, with values worked out afresh from the
 * locals, before and after a change. Layer names and masks are checked on their own, without an
 * engine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

struct HierarchyTest : ::testing::Test {
  // Must stay above the engine, which is built from it: members are initialised in the order they
  // are declared.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{clock};

  // The object is created first and attached after, so a parent's children stand in the order of
  // these calls, and that is the order the search tests rely on.
  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }
};

// ---- timed destroy

struct TimedDestroyCase {
  float delay;
  float timeScale;
  std::vector<double> steps;  // real seconds per frame
  bool aliveAfter;
};

// Reaching the delay exactly is enough. At half speed 9.9 real seconds make 4.95 game seconds,
// short of 5, and the object lives; 10 make 5 and it goes. Its child shares its fate.
TEST_F(HierarchyTest, ATimedDestroyWaitsForItsGameTime) {
  const TimedDestroyCase cases[] = {
      {5, 1, {4.9}, true},
      {5, 1, {4.9, 0.1}, false},
      {5, 1, {2.5, 2.5}, false},
      {5, 0.5f, {9.9}, true},  // game time runs at half speed
      {5, 0.5f, {10}, false},
      {5, 0, {60}, true},  // stopped game time stops the countdown
      {0, 1, {0.001}, false},
  };
  for (const TimedDestroyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " scale " << c.timeScale << " last step "
                                      << c.steps.back());
    // The rows share one engine, so the scale of the row before holds until it is set again.
    engine.set_timeScale(c.timeScale);
    GameObject& o = engine.CreateObject("Doomed");
    GameObject& child = Child(o, "Child");
    // Taken before the steps, because o and child may dangle afterwards; from then on the objects
    // are reached through these references.
    const Ref<GameObject> ref = o.ref();
    const Ref<GameObject> childRef = child.ref();
    engine.Destroy(o, c.delay);
    for (double s : c.steps) engine.Step(s);
    EXPECT_EQ(static_cast<bool>(ref), c.aliveAfter);
    EXPECT_EQ(static_cast<bool>(childRef), c.aliveAfter);
    // Removes a survivor before the next row. Its countdown may still be pending then, the case
    // the next test looks at.
    if (ref) engine.DestroyImmediate(*ref);
  }
}

TEST_F(HierarchyTest, AnObjectGoneBeforeItsTimedDestroyIsLeftAlone) {
  GameObject& o = engine.CreateObject("Early");
  const Ref<GameObject> ref = o.ref();
  engine.Destroy(o, 1);
  engine.DestroyImmediate(o);
  // Made after the first object is gone but before its countdown ends, so a timer that struck the
  // wrong object would show here.
  GameObject& other = engine.CreateObject("Other");
  engine.Step(2);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(other.destroyed());
}

// ---- search of active descendants

struct RigFixture : HierarchyTest {
  // root
  //   a
  //     bone        (made after c's namesake)
  //       x         (deep)
  //   b (inactive)
  //     hidden
  //   c
  //     bone
  //     x           (shallow)
  GameObject& root = engine.CreateObject("root");
  GameObject& a = Child(root, "a");
  GameObject& b = Child(root, "b");
  GameObject& c = Child(root, "c");
  // Made before a's bone although c comes after a, so creation order and hierarchy order disagree
  // and the tests can tell which one is followed.
  GameObject& cBone = Child(c, "bone");
  GameObject& aBone = Child(a, "bone");
  GameObject& deepX = Child(aBone, "x");
  GameObject& shallowX = Child(c, "x");
  GameObject& hidden = Child(b, "hidden");
  // Only b is switched off. The object below it keeps its own switch and is inactive through its
  // parent.
  RigFixture() { b.SetActive(false); }
};

TEST_F(RigFixture, FindsTheFirstActiveNamesakeInHierarchyOrder) {
  const struct {
    const char* name;
    GameObject* expected;
  } cases[] = {
      {"root", &root},   // the object itself first
      {"bone", &aBone},  // a comes before c, whatever the creation order
      {"x", &deepX},     // depth first, not level by level
      {"hidden", nullptr},
      {"b", nullptr},
      {"missing", nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Transform* found = root.transform().FindInActiveChildren(k.name);
    // The walk goes root, a, a's bone, then the x below it, so that x is found before c's, though
    // c's lies one level higher.
    EXPECT_EQ(found, k.expected ? &k.expected->transform() : nullptr);
  }
  // Searched from below, only that part counts.
  EXPECT_EQ(c.transform().FindInActiveChildren("bone"), &cBone.transform());
}

TEST_F(RigFixture, ListsTheActiveTransformsDepthFirstInChildOrder) {
  std::vector<Transform*> all;
  root.transform().GetActiveTransformsInChildren(all);
  std::vector<std::string> names;
  for (Transform* t : all) names.push_back(t->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "bone", "x", "c", "bone", "x"}));
  // Names can't tell the two bones or the two x's apart, so these places in the list are checked
  // by address.
  EXPECT_EQ(all[2], &aBone.transform());
  EXPECT_EQ(all[5], &cBone.transform());
  EXPECT_EQ(all[6], &shallowX.transform());
}

// Unlike the searches above, this one ignores the active switch and goes one level down, no
// further.
TEST_F(RigFixture, FindLooksAtDirectChildrenActiveOrNot) {
  EXPECT_EQ(root.transform().Find("b"), &b.transform());
  EXPECT_EQ(root.transform().Find("c"), &c.transform());
  EXPECT_EQ(root.transform().Find("bone"), nullptr);  // a grandchild
  EXPECT_EQ(root.transform().Find("root"), nullptr);  // not itself
  EXPECT_EQ(b.transform().Find("hidden"), &hidden.transform());
}

TEST_F(RigFixture, ATransformReferenceGoesWithItsObject) {
  const Ref<Transform> ref = aBone.transform().ref();
  EXPECT_EQ(ref.get(), &aBone.transform());
  // Destroys the parent, not the object referred to: the reference must empty for a descendant
  // too.
  engine.DestroyImmediate(a);
  EXPECT_FALSE(ref);
}

// ---- world values kept between reads

// The world values worked out from the locals alone, keeping nothing.
struct World {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};
// A root's world values are its locals; below it the parent's are worked out first. The parent's
// rotation stands on the left, as quaternion products depend on order. Results are compared by
// bits, so even a regrouped product that rounds differently would fail the tests.
World FromLocals(const Transform& t) {
  const Transform* p = t.parent();
  if (!p) return {t.localPosition, t.localRotation, t.localScale};
  const World up = FromLocals(*p);
  return {p->TransformPoint(t.localPosition), up.rotation * t.localRotation, Vector3::Scale(up.scale, t.localScale)};
}

// By the bits: -0 and 0 tell apart.
bool SameBits(const World& a, const World& b) { return std::memcmp(&a, &b, sizeof(World)) == 0; }

struct KeptWorldRig {
  // Declared first because the objects below are created through it while the rig is being built.
  Engine engine{std::make_shared<ManualClock>()};
  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }
  GameObject& root = engine.CreateObject("root");
  GameObject& mid = Child(root, "mid");
  GameObject& leaf = Child(mid, "leaf");
  GameObject& other = engine.CreateObject("other");
  KeptWorldRig() {
    root.transform().localPosition = {1, 2, 3};
    root.transform().localRotation = Quaternion::Euler(10, 20, 30);
    mid.transform().localPosition = {0, 1, 0};
    mid.transform().localRotation = Quaternion::Euler(0, 45, 0);
    mid.transform().localScale = {2, 2, 2};
    leaf.transform().localPosition = {0.5f, 0, 1};
    leaf.transform().localRotation = Quaternion::Euler(5, 0, 0);
    other.transform().localPosition = {-4, 0, 0};
    other.transform().localRotation = Quaternion::Euler(0, 0, 90);
    other.transform().localScale = {1, 3, 1};
  }
  // The results are dropped on purpose: the reads are there to make the transforms keep their
  // values.
  void ReadAll() {
    for (GameObject* o : {&root, &mid, &leaf, &other}) {
      o->transform().position();
      o->transform().rotation();
      o->transform().lossyScale();
    }
  }
  // Looks at all four objects, so a change must reach those below it and leave right answers on
  // those it doesn't touch.
  void ExpectAsFromLocals() {
    for (GameObject* o : {&root, &mid, &leaf, &other}) {
      SCOPED_TRACE(o->name());
      const Transform& t = o->transform();
      EXPECT_TRUE(SameBits(World{t.position(), t.rotation(), t.lossyScale()}, FromLocals(t)));
    }
  }
};

// Read once (so that the values are kept), changed, read again: each read answers as the
// locals do at that moment, bit for bit.
TEST(KeptWorldValues, FollowEachChangeOfTheTransformOrItsParents) {
  const struct {
    const char* what;
    bool leafPositionOnly;  // only the leaf's position read before the change
    // Gets a rig whose values have been read, and must alter the leaf's world values; the loop
    // checks that.
    std::function<void(KeptWorldRig&)> change;
  } cases[] = {
      {"the root moved", false, [](KeptWorldRig& r) { r.root.transform().localPosition = {7, 0, 0}; }},
      {"the root turned", false, [](KeptWorldRig& r) { r.root.transform().localRotation = Quaternion::Euler(0, 90, 0); }},
      {"the root scaled", false, [](KeptWorldRig& r) { r.root.transform().localScale = {3, 1, 1}; }},
      {"the root moved, only the leaf's position read before", true,
       [](KeptWorldRig& r) { r.root.transform().localPosition = {7, 0, 0}; }},
      {"the middle turned in world space", false,
       [](KeptWorldRig& r) { r.mid.transform().set_rotation(Quaternion::Euler(30, 0, 0)); }},
      {"the middle placed in world space", false,
       [](KeptWorldRig& r) { r.mid.transform().set_position({4, 5, 6}); }},
      {"the middle given another's rotation", false,
       [](KeptWorldRig& r) { r.mid.transform().localRotation = r.other.transform().localRotation; }},
      {"the leaf under another parent", false, [](KeptWorldRig& r) { r.leaf.SetParent(&r.other); }},
      {"the middle made a root", false, [](KeptWorldRig& r) { r.mid.SetParent(nullptr); }},
      {"the root placed under another", false, [](KeptWorldRig& r) { r.root.SetParent(&r.other); }},
      {"zero written over minus zero", false,
       [](KeptWorldRig& r) {
         r.root.transform().localPosition = {-0.0f, 0, 0};
         // Makes the transforms keep values worked out from minus zero. As -0.0f == 0.0f, a write
         // that looked for changes with == would miss the next one, and the root would go on
         // answering -0.
         r.ReadAll();
         r.root.transform().localPosition = {0.0f, 0, 0};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh rig for each row, so no change carries over into the next.
    KeptWorldRig rig;
    if (c.leafPositionOnly) {
      // Leaves the leaf's rotation and scale unread, so the change meets a transform that was
      // asked for one value alone.
      rig.leaf.transform().position();
    } else {
      rig.ReadAll();
    }
    const World before = FromLocals(rig.leaf.transform());
    c.change(rig);
    // Guards the row itself: if the leaf stayed the same, stale values would pass the checks below
    // unnoticed.
    EXPECT_FALSE(SameBits(FromLocals(rig.leaf.transform()), before)) << "a change that moves nothing shows nothing";
    rig.ExpectAsFromLocals();
    // The check above saw the first reads after the change; this round sees the values kept from
    // those reads.
    rig.ReadAll();
    rig.ExpectAsFromLocals();
  }
}

TEST(KeptWorldValues, ACopyOfALocalPartIsAPlainValue) {
  KeptWorldRig rig;
  rig.ReadAll();
  // auto takes the field's own type, whatever that is, so this shows that writing to such a copy
  // leaves the transform alone.
  auto copy = rig.root.transform().localPosition;
  copy = {9, 9, 9};
  EXPECT_EQ(rig.root.transform().localPosition, (Vector3{1, 2, 3}));
  rig.ExpectAsFromLocals();
  EXPECT_EQ(static_cast<const Vector3&>(copy), (Vector3{9, 9, 9}));
}

TEST(KeptWorldValues, AClonedHierarchyStartsFromItsOwnLocals) {
  KeptWorldRig rig;
  // Makes the originals keep their values before the cloning, so a clone that took them over would
  // answer for the wrong parent.
  rig.ReadAll();
  GameObject& clone = rig.engine.Instantiate(rig.root, &rig.other);
  // Goes from the root's clone through the copy of mid to the copy of leaf, each being its
  // parent's sole child.
  GameObject& leafCopy = *clone.children().front()->children().front();
  const Transform& t = leafCopy.transform();
  EXPECT_TRUE(SameBits(World{t.position(), t.rotation(), t.lossyScale()}, FromLocals(t)));
  EXPECT_NE(leafCopy.transform().position(), rig.leaf.transform().position());  // under another parent
}

// ---- layers

TEST(LayerMaskTest, NamesAndNumbersOfTheLayers) {
  const struct {
    const char* name;
    int layer;
  } named[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5},
               {"PlayerBattleUnit", 8}, {"EnemyUnit", 9}, {"Obstacle", 10}};
  for (const auto& k : named) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(LayerMask::NameToLayer(k.name), k.layer);
    EXPECT_EQ(LayerMask::LayerToName(k.layer), k.name);
  }
  // Names match by exact case, so "ui" is not "UI"; an unknown name gives -1.
  for (const char* name : {"", "ui", "Nothing"}) EXPECT_EQ(LayerMask::NameToLayer(name), -1) << name;
  // Unnamed layers and numbers outside 0 to 31 get the same empty answer.
  for (int layer : {3, 6, 31, 32, -1}) EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
  // An unknown name adds no bit: its -1 must not be used as a shift count. Layers 5 and 9 give 32
  // + 512 = 544.
  EXPECT_EQ(LayerMask::GetMask({"UI", "EnemyUnit", "Nothing"}), (1 << 5) | (1 << 9));
  EXPECT_EQ(LayerMask::GetMask({}), 0);
}

// ---- clones

class Marker : public Component {};

TEST_F(HierarchyTest, AClonedPartKeepsItsMeshBonesLayerAndShape) {
  GameObject& rig = engine.CreateObject("Rig");
  GameObject& hip = Child(rig, "Hip");
  GameObject& spine = Child(hip, "Spine");
  GameObject& part = engine.CreateObject("Helmet");
  part.set_layer(4);
  part.transform().localPosition = {1, 2, 3};
  part.AddComponent<Marker>();
  auto& skin = part.AddComponent<SkinnedMeshRenderer>();
  skin.sharedMesh = "helmet_mesh";
  // These bones belong to the rig, outside the part that is cloned.
  skin.bones = {spine.transform().ref(), hip.transform().ref()};
  skin.rootBone = hip.transform().ref();
  skin.isVisible = false;
  GameObject& strap = Child(part, "Strap");
  // Only the child is switched off, so the clone has to carry the switch object by object: the
  // copy is active, its strap is not.
  strap.SetActive(false);
  GameObject& pivot = engine.CreateObject("Pivot");

  GameObject& copy = engine.Instantiate(part, &pivot);

  EXPECT_EQ(copy.name(), "Helmet(Clone)");
  EXPECT_EQ(copy.parent(), &pivot);
  EXPECT_EQ(copy.layer(), 4);
  EXPECT_EQ(copy.transform().localPosition.y, 2);
  EXPECT_EQ(copy.GetComponent<Marker>(), nullptr);  // it makes no copy of itself
  auto* copied = copy.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &skin);
  EXPECT_EQ(copied->sharedMesh, "helmet_mesh");
  EXPECT_FALSE(copied->isVisible);
  ASSERT_EQ(copied->bones.size(), 2u);
  // The rig was not cloned with the part, so the copy must hang on the very same bones as the
  // original.
  EXPECT_EQ(copied->bones[0].get(), &spine.transform());
  EXPECT_EQ(copied->bones[1].get(), &hip.transform());
  EXPECT_EQ(copied->rootBone.get(), &hip.transform());
  ASSERT_EQ(copy.children().size(), 1u);
  // The "(Clone)" ending goes to the top object alone; children keep their names.
  EXPECT_EQ(copy.children()[0]->name(), "Strap");
  EXPECT_FALSE(copy.children()[0]->activeSelf());
  EXPECT_TRUE(copy.activeInHierarchy());
  // The original is untouched.
  EXPECT_EQ(part.parent(), nullptr);
  // The strap was copied, not moved over to the clone.
  EXPECT_EQ(part.children().size(), 1u);
}

}  // namespace
}  // namespace engine
