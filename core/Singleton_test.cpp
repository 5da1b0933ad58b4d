#include "core/Singleton.h"

#include <gtest/gtest.h>

namespace burrow {
namespace {

struct Manager : Singleton<Manager> {};

struct Service : EssentialSingleton<Service> {
  static inline int destroyed = 0;
  static inline bool loaded = false;
  int id = 0;

 protected:
  void DestroyBehaviour() override {
    ++destroyed;
    loaded = false;  // like a loaded flag of a real service
  }
};

struct FromTemplate : AutoSingleton<FromTemplate> {
  static constexpr const char* pathToResources = "_FromTemplate";
  static constexpr bool dontDestroy = true;
};
struct Bare : AutoSingleton<Bare> {};
struct BrokenTemplate : AutoSingleton<BrokenTemplate> {
  static constexpr const char* pathToResources = "_Nothing";
};

struct SingletonTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  void SetUp() override {
    Service::destroyed = 0;
    Service::loaded = false;
  }
};

TEST_F(SingletonTest, DuplicateEssentialServiceIsDestroyedAtOnceAndRunsItsCleanUp) {
  int next_id = 1;
  engine.RegisterScene(0, "start", [&](engine::Engine& e) {
    e.CreateObject("service A").AddComponent<Service>().id = next_id++;
    e.CreateObject("service B").AddComponent<Service>().id = next_id++;
  });
  engine.LoadScene(0);
  engine.Step(0.016);
  ASSERT_NE(Service::Instance(), nullptr);
  EXPECT_EQ(Service::Instance()->id, 1);
  EXPECT_EQ(engine.Find("service B"), nullptr);  // gone within the load, not at the end of the frame
  EXPECT_EQ(Service::destroyed, 1);

  // Reloading the start scene: the new copy is the duplicate while the old one lives.
  Service::loaded = true;
  engine.LoadScene(0);
  engine.Step(0.016);
  EXPECT_EQ(Service::Instance()->id, 1);
  EXPECT_TRUE(Service::Instance()->gameObject().persistent());
  EXPECT_EQ(Service::destroyed, 3);
  EXPECT_FALSE(Service::loaded);  // a duplicate's clean-up clears the survivor's flag

  // Once the old one is destroyed, the next copy to wake becomes the instance.
  engine.DestroyImmediate(Service::Instance()->gameObject());
  EXPECT_EQ(Service::Instance(), nullptr);
  engine.LoadScene(0);
  engine.Step(0.016);
  ASSERT_NE(Service::Instance(), nullptr);
  EXPECT_EQ(Service::Instance()->id, 5);
}

TEST_F(SingletonTest, SceneManagerIsFoundAfreshAfterASceneChangeAndNeverWhileInactive) {
  engine.RegisterScene(2, "game", [](engine::Engine& e) { e.CreateObject("manager").AddComponent<Manager>(); });
  engine.LoadScene(2);
  engine.Step(0.016);
  Manager* first = Manager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Manager::Instance(), first);

  engine.LoadScene(2);
  engine.Step(0.016);
  Manager* second = Manager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, engine.FindObjectOfType<Manager>());

  second->gameObject().SetActive(false);
  engine.LoadScene(2);
  engine.Step(0.016);
  engine.FindObjectOfType<Manager>()->gameObject().SetActive(false);
  EXPECT_EQ(Manager::Instance(), nullptr);
  engine.CreateObject("late").AddComponent<Manager>();
  EXPECT_NE(Manager::Instance(), nullptr);  // asked again on the next access
}

TEST_F(SingletonTest, SceneManagerMissedOnceIsFoundOnceItCanBe) {
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance(), nullptr);
  // Brought in by an activation, of its own object or of a parent.
  engine::GameObject& holder = engine.CreateObject("holder");
  holder.SetActive(false);
  holder.AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr);
  holder.SetActive(true);
  EXPECT_EQ(Manager::Instance(), holder.GetComponent<Manager>());
  engine.DestroyImmediate(holder);
  EXPECT_EQ(Manager::Instance(), nullptr);

  engine::GameObject& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  engine::GameObject& child = engine.CreateObject("child");
  Manager& underParent = child.AddComponent<Manager>();
  child.SetParent(&parent);
  EXPECT_EQ(Manager::Instance(), nullptr);
  child.SetParent(nullptr);
  EXPECT_EQ(Manager::Instance(), &underParent);
  engine.DestroyImmediate(child);

  // Another engine's objects are looked for once it is the current one again.
  engine.Step(0.016);
  {
    engine::Engine inner{clock};
    EXPECT_EQ(Manager::Instance(), nullptr);
    {
      engine::Engine innermost{clock};
      EXPECT_EQ(Manager::Instance(), nullptr);
    }
    Manager& inInner = inner.CreateObject("inner").AddComponent<Manager>();
    {
      engine::Engine innermost{clock};
      EXPECT_EQ(Manager::Instance(), nullptr);
    }
    EXPECT_EQ(Manager::Instance(), &inInner);
  }
  EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(SingletonTest, AutoSingletonCreatesFromItsTemplateOrAsABareObject) {
  engine.RegisterScene(1, "menu", [](engine::Engine&) {});
  engine.RegisterTemplate("_FromTemplate", [](engine::GameObject& o) { o.AddComponent<FromTemplate>(); });

  FromTemplate* t = FromTemplate::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->gameObject().name(), "_FromTemplate(Clone)");
  EXPECT_EQ(FromTemplate::Instance(), t);
  Bare* b = Bare::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gameObject().name(), "Bare");

  engine.LoadScene(1);
  engine.Step(0.016);
  EXPECT_EQ(FromTemplate::Instance(), t);  // kept across the load
  EXPECT_NE(engine.Find("_FromTemplate(Clone)"), nullptr);
  EXPECT_EQ(engine.Find("Bare"), nullptr);  // not kept
  EXPECT_NE(Bare::Instance(), nullptr);     // and made again on the next access
}

TEST_F(SingletonTest, AutoSingletonWithAMissingTemplateFailsAndStoresNothing) {
  EXPECT_THROW(BrokenTemplate::Instance(), std::runtime_error);
  engine.RegisterTemplate("_Nothing", [](engine::GameObject&) {});
  EXPECT_THROW(BrokenTemplate::Instance(), std::runtime_error);
  EXPECT_EQ(engine.FindObjectOfType<BrokenTemplate>(), nullptr);
}

}  // namespace
}  // namespace burrow
