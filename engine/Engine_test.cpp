/*
 * Checks the engine's frame loop, object tree, component lookup, scenes, timers and destruction by
 * driving it with explicit steps on a manual clock. Small components write a line from their hooks
 * into a shared journal, so the order of engine calls becomes a list of strings that a test
 * compares with the expected one. Destroy and LoadScene only ask; their effect is checked after
 * the next frame, while DestroyImmediate and SetActive are checked at once. Tests that look at one
 * frame clear the journal just before it. A component reference must not be used once its owner
 * has been destroyed and a frame has ended, so later checks go through Ref, Find or the journal.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

// Components hold this by reference and append to the same list, so lines of different components
// stand in the order the hooks ran. It must outlive every component that writes to it.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
};

class Probe : public Component {
 public:
  Probe(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { j_.Add(tag_ + ".Awake"); }
  void OnEnable() override { j_.Add(tag_ + ".OnEnable"); }
  void Start() override { j_.Add(tag_ + ".Start"); }
  // Counted, not journalled, so that expected lists do not grow with the number of frames stepped.
  void Update() override { ++updates; }
  // The argument goes into the text because the engine also calls this with false, right after
  // Start, and tests must tell the two apart.
  void OnApplicationPause(bool p) override { j_.Add(tag_ + (p ? ".Pause(true)" : ".Pause(false)")); }
  void OnDisable() override { j_.Add(tag_ + ".OnDisable"); }
  void OnDestroy() override { j_.Add(tag_ + ".OnDestroy"); }

 private:
  Journal& j_;
  std::string tag_;
};

struct EngineTest : ::testing::Test {
  Journal journal;  // outlives the engine, whose shutdown still writes to it
  // Must stand before the engine, whose initializer reads it: members are built in order of
  // declaration and destroyed in reverse.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{clock};
};

TEST_F(EngineTest, LifecycleRunsInOrderAndReportsNotPausedOnceAfterStart) {
  GameObject& o = engine.CreateObject("a");
  Probe& p = o.AddComponent<Probe>(journal, "a");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // Start and the first pause report both come in the first frame. The second step adds no line,
  // only another Update, hence the unchanged list and updates at 2.
  engine.Step(0.016);
  engine.Step(0.016);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Pause(false)"}));
  EXPECT_EQ(p.updates, 2);
  engine.SetApplicationPaused(true);
  engine.DestroyImmediate(o);
  EXPECT_EQ(journal.lines.back(), "a.OnDestroy");
  // Third from the end, with a.OnDestroy last: exactly one line fits between them, the place of
  // OnDisable. No frame is stepped after SetApplicationPaused, so the report is made without
  // waiting for one.
  EXPECT_EQ(journal.lines[journal.lines.size() - 3], "a.Pause(true)");
}

TEST_F(EngineTest, InactiveObjectWakesWhenActivated) {
  GameObject& parent = engine.CreateObject("parent");
  // Switched off before the child joins and gets its component. Otherwise AddComponent would call
  // Awake and OnEnable at once, as it does on an active object.
  parent.SetActive(false);
  GameObject& child = engine.CreateObject("child");
  child.SetParent(&parent);
  child.AddComponent<Probe>(journal, "c");
  EXPECT_TRUE(journal.lines.empty());
  engine.Step(0.1);
  EXPECT_TRUE(journal.lines.empty());
  parent.SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // Off again before any frame has run, so the component has been awake and enabled but has not
  // started.
  parent.SetActive(false);
  EXPECT_EQ(journal.lines.back(), "c.OnDisable");
  // It starts in the first frame it is active and enabled, once, however often it comes and goes.
  engine.Step(0.1);
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "c.Start"), 0);
  // On, off and on with no frame between: the pending Start must neither be lost nor be queued
  // twice.
  parent.SetActive(true);
  parent.SetActive(false);
  parent.SetActive(true);
  engine.Step(0.1);
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "c.Start"), 1);
  parent.SetActive(false);
  parent.SetActive(true);
  engine.Step(0.1);
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "c.Start"), 1);

  // A component added disabled starts when it is enabled.
  Probe& late = child.AddComponent<Probe>(journal, "d");
  // The object is active here, so the component was already enabled when added. Disabling it
  // before the next frame is what holds Start back.
  late.set_enabled(false);
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "d.Start"), 0);
  late.set_enabled(true);
  engine.Step(0.1);
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "d.Start"), 1);
}

TEST_F(EngineTest, ReferencesReadAbsentAfterDestroy) {
  GameObject& o = engine.CreateObject("a");
  Probe& p = o.AddComponent<Probe>(journal, "a");
  Ref<GameObject> ro = o.ref();
  // Taken while the probe is alive. After the frame ends, p is a dangling C++ reference and only
  // rp can still be asked.
  Ref<Probe> rp = p.refAs<Probe>();
  engine.Destroy(o);  // at the end of the frame
  // Destroy has only queued the object, so the reference still reads as present until the step
  // below finishes the frame.
  EXPECT_TRUE(ro);
  engine.Step(0.1);
  EXPECT_FALSE(ro);
  // Only the object was passed to Destroy; its components go with it and their references turn
  // absent too.
  EXPECT_FALSE(rp);
  EXPECT_THROW((void)rp->updates, MissingReferenceError);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(EngineTest, FindObjectOfTypeSkipsInactiveObjects) {
  GameObject& a = engine.CreateObject("a");
  a.AddComponent<Probe>(journal, "a");
  GameObject& b = engine.CreateObject("b");
  Probe& pb = b.AddComponent<Probe>(journal, "b");
  // Leaves b's probe as the only candidate, although a was created first and its component still
  // exists.
  a.SetActive(false);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), &pb);
  b.SetActive(false);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
}

// What activeInHierarchy must say: every object up the path is active.
bool ActiveUpThePath(const GameObject& o) {
  // Starts at the object itself and follows parents up to null. It recomputes the answer from
  // activeSelf alone, so it does not depend on how the engine works out activeInHierarchy.
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (!p->activeSelf()) return false;
  }
  return true;
}

// Looks at direct children and at their own flag only: a child counts even when a parent further
// up is inactive, and an object without children gives false.
bool AnyChildActiveSelf(const GameObject& o) {
  for (const GameObject* child : o.children()) {
    if (child->activeSelf()) return true;
  }
  return false;
}

// Reads activeInHierarchy of its object from its hooks.
class Watcher : public Component {
 public:
  // One entry per hook call. If hooks run after the state has changed, OnEnable adds true and
  // OnDisable adds false, so the list has to alternate.
  std::vector<bool> seen;

 protected:
  void OnEnable() override { seen.push_back(gameObject().activeInHierarchy()); }
  void OnDisable() override { seen.push_back(gameObject().activeInHierarchy()); }
};

TEST_F(EngineTest, ActiveInHierarchyFollowsSetActiveAndReparentingAllTheWayDown) {
  GameObject& root = engine.CreateObject("root");
  GameObject& mid = engine.CreateObject("mid");
  GameObject& leaf = engine.CreateObject("leaf");
  GameObject& away = engine.CreateObject("away");
  mid.SetParent(&root);
  leaf.SetParent(&mid);
  // Inactive from the start, so that moving leaf under it later changes leaf's state by
  // reparenting alone.
  away.SetActive(false);
  Watcher& watcher = leaf.AddComponent<Watcher>();
  const std::vector<GameObject*> all{&root, &mid, &leaf, &away};

  struct Step {
    const char* what;
    std::function<void()> run;
    // Written by hand for each step, as a check on leaf that does not rest on ActiveUpThePath.
    bool leafActive;
  };
  // The steps build on each other and cannot be reordered: each starts from the tree and flags the
  // one before left. When the branch goes under the inactive root, for instance, leaf's path is
  // leaf, away, mid, root, and only root is off.
  const std::vector<Step> steps{
      {"mid off", [&] { mid.SetActive(false); }, false},
      {"leaf off under an inactive parent", [&] { leaf.SetActive(false); }, false},
      {"mid on, leaf still off", [&] { mid.SetActive(true); }, false},
      {"leaf on", [&] { leaf.SetActive(true); }, true},
      {"leaf under the inactive one", [&] { leaf.SetParent(&away); }, false},
      {"its new parent on", [&] { away.SetActive(true); }, true},
      {"root off with leaf elsewhere", [&] { root.SetActive(false); }, true},
      {"the branch under the inactive root", [&] { away.SetParent(&mid); }, false},
      {"root on again", [&] { root.SetActive(true); }, true},
      {"mid a root of its own, then root off", [&] { mid.SetParent(nullptr); root.SetActive(false); }, true},
      {"leaf under the inactive root", [&] { leaf.SetParent(&root); }, false},
      {"leaf a root", [&] { leaf.SetParent(nullptr); }, true},
  };
  for (const Step& step : steps) {
    step.run();
    // Goes over all four objects after every step, so a change that reaches leaf but leaves a
    // stale value elsewhere in the tree is caught as well.
    for (const GameObject* o : all) {
      EXPECT_EQ(o->activeInHierarchy(), ActiveUpThePath(*o)) << step.what << ": " << o->name();
      EXPECT_EQ(o->anyChildActiveSelf(), AnyChildActiveSelf(*o)) << step.what << ": " << o->name();
    }
    EXPECT_EQ(leaf.activeInHierarchy(), step.leafActive) << step.what;
  }
  // The hooks already see the new state.
  EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false, true, false, true, false, true, false, true}));
}

TEST_F(EngineTest, AnyChildActiveSelfFollowsClonesAndDestroyedChildren) {
  GameObject& parent = engine.CreateObject("parent");
  GameObject& shown = engine.CreateObject("shown");
  GameObject& hidden = engine.CreateObject("hidden");
  shown.SetParent(&parent);
  hidden.SetParent(&parent);
  hidden.SetActive(false);
  EXPECT_TRUE(parent.anyChildActiveSelf());

  // The clone gets its own children, with their active flags copied: one on, one off.
  GameObject& copy = engine.Instantiate(parent, nullptr);
  ASSERT_EQ(copy.children().size(), 2u);
  EXPECT_TRUE(copy.anyChildActiveSelf());
  // Index 0 is the clone of shown, which was attached first. With it off, only the clone of the
  // hidden child is left, so the copy reads false while the original still reads true.
  copy.children()[0]->SetActive(false);
  EXPECT_FALSE(copy.anyChildActiveSelf());
  EXPECT_TRUE(parent.anyChildActiveSelf());

  // Removes the only active child. The hidden one remains, so the parent still has a child but
  // none that is active.
  engine.DestroyImmediate(shown);
  EXPECT_FALSE(parent.anyChildActiveSelf());
  hidden.SetActive(true);
  EXPECT_TRUE(parent.anyChildActiveSelf());
  engine.Destroy(hidden);  // at the end of the frame
  // Running a frame without Step is enough to carry out the pending Destroy.
  engine.Frame();
  EXPECT_FALSE(parent.anyChildActiveSelf());
}

struct Base : Component {};
struct Derived : Base {};
// Not a Component, so a lookup by this type has to find a component that also derives from it and
// return the address of its Face part.
struct Face {
  virtual ~Face() = default;
  int face = 7;
};
struct WithFace : Component, Face {};
struct FaceFirst : Face, Component {};  // the component part not at the start

// Looks itself up from OnDestroy.
class Peer : public Component {
 public:
  std::function<void()> onDestroy;

 protected:
  void OnDestroy() override {
    // Calling an empty std::function throws, so peers without a callback are left alone.
    if (onDestroy) onDestroy();
  }
};

TEST_F(EngineTest, GetComponentAnswersFollowComponentsAddedAndDestroyed) {
  GameObject& o = engine.CreateObject("o");
  GameObject& other = engine.CreateObject("other");
  // Both lookups miss on purpose. If the engine keeps the answer "none", adding a matching
  // component has to discard it, for base classes and interfaces as well as for the exact type.
  EXPECT_EQ(o.GetComponent<Base>(), nullptr);
  EXPECT_EQ(o.GetComponent<Face>(), nullptr);
  Derived& derived = o.AddComponent<Derived>();
  Base& base = other.AddComponent<Base>();
  EXPECT_EQ(o.GetComponent<Base>(), &derived);  // not the answer kept from before it came
  EXPECT_EQ(other.GetComponent<Base>(), &base);  // each object its own answers
  EXPECT_EQ(o.GetComponent<Derived>(), &derived);
  EXPECT_EQ(other.GetComponent<Derived>(), nullptr);
  WithFace& withFace = o.AddComponent<WithFace>();
  ASSERT_EQ(o.GetComponent<Face>(), static_cast<Face*>(&withFace));  // the interface's own address
  // Reads a member through the returned pointer; an address not adjusted to the Face part would
  // not point at this field.
  EXPECT_EQ(o.GetComponent<Face>()->face, 7);
  EXPECT_EQ(withFace.GetComponent<Derived>(), &derived);
  FaceFirst& faceFirst = other.AddComponent<FaceFirst>();
  EXPECT_EQ(other.GetComponent<FaceFirst>(), &faceFirst);
  EXPECT_EQ(other.GetComponent<Face>(), static_cast<Face*>(&faceFirst));
  EXPECT_EQ(engine.FindObjectsOfType<Face>(), (std::vector<Face*>{&withFace, &faceFirst}));

  // A deferred destroy leaves it found until the frame ends; the next one is found then.
  Derived& second = o.AddComponent<Derived>();
  engine.Destroy(derived);
  EXPECT_EQ(o.GetComponent<Base>(), &derived);
  engine.Step(0.016);
  EXPECT_EQ(o.GetComponent<Base>(), &second);
  engine.DestroyImmediate(second);
  EXPECT_EQ(o.GetComponent<Base>(), nullptr);
  EXPECT_EQ(o.GetComponent<Derived>(), nullptr);

  // While an object goes, each component's OnDestroy finds the ones not yet destroyed.
  Peer& first = o.AddComponent<Peer>();
  Peer& last = o.AddComponent<Peer>();
  std::vector<Peer*> found;
  first.onDestroy = [&] { found.push_back(o.GetComponent<Peer>()); };
  last.onDestroy = [&] { found.push_back(o.GetComponent<Peer>()); };
  EXPECT_EQ(o.GetComponent<Peer>(), &first);
  engine.DestroyImmediate(o);
  // First's hook runs first and already finds last, not itself; last's hook then finds nothing. A
  // component is thus out of the lookup before its own OnDestroy is called.
  EXPECT_EQ(found, (std::vector<Peer*>{&last, nullptr}));
  EXPECT_EQ(o.GetComponent<Face>(), nullptr);
}

TEST_F(EngineTest, SingleLoadKeepsPersistentObjectsAndTakesEffectAtFrameBoundary) {
  engine.RegisterScene(0, "start", [&](Engine& e) {
    e.CreateObject("service").AddComponent<Probe>(journal, "service");
  });
  engine.RegisterScene(2, "game", [&](Engine& e) { e.CreateObject("manager").AddComponent<Probe>(journal, "manager"); });
  auto op = engine.LoadScene(0);
  // LoadScene only queues the load. Until the next step the operation is not done and the active
  // build index is still -1, the value before any scene is loaded.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.activeScene().buildIndex, -1);
  engine.Step(0.016);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine.activeScene().buildIndex, 0);
  GameObject* service = engine.Find("service");
  ASSERT_NE(service, nullptr);
  // Without this the single load of scene 2 would destroy the object along with the scene it was
  // built in.
  engine.DontDestroyOnLoad(*service);
  engine.LoadScene(2);
  engine.Step(0.016);
  EXPECT_EQ(engine.activeScene().name, "game");
  EXPECT_NE(engine.Find("service"), nullptr);
  EXPECT_NE(engine.Find("manager"), nullptr);

  engine.RegisterScene(5, "battle", [&](Engine& e) { e.CreateObject("enemy"); });
  // Loaded by name this time. An additive load brings in its objects but leaves "game" as the
  // active scene.
  engine.LoadScene("battle", LoadSceneMode::Additive);
  engine.Step(0.016);
  EXPECT_EQ(engine.activeScene().name, "game");
  EXPECT_NE(engine.Find("enemy"), nullptr);
  // Also waits for the next frame, and takes only the objects that battle created.
  engine.UnloadScene("battle");
  engine.Step(0.016);
  EXPECT_EQ(engine.Find("enemy"), nullptr);
  EXPECT_NE(engine.Find("manager"), nullptr);
}

TEST_F(EngineTest, SceneObjectsWakeAfterTheWholeSceneIsBuilt) {
  engine.RegisterScene(0, "start", [&](Engine& e) {
    e.CreateObject("a").AddComponent<Probe>(journal, "a");
    // Stands before a.Awake in the expected list although the component has been added by now:
    // while a scene is being built, hooks are held back. Outside a build, AddComponent wakes a
    // component immediately.
    journal.Add("built a");
    e.CreateObject("b").AddComponent<Probe>(journal, "b");
  });
  engine.LoadScene(0);
  engine.Step(0.016);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"built a", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                                     "a.Start", "a.Pause(false)", "b.Start", "b.Pause(false)"}));
}

TEST_F(EngineTest, EachLoadIsAnnouncedAfterItsObjectsWokeAndBeforeTheyStart) {
  engine.RegisterScene(0, "start", [&](Engine& e) { e.CreateObject("a").AddComponent<Probe>(journal, "a"); });
  engine.RegisterScene(5, "battle", [&](Engine& e) { e.CreateObject("b").AddComponent<Probe>(journal, "b"); });
  // &journal serves as the key under which the handler is stored, and RemoveAll below uses the
  // same key. The active index is journalled too: battle is announced as scene 5 while 0 stays
  // active.
  engine.sceneLoaded.Add(&journal, [&](Scene scene) {
    journal.Add("loaded " + scene.name + " " + std::to_string(scene.buildIndex) + " active " +
                std::to_string(engine.activeScene().buildIndex));
  });
  engine.LoadScene(0);
  engine.Step(0.016);
  engine.LoadScene("battle", LoadSceneMode::Additive);
  engine.Step(0.016);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "loaded start 0 active 0", "a.Start", "a.Pause(false)",
                                      "b.Awake", "b.OnEnable", "loaded battle 5 active 0", "b.Start",
                                      "b.Pause(false)"}));
  engine.sceneLoaded.RemoveAll(&journal);
}

TEST_F(EngineTest, TemplatesBuildObjectsThatWakeAfterwards) {
  // The builder runs on Instantiate, not here. Components it adds wake once it has returned.
  engine.RegisterTemplate("_Thing", [&](GameObject& o) { o.AddComponent<Probe>(journal, "t"); });
  GameObject* o = engine.Instantiate("_Thing");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name(), "_Thing(Clone)");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  // Created just before the failing call so that it is in place to catch the error. An unknown
  // template gives nullptr and a log entry, not an exception.
  LogCapture log;
  EXPECT_EQ(engine.Instantiate("missing"), nullptr);
  EXPECT_TRUE(log.Contains("missing", LogLevel::Error));
}

TEST_F(EngineTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created before the probe, so its Update throws first. The probe's count of 1 shows that the
  // rest of the pass still ran.
  engine.CreateObject("t").AddComponent<Thrower>();
  Probe& p = engine.CreateObject("p").AddComponent<Probe>(journal, "p");
  LogCapture log;
  engine.Step(0.1);
  EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
  EXPECT_EQ(p.updates, 1);
}

TEST_F(EngineTest, TimeScalesGameTimeButNotRealTime) {
  engine.Step(0.5);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.5f);
  // From here game time stands still: the second half second leaves time() at 0.5 and deltaTime()
  // at 0, while the unscaled and real-time values go on.
  engine.set_timeScale(0);
  engine.Step(0.5);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine.unscaledDeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(engine.time(), 0.5f);
  EXPECT_DOUBLE_EQ(engine.realtimeSinceStartup(), 1.0);
  EXPECT_EQ(engine.frameCount(), 2);
  // The added 1000 is the two half-second steps in milliseconds; UTC time ignores the time scale.
  EXPECT_EQ(engine.UtcNowMilliseconds(), 1'767'225'600'000 + 1000);
}

TEST_F(EngineTest, MainThreadQueueRunsPostsOncePerFrame) {
  int runs = 0;
  engine.queue().Post([&] {
    ++runs;
    // Posted while the queue is being run, so it must wait. If it ran in the same frame, a job
    // that posts itself again would never let the frame end.
    engine.queue().Post([&] { ++runs; });  // next frame
  });
  engine.Step(0.01);
  EXPECT_EQ(runs, 1);
  engine.Step(0.01);
  EXPECT_EQ(runs, 2);
}

TEST_F(EngineTest, InvokeCallsAfterGameTimeAndStopsWithItsOwner) {
  Probe& p = engine.CreateObject("p").AddComponent<Probe>(journal, "p");
  int calls = 0;
  p.Invoke("Tick", [&] { ++calls; }, 1.0f);
  engine.Step(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(p.IsInvoking("Tick"));
  // Two steps of 0.5 reach the delay of 1.0 exactly, and that is enough for the call to be made.
  engine.Step(0.5);
  EXPECT_EQ(calls, 1);
  // The fourth argument makes it repeat: due after 0.1 and then every 0.1. Each later step of 0.1
  // would add a call, so the unchanged count at the end shows that destroying the owner cancelled
  // it.
  p.Invoke("Tick", [&] { ++calls; }, 0.1f, 0.1f);
  engine.Step(0.1);
  EXPECT_EQ(calls, 2);
  engine.DestroyImmediate(p.gameObject());
  engine.Step(0.1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(FixedStepTest, RunsOncePerStepOfGameTimeAndNotWhileStopped) {
  struct Physics : Component {
    int steps = 0;
    float seen = 0;
    void FixedUpdate() override {
      ++steps;
      // Inside FixedUpdate deltaTime() is the fixed step of 0.02, not the 0.05 of the frame around
      // it.
      seen = engine().deltaTime();
    }
  };
  Engine e{std::make_shared<ManualClock>()};
  Physics& p = e.CreateObject("p").AddComponent<Physics>();
  e.Step(0.05);  // 2 steps, 0.01 s carried over
  EXPECT_EQ(p.steps, 2);
  EXPECT_FLOAT_EQ(p.seen, 0.02f);
  // The 0.01 carried over plus this 0.01 makes one full step of 0.02.
  e.Step(0.01);
  EXPECT_EQ(p.steps, 3);
  e.set_timeScale(0);
  e.Step(1.0);
  EXPECT_EQ(p.steps, 3);
  e.set_timeScale(1);
  e.Step(5.0);  // capped at a third of a second of steps
  // A third of a second holds 16 whole steps of 0.02 (0.32 s). Without the cap, 5 seconds would
  // run 250.
  EXPECT_EQ(p.steps, 3 + 16);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Logs the per-frame hooks it has; the others are left to the base.
class Updates : public Component {
 public:
  Updates(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    j_.Add(tag_ + ".Update");
    if (onUpdate) onUpdate();
  }

 private:
  Journal& j_;
  std::string tag_;
};

// Added between two Updates components in the first test below, yet its line comes after all of
// theirs: the late pass begins when the update pass is over.
class LateOnly : public Component {
 public:
  LateOnly(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}

 protected:
  void LateUpdate() override { j_.Add(tag_ + ".LateUpdate"); }

 private:
  Journal& j_;
  std::string tag_;
};

// Added last in the test below, yet its line comes first, since fixed steps run before the update
// pass.
class FixedOnly : public Component {
 public:
  FixedOnly(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}

 protected:
  void FixedUpdate() override { j_.Add(tag_ + ".FixedUpdate"); }

 private:
  Journal& j_;
  std::string tag_;
};

TEST_F(EngineTest, EachHookRunsInOrderOfAdditionAndSeesChangesMadeEarlierInItsPass) {
  Updates& a = engine.CreateObject("a").AddComponent<Updates>(journal, "a");
  engine.CreateObject("b").AddComponent<LateOnly>(journal, "b");
  Updates& c = engine.CreateObject("c").AddComponent<Updates>(journal, "c");
  Updates& d = engine.CreateObject("d").AddComponent<Updates>(journal, "d");
  engine.CreateObject("f").AddComponent<FixedOnly>(journal, "f");
  const std::vector<std::string> all{"f.FixedUpdate", "a.Update", "c.Update", "d.Update", "b.LateUpdate"};
  // Exactly one fixed step long, so each frame gives one FixedUpdate line.
  engine.Step(0.02);
  EXPECT_EQ(journal.lines, all);

  // A component enabled by an earlier one runs in the same pass; one destroyed is skipped.
  c.set_enabled(false);
  // Runs in a's Update, before the walk reaches c and d. Both changes must therefore show in this
  // very pass.
  a.onUpdate = [&] {
    c.set_enabled(true);
    engine.DestroyImmediate(d);
  };
  journal.lines.clear();
  engine.Step(0.02);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"f.FixedUpdate", "a.Update", "c.Update", "b.LateUpdate"}));

  // Has to be cleared: the callback holds d by reference, and d no longer exists in the next
  // frame.
  a.onUpdate = nullptr;
  journal.lines.clear();
  engine.Step(0.02);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"f.FixedUpdate", "a.Update", "c.Update", "b.LateUpdate"}));
}


TEST_F(EngineTest, ComponentsHiddenForFramesComeBackInTheirPlaceAndThoseAheadJoinTheRunningPass) {
  Updates& a = engine.CreateObject("a").AddComponent<Updates>(journal, "a");
  Updates& b = engine.CreateObject("b").AddComponent<Updates>(journal, "b");
  GameObject& c_object = engine.CreateObject("c");
  c_object.AddComponent<Updates>(journal, "c");
  Updates& d = engine.CreateObject("d").AddComponent<Updates>(journal, "d");
  LateOnly& late = engine.CreateObject("late").AddComponent<LateOnly>(journal, "late");
  engine.Step(0.02);

  // Three ways out of the passes: a disabled component, an inactive object, and a component of the
  // late pass.
  b.set_enabled(false);
  c_object.SetActive(false);
  late.set_enabled(false);
  journal.lines.clear();
  engine.StepFrames(3, 0.02);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Update", "d.Update", "a.Update", "d.Update", "a.Update",
                                                      "d.Update"}));

  // Shown again from inside the pass: the one ahead of the walk and the late one run in this
  // frame, the one behind it from the next, each in its old place.
  a.onUpdate = [&] {
    c_object.SetActive(true);
    late.set_enabled(true);
  };
  // The walk has already passed b's place when d runs, so b's first call comes in the next frame.
  d.onUpdate = [&] { b.set_enabled(true); };
  journal.lines.clear();
  engine.Step(0.02);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "late.LateUpdate"}));
  a.onUpdate = nullptr;
  // This callback refers to b, which is destroyed further down while d goes on updating.
  d.onUpdate = nullptr;
  journal.lines.clear();
  engine.Step(0.02);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update", "late.LateUpdate"}));

  // Enabled again and destroyed before the next pass: it is not called, nor read once freed.
  b.set_enabled(false);
  // Lets a full frame go by with b disabled, so that enabling it is a return from hiding and not
  // the undoing of a change within one frame.
  engine.Step(0.02);
  b.set_enabled(true);
  engine.DestroyImmediate(b);
  journal.lines.clear();
  engine.StepFrames(2, 0.02);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "late.LateUpdate",
                                                      "a.Update", "c.Update", "d.Update", "late.LateUpdate"}));
}

// Writes its OnDestroy and its freeing to the journal, and runs `onDestroy` from its hook.
class Mortal : public Component {
 public:
  Mortal(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}
  // Separates the moment of freeing from OnDestroy. It also runs when the engine itself is
  // destroyed, so the journal must still be alive then.
  ~Mortal() override { j_.Add(tag_ + ".freed"); }
  std::function<void()> onDestroy;

 protected:
  void OnDestroy() override {
    j_.Add(tag_ + ".OnDestroy");
    if (onDestroy) onDestroy();
  }

 private:
  Journal& j_;
  std::string tag_;
};

TEST_F(EngineTest, ObjectsAskedToGoAreDestroyedInCreationOrderWithThoseAskedMeanwhile) {
  struct Case {
    const char* what;
    std::vector<int> asked;  // objects 0..4, in the order Destroy is called
    // From the OnDestroy of `from`: Destroy of object `then` (-1: none) and of the component
    // on object 4 (which itself stays) when `component` is set.
    int from, then;
    bool component;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases{
      {"asked in reverse", {3, 1, 0}, -1, -1, false, {"o0", "o1", "o3"}},
      {"a later one asked meanwhile joins the pass", {2, 0}, 0, 1, false, {"o0", "o1", "o2"}},
      // The earlier one waits for the next pass, which takes the components asked for first.
      {"an earlier one asked meanwhile waits for the next pass", {1, 2}, 2, 0, true, {"o1", "o2", "c4", "o0"}},
      {"a later one asked meanwhile comes before a component", {0, 3}, 0, 2, true, {"o0", "o2", "o3", "c4"}},
  };
  for (const Case& c : cases) {
    // Declared outside the inner block so that it outlives the engine, whose remaining components
    // write their freed lines as it goes.
    Journal log;
    {
      // A new engine for each case, so that objects 0 to 4 are again the only ones and their
      // creation order matches their index.
      Engine e{clock};
      std::vector<GameObject*> objects;
      std::vector<Mortal*> mortals;
      for (int i = 0; i < 5; ++i) {
        objects.push_back(&e.CreateObject("o" + std::to_string(i)));
        mortals.push_back(&objects.back()->AddComponent<Mortal>(log, "o" + std::to_string(i)));
      }
      // A second component on object 4 that can be destroyed alone, leaving its object and the
      // component o4 in place.
      Mortal& extra = objects[4]->AddComponent<Mortal>(log, "c4");
      e.Step(0.02);
      if (c.from >= 0) {
        mortals[static_cast<size_t>(c.from)]->onDestroy = [&, c] {
          if (c.then >= 0) e.Destroy(*objects[static_cast<size_t>(c.then)]);
          if (c.component) e.Destroy(extra);
        };
      }
      for (int i : c.asked) e.Destroy(*objects[static_cast<size_t>(i)]);
      // One step must carry out everything, including what is asked for from within OnDestroy. In
      // the third case o2's hook asks for o0, which lies behind it, and for c4; a further pass in
      // the same frame then takes c4 and after it o0.
      e.Step(0.02);
      std::vector<std::string> destroyed;
      for (const std::string& line : log.lines) {
        // Cuts the tag at the dot, so "o1.OnDestroy" becomes "o1"; the freed lines are skipped
        // here.
        if (line.ends_with(".OnDestroy")) destroyed.push_back(line.substr(0, line.find('.')));
      }
      EXPECT_EQ(destroyed, c.order) << c.what;
      // Everything destroyed is freed by the frame's end; the rest lives on.
      for (const std::string& tag : c.order) {
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), tag + ".freed"), log.lines.end()) << c.what << ' ' << tag;
      }
      // Only tags starting with 'o' stand for whole objects. In the third case o1, o2 and o0 go
      // and c4 is just a component, so 5 - 3 = 2 objects remain.
      const auto gone = std::count_if(c.order.begin(), c.order.end(), [](const std::string& t) { return t[0] == 'o'; });
      EXPECT_EQ(e.objectCount(), static_cast<size_t>(5 - gone)) << c.what;
      log.lines.clear();
    }
  }
}

TEST_F(EngineTest, WhatIsDestroyedIsFreedAtTheFramesEndWhateverItsAgeAndTheRestKeepsItsHooks) {
  // Many objects, so that the oldest and the newest stand far apart on every list.
  std::vector<GameObject*> objects;
  std::vector<Updates*> updates;
  for (int i = 0; i < 40; ++i) {
    objects.push_back(&engine.CreateObject("u" + std::to_string(i)));
    updates.push_back(&objects.back()->AddComponent<Updates>(journal, "u" + std::to_string(i)));
  }
  Mortal& oldest = objects[0]->AddComponent<Mortal>(journal, "m0");
  Mortal& middle = objects[20]->AddComponent<Mortal>(journal, "m20");
  engine.Step(0.02);

  // Tags of the Update lines since the journal was last cleared, in call order, without the lines
  // written by Mortal.
  const auto Updated = [&] {
    std::vector<std::string> tags;
    for (const std::string& line : journal.lines) {
      if (line.ends_with(".Update")) tags.push_back(line.substr(0, line.find('.')));
    }
    return tags;
  };
  const auto Freed = [&](const std::string& tag) {
    return std::find(journal.lines.begin(), journal.lines.end(), tag + ".freed") != journal.lines.end();
  };

  // A component of a live object, the oldest and the newest object together, and one in the middle.
  journal.lines.clear();
  engine.Destroy(middle);
  engine.Destroy(*objects[39]);
  // Takes one component off the oldest object, whose Mortal must still be found afterwards.
  engine.DestroyImmediate(*updates[0]);
  engine.Step(0.02);
  EXPECT_TRUE(Freed("m20"));
  EXPECT_EQ(objects[20]->GetComponent<Mortal>(), nullptr);
  EXPECT_EQ(objects[0]->GetComponent<Updates>(), nullptr);
  EXPECT_EQ(objects[0]->GetComponent<Mortal>(), &oldest);

  journal.lines.clear();
  engine.Destroy(*objects[0]);
  engine.Destroy(*objects[38]);
  engine.Step(0.02);
  EXPECT_TRUE(Freed("m0"));
  // Of 40 objects u39, u0 and u38 are gone; u20 lost a component but lives on.
  EXPECT_EQ(engine.objectCount(), 37u);
  EXPECT_EQ(engine.Find("u0"), nullptr);
  EXPECT_EQ(engine.Find("u38"), nullptr);
  EXPECT_EQ(engine.Find("u20"), objects[20]);

  // The survivors keep their hooks, in order, and new ones join after them.
  engine.CreateObject("late").AddComponent<Updates>(journal, "late");
  journal.lines.clear();
  engine.Step(0.02);
  engine.Step(0.02);
  // Only the third frame with the newcomer is compared, so the list shows the lasting order and
  // not that of the frame it joined.
  journal.lines.clear();
  engine.Step(0.02);
  std::vector<std::string> expected;
  // u1 to u37 survive, which makes 37 tags, followed by the newcomer.
  for (int i = 1; i < 38; ++i) expected.push_back("u" + std::to_string(i));
  expected.push_back("late");
  EXPECT_EQ(Updated(), expected);
}

}  // namespace
}  // namespace engine
