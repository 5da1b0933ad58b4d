/*
 * Runs the alert manager and its badges inside a real engine with small scenes built by each test.
 * Every test loads scene 0 for the manager first, then the scenes holding badges, raises alerts
 * through the game event and checks which dots are active. Engine references double as life
 * checks, because they turn false once their object is destroyed.
 */
#include "ui/AlertManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

using Kind = AlertManager::AlertType;

// A badge with its dot, as a scene holds it.
AlertNotification& Badge(engine::Engine& e, const char* name, Kind kind) {
  // Kind and dot are filled in straight after the component is added, which must happen before
  // Start registers the badge under _alertType.
  engine::GameObject& object = e.CreateObject(name);
  auto& badge = object.AddComponent<AlertNotification>();
  badge._alertType = kind;
  badge._content = layout::Child(object, "Dot").ref();
  return badge;
}

class AlertManagerTest : public ::testing::Test {
 protected:
  // Scene 0 holds the manager (kept across loads); scenes 1 and 2 are the game's scenes,
  // built by `scene1` and `scene2`.
  AlertManagerTest() {
    // The scene builders capture `this` and call scene1 and scene2 when the scene loads, not when
    // it is registered, so a test can assign them after the fixture is built.
    engine_.RegisterScene(0, "start", [this](engine::Engine& e) {
      manager_ = e.CreateObject("AlertManager").AddComponent<AlertManager>().refAs<AlertManager>();
    });
    engine_.RegisterScene(1, "one", [this](engine::Engine& e) { scene1(e); });
    engine_.RegisterScene(2, "two", [this](engine::Engine& e) { scene2(e); });
  }
  void Load(int scene) {
    engine_.LoadScene(scene);
    // Stepping frames after the load lets the badges run Start; without it they would not be in
    // the manager's lists yet.
    engine_.StepFrames(2, 1.0 / 60);
  }
  static void Alert(Kind kind) { GameEvents::OnNewAlert.Invoke(kind); }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::Ref<AlertManager> manager_;
  // The empty defaults let a test load a scene it has not filled.
  std::function<void(engine::Engine&)> scene1 = [](engine::Engine&) {};
  std::function<void(engine::Engine&)> scene2 = [](engine::Engine&) {};
};

TEST_F(AlertManagerTest, AnAlertLightsTheStartedBadgesOfItsKindOnly) {
  engine::Ref<AlertNotification> crateA, crateB, slot, unset;
  scene1 = [&](engine::Engine& e) {
    crateA = Badge(e, "CrateA", Kind::CRATE_AVAILABLE).refAs<AlertNotification>();
    slot = Badge(e, "Slot", Kind::SLOT_MARKET_AVAILABLE).refAs<AlertNotification>();
    crateB = Badge(e, "CrateB", Kind::CRATE_AVAILABLE).refAs<AlertNotification>();
    // NONE is the kind of a badge nobody configured; NotifyAlert turns that kind away, so this one
    // must stay dark throughout.
    unset = Badge(e, "Unset", Kind::NONE).refAs<AlertNotification>();
  };
  Load(0);
  Load(1);
  ASSERT_TRUE(manager_);
  for (const auto& badge : {crateA, crateB, slot, unset}) EXPECT_FALSE(badge->shown());

  Alert(Kind::NONE);
  Alert(Kind::NEW_DWELLER);  // nothing registered for it
  for (const auto& badge : {crateA, crateB, slot, unset}) EXPECT_FALSE(badge->shown());

  Alert(Kind::CRATE_AVAILABLE);
  EXPECT_TRUE(crateA->shown());
  EXPECT_TRUE(crateB->shown());
  EXPECT_FALSE(slot->shown());
  EXPECT_FALSE(unset->shown());
  // Registration order matches creation order, and the slot badge created between the two crates
  // does not appear.
  EXPECT_EQ(manager_->Registered(Kind::CRATE_AVAILABLE),
            (std::vector<AlertNotification*>{crateA.get(), crateB.get()}));

  // Hiding is per badge: the next alert is of another kind and must not light this one again.
  crateA->HideAlert();
  EXPECT_FALSE(crateA->shown());
  Alert(Kind::SLOT_MARKET_AVAILABLE);
  EXPECT_TRUE(slot->shown());
  EXPECT_FALSE(crateA->shown());
}

TEST_F(AlertManagerTest, ABadgeRegisteredTwiceIsListedOnceAndABadgeWithoutContentIsSkipped) {
  engine::Ref<AlertNotification> badge, bare;
  scene1 = [&](engine::Engine& e) {
    badge = Badge(e, "Badge", Kind::NEW_ITEM).refAs<AlertNotification>();
    // This badge gets no dot, so Notifies has nothing to activate and shown() stays false, yet it
    // is still listed.
    bare = e.CreateObject("Bare").AddComponent<AlertNotification>().refAs<AlertNotification>();
    bare->_alertType = Kind::NEW_ITEM;
  };
  Load(0);
  Load(1);
  // Start has already subscribed the badge; this second call must leave the list at two entries,
  // with the order unchanged.
  manager_->Suscribe(*badge, Kind::NEW_ITEM);
  EXPECT_EQ(manager_->Registered(Kind::NEW_ITEM), (std::vector<AlertNotification*>{badge.get(), bare.get()}));
  Alert(Kind::NEW_ITEM);
  EXPECT_TRUE(badge->shown());
  EXPECT_FALSE(bare->shown());
}

TEST_F(AlertManagerTest, BadgesOfAnUnloadedSceneLeaveTheListsAndAreNeverTouched) {
  engine::Ref<AlertNotification> old, fresh;
  scene1 = [&](engine::Engine& e) { old = Badge(e, "Old", Kind::CRATE_AVAILABLE).refAs<AlertNotification>(); };
  scene2 = [&](engine::Engine& e) { fresh = Badge(e, "Fresh", Kind::CRATE_AVAILABLE).refAs<AlertNotification>(); };
  // Scene 2 replaces scene 1, so the list for the crate kind must shrink from the old badge to
  // none and then take the fresh one.
  Load(0);
  Load(1);
  Load(2);
  ASSERT_TRUE(manager_) << "the manager survives the loads";
  EXPECT_FALSE(old) << "the first scene's badge went with it";
  EXPECT_EQ(manager_->Registered(Kind::CRATE_AVAILABLE), (std::vector<AlertNotification*>{fresh.get()}));
  Alert(Kind::CRATE_AVAILABLE);  // under ASan: no access to the destroyed badge
  EXPECT_TRUE(fresh->shown());

  // Reloading the same scene registers its new badge alone.
  Load(2);
  // The builder ran again and pointed `fresh` at the new badge, so a leftover from the previous
  // load would show up as an extra entry.
  EXPECT_EQ(manager_->Registered(Kind::CRATE_AVAILABLE), (std::vector<AlertNotification*>{fresh.get()}));
  Alert(Kind::CRATE_AVAILABLE);
  EXPECT_TRUE(fresh->shown());
}

TEST_F(AlertManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsBadges) {
  engine::Ref<AlertManager> duplicate;
  engine::Ref<AlertNotification> badge;
  scene1 = [&](engine::Engine& e) {
    duplicate = e.CreateObject("AlertManager").AddComponent<AlertManager>().refAs<AlertManager>();
    badge = Badge(e, "Badge", Kind::CRATE_AVAILABLE).refAs<AlertNotification>();
  };
  Load(0);
  Load(1);
  // The duplicate found the slot taken and destroyed its object, while the badge from the same
  // scene registered with the first manager.
  EXPECT_FALSE(duplicate);
  ASSERT_EQ(AlertManager::Instance(), manager_.get());
  Alert(Kind::CRATE_AVAILABLE);
  EXPECT_TRUE(badge->shown());

  // Without a manager alerts go nowhere, and a badge that starts then is never registered.
  badge->HideAlert();
  // Destroying the registered manager empties the slot and removes its event handler, so the alert
  // below has no listener here.
  engine_.DestroyImmediate(manager_->gameObject());
  EXPECT_EQ(AlertManager::Instance(), nullptr);
  Alert(Kind::CRATE_AVAILABLE);
  EXPECT_FALSE(badge->shown());

  // The next scene's own manager takes over, with that scene's badge alone.
  Load(1);
  // The same builder that made a short-lived duplicate before now yields the registered manager,
  // because the slot is free when it wakes.
  ASSERT_TRUE(duplicate);
  EXPECT_EQ(AlertManager::Instance(), duplicate.get());
  EXPECT_EQ(duplicate->Registered(Kind::CRATE_AVAILABLE), (std::vector<AlertNotification*>{badge.get()}));
  Alert(Kind::CRATE_AVAILABLE);
  EXPECT_TRUE(badge->shown());
}

TEST_F(AlertManagerTest, AnAlertRaisedBeforeTheBadgeStartsIsLost) {
  engine::Ref<AlertNotification> badge;
  scene1 = [&](engine::Engine& e) {
    badge = Badge(e, "Badge", Kind::CRATE_AVAILABLE).refAs<AlertNotification>();
    // The badge exists but has not run Start, so the manager finds no entry for it.
    Alert(Kind::CRATE_AVAILABLE);  // while the scene is still being built
  };
  Load(0);
  Load(1);
  // Alerts are not stored for latecomers; a new one has to be raised.
  EXPECT_FALSE(badge->shown());
  Alert(Kind::CRATE_AVAILABLE);
  EXPECT_TRUE(badge->shown());
}

}  // namespace
}  // namespace burrow
