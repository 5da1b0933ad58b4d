// The messages of an action short of gunpowder or of hard currency: what they say, and that
// closing one only hides it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "market/PopupBuyGunpowder.h"
#include "market/PopupResourceIsNotEnough.h"

namespace burrow {
namespace {

using engine::ui::Button;
using engine::ui::Text;

// Builds a popup of either type by hand in a fresh engine, with just the texts and the close
// button these tests read.
class NotEnoughPopupsTest : public ::testing::Test {
 protected:
  // Makes a child object carrying one component and returns a ref to it, ready to be put in a
  // popup's field.
  template <class C>
  engine::Ref<C> Part(engine::GameObject& parent, const char* name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o.AddComponent<C>().template refAs<C>();
  }
  template <class T>
  T& Make(const char* name) {
    engine::GameObject& object = engine.CreateObject(name);
    // Inactive while it is put together, so that the popup is activated only once its canvas,
    // texts and button are in place.
    object.SetActive(false);
    object.AddComponent<engine::ui::Canvas>();
    T& popup = object.AddComponent<T>();
    popup._txtTitle = Part<Text>(object, "Title");
    popup._txtMessage = Part<Text>(object, "Message");
    popup._btnClose = Part<Button>(object, "Close");
    object.SetActive(true);
    return popup;
  }

  // The member shares its name with the namespace, yet `engine::` still means the namespace, since
  // a name before `::` is never looked up as a variable.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
};

TEST_F(NotEnoughPopupsTest, TheGunpowderMessageNamesTheMissingAmountRoundedUp) {
  PopupBuyGunpowder& popup = Make<PopupBuyGunpowder>("PopupBuyGunpowder");
  EXPECT_FALSE(popup.Shown());
  struct Case {
    float missing;
    const char* message;
  };
  // A fraction goes up to the next whole unit, 37.2 to 38, while a whole 70 stays as it is. The
  // last case covers the thousands separator.
  const std::vector<Case> cases = {
      {0.5f, "You need 1 more gunpowder."},
      {37.2f, "You need 38 more gunpowder."},
      {70, "You need 70 more gunpowder."},
      {1200, "You need 1,200 more gunpowder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GameEvents::OnGunpowderNotEnough.Invoke(c.missing);
    EXPECT_TRUE(popup.Shown());
    EXPECT_EQ(popup._txtTitle->text, "Not enough gunpowder");
    EXPECT_EQ(popup._txtMessage->text, c.message);
    // Closing in each round makes the next round's Shown prove that its own event opened the popup
    // again.
    popup._btnClose->onClick.Invoke();
    EXPECT_FALSE(popup.Shown());
  }
}

TEST_F(NotEnoughPopupsTest, EachMessageAnswersOnlyItsOwnEventAndClosesItselfAlone) {
  PopupBuyGunpowder& gunpowder = Make<PopupBuyGunpowder>("PopupBuyGunpowder");
  PopupResourceIsNotEnough& gold = Make<PopupResourceIsNotEnough>("PopupResourceIsNotEnough");
  GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
  EXPECT_TRUE(gold.Shown());
  EXPECT_FALSE(gunpowder.Shown());
  EXPECT_EQ(gold._txtTitle->text, "Not enough Gold");
  EXPECT_NE(gold._txtMessage->text.find("Gold"), std::string::npos);
  // Raised while the gold message is still up, so both are open when only one of them is closed.
  GameEvents::OnGunpowderNotEnough.Invoke(3);
  EXPECT_TRUE(gunpowder.Shown());
  gold._btnClose->onClick.Invoke();
  EXPECT_FALSE(gold.Shown());
  EXPECT_TRUE(gunpowder.Shown()) << "a close hides its own message only";
}

}  // namespace
}  // namespace burrow
