// Resource icons flying to their counters: when each icon leaves and goes, where it starts
// and lands, what a missing counter does, the icons' size, and the two-rectangle request's
// single completion.

#include "market/ResourceAnimationsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Destination = TypePivotAnimationDestination;
using engine::Vector2;

// Sets up a HUD with five counters, a popup holding the reward the icons start from, and the
// manager with its own canvas. Time moves only through Step, so departures and landings fall on
// known frames.
class FlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hud_ = &Canvas("HUD", 100);
    food_ = &Rect(*hud_, "Food", {300, 800}, {160, 60});
    sc_ = &Rect(*hud_, "SC", {300, 700}, {160, 60});
    hc_ = &Rect(*hud_, "HC", {300, 600}, {160, 60});
    dwellers_ = &Rect(*hud_, "Dwellers", {300, 500}, {160, 60});
    gunpowder_ = &Rect(*hud_, "Gunpowder", {300, 400}, {160, 60});
    start_ = &Rect(Canvas("Popup", 50), "Reward", {-300, -600}, {120, 120});
    engine::GameObject& root = engine.CreateObject("Flights");
    engine::GameObject& canvas = engine.CreateObject("Animation Canvas");
    // The manager sits on the parent, so the canvas's children are just the icons and markers,
    // which is what Icons and the child counts rely on.
    canvas.SetParent(&root);
    canvas.AddComponent<engine::ui::RectTransform>().Stretch();
    auto& overlay = canvas.AddComponent<engine::ui::Canvas>();
    overlay.sortingOrder = 200;
    manager_ = &root.AddComponent<ResourceAnimationsManager>();
    manager_->_animationCanvas = overlay.refAs<engine::ui::Canvas>();
    // With the 0.1 delay below, icons leave at 0, 0.1, 0.2, 0.3 and 0.4 s; the times expected in
    // the tests follow from this.
    manager_->_amountAnimations = 5;
    manager_->_delayToSpawnEachResource = 0.1f;
    manager_->_centerOffsetRadius = 0;  // the tests read exact places
    canvas_ = &canvas;
  }

  engine::GameObject& Canvas(const std::string& name, int order) {
    engine::GameObject& o = engine.CreateObject(name);
    o.AddComponent<engine::ui::RectTransform>().Stretch();
    o.AddComponent<engine::ui::Canvas>().sortingOrder = order;
    return o;
  }
  engine::ui::RectTransform& Rect(engine::GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    rect.set_anchoredPosition(at);
    rect.sizeDelta = size;
    return rect;
  }
  void HandOverHud() {
    // The fourth argument is the energy counter; the dwellers rectangle stands in for it, so both
    // kinds lead to the same place.
    GameEvents::OnInitializedGameHUD.Invoke(*food_, *sc_, *hc_, *dwellers_, *gunpowder_, *dwellers_);
  }
  void Fly(Destination to, float duration, Vector2 size = {0, 0}, bool fromWorld = false,
           engine::ui::RectTransform* from = nullptr) {
    // Sprite and callback are empty: the tests look at places, sizes and times, and a request by
    // kind does not call back.
    GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(
        from ? *from : *start_, to, nullptr, duration, engine::Ease::Linear, GameEvents::Callback{}, fromWorld, size);
  }
  // The icons in flight, oldest first.
  std::vector<engine::GameObject*> Icons() const {
    std::vector<engine::GameObject*> icons;
    for (engine::GameObject* child : canvas_->children()) {
      // Markers share the canvas but carry no AnimatedResource, which is what tells the two apart.
      if (child->GetComponent<AnimatedResource>() && !child->destroyed()) icons.push_back(child);
    }
    return icons;
  }
  static Vector2 CentreOf(const engine::GameObject& o) {
    const auto rect = engine::render::LaidOutRect(o);
    // Records a failure without stopping, so the empty case still needs a value to return: the
    // zero vector below.
    EXPECT_TRUE(rect) << o.name();
    return rect ? Vector2{rect->x + rect->w / 2, rect->y + rect->h / 2} : Vector2{};
  }
  // The clock reads the frame's time while the frame runs.
  void Step(double seconds) {
    // Advanced before the engine runs, so a callback fired within the first 0.05 step records
    // 0.05, not 0.
    now_ += seconds;
    engine.Step(seconds);
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject* hud_ = nullptr;
  engine::GameObject* canvas_ = nullptr;
  engine::ui::RectTransform *food_ = nullptr, *sc_ = nullptr, *hc_ = nullptr, *dwellers_ = nullptr,
                            *gunpowder_ = nullptr, *start_ = nullptr;
  ResourceAnimationsManager* manager_ = nullptr;
  double now_ = 0;
};

TEST_F(FlightTest, IconsLeaveOneDelayApartEachFliesItsDurationOntoTheCounterAndTheRoutineEndsAfterTheLastWait) {
  HandOverHud();
  const Vector2 from = CentreOf(start_->gameObject()), to = CentreOf(food_->gameObject());
  Fly(Destination::GAME_HUD_FOOD, 1.0f);
  std::map<engine::GameObject*, double> left, gone;
  std::map<engine::GameObject*, Vector2> lastSeen;
  std::optional<double> routineEnded;
  std::vector<engine::GameObject*> order;
  // Looks at 0, 0.05 and so on up to 2 s, well past 1.4 s, when the last icon goes.
  for (int frame = 0; frame <= 40; ++frame) {
    const std::vector<engine::GameObject*> now = Icons();
    for (engine::GameObject* icon : now) {
      // The insertion succeeds only at the first sighting, so the departure time and the start
      // position are checked once per icon.
      if (left.emplace(icon, now_).second) {
        order.push_back(icon);
        EXPECT_LT(Vector2::Distance(CentreOf(*icon), from), 1.0f) << "leaves from the reward at " << now_;
      }
      lastSeen[icon] = CentreOf(*icon);
    }
    for (const auto& [icon, at] : left) {
      // Notes the first frame in which a known icon is missing; later frames leave that time
      // alone.
      if (!gone.count(icon) && std::find(now.begin(), now.end(), icon) == now.end()) gone[icon] = now_;
    }
    if (!routineEnded && engine.routineCount() == 0) routineEnded = now_;
    Step(0.05);
  }
  ASSERT_EQ(order.size(), 5u);
  for (size_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE(k);
    // The tolerance is just over half a frame of 0.05, so a departure one frame early or late
    // fails.
    EXPECT_NEAR(left[order[k]], 0.1 * static_cast<double>(k), 0.026);
    ASSERT_TRUE(gone.count(order[k]));
    // Here a whole frame is allowed, since both ends of the life are read only at frame steps.
    EXPECT_NEAR(gone[order[k]] - left[order[k]], 1.0, 0.051);
    // Its last frame shown is a frame short of the counter, a frame's flight away.
    EXPECT_LT(Vector2::Distance(lastSeen[order[k]], to), Vector2::Distance(from, to) * 0.06f);
  }
  ASSERT_TRUE(routineEnded);
  // Five waits of 0.1: the routine also waits after the fifth icon, so it ends at 0.5 and not at
  // 0.4.
  EXPECT_NEAR(*routineEnded, 0.5, 0.026);
}

TEST_F(FlightTest, AnIconMidwayIsMidwayAndOneLeavingAtOrAfterTheDurationStaysAtTheStart) {
  HandOverHud();
  const Vector2 from = CentreOf(start_->gameObject()), to = CentreOf(food_->gameObject());
  Fly(Destination::GAME_HUD_FOOD, 0.3f);
  // Icons leave at 0, 0.1, 0.2, 0.3 and 0.4 s; the counter's marker lives 0.3 s.
  for (int frame = 0; frame < 3; ++frame) Step(0.05);
  ASSERT_FALSE(Icons().empty());
  // Three steps of 0.05 make 0.15 s, half of the 0.3 s flight.
  const Vector2 midway = CentreOf(*Icons().front());
  EXPECT_NEAR(midway.x, from.x + (to.x - from.x) * 0.5f, 2.0f) << "linear: half the way at half the time";
  EXPECT_NEAR(midway.y, from.y + (to.y - from.y) * 0.5f, 2.0f);
  std::map<engine::GameObject*, double> left;
  std::map<engine::GameObject*, bool> moved;
  for (int frame = 0; frame < 16; ++frame) {
    for (engine::GameObject* icon : Icons()) {
      // Watching starts at 0.15 s, so the first two icons are noted at that time rather than at 0
      // and 0.1. Both still fall well below the limit used further down.
      left.emplace(icon, now_);
      if (Vector2::Distance(CentreOf(*icon), from) > 1) moved[icon] = true;
    }
    Step(0.05);
  }
  ASSERT_EQ(left.size(), 5u);
  int still = 0;
  for (const auto& [icon, at] : left) {
    SCOPED_TRACE(at);
    // The limit is 0.274, which puts the icons of 0.3 and 0.4 s on one side and the other three on
    // the other.
    if (at >= 0.3 - 0.026) {
      ++still;
      EXPECT_FALSE(moved[icon]) << "its counter's marker is gone";
    } else {
      EXPECT_TRUE(moved[icon]);
    }
  }
  EXPECT_EQ(still, 2);
}

TEST_F(FlightTest, WithScalingOnEachIconScalesOverAQuarterSecondMoreThanItLives) {
  HandOverHud();
  manager_->_animateScale = true;
  manager_->_animateScaleValue = 0.6f;
  Fly(Destination::GAME_HUD_HC, 1.0f);
  // No step is needed first: the routine runs up to its first wait during the request itself, so
  // one icon already exists.
  engine::GameObject* first = Icons().front();
  // Held as a Ref because the test goes on past the icon's destruction and then checks that the
  // Ref has become empty.
  const engine::Ref<engine::GameObject> icon = first->ref().As<engine::GameObject>();
  for (int frame = 0; frame < 10; ++frame) Step(0.05);
  // Linear over 1.25 s: 1 + (0.6 - 1) * 0.5 / 1.25 at half a second.
  EXPECT_NEAR(icon->transform().localScale.x, 0.84f, 0.005f);
  // Now at 0.95 s, the last frame before the icon goes; the scale is 1 - 0.4 * 0.76 = 0.696.
  for (int frame = 0; frame < 9; ++frame) Step(0.05);
  ASSERT_TRUE(icon);
  EXPECT_NEAR(icon->transform().localScale.x, 1 - 0.4f * 0.95f / 1.25f, 0.005f);
  Step(0.05);
  EXPECT_FALSE(icon) << "gone at 1 s, its scale short of 0.6";
}

TEST_F(FlightTest, ADestinationNotHandedOverLogsItsNameAndCreatesNothing) {
  struct Case {
    Destination to;
    bool hudHandedOver;
    const char* name;
  };
  // The order matters: the hand-over lasts for the rest of the test, so the case without a HUD has
  // to run first.
  for (const Case& c : std::vector<Case>{{Destination::GAME_HUD_FOOD, false, "GAME_HUD_FOOD"},
                                         {Destination::BACKPACK_SC, true, "BACKPACK_SC"},
                                         {Destination::NONE, true, "NONE"}}) {
    SCOPED_TRACE(c.name);
    if (c.hudHandedOver) HandOverHud();
    // Created anew for each case, so the single entry expected below belongs to that request
    // alone.
    engine::LogCapture log;
    const size_t before = canvas_->children().size();
    Fly(c.to, 1.0f);
    EXPECT_TRUE(log.Contains(std::string("Couldn't start any animation because it couldn't find a pivot for typ ") +
                                 c.name,
                             engine::LogLevel::Warning));
    EXPECT_EQ(log.entries().size(), 1u);
    Step(0.5);
    // Neither icon nor marker may appear: the counter is looked up before anything is made.
    EXPECT_EQ(canvas_->children().size(), before);
    EXPECT_EQ(engine.routineCount(), 0u);
  }
}

TEST_F(FlightTest, AGivenIconSizeResizesEveryIconAndNoneKeepsTheTemplates) {
  HandOverHud();
  struct Case {
    Vector2 asked, got;
  };
  // The last case has one side of zero: it still counts as a given size, and the zero is applied
  // as it stands.
  for (const Case& c : std::vector<Case>{{{0, 0}, {64, 64}}, {{180, 72}, {180, 72}}, {{40, 0}, {40, 0}}}) {
    SCOPED_TRACE(c.asked.x);
    Fly(Destination::GAME_HUD_SC, 1.0f, c.asked);
    // At 0.5 s all five are in the air: the last left at 0.4 and the first goes at 1.
    for (int frame = 0; frame < 10; ++frame) Step(0.05);
    const std::vector<engine::GameObject*> icons = Icons();
    ASSERT_EQ(icons.size(), 5u);
    for (engine::GameObject* icon : icons) {
      const auto& rect = *icon->GetComponent<engine::ui::RectTransform>();
      EXPECT_EQ(rect.sizeDelta.x, c.got.x);
      EXPECT_EQ(rect.sizeDelta.y, c.got.y);
    }
    // Runs on to 2 s, so that the canvas holds no icons when the next case counts its own.
    for (int frame = 0; frame < 30; ++frame) Step(0.05);
    ASSERT_TRUE(Icons().empty());
  }
}

TEST_F(FlightTest, AStartInTheWorldBeginsWhereTheShelterCameraShowsIt) {
  HandOverHud();
  engine::GameObject& eye = engine.CreateObject("Shelter Camera");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.SetPixelSize(1080, 1920);
  auto& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  player._zizerizCamera = camera.refAs<engine::Camera>();
  // This order is needed: the first event hands over the player, the second reads the camera from
  // it.
  GameEvents::StartGame.Invoke(player);
  GameEvents::OnInitialized.Invoke();
  // The room's icon stands in the world, off any overlay.
  engine::GameObject& room = engine.CreateObject("Room");
  room.transform().set_position({2, 1, 10});
  // The rectangle is under no canvas, so GeneratePivot would refuse it as a start; only the marker
  // made through the camera lets an icon appear.
  auto& icon = room.AddComponent<engine::ui::RectTransform>();
  const engine::Vector3 seen = camera.WorldToScreenPoint({2, 1, 10});
  // The camera counts y from the bottom and the layout from the top, hence the subtraction from
  // the camera's height.
  const Vector2 expected{seen.x, 1920 - seen.y};
  Fly(Destination::GAME_HUD_GUNPOWDER, 1.0f, {0, 0}, true, &icon);
  ASSERT_EQ(Icons().size(), 1u);
  const Vector2 at = CentreOf(*Icons().front());
  EXPECT_NEAR(at.x, expected.x, 1.0f);
  EXPECT_NEAR(at.y, expected.y, 1.0f);
  EXPECT_GT(Vector2::Distance(expected, {2, 1}), 100) << "the fixture tells screen from world";
  // And it flies to the counter.
  for (int frame = 0; frame < 19; ++frame) Step(0.05);
  EXPECT_LT(Vector2::Distance(CentreOf(*Icons().front()), CentreOf(gunpowder_->gameObject())), 60);
}

TEST_F(FlightTest, ALaterHandOverReplacesTheCounters) {
  HandOverHud();
  engine::ui::RectTransform& other = Rect(*hud_, "Side Food", {-300, 200}, {160, 60});
  // Only the food rectangle differs, so the checks show one slot replaced and another still
  // pointing where it did.
  GameEvents::OnInitializedGameHUD.Invoke(other, *sc_, *hc_, *dwellers_, *gunpowder_, *dwellers_);
  EXPECT_EQ(manager_->GetPivotBasedOnType(Destination::GAME_HUD_FOOD), &other);
  EXPECT_EQ(manager_->GetPivotBasedOnType(Destination::GAME_HUD_SC), sc_);
}

// Adds requests between two rectangles, with each completion noted by its tag and time, so that a
// test can tell which request was called back, how often and when.
class TwoRectangleTest : public FlightTest {
 protected:
  void Request(std::string tag) {
    // The tag is captured by value because the callback runs long after this function has
    // returned.
    GameEvents::OnStartResourceAnimation.Invoke(*start_, *food_, nullptr, 1.0f, engine::Ease::Linear,
                                                [this, tag] { calls_.push_back({tag, now_}); });
  }
  struct Call {
    std::string tag;
    double at;
  };
  std::vector<Call> calls_;
};

TEST_F(TwoRectangleTest, ASecondRequestReplacesTheFirstCallbackAndTheNewOneIsCalledOnceAsItsLastIconLands) {
  Request("first");
  Step(0.05);
  Step(0.05);
  Request("second");  // at 0.1 s: its icons leave up to 0.5 s and land by 1.5 s
  // Three more seconds let the icons of both requests finish, so a late call for the first would
  // show up as well.
  for (int frame = 0; frame < 60; ++frame) Step(0.05);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].tag, "second");
  EXPECT_NEAR(calls_[0].at, 1.5, 0.051);
}

TEST_F(TwoRectangleTest, IconsLostWithTheirTargetStillEndTheRequestOnce) {
  Request("only");
  // At 0.5 s the last icon has left and none has landed, since the first is due at 1 s.
  for (int frame = 0; frame < 10; ++frame) Step(0.05);  // all five on their way
  engine::GameObject* target = nullptr;
  for (engine::GameObject* child : canvas_->children()) {
    // The target is found by the name StartAnimation gives it; nothing else exposes it.
    if (child->name() == "endTarget_temporal") target = child;
  }
  ASSERT_NE(target, nullptr);
  engine.Destroy(*target);
  Step(0.05);
  ASSERT_EQ(calls_.size(), 1u);
  // All five are counted in the frame after the target went, at 0.55 s, long before the first
  // could have landed.
  EXPECT_NEAR(calls_[0].at, 0.55, 0.026);
  // Two more seconds pass the time at which each icon's own life would have ended, to show that
  // none of them is counted into a second call.
  for (int frame = 0; frame < 40; ++frame) Step(0.05);
  EXPECT_EQ(calls_.size(), 1u);
}

}  // namespace
}  // namespace burrow
