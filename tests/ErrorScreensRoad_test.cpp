// The error screens of the core in the running game: the scene hands them the signed-in
// player and the dweller roster, which live above the core.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ErrorManagerPopup.h"
#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "engine/Preferences.h"
#include "engine/ui/Query.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"
#include "ui/FTUEManager.h"

namespace burrow::tests {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;
using engine::ui::ClickButton;
using engine::ui::IsTextShown;

// Raises failures through the game's events and then uses the error screens as a player would,
// finding texts and buttons by what they show. Fail steps once after the event so that the screen
// can react before a test looks at it. A restart is seen by initialized_ reaching 2, the first
// launch having made it 1. The stored user id tells the two outcomes apart: a profile reset
// removes it, a plain restart keeps it.
constexpr const char* kResetPanel = "Reset your profile and start the tutorial again?";

class ErrorScreensRoadTest : public RoadTest {
 protected:
  engine::Engine& Engine() { return client_->engine(); }
  ErrorManagerPopup* ErrorScreen() { return Engine().FindObjectOfType<ErrorManagerPopup>(); }
  void Fail(Origin origin, Type type, const std::string& message) {
    GameEvents::OnThrowException.Invoke({origin, type, message});
    Step();
  }
};

TEST_F(ErrorScreensRoadTest, AClientFailureInTheTutorialOffersTheProfileResetWhichStartsANewGame) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Player().FTUEInProgress());
  Fail(Origin::CLIENT_LOGIC, Type::FTUE_STEP_COMPLETED, "step");
  ErrorManagerPopup* screen = ErrorScreen();
  // Tests the pointer first, as the lookup may find no popup.
  ASSERT_TRUE(screen && screen->shown());
  EXPECT_TRUE(IsTextShown(Engine(), "USER ID:  " + PlayerId()));

  ASSERT_TRUE(ClickButton(Engine(), "RESTART"));
  EXPECT_TRUE(IsTextShown(Engine(), kResetPanel));
  ASSERT_TRUE(ClickButton(Engine(), "RESET PROFILE"));
  EXPECT_FALSE(screen->shown());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_playerUserIdKey));

  // Game time stands still; the server forgets the player after two seconds of real time
  // and the client restarts into a new game.
  ASSERT_TRUE(StepUntil([&] { return initialized_ == 2; }, 60));
  StepSeconds(1.5);
  EXPECT_TRUE(Player().FTUEInProgress());
  // Only the failure raised above is reported; the reset and the restart add nothing.
  EXPECT_EQ(reports_, (std::vector<std::string>{"step"}));
}

TEST_F(ErrorScreensRoadTest, AfterTheTutorialAClientFailureOnlyRestarts) {
  ASSERT_TRUE(Launch());
  // Ends the tutorial without playing it. The check that follows matters, because the same RESTART
  // button offers the reset while the tutorial runs.
  FTUEManager::OnCompleted.Invoke();
  ASSERT_FALSE(Player().FTUEInProgress());
  Fail(Origin::CLIENT_LOGIC, Type::OPEN_INVENTORY, "inventory");
  ASSERT_TRUE(IsTextShown(Engine(), "USER ID:  " + PlayerId()));

  ASSERT_TRUE(ClickButton(Engine(), "RESTART"));
  EXPECT_FALSE(IsTextShown(Engine(), kResetPanel));
  ASSERT_TRUE(StepUntil([&] { return initialized_ == 2; }, 60));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(PlayerData::_playerUserIdKey));
}

TEST_F(ErrorScreensRoadTest, TheStorageWarningOpensTheInventoryOfTheFirstDwellerAtHome) {
  ASSERT_TRUE(Launch());
  std::string atHome;
  for (const auto& dweller : DwellersManager::Instance()->OwnedDwellers()) {
    // Takes the first match in roster order, the dweller the screen is expected to pick.
    if (dweller && !dweller->IsOutsideZizeriz) {
      atHome = dweller->UID;
      break;
    }
  }
  ASSERT_FALSE(atHome.empty());

  std::vector<std::string> shown;
  GameEvents::OnSelectedCharacterForShowingInventory.Add(this, [&shown](const std::string& uid) {
    shown.push_back(uid);
  });
  GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Invoke();
  // The result is kept rather than asserted at once: a failed assertion leaves the test, and the
  // handler, which refers to the local list, must be removed first.
  const bool clicked = ClickButton(Engine(), "GO TO INVENTORY");
  GameEvents::OnSelectedCharacterForShowingInventory.RemoveAll(this);
  ASSERT_TRUE(clicked);
  // Comparing the whole list also rules out a second selection.
  EXPECT_EQ(shown, std::vector<std::string>{atHome});
}

}  // namespace
}  // namespace burrow::tests
