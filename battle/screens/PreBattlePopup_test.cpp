// The pre-battle capacity warning: what each refusal shows and what each of its buttons does.

#include "battle/screens/PreBattlePopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using engine::ui::Button;
using engine::ui::Text;

// Gives each test a new engine with one wired warning in it. Tests raise the refusals through
// GameEvents, read the result as one string from Shown(), and find the events the buttons send in
// `told`.
class MaxCapacityTest : public ::testing::Test {
 protected:
  MaxCapacityTest() {
    engine::GameObject& o = engine.CreateObject("Capacity");
    // The object stays inactive until the fields below are filled, so the warning starts with its
    // parts in place.
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    popup = &o.AddComponent<PopupPreBattleMaxCapacity>();
    popup->_txtMessage = Part<Text>(o, "Message");
    popup->_imgIcon = Part<engine::ui::Image>(o, "Icon");
    popup->_btnCancel = Part<Button>(o, "Cancel");
    popup->_btnGoToBattle = Part<Button>(o, "Go");
    popup->_btnOpenStorage = Part<Button>(o, "Storage");
    popup->_msgNotEnoughFood = "food full";
    popup->_msgNotEnoughSoftCurrency = "coins full";
    popup->_msgNotEnoughStorage = "storage full";
    popup->_msgNotEnoughGunpowder = "gunpowder full";
    popup->_iconFood = Icon("food");
    popup->_iconSoftCurrency = Icon("coins");
    popup->_iconWarehouse = Icon("warehouse");
    popup->_iconGunpowder = Icon("gunpowder");
    o.SetActive(true);
    // `this` is the key the destructor removes the handlers by.
    GameEvents::OnGoToBattleFromWarning.Add(this, [this] { told.push_back("go"); });
    GameEvents::OnOpenWarehouse.Add(this, [this] { told.push_back("warehouse"); });
  }
  // The events are static and outlive the fixture. Without the removal, the next test's Invoke
  // would call lambdas whose `this` is gone.
  ~MaxCapacityTest() override {
    GameEvents::OnGoToBattleFromWarning.RemoveAll(this);
    GameEvents::OnOpenWarehouse.RemoveAll(this);
  }
  template <class T>
  engine::Ref<T> Part(engine::GameObject& under, const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&under);
    // The `template` keyword is required: the type before the dot depends on T, so the compiler
    // would otherwise read `<` as less-than.
    return o.AddComponent<T>().template refAs<T>();
  }
  static engine::ui::SpriteRef Icon(const char* name) { return std::make_shared<engine::Sprite>(engine::Sprite{name}); }
  // Folds the visible state into one string, such as "food full / food / go". Two active buttons
  // would give "gostorage", so a wrong extra button fails the comparison as well.
  std::string Shown() const {
    if (!popup->Shown()) return "closed";
    std::string icon = popup->_imgIcon->sprite ? popup->_imgIcon->sprite->name : "none";
    return popup->_txtMessage->text + " / " + icon + " / " +
           (popup->_btnGoToBattle->gameObject().activeSelf() ? "go" : "") +
           (popup->_btnOpenStorage->gameObject().activeSelf() ? "storage" : "");
  }

  // Declared first, so it is destroyed last. The engine's object owns the warning, and `popup`
  // only borrows it.
  engine::Engine engine;
  PopupPreBattleMaxCapacity* popup = nullptr;
  PointLocationData point;
  std::vector<std::string> told;
};

TEST_F(MaxCapacityTest, EachRefusalShowsItsMessageIconAndWayOn) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"storage", [this] { GameEvents::OnStorageCapacityNotEnoughForBattleReward.Invoke(point); },
       "storage full / warehouse / storage"},
      {"food", [this] { GameEvents::OnResourceCapacityNotEnoughForBattleReward.Invoke(point, Resources::FOOD); },
       "food full / food / go"},
      {"money", [this] { GameEvents::OnResourceCapacityNotEnoughForBattleReward.Invoke(point, Resources::MONEY); },
       "coins full / coins / go"},
      {"gunpowder",
       [this] { GameEvents::OnResourceCapacityNotEnoughForBattleReward.Invoke(point, Resources::GUNPOWDER); },
       "gunpowder full / gunpowder / go"},
      {"other", [this] { GameEvents::OnResourceCapacityNotEnoughForBattleReward.Invoke(point, Resources::TRAINING); },
       "closed"},
  };
  for (const Case& c : cases) {
    // Closes the warning of the case before. Otherwise "other", which expects "closed", would
    // still see the gunpowder warning. In the first round it runs on a closed warning, so Cancel
    // has to accept that too.
    popup->Cancel();
    c.raise();
    EXPECT_EQ(Shown(), c.shown) << c.name;
    if (c.shown != "closed") {
      EXPECT_EQ(popup->Point(), &point) << c.name;
    }
  }
}

TEST_F(MaxCapacityTest, CancelOnlyClosesGoStartsTheBattleAndStorageOpensTheWarehouse) {
  struct Case {
    const char* button;
    std::vector<std::string> told;
  };
  for (const Case& c : std::vector<Case>{{"Cancel", {}}, {"Go", {"go"}}, {"Storage", {"warehouse"}}}) {
    // Each case compares only its own events, so those of the case before have to go.
    told.clear();
    // Raised anew each round because each of the three ways out closes the warning.
    GameEvents::OnStorageCapacityNotEnoughForBattleReward.Invoke(point);
    // As a std::string, == compares the text; on the plain char pointers it would compare
    // addresses.
    const std::string button = c.button;
    if (button == "Cancel") popup->Cancel();
    if (button == "Go") popup->GoToBattle();
    if (button == "Storage") popup->OpenStorage();
    EXPECT_FALSE(popup->Shown()) << button;
    EXPECT_EQ(told, c.told) << button;
  }
}

}  // namespace
}  // namespace burrow
