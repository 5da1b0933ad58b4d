/*
 * Checks Event through its public calls, with handlers that append short strings to a Lines
 * vector, so one comparison covers which handlers ran and in what order. Plain targets are held as
 * raw pointers and must outlive the last raise that reaches them. The fixture tests use components
 * instead, whose handlers are checked for life before each call, and drive deferred destruction by
 * stepping an engine.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

struct Recorder {
  std::string name;
  Lines* lines;
  void On(int v) { lines->push_back(name + std::to_string(v)); }
  // Takes the same arguments as On, so a removal with it can miss only because the operation
  // differs.
  void Other(int) { lines->push_back(name + "?"); }
};

struct Padding {
  virtual ~Padding() = default;
  int pad = 0;
};
// The Recorder part sits at an offset, so its pointer differs from the object's.
struct Derived : Padding, Recorder {};

// A free function has no target to carry a vector, so it writes to this global. It outlives each
// test, hence the clear before use.
Lines g_lines;
void Free(int v) { g_lines.push_back("free" + std::to_string(v)); }

TEST(EventTest, RunsInAdditionOrderAndRemovalTakesTheLastEqualHandler) {
  Lines lines;
  Recorder a{"a", &lines}, b{"b", &lines};
  Event<int> ev;
  ev.Add(&a, &Recorder::On);
  ev.Add(&b, &Recorder::On);
  ev.Add(&a, &Recorder::On);
  ev.Invoke(1);
  EXPECT_EQ(lines, (Lines{"a1", "b1", "a1"}));

  // The search runs from the back, so index 2 of a, b, a goes. Taking the first match instead
  // would give b2, a2 below.
  ev.Remove(&a, &Recorder::On);
  lines.clear();
  ev.Invoke(2);
  EXPECT_EQ(lines, (Lines{"a2", "b2"}));

  // Same operation on another target, another operation on the same target, never added.
  Recorder c{"c", &lines};
  ev.Remove(&c, &Recorder::On);
  ev.Remove(&a, &Recorder::Other);
  ev.Remove(&Free);
  EXPECT_EQ(ev.size(), 2u);

  // The first call takes the remaining handler of a; the second finds no match and leaves b in
  // place.
  ev.Remove(&a, &Recorder::On);
  ev.Remove(&a, &Recorder::On);
  lines.clear();
  ev.Invoke(3);
  EXPECT_EQ(lines, (Lines{"b3"}));

  // A derived and a base pointer to one object name the same handler.
  Derived d;
  d.name = "d";
  d.lines = &lines;
  // The address is converted to the class that declares On before it is stored, so it equals the
  // Recorder pointer passed to Remove. The one handler left is b.
  ev.Add(&d, &Recorder::On);
  ev.Remove(static_cast<Recorder*>(&d), &Recorder::On);
  EXPECT_EQ(ev.size(), 1u);
}

TEST(EventTest, FreeFunctionsAndKeyedCallables) {
  g_lines.clear();
  Lines lines;
  Recorder k{"k", &lines};
  Event<int> ev;
  // Duplicates are kept and each one runs; the single Remove further down takes only one of them.
  ev.Add(&Free);
  ev.Add(&Free);
  ev.Add(&k, [&](int v) { lines.push_back("lambda" + std::to_string(v)); });
  ev.Add(&k, &Recorder::On);
  ev.Add(&k, [&](int) { lines.push_back("again"); });
  ev.Invoke(1);
  EXPECT_EQ(g_lines, (Lines{"free1", "free1"}));
  EXPECT_EQ(lines, (Lines{"lambda1", "k1", "again"}));

  ev.Remove(&Free);
  ev.RemoveAll(&k);  // the callables under k; its member handler stays
  g_lines.clear();
  lines.clear();
  ev.Invoke(2);
  EXPECT_EQ(g_lines, (Lines{"free2"}));
  EXPECT_EQ(lines, (Lines{"k2"}));

  LogCapture log;
  // Both adds are refused before they reach the list, each with one logged error. The size stays
  // 2: one Free and the member handler of k.
  ev.Add(&k, Event<int>::Callback{});
  ev.Add(static_cast<Recorder*>(nullptr), &Recorder::On);
  EXPECT_EQ(ev.size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(EventTest, RaiseWithoutHandlersDoesNothing) {
  Event<std::function<void()>> request;
  bool called = false;
  request.Invoke([&] { called = true; });
  EXPECT_FALSE(called);

  // The key is a bool, not a component, so this callable has no life check and goes only by key or
  // Clear.
  request.Add(&called, [](const std::function<void()>& done) { done(); });
  request.Clear();
  request.Invoke([&] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(request.empty());
}

TEST(EventTest, AnExceptionEndsTheRaiseAndReachesTheRaiser) {
  Lines lines;
  Recorder a{"a", &lines}, c{"c", &lines};
  int key = 0;
  Event<int> ev;
  ev.Add(&a, &Recorder::On);
  ev.Add(&key, [](int) { throw std::runtime_error("boom"); });
  ev.Add(&c, &Recorder::On);
  // The throw comes from the second of three handlers, so c is not reached. The list itself is
  // unchanged and still counts all three.
  EXPECT_THROW(ev.Invoke(1), std::runtime_error);
  EXPECT_EQ(lines, (Lines{"a1"}));
  EXPECT_EQ(ev.size(), 3u);
}

TEST(EventTest, SnapshotRunsTheHandlersOfItsMoment) {
  Lines lines;
  Recorder a{"a", &lines}, b{"b", &lines}, c{"c", &lines};
  Event<int> ev;
  EXPECT_FALSE(ev.Snapshot());  // like an absent callback

  ev.Add(&a, &Recorder::On);
  ev.Add(&b, &Recorder::On);
  // The snapshot shares the current list, so the next Add copies it to a new one. The snapshot
  // keeps a, b while the event goes on to a, b, c and then b, c.
  std::function<void(int)> action = ev.Snapshot();
  ev.Add(&c, &Recorder::On);
  ev.Remove(&a, &Recorder::On);
  action(1);
  EXPECT_EQ(lines, (Lines{"a1", "b1"}));
  lines.clear();
  ev.Invoke(2);
  EXPECT_EQ(lines, (Lines{"b2", "c2"}));
}

// Changes the event from inside its own raise. The raise holds the list m, b, so removing m builds
// a new list with b; removing b then empties that one, and the add starts another with just c. The
// raise still finishes on m, b.
struct Mutator {
  Event<int>* ev;
  Recorder* later;
  Recorder* added;
  int runs = 0;
  void On(int) {
    ++runs;
    ev->Remove(this, &Mutator::On);
    ev->Remove(later, &Recorder::On);
    ev->Add(added, &Recorder::On);
  }
};

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Lines lines;
  Recorder b{"b", &lines}, c{"c", &lines};
  Event<int> ev;
  Mutator m{&ev, &b, &c};
  ev.Add(&m, &Mutator::On);
  ev.Add(&b, &Recorder::On);
  ev.Invoke(1);
  EXPECT_EQ(m.runs, 1);
  EXPECT_EQ(lines, (Lines{"b1"}));  // removed during the raise, after it began
  lines.clear();
  ev.Invoke(2);
  EXPECT_EQ(m.runs, 1);
  EXPECT_EQ(lines, (Lines{"c2"}));
}

// Not derived from Component, so a handler added through it finds the component by dynamic_cast,
// which needs the type to be polymorphic.
struct IListener {
  virtual ~IListener() = default;
  virtual void Heard(int v) = 0;
};

class Listener : public Component, public IListener {
 public:
  Listener(Lines& lines, std::string name) : lines_(lines), name_(std::move(name)) {}
  void On(int v) { lines_.push_back(name_ + std::to_string(v)); }
  void Heard(int v) override { lines_.push_back(name_ + "heard" + std::to_string(v)); }

 private:
  Lines& lines_;
  std::string name_;
};

// Member order matters: listeners keep a reference to lines, so it is declared before the engine
// and destroyed after it. The clock comes first too, because the engine is built from it.
struct EventComponentTest : ::testing::Test {
  Lines lines;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{clock};
  // Each listener gets an object of its own, so destroying one leaves the other alone.
  Listener& Make(const std::string& name) {
    return engine.CreateObject(name).AddComponent<Listener>(lines, name);
  }
};

TEST_F(EventComponentTest, ADestroyedComponentsHandlersAreNeverCalled) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Event<int> ev;
  ev.Add(&a, &Listener::On);
  ev.Add(static_cast<IListener*>(&a), &IListener::Heard);  // through an interface
  ev.Add(&b, &Listener::On);
  ev.Add(&b, [this](int v) { lines.push_back("lambda" + std::to_string(v)); });
  // Taken while all four handlers are live, so it later shows that a snapshot also skips the dead.
  auto action = ev.Snapshot();

  engine.DestroyImmediate(a);
  ev.Add(&a, &Listener::On);  // gone, though its memory stays until the frame ends
  ev.Invoke(1);
  action(1);
  // The first pair comes from Invoke, the second from the snapshot, which still lists a's two
  // handlers but passes over them.
  EXPECT_EQ(lines, (Lines{"b1", "lambda1", "b1", "lambda1"}));
  EXPECT_EQ(ev.size(), 2u);

  // At the end of the frame: until then the component is still there.
  engine.Destroy(b.gameObject());
  lines.clear();
  ev.Invoke(2);
  EXPECT_EQ(lines, (Lines{"b2", "lambda2"}));
  engine.Step(0.016);
  lines.clear();
  ev.Invoke(3);
  action(3);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(ev.empty());
  EXPECT_FALSE(ev.Snapshot());
}

TEST_F(EventComponentTest, AComponentDestroyedDuringARaiseIsSkipped) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Event<int> ev;
  // Both handlers are live when the raise starts, so b stays in its list; the check just before
  // each call is what skips it.
  ev.Add(&a, [&](int) { engine.DestroyImmediate(b.gameObject()); });
  ev.Add(&b, &Listener::On);
  ev.Invoke(1);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ev.size(), 1u);
}

struct UnitInfo {
  int level = 1;
};
struct Trainer {
  const UnitInfo* seen = nullptr;
  void Train(UnitInfo& u) {
    seen = &u;
    ++u.level;
  }
};

TEST(EventTest, ArgumentsPassAsTheHandlersTakeThem) {
  UnitInfo unit;
  Trainer t;
  Event<UnitInfo&> trained;
  trained.Add(&t, &Trainer::Train);
  trained.Add(&t, &Trainer::Train);
  trained.Invoke(unit);
  // Both calls work on the caller's object: 1 + 2 = 3. A copy made on the way would leave the
  // level at 1 and give seen another address.
  EXPECT_EQ(unit.level, 3);
  EXPECT_EQ(t.seen, &unit);

  Lines lines;
  int key = 0;
  Event<std::string, int> named;
  // Takes its string by value, yet the next handler must still see "x": arguments are handed to
  // each handler as lvalues, so this one copies and does not move them.
  named.Add(&key, [&](std::string s, int n) { lines.push_back(s + std::to_string(n)); });
  named.Add(&key, [&](const std::string& s, const int& n) { lines.push_back(s + std::to_string(n)); });
  named.Invoke("x", 1);
  EXPECT_EQ(lines, (Lines{"x1", "x1"}));
}

}  // namespace
}  // namespace engine
